// Transaction limits: accessors and stored form, made from the field tables.
#include "limits_internal.h"

#include "common.h"

#include <velkano/dbnode.h>

// Builds, copies and frees the limits record, gives C callers access to its fields, and moves it
// to and from a database group. The field tables are expanded once for the accessors, once for
// writing and once for reading, with the member name also serving as the variable name. A field
// added to a table therefore reaches all three, while renaming a key changes the stored form.
ZV_TRANSACTIONLIMITS *ZV_TransactionLimits_new(void) {
  return new ZV_TRANSACTIONLIMITS;
}

ZV_TRANSACTIONLIMITS *ZV_TransactionLimits_dup(const ZV_TRANSACTIONLIMITS *limits) {
  // The vectors are copied with the record, so the duplicate shares no storage with its source and
  // is freed separately.
  return limits ? new ZV_TRANSACTIONLIMITS(*limits) : nullptr;
}

void ZV_TransactionLimits_free(ZV_TRANSACTIONLIMITS *limits) {
  delete limits;
}

#define ZV_DEFINE_LIMITS_INT(Name, key) \
  ZV_DEFINE_FIELD_ACCESSORS(ZV_TransactionLimits, ZV_TRANSACTIONLIMITS, Name, int, key)
// The getter's pointer lasts only until the next Set or the free. A null values or a count of zero
// or less empties the array; values must not point into that same array.
#define ZV_DEFINE_LIMITS_ARRAY(Name, key)                                                 \
  ZV_REQUIRE_DECLARED(ZV_TransactionLimits_Get##Name)                                     \
  ZV_REQUIRE_DECLARED(ZV_TransactionLimits_Get##Name##Used)                               \
  ZV_REQUIRE_DECLARED(ZV_TransactionLimits_Set##Name)                                     \
  const uint8_t *ZV_TransactionLimits_Get##Name(const ZV_TRANSACTIONLIMITS *limits) {     \
    return limits && !limits->key.empty() ? limits->key.data() : nullptr;                 \
  }                                                                                       \
  int ZV_TransactionLimits_Get##Name##Used(const ZV_TRANSACTIONLIMITS *limits) {          \
    return limits ? int(limits->key.size()) : 0;                                          \
  }                                                                                       \
  void ZV_TransactionLimits_Set##Name(ZV_TRANSACTIONLIMITS *limits, const uint8_t *values, \
                                      int count) {                                        \
    if (limits)                                                                           \
      limits->key.assign(values, values && count > 0 ? values + count : values);          \
  }
ZV_TRANSACTIONLIMITS_INT_FIELDS(ZV_DEFINE_LIMITS_INT)
ZV_TRANSACTIONLIMITS_ARRAY_FIELDS(ZV_DEFINE_LIMITS_ARRAY)
#undef ZV_DEFINE_LIMITS_INT
#undef ZV_DEFINE_LIMITS_ARRAY

int zv::limitsToDb(const ZV_TRANSACTIONLIMITS &limits, VELK_DB_NODE *group) {
  // Holds the first non-zero result, which stops all further value writes.
  int rv = 0;
// Zero is not written, because reading a missing variable yields 0 again.
#define ZV_PUT_LIMITS_INT(Name, key) \
  if (rv == 0 && limits.key != 0)    \
    rv = VELK_DB_SetIntValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, #key, limits.key);
// Old entries go first, since the values are then added one by one without the overwrite flag.
#define ZV_PUT_LIMITS_ARRAY(Name, key)                    \
  VELK_DB_DeleteVar(group, #key);                         \
  for (uint8_t v : limits.key)                            \
    if (rv == 0)                                          \
      rv = VELK_DB_SetIntValue(group, 0, #key, int(v));
  ZV_TRANSACTIONLIMITS_INT_FIELDS(ZV_PUT_LIMITS_INT)
  ZV_TRANSACTIONLIMITS_ARRAY_FIELDS(ZV_PUT_LIMITS_ARRAY)
#undef ZV_PUT_LIMITS_INT
#undef ZV_PUT_LIMITS_ARRAY
  return rv;
}

bool zv::limitsFromDb(VELK_DB_NODE *group, ZV_TRANSACTIONLIMITS *limits) {
  bool ok = true;
#define ZV_GET_LIMITS_INT(Name, key) limits->key = VELK_DB_GetIntValue(group, #key, 0, 0);
// The default -1 falls outside the byte range. A bad entry is dropped but reading goes on: 5, 256,
// 7 gives 5, 7 and a false result.
#define ZV_GET_LIMITS_ARRAY(Name, key)                           \
  limits->key.clear();                                           \
  for (int i = 0; i < VELK_DB_ValueCount(group, #key); i++) {    \
    int v = VELK_DB_GetIntValue(group, #key, i, -1);             \
    if (v < 0 || v > 255)                                        \
      ok = false;                                                \
    else                                                         \
      limits->key.push_back(uint8_t(v));                         \
  }
  ZV_TRANSACTIONLIMITS_INT_FIELDS(ZV_GET_LIMITS_INT)
  ZV_TRANSACTIONLIMITS_ARRAY_FIELDS(ZV_GET_LIMITS_ARRAY)
#undef ZV_GET_LIMITS_INT
#undef ZV_GET_LIMITS_ARRAY
  return ok;
}
