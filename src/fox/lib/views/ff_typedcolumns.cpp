/*
 * Wraps cell texts in right-align mark-up; ffRightAligned escapes nothing, so its callers pass
 * text that is mark-up already.
 */
#include "views/ff_typedcolumns.h"

#include <engine/be_utils.h>
#include <strovia/holders.h>
#include <strovia/value.h>

#include <app/ff_amounttext.h>

#include "views/ff_treecells.h"

FXString ffRightAligned(const FXString &text) { return "<right>" + text + "</right>"; }

FXString ffRightAlignedUnits(const STV_VALUE *value, int units) {
  // Filled only for a missing value, and held until the text is built.
  stv::ValuePtr zero(value ? nullptr : STV_Value_new());
  return ffRightAligned(ffMarkupEscape(ffAmountText(value ? value : zero.get(), BE_Utils_UnitsToString(units)).text()));
}
