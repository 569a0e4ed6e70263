// Exact values: reading and writing their text forms and converting from and to double.
#include "value_internal.h"

#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/decimal_text.h>
#include <velkano/error.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <strovia/holders.h>

namespace {

// Decimal digits that always fit an unsigned 64-bit word.
constexpr size_t kWordDigits = 19;
static_assert(sizeof(unsigned long) == sizeof(uint64_t), "GMP word functions take 64-bit values");

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Length of the run of decimal digits at text.
size_t digitRun(const char *text) {
  size_t n = 0;
  while (isDigit(text[n]))
    n++;
  return n;
}

std::string roundedText(const STV_VALUE &value, int precision, const char *mark) {
  if (value.big == nullptr) {
    std::string text;
    const uint64_t magnitude = value.num < 0 ? static_cast<uint64_t>(-value.num) : static_cast<uint64_t>(value.num);
    if (velk::wordRoundedText(value.num < 0, magnitude, static_cast<uint64_t>(value.den), precision, mark, text))
      return text;
  }
  stv::Mpq q;
  stv::valueToRational(value, q.q);
  return velk::rationalRoundedText(q.q, precision, mark, true);
}

int appendText(VELK_BUFFER *buf, const std::string &text) {
  return VELK_Buffer_AppendBytes(buf, text.data(), static_cast<uint32_t>(text.size()));
}

int appendRounded(const STV_VALUE *value, VELK_BUFFER *buf, int precision, const char *mark) {
  if (value == nullptr || buf == nullptr || precision < 0)
    return VELK_ERROR_INVALID;
  return appendText(buf, roundedText(*value, precision, mark));
}

// The common stored form, a plain decimal of at most 18 digits ("-12.50", "30"), read
// straight into value; false for any other text, which the general reader then takes or refuses.
bool parsePlainDecimal(const char *text, STV_VALUE &value) {
  const char *p = text;
  if (p == nullptr)
    return false;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-')
    p++;
  uint64_t num = 0;
  size_t digits = 0, decimals = 0;
  for (; isDigit(*p); p++, digits++)
    num = num * 10 + static_cast<uint64_t>(*p - '0');
  if (*p == '.' || *p == ',') {
    for (p++; isDigit(*p); p++, digits++, decimals++)
      num = num * 10 + static_cast<uint64_t>(*p - '0');
  }
  if (*p != '\0' || digits == 0 || digits >= kWordDigits)
    return false;
  uint64_t den = 1;
  for (size_t i = 0; i < decimals; i++)
    den *= 10;
  const uint64_t common = std::gcd(num, den);
  const auto reduced = static_cast<int64_t>(num / common);
  stv::assignWords(value, negative ? -reduced : reduced, static_cast<int64_t>(den / common));
  return true;
}

// True when den (≥ 1) is 2^a·5^b, so that the value has a finite decimal expansion.
bool isDecimalDenominator(uint64_t den) {
  for (; den % 2 == 0; den /= 2) {
  }
  for (; den % 5 == 0; den /= 5) {
  }
  return den == 1;
}

}  // namespace

namespace stv {

bool parseValueText(const char *text, STV_VALUE &value) {
  if (parsePlainDecimal(text, value))
    return true;
  velk::DecimalText parts;
  if (!velk::parseDecimalText(text, parts))
    return false;
  // The usual amounts fit a machine word: reduced there, stored without GMP temporaries.
  if (parts.numerator.size() <= kWordDigits && parts.denominator.size() <= kWordDigits) {
    uint64_t num = std::strtoull(parts.numerator.c_str(), nullptr, 10);
    uint64_t den = std::strtoull(parts.denominator.c_str(), nullptr, 10);
    if (den == 0)
      return false;
    uint64_t common = std::gcd(num, den);
    num /= common;
    den /= common;
    if (num <= static_cast<uint64_t>(INT64_MAX) && den <= static_cast<uint64_t>(INT64_MAX)) {
      const auto reduced = static_cast<int64_t>(num);
      assignWords(value, parts.negative ? -reduced : reduced, static_cast<int64_t>(den));
      return true;
    }
  }
  Mpq parsed;
  mpz_set_str(mpq_numref(parsed.q), parts.numerator.c_str(), 10);
  mpz_set_str(mpq_denref(parsed.q), parts.denominator.c_str(), 10);
  mpq_canonicalize(parsed.q);
  if (parts.negative)
    mpq_neg(parsed.q, parsed.q);
  assignRational(value, parsed.q);
  return true;
}

std::string valueToExactText(const STV_VALUE &value) {
  if (value.big != nullptr)
    return velk::rationalExactText(value.big->q);
  std::string text;
  if (velk::wordExactText(value.num, static_cast<uint64_t>(value.den), text))
    return text;
  if (!isDecimalDenominator(static_cast<uint64_t>(value.den)))
    return std::to_string(value.num) + "/" + std::to_string(value.den);
  // A finite expansion too long for the words.
  Mpq q;
  valueToRational(value, q.q);
  return velk::rationalExactText(q.q);
}

}  // namespace stv

namespace stv {

bool isExactDecimalText(const char *text) {
  const char *p = text;
  bool negative = *p == '-';
  if (negative)
    p++;
  size_t intLen = digitRun(p);
  if (intLen == 0 || (intLen > 1 && *p == '0'))
    return false;
  bool zero = intLen == 1 && *p == '0';
  p += intLen;
  if (*p == '.') {
    size_t fracLen = digitRun(p + 1);
    if (fracLen == 0 || p[fracLen] == '0')
      return false;
    p += 1 + fracLen;
    zero = false;
  }
  return *p == '\0' && !(negative && zero);
}

}  // namespace stv

STV_VALUE *STV_Value_fromString(const char *text) {
  stv::ValuePtr value(STV_Value_new());
  if (!stv::parseValueText(text, *value))
    return nullptr;
  return value.release();
}

int STV_Value_SetFromString(STV_VALUE *value, const char *text) {
  if (value == nullptr)
    return VELK_ERROR_INVALID;
  return stv::parseValueText(text, *value) ? 0 : VELK_ERROR_BAD_DATA;
}

int STV_Value_IsExactText(const char *text) {
  if (text == nullptr)
    return 0;
  if (stv::isExactDecimalText(text))
    return 1;
  STV_VALUE value;
  return std::strchr(text, '/') && stv::parseValueText(text, value) && stv::valueToExactText(value) == text ? 1 : 0;
}

int STV_Value_toString(const STV_VALUE *value, VELK_BUFFER *buf) {
  if (value == nullptr || buf == nullptr)
    return VELK_ERROR_INVALID;
  return appendText(buf, stv::valueToExactText(*value));
}

STV_VALUE *STV_Value_fromDouble(double d) {
  if (!std::isfinite(d))
    return nullptr;
  // Shortest fixed-point text that reads back as d; the longest (denormals) is ~330 bytes.
  char text[1100];
  auto result = std::to_chars(text, text + sizeof(text) - 1, d, std::chars_format::fixed);
  if (result.ec != std::errc())
    return nullptr;
  *result.ptr = '\0';
  return STV_Value_fromString(text);
}

namespace {

// The double nearest to the rational q (ties to the even last digit), rounded once:
// the quotient is taken to the double's own last binary place, then rounded by the rest.
double nearestDouble(const mpq_t q) {
  const int sign = mpq_sgn(q);
  if (sign == 0)
    return 0.0;
  stv::Mpz num, den;
  mpz_abs(num.z, mpq_numref(q));
  mpz_set(den.z, mpq_denref(q));
  // e = floor(log2(num/den)): the bit-length difference, one less when num/den falls short of 2^e.
  long e = static_cast<long>(mpz_sizeinbase(num.z, 2)) - static_cast<long>(mpz_sizeinbase(den.z, 2));
  {
    stv::Mpz a, b;
    mpz_mul_2exp(a.z, num.z, static_cast<mp_bitcnt_t>(e < 0 ? -e : 0));
    mpz_mul_2exp(b.z, den.z, static_cast<mp_bitcnt_t>(e > 0 ? e : 0));
    if (mpz_cmp(a.z, b.z) < 0)
      e--;
  }
  // Beyond the largest finite double: infinity, as the nearest rounding gives it.
  if (e > 1023)
    return sign * HUGE_VAL;
  // The place of the last mantissa bit: 52 below the leading one, never below the subnormals' 2^-1074.
  const long place = std::max(e - 52, -1074L);
  if (place < 0)
    mpz_mul_2exp(num.z, num.z, static_cast<mp_bitcnt_t>(-place));
  else
    mpz_mul_2exp(den.z, den.z, static_cast<mp_bitcnt_t>(place));
  stv::Mpz mantissa, rest;
  mpz_tdiv_qr(mantissa.z, rest.z, num.z, den.z);
  mpz_mul_2exp(rest.z, rest.z, 1);
  const int half = mpz_cmp(rest.z, den.z);
  if (half > 0 || (half == 0 && mpz_odd_p(mantissa.z)))
    mpz_add_ui(mantissa.z, mantissa.z, 1);
  // At most 2^53, so exact as a double; ldexp scales exactly (or overflows to infinity).
  return sign * std::ldexp(mpz_get_d(mantissa.z), static_cast<int>(place));
}

}  // namespace

double STV_Value_GetValueAsDouble(const STV_VALUE *value) {
  if (value == nullptr)
    return 0.0;
  // A whole number in words converts exactly rounded.
  if (value->big == nullptr && value->den == 1)
    return static_cast<double>(value->num);
  // Numerator and denominator held exactly by doubles: their quotient is rounded once, to the
  // nearest (ties to even) as below, by the division itself.
  constexpr int64_t kExactInDouble = int64_t{1} << 53;
  if (value->big == nullptr && value->num >= -kExactInDouble && value->num <= kExactInDouble &&
      value->den <= kExactInDouble)
    return static_cast<double>(value->num) / static_cast<double>(value->den);
  stv::Mpq q;
  stv::valueToRational(*value, q.q);
  return nearestDouble(q.q);
}

int STV_Value_toHumanReadableString(const STV_VALUE *value, VELK_BUFFER *buf, int precision) {
  return appendRounded(value, buf, precision, ".");
}

int STV_Value_toLocalHumanReadableString(const STV_VALUE *value, VELK_BUFFER *buf, int precision) {
  const struct lconv *conventions = std::localeconv();
  const char *mark = conventions != nullptr && conventions->decimal_point != nullptr &&
                             conventions->decimal_point[0] != '\0'
                         ? conventions->decimal_point
                         : ".";
  return appendRounded(value, buf, precision, mark);
}
