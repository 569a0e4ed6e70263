#include "views/ff_valuecolumn.h"

#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/holders.h>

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
  stv::ValuePtr shown(STV_Value_dup(value));
  if ((opts & FF_VALUECOLUMN_ABS) && STV_Value_IsNegative(value)) STV_Value_Negate(shown.get());
  velk::BufferPtr buf = velk::newBuffer(64);
  STV_Value_toHumanReadableString(shown.get(), buf.get(), 2);
  FXString text(VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetUsedBytes(buf.get()));
  if (unit && *unit) text += FXString(" ") + unit;
  setText(text.text());
  if (STV_Value_IsZero(value)) {
    opts &= ~FXXBASETREECOLUMN_OWN_COLOR;
  } else if (STV_Value_IsPositive(value) && (opts & FF_VALUECOLUMN_GREEN_POSITIVE)) {
    setTextColor(FXRGB(0, 128, 0));
    opts |= FXXBASETREECOLUMN_OWN_COLOR;
  } else if (STV_Value_IsNegative(value) && (opts & FF_VALUECOLUMN_RED_NEGATIVE)) {
    setTextColor(FXRGB(255, 0, 0));
    opts |= FXXBASETREECOLUMN_OWN_COLOR;
  }
  sortValue = STV_Value_GetValueAsDouble(value);
}

int FF_ValueColumn::compareTo(const FXXBaseTreeColumn *other) const {
  auto *o = dynamic_cast<const FF_ValueColumn *>(other);
  if (!o) return 0;
  return sortValue < o->sortValue ? -1 : (sortValue > o->sortValue ? 1 : 0);
}
