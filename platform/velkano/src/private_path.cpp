// Refusing folders and files of the user's data that another user owns or may write.
#include <velkano/private_path.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <velkano/error.h>
#include <velkano/error_reason.h>
#include <velkano/logger.h>

namespace {

// Decides from owner and permission bits whether a path or an open file may be used, and logs or
// returns the reason when not. An optional hook can add refusals to the path check but cannot lift
// one.
int (*foreignHook)(const char *path) = nullptr;

}  // namespace

void VELK_PrivatePath_SetForeignHook(int (*isForeign)(const char *path)) { foreignHook = isForeign; }

// stat follows symbolic links, so owner and mode are those of the target. A missing path returns
// without a log entry.
int VELK_PrivatePath_Check(const char *path, int tighten) {
  if (!path || !*path) return VELK_ERROR_INVALID;
  struct stat st;
  if (stat(path, &st) != 0) {
    if (errno == ENOENT) return VELK_ERROR_NOT_FOUND;
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "[%s] cannot be checked: %s", path, strerror(errno));
    return VELK_ERROR_IO;
  }
  const char *kind = S_ISDIR(st.st_mode) ? "folder" : "file";
  if (st.st_uid != geteuid() || (foreignHook && foreignHook(path))) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "The %s [%s] belongs to another user: it is not used", kind, path);
    VELK_Error_SetReasonf("The %s %s belongs to another user.", kind, path);
    return VELK_ERROR_INVALID;
  }
  // With tighten, a 0755 folder goes on to chmod because 0755 & 077 is 055; without it the folder
  // passes. A 0644 file passes either way, a 0664 file is refused.
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) == 0 && (!tighten || !S_ISDIR(st.st_mode) || (st.st_mode & 077) == 0))
    return 0;
  if (tighten && S_ISDIR(st.st_mode)) {
    if (chmod(path, 0700) == 0) return 0;
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "The folder [%s] cannot be made owner-only: %s", path, strerror(errno));
    VELK_Error_SetReasonf("The folder %s cannot be made owner-only: %s.", path, strerror(errno));
    return VELK_ERROR_IO;
  }
  VELK_LOG_ERROR(VELK_LOGDOMAIN, "The %s [%s] may be changed by other users: it is not used", kind, path);
  VELK_Error_SetReasonf("The %s %s may be changed by other users.", kind, path);
  return VELK_ERROR_INVALID;
}

// Works on the descriptor, so the answer concerns the file already opened even if its name is
// replaced meanwhile. Null means no problem: 0600 passes, 0640 does not.
const char *VELK_PrivatePath_SecretFileProblem(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return "it cannot be checked";
  if (!S_ISREG(st.st_mode)) return "it is not a regular file";
  if (st.st_uid != geteuid()) return "it belongs to another user";
  if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) return "others may access it (use chmod 600)";
  return nullptr;
}
