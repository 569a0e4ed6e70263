#pragma once
// The decimal-comma rule of the dialogs that read a decimal quantity from a text field (a
// currency's smallest unit, tax rates, litres, meter readings): the simplified text must not
// be empty, must not hold both ',' and '.', and its first ',' counts as the decimal point.
// The text such a field shows for a value is ffFullAmountText (app/ff_amounttext.h).
#include <fx.h>
#include <strovia/holders.h>

typedef struct STV_VALUE STV_VALUE;

enum class FF_DecimalText {
  Read,        // *value holds the number
  Empty,       // nothing typed: the dialog's own message, VELK_ERROR_NO_DATA
  BothMarks,   // ',' and '.': kFF_BothMarksMessage, VELK_ERROR_BAD_DATA (logged here)
  Unreadable,  // no number: the dialog's own message, VELK_ERROR_BAD_DATA
};

// The message for FF_DecimalText::BothMarks (a translation key).
inline constexpr const char *kFF_BothMarksMessage =
    "Both a comma and a point were typed, please type the decimal point only";

// Reads a whole number (blanks around it allowed) → false for anything else.
bool ffReadWholeNumber(const FXString &text, int *value);

// Reads text by the rule; value is set only for FF_DecimalText::Read.
FF_DecimalText ffReadDecimalText(const FXString &text, stv::ValuePtr &value);
