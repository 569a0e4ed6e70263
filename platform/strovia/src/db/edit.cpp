// Edits: one edit is one SQLite transaction, begun with the write lock held.
#include "db/db_internal.h"
#include <strovia/sharing.h>
#include "logdomain.h"

#include <velkano/error.h>
#include <velkano/logger.h>

#include <sys/stat.h>

namespace stv {

int buildDeferredIndexes(STV_DB *db) {
  std::vector<std::string> &pending = db->edit.deferredIndexes;
  while (!pending.empty()) {
    int rc = exec(db->conn.get(), pending.back());
    if (rc < 0)
      return rc;
    pending.pop_back();
  }
  return 0;
}

int commitWork(STV_DB *db, int64_t changesAtBegin) {
  int rc = changesSince(db, changesAtBegin) ? countChange(db) : 0;
  if (rc == 0)
    rc = exec(db->conn.get(), "COMMIT");
  if (rc == 0)
    changeCommitted(db);
  return rc;
}

void emptyLeftLog(STV_DB *db) {
  if (!db->walMode || db->readOnly)
    return;
  struct stat log {};
  if (::stat((db->path + "-wal").c_str(), &log) == 0 && log.st_size > 0)
    leaveNoLog(db, 0);
}

void leaveNoLog(STV_DB *db, int waitMs) {
  // A handle whose file was replaced would write the log into its own file, no longer at the
  // path, and empty it: the log may hold what another program wrote into the new file.
  if (!db->walMode || db->readOnly || db->edit.active || db->replaced || otherFileAtPath(db))
    return;
  sqlite3 *conn = db->conn.get();
  sqlite3_busy_timeout(conn, waitMs);
  const int rc = sqlite3_wal_checkpoint_v2(conn, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  sqlite3_busy_timeout(conn, db->busyTimeoutMs);
  if (rc != SQLITE_OK)
    VELK_LOG_DEBUG(STV_LOGDOMAIN, "The write-ahead log of \"%s\" stays until another reads no more (%s)",
                   db->path.c_str(), sqlite3_errmsg(conn));
}

int finishEdit(STV_DB *db, bool abort) {
  sqlite3 *conn = db->conn.get();
  int rc = 0;
  if (!abort) {
    rc = buildDeferredIndexes(db);
    if (rc == 0)
      rc = journalFinishEdit(db);
    if (rc == 0)
      rc = commitWork(db, db->edit.changesAtBegin);
    if (rc == 0 && db->edit.sessionId)
      db->ownSessions.insert(db->edit.sessionId);
  }
  if (abort || rc < 0) {
    // After a failed COMMIT SQLite may already have rolled back on its own.
    if (!sqlite3_get_autocommit(conn))
      exec(conn, "ROLLBACK");
  }
  db->edit = EditState();
  if (rc == 0 && !abort)
    leaveNoLog(db, kCheckpointWaitMs);
  return rc;
}

}  // namespace stv

using namespace stv;

int STV_DB_BeginEdit(STV_DB *db, uint32_t flags) {
  STV_ClearFault();
  int rc = requireWritableOutsideEdit(db, "Edit already begun");
  if (rc == 0)
    rc = requireSameFile(db);
  if (rc < 0)
    return rc;
  // A read snapshot cannot become a writing transaction once another process has written
  // after it began; the edit ends it and the reads after the edit begin a new one.
  endReadSnapshot(db);
  // What this connection keeps of the file in memory is read again: a file copied over this
  // one in place is otherwise not seen under the pages kept of it.
  sqlite3_db_release_memory(db->conn.get());
  // IMMEDIATE takes the write lock now (waiting up to the busy timeout), so that an edit
  // never fails half-way because another process writes.
  rc = exec(db->conn.get(), "BEGIN IMMEDIATE");
  if (rc < 0)
    return rc;
  // Under the write lock: the file at the place is still the database this handle saw.
  rc = requireSameBook(db);
  if (rc < 0) {
    exec(db->conn.get(), "ROLLBACK");
    return rc;
  }
  db->edit = EditState();
  db->edit.active = true;
  db->edit.changesAtBegin = sqlite3_total_changes64(db->conn.get());
  return 0;
}

int STV_DB_EndEdit(STV_DB *db, uint32_t flags) {
  int rc = requireOpenArgs(db);
  if (rc < 0)
    return rc;
  if (!db->edit.active) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "No edit begun");
    return VELK_ERROR_INVALID;
  }
  return finishEdit(db, (flags & STV_DB_FLAG_ABORT) != 0);
}

int STV_DB_DeferIndexes(STV_DB *db, uint32_t tableId) {
  if (!db)
    return VELK_ERROR_INVALID;
  OpenTable *table = nullptr;
  int rc = usableTable(db, tableId, TableUse::Read, table);
  if (rc < 0 || !db->edit.active)
    return rc;
  sqlite3 *conn = db->conn.get();
  const std::string name = dataTableName(tableId);
  if (queryInt(conn, "SELECT EXISTS(SELECT 1 FROM " + name + ")", 1) != 0)
    return 0;
  Statement indexes = prepare(conn, "SELECT name, sql FROM sqlite_schema WHERE type='index' AND tbl_name=? "
                                    "AND sql IS NOT NULL ORDER BY name");
  if (!indexes)
    return VELK_ERROR_GENERIC;
  sqlite3_bind_text(indexes.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
  std::vector<std::pair<std::string, std::string>> found;
  while ((rc = sqlite3_step(indexes.get())) == SQLITE_ROW)
    found.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(indexes.get(), 0)),
                       reinterpret_cast<const char *>(sqlite3_column_text(indexes.get(), 1)));
  if (rc != SQLITE_DONE)
    return sqliteError(conn, rc, "Listing the indexes of a table");
  for (const auto &[index, sql] : found) {
    // Index names are the database's own ("t<id>_c<column>"), never caller text.
    rc = exec(conn, "DROP INDEX " + index);
    if (rc < 0)
      return rc;
    db->edit.deferredIndexes.push_back(sql);
  }
  return 0;
}
