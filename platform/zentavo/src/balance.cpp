// Balances and balance lists.
#include <zentavo/balance.h>

#include "common.h"
#include "owning_chain.h"
#include "value_holder.h"

#include <velkano/error.h>

// Holds balances as a type code with an optional date and amount, chains them in owning lists,
// finds the latest one of a type and converts single balances to and from database groups. Copying
// and loading both go through ZV_Balance_new, which duplicates the date and amount it is given, so
// callers keep ownership of theirs.
struct ZV_BALANCE {
  int type = 0;
  velk::DatePtr date;
  zv::ValuePtr value;
  ZV_BALANCE *next = nullptr;  // set while in a list
};

struct ZV_BALANCE_LIST {
  zv::OwningChain<ZV_BALANCE, ZV_Balance_free> entries;
};

ZV_BALANCE *ZV_Balance_new(int type, const VELK_DATE *date, const ZV_VALUE *value) {
  auto balance = new ZV_BALANCE;
  balance->type = type;
  balance->date = zv::dupDate(date);
  balance->value = zv::dupValue(value);
  return balance;
}

void ZV_Balance_free(ZV_BALANCE *balance) {
  delete balance;
}

ZV_BALANCE *ZV_Balance_dup(const ZV_BALANCE *balance) {
  return balance ? ZV_Balance_new(balance->type, balance->date.get(), balance->value.get()) : nullptr;
}

int ZV_Balance_GetType(const ZV_BALANCE *balance) {
  return balance ? balance->type : 0;
}

const ZV_VALUE *ZV_Balance_GetValue(const ZV_BALANCE *balance) {
  return balance ? balance->value.get() : nullptr;
}

const VELK_DATE *ZV_Balance_GetDate(const ZV_BALANCE *balance) {
  return balance ? balance->date.get() : nullptr;
}

ZV_DEFINE_CHAIN_LIST(ZV_Balance, ZV_BALANCE, ZV_BALANCE_LIST)

ZV_BALANCE *ZV_Balance_List_GetLatestByType(const ZV_BALANCE_LIST *list, int type) {
  if (list == nullptr)
    return nullptr;
  ZV_BALANCE *latest = nullptr;
  for (const auto &entry : list->entries) {
    if (entry->type != type)
      continue;
    // An undated candidate gives way to the next match, and a dated one is not replaced by an
    // undated one. On equal dates the later entry wins: undated, 3 May, 3 May, undated yields the
    // third.
    if (latest == nullptr || latest->date == nullptr ||
        (entry->date != nullptr && VELK_Date_Compare(entry->date.get(), latest->date.get()) >= 0))
      latest = entry.get();
  }
  // Still owned by the list, so the caller must not free it.
  return latest;
}

int ZV_Balance_toDb(const ZV_BALANCE *balance, VELK_DB_NODE *group) {
  if (balance == nullptr || group == nullptr)
    return VELK_ERROR_INVALID;
  int rv = VELK_DB_SetIntValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, "type", balance->type);
  if (rv == 0)
    rv = zv::putDate(group, "date", balance->date.get());
  // Without an amount no "value" group is written, which the reader takes as none.
  if (rv == 0 && balance->value) {
    VELK_DB_NODE *sub = VELK_DB_GetGroup(group, VELK_DB_FLAGS_OVERWRITE_GROUPS, "value");
    rv = sub ? ZV_Value_toDb(balance->value.get(), sub) : VELK_ERROR_GENERIC;
  }
  return rv;
}

ZV_BALANCE *ZV_Balance_fromDb(VELK_DB_NODE *group) {
  if (group == nullptr)
    return nullptr;
  velk::DatePtr date;
  if (!zv::getDate(group, "date", &date))
    return nullptr;
  zv::ValuePtr value;
  if (VELK_DB_NODE *sub = VELK_DB_GetGroup(group, VELK_DB_FLAGS_PATHMUSTEXIST, "value")) {
    value.reset(ZV_Value_fromDb(sub));
    // A missing group means no amount, but one that is present and unreadable rejects the whole
    // balance.
    if (!value)
      return nullptr;
  }
  return ZV_Balance_new(VELK_DB_GetIntValue(group, "type", 0, 0), date.get(), value.get());
}
