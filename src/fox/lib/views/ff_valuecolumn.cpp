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
  setText(ffValueCellText(value, unit, opts).text());
  if (const FXColor colour = ffValueCellColour(value, opts)) {
    setTextColor(colour);
    opts |= FXXBASETREECOLUMN_OWN_COLOR;
  } else {
    opts &= ~FXXBASETREECOLUMN_OWN_COLOR;
  }
  sortValue = STV_Value_GetValueAsDouble(value);
}

int FF_ValueColumn::compareTo(const FXXBaseTreeColumn *other) const {
  auto *o = dynamic_cast<const FF_ValueColumn *>(other);
  if (!o) return 0;
  return sortValue < o->sortValue ? -1 : (sortValue > o->sortValue ? 1 : 0);
}

FXString ffValueCellText(const STV_VALUE *value, const char *unit, FXuint opts) {
  // One buffer for every cell: the GUI formats on one thread, and a tree formats thousands.
  static velk::BufferPtr buf = velk::newBuffer(64);
  VELK_Buffer_Reset(buf.get());
  if ((opts & FF_VALUECOLUMN_ABS) && STV_Value_IsNegative(value)) {
    stv::ValuePtr shown(STV_Value_dup(value));
    STV_Value_Negate(shown.get());
    STV_Value_toHumanReadableString(shown.get(), buf.get(), 2);
  } else {
    STV_Value_toHumanReadableString(value, buf.get(), 2);
  }
  if (unit && *unit) {
    VELK_Buffer_AppendByte(buf.get(), ' ');
    VELK_Buffer_AppendString(buf.get(), unit);
  }
  return FXString(VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetUsedBytes(buf.get()));
}

FXColor ffValueCellColour(const STV_VALUE *value, FXuint opts) {
  if ((opts & FF_VALUECOLUMN_GREEN_POSITIVE) && STV_Value_IsPositive(value)) return FXRGB(0, 128, 0);
  if ((opts & FF_VALUECOLUMN_RED_NEGATIVE) && STV_Value_IsNegative(value)) return FXRGB(255, 0, 0);
  return 0;
}
