#pragma once
// The text form of exact amounts, shared by the layers that compute with them: an optional
// sign, then digits with at most one decimal mark ("." or ",") or a fraction "n/d" of digits.
#include <cstddef>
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

}  // namespace velk
