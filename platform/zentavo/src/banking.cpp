// The banking handle: creation, the layer's folder, initialisation and runtime settings.
#include "banking_internal.h"

#include "common.h"

#include <zentavo/provider.h>

#include <velkano/directory.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkano/private_path.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace {

// Manages the handle the rest of the layer works with. Creating one only settles its folder path;
// the first ZV_Banking_Init creates and checks that folder on disk. Init and Fini keep a count, so
// several users can share a handle, and ZV_Banking_free runs the count down before deleting. Paths
// below the folder are vetted by checkOwnPath, which leaves the reason for a refusal in the
// handle. Runtime settings live only in the handle's memory and need no Init.
std::string defaultHome() {
  const char *env = getenv(ZV_BANKING_HOME_ENV);
  if (env != nullptr && *env != '\0')
    return env;
  char home[4096];
  if (VELK_Directory_GetHomeDirectory(home, sizeof(home)) < 0)
    return "";
  return std::string(home) + "/.zentavo";
}

std::string withoutTrailingSlash(std::string path) {
  // The size test keeps a lone "/": "/data//" becomes "/data", but the root stays "/".
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return path;
}

// Creates the folder (0700) and makes sure it is the user's own and closed to others.
int prepareHome(const std::string &home) {
  int rv = VELK_Directory_GetPath(home.c_str(), VELK_PATH_FLAGS_CREATE);
  if (rv < 0) {
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "Cannot create folder \"%s\" (%d)", home.c_str(), rv);
    return rv;
  }
  return VELK_PrivatePath_Check(home.c_str(), 1);
}

}  // namespace

std::string zv::homeFile(const ZV_BANKING *banking, const char *name) {
  return banking->home + "/" + name;
}

int zv::checkOwnPath(const ZV_BANKING *banking, const std::string &path) {
  // Files another user planted while the folder was open to others are never trusted, nor
  // the folders on the way (their owner could swap the files in them).
  auto check = [banking](const std::string &p) {
    int rv = VELK_PrivatePath_Check(p.c_str(), 1);
    // Only a refusal sets the text; success, a missing path or a read error leaves an earlier
    // reason standing.
    if (rv == VELK_ERROR_INVALID)
      banking->refusal = "\"" + p + "\" belongs to another user or others may write it";
    return rv;
  };
  const std::string prefix = banking->home + "/";
  // Folders are checked from the outside in: for home "/h" and path "/h/shared/x" the loop checks
  // "/h/shared" and the last return "/h/shared/x". The home folder itself is left to prepareHome,
  // and a path outside it gets only the last check.
  if (path.compare(0, prefix.size(), prefix) == 0)
    for (size_t slash = path.find('/', prefix.size()); slash != std::string::npos && slash + 1 < path.size();
         slash = path.find('/', slash + 1))
      if (int rv = check(path.substr(0, slash)); rv < 0)
        return rv;
  return check(path);
}

bool zv::isPlainName(const char *name) {
  // With "/" not among the allowed characters, refusing a leading "." also rules out "..", so a
  // name joined to a folder stays directly inside it.
  if (name == nullptr || *name == '\0' || *name == '.')
    return false;
  for (const char *p = name; *p; p++) {
    char c = *p;
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '.';
    if (!ok)
      return false;
  }
  return true;
}

ZV_BANKING *ZV_Banking_new(const char *appName, const char *dataFolder, uint32_t flags) {
  if (!zv::isPlainName(appName) || flags != 0)
    return nullptr;
  std::string home = dataFolder && *dataFolder ? dataFolder : defaultHome();
  if (home.empty()) {
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "No folder for the banking data");
    return nullptr;
  }
  auto banking = std::make_unique<ZV_BANKING>();
  banking->appName = appName;
  banking->home = withoutTrailingSlash(home);
  return banking.release();
}

void ZV_Banking_free(ZV_BANKING *banking) {
  if (banking == nullptr)
    return;
  while (banking->initCount > 0)
    ZV_Banking_Fini(banking);
  // The delete does not release this raw pointer, so the handle's hold on the GUI is given up
  // first.
  if (banking->gui != nullptr)
    ZV_Gui_Unextend(banking->gui);
  delete banking;
}

int ZV_Banking_Init(ZV_BANKING *banking) {
  if (banking == nullptr)
    return VELK_ERROR_INVALID;
  // Only the step from 0 to 1 touches the disk. A failure leaves the count at 0, so no Fini is
  // owed and a later Init tries again.
  if (banking->initCount == 0) {
    int rv = prepareHome(banking->home);
    if (rv < 0)
      return rv;
  }
  banking->initCount++;
  return 0;
}

int ZV_Banking_Fini(ZV_BANKING *banking) {
  if (banking == nullptr)
    return VELK_ERROR_INVALID;
  if (banking->initCount == 0)
    return VELK_ERROR_NOT_OPEN;
  banking->initCount--;
  return 0;
}

int ZV_Banking_RuntimeConfig_SetCharValue(ZV_BANKING *banking, const char *name, const char *value) {
  if (banking == nullptr || name == nullptr || *name == '\0')
    return VELK_ERROR_INVALID;
  // NULL removes the setting, while an empty string is stored and read back as "".
  if (value == nullptr)
    banking->runtimeConfig.erase(name);
  else
    banking->runtimeConfig[name] = value;
  return 0;
}

const char *ZV_Banking_RuntimeConfig_GetCharValue(const ZV_BANKING *banking, const char *name) {
  if (banking == nullptr || name == nullptr)
    return nullptr;
  auto it = banking->runtimeConfig.find(name);
  // The pointer leads into the map's own string: it holds until this name is set again or removed,
  // or the handle is freed.
  return it == banking->runtimeConfig.end() ? nullptr : it->second.c_str();
}

int ZV_Banking_GetUserDataDir(const ZV_BANKING *banking, VELK_BUFFER *buf) {
  if (banking == nullptr || buf == nullptr)
    return VELK_ERROR_INVALID;
  return VELK_Buffer_AppendString(buf, banking->home.c_str());
}

int ZV_Banking_GetSharedDataDir(const ZV_BANKING *banking, const char *name, VELK_BUFFER *buf) {
  if (banking == nullptr || buf == nullptr || !zv::isPlainName(name))
    return VELK_ERROR_INVALID;
  if (banking->initCount == 0)
    return VELK_ERROR_NOT_OPEN;
  std::string folder = banking->home + "/shared/" + name;
  int rv = VELK_Directory_GetPath(folder.c_str(), VELK_PATH_FLAGS_CREATE);
  // The check follows the creation because the folder, or "shared" above it, may have existed
  // before with another owner or mode. buf is untouched unless both steps succeed.
  rv = rv < 0 ? rv : zv::checkOwnPath(banking, folder);
  if (rv < 0)
    return rv;
  return VELK_Buffer_AppendString(buf, folder.c_str());
}
