// Runs work in a transaction of its own: committed when it succeeds, rolled back otherwise.
#ifndef STROVIA_DB_TRANSACTION_H
#define STROVIA_DB_TRANSACTION_H

namespace stv {

template <typename Fn> int runInTransaction(sqlite3 *conn, Fn fn) {
  int rc = exec(conn, "BEGIN IMMEDIATE");
  if (rc < 0)
    return rc;
  rc = fn();
  if (rc >= 0) {
    int commit = exec(conn, "COMMIT");
    if (commit == 0)
      return rc;
    rc = commit;
  }
  if (!sqlite3_get_autocommit(conn))
    exec(conn, "ROLLBACK");
  return rc;
}

// Inside an open edit the work joins the edit's transaction; outside, a read snapshot
// gives way to the work's own transaction, which writes only into the database the handle
// saw and counts its change as an edit's commit does.
template <typename Fn> int inTransaction(STV_DB *db, Fn fn) {
  if (db->edit.active)
    return fn();
  if (int rc = requireSameFile(db); rc < 0)
    return rc;
  endReadSnapshot(db);
  sqlite3 *conn = db->conn.get();
  int rc = exec(conn, "BEGIN IMMEDIATE");
  if (rc < 0)
    return rc;
  const int64_t changesAtBegin = sqlite3_total_changes64(conn);
  rc = requireSameBook(db);
  if (rc >= 0)
    rc = fn();
  if (rc >= 0) {
    const int commit = commitWork(db, changesAtBegin);
    if (commit == 0) {
      leaveNoLog(db, kCheckpointWaitMs);
      return rc;
    }
    rc = commit;
  }
  if (!sqlite3_get_autocommit(conn))
    exec(conn, "ROLLBACK");
  return rc;
}

}  // namespace stv

#endif
