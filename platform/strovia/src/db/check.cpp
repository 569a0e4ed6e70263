// The database's own check: SQLite's integrity check, then the catalogue against the
// stored tables (tables the one holds and the other lacks, columns and indexes), the stored objects (record ids held once, dates,
// times and values that read back, every field readable as its column's type) and the
// journal against the catalogue.
#include "asciitext.h"
#include "db/check_indexes.h"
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
  if (rc < 0 || names.size() != count + 1 || names[0] != key)
    return false;
  for (size_t i = 0; i < count; ++i)
    if (names[i + 1] != columnName(i))
      return false;
  return true;
}

// Whether a stored text of a date, time or value column reads back as its type.
bool readsBack(int type, const char *text) {
  switch (type) {
  case STV_DataType_Date:
    return velk::DatePtr(VELK_Date_fromString(text)) != nullptr;
  case STV_DataType_Timestamp:
    return velk::TimePtr(timeFromUtcText(text)) != nullptr;
  case STV_DataType_Value:
    return stv::ValuePtr(STV_Value_fromString(text)) != nullptr;
  default:
    return true;
  }
}

const char *typeWord(int type) {
  switch (type) {
  case STV_DataType_Int: return "an integer";
  case STV_DataType_String: return "a text";
  case STV_DataType_Binary: return "a byte block";
  case STV_DataType_Date: return "a date";
  case STV_DataType_Timestamp: return "a time";
  default: return "a value";
  }
}

// Whether field index of object, stored in a column of type, can be written as its type's
// text, as an XML export writes it: an integer column holding "abc" or 1.5, a date column
// holding "soon" cannot.
bool fieldReadsAsType(const STV_OBJECT *object, int index, int type, const char *stored, VELK_BUFFER *text) {
  VELK_Buffer_Reset(text);
  return STV_Object_GetFieldAsStringByType(object, index, type, nullptr, text) >= 0 && stored &&
         readsBack(type, stored);
}

// "1 object", "2 objects": a count with its noun in the right number.
std::string counted(int64_t n, const char *noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// Objects with a field that does not read as its column's type: each such field is lost to
// every reader, and an export of the database stops at it.
bool checkStoredFields(sqlite3 *conn, Report &report, const TableDef &def, const std::string &label) {
  if (def.columns.empty()) return true;
  std::string columns;
  for (size_t i = 0; i < def.columns.size(); ++i) columns += ", " + columnName(i);
  Statement stmt = prepare(conn, "SELECT oid" + columns + " FROM " + dataTableName(def.id) + " ORDER BY oid");
  if (!stmt) {
    report.fault(label + ": stored objects cannot be read");
    return false;
  }
  struct Bad {
    int64_t count = 0, first = 0;
  };
  std::vector<Bad> bad(def.columns.size());
  velk::BufferPtr text(VELK_Buffer_new(nullptr, 256, 0, 1));
  int step;
  while ((step = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    stv::ObjectPtr row(objectFromRow(stmt.get(), 1, def.id, def.columns.size(), 0));
    for (size_t i = 0; i < def.columns.size(); ++i) {
      const int col = static_cast<int>(i) + 1;
      if (sqlite3_column_type(stmt.get(), col) == SQLITE_NULL) continue;
      const char *stored = reinterpret_cast<const char *>(sqlite3_column_text(stmt.get(), col));
      if (fieldReadsAsType(row.get(), static_cast<int>(i), def.columns[i].type, stored, text.get())) continue;
      if (bad[i].count++ == 0) bad[i].first = sqlite3_column_int64(stmt.get(), 0);
    }
  }
  bool sound = step == SQLITE_DONE;
  if (!sound) report.fault(label + ": stored objects cannot be read");
  for (size_t i = 0; i < def.columns.size(); ++i) {
    if (bad[i].count == 0) continue;
    report.fault(label + ": " + counted(bad[i].count, "object") + (bad[i].count == 1 ? " holds " : " hold ") +
                 typeWord(def.columns[i].type) +
                 " in column \"" + def.columns[i].name + "\" that cannot be read (first: object " +
                 std::to_string(bad[i].first) + ")");
    sound = false;
  }
  return sound;
}

// A record id ("id" column) held by two objects of a table makes either of them unreachable.
bool checkRecordIds(sqlite3 *conn, Report &report, const TableDef &def, const std::string &label) {
  for (size_t i = 0; i < def.columns.size(); ++i) {
    if (def.columns[i].type != STV_DataType_Int || !equalsNoCase(def.columns[i].name, "id"))
      continue;
    const std::string c = columnName(i);
    int64_t shared = queryInt(conn, "SELECT count(*) FROM (SELECT 1 FROM " + dataTableName(def.id) + " WHERE " + c +
                                        " IS NOT NULL AND " + c + "<>0 GROUP BY " + c + " HAVING count(*)>1)",
                              -1);
    if (shared != 0) {
      report.fault(label + ": " + (shared < 0 ? "record ids cannot be read"
                                             : counted(shared, "record id") + (shared == 1 ? " is" : " are") +
                                                   " held by more than one object"));
      return false;
    }
  }
  return true;
}

void checkTables(sqlite3 *conn, Report &report, std::vector<TableDef> &tables) {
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
      if (isIndexedColumn(def.columns[i]) &&
          queryInt(conn, "SELECT count(*) FROM sqlite_schema WHERE type='index' AND name='" + index + "'", 0) != 1) {
        report.fault(label + ": index of column \"" + def.columns[i].name + "\" missing");
        sound = false;
      }
    }
    if (sound) sound = checkRecordIds(conn, report, def, label) && checkStoredFields(conn, report, def, label);
    if (sound) {
      int64_t objects = queryInt(conn, "SELECT count(*) FROM " + dataTableName(def.id), -1);
      report.line("  Table \"" + def.name + "\": " + counted(int64_t(def.columns.size()), "column") + ", " +
                  counted(objects, "object") + ": ok");
    }
  }
}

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

int checkConnection(sqlite3 *conn, Report &report) {
  checkIntegrity(conn, report);
  if (queryInt(conn, "SELECT count(*) FROM stv_meta WHERE key='format' AND value='1'", 0) != 1) {
    report.fault("no catalogue of this library (format 1)");
    return report.faults();
  }
  std::vector<TableDef> tables;
  checkTables(conn, report, tables);
  checkJournal(conn, report);
  return report.faults();
}

}  // namespace

}  // namespace stv

using namespace stv;

int STV_DB_Check(STV_DB *db, VELK_BUFFER *buf) {
  if (!db || !buf)
    return VELK_ERROR_INVALID;
  Report report(buf);
  report.line("Database \"" + db->path + "\"");
  int faults = 0;
  if (db->conn) {
    faults = checkConnection(db->conn.get(), report);
  } else {
    struct stat st {};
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
    faults = checkConnection(conn.get(), report);
  }
  report.line(faults ? "Result: " + std::to_string(faults) + " faults found" : "Result: ok");
  return faults ? VELK_ERROR_BAD_DATA : 0;
}
