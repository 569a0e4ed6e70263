#include "views/ff_typedcolumns.h"

#include <engine/be_utils.h>
#include <strovia/value.h>

#include "views/ff_treecells.h"

FXString ffRightAligned(const FXString &text) { return "<right>" + text + "</right>"; }

FXString ffRightAlignedUnits(const STV_VALUE *value, int units) {
  return ffRightAligned(ffMarkupEscape(ffBufferText([&](VELK_BUFFER *buf) {
                                         BE_Utils_ValueAndUnitsToString(value, units, buf, 2);
                                         return 0;
                                       }).text()));
}

FXString ffAmountText(const STV_VALUE *value) {
  if (!value) return FXString();
  return ffBufferText([value](VELK_BUFFER *buf) { return STV_Value_toHumanReadableString(value, buf, 2); });
}
