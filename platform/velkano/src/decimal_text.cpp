// Splitting decimal texts into fraction digits and placing the decimal mark.
#include <velkano/decimal_text.h>

#include <cstring>

namespace {

// Length of the run of decimal digits at text.
size_t digitRun(const char *text) {
  size_t n = 0;
  while (text[n] >= '0' && text[n] <= '9')
    n++;
  return n;
}

}  // namespace

namespace velk {

bool parseDecimalText(const char *text, DecimalText &parts) {
  if (text == nullptr)
    return false;
  DecimalText parsed;
  if (*text == '+' || *text == '-') {
    parsed.negative = *text == '-';
    text++;
  }
  size_t intLen = digitRun(text);
  const char *p = text + intLen;
  if (*p == '/') {
    size_t denLen = digitRun(p + 1);
    if (intLen == 0 || denLen == 0 || p[1 + denLen] != '\0')
      return false;
    parsed.denominator.assign(p + 1, denLen);
    if (parsed.denominator.find_first_not_of('0') == std::string::npos)
      return false;
    parsed.numerator.assign(text, intLen);
  } else {
    size_t fracLen = 0;
    if (*p == '.' || *p == ',') {
      fracLen = digitRun(p + 1);
      p += 1 + fracLen;
    }
    if (*p != '\0' || intLen + fracLen == 0)
      return false;
    parsed.numerator.assign(text, intLen);
    if (fracLen > 0)
      parsed.numerator.append(text + intLen + 1, fracLen);
    parsed.denominator = "1" + std::string(fracLen, '0');
  }
  parts = std::move(parsed);
  return true;
}

std::string placeDecimalMark(std::string digits, size_t decimals, const char *mark) {
  if (digits.size() <= decimals)
    digits.insert(0, decimals + 1 - digits.size(), '0');
  if (decimals > 0)
    digits.insert(digits.size() - decimals, mark);
  return digits;
}

}  // namespace velk
