// Well-known folders, making sure the folders of a path exist, absolute folder paths.
#include <velkano/buffer.h>
#include <velkano/directory.h>
#include <velkano/error.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "directory_pathtext.h"

namespace {

using velk::pathtext::splitAtSlashes;

// Copies text with its NUL into a caller's buffer; too long counts as "path too long".
int copyToCaller(const std::string &text, char *buf, uint32_t size) {
  if (!buf || size == 0) return VELK_ERROR_INVALID;
  // The NUL needs a place too: a text of 4 characters fits a size of 5 but not of 4. Nothing is
  // copied when it does not fit.
  if (text.size() >= size) return VELK_ERROR_INTERNAL;
  memcpy(buf, text.c_str(), text.size() + 1);
  return 0;
}

bool isFolder(const std::string &path) {
  // stat follows links, so a link to a folder counts as a folder.
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Tests one folder of a path and, when allowed, makes it (owner-only).
int ensureFolder(const std::string &folder, bool create) {
  struct stat st;
  if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : VELK_ERROR_IO;
  // Only a missing entry may lead to mkdir; other failures, such as a denied search in a parent,
  // are passed on as I/O errors.
  if (errno != ENOENT) return VELK_ERROR_IO;
  if (!create) return VELK_ERROR_NOT_FOUND;
  if (mkdir(folder.c_str(), 0700) == 0) return 0;
  // Another process may have made it in the meantime.
  return errno == EEXIST && isFolder(folder) ? 0 : VELK_ERROR_IO;
}

}  // namespace

int VELK_Directory_GetHomeDirectory(char *buf, uint32_t size) {
  const char *home = getenv("HOME");
  // HOME goes before the user database; an empty HOME counts as unset.
  if (home && *home) return copyToCaller(home, buf, size);
  std::vector<char> scratch(16384);
  struct passwd entry, *found = nullptr;
  // getpwuid_r can return 0 and still find no entry, hence the test of found. Its strings lie in
  // scratch, which must live until the copy is made.
  if (getpwuid_r(getuid(), &entry, scratch.data(), scratch.size(), &found) != 0 || !found ||
      !found->pw_dir || !*found->pw_dir)
    return VELK_ERROR_NOT_FOUND;
  return copyToCaller(found->pw_dir, buf, size);
}

int VELK_Directory_GetPrefixDirectory(char *buf, uint32_t size) {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || program.empty()) return VELK_ERROR_NOT_FOUND;
  // Drops the program name, then its folder: "/opt/x/bin/tool" gives "/opt/x".
  std::filesystem::path prefix = program.parent_path().parent_path();
  return copyToCaller(prefix.empty() ? std::string("/") : prefix.string(), buf, size);
}

int VELK_Directory_GetTmpDirectory(char *buf, uint32_t size) {
  std::string folder = "/tmp";
  const char *fromEnvironment = getenv("TMPDIR");
  // A relative, missing or non-folder TMPDIR is ignored and "/tmp" is kept.
  if (fromEnvironment && fromEnvironment[0] == '/' && isFolder(fromEnvironment)) {
    // Trailing slashes are cut, so "/var/tmp//" becomes "/var/tmp", but a lone "/" stays.
    folder = fromEnvironment;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  }
  return copyToCaller(folder, buf, size);
}

int VELK_Directory_GetPath(const char *path, uint32_t flags) {
  if (!path || !*path) return VELK_ERROR_INVALID;
  const bool mustExist = flags & VELK_PATH_FLAGS_PATHMUSTEXIST;
  // Must-exist wins when both flags are given: nothing is made then.
  const bool create = !mustExist && (flags & VELK_PATH_FLAGS_CREATE);
  const bool nameIsFile = flags & VELK_PATH_FLAGS_NAMEISFILE;
  const auto elements = splitAtSlashes(path);
  // A path such as "/" has no last name; without this test the subtraction below would wrap
  // around.
  if (nameIsFile && elements.empty()) return VELK_ERROR_INVALID;
  // For "/a/b/c.txt" with the file flag, 3 elements give 2 folders.
  const size_t folderCount = elements.size() - (nameIsFile ? 1 : 0);
  std::string current = path[0] == '/' ? "/" : "";
  // Goes from the outermost folder inwards, as mkdir makes one level at a time. Folders made
  // before a failure stay.
  for (size_t i = 0; i < folderCount; ++i) {
    if (!current.empty() && current.back() != '/') current += '/';
    current.append(elements[i]);
    if (int rc = ensureFolder(current, create); rc < 0) return rc;
  }
  // Without must-exist the file itself is not examined, only its folders.
  if (nameIsFile && mustExist) {
    struct stat st;
    if (stat(path, &st) != 0 || S_ISDIR(st.st_mode)) return VELK_ERROR_NOT_FOUND;
  }
  return 0;
}

// Works on the text alone once the start is known: the folder need not exist and links are not
// resolved.
int VELK_Directory_GetAbsoluteFolderPath(const char *folder, VELK_BUFFER *buf) {
  if (!folder || !buf) return VELK_ERROR_INVALID;
  std::string full;
  if (folder[0] != '/') {
    std::error_code ec;
    full = std::filesystem::current_path(ec).string();
    if (ec) return VELK_ERROR_IO;
    full += '/';
  }
  full += folder;
  std::vector<std::string_view> kept;
  // The elements are views into full, which must stay unchanged until absolute is built.
  // "/a/./b/../c" keeps a, adds and drops b, then adds c: "/a/c".
  for (std::string_view element : splitAtSlashes(full)) {
    if (element == ".") continue;
    if (element == "..") {
      // At the root ".." has nothing to drop, so "/../a" gives "/a".
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(element);
  }
  std::string absolute;
  for (std::string_view element : kept) {
    absolute += '/';
    absolute.append(element);
  }
  return VELK_Buffer_AppendString(buf, absolute.empty() ? "/" : absolute.c_str());
}
