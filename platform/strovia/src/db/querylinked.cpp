// Linked reads: the parents a selection names through an id field, each with its children,
// read by one statement that joins the three tables through their indexed id columns.
#include "db/db_internal.h"
#include "logdomain.h"
#include "object/object_internal.h"
#include "query/query_sql.h"

#include <velkano/error.h>
#include <velkano/logger.h>

#include <unordered_set>

namespace stv {

namespace {

// → 0, or VELK_ERROR_INVALID (logged) when the table has no field at index.
int checkField(const TableDef &def, int index) {
  if (index >= 0 && static_cast<size_t>(index) < def.columns.size()) return 0;
  VELK_LOG_ERROR(STV_LOGDOMAIN, "Table \"%s\" has no field %d", def.name.c_str(), index);
  return VELK_ERROR_INVALID;
}

// Checks the side's link field and fields against its table.
int checkSide(const TableDef &def, const STV_DB_LINKED_SIDE &side) {
  int rc = checkField(def, side.linkField);
  for (uint32_t i = 0; rc == 0 && i < side.count; ++i) rc = checkField(def, side.fieldIndexes[i]);
  return rc;
}

// Appends ", a.oid, a.c<i>..." for the side's fields.
void appendSideColumns(std::string &sql, const char *alias, const STV_DB_LINKED_SIDE &side) {
  sql.append(", ").append(alias).append(".oid");
  for (uint32_t i = 0; i < side.count; ++i)
    sql.append(", ").append(alias).append(".").append(columnName(static_cast<size_t>(side.fieldIndexes[i])));
}

// Sets the side's fields of object from the row's columns from first on.
void readSide(sqlite3_stmt *stmt, int first, const STV_DB_LINKED_SIDE &side, STV_OBJECT *object) {
  for (uint32_t i = 0; i < side.count; ++i)
    readField(stmt, first + static_cast<int>(i), object->fields[static_cast<size_t>(side.fieldIndexes[i])]);
}

// The selection drives the join: its index gives the selected objects in id order, each
// parent and child is found through the index of its link column, and the ordering follows
// the loops, so that SQLite sorts nothing for a selection by an indexed field.
int readLinked(sqlite3 *conn, const TableDef &selectDef, const char *query, int selectField, const TableDef &parentDef,
               const STV_DB_LINKED_SIDE &parent, const TableDef &childDef, const STV_DB_LINKED_SIDE &child,
               STV_DB_LINKED_FN fn, void *userData) {
  std::string where;
  std::vector<SqlParam> params;
  int rc = queryWhere(selectDef, query, where, params);
  if (rc < 0) return rc;
  const std::string parentLink = std::string("p.").append(columnName(static_cast<size_t>(parent.linkField)));
  std::string sql = "SELECT s.sid";
  appendSideColumns(sql, "p", parent);
  appendSideColumns(sql, "c", child);
  sql.append(" FROM (SELECT oid AS sid, ")
      .append(columnName(static_cast<size_t>(selectField)))
      .append(" AS link FROM ")
      .append(dataTableName(selectDef.id));
  if (!where.empty()) sql.append(" WHERE ").append(where);
  sql.append(") s CROSS JOIN ")
      .append(dataTableName(parentDef.id))
      .append(" p ON ")
      .append(parentLink)
      .append(" = s.link LEFT JOIN ")
      .append(dataTableName(childDef.id))
      .append(" c ON c.")
      .append(columnName(static_cast<size_t>(child.linkField)))
      .append(" = ")
      .append(parentLink)
      .append(" ORDER BY s.sid, p.oid, c.oid");
  // A statement of its own: fn may run queries of these tables.
  Statement stmt = prepare(conn, sql);
  if (!stmt || bindParams(stmt.get(), params) < 0) return VELK_ERROR_GENERIC;
  ObjectPtr parentObject(STV_Object_new(parentDef.id, 0, static_cast<int>(parentDef.columns.size())));
  ObjectPtr childObject(STV_Object_new(childDef.id, 0, static_cast<int>(childDef.columns.size())));
  const int parentFirst = 2, childOid = parentFirst + static_cast<int>(parent.count);
  // A parent named by several selected objects comes at the first of them only.
  std::unordered_set<uint32_t> delivered;
  int64_t groupSid = -1;
  uint32_t groupParent = 0;
  bool skipping = false;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    const int64_t sid = sqlite3_column_int64(stmt.get(), 0);
    const auto parentId = static_cast<uint32_t>(sqlite3_column_int64(stmt.get(), 1));
    if (sid != groupSid || parentId != groupParent) {
      groupSid = sid;
      groupParent = parentId;
      skipping = !delivered.insert(parentId).second;
      if (!skipping) {
        parentObject->objectId = parentId;
        readSide(stmt.get(), parentFirst, parent, parentObject.get());
      }
    }
    if (skipping) continue;
    STV_OBJECT *childRow = nullptr;
    if (sqlite3_column_type(stmt.get(), childOid) != SQLITE_NULL) {
      childObject->objectId = static_cast<uint32_t>(sqlite3_column_int64(stmt.get(), childOid));
      readSide(stmt.get(), childOid + 1, child, childObject.get());
      childRow = childObject.get();
    }
    const int result = fn(parentObject.get(), childRow, userData);
    if (result != 0) return result;
  }
  return rc == SQLITE_DONE ? 0 : sqliteError(conn, rc, "Reading linked objects");
}

}  // namespace

}  // namespace stv

using namespace stv;

int STV_DB_QueryReadLinked(STV_DB *db, uint32_t selectTableId, const char *query, int selectField,
                           const STV_DB_LINKED_SIDE *parent, const STV_DB_LINKED_SIDE *child, STV_DB_LINKED_FN fn,
                           void *userData) {
  if (!db || !parent || !child || !fn || (parent->count > 0 && !parent->fieldIndexes) ||
      (child->count > 0 && !child->fieldIndexes))
    return VELK_ERROR_INVALID;
  OpenTable *selectTable = nullptr, *parentTable = nullptr, *childTable = nullptr;
  int rc = usableTable(db, selectTableId, TableUse::Read, selectTable);
  if (rc == 0) rc = usableTable(db, parent->tableId, TableUse::Read, parentTable);
  if (rc == 0) rc = usableTable(db, child->tableId, TableUse::Read, childTable);
  if (rc < 0) return rc;
  rc = checkField(selectTable->def, selectField);
  if (rc == 0) rc = checkSide(parentTable->def, *parent);
  if (rc == 0) rc = checkSide(childTable->def, *child);
  if (rc < 0) return rc;
  // The read sees one state of the database, as the reads of an open query do.
  holdReadSnapshot(db);
  rc = useReadSnapshot(db);
  if (rc == 0) rc = buildDeferredIndexes(db);
  if (rc == 0)
    rc = readLinked(db->conn.get(), selectTable->def, query, selectField, parentTable->def, *parent, childTable->def,
                    *child, fn, userData);
  releaseReadSnapshot(db);
  return rc;
}
