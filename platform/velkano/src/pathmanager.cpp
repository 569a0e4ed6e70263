// The path manager: named lists of folders per library ("brindor"/"datadir"), filled by
// the libraries that contribute folders and read by those that search them.
#include <velkano/directory.h>
#include <velkano/error.h>
#include <velkano/stringlist.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include <velkano/holders.h>

namespace {

// Keeps a table of named folder lists, each identified by destLib and pathName together. A name
// has to be defined before folders can be added to it, and each folder is stored with the library
// that contributed it, so that one library's folders can later be withdrawn from every list. The
// public calls take registryMutex whenever they touch the table. Readers copy the folders out
// first, so building a result or walking directories happens without the lock.
struct Registration {
  std::string callingLib;
  std::string folder;
};

struct DefinedPath {
  std::string destLib;
  std::string pathName;
  std::vector<Registration> registrations;
};

// Guards registry and all it holds. An iterator from findPath is good only while this stays
// locked, since a push_back or erase by another thread could invalidate it.
std::mutex registryMutex;
std::vector<DefinedPath> registry;

// The definition of destLib/pathName, or registry.end(); the caller holds the mutex.
std::vector<DefinedPath>::iterator findPath(const char *destLib, const char *pathName) {
  return std::find_if(registry.begin(), registry.end(), [&](const DefinedPath &p) {
    return p.destLib == destLib && p.pathName == pathName;
  });
}

// The folders of a defined path, copied so that the caller can work without the mutex.
bool foldersOf(const char *destLib, const char *pathName, std::vector<std::string> &folders) {
  std::lock_guard<std::mutex> lock(registryMutex);
  auto it = findPath(destLib, pathName);
  if (it == registry.end()) return false;
  // Folders come out in the order they were added. A defined path without folders still gives
  // true, which sets it apart from an undefined one.
  for (const auto &r : it->registrations) folders.push_back(r.folder);
  return true;
}

}  // namespace

int VELK_PathManager_DefinePath(const char *destLib, const char *pathName) {
  if (!destLib || !pathName) return VELK_ERROR_INVALID;
  std::lock_guard<std::mutex> lock(registryMutex);
  if (findPath(destLib, pathName) != registry.end()) return VELK_ERROR_FOUND;
  registry.push_back({destLib, pathName, {}});
  return 0;
}

int VELK_PathManager_UndefinePath(const char *destLib, const char *pathName) {
  if (!destLib || !pathName) return VELK_ERROR_INVALID;
  std::lock_guard<std::mutex> lock(registryMutex);
  auto it = findPath(destLib, pathName);
  if (it == registry.end()) return VELK_ERROR_NOT_FOUND;
  registry.erase(it);
  return 0;
}

int VELK_PathManager_AddRelPath(const char *callingLib, const char *destLib, const char *pathName,
                                const char *relPath, int relMode) {
  if (!callingLib || !destLib || !pathName || !relPath || !*relPath) return VELK_ERROR_INVALID;
  std::string folder;
  if (relMode == VELK_PATHMANAGER_RELMODE_PREFIX) {
    char prefix[1024];
    if (int rc = VELK_Directory_GetPrefixDirectory(prefix, sizeof prefix); rc < 0) return rc;
    folder = prefix;
    // Prefix "/opt/app" and prefix "/opt/app/" with relPath "plugins" both give
    // "/opt/app/plugins", so the duplicate check below sees one text.
    if (folder.back() != '/') folder += '/';
    folder += relPath;
  } else if (relMode == VELK_PATHMANAGER_RELMODE_NONE) {
    folder = relPath;
  } else {
    return VELK_ERROR_INVALID;
  }
  std::lock_guard<std::mutex> lock(registryMutex);
  auto it = findPath(destLib, pathName);
  if (it == registry.end()) return VELK_ERROR_NOT_FOUND;
  // Start-up code may run more than once; a folder is listed once per library.
  const bool known = std::any_of(
      it->registrations.begin(), it->registrations.end(),
      [&](const Registration &r) { return r.callingLib == callingLib && r.folder == folder; });
  // The comparison is on exact text: "plugins" and "plugins/" from one library are two entries,
  // and two libraries may each list the same folder.
  if (!known) it->registrations.push_back({callingLib, folder});
  return 0;
}

VELK_STRINGLIST *VELK_PathManager_GetPaths(const char *destLib, const char *pathName) {
  if (!destLib || !pathName) return nullptr;
  std::vector<std::string> folders;
  if (!foldersOf(destLib, pathName, folders) || folders.empty()) return nullptr;
  velk::StringListPtr list(VELK_StringList_new());
  for (const auto &folder : folders)
    if (!list || VELK_StringList_AppendString(list.get(), folder.c_str(), 0, 0) < 0) return nullptr;
  // The caller now owns the list; on the early returns above the holder frees a partly filled one.
  return list.release();
}

// Definitions stay even when their last folder goes: GetPaths then returns null for them, while
// GetMatchingFilesRecursively returns 0 and adds nothing.
int VELK_PathManager_RemovePaths(const char *callingLib) {
  if (!callingLib) return VELK_ERROR_INVALID;
  std::lock_guard<std::mutex> lock(registryMutex);
  for (auto &path : registry)
    std::erase_if(path.registrations,
                  [&](const Registration &r) { return r.callingLib == callingLib; });
  return 0;
}

int VELK_PathManager_GetMatchingFilesRecursively(const char *destLib, const char *pathName,
                                                 const char *subFolder, const char *mask,
                                                 VELK_STRINGLIST *list) {
  if (!destLib || !pathName || !list) return VELK_ERROR_INVALID;
  std::vector<std::string> folders;
  if (!foldersOf(destLib, pathName, folders)) return VELK_ERROR_NOT_FOUND;
  for (std::string folder : folders) {
    if (subFolder && *subFolder) {
      // back() needs a non-empty string, which holds because AddRelPath refuses an empty relPath.
      if (folder.back() != '/') folder += '/';
      folder += subFolder;
    }
    // The first folder that fails ends the search; what earlier folders added to list is not taken
    // out here.
    if (int rc = VELK_Directory_GetMatchingFilesRecursively(folder.c_str(), list, mask); rc < 0)
      return rc;
  }
  return 0;
}
