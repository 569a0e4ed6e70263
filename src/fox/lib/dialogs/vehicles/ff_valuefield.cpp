/*
 * Turns typed quantities and prices into engine values and decides which message refuses a bad
 * one. Text passes the comma rule first, then the engine's parser, and then a test of the unit or
 * currency word. The parse functions report an error code and show nothing; the check functions
 * run the same parsers, throw the result away and show the problem through showProblem. A dialog
 * can therefore check a field first and parse it again when it stores the record.
 */
#include <dialogs/vehicles/ff_valuefield.h>

#include <engine/be_utils.h>
#include <engine/lib/book/be_commodity.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include <app/ff_dialogdecimal.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>

namespace {

constexpr const char *kMissingInput = FF_N_("Missing input.");
constexpr const char *kInvalidValue = FF_N_("Invalid value in input");
constexpr const char *kInvalidAmount = FF_N_("Invalid amount or commodity in input");
constexpr const char *kUnitsNeeded = FF_N_("Please enter units (like in \"123,45 km\" or in \"12,34 L\")");
constexpr const char *kUnknownUnit =
    FF_N_("Unknown unit. Please use one of these units: L, g, m, km, M or miles, m2, m3, min, h");

// The simplified text with its first comma made the decimal point → false when it holds
// both kinds of decimal mark (logged).
// The word after the number ("" for none).
FXString unitWordOf(const FXString &text) {
  velk::BufferPtr number = velk::newBuffer(32);
  velk::BufferPtr unit = velk::newBuffer(32);
  BE_Utils_ParseValueAndUnits(text.text(), number.get(), unit.get());
  return VELK_Buffer_GetStart(unit.get());
}

// A null problem means the input is fine. A quiet check still returns false for bad input; it only
// leaves out the error box.
bool showProblem(FXWindow *dialog, bool quiet, FXTextField *field, const char *caption, const char *problem) {
  if (problem == nullptr) return true;
  if (!quiet) FF_ShowInputError(dialog, field, problem, caption);
  return false;
}

}  // namespace

// out is written only after the engine has accepted the text, so after an error or an empty
// optional text it keeps what it held before.
int ffParseValue(bool needed, const FXString &typed, FF_ParsedValue &out) {
  FXString text;
  if (!ffApplyCommaRule(typed, text)) return VELK_ERROR_BAD_DATA;
  if (text.empty()) {
    if (!needed) return 0;
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "No data when needed");
    return VELK_ERROR_NO_DATA;
  }
  STV_VALUE *value = nullptr;
  int units = 0;
  if (int rv = BE_Utils_ValueAndUnitsFromString(text.text(), &value, &units); rv < 0) return rv;
  out.value.reset(value);
  out.units = units;
  return 0;
}

const char *ffValueInputProblem(bool needed, const FXString &typed, FF_UnitRule rule) {
  FXString simplified = typed;
  simplified.simplify();
  if (simplified.empty()) return needed ? kMissingInput : nullptr;
  FXString text;
  if (!ffApplyCommaRule(typed, text)) return kFF_BothMarksMessage;
  FF_ParsedValue parsed;
  if (ffParseValue(needed, text, parsed) < 0) return kInvalidValue;
  // The unit code decides: "12,34 L" gives a positive code and passes all three rules, a bare
  // "12,34" gives 0 and fails only Required, and a word the engine does not know gives -1 and
  // fails both KnownOrNone and Required.
  switch (rule) {
  case FF_UnitRule::Any: return nullptr;
  case FF_UnitRule::KnownOrNone: return parsed.units < 0 ? kUnknownUnit : nullptr;
  case FF_UnitRule::Required: return parsed.units <= 0 ? kUnitsNeeded : nullptr;
  }
  return nullptr;
}

bool ffCheckValueInput(FXWindow *dialog, bool quiet, bool needed, FXTextField *field, const char *caption,
                       FF_UnitRule rule) {
  return showProblem(dialog, quiet, field, caption, ffValueInputProblem(needed, field->getText(), rule));
}

int ffParseAmount(const FXString &typed, const BE_COMMODITY_LIST *commodities, stv::ValuePtr &value,
                  BE_COMMODITY **commodity) {
  FXString text;
  if (!ffApplyCommaRule(typed, text)) return VELK_ERROR_BAD_DATA;
  STV_VALUE *parsed = nullptr;
  BE_COMMODITY *found = nullptr;
  if (int rv = BE_Utils_AmountFromString(text.text(), commodities, &parsed, &found); rv < 0) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Unable to read the amount and its currency (%d)", rv);
    return rv;
  }
  // Held from here on, so that the return for an unknown currency word frees the parsed value. The
  // caller's value and commodity change only on success.
  stv::ValuePtr held(parsed);
  // A currency word that names nothing of the book would leave the price in the old currency.
  if (found == nullptr && !unitWordOf(text).empty()) return VELK_ERROR_NOT_FOUND;
  value = std::move(held);
  *commodity = found;
  return 0;
}

bool ffCheckAmountInput(FXWindow *dialog, bool quiet, bool needed, FXTextField *field, const char *caption,
                        const BE_COMMODITY_LIST *commodities) {
  FXString text = field->getText();
  text.simplify();
  const char *problem = nullptr;
  if (text.empty()) {
    problem = needed ? kMissingInput : nullptr;
  } else {
    stv::ValuePtr value;
    BE_COMMODITY *commodity = nullptr;
    FXString checked;
    // The comma rule is tried here only to give two kinds of decimal mark their own message;
    // ffParseAmount applies it again to the same text and would report just a negative code.
    if (!ffApplyCommaRule(text, checked))
      problem = kFF_BothMarksMessage;
    else if (ffParseAmount(text, commodities, value, &commodity) < 0)
      problem = kInvalidAmount;
  }
  return showProblem(dialog, quiet, field, caption, problem);
}
