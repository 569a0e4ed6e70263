#pragma once
// The one reader of amounts and decimal quantities a user types (transfer amounts, tax rates,
// a currency's smallest unit, value fields): the simplified text must not be empty, holds a
// number alone (digits, a sign, one decimal mark, or a fraction n/d), not both ',' and '.',
// and its first ',' counts as the decimal point. A refusal says why in words. The text such
// a field shows for a value is ffFullAmountText (app/ff_amounttext.h).
#include <fx.h>
#include <strovia/holders.h>

typedef struct STV_VALUE STV_VALUE;

enum class FF_DecimalText {
  Read,          // *value holds the number
  Empty,         // nothing typed: VELK_ERROR_NO_DATA
  NotANumber,    // letters, blanks or signs beside the number (a currency, a unit, "1 234"):
                 // VELK_ERROR_BAD_DATA
  BothMarks,     // ',' and '.' ("1.234,56"): kFF_BothMarksMessage, VELK_ERROR_BAD_DATA (logged here)
  SeveralMarks,  // one mark more than once ("1.234.567"): VELK_ERROR_BAD_DATA
  Unreadable,    // no number otherwise ("-", "1/0"): VELK_ERROR_BAD_DATA
};

// The message for FF_DecimalText::BothMarks (a translation key).
inline constexpr const char *kFF_BothMarksMessage =
    "Both a comma and a point were typed, please type the decimal point only";

// Reads a whole number (blanks around it allowed) → false for anything else.
bool ffReadWholeNumber(const FXString &text, int *value);

// The comma rule alone: text is typed simplified with its first ',' made the decimal point →
// false (logged) when typed holds both ',' and '.' (text is then unchanged).
bool ffApplyCommaRule(const FXString &typed, FXString &text);

// Reads text by the rules above; value is set only for FF_DecimalText::Read.
FF_DecimalText ffReadDecimalText(const FXString &text, stv::ValuePtr &value);
// Why a text was refused, in words (a translation key); NULL for FF_DecimalText::Read.
const char *ffDecimalTextWhy(FF_DecimalText result);
// The error code of a result: 0 for Read, VELK_ERROR_NO_DATA for Empty, else VELK_ERROR_BAD_DATA.
int ffDecimalTextCode(FF_DecimalText result);
// A check refusing a field's text as FF_RefuseInput does, with the reader's reason → the
// result's code (0 for Read, which refuses nothing).
int ffRefuseDecimalText(bool quiet, FXWindow *dialog, FXWindow *field, FF_DecimalText result);
