// Who else has the database open, whether it changed underneath, and what the last failure
// was about.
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
#include <unistd.h>

namespace {

thread_local int lastFault = STV_FAULT_NONE;

std::string markerPath(const STV_DB *db) { return db->path + "-open"; }

}  // namespace

int STV_LastFault(void) { return lastFault; }
void STV_ClearFault(void) { lastFault = STV_FAULT_NONE; }

void STV_NoteFault(int fault) { lastFault = fault; }

namespace stv {

void noteFault(int fault) { lastFault = fault; }

void markPresence(STV_DB *db) {
  dropPresence(db);
  int fd = ::open(markerPath(db).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = ::open(markerPath(db).c_str(), O_RDONLY | O_CLOEXEC);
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

}  // namespace stv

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
