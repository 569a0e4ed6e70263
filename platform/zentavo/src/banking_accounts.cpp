// The account file shared by every application name, and the job-id counter. Both are
// read and written under a file lock, so that the GUI and the command-line tool can run
// at the same time.
#include "banking_internal.h"
#include "record_file.h"

#include "common.h"

#include <zentavo/accountspec.h>
#include <zentavo/transaction.h>

#include <velkano/error.h>
#include <velkano/fslock.h>
#include <velkano/logger.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>
#include <velkano/holders.h>
#include <zentavo/holders.h>

namespace {

// Keeps the counters and accounts in files below the handle's folder. A counter change runs as a
// callback inside withLockedFile, which checks the path, takes the lock, reads the tree and writes
// it back, so two processes cannot draw the same number. The account calls pass straight to
// kAccountSpecs, the record helper set up for the account file. Filling a transaction from an
// account works in memory only.
const char *counterFileName = "counters.conf";
const int lockTimeoutSeconds = 30;

}  // namespace

int zv::withLockedFile(const ZV_BANKING *banking, const std::string &path, bool write,
                   const std::function<int(VELK_DB_NODE *)> &change) {
  int rv = checkOwnPath(banking, path);
  // A missing file passes, since the first write creates it; a refused one ends here, before any
  // lock is taken.
  if (rv < 0 && rv != VELK_ERROR_NOT_FOUND)
    return rv;
  // The holder keeps the lock until the function returns, so reading, changing and writing form
  // one step for other processes.
  velk::FSLockPtr lock(VELK_FSLock_new(path.c_str(), VELK_FSLOCK_TYPE_FILE));
  if (!lock)
    return VELK_ERROR_INVALID;
  rv = VELK_FSLock_Lock(lock.get(), lockTimeoutSeconds);
  if (rv < 0) {
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "Cannot lock \"%s\" (%d)", path.c_str(), rv);
    return rv;
  }
  velk::DbNodePtr tree(VELK_DB_Group_new("root"));
  // A file never written is an empty one: no read, no error logged. Any other reason the
  // file cannot be read is left to the read, which names it.
  struct stat st;
  const bool neverWritten = stat(path.c_str(), &st) != 0 && errno == ENOENT;
  rv = neverWritten ? VELK_ERROR_NOT_FOUND : VELK_DB_ReadFile(tree.get(), path.c_str(), 0);
  if (rv < 0 && rv != VELK_ERROR_NOT_FOUND) {
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "Cannot read \"%s\" (%d)", path.c_str(), rv);
    return rv;
  }
  rv = change(tree.get());
  // Any result but 0, even a positive one, skips the write and is returned, so a callback can back
  // out with the file unchanged.
  if (rv == 0 && write)
    rv = VELK_DB_WriteFile(tree.get(), path.c_str(), VELK_DB_FLAGS_DEFAULT);
  return rv;
}

uint32_t zv::nextCounter(const ZV_BANKING *banking, const char *name) {
  uint32_t next = 0;
  int rv = zv::withLockedFile(banking, zv::homeFile(banking, counterFileName), true, [&](VELK_DB_NODE *tree) {
    uint32_t last = uint32_t(VELK_DB_GetIntValue(tree, name, 0, 0));
    // One more would wrap to 0, the value that tells the caller of failure.
    if (last == UINT32_MAX)
      return VELK_ERROR_GENERIC;
    next = last + 1;
    // The number is stored as a signed int and cast back when read: 3000000000 is kept as
    // -1294967296 and comes out as 3000000000 again.
    return VELK_DB_SetIntValue(tree, VELK_DB_FLAGS_OVERWRITE_VARS, name, int(next));
  });
  // next is already set when the write fails, so the result decides: a number that was not saved
  // is not handed out.
  return rv == 0 ? next : 0;
}

int zv::raiseCounter(const ZV_BANKING *banking, const char *name, uint32_t used) {
  return zv::withLockedFile(banking, zv::homeFile(banking, counterFileName), true, [&](VELK_DB_NODE *tree) {
    // A counter is never lowered: at 7, a used of 5 leaves 7, while 12 sets 12 and the next number
    // drawn is 13.
    if (uint32_t(VELK_DB_GetIntValue(tree, name, 0, 0)) >= used)
      return 0;
    return VELK_DB_SetIntValue(tree, VELK_DB_FLAGS_OVERWRITE_VARS, name, int(used));
  });
}

VELK_DB_NODE *zv::storedGroup(VELK_DB_NODE *tree, const char *name, uint32_t id) {
  // The first match wins, and a group without "uniqueId" reads as id 0. The node returned belongs
  // to tree and must not outlive it.
  for (VELK_DB_NODE *g = VELK_DB_FindFirstGroup(tree, name); g; g = VELK_DB_FindNextGroup(g, name))
    if (uint32_t(VELK_DB_GetIntValue(g, "uniqueId", 0, 0)) == id)
      return g;
  return nullptr;
}

namespace {

const auto kAccountSpecs = ZV_RECORD_FILE(ZV_ACCOUNTSPEC, zv::AccountSpecListPtr, ZV_AccountSpec, "accounts.conf",
                                          "account", "lastAccountId", "Malformed account in the account file");

}  // namespace

int ZV_Banking_GetAccountSpecList(const ZV_BANKING *banking, ZV_ACCOUNTSPEC_LIST **list) {
  return kAccountSpecs.readAll(banking, list);
}

int ZV_Banking_GetAccountSpecByUniqueId(const ZV_BANKING *banking, uint32_t uniqueId, ZV_ACCOUNTSPEC **spec) {
  return kAccountSpecs.readOne(banking, uniqueId, spec);
}

int ZV_Banking_AddAccountSpec(ZV_BANKING *banking, ZV_ACCOUNTSPEC *spec) { return kAccountSpecs.store(banking, spec); }

int ZV_Banking_DeleteAccountSpec(ZV_BANKING *banking, uint32_t uniqueId) {
  return kAccountSpecs.erase(banking, uniqueId);
}

uint32_t ZV_Banking_ReserveJobId(ZV_BANKING *banking) {
  // Init must have run, since it prepares the folder the counter file lies in. Counting starts at
  // 1, which leaves 0 free to mean failure.
  if (banking == nullptr || banking->initCount == 0)
    return 0;
  return zv::nextCounter(banking, "lastJobId");
}

int ZV_Banking_FillTransactionFromAccountSpec(ZV_TRANSACTION *job, const ZV_ACCOUNTSPEC *spec) {
  if (job == nullptr || spec == nullptr)
    return VELK_ERROR_INVALID;
  // Only the local side and the account id are overwritten; the other party, value and purpose
  // already in the job stay.
  ZV_Transaction_SetLocalCountry(job, ZV_AccountSpec_GetCountry(spec));
  ZV_Transaction_SetLocalBankCode(job, ZV_AccountSpec_GetBankCode(spec));
  ZV_Transaction_SetLocalAccountNumber(job, ZV_AccountSpec_GetAccountNumber(spec));
  ZV_Transaction_SetLocalIban(job, ZV_AccountSpec_GetIban(spec));
  ZV_Transaction_SetLocalBic(job, ZV_AccountSpec_GetBic(spec));
  ZV_Transaction_SetLocalName(job, ZV_AccountSpec_GetOwnerName(spec));
  ZV_Transaction_SetUniqueAccountId(job, ZV_AccountSpec_GetUniqueId(spec));
  return 0;
}
