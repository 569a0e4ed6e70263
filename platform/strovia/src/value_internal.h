#pragma once
// The representation of STV_VALUE, shared by the value sources and the query functions.
#include <velkano/gmp_text.h>

#include <gmp.h>

#include <cstdint>
#include <string>

namespace stv {

// Scoped GMP integer and rational.
using velk::Mpq;
using velk::Mpz;

}  // namespace stv

// An exact rational. The usual amounts are kept as a reduced fraction of machine words
// (den ≥ 1; |num| and den at most INT64_MAX), so that they cost no big-number memory and
// their arithmetic no GMP call; a value outside that range is kept in big (num and den are
// then unused). Every operation stores a result that fits the words in them, so each value
// has exactly one form.
struct STV_VALUE {
  STV_VALUE() = default;
  ~STV_VALUE() { delete big; }
  STV_VALUE(const STV_VALUE &) = delete;
  STV_VALUE &operator=(const STV_VALUE &) = delete;

  int64_t num = 0;
  int64_t den = 1;
  stv::Mpq *big = nullptr;
};

namespace stv {

// value becomes num/den, which must be reduced, with den ≥ 1 and both in the word range.
void assignWords(STV_VALUE &value, int64_t num, int64_t den);
// value becomes the canonical rational q (in words when it fits).
void assignRational(STV_VALUE &value, const mpq_t q);
// value becomes a copy of other.
void assignValue(STV_VALUE &value, const STV_VALUE &other);
// q becomes value.
void valueToRational(const STV_VALUE &value, mpq_t q);
// -1, 0 or 1.
int valueSign(const STV_VALUE &value);
// Negative, 0 or positive as a < b, a == b, a > b.
int compareValues(const STV_VALUE &a, const STV_VALUE &b);

// Reads the texts STV_Value_fromString accepts into value; false otherwise, with value
// unchanged.
bool parseValueText(const char *text, STV_VALUE &value);

// The exact text of STV_Value_toString.
std::string valueToExactText(const STV_VALUE &value);

// True when text is exactly what valueToExactText writes for a finite decimal: "-"
// for negative, no leading zeros, decimals without trailing zeros.
bool isExactDecimalText(const char *text);

}  // namespace stv
