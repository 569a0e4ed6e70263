#pragma once
// Scoped GMP numbers and the big-number texts of exact amounts, shared by the layers that
// keep amounts as GMP rationals (header only: each of them links GMP itself).
#include <velkano/decimal_text.h>

#include <gmp.h>

#include <cstring>
#include <string>

namespace velk {

// Scoped GMP integer and rational.
struct Mpz {
  Mpz() { mpz_init(z); }
  ~Mpz() { mpz_clear(z); }
  Mpz(const Mpz &) = delete;
  Mpz &operator=(const Mpz &) = delete;
  mpz_t z;
};

struct Mpq {
  Mpq() { mpq_init(q); }
  ~Mpq() { mpq_clear(q); }
  Mpq(const Mpq &) = delete;
  Mpq &operator=(const Mpq &) = delete;
  mpq_t q;
};

// Decimal digits of z (with "-" when negative).
inline std::string mpzText(const mpz_t z) {
  std::string text(mpz_sizeinbase(z, 10) + 2, '\0');
  mpz_get_str(text.data(), 10, z);
  text.resize(std::strlen(text.c_str()));
  return text;
}

// The exact text of q (reduced): a decimal with "." when the denominator is 2^a·5^b,
// else "n/d".
inline std::string rationalExactText(const mpq_t q) {
  Mpz rest, factor;
  mpz_set(rest.z, mpq_denref(q));
  mpz_set_ui(factor.z, 2);
  const size_t twos = mpz_remove(rest.z, rest.z, factor.z);
  mpz_set_ui(factor.z, 5);
  const size_t fives = mpz_remove(rest.z, rest.z, factor.z);
  if (mpz_cmp_ui(rest.z, 1) != 0)
    return mpzText(mpq_numref(q)) + "/" + mpzText(mpq_denref(q));
  const size_t decimals = twos > fives ? twos : fives;
  Mpz scaled;
  mpz_ui_pow_ui(scaled.z, 10, decimals);
  mpz_mul(scaled.z, scaled.z, mpq_numref(q));
  mpz_divexact(scaled.z, scaled.z, mpq_denref(q));
  const bool negative = mpz_sgn(scaled.z) < 0;
  mpz_abs(scaled.z, scaled.z);
  const std::string text = placeDecimalMark(mpzText(scaled.z), decimals, ".");
  return negative ? "-" + text : text;
}

// |q| rounded half away from zero to precision decimals, as text with mark;
// with withSign, a "-" leads when q is negative and the rounded text is not zero.
inline std::string rationalRoundedText(const mpq_t q, int precision, const char *mark, bool withSign) {
  Mpz scaled, twiceDen;
  // floor((2·|n|·10^p + d) / (2·d)) rounds |n/d|·10^p half up.
  mpz_ui_pow_ui(scaled.z, 10, static_cast<unsigned long>(precision));
  mpz_mul(scaled.z, scaled.z, mpq_numref(q));
  mpz_abs(scaled.z, scaled.z);
  mpz_mul_2exp(scaled.z, scaled.z, 1);
  mpz_add(scaled.z, scaled.z, mpq_denref(q));
  mpz_mul_2exp(twiceDen.z, mpq_denref(q), 1);
  mpz_fdiv_q(scaled.z, scaled.z, twiceDen.z);
  std::string text = placeDecimalMark(mpzText(scaled.z), static_cast<size_t>(precision), mark);
  if (withSign && mpq_sgn(q) < 0 && mpz_sgn(scaled.z) != 0)
    text.insert(0, "-");
  return text;
}

}  // namespace velk
