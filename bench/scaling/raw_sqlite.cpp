// Raw SQLite doing the benchmark's work. Table and column names come from the database's
// own catalogue, so the statements run on exactly the tables the engine uses.
#include "raw_sqlite.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <map>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <strovia/column.h>

namespace bench::raw {

namespace {

// Ends the process, so callers go on without handling a return. A null db stands for errors that
// are not SQLite's own, for which what alone is printed.
void fail(sqlite3 *db, const char *what) {
  std::fprintf(stderr, "raw sqlite: %s: %s\n", what, db ? sqlite3_errmsg(db) : "");
  std::exit(1);
}

// Owns one connection for the length of a scope. Pass it by reference: a copy would hold the same
// handle and close it a second time.
struct Db {
  sqlite3 *db = nullptr;
  Db(const std::string &path, int flags) {
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK)
      fail(db, path.c_str());
  }
  ~Db() { sqlite3_close_v2(db); }
  void exec(const std::string &sql) const {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
      fail(db, sql.c_str());
  }
};

// Owns one prepared statement, under the same rule against copies as Db. Declare it after its Db,
// so that it is finalized before the connection closes.
struct Stmt {
  sqlite3_stmt *stmt = nullptr;
  Stmt(const Db &db, const std::string &sql) {
    if (sqlite3_prepare_v2(db.db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
      fail(db.db, sql.c_str());
  }
  ~Stmt() { sqlite3_finalize(stmt); }
  // False means either that the rows are used up or that the step failed; done tells the two
  // apart.
  bool row() const { return sqlite3_step(stmt) == SQLITE_ROW; }
  // Fails the benchmark when the statement ended in an error rather than after its last row.
  void done() const {
    // The error code belongs to the connection's latest call, so done has to follow the last step
    // directly, with no other statement run in between.
    if (sqlite3_errcode(sqlite3_db_handle(stmt)) != SQLITE_DONE && sqlite3_errcode(sqlite3_db_handle(stmt)) != SQLITE_OK)
      fail(sqlite3_db_handle(stmt), "statement");
  }
  // Steps through the rows left, then checks the end as done does → how many there were.
  size_t countRows() const {
    size_t n = 0;
    while (row())
      n++;
    done();
    return n;
  }
  // Steps through the rows left reading every column as text, as a program reading whole
  // records does → how many rows there were.
  size_t readRows() const {
    // Asking for the text makes SQLite fetch each column and turn numbers into text, work that
    // stepping alone would not cause. The texts themselves are dropped.
    size_t n = 0;
    const int columns = sqlite3_column_count(stmt);
    while (row()) {
      for (int c = 0; c < columns; c++)
        sqlite3_column_text(stmt, c);
      n++;
    }
    return n;
  }
  // Null for an SQL NULL. The pointer is good until the next step, reset or finalize of the
  // statement.
  const char *text(int col) const { return reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)); }
};

struct Column {
  std::string name;
  int type = 0;
};

// Maps the engine's names to the stored ones: the table is "t" plus its catalogue id, and the
// column at index i of columns is "c" plus i. The oid is not in columns, so in a SELECT * the
// column with index i stands at position i + 1.
struct Table {
  std::string name;
  std::string sqlName;  // the stored table
  std::vector<Column> columns;
  // Finds the index of a column without regard to case. An unknown name ends the benchmark, so
  // callers can use the result unchecked.
  int column(const char *name) const {
    for (size_t i = 0; i < columns.size(); i++)
      if (strcasecmp(columns[i].name.c_str(), name) == 0)
        return static_cast<int>(i);
    std::fprintf(stderr, "raw sqlite: no column %s in %s\n", name, this->name.c_str());
    std::exit(1);
  }
  // A column at index 3 gives "c3".
  std::string col(const char *name) const {
    std::string sqlColumn = "c";
    sqlColumn += std::to_string(column(name));
    return sqlColumn;
  }
};

// Takes two catalogue queries: the table's id by its lower-cased name, then its columns. A name
// that is not in the catalogue ends the benchmark.
Table tableOf(const Db &db, const char *name) {
  Table table;
  table.name = name;
  Stmt find(db, "SELECT id FROM stv_tables WHERE lname=lower(?)");
  sqlite3_bind_text(find.stmt, 1, name, -1, SQLITE_STATIC);
  if (!find.row())
    fail(nullptr, name);
  long id = sqlite3_column_int64(find.stmt, 0);
  table.sqlName = "t" + std::to_string(id);
  // The order by pos matters, since a column's index in this list becomes the number in its stored
  // name.
  Stmt cols(db, "SELECT name, type FROM stv_columns WHERE tab=" + std::to_string(id) + " ORDER BY pos");
  while (cols.row())
    table.columns.push_back(Column{cols.text(0) ? cols.text(0) : "", sqlite3_column_int(cols.stmt, 1)});
  return table;
}

const char *tableName(int tableType) { return BE_Book_GetTableName(nullptr, tableType); }

// The book's tables in the dump's order.
std::vector<Table> bookTables(const Db &db) {
  // The list of types has no length; BE_BOOK_TABLE_TYPE_END closes it.
  std::vector<Table> tables;
  const int *types = BE_Book_GetTableIdList(nullptr);
  for (int i = 0; types[i] != BE_BOOK_TABLE_TYPE_END; i++)
    tables.push_back(tableOf(db, tableName(types[i])));
  return tables;
}

// Serves element text as well as the name attribute of columns, hence the double quote. An
// apostrophe may stay as it is because the attributes are written in double quotes.
void appendEscaped(std::string &out, const char *text) {
  for (const char *p = text; *p; p++) {
    switch (*p) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    default: out += *p;
    }
  }
}

// The high half of each byte comes first, so the byte 0xa5 becomes "a5".
void appendHex(std::string &out, const unsigned char *bytes, int n) {
  static const char digits[] = "0123456789abcdef";
  for (int i = 0; i < n; i++) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
}


// A column of the current row that is no text, as the dump writes it (NULL as nothing, an
// integer in digits, bytes in hexadecimal) → the column's text, NULL when it was written.
const char *appendUnlessText(std::string &out, sqlite3_stmt *stmt, int col) {
  // Null tells the caller that the field is finished, and for SQL NULL nothing was added. A
  // floating-point column takes the default branch and comes back as text, like a string.
  switch (sqlite3_column_type(stmt, col)) {
  case SQLITE_NULL:
    return nullptr;
  case SQLITE_INTEGER:
    out += std::to_string(sqlite3_column_int64(stmt, col));
    return nullptr;
  case SQLITE_BLOB:
    appendHex(out, static_cast<const unsigned char *>(sqlite3_column_blob(stmt, col)), sqlite3_column_bytes(stmt, col));
    return nullptr;
  default:
    return reinterpret_cast<const char *>(sqlite3_column_text(stmt, col));
  }
}

// The type is the one from the engine's catalogue, not SQLite's storage class. Only strings are
// escaped. A timestamp of 14 characters gets a dash after the eighth: "20240315123045" becomes
// "20240315-123045".
void appendField(std::string &out, sqlite3_stmt *stmt, int col, int type) {
  const char *text = appendUnlessText(out, stmt, col);
  if (text == nullptr) return;
  if (type == STV_DataType_String) {
    appendEscaped(out, text);
  } else if (type == STV_DataType_Timestamp && std::strlen(text) == 14) {
    out.append(text, 8);
    out += '-';
    out += text + 8;
  } else {
    out += text;
  }
}

}  // namespace

// Writes the tables one after another as XML and returns the bytes that fwrite reports as written.
// Each record is put together in line first and written in one piece; line is reused to save
// allocations.
size_t dump(const std::string &dbPath, const std::string &outPath) {
  Db db(dbPath, SQLITE_OPEN_READONLY);
  FILE *out = std::fopen(outPath.c_str(), "w");
  if (!out)
    fail(nullptr, outPath.c_str());
  size_t bytes = 0;
  auto write = [&](const std::string &text) {
    bytes += std::fwrite(text.data(), 1, text.size(), out);
  };
  write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<brindor>\n");
  // One read transaction around all tables, so that the dump shows a single state of the book even
  // if another connection writes meanwhile.
  db.exec("BEGIN");
  std::string line;
  for (const Table &table : bookTables(db)) {
    write("<table name=\"" + table.name + "\">\n");
    Stmt rows(db, "SELECT * FROM " + table.sqlName + " ORDER BY oid");
    while (rows.row()) {
      // Position 0 holds the oid, which becomes the object's id; the named columns follow from
      // position 1.
      line = "  <object id=\"" + std::to_string(sqlite3_column_int64(rows.stmt, 0)) + "\">\n";
      for (size_t i = 0; i < table.columns.size(); i++) {
        line += "    <column name=\"";
        appendEscaped(line, table.columns[i].name.c_str());
        line += "\">";
        appendField(line, rows.stmt, static_cast<int>(i) + 1, table.columns[i].type);
        line += "</column>\n";
      }
      line += "  </object>\n";
      write(line);
    }
    write("</table>\n");
  }
  db.exec("COMMIT");
  write("</brindor>\n");
  std::fclose(out);
  return bytes;
}

// The type says which member counts: i for SQLITE_INTEGER, bytes for text and blobs, neither for
// NULL.
struct Value {
  int type = SQLITE_NULL;
  sqlite3_int64 i = 0;
  std::string bytes;
};

// Rows held in memory, so that a later insert can be timed without reading the source file.
// Whoever gets one from readRows or readRowsFrom owns it and gives it back through freeRows.
struct RowSet {
  std::vector<std::string> tablesSql;   // CREATE statements of the data tables
  std::vector<std::string> indexesSql;  // and of their indexes, built after the rows
  struct TableRows {
    std::string sqlName;
    size_t columns = 0;  // oid included
    // All rows lie in one flat list, one after the other. With 5 columns, row 2 takes the entries
    // 10 to 14, and loops over rows advance by columns.
    std::vector<Value> values;
  };
  std::vector<TableRows> tables;
};

namespace {

// The rows of the table from oid firstOid on, every column held.
RowSet::TableRows tableRows(const Db &db, const Table &table, sqlite3_int64 firstOid = 0) {
  RowSet::TableRows t;
  t.sqlName = table.sqlName;
  t.columns = table.columns.size() + 1;
  // The order by oid makes the rows go back in ascending order, as they are stored in the source.
  Stmt all(db, "SELECT * FROM " + table.sqlName + " WHERE oid >= " + std::to_string(firstOid) + " ORDER BY oid");
  while (all.row()) {
    for (size_t c = 0; c < t.columns; c++) {
      Value v;
      v.type = sqlite3_column_type(all.stmt, static_cast<int>(c));
      if (v.type == SQLITE_INTEGER)
        v.i = sqlite3_column_int64(all.stmt, static_cast<int>(c));
      else if (v.type != SQLITE_NULL)
        v.bytes.assign(static_cast<const char *>(sqlite3_column_blob(all.stmt, static_cast<int>(c))),
                       static_cast<size_t>(sqlite3_column_bytes(all.stmt, static_cast<int>(c))));
      t.values.push_back(std::move(v));
    }
  }
  return t;
}

// Binds the values of row r (its columns from the first slot on) to the statement.
void bindRow(const Stmt &stmt, const RowSet::TableRows &t, size_t r, const std::vector<size_t> &columns) {
  // Here r is the offset of the row's first value, not a row number. SQLITE_STATIC makes SQLite
  // use the held bytes without copying them, so the row set must stay unchanged until the
  // statement has been stepped.
  for (size_t i = 0; i < columns.size(); i++) {
    const Value &v = t.values[r + columns[i]];
    const int slot = static_cast<int>(i) + 1;
    if (v.type == SQLITE_INTEGER)
      sqlite3_bind_int64(stmt.stmt, slot, v.i);
    else if (v.type == SQLITE_TEXT)
      sqlite3_bind_text(stmt.stmt, slot, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_STATIC);
    else if (v.type == SQLITE_BLOB)
      sqlite3_bind_blob(stmt.stmt, slot, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_STATIC);
    else
      sqlite3_bind_null(stmt.stmt, slot);
  }
}

std::vector<size_t> allColumns(size_t n) {
  std::vector<size_t> columns(n);
  for (size_t c = 0; c < n; c++) columns[c] = c;
  return columns;
}

// A table with 3 columns gives "VALUES(?,?,?)". The first mark stands for the oid, which each
// table has. Without a column list the values must come in the stored column order.
std::string insertSql(const RowSet::TableRows &t) {
  std::string sql = "INSERT INTO " + t.sqlName + " VALUES(?";
  for (size_t c = 1; c < t.columns; c++)
    sql += ",?";
  return sql + ")";
}

}  // namespace

// Reads the whole book: the schema statements first, then the rows of each table.
RowSet *readRows(const std::string &dbPath) {
  Db db(dbPath, SQLITE_OPEN_READONLY);
  auto *rows = new RowSet;
  {
    // Indexes that SQLite makes itself for a constraint have no sql and are left out, since
    // creating the table brings them back. The pattern takes names that start with "t" and a
    // digit.
    Stmt schema(db, "SELECT type, sql FROM sqlite_schema WHERE sql IS NOT NULL AND (name GLOB 't[0-9]*')");
    while (schema.row())
      (std::strcmp(schema.text(0), "index") == 0 ? rows->indexesSql : rows->tablesSql).push_back(schema.text(1));
  }
  for (const Table &table : bookTables(db))
    rows->tables.push_back(tableRows(db, table));
  return rows;
}

// Holds the rows of a single table and no schema statements. That is the form importRows expects,
// which looks at the first table of the set only.
RowSet *readRowsFrom(const std::string &dbPath, int tableType, long long firstOid) {
  Db db(dbPath, SQLITE_OPEN_READONLY);
  auto *rows = new RowSet;
  rows->tables.push_back(tableRows(db, tableOf(db, tableName(tableType)), firstOid));
  return rows;
}

long long lastOid(const std::string &dbPath, int tableType) {
  Db db(dbPath, SQLITE_OPEN_READONLY);
  // An empty table gives 0. Adding 1 to the result gives a firstOid with which readRowsFrom takes
  // just the rows added later.
  Stmt last(db, "SELECT coalesce(max(oid), 0) FROM " + tableOf(db, tableName(tableType)).sqlName);
  return last.row() ? sqlite3_column_int64(last.stmt, 0) : 0;
}

// Adds the rows whose key is not stored yet. It finds the range the new rows cover in the first
// key column, loads the stored keys of that range into a set, and inserts each row whose key the
// set does not hold. The return value counts the rows inserted, not those skipped.
size_t importRows(const RowSet &rows, const std::string &dbPath, int tableType,
                  std::initializer_list<const char *> keyColumns, const char *ownerColumn) {
  Db db(dbPath, SQLITE_OPEN_READWRITE);
  db.exec("PRAGMA synchronous=FULL");
  const Table table = tableOf(db, tableName(tableType));
  const RowSet::TableRows &t = rows.tables.at(0);
  std::vector<size_t> keys;
  std::string select = "SELECT ";
  for (const char *key : keyColumns) {
    keys.push_back(static_cast<size_t>(table.column(key)) + 1);  // the oid comes first
    select += keys.size() > 1 ? ", " : "";
    select += table.col(key);
  }
  // The key of a row: its key columns' texts, each closed by a zero byte.
  auto keyOf = [&](size_t r) {
    // The closing zero bytes keep the columns apart: "ab" with "c" and "a" with "bc" would
    // otherwise give the same key. An SQL NULL counts as an empty text, just as in the keys read
    // from the database below.
    std::string key;
    for (size_t c : keys) {
      const Value &v = t.values[r + c];
      key += v.type == SQLITE_INTEGER ? std::to_string(v.i) : v.bytes;
      key += '\0';
    }
    return key;
  };
  // The range of the first key column over the rows to import.
  const Value *low = nullptr, *high = nullptr;
  // Compares the bytes only, and integers leave those empty, so the first key column has to hold
  // text. std::string compares byte by byte, as SQLite's default text order does. With no rows,
  // low stays null and nothing is inserted.
  for (size_t r = 0; r < t.values.size(); r += t.columns) {
    const Value &v = t.values[r + keys[0]];
    if (!low || v.bytes < low->bytes) low = &v;
    if (!high || v.bytes > high->bytes) high = &v;
  }
  size_t inserted = 0;
  // IMMEDIATE takes the write lock before the stored keys are read. No other connection can add a
  // row between that reading and the inserts.
  db.exec("BEGIN IMMEDIATE");
  if (low) {
    // The stored rows of that range, read once through the first key column's index.
    std::unordered_set<std::string> stored;
    {
      std::string where = table.col(keyColumns.begin()[0]) + " BETWEEN ?1 AND ?2";
      if (ownerColumn) where += " AND " + table.col(ownerColumn) + "=?3";
      Stmt range(db, select + " FROM " + table.sqlName + " WHERE " + where);
      sqlite3_bind_text(range.stmt, 1, low->bytes.data(), static_cast<int>(low->bytes.size()), SQLITE_STATIC);
      sqlite3_bind_text(range.stmt, 2, high->bytes.data(), static_cast<int>(high->bytes.size()), SQLITE_STATIC);
      if (ownerColumn) {
        // The owner of every imported row: stored rows of another owner never match them.
        const size_t owner = static_cast<size_t>(table.column(ownerColumn)) + 1;  // the oid comes first
        // The query takes one owner, that of the first row. A row of another owner would be
        // compared with the wrong stored rows, so it ends the benchmark, as does an owner that is
        // no integer.
        for (size_t r = 0; r < t.values.size(); r += t.columns)
          if (t.values[r + owner].i != t.values[owner].i || t.values[r + owner].type != SQLITE_INTEGER)
            fail(nullptr, "imported rows of more than one owner");
        sqlite3_bind_int64(range.stmt, 3, t.values[owner].i);
      }
      while (range.row()) {
        std::string key;
        for (size_t c = 0; c < keys.size(); c++) {
          const char *text = range.text(static_cast<int>(c));
          // Must build exactly the text that keyOf builds, or stored rows would not be recognised.
          // An integer comes back from SQLite as the same digits that std::to_string gives.
          key += text ? text : "";
          key += '\0';
        }
        stored.insert(std::move(key));
      }
      // An error while reading would leave the set short and let duplicates in, so the end of the
      // rows is checked before the first insert.
      range.done();
    }
    Stmt insert(db, insertSql(t));
    const std::vector<size_t> columns = allColumns(t.columns);
    // Read within the write transaction, so the ids counted up from here stay free. If the highest
    // stored oid is 500, the inserted rows get 501, 502 and so on.
    const sqlite3_int64 nextOid = [&] {
      Stmt last(db, "SELECT coalesce(max(oid), 0) + 1 FROM " + table.sqlName);
      return last.row() ? sqlite3_column_int64(last.stmt, 0) : 1;
    }();
    for (size_t r = 0; r < t.values.size(); r += t.columns) {
      // The set takes in each new key as well, so of two equal rows in the import only the first
      // is inserted.
      if (!stored.insert(keyOf(r)).second)
        continue;
      bindRow(insert, t, r, columns);
      // Has to come after bindRow, which fills slot 1 with the oid the row had in its source.
      sqlite3_bind_int64(insert.stmt, 1, nextOid + static_cast<sqlite3_int64>(inserted));  // a fresh id
      if (sqlite3_step(insert.stmt) != SQLITE_DONE)
        fail(db.db, "insert");
      // A statement must be reset before it takes new bindings and runs again.
      sqlite3_reset(insert.stmt);
      inserted++;
    }
  }
  db.exec("COMMIT");
  return inserted;
}

void freeRows(RowSet *rows) { delete rows; }

namespace {

// Every held row inserted into its table (within the caller's transaction) → rows inserted.
size_t insertAll(const Db &db, const RowSet &rows) {
  // One prepared statement per table serves all of its rows. Unlike importRows, this keeps the
  // oids as held, so references between rows stay valid.
  size_t loaded = 0;
  for (const RowSet::TableRows &t : rows.tables) {
    Stmt insert(db, insertSql(t));
    const std::vector<size_t> columns = allColumns(t.columns);
    for (size_t r = 0; r < t.values.size(); r += t.columns) {
      bindRow(insert, t, r, columns);
      if (sqlite3_step(insert.stmt) != SQLITE_DONE)
        fail(db.db, "insert");
      sqlite3_reset(insert.stmt);
      loaded++;
    }
  }
  return loaded;
}

// A new file with the book's settings (WAL, synchronous writes) and its tables.
void createFile(const Db &db, const RowSet &rows) {
  // The WAL mode is kept in the file, whereas synchronous holds for this connection alone, which
  // is why insertRows sets it again. The indexes are left to the caller.
  db.exec("PRAGMA journal_mode=WAL");
  db.exec("PRAGMA synchronous=FULL");
  for (const std::string &sql : rows.tablesSql)
    db.exec(sql);
}

}  // namespace

namespace {

// A CSV field of the column of the current row.
void appendCsvField(std::string &out, sqlite3_stmt *stmt, int col) {
  // Fields that appendUnlessText writes itself, digits and hexadecimal, hold no character that
  // needs quoting. A text with a comma, quote or line break is put in quotes and its own quotes
  // doubled: a "b", c becomes "a ""b"", c".
  const char *text = appendUnlessText(out, stmt, col);
  if (text == nullptr) return;
  if (std::strpbrk(text, ",\"\r\n") == nullptr) {
    out += text;
    return;
  }
  out += '"';
  for (const char *p = text; *p; p++) {
    if (*p == '"') out += '"';
    out += *p;
  }
  out += '"';
}

}  // namespace

// Writes a CSV file per table and two scripts for the sqlite3 shell, and returns the path of the
// load script. csv-schema.sql has to run first: .import would otherwise create a missing table
// itself and take its column names from the first line.
std::string writeCsvLoad(const std::string &dbPath, const std::string &folder, size_t *rowCount) {
  Db db(dbPath, SQLITE_OPEN_READONLY);
  std::vector<std::string> tablesSql, indexesSql;
  {
    Stmt schema(db, "SELECT type, sql FROM sqlite_schema WHERE sql IS NOT NULL AND (name GLOB 't[0-9]*')");
    while (schema.row())
      (std::strcmp(schema.text(0), "index") == 0 ? indexesSql : tablesSql).push_back(schema.text(1));
  }
  // Stands in the schema script, outside the load's transaction, because SQLite cannot switch to
  // WAL inside one.
  std::string schema = "PRAGMA journal_mode=WAL;\n";
  for (const std::string &sql : tablesSql) schema += sql + ";\n";
  std::string script = "PRAGMA synchronous=FULL;\nBEGIN IMMEDIATE;\n";
  *rowCount = 0;
  db.exec("BEGIN");
  std::string line;
  for (const Table &table : bookTables(db)) {
    const std::string csv = folder + "/" + table.sqlName + ".csv";
    FILE *out = std::fopen(csv.c_str(), "w");
    if (!out) fail(nullptr, csv.c_str());
    // No header line is written: for a table that exists, .import takes every line as data.
    Stmt rows(db, "SELECT * FROM " + table.sqlName + " ORDER BY oid");
    const int columns = sqlite3_column_count(rows.stmt);
    while (rows.row()) {
      line.clear();
      for (int c = 0; c < columns; c++) {
        if (c) line += ',';
        appendCsvField(line, rows.stmt, c);
      }
      line += '\n';
      std::fwrite(line.data(), 1, line.size(), out);
      ++*rowCount;
    }
    std::fclose(out);
    script += ".import --csv " + csv + " " + table.sqlName + "\n";
  }
  db.exec("COMMIT");
  // The indexes are created after the imports, so each is built in one go instead of growing with
  // every row, yet within the same transaction.
  for (const std::string &sql : indexesSql) script += sql + ";\n";
  script += "COMMIT;\n";
  auto writeText = [](const std::string &path, const std::string &text) {
    FILE *out = std::fopen(path.c_str(), "w");
    if (!out) fail(nullptr, path.c_str());
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
  };
  writeText(folder + "/csv-schema.sql", schema);
  writeText(folder + "/csv-load.sql", script);
  return folder + "/csv-load.sql";
}

// Makes the empty file with its indexes in place, so rows that insertRows adds later pay for
// keeping the indexes up to date.
void createTables(const RowSet &rows, const std::string &newDbPath) {
  Db db(newDbPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  createFile(db, rows);
  for (const std::string &sql : rows.indexesSql)
    db.exec(sql);
}

size_t insertRows(const RowSet &rows, const std::string &dbPath) {
  Db db(dbPath, SQLITE_OPEN_READWRITE);
  db.exec("PRAGMA synchronous=FULL");
  db.exec("BEGIN IMMEDIATE");
  const size_t inserted = insertAll(db, rows);
  db.exec("COMMIT");
  return inserted;
}

namespace {

// cents_sum(amount): the exact sum of stored decimal texts ("-12.50", "3") in whole cents, as
// fast as SQLite sums anything exactly: each text is read straight into a 64-bit integer of
// cents and added as one (no floating point, no big numbers). A text with more than two
// decimals or that is no decimal fails the statement, as does an overflow: the floor then
// could not have computed what the engine computes.
struct CentsSum {
  // SQLite hands out this memory zeroed at the first row of each group, so it needs no
  // constructor. Once bad is set it stays set, and centsFinal then reports an error instead of a
  // sum.
  sqlite3_int64 cents;
  int bad;
};

// Reads an optional sign, then digits with at most one point or comma. "-12.50" gives -1250, and
// "12.5" gives 1250. The result in cents counts only when the function returns true.
bool parseCents(const unsigned char *p, int n, sqlite3_int64 *cents) {
  const unsigned char *end = p + n;
  bool negative = p < end && *p == '-';
  if (negative || (p < end && *p == '+'))
    ++p;
  sqlite3_int64 v = 0;
  // -1 means that no separator has been seen yet; from 0 on it counts the digits after it. A
  // second separator falls through to the digit test and is refused.
  int decimals = -1;
  bool digits = false;
  for (; p < end; ++p) {
    if ((*p == '.' || *p == ',') && decimals < 0) {
      decimals = 0;
      continue;
    }
    // A third decimal is refused even when it is a zero, so "1.000" fails.
    if (*p < '0' || *p > '9' || decimals == 2)
      return false;
    if (__builtin_mul_overflow(v, 10, &v) || __builtin_add_overflow(v, *p - '0', &v))
      return false;
    digits = true;
    if (decimals >= 0)
      ++decimals;
  }
  // Fills up the missing decimals: "3" is multiplied by 10 twice and becomes 300, "12.5" once.
  for (int d = decimals < 0 ? 0 : decimals; d < 2; ++d)
    if (__builtin_mul_overflow(v, 10, &v))
      return false;
  *cents = negative ? -v : v;
  // False for an empty text, a lone sign or a lone point, which pass the loop without a digit.
  return digits;
}

// NULL amounts are skipped, as SQLite's own sum does. The context is null when memory runs out.
void centsStep(sqlite3_context *ctx, int, sqlite3_value **argv) {
  auto *sum = static_cast<CentsSum *>(sqlite3_aggregate_context(ctx, sizeof(CentsSum)));
  if (sum == nullptr || sqlite3_value_type(argv[0]) == SQLITE_NULL)
    return;
  const unsigned char *text = sqlite3_value_text(argv[0]);
  sqlite3_int64 cents = 0;
  // The addition runs only after a successful parse. An overflow of the sum sets the same mark as
  // a malformed text.
  if (!parseCents(text, sqlite3_value_bytes(argv[0]), &cents) || __builtin_add_overflow(sum->cents, cents, &sum->cents))
    sum->bad = 1;
}

void centsFinal(sqlite3_context *ctx) {
  // A size of 0 makes no new context, so the pointer is null when no amount was ever stepped, and
  // the sum is then 0.
  auto *sum = static_cast<CentsSum *>(sqlite3_aggregate_context(ctx, 0));
  if (sum && sum->bad)
    sqlite3_result_error(ctx, "cents_sum: an amount is no decimal of at most two decimals", -1);
  else
    sqlite3_result_int64(ctx, sum ? sum->cents : 0);
}

// The database with cents_sum() known to it.
void addCentsSum(const Db &db) {
  // A function belongs to the connection it is registered on, so this has to run before a
  // statement using cents_sum is prepared there.
  sqlite3_create_function_v2(db.db, "cents_sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, centsStep,
                             centsFinal, nullptr);
}

std::string exactCents(const std::string &column) { return "cents_sum(" + column + ")"; }

}  // namespace

namespace {

// Runs the statements, each with the transaction's id bound, in one write transaction with
// synchronous writes → rows changed.
size_t writeOfTransaction(const std::string &dbPath, unsigned transactionId, const std::vector<std::string> &sqls,
                          const char *text) {
  // SQLITE_OPEN_NOMUTEX turns off the connection's own locking, which is fine because it stays
  // within this call and its thread.
  Db db(dbPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
  db.exec("PRAGMA synchronous=FULL");
  db.exec("BEGIN IMMEDIATE");
  size_t changed = 0;
  for (const std::string &sql : sqls) {
    Stmt stmt(db, sql);
    int at = 1;
    // With a text, the first mark takes it and the second the id; without one, the id is the
    // first. The statements must place their marks in that order.
    if (text) sqlite3_bind_text(stmt.stmt, at++, text, -1, SQLITE_STATIC);
    sqlite3_bind_int64(stmt.stmt, at, transactionId);
    // Runs the statement to its end and checks for errors. sqlite3_changes below reports on the
    // latest change alone, so it is added up after each statement.
    stmt.countRows();
    changed += static_cast<size_t>(sqlite3_changes(db.db));
  }
  db.exec("COMMIT");
  return changed;
}

}  // namespace

// Uses this read-only connection to look up the stored names and leaves the update to a second
// connection. An id that is not in the table gives 0.
size_t changeMemo(const std::string &dbPath, unsigned transactionId, const char *memo) {
  Db db(dbPath, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
  const Table transactions = tableOf(db, tableName(BE_BOOK_TABLE_TYPE_TRANSACTION));
  return writeOfTransaction(dbPath, transactionId,
                            {"UPDATE " + transactions.sqlName + " SET " + transactions.col("memo") + "=? WHERE " +
                             transactions.col("id") + "=?"},
                            memo);
}

// The splits go before the transaction they refer to, both in one write transaction. Deleting a
// transaction with two splits returns 3.
size_t deleteTransaction(const std::string &dbPath, unsigned transactionId) {
  Db db(dbPath, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
  const Table transactions = tableOf(db, tableName(BE_BOOK_TABLE_TYPE_TRANSACTION));
  const Table splits = tableOf(db, tableName(BE_BOOK_TABLE_TYPE_SPLIT));
  return writeOfTransaction(dbPath, transactionId,
                            {"DELETE FROM " + splits.sqlName + " WHERE " + splits.col("transactionId") + "=?",
                             "DELETE FROM " + transactions.sqlName + " WHERE " + transactions.col("id") + "=?"},
                            nullptr);
}

// Returns the number of accounts that have splits; the sums are computed but not handed out.
// Amounts are added without regard to their commodity.
size_t sumsPerAccount(const std::string &dbPath) {
  Db db(dbPath, SQLITE_OPEN_READONLY);
  addCentsSum(db);
  Table splits = tableOf(db, tableName(BE_BOOK_TABLE_TYPE_SPLIT));
  Stmt sums(db, "SELECT " + splits.col("accountId") + ", " + exactCents(splits.col("amount")) + " FROM " +
                    splits.sqlName + " GROUP BY 1");
  return sums.countRows();
}

size_t monthSumsOfAccounts(const std::string &dbPath, const char *accountPattern, const char *commodityCode) {
  // A null pattern becomes an empty list, which means all accounts. The explicit vector types pick
  // the overload below; a plain pointer would lead back here.
  if (accountPattern == nullptr)
    return monthSumsOfAccounts(dbPath, std::vector<std::string>(), commodityCode);
  return monthSumsOfAccounts(dbPath, std::vector<std::string>{accountPattern}, commodityCode);
}

size_t monthSumsOfAccounts(const std::string &dbPath, const std::vector<std::string> &accountPatterns,
                           const char *commodityCode) {
  Db db(dbPath, SQLITE_OPEN_READONLY);
  addCentsSum(db);
  Table splits = tableOf(db, tableName(BE_BOOK_TABLE_TYPE_SPLIT));
  Table transactions = tableOf(db, tableName(BE_BOOK_TABLE_TYPE_TRANSACTION));
  Table commodities = tableOf(db, tableName(BE_BOOK_TABLE_TYPE_COMMODITY));
  Table accounts = tableOf(db, tableName(BE_BOOK_TABLE_TYPE_ACCOUNT));
  // The accounts' paths, for the pattern: a recursive query over the parent ids.
  std::string paths = "WITH RECURSIVE path(id, p) AS (SELECT " + accounts.col("id") + ", " + accounts.col("name") +
                      " FROM " + accounts.sqlName + " WHERE " + accounts.col("parentId") + "=0 UNION ALL SELECT a." +
                      accounts.col("id") + ", path.p || '/' || a." + accounts.col("name") + " FROM " +
                      accounts.sqlName + " a JOIN path ON a." + accounts.col("parentId") + "=path.id) ";
  // The first six characters of a date written year first are its year and month: "20240315" gives
  // "202403".
  std::string sql = paths + "SELECT substr(t." + transactions.col("date") + ", 1, 6), " +
                    exactCents("s." + splits.col("amount")) + " FROM " + splits.sqlName + " s JOIN " +
                    transactions.sqlName + " t ON t." + transactions.col("id") + "=s." +
                    splits.col("transactionId") + " WHERE s." + splits.col("commodityId") + "=(SELECT " +
                    commodities.col("id") + " FROM " + commodities.sqlName + " WHERE " + commodities.col("code") +
                    "=?1)";
  if (!accountPatterns.empty()) {
    // Starting with the false condition 0 lets each pattern be added with OR. The commodity code
    // has parameter 1, so two patterns give "WHERE 0 OR p GLOB ?2 OR p GLOB ?3". An account that
    // matches both is still counted once, because of the IN.
    sql += " AND s." + splits.col("accountId") + " IN (SELECT id FROM path WHERE 0";
    for (size_t i = 0; i < accountPatterns.size(); i++)
      sql += " OR p GLOB ?" + std::to_string(i + 2);
    sql += ")";
  }
  sql += " GROUP BY 1";
  Stmt sums(db, sql);
  sqlite3_bind_text(sums.stmt, 1, commodityCode, -1, SQLITE_STATIC);
  for (size_t i = 0; i < accountPatterns.size(); i++)
    sqlite3_bind_text(sums.stmt, static_cast<int>(i + 2), accountPatterns[i].c_str(), -1, SQLITE_STATIC);
  return sums.countRows();
}

// Both dates are included. They are compared as text and so must be written in the form in which
// the table stores them. The result has one row per split, with its transaction's columns
// repeated.
size_t splitsOfDates(const std::string &dbPath, const char *firstDate, const char *lastDate) {
  Db db(dbPath, SQLITE_OPEN_READONLY);
  Table splits = tableOf(db, tableName(BE_BOOK_TABLE_TYPE_SPLIT));
  Table transactions = tableOf(db, tableName(BE_BOOK_TABLE_TYPE_TRANSACTION));
  Stmt select(db, "SELECT s.*, t.* FROM " + transactions.sqlName + " t JOIN " + splits.sqlName + " s ON s." +
                      splits.col("transactionId") + "=t." + transactions.col("id") + " WHERE t." +
                      transactions.col("date") + " BETWEEN ? AND ?");
  sqlite3_bind_text(select.stmt, 1, firstDate, -1, SQLITE_STATIC);
  sqlite3_bind_text(select.stmt, 2, lastDate, -1, SQLITE_STATIC);
  return select.readRows();
}

size_t rowsOfTables(const std::string &dbPath, std::initializer_list<int> tableTypes) {
  Db db(dbPath, SQLITE_OPEN_READONLY);
  size_t n = 0;
  for (int type : tableTypes) {
    Table table = tableOf(db, tableName(type));
    Stmt all(db, "SELECT * FROM " + table.sqlName);
    n += all.readRows();
  }
  return n;
}

// Adds up the rows of the two tables; the balances are not joined to their accounts.
size_t accountsWithBalances(const std::string &dbPath) {
  return rowsOfTables(dbPath, {BE_BOOK_TABLE_TYPE_ACCOUNT, BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE});
}

// Keeps a connection and its prepared statements open over many queries. The order of the members
// matters: journalSql reads splits and transactions while the statements are being initialised,
// and on destruction the statements go before the connection.
struct Reader {
  Db db;
  Table splits, transactions;
  Stmt journal, journalPart, splitRange;
  Reader(const std::string &path, int cacheKiB, long long mmapBytes)
      : db(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX), splits(tableOf(db, tableName(BE_BOOK_TABLE_TYPE_SPLIT))),
        transactions(tableOf(db, tableName(BE_BOOK_TABLE_TYPE_TRANSACTION))), journal(db, journalSql()),
        journalPart(db, journalSql() + " AND own.oid >= ? AND own.oid < ?"),
        splitRange(db, "SELECT min(oid), max(oid) FROM " + splits.sqlName + " WHERE " + splits.col("accountId") + "=?") {
    // A negative cache_size is a size in KiB, a positive one a number of pages; so 2048 is sent as
    // -2048.
    db.exec("PRAGMA cache_size=-" + std::to_string(cacheKiB));
    db.exec("PRAGMA mmap_size=" + std::to_string(mmapBytes));
  }
  // Every column of the transaction and of each of its splits per row of the join (the
  // transaction's read at its first row only).
  std::string journalSql() const {
    // Here own runs over the account's splits, t is the transaction of each, and s runs over all
    // splits of that transaction. In SQLite, CROSS JOIN fixes this nesting, so the rows of one
    // transaction arrive together, which readJournalRows relies on. A transaction with two splits,
    // one of them on the account, gives two rows.
    std::string sql = "SELECT t.oid";
    for (size_t i = 0; i < transactions.columns.size(); i++)
      sql.append(", t.c").append(std::to_string(i));
    sql.append(", s.oid");
    for (size_t i = 0; i < splits.columns.size(); i++)
      sql.append(", s.c").append(std::to_string(i));
    sql.append(" FROM ").append(splits.sqlName).append(" own CROSS JOIN ").append(transactions.sqlName);
    sql.append(" t ON t.").append(transactions.col("id")).append("=own.").append(splits.col("transactionId"));
    sql.append(" CROSS JOIN ").append(splits.sqlName).append(" s ON s.").append(splits.col("transactionId"));
    sql.append("=t.").append(transactions.col("id")).append(" WHERE own.").append(splits.col("accountId"));
    return sql.append("=?");
  }
};

// The caller owns the reader and ends it with closeReader.
Reader *openReader(const std::string &dbPath, int cacheKiB, long long mmapBytes) {
  return new Reader(dbPath, cacheKiB, mmapBytes);
}

void closeReader(Reader *reader) { delete reader; }

namespace {

// Steps the journal statement (bound), reading every column of each row → rows read.
size_t readJournalRows(Reader &reader, const Stmt &journal) {
  sqlite3_stmt *stmt = journal.stmt;
  const int columns = sqlite3_column_count(stmt);
  // Position 0 is the transaction's oid. If transactions have 10 columns, they stand at 1 to 10
  // and the split's oid at 11.
  const int splitFirst = 1 + static_cast<int>(reader.transactions.columns.size());
  size_t n = 0, bytes = 0;
  sqlite3_int64 transaction = 0;
  auto take = [&](int first, int last) {
    for (int c = first; c < last; c++) {
      // The type is asked for before the text, because a conversion to text can change what SQLite
      // reports as the type.
      const int type = sqlite3_column_type(stmt, c);
      if (type == SQLITE_INTEGER)
        bytes += static_cast<size_t>(sqlite3_column_int64(stmt, c) != 0);
      else if (type != SQLITE_NULL && sqlite3_column_text(stmt, c))
        bytes += static_cast<size_t>(sqlite3_column_bytes(stmt, c));
    }
  };
  while (journal.row()) {
    // A transaction's columns once, at its first split.
    if (sqlite3_column_int64(stmt, 0) != transaction) {
      // Comparing with the previous row alone is enough, since a transaction's rows follow each
      // other. The start value 0 stands for no transaction yet.
      transaction = sqlite3_column_int64(stmt, 0);
      take(1, splitFirst);
    }
    take(splitFirst, columns);
    n++;
  }
  journal.done();
  // Makes the result depend on what was read. A non-zero integer adds 1 and a text its length, so
  // rows with nothing but NULLs, zeros and empty texts would give 0.
  return bytes ? n : 0;
}

}  // namespace

size_t journalOfAccount(Reader &reader, unsigned accountId) {
  // The statement may still be standing on its last run, and SQLite refuses new bindings until it
  // is reset.
  sqlite3_reset(reader.journal.stmt);
  sqlite3_bind_int64(reader.journal.stmt, 1, accountId);
  return readJournalRows(reader, reader.journal);
}

// Divides the account's journal by the oids of its splits and reads the parts in parallel, one
// thread per reader. Connections are opened without a mutex, so each reader must be used by one
// thread at a time. The list of readers must not be empty.
size_t journalOfAccountInParts(const std::vector<Reader *> &readers, unsigned accountId, int parts) {
  Reader &first = *readers.front();
  sqlite3_reset(first.splitRange.stmt);
  sqlite3_bind_int64(first.splitRange.stmt, 1, accountId);
  if (!first.splitRange.row()) return 0;
  // An aggregate without GROUP BY returns a row even when the account has no splits. Both values
  // are then NULL and read as 0, so the parts cover oid 0 alone.
  const sqlite3_int64 lowest = sqlite3_column_int64(first.splitRange.stmt, 0);
  const sqlite3_int64 width = sqlite3_column_int64(first.splitRange.stmt, 1) - lowest + 1;
  // Ends the read, so the first connection does not hold it open while the parts are read.
  sqlite3_reset(first.splitRange.stmt);
  std::atomic<int> nextPart{0};
  std::atomic<size_t> rows{0};
  auto readParts = [&](Reader *reader) {
    sqlite3_stmt *stmt = reader->journalPart.stmt;
    // Each thread takes the next free part, so a quick one reads more parts and a slow part does
    // not hold up the rest. The atomic counter hands out each part once.
    for (int part = nextPart++; part < parts; part = nextPart++) {
      sqlite3_reset(stmt);
      sqlite3_bind_int64(stmt, 1, accountId);
      // The lower bound is included and the upper is not, so neighbouring parts meet without gap
      // or overlap. With oids 100 to 199 and 3 parts, the bounds are 100, 133, 166 and 200.
      sqlite3_bind_int64(stmt, 2, lowest + width * part / parts);
      sqlite3_bind_int64(stmt, 3, lowest + width * (part + 1) / parts);
      rows += readJournalRows(*reader, reader->journalPart);
    }
  };
  std::vector<std::thread> threads;
  // The calling thread works through the first reader itself, so there is one new thread fewer
  // than readers.
  for (size_t i = 1; i < readers.size(); i++) threads.emplace_back(readParts, readers[i]);
  readParts(readers.front());
  // The threads use nextPart and rows by reference, so they must have ended before the total is
  // returned and both go out of scope.
  for (std::thread &thread : threads) thread.join();
  return rows;
}

}  // namespace bench::raw
