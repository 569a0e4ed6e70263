// Reading ahead for the query loop: outside an edit nothing can change the rows a read
// snapshot shows, so the objects of a fetched batch of ids are read with one statement
// instead of one lookup (and one statement reset) per object, when the first of them is read.
#include "db/db_internal.h"
#include "object/object_internal.h"

#include <algorithm>

namespace stv {

namespace {

// A batch is read as one oid range when the range holds at most this many rows per id
// asked for; sparser batches are read object by object.
constexpr uint32_t kMaxRowsPerId = 4;

sqlite3_stmt *rangeStatement(sqlite3 *conn, OpenTable &table) {
  if (!table.selectRange) {
    const TableDef &def = table.def;
    std::string columns = "oid";
    for (size_t i = 0; i < def.columns.size(); ++i)
      columns += ", " + columnName(i);
    table.selectRange =
        prepare(conn, "SELECT " + columns + " FROM " + dataTableName(def.id) + " WHERE oid BETWEEN ? AND ? ORDER BY oid");
  }
  return table.selectRange.get();
}

void readAheadObjects(STV_DB *db, OpenTable &table, QueryState &query, const uint32_t *ids, size_t count) {
  if (count < 2 || db->edit.active || !db->readSnapshot)
    return;
  const uint32_t first = ids[0];
  const uint32_t last = ids[count - 1];
  if (last < first || last - first >= kMaxRowsPerId * count)
    return;
  sqlite3_stmt *stmt = rangeStatement(db->conn.get(), table);
  if (!stmt)
    return;
  sqlite3_bind_int64(stmt, 1, first);
  sqlite3_bind_int64(stmt, 2, last);
  query.readAhead.reserve(count);
  size_t wanted = 0;
  int rc;
  while (wanted < count && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const uint32_t oid = static_cast<uint32_t>(sqlite3_column_int64(stmt, 0));
    while (wanted < count && ids[wanted] < oid)
      ++wanted;
    if (wanted < count && ids[wanted] == oid)
      query.readAhead.push_back(ReadAhead{oid, ObjectPtr(objectFromRow(stmt, 1, table.def, oid))});
  }
  // A failed step only leaves objects unread: they are then read one by one, and a
  // lasting fault shows there.
  table.selectRange.reset();
}

// Reads the marked batch of the query ahead when it holds objectId.
void readMarkedBatch(STV_DB *db, QueryState &query, uint32_t objectId) {
  if (query.batchCount == 0)
    return;
  const uint32_t *ids = query.ids.data() + query.batchStart;
  const size_t count = query.batchCount;
  if (!std::binary_search(ids, ids + count, objectId))
    return;
  query.batchCount = 0;
  auto table = db->tables.find(query.tableId);
  if (table != db->tables.end() && table->second->prepared)
    readAheadObjects(db, *table->second, query, ids, count);
}

}  // namespace

void markReadAhead(QueryState &query, size_t start, size_t count) {
  dropReadAhead(query);
  query.batchStart = start;
  query.batchCount = count;
}

void dropReadAhead(QueryState &query) {
  query.readAhead.clear();
  query.batchCount = 0;
}

void dropAllReadAhead(STV_DB *db) {
  for (auto &entry : db->queries)
    dropReadAhead(entry.second);
}

STV_OBJECT *takeReadAhead(STV_DB *db, uint32_t tableId, uint32_t objectId) {
  for (auto &entry : db->queries) {
    QueryState &query = entry.second;
    if (query.tableId != tableId)
      continue;
    readMarkedBatch(db, query, objectId);
    if (query.readAhead.empty())
      continue;
    auto it = std::lower_bound(query.readAhead.begin(), query.readAhead.end(), objectId,
                               [](const ReadAhead &ahead, uint32_t id) { return ahead.objectId < id; });
    if (it != query.readAhead.end() && it->objectId == objectId && it->object)
      return it->object.release();
  }
  return nullptr;
}

}  // namespace stv
