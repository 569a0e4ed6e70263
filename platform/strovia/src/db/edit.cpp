// Edits: one edit is one SQLite transaction, begun with the write lock held.
#include "db/db_internal.h"
#include <strovia/sharing.h>
#include "logdomain.h"

#include <velkano/error.h>
#include <velkano/logger.h>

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

int finishEdit(STV_DB *db, bool abort) {
  sqlite3 *conn = db->conn.get();
  int rc = 0;
  if (!abort) {
    rc = buildDeferredIndexes(db);
    if (rc == 0)
      rc = journalFinishEdit(db);
    if (rc == 0)
      rc = exec(conn, "COMMIT");
    if (rc == 0 && db->edit.sessionId)
      db->ownSessions.insert(db->edit.sessionId);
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
  STV_ClearFault();
  int rc = requireWritableOutsideEdit(db, "Edit already begun");
  if (rc == 0)
    rc = requireSameFile(db);
  if (rc < 0)
    return rc;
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
