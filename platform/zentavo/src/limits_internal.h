#pragma once
// Layout of ZV_TRANSACTIONLIMITS and its stored form (used by the account specs).
#include <zentavo/accountspec.h>

#include <cstdint>
#include <vector>

struct ZV_TRANSACTIONLIMITS {
#define ZV_LIMITS_INT_MEMBER(Name, key) int key = 0;
#define ZV_LIMITS_ARRAY_MEMBER(Name, key) std::vector<uint8_t> key;
  ZV_TRANSACTIONLIMITS_INT_FIELDS(ZV_LIMITS_INT_MEMBER)
  ZV_TRANSACTIONLIMITS_ARRAY_FIELDS(ZV_LIMITS_ARRAY_MEMBER)
#undef ZV_LIMITS_INT_MEMBER
#undef ZV_LIMITS_ARRAY_MEMBER
};

namespace zv {
int limitsToDb(const ZV_TRANSACTIONLIMITS &limits, VELK_DB_NODE *group);
// false when an array entry is not a byte.
bool limitsFromDb(VELK_DB_NODE *group, ZV_TRANSACTIONLIMITS *limits);
}  // namespace zv
