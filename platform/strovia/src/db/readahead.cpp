// Reading ahead for the query loop: outside an edit nothing can change the rows a read
// snapshot shows, so the objects of a fetched batch of ids are read through one cursor over
// the table from the batch's first id instead of one lookup (and one statement reset) per
// object. The cursor is stepped as the caller reads the objects in order and goes on into
// the next batch, so that a loop over a whole table walks it once and no object waits in
// memory.
#include "db/db_internal.h"
#include "object/object_internal.h"

namespace stv {

namespace {

// A batch is read through a cursor when its range holds at most this many rows per id asked
// for; sparser batches are read object by object.
constexpr uint32_t kMaxRowsPerId = 4;

Statement rangeStatement(sqlite3 *conn, OpenTable &table) {
  if (table.selectRange)
    return std::move(table.selectRange);
  const TableDef &def = table.def;
  std::string columns = "oid";
  for (size_t i = 0; i < def.columns.size(); ++i)
    columns += ", " + columnName(i);
  return prepare(conn, "SELECT " + columns + " FROM " + dataTableName(def.id) + " WHERE oid >= ? ORDER BY oid");
}

// Readies the query's cursor for its batch → false when the batch is not read ahead. A cursor
// that stands shortly before the batch (as after the batch before it) goes on from there.
bool openCursor(STV_DB *db, QueryState &query) {
  const uint32_t *ids = query.ids.data() + query.batchStart;
  const size_t count = query.batchCount;
  const uint32_t first = ids[0];
  const uint32_t last = ids[count - 1];
  if (count < 2 || last < first || last - first >= kMaxRowsPerId * count)
    return false;
  if (query.cursorOpen && !query.cursorDone && query.cursorOid <= first &&
      first - query.cursorOid < kMaxRowsPerId * count)
    return true;
  if (!query.cursor) {
    auto table = db->tables.find(query.tableId);
    if (table == db->tables.end() || !table->second->prepared)
      return false;
    query.cursor = rangeStatement(db->conn.get(), *table->second);
    if (!query.cursor)
      return false;
  }
  query.cursor.reset();
  sqlite3_bind_int64(query.cursor.get(), 1, first);
  query.cursorOpen = true;
  query.cursorDone = false;
  query.cursorOid = 0;
  return true;
}

// Steps the open cursor to the first row at or after objectId → whether it stands on objectId.
bool cursorTo(QueryState &query, uint32_t objectId) {
  sqlite3_stmt *stmt = query.cursor.get();
  while (!query.cursorDone && query.cursorOid < objectId) {
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      query.cursorOid = static_cast<uint32_t>(sqlite3_column_int64(stmt, 0));
    } else {
      // The end of the table, or a failed step: the objects left are then read one by
      // one, and a lasting fault shows there.
      query.cursorDone = true;
    }
  }
  return !query.cursorDone && query.cursorOid == objectId;
}

}  // namespace

void markReadAhead(QueryState &query, size_t start, size_t count) {
  query.batchStart = start;
  query.batchCount = count;
  query.batchChecked = false;
}

void dropReadAhead(QueryState &query) {
  if (query.cursorOpen)
    query.cursor.reset();
  query.cursorOpen = false;
  query.batchCount = 0;
}

void dropAllReadAhead(STV_DB *db) {
  for (auto &entry : db->queries) {
    finishWalk(db, entry.second);
    dropReadAhead(entry.second);
  }
}

void keepQueryCursor(STV_DB *db, QueryState &query) {
  dropReadAhead(query);
  auto table = db->tables.find(query.tableId);
  if (query.cursor && table != db->tables.end() && !table->second->selectRange)
    table->second->selectRange = std::move(query.cursor);
}

STV_OBJECT *takeReadAhead(STV_DB *db, uint32_t tableId, uint32_t objectId) {
  if (db->edit.active || !db->readSnapshot)
    return nullptr;
  for (auto &entry : db->queries) {
    QueryState &query = entry.second;
    if (query.tableId != tableId)
      continue;
    if (STV_OBJECT *made = takeWalkedObject(query, objectId))
      return made;
    if (query.batchCount == 0)
      continue;
    const uint32_t *ids = query.ids.data() + query.batchStart;
    // Any row of the range is read as the snapshot shows it: the range, not the ids, decides.
    if (objectId < ids[0] || objectId > ids[query.batchCount - 1])
      continue;
    if (!query.batchChecked) {
      query.batchChecked = true;
      if (!openCursor(db, query)) {
        query.batchCount = 0;
        continue;
      }
    }
    if (!cursorTo(query, objectId))
      continue;
    auto table = db->tables.find(tableId);
    query.walk.objectsRead = true;
    if (table != db->tables.end())
      return objectFromRow(query.cursor.get(), 1, tableId, table->second->def.columns.size(), objectId);
  }
  return nullptr;
}

}  // namespace stv
