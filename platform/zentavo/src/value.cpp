// Exact amounts on GMP rationals, with a currency code.
#include <zentavo/value.h>

#include "common.h"

#include <velkano/decimal_text.h>
#include <velkano/error.h>
#include <velkano/gmp_text.h>

#include <gmp.h>

#include <cstring>
#include <string>

// The amount is the scoped rational q (not copyable).
struct ZV_VALUE : velk::Mpq {
  // Plays no part in sign, zero test or comparison, which look at the rational alone.
  std::string currency;
};

namespace {

// The exact text: a decimal when the reduced denominator is 2^a·5^b, else "n/d".
std::string exactText(const mpq_t q) {
  std::string text;
  // Amounts whose numerator and denominator fit machine words take the short way; when they do not
  // fit, or the word routine declines, the GMP routine produces the text.
  if (mpz_fits_slong_p(mpq_numref(q)) && mpz_fits_ulong_p(mpq_denref(q)) &&
      velk::wordExactText(mpz_get_si(mpq_numref(q)), mpz_get_ui(mpq_denref(q)), text))
    return text;
  return velk::rationalExactText(q);
}

// |q| rounded half away from zero to precision decimals.
std::string roundedText(const mpq_t q, int precision) {
  std::string text;
  if (mpz_fits_slong_p(mpq_numref(q)) && mpz_fits_ulong_p(mpq_denref(q))) {
    const long num = mpz_get_si(mpq_numref(q));
    // Negating the smallest long directly would overflow, so 1 is added before the negation and
    // again after it, in unsigned arithmetic: -5 becomes -4, then 4, then 5.
    const uint64_t magnitude = num < 0 ? static_cast<uint64_t>(-(num + 1)) + 1 : static_cast<uint64_t>(num);
    if (velk::wordRoundedText(false, magnitude, mpz_get_ui(mpq_denref(q)), precision, ".", text))
      return text;
  }
  return velk::rationalRoundedText(q, precision, ".", false);
}

}  // namespace

ZV_VALUE *ZV_Value_fromString(const char *text) {
  velk::DecimalText parts;
  if (!velk::parseDecimalText(text, parts))
    return nullptr;
  auto value = std::make_unique<ZV_VALUE>();
  mpz_set_str(mpq_numref(value->q), parts.numerator.c_str(), 10);
  mpz_set_str(mpq_denref(value->q), parts.denominator.c_str(), 10);
  // GMP arithmetic expects lowest terms and a positive denominator, and the exact text relies on
  // them as well: 1250/100 becomes 25/2.
  mpq_canonicalize(value->q);
  // The digits were read without their sign, so it is applied once the fraction is complete.
  if (parts.negative)
    mpq_neg(value->q, value->q);
  return value.release();
}

// Appends to what the buffer already holds.
int ZV_Value_toString(const ZV_VALUE *value, VELK_BUFFER *buf) {
  if (value == nullptr || buf == nullptr)
    return VELK_ERROR_INVALID;
  return VELK_Buffer_AppendString(buf, exactText(value->q).c_str());
}

int ZV_Value_toHumanReadableString(const ZV_VALUE *value, VELK_BUFFER *buf, int precision,
                                   int withCurrency) {
  if (value == nullptr || buf == nullptr || precision < 0)
    return VELK_ERROR_INVALID;
  std::string text = roundedText(value->q, precision);
  // Looks at the rounded text, not at the amount, so that no minus stands before a plain zero: at
  // two decimals -0.004 gives "0.00", while -0.005 gives "-0.01".
  bool zero = text.find_first_not_of("0.") == std::string::npos;
  if (mpq_sgn(value->q) < 0 && !zero)
    text.insert(0, "-");
  if (withCurrency && !value->currency.empty())
    text += " " + value->currency;
  return VELK_Buffer_AppendString(buf, text.c_str());
}

ZV_VALUE *ZV_Value_fromDb(VELK_DB_NODE *group) {
  if (group == nullptr)
    return nullptr;
  // The amount decides: without a readable one the result is null, even if a currency is stored.
  ZV_VALUE *value = ZV_Value_fromString(VELK_DB_GetCharValue(group, "value", 0, nullptr));
  if (value != nullptr)
    ZV_Value_SetCurrency(value, VELK_DB_GetCharValue(group, "currency", 0, nullptr));
  return value;
}

// Stores the exact text instead of a rounded one, so a third is kept as "1/3". The currency is
// written only after the amount succeeded.
int ZV_Value_toDb(const ZV_VALUE *value, VELK_DB_NODE *group) {
  if (value == nullptr || group == nullptr)
    return VELK_ERROR_INVALID;
  int rv = VELK_DB_SetCharValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, "value",
                                exactText(value->q).c_str());
  if (rv == 0)
    rv = zv::putText(group, "currency", value->currency);
  return rv;
}

ZV_VALUE *ZV_Value_dup(const ZV_VALUE *value) {
  if (value == nullptr)
    return nullptr;
  auto copy = new ZV_VALUE;
  // The rational cannot be copied by assignment; GMP copies its digits into storage of the copy's
  // own.
  mpq_set(copy->q, value->q);
  copy->currency = value->currency;
  return copy;
}

void ZV_Value_free(ZV_VALUE *value) {
  delete value;
}

const char *ZV_Value_GetCurrency(const ZV_VALUE *value) {
  return value ? zv::textOrNull(value->currency) : nullptr;
}

void ZV_Value_SetCurrency(ZV_VALUE *value, const char *currency) {
  if (value != nullptr)
    zv::assignText(value->currency, currency);
}

int ZV_Value_IsNegative(const ZV_VALUE *value) {
  return value != nullptr && mpq_sgn(value->q) < 0;
}

// A null value is neither zero nor negative, so a 0 from here does not prove that there is an
// amount.
int ZV_Value_IsZero(const ZV_VALUE *value) {
  return value != nullptr && mpq_sgn(value->q) == 0;
}

void ZV_Value_Negate(ZV_VALUE *value) {
  if (value != nullptr)
    mpq_neg(value->q, value->q);
}

// Null sorts before any amount and two nulls are equal. Otherwise only the sign of the result
// counts, and currencies are ignored: 5 EUR and 5 USD compare as equal.
int ZV_Value_Compare(const ZV_VALUE *a, const ZV_VALUE *b) {
  if (a == nullptr || b == nullptr)
    return (a != nullptr) - (b != nullptr);
  return mpq_cmp(a->q, b->q);
}
