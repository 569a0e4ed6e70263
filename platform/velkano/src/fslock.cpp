// Advisory file locks through flock() on a companion lock file. flock() ties the lock to
// the open lock file, so closing other descriptors of the locked file cannot drop it.
#include <velkano/error.h>
#include <velkano/fslock.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

struct VELK_FSLOCK {
  std::string lockFilePath;
  int fd = -1;  // open while the lock is held
};

namespace {

constexpr auto kRetryInterval = std::chrono::milliseconds(20);

// One attempt (or an unlimited wait) at an exclusive lock on fd: 0, or errno.
int tryLock(int fd, bool wait) {
  while (flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace

VELK_FSLOCK *VELK_FSLock_new(const char *path, int type) {
  if (!path || !*path || type != VELK_FSLOCK_TYPE_FILE) return nullptr;
  auto *lock = new VELK_FSLOCK;
  lock->lockFilePath = std::string(path) + ".lck";
  return lock;
}

int VELK_FSLock_Lock(VELK_FSLOCK *lock, int timeout) {
  if (!lock) return VELK_ERROR_INVALID;
  if (lock->fd >= 0) return VELK_ERROR_FOUND;
  const int fd = open(lock->lockFilePath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno == ENOENT ? VELK_ERROR_NOT_FOUND : VELK_ERROR_IO;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(timeout < 0 ? 0 : timeout);
  for (;;) {
    const int err = tryLock(fd, timeout < 0);
    if (err == 0) {
      lock->fd = fd;
      return 0;
    }
    if (err != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      close(fd);
      return err == EWOULDBLOCK ? VELK_ERROR_NOT_AVAILABLE : VELK_ERROR_IO;
    }
    std::this_thread::sleep_for(kRetryInterval);
  }
}

int VELK_FSLock_Unlock(VELK_FSLOCK *lock) {
  if (!lock) return VELK_ERROR_INVALID;
  if (lock->fd < 0) return VELK_ERROR_NOT_OPEN;
  flock(lock->fd, LOCK_UN);
  const int rc = close(lock->fd);
  lock->fd = -1;
  return rc == 0 ? 0 : VELK_ERROR_IO;
}

void VELK_FSLock_free(VELK_FSLOCK *lock) {
  if (!lock) return;
  if (lock->fd >= 0) VELK_FSLock_Unlock(lock);
  delete lock;
}
