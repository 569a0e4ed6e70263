// The book's own identity: a file copied over the open one in place (same inode, as `cp`
// writes) is told from the file the handle opened by what the database itself stores, never
// by the inode alone. The catalogue keeps a random identity given when the database was made,
// a generation counted up by every committed change and a random stamp of that change. A
// handle remembers the state it last saw; another identity, an older generation (a backup
// copied back) or the same generation with another stamp (a copy that went its own way) is
// another file, and nothing is written into it.
#include "db/db_internal.h"
#include <strovia/sharing.h>
#include "logdomain.h"

#include <velkano/error.h>
#include <velkano/logger.h>

#include <random>

namespace stv {

namespace {

// 32 hexadecimal digits of the system's random source.
std::string randomTag() {
  static const char kHex[] = "0123456789abcdef";
  std::random_device source;
  std::string tag;
  for (int i = 0; i < 4; ++i) {
    uint32_t bits = source();
    for (int j = 0; j < 8; ++j, bits >>= 4)
      tag += kHex[bits & 15];
  }
  return tag;
}

int storeMeta(sqlite3 *conn, const char *key, const std::string &value) {
  Statement stmt = prepare(conn, "INSERT OR REPLACE INTO stv_meta(key, value) VALUES(?, ?)");
  if (!stmt)
    return VELK_ERROR_GENERIC;
  sqlite3_bind_text(stmt.get(), 1, key, -1, SQLITE_STATIC);
  sqlite3_bind_text(stmt.get(), 2, value.c_str(), -1, SQLITE_TRANSIENT);
  return stepDone(conn, stmt, "Recording the database's identity");
}

int storeState(sqlite3 *conn, const BookState &state) {
  int rc = storeMeta(conn, "generation", std::to_string(state.generation));
  if (rc == 0)
    rc = storeMeta(conn, "stamp", state.stamp);
  return rc;
}

// Why the stored state is not the one the handle saw, or nullptr when it may be: another
// program's commits only ever count the generation up.
const char *whyAnotherFile(const BookState &seen, const BookState &stored) {
  if (stored.identity != seen.identity)
    return "it is another database";
  if (stored.generation < seen.generation)
    return "it holds an earlier state of the database (a copy put back)";
  if (stored.generation == seen.generation && stored.stamp != seen.stamp)
    return "it holds another state of the database than the one seen here (a copy)";
  return nullptr;
}

}  // namespace

int readBookState(sqlite3 *conn, BookState &state) {
  Statement stmt = prepare(conn, "SELECT key, value FROM stv_meta WHERE key IN ('identity', 'generation', 'stamp')");
  if (!stmt)
    return VELK_ERROR_GENERIC;
  state = BookState();
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    const std::string key = reinterpret_cast<const char *>(sqlite3_column_text(stmt.get(), 0));
    const unsigned char *text = sqlite3_column_text(stmt.get(), 1);
    const std::string value = text ? reinterpret_cast<const char *>(text) : "";
    if (key == "identity")
      state.identity = value;
    else if (key == "stamp")
      state.stamp = value;
    else
      state.generation = sqlite3_column_int64(stmt.get(), 1);
  }
  return rc == SQLITE_DONE ? 0 : sqliteError(conn, rc, "Reading the database's identity");
}

int giveIdentity(sqlite3 *conn) {
  BookState state;
  int rc = readBookState(conn, state);
  if (rc < 0 || !state.identity.empty())
    return rc;
  state.identity = randomTag();
  state.stamp = randomTag();
  rc = storeMeta(conn, "identity", state.identity);
  if (rc == 0)
    rc = storeState(conn, state);
  return rc;
}

int requireSameBook(STV_DB *db) {
  if (db->replaced) {
    noteFault(STV_FAULT_REPLACED);
    return VELK_ERROR_NOT_AVAILABLE;
  }
  BookState stored;
  int rc = readBookState(db->conn.get(), stored);
  if (rc < 0)
    return rc;
  if (const char *why = whyAnotherFile(db->seen, stored)) {
    db->replaced = true;
    VELK_LOG_ERROR(STV_LOGDOMAIN,
                   "The database file \"%s\" was overwritten by another program since it was opened (%s): "
                   "nothing is written",
                   db->path.c_str(), why);
    noteFault(STV_FAULT_REPLACED);
    return VELK_ERROR_NOT_AVAILABLE;
  }
  db->seen = stored;
  return 0;
}

int countChange(STV_DB *db) {
  BookState next = db->seen;
  ++next.generation;
  next.stamp = randomTag();
  int rc = storeState(db->conn.get(), next);
  if (rc == 0)
    db->edit.committing = next;
  return rc;
}

void changeCommitted(STV_DB *db) {
  if (!db->edit.committing.stamp.empty())
    db->seen = db->edit.committing;
}

bool changesSince(STV_DB *db, int64_t before) { return sqlite3_total_changes64(db->conn.get()) != before; }

int sameBookAsSeen(STV_DB *db) {
  if (db->replaced)
    return 0;
  if (db->edit.active)
    return 1;
  BookState stored;
  if (!db->readSnapshot)
    sqlite3_db_release_memory(db->conn.get());
  // A file that no longer reads (busy, or not a database at all) tells nothing here: the
  // next edit finds out.
  if (readBookState(db->conn.get(), stored) < 0)
    return 1;
  if (whyAnotherFile(db->seen, stored)) {
    db->replaced = true;
    return 0;
  }
  db->seen = stored;
  return 1;
}

}  // namespace stv
