// New files with unique names, created exclusively and owner-only.
#include <velkano/buffer.h>
#include <velkano/directory.h>
#include <velkano/error.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

// Returns the open descriptor, which the caller must close, and puts the path into pathOut; the
// file stays until someone removes it.
int VELK_Directory_CreateTempFileWithSuffix(const char *folder, const char *namePrefix,
                                            const char *nameSuffix, VELK_BUFFER *pathOut) {
  if (!pathOut) return VELK_ERROR_INVALID;
  const std::string prefix = namePrefix ? namePrefix : "";
  const std::string suffix = nameSuffix ? nameSuffix : "";
  // A slash in either part would place the file in another folder than the one asked for.
  if (prefix.find('/') != std::string::npos || suffix.find('/') != std::string::npos)
    return VELK_ERROR_INVALID;
  std::string base;
  if (folder && *folder) {
    base = folder;
  } else {
    char tmp[256];
    if (int rc = VELK_Directory_GetTmpDirectory(tmp, sizeof tmp); rc < 0) return rc;
    base = tmp;
  }
  if (base.back() != '/') base += '/';
  // For "/tmp", "ab" and ".txt" this is "/tmp/abXXXXXX.txt"; mkostemps replaces the six X.
  const std::string pattern = base + prefix + "XXXXXX" + suffix;
  // mkostemps writes the chosen name into its argument, so it needs a writable, NUL-terminated
  // copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkostemps opens with O_CREAT | O_EXCL and mode 0600: an existing name, link or not,
  // is never opened.
  const int fd = mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  if (fd < 0) return VELK_ERROR_IO;
  // A caller without the path could not remove the file, so it is closed and deleted again.
  if (int rc = VELK_Buffer_AppendString(pathOut, name.data()); rc < 0) {
    close(fd);
    unlink(name.data());
    return rc;
  }
  return fd;
}

int VELK_Directory_CreateTempFile(const char *folder, const char *namePrefix,
                                  VELK_BUFFER *pathOut) {
  return VELK_Directory_CreateTempFileWithSuffix(folder, namePrefix, nullptr, pathOut);
}
