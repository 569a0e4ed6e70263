// Folder listings: entries of one folder, matching files below a folder, finding a file.
#include <velkano/buffer.h>
#include <velkano/directory.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/stringlist.h>

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "directory_pathtext.h"

namespace {

// Without a mask every name matches. With flags 0 a "*" also matches names that begin with a dot.
bool matches(const char *mask, const char *name) { return !mask || fnmatch(mask, name, 0) == 0; }

int appendAll(VELK_STRINGLIST *list, const std::vector<std::string> &texts) {
  // Stops at the first failure; texts appended before it stay in the list.
  for (const auto &text : texts)
    if (int rc = VELK_StringList_AppendString(list, text.c_str(), 0, 0); rc < 0) return rc;
  return 0;
}

// A name that, joined to a folder, stays inside it.
bool staysInsideFolder(const char *name) {
  if (!name || !*name || name[0] == '/') return false;
  // Refuses ".." as a whole element, even in "a/../b" which would stay inside; a name like "..a"
  // passes.
  for (std::string_view element : velk::pathtext::splitAtSlashes(name))
    if (element == "..") return false;
  return true;
}

}  // namespace

int VELK_Directory_GetFileEntries(const char *folder, VELK_STRINGLIST *list, const char *mask) {
  if (!folder || !list) return VELK_ERROR_INVALID;
  velk::DirPtr dir(opendir(folder));
  // errno must be read before another call can change it.
  if (!dir) return errno == ENOENT ? VELK_ERROR_NOT_FOUND : VELK_ERROR_IO;
  std::vector<std::string> names;
  // Subfolders and other entries are listed as well as files, by bare name and in the order
  // readdir gives them.
  while (const struct dirent *entry = readdir(dir.get())) {
    if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
    if (matches(mask, entry->d_name)) names.emplace_back(entry->d_name);
  }
  return appendAll(list, names);
}

int VELK_Directory_GetMatchingFilesRecursively(const char *folder, VELK_STRINGLIST *list,
                                               const char *mask) {
  namespace fs = std::filesystem;
  if (!folder || !list) return VELK_ERROR_INVALID;
  std::error_code ec;
  const fs::file_status status = fs::status(folder, ec);
  // A missing folder simply has no matches. This comes before the test of ec, since status() may
  // set an error for a missing folder too.
  if (status.type() == fs::file_type::not_found) return 0;
  if (ec) return VELK_ERROR_IO;
  if (!fs::is_directory(status)) return VELK_ERROR_INVALID;

  std::vector<std::string> paths;
  // Unreadable subfolders are skipped, and links to folders are not entered by default.
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // A separate error code, so an entry whose type cannot be found out is passed over without
    // ending the walk.
    std::error_code typeError;
    if (it->is_regular_file(typeError) && matches(mask, it->path().filename().c_str()))
      paths.push_back(it->path().string());
  }
  // Covers a failed start as well as a failed step; the caller's list has not been touched yet.
  if (ec) return VELK_ERROR_IO;
  std::sort(paths.begin(), paths.end());
  return appendAll(list, paths);
}

int VELK_Directory_FindFileInPaths(const VELK_STRINGLIST *folders, const char *fileName,
                                   VELK_BUFFER *buf) {
  if (!folders || !buf) return VELK_ERROR_INVALID;
  if (!staysInsideFolder(fileName)) return VELK_ERROR_INVALID;
  // The first folder holding the file wins, so the order of the list is the search order.
  for (auto *entry = VELK_StringList_FirstEntry(folders); entry;
       entry = VELK_StringListEntry_Next(entry)) {
    std::string candidate = VELK_StringListEntry_Data(entry);
    // An empty entry has no last character for back() to read.
    if (candidate.empty()) continue;
    if (candidate.back() != '/') candidate += '/';
    candidate += fileName;
    struct stat st;
    // Anything but a folder counts as found; a link is judged by its target.
    if (stat(candidate.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
      return VELK_Buffer_AppendString(buf, candidate.c_str());
  }
  return VELK_ERROR_NOT_FOUND;
}
