// Edits: one edit is one SQLite transaction, begun with the write lock held.
#include "db/db_internal.h"
#include "logdomain.h"

#include <velkano/error.h>
#include <velkano/logger.h>

namespace stv {

int finishEdit(STV_DB *db, bool abort) {
  sqlite3 *conn = db->conn.get();
  int rc = 0;
  if (!abort) {
    rc = journalFinishEdit(db);
    if (rc == 0)
      rc = exec(conn, "COMMIT");
  }
  if (abort || rc < 0) {
    // After a failed COMMIT SQLite may already have rolled back on its own.
    if (!sqlite3_get_autocommit(conn))
      exec(conn, "ROLLBACK");
  }
  db->edit = EditState();
  return rc;
}

}  // namespace stv

using namespace stv;

int STV_DB_BeginEdit(STV_DB *db, uint32_t flags) {
  if (!db)
    return VELK_ERROR_INVALID;
  int rc = requireWritable(db);
  if (rc < 0)
    return rc;
  if (db->edit.active) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "Edit already begun");
    return VELK_ERROR_INVALID;
  }
  // A read snapshot cannot become a writing transaction once another process has written
  // after it began; the edit ends it and the reads after the edit begin a new one.
  endReadSnapshot(db);
  // IMMEDIATE takes the write lock now (waiting up to the busy timeout), so that an edit
  // never fails half-way because another process writes.
  rc = exec(db->conn.get(), "BEGIN IMMEDIATE");
  if (rc < 0)
    return rc;
  db->edit = EditState();
  db->edit.active = true;
  return 0;
}

int STV_DB_EndEdit(STV_DB *db, uint32_t flags) {
  if (!db)
    return VELK_ERROR_INVALID;
  int rc = requireOpen(db);
  if (rc < 0)
    return rc;
  if (!db->edit.active) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "No edit begun");
    return VELK_ERROR_INVALID;
  }
  return finishEdit(db, (flags & STV_DB_FLAG_ABORT) != 0);
}
