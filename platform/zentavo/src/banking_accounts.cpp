// The account file shared by every application name, and the job-id counter. Both are
// read and written under a file lock, so that the GUI and the command-line tool can run
// at the same time.
#include "banking_internal.h"

#include "common.h"

#include <zentavo/accountspec.h>
#include <zentavo/transaction.h>

#include <velkano/error.h>
#include <velkano/fslock.h>
#include <velkano/logger.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <velkano/holders.h>
#include <zentavo/holders.h>

namespace {

const char *accountFileName = "accounts.conf";
const char *counterFileName = "counters.conf";
const int lockTimeoutSeconds = 30;

// Runs change on the tree read from file (empty when missing) under the file's lock;
// writes it back when change returns 0 and write is set. → change's result or an I/O error.
int withLockedFile(const std::string &path, bool write,
                   const std::function<int(VELK_DB_NODE *)> &change) {
  velk::FSLockPtr lock(VELK_FSLock_new(path.c_str(), VELK_FSLOCK_TYPE_FILE));
  if (!lock)
    return VELK_ERROR_INVALID;
  int rv = VELK_FSLock_Lock(lock.get(), lockTimeoutSeconds);
  if (rv < 0) {
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "Cannot lock \"%s\" (%d)", path.c_str(), rv);
    return rv;
  }
  velk::DbNodePtr tree(VELK_DB_Group_new("root"));
  rv = VELK_DB_ReadFile(tree.get(), path.c_str(), 0);
  if (rv < 0 && rv != VELK_ERROR_NOT_FOUND) {
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "Cannot read \"%s\" (%d)", path.c_str(), rv);
    return rv;
  }
  rv = change(tree.get());
  if (rv == 0 && write)
    rv = VELK_DB_WriteFile(tree.get(), path.c_str(), VELK_DB_FLAGS_DEFAULT);
  return rv;
}

// Increments the counter variable and hands out the new number; 0 when exhausted or failed.
uint32_t nextCounter(const ZV_BANKING *banking, const char *name) {
  uint32_t next = 0;
  int rv = withLockedFile(zv::homeFile(banking, counterFileName), true, [&](VELK_DB_NODE *tree) {
    uint32_t last = uint32_t(VELK_DB_GetIntValue(tree, name, 0, 0));
    if (last == UINT32_MAX)
      return VELK_ERROR_GENERIC;
    next = last + 1;
    return VELK_DB_SetIntValue(tree, VELK_DB_FLAGS_OVERWRITE_VARS, name, int(next));
  });
  return rv == 0 ? next : 0;
}

// Raises the counter variable to at least used, so that it never hands out an id that is
// already in use → 0 or negative.
int raiseCounter(const ZV_BANKING *banking, const char *name, uint32_t used) {
  return withLockedFile(zv::homeFile(banking, counterFileName), true, [&](VELK_DB_NODE *tree) {
    if (uint32_t(VELK_DB_GetIntValue(tree, name, 0, 0)) >= used)
      return 0;
    return VELK_DB_SetIntValue(tree, VELK_DB_FLAGS_OVERWRITE_VARS, name, int(used));
  });
}

}  // namespace

int ZV_Banking_GetAccountSpecList(const ZV_BANKING *banking, ZV_ACCOUNTSPEC_LIST **list) {
  if (banking == nullptr || list == nullptr)
    return VELK_ERROR_INVALID;
  if (banking->initCount == 0)
    return VELK_ERROR_NOT_OPEN;
  zv::AccountSpecListPtr specs(
      ZV_AccountSpec_List_new());
  int rv = withLockedFile(zv::homeFile(banking, accountFileName), false, [&](VELK_DB_NODE *tree) {
    for (VELK_DB_NODE *g = VELK_DB_FindFirstGroup(tree, "account"); g;
         g = VELK_DB_FindNextGroup(g, "account")) {
      ZV_ACCOUNTSPEC *spec = ZV_AccountSpec_fromDb(g);
      if (spec == nullptr) {
        VELK_LOG_ERROR(ZV_LOGDOMAIN, "Malformed account in the account file");
        return VELK_ERROR_BAD_DATA;
      }
      ZV_AccountSpec_List_Add(specs.get(), spec);
    }
    return 0;
  });
  if (rv < 0)
    return rv;
  *list = specs.release();
  return 0;
}

int ZV_Banking_GetAccountSpecByUniqueId(const ZV_BANKING *banking, uint32_t uniqueId,
                                        ZV_ACCOUNTSPEC **spec) {
  if (spec == nullptr)
    return VELK_ERROR_INVALID;
  ZV_ACCOUNTSPEC_LIST *list = nullptr;
  int rv = ZV_Banking_GetAccountSpecList(banking, &list);
  if (rv < 0)
    return rv;
  zv::AccountSpecListPtr owned(list);
  const ZV_ACCOUNTSPEC *found = uniqueId ? ZV_AccountSpec_List_GetByUniqueId(list, uniqueId) : nullptr;
  if (found == nullptr)
    return VELK_ERROR_NOT_FOUND;
  *spec = ZV_AccountSpec_dup(found);
  return 0;
}

namespace {
// The group of the stored account with that id, or NULL.
VELK_DB_NODE *storedAccount(VELK_DB_NODE *tree, uint32_t id) {
  for (VELK_DB_NODE *g = VELK_DB_FindFirstGroup(tree, "account"); g;
       g = VELK_DB_FindNextGroup(g, "account"))
    if (uint32_t(VELK_DB_GetIntValue(g, "uniqueId", 0, 0)) == id)
      return g;
  return nullptr;
}
}  // namespace

int ZV_Banking_AddAccountSpec(ZV_BANKING *banking, ZV_ACCOUNTSPEC *spec) {
  if (banking == nullptr || spec == nullptr)
    return VELK_ERROR_INVALID;
  if (banking->initCount == 0)
    return VELK_ERROR_NOT_OPEN;
  if (ZV_AccountSpec_GetUniqueId(spec) == 0) {
    uint32_t id = nextCounter(banking, "lastAccountId");
    if (id == 0)
      return VELK_ERROR_GENERIC;
    ZV_AccountSpec_SetUniqueId(spec, id);
  } else {
    // An id the caller chose must not come out of the counter later for another account,
    // which would replace this one.
    int rv = raiseCounter(banking, "lastAccountId", ZV_AccountSpec_GetUniqueId(spec));
    if (rv < 0)
      return rv;
  }
  return withLockedFile(zv::homeFile(banking, accountFileName), true, [&](VELK_DB_NODE *tree) {
    VELK_DB_NODE *group = storedAccount(tree, ZV_AccountSpec_GetUniqueId(spec));
    if (group != nullptr)
      VELK_DB_ClearGroup(group, nullptr);
    else
      group = VELK_DB_GetGroup(tree, VELK_DB_FLAGS_CREATE_GROUP, "account");
    return group ? ZV_AccountSpec_toDb(spec, group) : VELK_ERROR_GENERIC;
  });
}

int ZV_Banking_DeleteAccountSpec(ZV_BANKING *banking, uint32_t uniqueId) {
  if (banking == nullptr)
    return VELK_ERROR_INVALID;
  if (banking->initCount == 0)
    return VELK_ERROR_NOT_OPEN;
  return withLockedFile(zv::homeFile(banking, accountFileName), true, [&](VELK_DB_NODE *tree) {
    VELK_DB_NODE *group = storedAccount(tree, uniqueId);
    if (group == nullptr)
      return VELK_ERROR_NOT_FOUND;
    VELK_DB_Group_free(group);
    return 0;
  });
}

uint32_t ZV_Banking_ReserveJobId(ZV_BANKING *banking) {
  if (banking == nullptr || banking->initCount == 0)
    return 0;
  return nextCounter(banking, "lastJobId");
}

int ZV_Banking_FillTransactionFromAccountSpec(ZV_TRANSACTION *job, const ZV_ACCOUNTSPEC *spec) {
  if (job == nullptr || spec == nullptr)
    return VELK_ERROR_INVALID;
  ZV_Transaction_SetLocalCountry(job, ZV_AccountSpec_GetCountry(spec));
  ZV_Transaction_SetLocalBankCode(job, ZV_AccountSpec_GetBankCode(spec));
  ZV_Transaction_SetLocalAccountNumber(job, ZV_AccountSpec_GetAccountNumber(spec));
  ZV_Transaction_SetLocalIban(job, ZV_AccountSpec_GetIban(spec));
  ZV_Transaction_SetLocalBic(job, ZV_AccountSpec_GetBic(spec));
  ZV_Transaction_SetLocalName(job, ZV_AccountSpec_GetOwnerName(spec));
  ZV_Transaction_SetUniqueAccountId(job, ZV_AccountSpec_GetUniqueId(spec));
  return 0;
}
