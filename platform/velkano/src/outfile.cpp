// Output files written beside their target and renamed into place when complete. Open
// temporary files are listed in a fixed table that a signal handler can walk without
// allocating, so an interrupted run leaves no temporary file behind. A run killed outright
// (SIGKILL, a power cut) cannot clean up: each temporary file is locked while its writer
// lives, and the next run for the same target removes those that nobody holds.
#include <velkano/outfile.h>
#include <velkano/outfile_target.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <velkano/error.h>
#include <velkano/logger.h>

struct VELK_OUTFILE {
  std::string path;
  std::string tempPath;
  int fd = -1;
  int slot = -1;
  bool failed = false;
};

namespace {

constexpr int kSlots = 16;
// Paths of the open temporary files; a set flag marks a slot in use.
char pendingPaths[kSlots][PATH_MAX];
std::atomic<bool> pendingUsed[kSlots];
std::once_flag handlersInstalled;

void removePendingAndReraise(int sig) {
  for (int i = 0; i < kSlots; i++)
    if (pendingUsed[i].load())
      unlink(pendingPaths[i]);
  signal(sig, SIG_DFL);
  raise(sig);
}

// Takes over the ending signals the program leaves at their default.
void installHandlers() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) {
      struct sigaction sa {};
      sa.sa_handler = removePendingAndReraise;
      sigemptyset(&sa.sa_mask);
      sigaction(sig, &sa, nullptr);
    }
  }
}

std::mutex claiming;

int claimSlot(const std::string &tempPath) {
  if (tempPath.size() >= PATH_MAX)
    return -1;
  std::lock_guard<std::mutex> lock(claiming);
  for (int i = 0; i < kSlots; i++) {
    if (pendingUsed[i].load())
      continue;
    std::memcpy(pendingPaths[i], tempPath.c_str(), tempPath.size() + 1);
    pendingUsed[i].store(true);
    return i;
  }
  return -1;
}

void releaseSlot(VELK_OUTFILE *file) {
  if (file->slot >= 0)
    pendingUsed[file->slot].store(false);
  file->slot = -1;
}

std::string folderOf(const std::string &path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void discard(VELK_OUTFILE *file) {
  if (file->fd >= 0)
    close(file->fd);
  file->fd = -1;
  if (!file->tempPath.empty())
    unlink(file->tempPath.c_str());
  file->tempPath.clear();
  releaseSlot(file);
}

// Temporary names: "." + the target's name (cut to kMaxStemBytes at a character boundary, so
// that a long target name still leaves room) + kTempMark + six letters or digits + kTempEnd,
// as in ".home.xml.out-tmp-Ab3dE9.part". Only names of exactly this form are taken for
// leftovers of earlier runs: a user's ".home.xml.backup" beside "home.xml" never is.
constexpr size_t kMaxStemBytes = 200;
constexpr const char *kTempMark = ".out-tmp-";
constexpr const char *kTempEnd = ".part";
constexpr size_t kTempSuffixLength = 6;  // mkostemps' XXXXXX

std::string tempPrefixOf(const std::string &path) {
  std::string stem = baseNameOf(path);
  if (stem.size() > kMaxStemBytes) {
    size_t cut = kMaxStemBytes;
    while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) cut--;  // not inside a UTF-8 character
    stem.resize(cut);
  }
  return "." + stem + kTempMark;
}

// Whether name is a temporary name this code makes for a target whose prefix is prefix.
bool isOwnTempName(const std::string &name, const std::string &prefix) {
  const size_t endLength = std::strlen(kTempEnd);
  if (name.size() != prefix.size() + kTempSuffixLength + endLength || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - endLength, endLength, kTempEnd) != 0)
    return false;
  for (size_t i = prefix.size(); i < prefix.size() + kTempSuffixLength; i++)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// Removes the temporary files of earlier runs for path that their writer no longer holds:
// files named as this code names them, owned by this user, whose lock can be taken. The
// lock is taken on the file found under the name and the name is checked to still lead to
// it before it goes.
void sweepLeftovers(const std::string &path) {
  const std::string folder = folderOf(path);
  const std::string prefix = tempPrefixOf(path);
  DIR *dir = opendir(folder.c_str());
  if (dir == nullptr)
    return;
  while (struct dirent *entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (!isOwnTempName(name, prefix)) continue;
    int fd = openat(dirfd(dir), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
      continue;
    struct stat held {}, named {};
    if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == geteuid() &&
        flock(fd, LOCK_EX | LOCK_NB) == 0 && fstatat(dirfd(dir), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino)
      unlinkat(dirfd(dir), name.c_str(), 0);
    close(fd);
  }
  closedir(dir);
}

// Makes the locked temporary file beside path → its descriptor (pattern then names it), or
// -1 with errno set. A sweep of another run may remove a file between its making and its
// locking; the name is checked after the lock and the file made anew when it went.
int makeLockedTemp(const std::string &path, std::string *pattern) {
  for (int attempt = 0; attempt < 8; attempt++) {
    *pattern = folderOf(path) + "/" + tempPrefixOf(path) + std::string(kTempSuffixLength, 'X') + kTempEnd;
    int fd = mkostemps(pattern->data(), static_cast<int>(std::strlen(kTempEnd)), O_CLOEXEC);
    if (fd < 0)
      return -1;
    struct stat held {}, named {};
    if (flock(fd, LOCK_EX) == 0 && fstat(fd, &held) == 0 && lstat(pattern->c_str(), &named) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino)
      return fd;
    close(fd);
  }
  errno = EAGAIN;
  return -1;
}

// Writes the folder of path to disk, so that a rename into it lasts.
void syncFolderOf(const std::string &path) {
  int fd = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

// Why an existing target must not be replaced, or nullptr. Renaming over a folder fails only
// after all the work; renaming over a device or a pipe (/dev/null, /dev/stdout) would put a
// plain file in its place; a file without any write permission was protected by its owner.
const char *refusedTarget(const char *path) {
  // A name the file system cannot hold would fail only at the final rename, after all the work.
  if (std::strlen(path) >= PATH_MAX || baseNameOf(path).size() > NAME_MAX)
    return "its name is too long";
  // The file is made in the target's folder: one that is missing or cannot be written would
  // fail only after all the work too.
  struct stat folder {};
  if (stat(folderOf(path).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))
    return "its folder does not exist";
  if (access(folderOf(path).c_str(), W_OK | X_OK) != 0)
    return "its folder cannot be written";
  struct stat st {};
  if (stat(path, &st) != 0)
    return nullptr;
  if (S_ISDIR(st.st_mode))
    return "it is a folder";
  if (!S_ISREG(st.st_mode))
    return "it is not a regular file";
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path, W_OK) != 0)
    return "the file is write-protected";
  return nullptr;
}

}  // namespace

const char *VELK_OutFile_RefusedTarget(const char *path) {
  if (path == nullptr || *path == 0)
    return "no output file given";
  return refusedTarget(path);
}

VELK_OUTFILE *VELK_OutFile_Open(const char *path) {
  if (path == nullptr || *path == 0) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "No output file given");
    return nullptr;
  }
  if (const char *why = refusedTarget(path)) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Cannot replace \"%s\": %s", path, why);
    return nullptr;
  }
  std::call_once(handlersInstalled, installHandlers);
  auto file = new VELK_OUTFILE;
  file->path = path;
  sweepLeftovers(file->path);
  std::string pattern;
  file->fd = makeLockedTemp(file->path, &pattern);
  if (file->fd < 0) {
    int err = errno;
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Cannot create a file beside \"%s\": %s", path, strerror(err));
    delete file;
    return nullptr;
  }
  file->tempPath = pattern;
  file->slot = claimSlot(file->tempPath);
  return file;
}

int VELK_OutFile_GetFd(const VELK_OUTFILE *file) {
  return file ? file->fd : -1;
}

const char *VELK_OutFile_GetTempPath(const VELK_OUTFILE *file) {
  return file && !file->tempPath.empty() ? file->tempPath.c_str() : nullptr;
}

int VELK_OutFile_SetMode(VELK_OUTFILE *file, unsigned mode) {
  if (file == nullptr || file->fd < 0) return VELK_ERROR_INVALID;
  if (fchmod(file->fd, static_cast<mode_t>(mode & 07777)) != 0) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Cannot set the mode of \"%s\": %s", file->path.c_str(), strerror(errno));
    file->failed = true;
    return VELK_ERROR_IO;
  }
  return 0;
}

int VELK_OutFile_Write(VELK_OUTFILE *file, const void *bytes, size_t len) {
  if (file == nullptr || file->fd < 0)
    return VELK_ERROR_INVALID;
  const char *p = static_cast<const char *>(bytes);
  while (len > 0 && !file->failed) {
    ssize_t n = write(file->fd, p, len);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      VELK_LOG_ERROR(VELK_LOGDOMAIN, "Cannot write \"%s\": %s", file->path.c_str(), strerror(errno));
      file->failed = true;
      break;
    }
    p += n;
    len -= size_t(n);
  }
  return file->failed ? VELK_ERROR_IO : 0;
}

int VELK_OutFile_Commit(VELK_OUTFILE *file) {
  if (file == nullptr || file->fd < 0)
    return VELK_ERROR_INVALID;
  bool ok = !file->failed;
  if (ok && fsync(file->fd) != 0)
    ok = false;
  int err = errno;
  if (close(file->fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  file->fd = -1;
  if (ok && rename(file->tempPath.c_str(), file->path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    if (!file->failed)
      VELK_LOG_ERROR(VELK_LOGDOMAIN, "Cannot write \"%s\": %s", file->path.c_str(), strerror(err));
    discard(file);
    return VELK_ERROR_IO;
  }
  file->tempPath.clear();
  releaseSlot(file);
  syncFolderOf(file->path);
  return 0;
}

void VELK_OutFile_free(VELK_OUTFILE *file) {
  if (file == nullptr)
    return;
  discard(file);
  delete file;
}

int VELK_OutFile_WriteWhole(const char *path, const void *bytes, size_t len) {
  VELK_OUTFILE *file = VELK_OutFile_Open(path);
  if (file == nullptr)
    return VELK_ERROR_IO;
  int rv = VELK_OutFile_Write(file, bytes, len);
  if (rv == 0)
    rv = VELK_OutFile_Commit(file);
  VELK_OutFile_free(file);
  return rv;
}
