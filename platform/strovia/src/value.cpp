// Exact values: life cycle, arithmetic and comparison. Fractions of machine words are
// computed in 128-bit words with the overflow checked; a result outside the word range, or
// an operand already beyond it, is computed by GMP.
#include "value_internal.h"

#include <strovia/value.h>
#include <velkano/error.h>
#include <velkano/roompool.h>

#include <new>
#include <numeric>

namespace {

using Wide = __int128;
using UWide = unsigned __int128;

constexpr int64_t kWordMax = INT64_MAX;

// Records read by the tens of thousands carry an amount or two each.
velk::RoomPool valuePool;

bool inWords(Wide num, Wide den) {
  return num >= -kWordMax && num <= kWordMax && den >= 1 && den <= kWordMax;
}

// |v| for v in the word range (never INT64_MIN).
uint64_t magnitude(int64_t v) {
  return v < 0 ? static_cast<uint64_t>(-v) : static_cast<uint64_t>(v);
}

uint64_t gcdWords(uint64_t a, uint64_t b) {
  return std::gcd(a, b);
}

// Stores num/den (already reduced) when it fits the words; false otherwise, value unchanged.
bool storeWide(STV_VALUE &value, Wide num, Wide den) {
  if (!inWords(num, den))
    return false;
  stv::assignWords(value, static_cast<int64_t>(num), static_cast<int64_t>(den));
  return true;
}

// a/b + c/d, reduced as GMP does: with g = gcd(b, d), t = a·(d/g) + c·(b/g) and
// g2 = gcd(t, g), the sum is (t/g2) / ((b/g)·(d/g2)). Every product is below 2^126.
bool addWords(STV_VALUE &value, int64_t a, int64_t b, int64_t c, int64_t d) {
  const int64_t g = static_cast<int64_t>(gcdWords(static_cast<uint64_t>(b), static_cast<uint64_t>(d)));
  Wide t = static_cast<Wide>(a) * (d / g) + static_cast<Wide>(c) * (b / g);
  const UWide tMagnitude = t < 0 ? static_cast<UWide>(-t) : static_cast<UWide>(t);
  const int64_t g2 =
      static_cast<int64_t>(gcdWords(static_cast<uint64_t>(tMagnitude % static_cast<uint64_t>(g)), static_cast<uint64_t>(g)));
  return storeWide(value, t / g2, static_cast<Wide>(b / g) * (d / g2));
}

// (a/b)·(c/d) with the common factors crossed out first, so the product is reduced.
bool multWords(STV_VALUE &value, int64_t a, int64_t b, int64_t c, int64_t d) {
  const int64_t g1 = static_cast<int64_t>(gcdWords(magnitude(a), static_cast<uint64_t>(d)));
  const int64_t g2 = static_cast<int64_t>(gcdWords(magnitude(c), static_cast<uint64_t>(b)));
  return storeWide(value, static_cast<Wide>(a / g1) * (c / g2), static_cast<Wide>(b / g2) * (d / g1));
}

// GMP's operation on both operands as rationals; value becomes the result.
template <typename Op>
void rationalOp(STV_VALUE &a, const STV_VALUE &b, Op op) {
  stv::Mpq x, y;
  stv::valueToRational(a, x.q);
  stv::valueToRational(b, y.q);
  op(x.q, x.q, y.q);
  stv::assignRational(a, x.q);
}

// Applies the word operation when both operands are in words and the result fits, else
// GMP's. The operands are read before a is written, so a and b may be the same value.
template <typename WordOp, typename Op>
int applyBinary(STV_VALUE *a, const STV_VALUE *b, WordOp wordOp, Op op) {
  if (a == nullptr || b == nullptr)
    return VELK_ERROR_INVALID;
  if (a->big == nullptr && b->big == nullptr && wordOp(*a, a->num, a->den, b->num, b->den))
    return 0;
  rationalOp(*a, *b, op);
  return 0;
}

}  // namespace

namespace stv {

void assignWords(STV_VALUE &value, int64_t num, int64_t den) {
  delete value.big;
  value.big = nullptr;
  value.num = num;
  value.den = den;
}

void assignRational(STV_VALUE &value, const mpq_t q) {
  const mpz_srcptr num = mpq_numref(q);
  const mpz_srcptr den = mpq_denref(q);
  if (mpz_fits_slong_p(num) && mpz_fits_slong_p(den)) {
    const long n = mpz_get_si(num);
    if (n != INT64_MIN) {
      assignWords(value, n, mpz_get_si(den));
      return;
    }
  }
  if (value.big == nullptr)
    value.big = new Mpq;
  mpq_set(value.big->q, q);
}

void assignValue(STV_VALUE &value, const STV_VALUE &other) {
  if (&value == &other)
    return;
  if (other.big == nullptr)
    assignWords(value, other.num, other.den);
  else
    assignRational(value, other.big->q);
}

void valueToRational(const STV_VALUE &value, mpq_t q) {
  if (value.big != nullptr) {
    mpq_set(q, value.big->q);
    return;
  }
  mpz_set_si(mpq_numref(q), value.num);
  mpz_set_si(mpq_denref(q), value.den);
}

int valueSign(const STV_VALUE &value) {
  if (value.big != nullptr)
    return mpq_sgn(value.big->q);
  return (value.num > 0) - (value.num < 0);
}

int compareValues(const STV_VALUE &a, const STV_VALUE &b) {
  if (a.big == nullptr && b.big == nullptr) {
    // Denominators are positive, so a/b < c/d exactly when a·d < c·b; below 2^126.
    const Wide left = static_cast<Wide>(a.num) * b.den;
    const Wide right = static_cast<Wide>(b.num) * a.den;
    return (left > right) - (left < right);
  }
  Mpq x, y;
  valueToRational(a, x.q);
  valueToRational(b, y.q);
  const int cmp = mpq_cmp(x.q, y.q);
  return (cmp > 0) - (cmp < 0);
}

}  // namespace stv

STV_VALUE *STV_Value_new(void) {
  return new (valuePool.allocate(sizeof(STV_VALUE))) STV_VALUE();
}

STV_VALUE *STV_Value_dup(const STV_VALUE *value) {
  if (value == nullptr)
    return nullptr;
  STV_VALUE *copy = STV_Value_new();
  stv::assignValue(*copy, *value);
  return copy;
}

void STV_Value_free(STV_VALUE *value) {
  if (value == nullptr)
    return;
  value->~STV_VALUE();
  valuePool.release(value);
}

int STV_Value_AddValue(STV_VALUE *a, const STV_VALUE *b) {
  return applyBinary(a, b, addWords, mpq_add);
}

int STV_Value_SubValue(STV_VALUE *a, const STV_VALUE *b) {
  // The word range is symmetric, so -c never overflows.
  auto subWords = [](STV_VALUE &v, int64_t an, int64_t ad, int64_t bn, int64_t bd) {
    return addWords(v, an, ad, -bn, bd);
  };
  return applyBinary(a, b, subWords, mpq_sub);
}

int STV_Value_MultValue(STV_VALUE *a, const STV_VALUE *b) {
  return applyBinary(a, b, multWords, mpq_mul);
}

int STV_Value_DivValue(STV_VALUE *a, const STV_VALUE *b) {
  if (b != nullptr && stv::valueSign(*b) == 0)
    return VELK_ERROR_INVALID;
  // a/b ÷ c/d = a/b · d/c, the sign of c moved to the numerator.
  auto divWords = [](STV_VALUE &v, int64_t an, int64_t ad, int64_t bn, int64_t bd) {
    return bn < 0 ? multWords(v, an, ad, -bd, -bn) : multWords(v, an, ad, bd, bn);
  };
  return applyBinary(a, b, divWords, mpq_div);
}

int STV_Value_SetValue(STV_VALUE *a, const STV_VALUE *b) {
  if (a == nullptr || b == nullptr)
    return VELK_ERROR_INVALID;
  stv::assignValue(*a, *b);
  return 0;
}

void STV_Value_Negate(STV_VALUE *value) {
  if (value == nullptr)
    return;
  if (value->big != nullptr)
    mpq_neg(value->big->q, value->big->q);
  else
    value->num = -value->num;
}

void STV_Value_Abs(STV_VALUE *value) {
  if (value == nullptr)
    return;
  if (value->big != nullptr)
    mpq_abs(value->big->q, value->big->q);
  else if (value->num < 0)
    value->num = -value->num;
}

int STV_Value_Compare(const STV_VALUE *a, const STV_VALUE *b) {
  if (a == nullptr || b == nullptr)
    return (a != nullptr) - (b != nullptr);
  return stv::compareValues(*a, *b);
}

int STV_Value_IsZero(const STV_VALUE *value) {
  return value != nullptr && stv::valueSign(*value) == 0;
}

int STV_Value_IsNegative(const STV_VALUE *value) {
  return value != nullptr && stv::valueSign(*value) < 0;
}

int STV_Value_IsPositive(const STV_VALUE *value) {
  return value != nullptr && stv::valueSign(*value) > 0;
}
