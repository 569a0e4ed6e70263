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

// Decimal digits that always fit an unsigned 64-bit word.
constexpr size_t kWordDigits = 19;

using Wide = unsigned __int128;

// Exact up to exponent 38 in 128 bits; both callers stay below kWordDigits.
Wide powerOfTen(size_t exponent) {
  Wide p = 1;
  for (size_t i = 0; i < exponent; i++)
    p *= 10;
  return p;
}

// Fills the buffer from its end; 48 characters exceed the 39 digits a 128-bit value can have. The
// do-while makes 0 come out as one digit.
std::string digitsOf(Wide n) {
  char digits[48];
  char *first = digits + sizeof(digits);
  do {
    *--first = static_cast<char>('0' + static_cast<int>(n % 10));
    n /= 10;
  } while (n != 0);
  return std::string(first, digits + sizeof(digits));
}

}  // namespace

namespace velk {

// Takes a fraction or a decimal and writes parts only on success. -12.50 gives negative, numerator
// 1250 and denominator 100; nothing is reduced and leading zeros stay, so 0.5 gives 05 over 10.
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
    // Digits may be absent on one side of the mark: .5 and 5. pass, a mark alone does not.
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

// Pads with zeros until a digit stands before the mark: 5 with 2 decimals becomes 005, then 0.05.
std::string placeDecimalMark(std::string digits, size_t decimals, const char *mark) {
  if (digits.size() <= decimals)
    digits.insert(0, decimals + 1 - digits.size(), '0');
  if (decimals > 0)
    digits.insert(digits.size() - decimals, mark);
  return digits;
}

// Expects lowest terms, as the finiteness test looks only at den: 3/6 is refused for its factor 3.
// For -3/8, den is 2^3, so 3 * 1000 / 8 = 375 with 3 decimals gives -0.375.
bool wordExactText(int64_t num, uint64_t den, std::string &text) {
  if (den == 0)
    return false;
  // The expansion is finite when den is 2^a·5^b; it then needs max(a, b) decimals.
  uint64_t rest = den;
  size_t twos = 0, fives = 0;
  for (; rest % 2 == 0; rest /= 2)
    twos++;
  for (; rest % 5 == 0; rest /= 5)
    fives++;
  if (rest != 1)
    return false;
  size_t decimals = twos > fives ? twos : fives;
  if (decimals >= kWordDigits)
    return false;
  // |num| · 10^decimals / den, exact by construction; 128 bits hold the product.
  Wide magnitude = num < 0 ? static_cast<Wide>(-(num + 1)) + 1 : static_cast<Wide>(num);
  std::string body = placeDecimalMark(digitsOf(magnitude * powerOfTen(decimals) / den), decimals, ".");
  text = num < 0 ? "-" + body : std::move(body);
  return true;
}

// 1/8 at precision 2 gives (2 * 1 * 100 + 8) / 16 = 13, so 0.13. The sign is added afterwards, so
// halves of negative numbers round away from zero.
bool wordRoundedText(bool negative, uint64_t magnitude, uint64_t den, int precision, const char *mark,
                     std::string &text) {
  if (den == 0 || precision < 0 || static_cast<size_t>(precision) >= kWordDigits)
    return false;
  // floor((2·m·10^p + d) / (2·d)) rounds m/d·10^p half up; below 2^125, so 128 bits hold it.
  const Wide scaled = (2 * static_cast<Wide>(magnitude) * powerOfTen(static_cast<size_t>(precision)) + den) /
                      (2 * static_cast<Wide>(den));
  text = placeDecimalMark(digitsOf(scaled), static_cast<size_t>(precision), mark);
  // A value rounded to zero gets no minus: -1/1000 at precision 2 is 0.00.
  if (negative && scaled != 0)
    text.insert(0, "-");
  return true;
}

// Groups only the digits before the mark: 1234567.5 with a comma gives 1,234,567.5. Other texts,
// such as 1/2, are returned unchanged.
std::string groupDigits(const std::string &number, const char *separator) {
  const size_t begin = !number.empty() && (number[0] == '-' || number[0] == '+') ? 1 : 0;
  size_t end = begin;
  while (end < number.size() && number[end] >= '0' && number[end] <= '9') end++;
  const bool plain = end > begin && (end == number.size() || ((number[end] == '.' || number[end] == ',') &&
                                                              number.find_first_not_of("0123456789", end + 1) ==
                                                                  std::string::npos));
  if (!plain) return number;
  std::string out = number.substr(0, begin);
  for (size_t i = begin; i < end; i++) {
    out += number[i];
    const size_t left = end - i - 1;
    // Counting the digits still to come aligns the groups on the right and keeps a separator from
    // following the last digit.
    if (left > 0 && left % 3 == 0) out += separator;
  }
  return out + number.substr(end);
}

}  // namespace velk
