/*
 * Derives an amount cell's text, colour and sort key from one value in setValue, so that compareTo
 * needs only the stored number and never parses the text.
 */
#include "views/ff_valuecolumn.h"

#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/holders.h>

#include <app/ff_amounttext.h>

FF_ValueColumn::FF_ValueColumn(const STV_VALUE *value, const char *unit, FXuint opts) : FXXTextColumn("", opts) {
  setValue(value, unit);
}

FF_ValueColumn::~FF_ValueColumn() = default;

void FF_ValueColumn::setValue(const STV_VALUE *value, const char *unit) {
  if (!value) {
    setText("");
    sortValue = 0;
    return;
  }
  setText(ffValueCellText(value, unit, opts).text());
  // Colour 0 means the cell has none of its own; clearing the bit then drops the colour of an
  // earlier value.
  if (const FXColor colour = ffValueCellColour(value, opts)) {
    setTextColor(colour);
    opts |= FXXBASETREECOLUMN_OWN_COLOR;
  } else {
    opts &= ~FXXBASETREECOLUMN_OWN_COLOR;
  }
  // The key keeps its sign even under FF_VALUECOLUMN_ABS: -5 is shown as 5 but sorts below 3.
  sortValue = STV_Value_GetValueAsDouble(value);
}

int FF_ValueColumn::compareTo(const FXXBaseTreeColumn *other) const {
  auto *o = dynamic_cast<const FF_ValueColumn *>(other);
  if (!o) return 0;
  return sortValue < o->sortValue ? -1 : (sortValue > o->sortValue ? 1 : 0);
}

FXString ffValueCellText(const STV_VALUE *value, const char *unit, FXuint opts) {
  if ((opts & FF_VALUECOLUMN_ABS) && STV_Value_IsNegative(value)) {
    // The caller's value is const, so the sign is turned on a copy.
    stv::ValuePtr shown(STV_Value_dup(value));
    STV_Value_Negate(shown.get());
    return ffAmountText(shown.get(), unit);
  }
  return ffAmountText(value, unit);
}

FXColor ffValueCellColour(const STV_VALUE *value, FXuint opts) {
  if ((opts & FF_VALUECOLUMN_GREEN_POSITIVE) && STV_Value_IsPositive(value)) return FXRGB(0, 128, 0);
  if ((opts & FF_VALUECOLUMN_RED_NEGATIVE) && STV_Value_IsNegative(value)) return FXRGB(255, 0, 0);
  return 0;
}
