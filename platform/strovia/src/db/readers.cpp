// Read connections: reads split across threads run each part on a read-only connection of
// its own. They see one state of the database because they begin their snapshots while the
// handle keeps writers off the file.
#include "db/db_internal.h"

#include <velkano/error.h>

namespace stv {

int readConnections(STV_DB *db, size_t count, std::vector<sqlite3 *> &conns) {
  if (count > kMaxReaders)
    return VELK_ERROR_INVALID;
  while (db->readers.size() < count) {
    Connection conn;
    int rc = openConnection(db, true, false, conn);
    // The readers share the handle's cache size between them.
    if (rc == 0 && db->cacheBytes > 0)
      rc = exec(conn.get(), "PRAGMA cache_size=-" + std::to_string(db->cacheBytes / 1024 / kMaxReaders + 1));
    if (rc < 0)
      return rc;
    db->readers.push_back(std::move(conn));
  }
  conns.clear();
  for (size_t i = 0; i < count; ++i)
    conns.push_back(db->readers[i].get());
  return 0;
}

void dropReadConnections(STV_DB *db) { db->readers.clear(); }

bool holdWritersOff(STV_DB *db) {
  sqlite3 *conn = db->conn.get();
  // Inside a transaction (an edit, a held read) the lock could not be taken apart from it.
  if (!sqlite3_get_autocommit(conn))
    return false;
  // The write lock, taken now or not at all: a writer at work makes the read go on without
  // threads rather than wait for it. Nothing is written under it.
  sqlite3_busy_timeout(conn, 0);
  const bool held = sqlite3_exec(conn, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_busy_timeout(conn, db->busyTimeoutMs);
  if (!held && !sqlite3_get_autocommit(conn))
    sqlite3_exec(conn, "ROLLBACK", nullptr, nullptr, nullptr);
  return held;
}

void letWritersOn(STV_DB *db) {
  sqlite3 *conn = db->conn.get();
  if (!sqlite3_get_autocommit(conn) && sqlite3_exec(conn, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK &&
      !sqlite3_get_autocommit(conn))
    sqlite3_exec(conn, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace stv
