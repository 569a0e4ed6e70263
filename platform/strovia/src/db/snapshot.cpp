// Read snapshots: outside an edit, the reads of an open query or of a reader that holds the
// snapshot run in one SQLite read transaction. SQLite would otherwise begin and end a
// transaction (taking and dropping its file locks) for every object read.
#include "db/db_internal.h"
#include "logdomain.h"

#include <velkano/error.h>
#include <velkano/logger.h>

namespace stv {

int useReadSnapshot(STV_DB *db) {
  if (db->readHolds == 0 || db->readSnapshot || db->edit.active)
    return 0;
  // A deferred BEGIN takes the snapshot at the first read that follows.
  int rc = exec(db->conn.get(), "BEGIN");
  if (rc == 0)
    db->readSnapshot = true;
  return rc;
}

void holdReadSnapshot(STV_DB *db) { ++db->readHolds; }

void releaseReadSnapshot(STV_DB *db) {
  if (db->readHolds > 0 && --db->readHolds == 0)
    endReadSnapshot(db);
}

void endReadSnapshot(STV_DB *db) {
  // What was read ahead shows the ending snapshot.
  dropAllReadAhead(db);
  if (!db->readSnapshot)
    return;
  db->readSnapshot = false;
  // Nothing was written in it: ending it cannot lose anything, whatever SQLite answers.
  sqlite3 *conn = db->conn.get();
  if (!sqlite3_get_autocommit(conn) && exec(conn, "COMMIT") < 0 && !sqlite3_get_autocommit(conn))
    exec(conn, "ROLLBACK");
  emptyLeftLog(db);
}

}  // namespace stv

using namespace stv;

int STV_DB_BeginRead(STV_DB *db) {
  int rc = requireOpenArgs(db);
  if (rc < 0)
    return rc;
  holdReadSnapshot(db);
  rc = useReadSnapshot(db);
  if (rc < 0)
    releaseReadSnapshot(db);
  return rc;
}

int STV_DB_EndRead(STV_DB *db) {
  int rc = requireOpenArgs(db);
  if (rc < 0)
    return rc;
  // Open queries hold the snapshot too; a reader cannot release more than it took.
  if (db->readHolds <= static_cast<int>(db->queries.size())) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "No read begun");
    return VELK_ERROR_INVALID;
  }
  releaseReadSnapshot(db);
  return 0;
}
