#pragma once
// Layout of the banking handle and the helpers its sources share.
#include <zentavo/banking.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

typedef struct VELK_DB_NODE VELK_DB_NODE;

namespace zv {
class Provider;
}

struct ZV_BANKING {
  std::string appName;
  std::string home;  // the layer's folder, without trailing "/"
  int initCount = 0;
  std::map<std::string, std::string> runtimeConfig;
  VELK_GUI *gui = nullptr;
  // Providers made or added for this handle, by name.
  std::map<std::string, std::unique_ptr<zv::Provider>> providers;
  // Why checkOwnPath last refused a path, in words naming it ("" when none was refused).
  mutable std::string refusal;
};

namespace zv {
// home + "/" + name.
std::string homeFile(const ZV_BANKING *banking, const char *name);
// A plain folder or file name: letters, digits, "_", "-", "." and not starting with ".".
bool isPlainName(const char *name);
// Checks a file or folder below the handle's folder before it is read or used: it and every
// folder between it and the handle's folder are the user's own and closed to others (own
// folders open to others are made owner-only). What another user owns or may write is
// refused with an error line naming it → 0, VELK_ERROR_NOT_FOUND when it (or a folder on
// the way) does not exist, VELK_ERROR_INVALID when refused, VELK_ERROR_IO.
int checkOwnPath(const ZV_BANKING *banking, const std::string &path);

// Runs change on the tree read from path below the handle's folder (empty when missing)
// under the file's lock; writes it back when change returns 0 and write is set. A file
// checkOwnPath refuses is neither read nor written. → change's result or an error.
int withLockedFile(const ZV_BANKING *banking, const std::string &path, bool write,
                   const std::function<int(VELK_DB_NODE *)> &change);
// Increments the counter variable of the handle's counter file and hands out the new
// number; 0 when exhausted or failed.
uint32_t nextCounter(const ZV_BANKING *banking, const char *name);
// Raises the counter variable to at least used, so that it never hands out an id that is
// already in use → 0 or negative.
int raiseCounter(const ZV_BANKING *banking, const char *name, uint32_t used);
// The group called name below tree whose "uniqueId" is id, or NULL.
VELK_DB_NODE *storedGroup(VELK_DB_NODE *tree, const char *name, uint32_t id);
// ZV_Banking_ImportFromFileLoadProfile that also tells why a file's text was refused (its
// line and fault, or its character set) in reason, when reason is not NULL.
int importFromFile(ZV_BANKING *banking, const char *importerName, ZV_IMEXPORTER_CONTEXT *ctx,
                   const char *profileName, const char *profileFile, const char *inFile, std::string *reason);
}  // namespace zv
