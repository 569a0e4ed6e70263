// The catalogue: the database's own tables that describe the stored tables, the change
// journal and (for user databases) users and groups. Caller texts are only ever bound as
// parameters; SQL names are built from numbers alone.
#include "asciitext.h"
#include "db/db_internal.h"
#include "logdomain.h"

#include <velkano/error.h>
#include <velkano/logger.h>

namespace stv {

namespace {

// Plain CREATE TABLE fails where a table exists already, so this text suits only a database
// without a catalogue. AUTOINCREMENT keeps the id of a deleted table from being given out again,
// which matters because stored tables are named after it (t<id>, j<id>).
const char kCatalogueSql[] =
    "CREATE TABLE stv_meta(key TEXT PRIMARY KEY, value TEXT);"
    "INSERT INTO stv_meta(key, value) VALUES('format', '1');"
    "CREATE TABLE stv_tables(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,"
    " lname TEXT NOT NULL UNIQUE);"
    "CREATE TABLE stv_columns(tab INTEGER NOT NULL, pos INTEGER NOT NULL, name TEXT,"
    " type INTEGER NOT NULL, size INTEGER NOT NULL, mutable INTEGER NOT NULL DEFAULT 1,"
    " PRIMARY KEY(tab, pos));"
    "CREATE TABLE stv_sessions(id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT, user TEXT,"
    " additions INTEGER NOT NULL DEFAULT 0, deletions INTEGER NOT NULL DEFAULT 0,"
    " modifications INTEGER NOT NULL DEFAULT 0);"
    // kind 1: objects oid..oid_last were added; 2: oid deleted; 3: oid modified. The
    // object's earlier state of kinds 2 and 3 lies in the table's image table under seq.
    "CREATE TABLE stv_changes(seq INTEGER PRIMARY KEY, session INTEGER NOT NULL,"
    " tab INTEGER NOT NULL, kind INTEGER NOT NULL, oid INTEGER NOT NULL,"
    " oid_last INTEGER NOT NULL);";

// Users and groups keep their fields in columns c<i> so that query texts over them
// translate like those over stored tables.
const char kUserSql[] =
    "CREATE TABLE IF NOT EXISTS stv_groups(oid INTEGER PRIMARY KEY AUTOINCREMENT,"
    " lname TEXT NOT NULL UNIQUE, c0 INTEGER, c1 TEXT, c2 INTEGER);"
    "CREATE TABLE IF NOT EXISTS stv_users(oid INTEGER PRIMARY KEY AUTOINCREMENT,"
    " lname TEXT NOT NULL UNIQUE, c0 INTEGER, c1 TEXT, c2 TEXT, c3 INTEGER, c4 INTEGER,"
    " c5 INTEGER, c6 INTEGER, c7 TEXT, c8 TEXT, c9 TEXT, c10 INTEGER);"
    "INSERT OR REPLACE INTO stv_meta(key, value) VALUES('userdb', '1');";

}  // namespace

// The catalogue goes first because kUserSql writes its mark into stv_meta. A failure in the first
// text skips the second.
int createSchema(sqlite3 *conn, bool userDb) {
  int rc = exec(conn, kCatalogueSql);
  if (rc == 0 && userDb)
    rc = exec(conn, kUserSql);
  return rc;
}

// Can be run on a database that has the user tables already: IF NOT EXISTS leaves them and their
// rows alone, and INSERT OR REPLACE rewrites the same mark.
int ensureUserSchema(sqlite3 *conn) { return exec(conn, kUserSql); }

// Goes by the table stv_users itself, not by the 'userdb' mark in stv_meta.
bool hasUserSchema(sqlite3 *conn) {
  return queryInt(conn, "SELECT count(*) FROM sqlite_schema WHERE type='table' AND name='stv_users'",
                  0) > 0;
}

namespace {

// A catalogue read: the kept statement (prepared on its first use), else one of its own in
// local. Reset for the next use when the read is done.
class CatalogueRead {
public:
  // stmt_ is a reference, so a statement prepared here lands in the caller's kept slot and is
  // there for the next read. Without a slot it lands in local_ and ends with this object.
  CatalogueRead(sqlite3 *conn, Statement *kept, const char *sql) : stmt_(kept ? *kept : local_) {
    if (!stmt_)
      stmt_ = prepare(conn, sql);
  }
  // Runs on every return path of the readers below, errors included. Without the reset a kept
  // statement would stay on its row and hold its read open. A reset does not clear bound
  // parameters, so each use must bind its own again.
  ~CatalogueRead() {
    if (stmt_)
      stmt_.reset();
  }
  // A copy's stmt_ would still refer to the local_ of the object it was copied from.
  CatalogueRead(const CatalogueRead &) = delete;
  CatalogueRead &operator=(const CatalogueRead &) = delete;
  sqlite3_stmt *get() const { return stmt_.get(); }
  explicit operator bool() const { return static_cast<bool>(stmt_); }

private:
  Statement local_;
  Statement &stmt_;
};

}  // namespace

// Fills def from two reads, first the name and then the columns. def is complete only when 0 is
// returned: a failure in the second read leaves the id and name set with some or none of the
// columns. With kept null both statements live for this call alone.
int loadTableDef(sqlite3 *conn, uint32_t tableId, TableDef &def, CatalogueReads *kept) {
  CatalogueRead table(conn, kept ? &kept->tableName : nullptr, "SELECT name FROM stv_tables WHERE id=?");
  if (!table)
    return VELK_ERROR_GENERIC;
  sqlite3_bind_int64(table.get(), 1, tableId);
  int rc = sqlite3_step(table.get());
  // An unknown id is an ordinary answer with its own code; only a real SQLite failure goes through
  // sqliteError.
  if (rc == SQLITE_DONE)
    return VELK_ERROR_NOT_FOUND;
  if (rc != SQLITE_ROW)
    return sqliteError(conn, rc, "Reading the catalogue");
  def.id = tableId;
  def.name = reinterpret_cast<const char *>(sqlite3_column_text(table.get(), 0));
  // Lets a caller reuse a def that held another table; otherwise the new columns would be added to
  // the old ones.
  def.columns.clear();

  // The order by pos is essential: the place of a column in def.columns is the number in its
  // stored name, so def.columns[2] is the column c2 of t<id> and j<id>.
  CatalogueRead columns(conn, kept ? &kept->columns : nullptr,
                        "SELECT name, type, size, mutable FROM stv_columns WHERE tab=? ORDER BY pos");
  if (!columns)
    return VELK_ERROR_GENERIC;
  sqlite3_bind_int64(columns.get(), 1, tableId);
  while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
    ColumnDef column;
    const unsigned char *name = sqlite3_column_text(columns.get(), 0);
    // A NULL name and an empty one both give "" in name; hasName alone tells them apart.
    column.hasName = name != nullptr;
    column.name = name ? reinterpret_cast<const char *>(name) : "";
    column.type = sqlite3_column_int(columns.get(), 1);
    column.size = sqlite3_column_int(columns.get(), 2);
    column.isMutable = sqlite3_column_int(columns.get(), 3);
    def.columns.push_back(std::move(column));
  }
  if (rc != SQLITE_DONE)
    return sqliteError(conn, rc, "Reading the catalogue");
  return 0;
}

// Looks the table up by lname, the lower-cased name, which is UNIQUE, so at most one row can
// match: "Orders" and "ORDERS" find the same table. tableId is written only on success.
int findTableId(sqlite3 *conn, const char *name, uint32_t &tableId, CatalogueReads *kept) {
  CatalogueRead stmt(conn, kept ? &kept->tableId : nullptr, "SELECT id FROM stv_tables WHERE lname=?");
  if (!stmt)
    return VELK_ERROR_GENERIC;
  std::string lname = asciiLower(name);
  // SQLite must take its own copy, since a kept statement and its binding outlive lname.
  sqlite3_bind_text(stmt.get(), 1, lname.c_str(), static_cast<int>(lname.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(stmt.get());
  if (rc == SQLITE_DONE)
    return VELK_ERROR_NOT_FOUND;
  if (rc != SQLITE_ROW)
    return sqliteError(conn, rc, "Reading the catalogue");
  tableId = static_cast<uint32_t>(sqlite3_column_int64(stmt.get(), 0));
  return 0;
}

// Appends to ids without clearing it, in ascending order. After an error the ids read so far
// remain in it.
int listTableIds(sqlite3 *conn, std::vector<uint32_t> &ids) {
  Statement stmt = prepare(conn, "SELECT id FROM stv_tables ORDER BY id");
  if (!stmt)
    return VELK_ERROR_GENERIC;
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW)
    ids.push_back(static_cast<uint32_t>(sqlite3_column_int64(stmt.get(), 0)));
  return rc == SQLITE_DONE ? 0 : sqliteError(conn, rc, "Reading the catalogue");
}

// Collects all ids before loading the first definition, so the listing statement is finished when
// the reads per table begin. The first table that fails to load ends the listing, with the earlier
// ones already appended to tables.
int listTables(sqlite3 *conn, std::vector<TableDef> &tables) {
  std::vector<uint32_t> ids;
  int rc = listTableIds(conn, ids);
  if (rc < 0)
    return rc;
  for (uint32_t id : ids) {
    TableDef def;
    int loaded = loadTableDef(conn, id, def);
    if (loaded < 0)
      return loaded;
    tables.push_back(std::move(def));
  }
  return 0;
}

// An empty result means that catalogue and stored tables agree. If either read fails, the findings
// so far are dropped for a single text saying so, since a partial list could pass for a full one.
std::vector<std::string> catalogueMismatches(sqlite3 *conn) {
  std::vector<std::string> found;
  // Every catalogue table against the stored tables, and every stored data or image table
  // (a letter and digits alone) against the catalogue.
  Statement missing = prepare(conn,
                              "SELECT t.id, t.name, (SELECT count(*) FROM sqlite_schema s WHERE s.type='table' AND "
                              "s.name='t'||t.id), (SELECT count(*) FROM sqlite_schema s WHERE s.type='table' AND "
                              "s.name='j'||t.id) FROM stv_tables t ORDER BY t.id");
  // The first GLOBs take any name that starts with t or j and a digit, and the NOT GLOB drops
  // those with anything but digits after the letter. So t12 and j12 are compared as id 12, while
  // t12x is passed over.
  Statement orphans = prepare(conn,
                              "SELECT name FROM sqlite_schema WHERE type='table' AND (name GLOB 't[0-9]*' OR name "
                              "GLOB 'j[0-9]*') AND substr(name, 2) NOT GLOB '*[^0-9]*' AND CAST(substr(name, 2) "
                              "AS INTEGER) NOT IN (SELECT id FROM stv_tables) ORDER BY name");
  if (!missing || !orphans) return {"the catalogue of tables cannot be read"};
  int rc;
  // Column 2 counts tables named t<id> and column 3 those named j<id>, so a table that lacks both
  // gives two texts.
  while ((rc = sqlite3_step(missing.get())) == SQLITE_ROW) {
    const std::string name = reinterpret_cast<const char *>(sqlite3_column_text(missing.get(), 1));
    const std::string id = std::to_string(sqlite3_column_int64(missing.get(), 0));
    if (sqlite3_column_int(missing.get(), 2) == 0)
      found.push_back("table \"" + name + "\" (id " + id + ") is in the catalogue, but its stored data is missing");
    if (sqlite3_column_int(missing.get(), 3) == 0)
      found.push_back("table \"" + name + "\" (id " + id +
                      ") is in the catalogue, but its stored journal images are missing");
  }
  if (rc != SQLITE_DONE) return {"the catalogue of tables cannot be read"};
  while ((rc = sqlite3_step(orphans.get())) == SQLITE_ROW)
    found.push_back("stored table \"" + std::string(reinterpret_cast<const char *>(sqlite3_column_text(orphans.get(), 0))) +
                    "\" holds data of a table the catalogue lacks");
  if (rc != SQLITE_DONE) return {"the catalogue of tables cannot be read"};
  return found;
}

}  // namespace stv
