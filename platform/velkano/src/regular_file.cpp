// Opening files by name only when they are regular files. The open itself does not wait:
// O_NONBLOCK keeps it from blocking on a pipe without writer, O_NOCTTY keeps a terminal from
// becoming ours; the descriptor is checked before anything is read or written and goes back
// to blocking mode when it is a regular file.
#include <velkano/regular_file.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <velkano/logger.h>

int VELK_RegularFile_Open(const char *path, int flags, unsigned mode) {
  if (!path || !*path) {
    errno = ENOENT;
    return -1;
  }
  const int fd = open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) return -1;
  struct stat st {};
  int err = 0;
  if (fstat(fd, &st) != 0) {
    err = errno;
  } else if (!S_ISREG(st.st_mode)) {
    err = EINVAL;
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "[%s] is not a regular file", path);
  } else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    err = errno;
  }
  if (err != 0) {
    close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

FILE *VELK_RegularFile_OpenForReading(const char *path) {
  const int fd = VELK_RegularFile_Open(path, O_RDONLY, 0);
  if (fd < 0) return nullptr;
  FILE *stream = fdopen(fd, "r");
  if (!stream) {
    const int err = errno;
    close(fd);
    errno = err;
  }
  return stream;
}
