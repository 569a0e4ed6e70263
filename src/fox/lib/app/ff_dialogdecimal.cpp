/*
 * Turns text typed for an amount into a value or into one reason for refusing it.
 * ffReadDecimalText applies its tests in a fixed order, and the first that fails names the reason;
 * ffRefuseDecimalText passes that reason's message and code to FF_RefuseInput. ffReadWholeNumber
 * stands apart and reads plain integers.
 */
#include <app/ff_dialogdecimal.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <strovia/value.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include <app/ff_errorbox.h>
#include <app/ff_tr.h>

namespace {

bool isNumberCharacter(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == ',' || c == '-' || c == '+' || c == '/';
}

// The number of times c stands in text.
int countOf(const FXString &text, char c) {
  int n = 0;
  for (FXint i = 0; i < text.length(); i++) n += text[i] == c;
  return n;
}

}  // namespace

bool ffApplyCommaRule(const FXString &typed, FXString &text) {
  // Works on a copy, so typed and text may be the same object, as in ffReadDecimalText.
  FXString simplified = typed;
  simplified.simplify();
  const FXint comma = simplified.find(',');
  if (comma >= 0 && simplified.find('.') >= 0) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Both types of comma detected.");
    return false;
  }
  if (comma >= 0) simplified[comma] = '.';
  text = simplified;
  return true;
}

FF_DecimalText ffReadDecimalText(const FXString &typed, stv::ValuePtr &value) {
  FXString text = typed;
  text.simplify();
  if (text.empty()) return FF_DecimalText::Empty;
  for (FXint i = 0; i < text.length(); i++)
    if (!isNumberCharacter(text[i])) return FF_DecimalText::NotANumber;
  if (!ffApplyCommaRule(text, text)) return FF_DecimalText::BothMarks;
  // The comma rule changes only the first comma, so both marks are counted: "1,234,567" has become
  // "1.234,567", which makes two.
  if (countOf(text, '.') + countOf(text, ',') > 1) return FF_DecimalText::SeveralMarks;
  stv::ValuePtr read(STV_Value_fromString(text.text()));
  if (!read) return FF_DecimalText::Unreadable;
  value = std::move(read);
  return FF_DecimalText::Read;
}

const char *ffDecimalTextWhy(FF_DecimalText result) {
  switch (result) {
  case FF_DecimalText::Read: return nullptr;
  case FF_DecimalText::Empty: return FF_N_("Missing amount");
  case FF_DecimalText::NotANumber:
    return FF_N_("Type the amount as a number alone, such as 1234.56: without a currency, unit, letters or blanks");
  case FF_DecimalText::BothMarks: return kFF_BothMarksMessage;
  case FF_DecimalText::SeveralMarks:
    return FF_N_("Type one decimal point at most and no separators of thousands, such as 1234567.89");
  case FF_DecimalText::Unreadable:
    return FF_N_("The amount is no number: type digits with a decimal point, such as 12.50");
  }
  return nullptr;
}

int ffDecimalTextCode(FF_DecimalText result) {
  switch (result) {
  case FF_DecimalText::Read: return 0;
  case FF_DecimalText::Empty: return VELK_ERROR_NO_DATA;
  default: return VELK_ERROR_BAD_DATA;
  }
}

int ffRefuseDecimalText(bool quiet, FXWindow *dialog, FXWindow *field, FF_DecimalText result) {
  // Must return early, since ffDecimalTextWhy has no message for Read.
  if (result == FF_DecimalText::Read) return 0;
  return FF_RefuseInput(quiet, dialog, field, ffDecimalTextWhy(result), ffDecimalTextCode(result));
}

bool ffReadWholeNumber(const FXString &text, int *value) {
  const FXString t = FXString(text).trim();
  if (t.empty()) return false;
  // strtol sets errno on overflow but never clears it, so an older error would look like a failure
  // here.
  errno = 0;
  char *end = nullptr;
  const long v = strtol(t.text(), &end, 10);
  // The end test refuses "12a" and "abc", which stop before the end of the text. The range test
  // matters where long is wider than int: 3000000000 is read without error there but does not fit.
  // On refusal *value stays unchanged.
  if (errno != 0 || end == nullptr || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
  *value = (int)v;
  return true;
}
