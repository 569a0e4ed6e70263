/*
 * Runs SQL for the rest of the library and turns SQLite's result codes into the library's own.
 * Failures in exec and stepDone go through sqliteError, which logs them, notes a fault for the
 * kinds it knows and picks the return code. prepare only logs, and queryInt hides failure behind a
 * fallback value.
 */
#include "sqlite/statement.h"

#include "logdomain.h"

#include <velkano/error.h>
#include <velkano/logger.h>
#include <strovia/sharing.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <velkano/error_reason.h>

namespace stv {

// Callers must test the result, which is empty on failure. Only the first statement in sql is
// compiled, as the tail is not asked for.
Statement prepare(sqlite3 *db, const std::string &sql) {
  sqlite3_stmt *stmt = nullptr;
  int rc = sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                              &stmt, nullptr);
  if (rc != SQLITE_OK) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "SQLite: %s (%d)", sqlite3_errmsg(db), rc);
    sqlite3_finalize(stmt);
    return Statement();
  }
  return Statement(stmt);
}

namespace {

// Names the file a failed read or write concerns, for the user: a journal beside the book
// that is a link (planted in a shared folder; it is never written through), else the book's
// file with the system's words.
void noteIoReason(sqlite3 *db) {
  const char *file = db ? sqlite3_db_filename(db, "main") : nullptr;
  if (file == nullptr || *file == 0) return;
  for (const char *suffix : {"-journal", "-wal", "-shm"}) {
    const std::string journal = std::string(file) + suffix;
    struct stat st {};
    // lstat looks at the link itself; stat would follow it and report a plain target file as
    // regular.
    if (lstat(journal.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      VELK_Error_SetReasonf(
          "The journal %s beside the book is not a plain file (a link or a folder someone put "
          "there), so the book cannot be written. Remove it and try again.",
          journal.c_str());
      return;
    }
  }
  const int err = sqlite3_system_errno(db);
  VELK_Error_SetReasonf("The book's file %s could not be read or written%s%s.", file, err ? ": " : "",
                        err ? strerror(err) : "");
}

}  // namespace

int sqliteError(sqlite3 *db, int rc, const char *what) {
  // Extended codes keep the primary code in the low byte: SQLITE_IOERR_WRITE is 778, and 778 & 255
  // is 10, SQLITE_IOERR.
  int primary = rc & 0xff;
  const char *message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  switch (primary) {
  case SQLITE_BUSY:
  case SQLITE_LOCKED:
    noteFault(STV_FAULT_BUSY);
    VELK_LOG_ERROR(STV_LOGDOMAIN, "%s: database is busy (used by another process): %s", what, message);
    return VELK_ERROR_NOT_AVAILABLE;
  case SQLITE_IOERR:
  case SQLITE_FULL:
  case SQLITE_CANTOPEN:
    // A full disk can also surface as a general I/O error, so the system's errno is consulted too.
    noteFault(primary == SQLITE_FULL || (db && (sqlite3_system_errno(db) == ENOSPC || sqlite3_system_errno(db) == EFBIG))
                  ? STV_FAULT_DISK_FULL
                  : STV_FAULT_IO);
    VELK_LOG_ERROR(STV_LOGDOMAIN, "%s: I/O error: %s", what, message);
    noteIoReason(db);
    return VELK_ERROR_IO;
  case SQLITE_CORRUPT:
  case SQLITE_NOTADB:
    noteFault(STV_FAULT_DAMAGED);
    VELK_LOG_ERROR(STV_LOGDOMAIN, "%s: database is damaged: %s", what, message);
    return VELK_ERROR_BAD_DATA;
  case SQLITE_READONLY:
    noteFault(STV_FAULT_READ_ONLY);
    VELK_LOG_ERROR(STV_LOGDOMAIN, "%s: database is read-only: %s", what, message);
    return VELK_ERROR_INVALID;
  default:
    VELK_LOG_ERROR(STV_LOGDOMAIN, "%s: %s (%d)", what, message, rc);
    return VELK_ERROR_GENERIC;
  }
}

int exec(sqlite3 *db, const std::string &sql) {
  char *message = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  // The copy is not needed, since sqliteError asks the connection for its message; freeing null is
  // harmless.
  sqlite3_free(message);
  if (rc != SQLITE_OK)
    return sqliteError(db, rc, "SQL");
  return 0;
}

// A returned row counts as success and is dropped. The error is reported before the reset, because
// later calls on the connection may replace its message.
int stepDone(sqlite3 *db, Statement &stmt, const char *what) {
  int rc = sqlite3_step(stmt.get());
  int result = 0;
  if (rc != SQLITE_DONE && rc != SQLITE_ROW)
    result = sqliteError(db, rc, what);
  stmt.reset();
  return result;
}

int64_t queryInt(sqlite3 *db, const std::string &sql, int64_t fallback) {
  Statement stmt = prepare(db, sql);
  if (!stmt)
    return fallback;
  // An aggregate such as max() over an empty table yields one NULL row, which would read as 0
  // without the type test.
  if (sqlite3_step(stmt.get()) == SQLITE_ROW && sqlite3_column_type(stmt.get(), 0) != SQLITE_NULL)
    return sqlite3_column_int64(stmt.get(), 0);
  return fallback;
}

}  // namespace stv
