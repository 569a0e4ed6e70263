// The database's own check: SQLite's integrity check, then the catalogue against the
// stored tables (tables the one holds and the other lacks, columns and indexes), the stored objects (record ids held once, dates,
// times and values that read back, every field readable as its column's type) and the
// journal against the catalogue.
#include "asciitext.h"
#include "db/check_indexes.h"
#include "db/check_objects.h"
#include "db/object_checks.h"
#include "db/db_internal.h"
#include "logdomain.h"
#include "timetext.h"

#include <strovia/column.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <velkano/vtime.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include <sys/stat.h>

namespace stv {

namespace {

// Writes the report into the caller's buffer, which it does not own, and counts the faults; that
// count decides the result of the whole check.
class Report {
public:
  explicit Report(VELK_BUFFER *buf) : buf_(buf) {}
  void line(const std::string &text) {
    VELK_Buffer_AppendString(buf_, text.c_str());
    VELK_Buffer_AppendByte(buf_, '\n');
  }
  void fault(const std::string &text) {
    ++faults_;
    line("  ERROR: " + text);
  }
  int faults() const { return faults_; }

private:
  VELK_BUFFER *buf_;
  int faults_ = 0;
};

// Returns the first column of each row, with NULL as an empty text. An empty param binds nothing,
// for statements without a parameter. Rows read before a failure are returned too, so callers must
// look at rc before they trust the list.
std::vector<std::string> textRows(sqlite3 *conn, const std::string &sql, const std::string &param, int &rc) {
  std::vector<std::string> rows;
  Statement stmt = prepare(conn, sql);
  if (!stmt) {
    rc = VELK_ERROR_GENERIC;
    return rows;
  }
  if (!param.empty())
    sqlite3_bind_text(stmt.get(), 1, param.c_str(), -1, SQLITE_TRANSIENT);
  int step;
  while ((step = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    const unsigned char *text = sqlite3_column_text(stmt.get(), 0);
    rows.push_back(text ? reinterpret_cast<const char *>(text) : "");
  }
  rc = step == SQLITE_DONE ? 0 : sqliteError(conn, step, "Checking the database");
  return rows;
}

// SQLite's quick check (the structure of every page, NOT NULL) and the indexes against their
// tables by scans (check_indexes.h): together what SQLite's full integrity check finds, at a
// few reads of the file instead of a lookup per row and index.
void checkIntegrity(sqlite3 *conn, Report &report) {
  int rc = 0;
  std::vector<std::string> rows = textRows(conn, "PRAGMA quick_check", "", rc);
  if (rc < 0) {
    report.fault("SQLite integrity check could not run");
    return;
  }
  // With nothing to report, quick_check gives the single row "ok". It is removed so that rows
  // holds faults alone once those of the indexes are added.
  if (rows.size() == 1 && rows[0] == "ok") rows.clear();
  for (std::string &fault : indexFaults(conn, rc)) rows.push_back(std::move(fault));
  if (rc < 0) {
    report.fault("SQLite integrity check of the indexes could not run");
    return;
  }
  if (rows.empty()) {
    report.line("  SQLite integrity check: ok");
    return;
  }
  for (const std::string &row : rows)
    report.fault("SQLite: " + row);
}

// The stored table's columns must be the key and c0..cN, in this order.
bool hasColumns(sqlite3 *conn, const std::string &table, const char *key, size_t count) {
  int rc = 0;
  std::vector<std::string> names = textRows(conn, "SELECT name FROM pragma_table_info(?)", table, rc);
  // One name more than the columns, for the key: two columns need exactly oid, c0, c1. A table
  // that does not exist gives no names and so fails here as well.
  if (rc < 0 || names.size() != count + 1 || names[0] != key)
    return false;
  for (size_t i = 0; i < count; ++i)
    if (names[i + 1] != columnName(i))
      return false;
  return true;
}

// The look at each object of the tables, from a read made before (a dump's writer) or made here.
void checkTables(sqlite3 *conn, Report &report, std::vector<TableDef> &tables, const STV_DB_OBJECT_CHECKS *taken) {
  // Fills tables from the catalogue, then checks each table in two stages: its stored form
  // (columns, images, indexes) and, only if that holds, its objects. A fault in one table does not
  // stop the others.
  if (listTables(conn, tables) < 0) {
    report.fault("catalogue of tables cannot be read");
    return;
  }
  for (const std::string &mismatch : catalogueMismatches(conn)) report.fault(mismatch);
  for (const TableDef &def : tables) {
    std::string label = "table \"" + def.name + "\" (id " + std::to_string(def.id) + ")";
    bool sound = true;
    if (!hasColumns(conn, dataTableName(def.id), "oid", def.columns.size())) {
      report.fault(label + ": stored data does not match the catalogue");
      sound = false;
    }
    if (!hasColumns(conn, imageTableName(def.id), "seq", def.columns.size())) {
      report.fault(label + ": journal images do not match the catalogue");
      sound = false;
    }
    for (size_t i = 0; i < def.columns.size(); ++i) {
      std::string index = idIndexName(def.id, i);
      // Only columns that isIndexedColumn picks need an index; it is looked for under the name
      // made from the table's id and the column's position.
      if (isIndexedColumn(def.columns[i]) &&
          queryInt(conn, "SELECT count(*) FROM sqlite_schema WHERE type='index' AND name='" + index + "'", 0) != 1) {
        report.fault(label + ": index of column \"" + def.columns[i].name + "\" missing");
        sound = false;
      }
    }
    // Reading the objects selects oid and c0..cN by name, which needs the columns just confirmed.
    // A table with a fault in its form therefore gets no findings on its objects.
    if (!sound) continue;
    ObjectFindings found;
    // Where the earlier read has no findings for this table, its objects are read here, so a
    // partial set of findings leaves no table out.
    const ObjectFindings *given = taken ? taken->find(def) : nullptr;
    if (given) {
      found = *given;
    } else if (checkTableObjects(conn, def, found) < 0) {
      report.fault(label + ": stored objects cannot be read");
      continue;
    }
    for (const std::string &fault : found.faults) report.fault(label + ": " + fault);
    // With three columns and one object the line ends "3 columns, 1 object: ok". A table with
    // faults gets only its fault lines.
    if (found.faults.empty())
      report.line("  Table \"" + def.name + "\": " + counted(int64_t(def.columns.size()), "column") + ", " +
                  counted(found.objects, "object") + ": ok");
  }
}

// An entry is counted once even if it fails several of the conditions. Kinds 1 to 3 are the ones
// the catalogue's schema defines. Any count but 0 is reported, and so is the -1 passed for a count
// that cannot be had.
void checkJournal(sqlite3 *conn, Report &report) {
  int64_t orphans = queryInt(conn,
                             "SELECT count(*) FROM stv_changes WHERE session NOT IN (SELECT id FROM stv_sessions)"
                             " OR tab NOT IN (SELECT id FROM stv_tables) OR kind NOT IN (1, 2, 3)",
                             -1);
  if (orphans != 0)
    report.fault("change journal holds " + std::to_string(orphans) + " entries without session or table");
  else
    report.line("  Change journal: " + std::to_string(queryInt(conn, "SELECT count(*) FROM stv_sessions", 0)) +
                " sessions: ok");
}

// Faults found by the integrity check do not end the run, but a missing format mark does: the
// later steps read catalogue tables that such a database need not have. Returns the number of
// faults, not an error code.
int checkConnection(sqlite3 *conn, Report &report, const STV_DB_OBJECT_CHECKS *taken) {
  checkIntegrity(conn, report);
  if (queryInt(conn, "SELECT count(*) FROM stv_meta WHERE key='format' AND value='1'", 0) != 1) {
    report.fault("no catalogue of this library (format 1)");
    return report.faults();
  }
  std::vector<TableDef> tables;
  checkTables(conn, report, tables, taken);
  checkJournal(conn, report);
  return report.faults();
}

}  // namespace

}  // namespace stv

using namespace stv;

namespace {

// Returns 0 for no faults and VELK_ERROR_BAD_DATA for any. A database that is missing or cannot be
// opened gives its own code, and its report then ends without a "Result" line.
int checkDatabase(STV_DB *db, VELK_BUFFER *buf, const STV_DB_OBJECT_CHECKS *taken) {
  if (!db || !buf)
    return VELK_ERROR_INVALID;
  Report report(buf);
  report.line("Database \"" + db->path + "\"");
  int faults = 0;
  // An open database is checked over the connection it has; otherwise one is opened for this check
  // alone.
  if (db->conn) {
    faults = checkConnection(db->conn.get(), report, taken);
  } else {
    struct stat st {};
    // Looked at before opening, so that a missing file gives VELK_ERROR_NOT_FOUND and not a
    // general failure to open.
    if (::stat(db->path.c_str(), &st) != 0) {
      report.fault("database does not exist");
      return VELK_ERROR_NOT_FOUND;
    }
    Connection conn;
    int rc = openConnection(db, true, false, conn);
    if (rc < 0) {
      report.fault("database cannot be opened");
      return rc;
    }
    faults = checkConnection(conn.get(), report, taken);
  }
  report.line(faults ? "Result: " + std::to_string(faults) + " faults found" : "Result: ok");
  return faults ? VELK_ERROR_BAD_DATA : 0;
}

}  // namespace

// With no earlier findings passed, the objects of every table whose form is sound are read here.
int STV_DB_Check(STV_DB *db, VELK_BUFFER *buf) { return checkDatabase(db, buf, nullptr); }

// Spares a second read of the objects where checks holds findings for a table; integrity,
// catalogue and journal are still checked in full. A null checks acts like STV_DB_Check.
int STV_DB_CheckAfterRead(STV_DB *db, const STV_DB_OBJECT_CHECKS *checks, VELK_BUFFER *report) {
  return checkDatabase(db, report, checks);
}
