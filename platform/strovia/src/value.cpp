// Exact values: life cycle, arithmetic and comparison on GMP rationals.
#include "value_internal.h"

#include <strovia/value.h>
#include <velkano/error.h>

namespace {

// Applies op to a and b when both are present.
template <typename Op>
int applyBinary(STV_VALUE *a, const STV_VALUE *b, Op op) {
  if (a == nullptr || b == nullptr)
    return VELK_ERROR_INVALID;
  op(a->q, a->q, b->q);
  return 0;
}

int signOf(const STV_VALUE *value) {
  return value == nullptr ? 0 : mpq_sgn(value->q);
}

}  // namespace

STV_VALUE *STV_Value_new(void) {
  auto *value = new STV_VALUE;
  mpq_init(value->q);
  return value;
}

STV_VALUE *STV_Value_dup(const STV_VALUE *value) {
  if (value == nullptr)
    return nullptr;
  STV_VALUE *copy = STV_Value_new();
  mpq_set(copy->q, value->q);
  return copy;
}

void STV_Value_free(STV_VALUE *value) {
  if (value == nullptr)
    return;
  mpq_clear(value->q);
  delete value;
}

int STV_Value_AddValue(STV_VALUE *a, const STV_VALUE *b) {
  return applyBinary(a, b, mpq_add);
}

int STV_Value_SubValue(STV_VALUE *a, const STV_VALUE *b) {
  return applyBinary(a, b, mpq_sub);
}

int STV_Value_MultValue(STV_VALUE *a, const STV_VALUE *b) {
  return applyBinary(a, b, mpq_mul);
}

int STV_Value_DivValue(STV_VALUE *a, const STV_VALUE *b) {
  if (b != nullptr && mpq_sgn(b->q) == 0)
    return VELK_ERROR_INVALID;
  return applyBinary(a, b, mpq_div);
}

void STV_Value_Negate(STV_VALUE *value) {
  if (value != nullptr)
    mpq_neg(value->q, value->q);
}

void STV_Value_Abs(STV_VALUE *value) {
  if (value != nullptr)
    mpq_abs(value->q, value->q);
}

int STV_Value_Compare(const STV_VALUE *a, const STV_VALUE *b) {
  if (a == nullptr || b == nullptr)
    return (a != nullptr) - (b != nullptr);
  int cmp = mpq_cmp(a->q, b->q);
  return (cmp > 0) - (cmp < 0);
}

int STV_Value_IsZero(const STV_VALUE *value) {
  return value != nullptr && mpq_sgn(value->q) == 0;
}

int STV_Value_IsNegative(const STV_VALUE *value) {
  return signOf(value) < 0;
}

int STV_Value_IsPositive(const STV_VALUE *value) {
  return signOf(value) > 0;
}
