#pragma once
// The text form of exact amounts, shared by the layers that compute with them: an optional
// sign, then digits with at most one decimal mark ("." or ",") or a fraction "n/d" of digits.
#include <cstddef>
#include <cstdint>
#include <string>

namespace velk {

// A decimal text split into the digits of an unreduced fraction: "-12,50" gives negative,
// "1250" and "100"; "2/6" gives "2" and "6".
struct DecimalText {
  bool negative = false;
  std::string numerator;
  std::string denominator;
};

// Splits text → true; false for NULL, an empty number, blanks, exponents, grouping marks,
// a second mark or sign, and a denominator of zero (parts is then unchanged).
bool parseDecimalText(const char *text, DecimalText &parts);

// digits with mark placed before the last decimals of them, padded with leading zeros so
// that one digit stands before the mark ("5", 2 → "0.05"; decimals 0 adds no mark).
std::string placeDecimalMark(std::string digits, size_t decimals, const char *mark);

// A number text ("-1234567.50", mark "." or ",") with the digits before its mark grouped in
// threes by separator: "-1 234 567.50" with " "; texts of three digits or fewer, and texts
// that are no plain number, stay as they are.
std::string groupDigits(const std::string &number, const char *separator);

// The usual amounts fit machine words; these compute their texts there and return false
// when a value does not fit, for the caller's big-number path.
// The exact decimal text of num/den (reduced, den > 0): "-12.5" for -25/2; false also when
// the expansion is not finite.
bool wordExactText(int64_t num, uint64_t den, std::string &text);
// ±magnitude/den rounded half away from zero to precision decimals: -1/8 to 2 decimals gives
// "-0.13"; a value that rounds to zero has no sign.
bool wordRoundedText(bool negative, uint64_t magnitude, uint64_t den, int precision, const char *mark,
                     std::string &text);

}  // namespace velk
