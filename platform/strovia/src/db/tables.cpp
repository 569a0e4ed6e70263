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

const char *SqlTypeOf(int type) {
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
bool IsIdColumn(const ColumnDef &column) {
  if (column.type != STV_DataType_Int || column.name.size() < 2)
    return false;
  std::string lower = AsciiLower(column.name);
  return lower.compare(lower.size() - 2, 2, "id") == 0;
}

std::string IdIndexName(uint32_t tableId, size_t column) {
  return DataTableName(tableId) + "_" + ColumnName(column);
}

namespace {

std::string ColumnsSql(const TableDef &def, const char *firstColumn) {
  std::string sql = firstColumn;
  for (size_t i = 0; i < def.columns.size(); ++i)
    sql += ", " + ColumnName(i) + " " + SqlTypeOf(def.columns[i].type);
  return sql;
}

std::string ColumnList(size_t count) {
  std::string list;
  for (size_t i = 0; i < count; ++i)
    list += (i ? ", " : "") + ColumnName(i);
  return list;
}

int ValidateColumns(const STV_COLUMN_LIST *columns, TableDef &def) {
  std::set<std::string> names;
  for (STV_COLUMN *column = STV_Column_List_First(columns); column; column = STV_Column_List_Next(column)) {
    if (!IsKnownDataType(column->type)) {
      VELK_LOG_ERROR(STV_LOGDOMAIN, "Column \"%s\" has unknown type %d", column->name.c_str(), column->type);
      return VELK_ERROR_INVALID;
    }
    if (!column->name.empty() && !names.insert(AsciiLower(column->name)).second) {
      VELK_LOG_ERROR(STV_LOGDOMAIN, "Column name \"%s\" given twice", column->name.c_str());
      return VELK_ERROR_INVALID;
    }
    def.columns.push_back(ColumnDef{column->name, column->hasName, column->type, column->size, column->isMutable});
  }
  return 0;
}

int StoreTable(sqlite3 *conn, const char *name, TableDef &def) {
  Statement insertTable = Prepare(conn, "INSERT INTO stv_tables(name, lname) VALUES(?, ?)");
  if (!insertTable)
    return VELK_ERROR_GENERIC;
  std::string lname = AsciiLower(name);
  sqlite3_bind_text(insertTable.get(), 1, name, -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(insertTable.get(), 2, lname.c_str(), -1, SQLITE_TRANSIENT);
  int rc = sqlite3_step(insertTable.get());
  if (rc == SQLITE_CONSTRAINT_UNIQUE) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "Table \"%s\" already exists", name);
    return VELK_ERROR_FOUND;
  }
  if (rc != SQLITE_DONE)
    return SqliteError(conn, rc, "Creating a table");
  def.id = static_cast<uint32_t>(sqlite3_last_insert_rowid(conn));
  def.name = name;

  Statement insertColumn =
      Prepare(conn, "INSERT INTO stv_columns(tab, pos, name, type, size, mutable) VALUES(?,?,?,?,?,?)");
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
    rc = StepDone(conn, insertColumn, "Creating a table");
    if (rc < 0)
      return rc;
  }

  std::string table = DataTableName(def.id);
  rc = Exec(conn, "CREATE TABLE " + table + "(" + ColumnsSql(def, "oid INTEGER PRIMARY KEY") + ")");
  if (rc == 0)
    rc = Exec(conn, "CREATE TABLE " + ImageTableName(def.id) + "(" + ColumnsSql(def, "seq INTEGER PRIMARY KEY") + ")");
  // Date columns are indexed too, so that a date range reads only the rows inside it.
  for (size_t i = 0; rc == 0 && i < def.columns.size(); ++i)
    if (IsIdColumn(def.columns[i]) || def.columns[i].type == STV_DataType_Date)
      rc = Exec(conn, "CREATE INDEX " + IdIndexName(def.id, i) + " ON " + table + "(" + ColumnName(i) + ")");
  return rc;
}

int PrepareTable(sqlite3 *conn, OpenTable &table) {
  const TableDef &def = table.def;
  std::string name = DataTableName(def.id);
  std::string columns = ColumnList(def.columns.size());
  std::string placeholders;
  std::string assignments;
  for (size_t i = 0; i < def.columns.size(); ++i) {
    placeholders += ", ?";
    assignments += (i ? ", " : "") + ColumnName(i) + "=?";
  }
  std::string withOid = def.columns.empty() ? "oid" : "oid, " + columns;
  table.insert = Prepare(conn, "INSERT INTO " + name + "(" + withOid + ") VALUES(?" + placeholders + ")");
  table.select = Prepare(conn, "SELECT " + withOid + " FROM " + name + " WHERE oid=?");
  table.remove = Prepare(conn, "DELETE FROM " + name + " WHERE oid=?");
  table.exists = Prepare(conn, "SELECT 1 FROM " + name + " WHERE oid=?");
  table.saveImage = Prepare(conn, "INSERT INTO " + ImageTableName(def.id) + "(seq" +
                                      (columns.empty() ? "" : ", " + columns) + ") SELECT ?" +
                                      (columns.empty() ? "" : ", " + columns) + " FROM " + name +
                                      " WHERE oid=?");
  if (!def.columns.empty())
    table.update = Prepare(conn, "UPDATE " + name + " SET " + assignments + " WHERE oid=?");
  bool ready = table.insert && table.select && table.remove && table.exists && table.saveImage &&
               (def.columns.empty() || table.update);
  return ready ? 0 : VELK_ERROR_GENERIC;
}

}  // namespace

OpenTable *FindOpenTable(STV_DB *db, uint32_t tableId) {
  auto it = db->tables.find(tableId);
  if (it == db->tables.end()) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "Table %u not open", tableId);
    return nullptr;
  }
  return it->second.get();
}

int UsableTable(STV_DB *db, uint32_t tableId, TableUse use, OpenTable *&table) {
  int rc = use == TableUse::Read ? RequireOpen(db) : RequireEdit(db);
  if (rc < 0)
    return rc;
  table = FindOpenTable(db, tableId);
  if (!table)
    return VELK_ERROR_NOT_OPEN;
  if (!table->prepared) {
    rc = PrepareTable(db->conn.get(), *table);
    if (rc < 0)
      return rc;
    table->prepared = true;
  }
  return 0;
}

}  // namespace stv

using namespace stv;

int STV_DB_CreateTable(STV_DB *db, const char *name, uint32_t flags, const STV_COLUMN_LIST *columns) {
  if (!db || !name || !*name || !columns)
    return VELK_ERROR_INVALID;
  int rc = RequireWritable(db);
  if (rc < 0)
    return rc;
  TableDef def;
  rc = ValidateColumns(columns, def);
  if (rc < 0)
    return rc;
  return InTransaction(db, [&] { return StoreTable(db->conn.get(), name, def); });
}

int STV_DB_OpenTable(STV_DB *db, const char *name, uint32_t flags, uint32_t *tableId) {
  if (!db || !name || !tableId)
    return VELK_ERROR_INVALID;
  int rc = RequireOpen(db);
  if (rc < 0)
    return rc;
  uint32_t id = 0;
  rc = FindTableId(db->conn.get(), name, id);
  if (rc < 0) {
    if (rc == VELK_ERROR_NOT_FOUND)
      VELK_LOG_INFO(STV_LOGDOMAIN, "Table \"%s\" does not exist", name);
    return rc;
  }
  *tableId = id;
  if (db->tables.count(id))
    return VELK_ERROR_FOUND;
  auto table = std::make_unique<OpenTable>();
  rc = LoadTableDef(db->conn.get(), id, table->def);
  if (rc < 0)
    return rc;
  db->tables[id] = std::move(table);
  return 0;
}

int STV_DB_CloseTable(STV_DB *db, uint32_t tableId, uint32_t flags) {
  if (!db)
    return VELK_ERROR_INVALID;
  OpenTable *table = nullptr;
  int rc = UsableTable(db, tableId, TableUse::Read, table);
  if (rc < 0)
    return rc;
  db->tables.erase(tableId);
  return 0;
}

STV_COLUMN_LIST *STV_DB_GetColumnList(STV_DB *db, uint32_t tableId) {
  if (!db || RequireOpen(db) < 0)
    return nullptr;
  TableDef def;
  OpenTable *open = db->tables.count(tableId) ? db->tables[tableId].get() : nullptr;
  if (!open && LoadTableDef(db->conn.get(), tableId, def) < 0)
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
  if (!db || !list)
    return VELK_ERROR_INVALID;
  int rc = RequireOpen(db);
  if (rc < 0)
    return rc;
  Statement stmt = Prepare(db->conn.get(), "SELECT name FROM stv_tables ORDER BY id");
  if (!stmt)
    return VELK_ERROR_GENERIC;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    const char *name = reinterpret_cast<const char *>(sqlite3_column_text(stmt.get(), 0));
    if (VELK_StringList_AppendString(list, name, 0, 0) < 0)
      return VELK_ERROR_GENERIC;
  }
  if (rc != SQLITE_DONE)
    return SqliteError(db->conn.get(), rc, "Listing tables");
  return 0;
}
