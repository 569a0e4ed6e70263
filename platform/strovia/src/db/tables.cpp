// Tables: creating them in the catalogue and as SQLite tables, opening and closing them.
#include "asciitext.h"
#include "column/column_internal.h"
#include "db/db_internal.h"
#include "logdomain.h"

#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkano/stringlist.h>

#include <set>

namespace stv {

namespace {

// Keeps each stored table in two forms that must agree: rows in stv_tables and stv_columns, and a
// pair of SQLite tables, one for data keyed by oid and one for row images keyed by seq. Creating a
// table or appending columns first checks the column list, then changes both forms inside
// inTransaction. Opening loads the definition into db->tables and prepares nothing; usableTable
// prepares the statements at the first use, after checking that the handle is open or in an edit.
// Closing erases the entry. Because those statements are built for a fixed set of columns, columns
// can be appended only while the table is not open.
const char *sqlTypeOf(int type) {
  switch (type) {
  case STV_DataType_Int:
    return "INTEGER";
  case STV_DataType_Binary:
    return "BLOB";
  default:
    return "TEXT";
  }
}

}  // namespace

// Integer columns named "id" or "...id" (any case) are looked up by value and get an index.
bool isIdColumn(const ColumnDef &column) {
  // The length test comes first because size() - 2 would wrap round for a shorter name. A name of
  // exactly two characters is compared from position 0.
  if (column.type != STV_DataType_Int || column.name.size() < 2)
    return false;
  std::string lower = asciiLower(column.name);
  // Only the ending counts: "userId" becomes "userid" and matches, and so does an integer column
  // called "valid".
  return lower.compare(lower.size() - 2, 2, "id") == 0;
}

// Date columns are indexed too, so that a date range reads only the rows inside it.
bool isIndexedColumn(const ColumnDef &column) { return isIdColumn(column) || column.type == STV_DataType_Date; }

// SQLite keeps index and table names in one namespace per database, so the name carries the table
// as well as the column position. Positions do not change when columns are appended, which keeps
// the names of existing indexes valid.
std::string idIndexName(uint32_t tableId, size_t column) {
  return dataTableName(tableId) + "_" + columnName(column);
}

namespace {

// The caller supplies the key column, as the data table and the image table differ only there.
// Each further column starts with its own comma, so a table without columns still gives valid SQL.
// An Int and a Date column after "oid INTEGER PRIMARY KEY" add one INTEGER and one TEXT column.
std::string columnsSql(const TableDef &def, const char *firstColumn) {
  std::string sql = firstColumn;
  for (size_t i = 0; i < def.columns.size(); ++i)
    sql += ", " + columnName(i) + " " + sqlTypeOf(def.columns[i].type);
  return sql;
}

// Gives an empty string for a count of 0, so callers must leave out the comma that would otherwise
// join the list to the key column.
std::string columnList(size_t count) {
  std::string list;
  for (size_t i = 0; i < count; ++i)
    list += (i ? ", " : "") + columnName(i);
  return list;
}

// Collects the columns into def in list order, which becomes their stored position. On failure def
// keeps the columns accepted so far, so the callers drop it.
int validateColumns(const STV_COLUMN_LIST *columns, TableDef &def) {
  std::set<std::string> names;
  for (STV_COLUMN *column = STV_Column_List_First(columns); column; column = STV_Column_List_Next(column)) {
    if (!isKnownDataType(column->type)) {
      VELK_LOG_ERROR(STV_LOGDOMAIN, "Column \"%s\" has unknown type %d", column->name.c_str(), column->type);
      return VELK_ERROR_INVALID;
    }
    // Names are compared without regard to ASCII case, so "Name" and "NAME" clash. Empty names are
    // left out of the comparison, and a table can have several of them.
    if (!column->name.empty() && !names.insert(asciiLower(column->name)).second) {
      VELK_LOG_ERROR(STV_LOGDOMAIN, "Column name \"%s\" given twice", column->name.c_str());
      return VELK_ERROR_INVALID;
    }
    def.columns.push_back(ColumnDef{column->name, column->hasName, column->type, column->size, column->isMutable});
  }
  return 0;
}

// The catalogue row has to come first, because its rowid becomes def.id and the names of both
// SQLite tables and of the indexes are made from that id. Work stops at the first failure; undoing
// what was already done is left to the transaction around it.
int storeTable(sqlite3 *conn, const char *name, TableDef &def) {
  Statement insertTable = prepare(conn, "INSERT INTO stv_tables(name, lname) VALUES(?, ?)");
  if (!insertTable)
    return VELK_ERROR_GENERIC;
  std::string lname = asciiLower(name);
  sqlite3_bind_text(insertTable.get(), 1, name, -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(insertTable.get(), 2, lname.c_str(), -1, SQLITE_TRANSIENT);
  int rc = sqlite3_step(insertTable.get());
  // This is one of SQLite's extended result codes, so the branch depends on the connection
  // reporting those. A taken name then gives VELK_ERROR_FOUND instead of a general SQLite error.
  if (rc == SQLITE_CONSTRAINT_UNIQUE) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "Table \"%s\" already exists", name);
    return VELK_ERROR_FOUND;
  }
  if (rc != SQLITE_DONE)
    return sqliteError(conn, rc, "Creating a table");
  // Read before the column rows are inserted, since those inserts change the last rowid of the
  // connection.
  def.id = static_cast<uint32_t>(sqlite3_last_insert_rowid(conn));
  def.name = name;

  Statement insertColumn =
      prepare(conn, "INSERT INTO stv_columns(tab, pos, name, type, size, mutable) VALUES(?,?,?,?,?,?)");
  if (!insertColumn)
    return VELK_ERROR_GENERIC;
  for (size_t i = 0; i < def.columns.size(); ++i) {
    const ColumnDef &column = def.columns[i];
    sqlite3_bind_int64(insertColumn.get(), 1, def.id);
    sqlite3_bind_int64(insertColumn.get(), 2, static_cast<int64_t>(i));
    if (column.hasName)
      sqlite3_bind_text(insertColumn.get(), 3, column.name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insertColumn.get(), 4, column.type);
    sqlite3_bind_int(insertColumn.get(), 5, column.size);
    sqlite3_bind_int(insertColumn.get(), 6, column.isMutable);
    rc = stepDone(conn, insertColumn, "Creating a table");
    if (rc < 0)
      return rc;
  }

  std::string table = dataTableName(def.id);
  rc = exec(conn, "CREATE TABLE " + table + "(" + columnsSql(def, "oid INTEGER PRIMARY KEY") + ")");
  if (rc == 0)
    rc = exec(conn, "CREATE TABLE " + imageTableName(def.id) + "(" + columnsSql(def, "seq INTEGER PRIMARY KEY") + ")");
  // Only the data table is indexed; the image table has just its seq key. A failed CREATE TABLE
  // above leaves rc set, and the loop does not run.
  for (size_t i = 0; rc == 0 && i < def.columns.size(); ++i)
    if (isIndexedColumn(def.columns[i]))
      rc = exec(conn, "CREATE INDEX " + idIndexName(def.id, i) + " ON " + table + "(" + columnName(i) + ")");
  return rc;
}

// Appends the columns of added to the stored table def in the catalogue and the file.
int appendColumns(sqlite3 *conn, const TableDef &def, const TableDef &added) {
  // Starts with the names the table already has. validateColumns has compared the added columns
  // only with each other, so a clash with a stored column is found here.
  std::set<std::string> names;
  for (const ColumnDef &column : def.columns) names.insert(asciiLower(column.name));
  Statement insertColumn =
      prepare(conn, "INSERT INTO stv_columns(tab, pos, name, type, size, mutable) VALUES(?,?,?,?,?,?)");
  if (!insertColumn)
    return VELK_ERROR_GENERIC;
  int rc = 0;
  for (size_t i = 0; rc == 0 && i < added.columns.size(); ++i) {
    const ColumnDef &column = added.columns[i];
    if (!column.name.empty() && !names.insert(asciiLower(column.name)).second) {
      VELK_LOG_ERROR(STV_LOGDOMAIN, "Table \"%s\" has a column \"%s\" already", def.name.c_str(), column.name.c_str());
      return VELK_ERROR_FOUND;
    }
    // New columns continue the numbering: with 3 stored columns, the first added one gets position
    // 3 and the second position 4. The catalogue row, both ALTER TABLE statements and the index
    // must use this same position.
    const size_t position = def.columns.size() + i;
    sqlite3_bind_int64(insertColumn.get(), 1, def.id);
    sqlite3_bind_int64(insertColumn.get(), 2, static_cast<int64_t>(position));
    // SQLite keeps bindings across a reset, so a nameless column binds NULL explicitly and cannot
    // take the name of the column before it.
    if (column.hasName)
      sqlite3_bind_text(insertColumn.get(), 3, column.name.c_str(), -1, SQLITE_TRANSIENT);
    else
      sqlite3_bind_null(insertColumn.get(), 3);
    sqlite3_bind_int(insertColumn.get(), 4, column.type);
    sqlite3_bind_int(insertColumn.get(), 5, column.size);
    sqlite3_bind_int(insertColumn.get(), 6, column.isMutable);
    rc = stepDone(conn, insertColumn, "Appending a column");
    const std::string columnSql = " ADD COLUMN " + columnName(position) + " " + sqlTypeOf(column.type);
    // The image table must gain the same column as the data table, because saveImage copies rows
    // between them by column name. Rows that already exist read NULL in the added column.
    if (rc == 0)
      rc = exec(conn, "ALTER TABLE " + dataTableName(def.id) + columnSql);
    if (rc == 0)
      rc = exec(conn, "ALTER TABLE " + imageTableName(def.id) + columnSql);
    if (rc == 0 && isIndexedColumn(column))
      rc = exec(conn, "CREATE INDEX " + idIndexName(def.id, position) + " ON " + dataTableName(def.id) + "(" +
                          columnName(position) + ")");
  }
  return rc;
}

// The order of the parameters is a contract with the code that binds them. insert takes the oid
// first and then the columns, update takes the columns first and the oid last, and saveImage takes
// seq and then the oid.
int prepareTable(sqlite3 *conn, OpenTable &table) {
  const TableDef &def = table.def;
  std::string name = dataTableName(def.id);
  std::string columns = columnList(def.columns.size());
  std::string placeholders;
  std::string assignments;
  std::string equalities;
  for (size_t i = 0; i < def.columns.size(); ++i) {
    placeholders += ", ?";
    assignments += (i ? ", " : "") + columnName(i) + "=?";
    // IS compares NULL as a value, so NULL against NULL gives 1 where = would give NULL. The
    // unchanged statement therefore returns 0 or 1 for every column, and its caller must check
    // them all.
    equalities += (i ? " AND " : "") + columnName(i) + " IS ?";
  }
  std::string withOid = def.columns.empty() ? "oid" : "oid, " + columns;
  table.insert = prepare(conn, "INSERT INTO " + name + "(" + withOid + ") VALUES(?" + placeholders + ")");
  table.select = prepare(conn, "SELECT " + withOid + " FROM " + name + " WHERE oid=?");
  table.remove = prepare(conn, "DELETE FROM " + name + " WHERE oid=?");
  table.exists = prepare(conn, "SELECT 1 FROM " + name + " WHERE oid=?");
  table.saveImage = prepare(conn, "INSERT INTO " + imageTableName(def.id) + "(seq" +
                                      (columns.empty() ? "" : ", " + columns) + ") SELECT ?" +
                                      (columns.empty() ? "" : ", " + columns) + " FROM " + name +
                                      " WHERE oid=?");
  // Without columns there is nothing to set or compare and the SQL would be malformed, so update
  // and unchanged stay empty and the readiness test leaves them out.
  if (!def.columns.empty()) {
    table.update = prepare(conn, "UPDATE " + name + " SET " + assignments + " WHERE oid=?");
    table.unchanged = prepare(conn, "SELECT " + equalities + " FROM " + name + " WHERE oid=?");
  }
  bool ready = table.insert && table.select && table.remove && table.exists && table.saveImage &&
               (def.columns.empty() || (table.update && table.unchanged));
  return ready ? 0 : VELK_ERROR_GENERIC;
}

}  // namespace

// The table stays owned by db->tables, and the pointer is valid until the table is closed. Opening
// other tables does not move it, since the map holds it through a smart pointer.
OpenTable *findOpenTable(STV_DB *db, uint32_t tableId) {
  auto it = db->tables.find(tableId);
  if (it == db->tables.end()) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "Table %u not open", tableId);
    return nullptr;
  }
  return it->second.get();
}

// Reading needs an open database, any other use an edit. The table argument is set to null when
// the table is not open, and on a failed preparation it points to a table that must not be used.
int usableTable(STV_DB *db, uint32_t tableId, TableUse use, OpenTable *&table) {
  int rc = use == TableUse::Read ? requireOpen(db) : requireEdit(db);
  if (rc < 0)
    return rc;
  table = findOpenTable(db, tableId);
  if (!table)
    return VELK_ERROR_NOT_OPEN;
  if (!table->prepared) {
    rc = prepareTable(db->conn.get(), *table);
    if (rc < 0)
      return rc;
    // Set only after every statement was prepared, so a failed attempt is repeated at the next
    // use.
    table->prepared = true;
  }
  return 0;
}

}  // namespace stv

using namespace stv;

int STV_DB_CreateTable(STV_DB *db, const char *name, uint32_t flags, const STV_COLUMN_LIST *columns) {
  if (!db || !name || !*name || !columns)
    return VELK_ERROR_INVALID;
  int rc = requireWritable(db);
  if (rc < 0)
    return rc;
  TableDef def;
  rc = validateColumns(columns, def);
  if (rc < 0)
    return rc;
  return inTransaction(db, [&] { return storeTable(db->conn.get(), name, def); });
}

int STV_DB_AppendColumns(STV_DB *db, uint32_t tableId, const STV_COLUMN_LIST *columns) {
  if (!db || !columns)
    return VELK_ERROR_INVALID;
  int rc = requireWritable(db);
  if (rc < 0)
    return rc;
  // An open table holds its column definitions in memory, and possibly statements prepared for
  // them; neither would know of the new columns.
  if (db->tables.count(tableId)) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "Table %u is open, its columns stay as they are", tableId);
    return VELK_ERROR_FOUND;
  }
  TableDef added;
  rc = validateColumns(columns, added);
  if (rc < 0)
    return rc;
  // The definition is loaded inside the transaction, so the column count that decides the new
  // positions cannot be changed by another writer before the columns are stored.
  return inTransaction(db, [&] {
    TableDef def;
    int loaded = loadTableDef(db->conn.get(), tableId, def);
    return loaded < 0 ? loaded : appendColumns(db->conn.get(), def, added);
  });
}

int STV_DB_OpenTable(STV_DB *db, const char *name, uint32_t flags, uint32_t *tableId) {
  int rc = requireOpenArgs(db, name != nullptr && tableId != nullptr);
  if (rc < 0)
    return rc;
  uint32_t id = 0;
  rc = findTableId(db->conn.get(), name, id, &db->catalogue);
  if (rc < 0) {
    if (rc == VELK_ERROR_NOT_FOUND)
      VELK_LOG_INFO(STV_LOGDOMAIN, "Table \"%s\" does not exist", name);
    return rc;
  }
  *tableId = id;
  // The id has been handed out already, so a caller that gets VELK_ERROR_FOUND can go on with the
  // table that is open.
  if (db->tables.count(id))
    return VELK_ERROR_FOUND;
  auto table = std::make_unique<OpenTable>();
  rc = loadTableDef(db->conn.get(), id, table->def, &db->catalogue);
  if (rc < 0)
    return rc;
  db->tables[id] = std::move(table);
  return 0;
}

int STV_DB_CloseTable(STV_DB *db, uint32_t tableId, uint32_t flags) {
  if (!db)
    return VELK_ERROR_INVALID;
  // Only found, not made usable: a table closed unused needs no prepared statements.
  int rc = requireOpen(db);
  if (rc < 0)
    return rc;
  if (!findOpenTable(db, tableId))
    return VELK_ERROR_NOT_OPEN;
  // Destroys the OpenTable with its prepared statements; pointers obtained from findOpenTable or
  // usableTable end here.
  db->tables.erase(tableId);
  return 0;
}

// Works for open and closed tables alike, and the caller owns the returned list. NULL stands for
// every failure, including an unknown table.
STV_COLUMN_LIST *STV_DB_GetColumnList(STV_DB *db, uint32_t tableId) {
  if (!db || requireOpen(db) < 0)
    return nullptr;
  TableDef def;
  // The count is tested first because operator[] on the map would insert an empty entry for a
  // table that is not open.
  OpenTable *open = db->tables.count(tableId) ? db->tables[tableId].get() : nullptr;
  if (!open && loadTableDef(db->conn.get(), tableId, def) < 0)
    return nullptr;
  const TableDef &source = open ? open->def : def;
  auto list = std::make_unique<STV_COLUMN_LIST>();
  for (const ColumnDef &column : source.columns) {
    STV_COLUMN *copy = STV_Column_new(column.type, column.hasName ? column.name.c_str() : nullptr, column.size);
    if (!copy)
      return nullptr;
    copy->isMutable = column.isMutable;
    STV_Column_List_Add(copy, list.get());
  }
  return list.release();
}

int STV_DB_GetTableNameList(STV_DB *db, VELK_STRINGLIST *list) {
  int rc = requireOpenArgs(db, list != nullptr);
  if (rc < 0)
    return rc;
  Statement stmt = prepare(db->conn.get(), "SELECT name FROM stv_tables ORDER BY id");
  if (!stmt)
    return VELK_ERROR_GENERIC;
  // Names appended before a failure stay in the caller's list.
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    const char *name = reinterpret_cast<const char *>(sqlite3_column_text(stmt.get(), 0));
    if (VELK_StringList_AppendString(list, name, 0, 0) < 0)
      return VELK_ERROR_GENERIC;
  }
  if (rc != SQLITE_DONE)
    return sqliteError(db->conn.get(), rc, "Listing tables");
  return 0;
}
