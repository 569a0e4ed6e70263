// Who else has the database open or is importing into it, whether it changed underneath, and
// what the last failure was about.
//
// Every open handle holds a shared flock on a marker file beside the database ("-open").
// flock locks belong to the open file, not the process, so two handles of one process see
// each other like two programs. The marker is never the database file itself: closing a
// second descriptor of that file would drop SQLite's own record locks on it.
#include "db/db_internal.h"
#include <strovia/sharing.h>
#include "logdomain.h"

#include <velkano/error.h>
#include <velkano/logger.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

thread_local int lastFault = STV_FAULT_NONE;

std::string markerPath(const STV_DB *db) { return db->path + "-open"; }
std::string importMarkerPath(const STV_DB *db) { return db->path + "-import"; }

// Opens (making it when it can) a marker file beside the database, -1 when it cannot be
// opened. A link at its name is never followed and anything but a regular file is no
// marker: in a folder another user can write, a planted link must not make the program
// create or lock a file where it points.
int openMarker(const std::string &path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0 && errno != ELOOP) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  struct stat st;
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    errno = ELOOP;
    fd = -1;
  }
  if (fd < 0 && errno == ELOOP)
    VELK_LOG_WARN(STV_LOGDOMAIN, "\"%s\" is no plain file (a link?); it is not used", path.c_str());
  return fd;
}

// Names a book whose folder others may write: they can plant files and links beside it.
void warnIfFolderShared(const std::string &path) {
  std::string::size_type slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  struct stat st;
  if (::stat(folder.c_str(), &st) == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    VELK_LOG_WARN(STV_LOGDOMAIN,
                  "The book \"%s\" lies in a folder other users may write: they can put files and links "
                  "beside it; keep books in a folder of your own",
                  path.c_str());
}

// A descriptor of the import marker of its own (a lock of another descriptor, even of this
// process, conflicts with it), -1 when it cannot be opened.
int openImportMarker(const STV_DB *db) { return openMarker(importMarkerPath(db)); }

}  // namespace

int STV_LastFault(void) { return lastFault; }
void STV_ClearFault(void) { lastFault = STV_FAULT_NONE; }

void STV_NoteFault(int fault) { lastFault = fault; }

namespace stv {

void noteFault(int fault) { lastFault = fault; }

void markPresence(STV_DB *db) {
  dropPresence(db);
  warnIfFolderShared(db->path);
  int fd = openMarker(markerPath(db));
  if (fd < 0) {
    VELK_LOG_INFO(STV_LOGDOMAIN, "No presence marker for \"%s\": %s", db->path.c_str(), strerror(errno));
    return;
  }
  if (::flock(fd, LOCK_SH) < 0) {
    ::close(fd);
    return;
  }
  db->presenceFd = fd;
}

void dropPresence(STV_DB *db) {
  if (db->presenceFd < 0) return;
  ::close(db->presenceFd);
  db->presenceFd = -1;
}

void dropImportMark(STV_DB *db) {
  if (db->importFd < 0) return;
  ::close(db->importFd);
  db->importFd = -1;
}

}  // namespace stv

int STV_DB_HoldImportMark(STV_DB *db) {
  if (!db) return VELK_ERROR_INVALID;
  if (db->presenceFd < 0) return VELK_ERROR_NOT_OPEN;
  if (db->importFd >= 0) return 0;
  const int fd = openImportMarker(db);
  if (fd < 0) {
    VELK_LOG_INFO(STV_LOGDOMAIN, "No import marker for \"%s\": %s", db->path.c_str(), strerror(errno));
    return 0;
  }
  // Shared: two handles may each import; either one sees the other's.
  if (::flock(fd, LOCK_SH) < 0) {
    ::close(fd);
    return VELK_ERROR_IO;
  }
  db->importFd = fd;
  return 0;
}

void STV_DB_ReleaseImportMark(STV_DB *db) {
  if (db) stv::dropImportMark(db);
}

int STV_DB_ImportingElsewhere(STV_DB *db) {
  if (!db || db->presenceFd < 0) return 0;
  const int fd = openImportMarker(db);
  if (fd < 0) return 0;
  // This handle's own mark is set aside for the probe: only another holder blocks it.
  const bool own = db->importFd >= 0;
  if (own) ::flock(db->importFd, LOCK_UN);
  bool elsewhere = false;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
    ::flock(fd, LOCK_UN);
  else
    elsewhere = errno == EWOULDBLOCK;
  ::close(fd);
  if (own) ::flock(db->importFd, LOCK_SH);
  return elsewhere ? 1 : 0;
}

int STV_DB_OpenElsewhere(STV_DB *db) {
  if (!db || db->presenceFd < 0) return 0;
  // Our shared lock becomes exclusive only when no other holds one; it is shared again after.
  if (::flock(db->presenceFd, LOCK_EX | LOCK_NB) == 0) {
    ::flock(db->presenceFd, LOCK_SH);
    return 0;
  }
  const bool elsewhere = errno == EWOULDBLOCK;
  ::flock(db->presenceFd, LOCK_SH);
  return elsewhere ? 1 : 0;
}

int STV_DB_GetChangeCounter(STV_DB *db, uint64_t *counter) {
  if (!db || !counter) return VELK_ERROR_INVALID;
  int rc = stv::requireOpen(db);
  if (rc < 0) return rc;
  // A read snapshot sees no commit after its begin: outside an edit it ends here, and the
  // next read begins a new one.
  if (!db->edit.active) stv::endReadSnapshot(db);
  const int64_t version = stv::queryInt(db->conn.get(), "PRAGMA data_version", -1);
  if (version < 0) return VELK_ERROR_GENERIC;
  *counter = static_cast<uint64_t>(version);
  return 0;
}
