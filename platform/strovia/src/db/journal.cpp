// The change journal: every edit that changes objects becomes a session; additions are
// kept as runs of ids, deletions and modifications with the object's earlier state in the
// table's image table, so that sessions can be undone newest first.
#include "db/db_internal.h"
#include "db/journal.h"
#include "logdomain.h"

#include <velkano/error.h>
#include <velkano/logger.h>

#include <map>

namespace stv {

namespace {

// Additions gather in db->edit.runs, one open run per table, and reach stv_changes when a run
// breaks or is flushed. A deletion or modification flushes those runs first, then writes its own
// entry and saves the object's image under that entry's seq. The seq order therefore follows the
// order of the edits, and undoing relies on this when it walks the entries from the highest seq
// down. journalFinishEdit has to close the edit, since it writes the runs still open and the
// session's counts.
enum ChangeKind { kAdded = 1, kDeleted = 2, kModified = 3 };

// The first change of an edit makes the session row; later ones find sessionId set. An edit that
// changes nothing thus leaves no session.
int ensureSession(STV_DB *db) {
  if (db->edit.sessionId)
    return 0;
  sqlite3 *conn = db->conn.get();
  Statement stmt = prepare(conn, "INSERT INTO stv_sessions(time, user) VALUES(?, ?)");
  if (!stmt)
    return VELK_ERROR_GENERIC;
  std::string time = sessionTimeNow();
  std::string user = sessionUserName();
  // An empty time or user stays unbound, which SQLite stores as NULL.
  if (!time.empty())
    sqlite3_bind_text(stmt.get(), 1, time.c_str(), -1, SQLITE_TRANSIENT);
  if (!user.empty())
    sqlite3_bind_text(stmt.get(), 2, user.c_str(), -1, SQLITE_TRANSIENT);
  int rc = stepDone(conn, stmt, "Recording a change session");
  if (rc == 0)
    db->edit.sessionId = sqlite3_last_insert_rowid(conn);
  return rc;
}

// Inserts one journal entry; its seq is then sqlite3_last_insert_rowid.
int insertChange(STV_DB *db, uint32_t tableId, ChangeKind kind, int64_t oid, int64_t oidLast) {
  sqlite3 *conn = db->conn.get();
  Statement &stmt = db->journalInsert;
  if (!stmt)
    stmt = prepare(conn, "INSERT INTO stv_changes(session, tab, kind, oid, oid_last) VALUES(?,?,?,?,?)");
  if (!stmt)
    return VELK_ERROR_GENERIC;
  sqlite3_bind_int64(stmt.get(), 1, db->edit.sessionId);
  sqlite3_bind_int64(stmt.get(), 2, tableId);
  sqlite3_bind_int(stmt.get(), 3, kind);
  sqlite3_bind_int64(stmt.get(), 4, oid);
  sqlite3_bind_int64(stmt.get(), 5, oidLast);
  return stepDone(conn, stmt, "Recording a change");
}

int flushRuns(STV_DB *db) {
  std::map<uint32_t, EditState::Run> runs;
  // Emptying edit.runs makes the next addition start a new run instead of extending one that is
  // already written.
  runs.swap(db->edit.runs);
  for (const auto &[tableId, run] : runs) {
    int rc = insertChange(db, tableId, kAdded, run.first, run.last);
    if (rc < 0)
      return rc;
  }
  return 0;
}

// Removes the oldest sessions beyond the limit with their entries and images.
int trimJournal(STV_DB *db) {
  sqlite3 *conn = db->conn.get();
  // Skips the newest maxSessions sessions and takes the next one: with ids 1 to 12 and a limit of
  // 10 it finds 2, so 1 and 2 go. No row means the limit is not exceeded.
  Statement cutoff = prepare(conn, "SELECT id FROM stv_sessions ORDER BY id DESC LIMIT 1 OFFSET ?");
  if (!cutoff)
    return VELK_ERROR_GENERIC;
  sqlite3_bind_int64(cutoff.get(), 1, db->maxSessions);
  if (sqlite3_step(cutoff.get()) != SQLITE_ROW)
    return 0;
  int64_t lastDropped = sqlite3_column_int64(cutoff.get(), 0);
  // Sessions and seqs grow together, so the first entry of a kept session bounds the rest.
  Statement firstKept = prepare(conn, "SELECT seq FROM stv_changes WHERE session>? ORDER BY seq LIMIT 1");
  if (!firstKept)
    return VELK_ERROR_GENERIC;
  sqlite3_bind_int64(firstKept.get(), 1, lastDropped);
  // When no kept session has entries, the bound lies one past the highest seq, so all entries and
  // images go.
  int64_t keepFrom = sqlite3_step(firstKept.get()) == SQLITE_ROW
                         ? sqlite3_column_int64(firstKept.get(), 0)
                         : queryInt(conn, "SELECT max(seq) FROM stv_changes", 0) + 1;
  std::vector<uint32_t> tables;
  int rc = listTableIds(conn, tables);
  std::string bound = std::to_string(keepFrom);
  for (size_t i = 0; rc == 0 && i < tables.size(); ++i)
    rc = exec(conn, "DELETE FROM " + imageTableName(tables[i]) + " WHERE seq<" + bound);
  if (rc == 0)
    rc = exec(conn, "DELETE FROM stv_changes WHERE seq<" + bound);
  if (rc == 0)
    rc = exec(conn, "DELETE FROM stv_sessions WHERE id<=" + std::to_string(lastDropped));
  return rc;
}

}  // namespace

// Extends the table's open run while oids follow each other. Adding 5, 6, 7 and then 9 writes one
// entry 5..7 and leaves 9 as the open run, which is written later.
int journalAddition(STV_DB *db, uint32_t tableId, int64_t oid) {
  int rc = ensureSession(db);
  if (rc < 0)
    return rc;
  auto [it, added] = db->edit.runs.try_emplace(tableId, EditState::Run{oid, oid});
  EditState::Run &run = it->second;
  if (added)
    return 0;
  if (oid == run.last + 1) {
    run.last = oid;
    return 0;
  }
  rc = insertChange(db, tableId, kAdded, run.first, run.last);
  run = EditState::Run{oid, oid};
  return rc;
}

// Must run before the object's row is changed or deleted: saveImage is given only the seq and the
// oid, so the state it saves is the one the row holds now.
int journalChange(STV_DB *db, OpenTable &table, int64_t oid, bool deletion) {
  int rc = ensureSession(db);
  // Keeps additions below this change in seq. If 5..7 were added and 6 is then modified, undoing
  // puts back 6 and afterwards removes 5..7; in the other order the restored 6 would survive.
  if (rc == 0)
    rc = flushRuns(db);
  if (rc == 0)
    rc = insertChange(db, table.def.id, deletion ? kDeleted : kModified, oid, oid);
  if (rc < 0)
    return rc;
  // The seq has to be read before any other insert on this connection, as it ties the image to its
  // entry.
  sqlite3_bind_int64(table.saveImage.get(), 1, sqlite3_last_insert_rowid(db->conn.get()));
  sqlite3_bind_int64(table.saveImage.get(), 2, oid);
  return stepDone(db->conn.get(), table.saveImage, "Recording a change");
}

int journalFinishEdit(STV_DB *db) {
  EditState &edit = db->edit;
  if (!edit.sessionId)
    return 0;
  // Without this the last run of each table would never be recorded, and undoing would leave those
  // objects in place.
  int rc = flushRuns(db);
  if (rc < 0)
    return rc;
  sqlite3 *conn = db->conn.get();
  Statement stmt =
      prepare(conn, "UPDATE stv_sessions SET additions=?, deletions=?, modifications=? WHERE id=?");
  if (!stmt)
    return VELK_ERROR_GENERIC;
  sqlite3_bind_int(stmt.get(), 1, edit.additions);
  sqlite3_bind_int(stmt.get(), 2, edit.deletions);
  sqlite3_bind_int(stmt.get(), 3, edit.modifications);
  sqlite3_bind_int64(stmt.get(), 4, edit.sessionId);
  rc = stepDone(conn, stmt, "Recording a change session");
  if (rc == 0)
    rc = trimJournal(db);
  return rc;
}

namespace {

// The statements that take back changes of one table, prepared on first use.
struct UndoStatements {
  Statement removeRun;  // DELETE the objects oid..oid_last
  Statement restore;    // put back the image saved under seq as object oid
};

// Both statements take the oid first, so the caller binds them alike. The restore replaces a
// modified row and inserts a deleted one, which is why both kinds share it.
int prepareUndo(sqlite3 *conn, const TableDef &def, UndoStatements &undo) {
  std::string columns;
  for (size_t i = 0; i < def.columns.size(); ++i)
    columns += ", " + columnName(i);
  std::string data = dataTableName(def.id);
  undo.removeRun = prepare(conn, "DELETE FROM " + data + " WHERE oid BETWEEN ? AND ?");
  undo.restore = prepare(conn, "INSERT OR REPLACE INTO " + data + "(oid" + columns + ") SELECT ?" + columns +
                                   " FROM " + imageTableName(def.id) + " WHERE seq=?");
  return undo.removeRun && undo.restore ? 0 : VELK_ERROR_GENERIC;
}

}  // namespace

// Stops at the first error with part of the changes taken back, so the caller must roll back its
// transaction then. What told has heard by that time is void as well.
int undoSessions(STV_DB *db, int64_t sessionId, STV_DB_UNDONE_FN told, void *userData) {
  sqlite3 *conn = db->conn.get();
  // A session already trimmed must be refused here, because the session>=? below would otherwise
  // match every later session and undo them.
  if (queryInt(conn, "SELECT count(*) FROM stv_sessions WHERE id=" + std::to_string(sessionId), 0) == 0) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "No change session %lld to undo", static_cast<long long>(sessionId));
    return VELK_ERROR_NOT_FOUND;
  }
  std::vector<TableDef> tables;
  int rc = listTables(conn, tables);
  if (rc < 0)
    return rc;
  // The pointers lead into tables, which must not change from here on.
  std::map<uint32_t, const TableDef *> byId;
  for (const TableDef &def : tables)
    byId[def.id] = &def;
  std::map<uint32_t, UndoStatements> statements;

  Statement changes = prepare(conn, "SELECT seq, tab, kind, oid, oid_last FROM stv_changes"
                                    " WHERE session>=? ORDER BY seq DESC");
  if (!changes)
    return VELK_ERROR_GENERIC;
  sqlite3_bind_int64(changes.get(), 1, sessionId);
  int64_t firstSeq = -1;
  int step;
  while ((step = sqlite3_step(changes.get())) == SQLITE_ROW) {
    int64_t seq = sqlite3_column_int64(changes.get(), 0);
    uint32_t tab = static_cast<uint32_t>(sqlite3_column_int64(changes.get(), 1));
    int kind = sqlite3_column_int(changes.get(), 2);
    int64_t oid = sqlite3_column_int64(changes.get(), 3);
    int64_t oidLast = sqlite3_column_int64(changes.get(), 4);
    // The seqs come in falling order, so this ends as the lowest one undone; -1 remains when the
    // sessions have no entries.
    firstSeq = seq;
    auto def = byId.find(tab);
    if (def == byId.end()) {
      VELK_LOG_ERROR(STV_LOGDOMAIN, "Journal names unknown table %u", tab);
      return VELK_ERROR_BAD_DATA;
    }
    auto [entry, isNew] = statements.try_emplace(tab);
    UndoStatements &undo = entry->second;
    if (isNew && prepareUndo(conn, *def->second, undo) < 0)
      return VELK_ERROR_GENERIC;
    // Runs of additions are removed; deletions and modifications get the earlier state back.
    Statement &stmt = kind == kAdded ? undo.removeRun : undo.restore;
    sqlite3_bind_int64(stmt.get(), 1, oid);
    // For entry 40, adding 5..7, this is 7, the end of the run; for entry 41, modifying 6, it is
    // 41, the seq of the image.
    sqlite3_bind_int64(stmt.get(), 2, kind == kAdded ? oidLast : seq);
    rc = stepDone(conn, stmt, "Undoing changes");
    if (rc < 0)
      return rc;
    if (told)
      told(tab, static_cast<uint32_t>(oid), static_cast<uint32_t>(kind == kAdded ? oidLast : oid), userData);
  }
  if (step != SQLITE_DONE)
    return sqliteError(conn, step, "Undoing changes");
  // Images go only after the walk, since the restores read them.
  if (firstSeq >= 0)
    for (const TableDef &def : tables) {
      rc = exec(conn, "DELETE FROM " + imageTableName(def.id) + " WHERE seq>=" + std::to_string(firstSeq));
      if (rc < 0)
        return rc;
    }
  // Sessions and seqs grow together: the undone entries are those from firstSeq on.
  rc = exec(conn, firstSeq >= 0 ? "DELETE FROM stv_changes WHERE seq>=" + std::to_string(firstSeq)
                                : "DELETE FROM stv_changes WHERE session>=" + std::to_string(sessionId));
  if (rc == 0)
    rc = exec(conn, "DELETE FROM stv_sessions WHERE id>=" + std::to_string(sessionId));
  return rc;
}

}  // namespace stv
