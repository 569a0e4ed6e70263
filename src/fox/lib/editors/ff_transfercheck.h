#pragma once
// The text rules of a transfer order, without any window: the SEPA character sets, lengths
// in characters, the filters of account fields, the form of a BIC, and how a purpose is
// spread over the form's lines and gathered again. Texts are UTF-8. The amount is read by
// ffReadDecimalText (app/ff_dialogdecimal.h).
#include <string>
#include <vector>

namespace fftransfer {

// The payee name, purpose lines and end-to-end reference of an order sent to the bank:
// the restricted set (restricted non-zero) holds the ASCII letters and digits, the blank
// and $ % : ? , - ( + . ) /; the extended set adds ' & * and Ä Ö Ü ä ö ü ß.
// → 0 when every character is allowed, else VELK_ERROR_BAD_DATA after an error log naming
// the first character that is not ("Invalid character in string: '%s'"), or saying
// "String not properly UTF-8 encoded" when the bytes there are no UTF-8 character (a stray
// continuation byte, a cut sequence). Reads s only up to its terminating zero; s not NULL.
int _checkStringForSepaCharset(const char *s, int restricted);

// The first character of text outside the set (as UTF-8), "?" when the bytes there are no
// UTF-8 character, "" when every character is allowed.
std::string refusedCharacter(const std::string &text, int restricted);
// text with the characters outside the restricted set that have a common plain form
// replaced by it (Ä → Ae, ä → ae, ß → ss, é → e, & → +, ...); others are left as they are.
std::string toSepaCharset(const std::string &text);

// The number of characters (not bytes) of a UTF-8 text: every byte but continuation bytes.
int characterCount(const std::string &text);

// The ASCII letters and digits of text (an IBAN or BIC as typed, blanks and all).
std::string lettersAndDigits(const std::string &text);
// An IBAN or BIC as the book keeps it, whatever the field it was typed into: its ASCII
// letters and digits, the letters in capitals ("de89 3704 0044" → "DE8937040044").
std::string compactIbanOrBic(const std::string &text);
// The ASCII digits of text (an account number or bank code).
std::string digitsOnly(const std::string &text);

// A BIC of ISO 9362 form: 4 letters (the bank), 2 letters (the country), 2 letters or
// digits (the place), optionally 3 more (the branch); letter case is ignored.
bool isBicForm(const std::string &bic);
// Whether BIC (of ISO 9362 form) and IBAN name the same country, letter case ignored.
bool bicMatchesIbanCountry(const std::string &bic, const std::string &iban);

// The lines of a statement's purpose: split at each line break (an empty line between two
// counts; nothing follows a final break). Every line stays a line of its own, however many
// there are.
std::vector<std::string> splitPurpose(const char *purpose);
// The purpose written from the form's lines: the non-empty lines in order, joined with
// "\n"; at most maxLines of them (the bank's maximum).
std::string joinPurpose(const std::vector<std::string> &lines, int maxLines);
// The index of the first non-empty line that joinPurpose would leave out for maxLines,
// or -1 when every non-empty line fits.
int firstSurplusLine(const std::vector<std::string> &lines, int maxLines);

}  // namespace fftransfer
