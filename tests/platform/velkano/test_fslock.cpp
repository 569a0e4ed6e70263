/*
 * Exercises a file lock between two processes and between two lock objects of one process. The
 * cross-process test forks a child that reports by one byte through a pipe that it has the lock,
 * then keeps it until a byte arrives through a second pipe, so the order of events needs no
 * sleeps. The other tests stay in one process and cover repeated locking, the lock file's mode, a
 * link in its place and bad arguments.
 */
#include <gtest/gtest.h>
#include <velkano/error.h>
#include <velkano/fslock.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <velkano/holders.h>

#include "testsupport.h"

namespace {

velk::FSLockPtr newLock(const std::string &path) {
  return velk::FSLockPtr(VELK_FSLock_new(path.c_str(), VELK_FSLOCK_TYPE_FILE));
}

// A child process that takes the lock, reports it and keeps it until told to release it.
class LockingChild {
 public:
  explicit LockingChild(const std::string &path) {
    EXPECT_EQ(0, pipe(toParent_));
    EXPECT_EQ(0, pipe(toChild_));
    pid_ = fork();
    if (pid_ == 0) {
      VELK_FSLOCK *lock = VELK_FSLock_new(path.c_str(), VELK_FSLOCK_TYPE_FILE);
      char status = lock && VELK_FSLock_Lock(lock, 5) == 0 ? 'L' : 'E';
      // Leaving through _exit keeps the forked copy from running the parent's remaining tests or
      // flushing its copied output buffers.
      if (write(toParent_[1], &status, 1) != 1) _exit(2);
      char release;
      if (read(toChild_[0], &release, 1) != 1) _exit(3);
      VELK_FSLock_free(lock);
      _exit(0);
    }
    // While the parent kept its own write end open, waitUntilLocked would hang instead of reading
    // end-of-file if the child died before reporting.
    close(toParent_[1]);
    close(toChild_[0]);
  }
  ~LockingChild() {
    release();
    close(toParent_[0]);
  }
  bool waitUntilLocked() {
    char status = 0;
    return read(toParent_[0], &status, 1) == 1 && status == 'L';
  }
  void release() {
    // The descriptor is -1 once released, so the destructor's call after an explicit release does
    // nothing.
    if (toChild_[1] < 0) return;
    char go = 'R';
    EXPECT_EQ(1, write(toChild_[1], &go, 1));
    close(toChild_[1]);
    toChild_[1] = -1;
  }
  int wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    return status;
  }

 private:
  int toParent_[2];
  int toChild_[2];
  pid_t pid_;
};

}  // namespace

TEST(VelkFSLock, ALockHeldByAnotherProcessTimesOutAndIsHadAfterRelease) {
  testsupport::TempDir dir;
  const std::string log = dir.file("log");
  LockingChild child(log);
  ASSERT_TRUE(child.waitUntilLocked());
  auto lock = newLock(log);
  EXPECT_EQ(VELK_ERROR_NOT_AVAILABLE, VELK_FSLock_Lock(lock.get(), 0));
  EXPECT_EQ(VELK_ERROR_NOT_AVAILABLE, VELK_FSLock_Lock(lock.get(), 1));
  child.release();
  EXPECT_EQ(0, VELK_FSLock_Lock(lock.get(), 30));  // waits while the child lets go
  EXPECT_EQ(0, child.wait());
  EXPECT_EQ(0, VELK_FSLock_Unlock(lock.get()));
}

TEST(VelkFSLock, TwoLockObjectsOfOneProcessExcludeEachOther) {
  testsupport::TempDir dir;
  const std::string log = dir.file("log");
  auto first = newLock(log), second = newLock(log);
  ASSERT_EQ(0, VELK_FSLock_Lock(first.get(), 0));
  // Locking again through the holder itself gives a different code from the one a competing object
  // gets below.
  EXPECT_EQ(VELK_ERROR_FOUND, VELK_FSLock_Lock(first.get(), 0));
  // Opening and closing the locked file itself must not drop the lock.
  const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  ASSERT_LE(0, fd);
  EXPECT_EQ(3, write(fd, "rec", 3));
  // POSIX record locks vanish when the process closes any descriptor of the file, so such a lock
  // on the log itself would be lost here.
  close(fd);
  EXPECT_EQ(VELK_ERROR_NOT_AVAILABLE, VELK_FSLock_Lock(second.get(), 0));
  ASSERT_EQ(0, VELK_FSLock_Unlock(first.get()));
  EXPECT_EQ(VELK_ERROR_NOT_OPEN, VELK_FSLock_Unlock(first.get()));
  ASSERT_EQ(0, VELK_FSLock_Lock(second.get(), 0));
  second.reset();  // freeing a held lock releases it
  EXPECT_EQ(0, VELK_FSLock_Lock(first.get(), 0));
  EXPECT_EQ("rec", testsupport::readFile(log));
}

TEST(VelkFSLock, LockFileIsOwnerOnlyAndNeverALink) {
  testsupport::TempDir dir;
  auto lock = newLock(dir.file("log"));
  ASSERT_EQ(0, VELK_FSLock_Lock(lock.get(), 0));
  struct stat st;
  ASSERT_EQ(0, stat(dir.file("log.lck").c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);

  // The link dangles: following it while creating the lock file would make "elsewhere".
  ASSERT_EQ(0, symlink(dir.file("elsewhere").c_str(), dir.file("linked.lck").c_str()));
  auto linked = newLock(dir.file("linked"));
  EXPECT_GT(0, VELK_FSLock_Lock(linked.get(), 0));
  // The refusal must not look like a lock that somebody else holds.
  EXPECT_NE(VELK_ERROR_NOT_AVAILABLE, VELK_FSLock_Lock(linked.get(), 0));
  auto missingFolder = newLock(dir.file("none/log"));
  EXPECT_GT(0, VELK_FSLock_Lock(missingFolder.get(), 1));
}

TEST(VelkFSLock, BadArguments) {
  EXPECT_EQ(nullptr, VELK_FSLock_new("", VELK_FSLOCK_TYPE_FILE));
  EXPECT_EQ(nullptr, VELK_FSLock_new(nullptr, VELK_FSLOCK_TYPE_FILE));
  EXPECT_EQ(nullptr, VELK_FSLock_new("/tmp/x", 7));
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_FSLock_Lock(nullptr, 0));
  VELK_FSLock_free(nullptr);
}
