// Stored form of ZV_TRANSACTION in a configuration-tree group, made from the field table.
#include "transaction_internal.h"

#include <velkano/error.h>
#include <velkano/logger.h>
#include <zentavo/holders.h>

// Copies a transaction to and from a configuration group by expanding the same field lists in both
// directions, so the member's name is also its key and a field added to a list is stored and read
// back alike. Writing runs kind by kind and stops at the first error, leaving in the group what
// was already written. Reading goes on past a bad date or amount, so that each one is logged, and
// then gives up the whole transaction.
int ZV_Transaction_toDb(const ZV_TRANSACTION *t, VELK_DB_NODE *group) {
  if (t == nullptr || group == nullptr)
    return VELK_ERROR_INVALID;
  int rv = 0;
#define ZV_PUT_TEXT(Name, key) \
  if (rv == 0)                 \
    rv = zv::putText(group, #key, t->key);
// Zero is left out, as reading gives 0 for a missing variable. The cast to int keeps the bits of
// an unsigned field: 4294967295 is stored as -1.
#define ZV_PUT_NUMBER(Name, key) \
  if (rv == 0 && t->key != 0)    \
    rv = VELK_DB_SetIntValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, #key, int(t->key));
#define ZV_PUT_DATE(Name, key) \
  if (rv == 0)                 \
    rv = zv::putDate(group, #key, t->key.get());
// An amount gets a subgroup of its own; one that is not set writes nothing and so stays unset on
// reading.
#define ZV_PUT_VALUE(Name, key)                                                         \
  if (rv == 0 && t->key) {                                                              \
    VELK_DB_NODE *sub = VELK_DB_GetGroup(group, VELK_DB_FLAGS_OVERWRITE_GROUPS, #key);  \
    rv = sub ? ZV_Value_toDb(t->key.get(), sub) : VELK_ERROR_GENERIC;                   \
  }
  ZV_TRANSACTION_TEXT_FIELDS(ZV_PUT_TEXT)
  ZV_TRANSACTION_INT_FIELDS(ZV_PUT_NUMBER)
  ZV_TRANSACTION_UINT32_FIELDS(ZV_PUT_NUMBER)
  ZV_TRANSACTION_DATE_FIELDS(ZV_PUT_DATE)
  ZV_TRANSACTION_VALUE_FIELDS(ZV_PUT_VALUE)
#undef ZV_PUT_TEXT
#undef ZV_PUT_NUMBER
#undef ZV_PUT_DATE
#undef ZV_PUT_VALUE
  return rv;
}

ZV_TRANSACTION *ZV_Transaction_fromDb(VELK_DB_NODE *group) {
  if (group == nullptr)
    return nullptr;
  // The holder frees the half-filled transaction when a field turns out to be bad; only a good one
  // is released to the caller.
  zv::TransactionPtr t(ZV_Transaction_new());
  bool ok = true;
#define ZV_GET_TEXT(Name, key) t->key = zv::getText(group, #key);
#define ZV_GET_INT(Name, key) t->key = VELK_DB_GetIntValue(group, #key, 0, 0);
// The cast back undoes the one made on writing: -1 becomes 4294967295 again.
#define ZV_GET_UINT32(Name, key) t->key = uint32_t(VELK_DB_GetIntValue(group, #key, 0, 0));
#define ZV_GET_DATE(Name, key) \
  if (!zv::getDate(group, #key, &t->key)) {                           \
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "Invalid date in \"%s\"", #key);     \
    ok = false;                                                       \
  }
// A missing subgroup means no amount and is no error; a subgroup that is there but yields no
// amount fails the transaction.
#define ZV_GET_VALUE(Name, key)                                                  \
  if (VELK_DB_NODE *sub = VELK_DB_GetGroup(group, VELK_DB_FLAGS_PATHMUSTEXIST, #key)) { \
    t->key.reset(ZV_Value_fromDb(sub));                                          \
    if (!t->key) {                                                               \
      VELK_LOG_ERROR(ZV_LOGDOMAIN, "Invalid amount in \"%s\"", #key);            \
      ok = false;                                                                \
    }                                                                            \
  }
  ZV_TRANSACTION_TEXT_FIELDS(ZV_GET_TEXT)
  ZV_TRANSACTION_INT_FIELDS(ZV_GET_INT)
  ZV_TRANSACTION_UINT32_FIELDS(ZV_GET_UINT32)
  ZV_TRANSACTION_DATE_FIELDS(ZV_GET_DATE)
  ZV_TRANSACTION_VALUE_FIELDS(ZV_GET_VALUE)
#undef ZV_GET_TEXT
#undef ZV_GET_INT
#undef ZV_GET_UINT32
#undef ZV_GET_DATE
#undef ZV_GET_VALUE
  return ok ? t.release() : nullptr;
}
