// Query walks: a query whose rows SQLite finds by walking the whole table takes its ids, and
// once the caller reads them its objects, from one statement that walks the table as the
// caller fetches (see QueryWalk in db_internal.h).
#include "db/db_internal.h"
#include "object/object_internal.h"

#include <velkano/error.h>

#include <algorithm>
#include <cstdint>

namespace stv {

namespace {

// A walk makes the objects of a fetch of at most this many ids; the objects of a larger
// room are read through the read-ahead cursor, so that they never all wait in memory.
// (The freed objects the object cache keeps for reuse are a few more.)
constexpr size_t kMaxMadeObjects = 1024;
// Plans remembered per table; all are forgotten when there are more.
constexpr size_t kMaxWalkedPlans = 32;

// Whether SQLite walks the whole table in id order for the rows of the condition where: its
// plan is one scan of the table, through no index. A condition it finds through an index
// keeps its ids collected at once (and sorted), as a walk in id order would sort them.
bool walksTable(sqlite3 *conn, OpenTable &table, const std::string &where) {
  if (where.empty())
    return true;
  auto known = table.walkedPlans.find(where);
  if (known != table.walkedPlans.end())
    return known->second;
  const std::string from = dataTableName(table.def.id);
  Statement plan = prepare(conn, "EXPLAIN QUERY PLAN SELECT oid FROM " + from + " WHERE " + where);
  int steps = 0;
  bool scan = false;
  while (plan && sqlite3_step(plan.get()) == SQLITE_ROW) {
    const unsigned char *text = sqlite3_column_text(plan.get(), 3);
    const std::string detail = text ? reinterpret_cast<const char *>(text) : "";
    scan = detail == "SCAN " + from || detail == "SCAN TABLE " + from;
    ++steps;
  }
  const bool walks = steps == 1 && scan;
  if (table.walkedPlans.size() >= kMaxWalkedPlans)
    table.walkedPlans.clear();
  table.walkedPlans.emplace(where, walks);
  return walks;
}

// The walk's SQL: the ids alone, or every column of the rows after the last id taken.
std::string walkSql(const QueryWalk &walk, uint32_t tableId, bool everyColumn) {
  std::string sql = "SELECT oid";
  if (everyColumn) {
    for (size_t i = 0; i < walk.fieldCount; ++i)
      sql += ", " + columnName(i);
  }
  sql += " FROM " + dataTableName(tableId);
  if (everyColumn)
    sql += walk.where.empty() ? " WHERE oid > ?" : " WHERE (" + walk.where + ") AND oid > ?";
  else if (!walk.where.empty())
    sql += " WHERE " + walk.where;
  return sql + " ORDER BY oid";
}

// Readies the walk's statement from the query's next id on → 0 or negative.
int openWalk(sqlite3 *conn, OpenTable &table, QueryState &query, bool everyColumn) {
  QueryWalk &walk = query.walk;
  walk.sql = walkSql(walk, query.tableId, everyColumn);
  walk.everyColumn = everyColumn;
  walk.stmt = takeQueryStatement(conn, table, walk.sql);
  if (!walk.stmt || bindParams(walk.stmt.get(), walk.params) < 0)
    return VELK_ERROR_GENERIC;
  if (everyColumn) {
    const int slot = static_cast<int>(walk.params.size()) + 1;
    if (sqlite3_bind_int64(walk.stmt.get(), slot, query.ids.empty() ? 0 : query.ids.back()) != SQLITE_OK)
      return VELK_ERROR_GENERIC;
  }
  return 0;
}

// Ends the walk; its statement goes back to the table, if that is still open.
void stopWalk(STV_DB *db, QueryWalk &walk, uint32_t tableId) {
  if (!walk.stmt)
    return;
  auto table = db->tables.find(tableId);
  if (table != db->tables.end())
    giveQueryStatement(*table->second, walk.sql, std::move(walk.stmt));
  walk.stmt = Statement();
}

// Steps the walk until the query holds wanted ids or the walk ends, making the objects of
// the rows when make → 0 or negative (kept as the walk's failure).
int step(STV_DB *db, QueryState &query, size_t wanted, bool make) {
  QueryWalk &walk = query.walk;
  walk.made.clear();
  walk.madeStart = query.ids.size();
  walk.nextMade = 0;
  sqlite3_stmt *stmt = walk.stmt.get();
  int rc = SQLITE_ROW;
  while (query.ids.size() < wanted && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const uint32_t objectId = static_cast<uint32_t>(sqlite3_column_int64(stmt, 0));
    query.ids.push_back(objectId);
    if (make)
      walk.made.emplace_back(objectFromRow(stmt, 1, query.tableId, walk.fieldCount, objectId));
  }
  if (rc == SQLITE_ROW)
    return 0;
  const int result = rc == SQLITE_DONE ? 0 : sqliteError(db->conn.get(), rc, "Running a query");
  stopWalk(db, walk, query.tableId);
  walk.failure = result;
  return result;
}

}  // namespace

int startWalk(STV_DB *db, OpenTable &table, QueryState &query, std::string where, std::vector<SqlParam> params) {
  if (db->edit.active || !db->readSnapshot || !walksTable(db->conn.get(), table, where))
    return 0;
  QueryWalk &walk = query.walk;
  walk.where = std::move(where);
  walk.params = std::move(params);
  walk.fieldCount = static_cast<uint32_t>(table.def.columns.size());
  int rc = openWalk(db->conn.get(), table, query, false);
  // The first id is taken now: the read snapshot begins with the first read, and the ids are
  // those of the submit.
  if (rc == 0)
    rc = step(db, query, 1, false);
  return rc < 0 ? rc : 1;
}

int walkTo(STV_DB *db, QueryState &query, size_t wanted) {
  QueryWalk &walk = query.walk;
  if (query.ids.size() >= wanted)
    return 0;
  if (walk.failure < 0 || !walk.stmt)
    return walk.failure;
  // The caller reads the objects: the walk goes on over every column from the next id.
  auto table = db->tables.find(query.tableId);
  if (walk.objectsRead && !walk.everyColumn && table != db->tables.end()) {
    stopWalk(db, walk, query.tableId);
    const int rc = openWalk(db->conn.get(), *table->second, query, true);
    if (rc < 0) {
      stopWalk(db, walk, query.tableId);
      walk.failure = rc;
      return rc;
    }
  }
  return step(db, query, wanted, walk.everyColumn && wanted - query.ids.size() <= kMaxMadeObjects);
}

void finishWalk(STV_DB *db, QueryState &query) {
  QueryWalk &walk = query.walk;
  // What the walk made shows the ending snapshot.
  walk.made.clear();
  if (walk.stmt)
    step(db, query, SIZE_MAX, false);
}

void closeWalk(STV_DB *db, QueryState &query) {
  query.walk.made.clear();
  stopWalk(db, query.walk, query.tableId);
}

STV_OBJECT *takeWalkedObject(QueryState &query, uint32_t objectId) {
  QueryWalk &walk = query.walk;
  if (walk.made.empty())
    return nullptr;
  const auto first = query.ids.begin() + static_cast<std::ptrdiff_t>(walk.madeStart);
  const auto last = first + static_cast<std::ptrdiff_t>(walk.made.size());
  // Reads in order find their object at once.
  size_t index = walk.nextMade;
  if (index >= walk.made.size() || first[static_cast<std::ptrdiff_t>(index)] != objectId) {
    const auto at = std::lower_bound(first, last, objectId);
    if (at == last || *at != objectId)
      return nullptr;
    index = static_cast<size_t>(at - first);
  }
  walk.nextMade = index + 1;
  walk.objectsRead = true;
  return walk.made[index].release();
}

}  // namespace stv
