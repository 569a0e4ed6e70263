// The per-user cache file of the online banking provider.
#include "cache.h"

#include "../banking_internal.h"
#include "../common.h"

#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include <sys/stat.h>

#include <cerrno>

namespace zv::fints {
namespace {

// Used both for the file's path and for making the folder, so that the two cannot drift apart.
const char *cacheFolder = "fints";

}  // namespace

std::string cacheFile(const ZV_BANKING *banking, uint32_t uniqueUserId) {
  return homeFile(banking, cacheFolder) + "/user-" + std::to_string(uniqueUserId) + ".conf";
}

int loadCache(const ZV_BANKING *banking, uint32_t uniqueUserId, const std::string &bankCode,
              const std::string &userId, UserCache *cache) {
  // Everything is read into this local copy and handed over only on success, so a failed read
  // leaves the caller's cache untouched.
  UserCache c;
  c.bankCode = bankCode;
  c.userId = userId;
  const std::string path = cacheFile(banking, uniqueUserId);
  struct stat info;
  // Without a file the caller gets the bank code and login it passed, with the defaults for the
  // rest, such as system id "0".
  if (stat(path.c_str(), &info) != 0) {
    *cache = std::move(c);  // nothing kept yet
    return 0;
  }
  int rv = withLockedFile(banking, path, false, [&](VELK_DB_NODE *tree) {
    // The identity is checked before anything else is read, so system id, parameters and TAN
    // methods of another login never get into c.
    if (getText(tree, "bankCode") != bankCode || getText(tree, "userId") != userId)
      return 0;  // none yet, or of another login
    // An empty entry keeps the default "0" instead of replacing it with empty text.
    std::string systemId = getText(tree, "systemId");
    if (!systemId.empty())
      c.systemId = systemId;
    c.allowedMethods = getTexts(tree, "allowedMethod");
    // PATHMUSTEXIST keeps a read from creating the group; a missing one gives null and leaves
    // those parameters at their defaults.
    VELK_DB_NODE *bank = VELK_DB_GetGroup(tree, VELK_DB_FLAGS_PATHMUSTEXIST, "bankParams");
    VELK_DB_NODE *user = VELK_DB_GetGroup(tree, VELK_DB_FLAGS_PATHMUSTEXIST, "userParams");
    int r = bank ? bankParamsFromDb(bank, &c.bank) : 0;
    // A failure in the bank parameters skips the user parameters and becomes the result.
    return r == 0 && user ? userParamsFromDb(user, &c.user) : r;
  });
  if (rv < 0)
    return rv;
  *cache = std::move(c);
  return 0;
}

int saveCache(const ZV_BANKING *banking, uint32_t uniqueUserId, const UserCache &cache) {
  std::string folder = homeFile(banking, cacheFolder);
  // An existing folder is the normal case after the first save; mode 0700 applies only when it is
  // made here.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "Cannot make the folder \"%s\"", folder.c_str());
    return VELK_ERROR_IO;
  }
  return withLockedFile(banking, cacheFile(banking, uniqueUserId), true, [&](VELK_DB_NODE *tree) {
    // Cleared first, so that nothing of an earlier save survives, such as methods from a list that
    // was longer.
    VELK_DB_ClearGroup(tree, nullptr);
    const uint32_t over = VELK_DB_FLAGS_OVERWRITE_VARS;
    int rv = VELK_DB_SetCharValue(tree, over, "bankCode", cache.bankCode.c_str());
    // In this chain the first error is kept and the later writes are skipped.
    rv = rv ? rv : VELK_DB_SetCharValue(tree, over, "userId", cache.userId.c_str());
    rv = rv ? rv : VELK_DB_SetCharValue(tree, over, "systemId", cache.systemId.c_str());
    rv = rv ? rv : putTexts(tree, "allowedMethod", cache.allowedMethods);
    VELK_DB_NODE *bank = VELK_DB_GetGroup(tree, VELK_DB_FLAGS_CREATE_GROUP, "bankParams");
    VELK_DB_NODE *user = VELK_DB_GetGroup(tree, VELK_DB_FLAGS_CREATE_GROUP, "userParams");
    rv = rv ? rv : bankParamsToDb(cache.bank, bank);
    return rv ? rv : userParamsToDb(cache.user, user);
  });
}

}  // namespace zv::fints
