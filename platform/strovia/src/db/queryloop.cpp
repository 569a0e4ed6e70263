// The query loop: a query text selects object ids, which the caller fetches in batches.
#include "db/db_internal.h"
#include "object/object_internal.h"
#include "logdomain.h"
#include "query/query_sql.h"

#include <velkano/error.h>
#include <velkano/logger.h>

#include <algorithm>

namespace stv {

int bindParams(sqlite3_stmt *stmt, const std::vector<SqlParam> &params) {
  int slot = 1;
  for (const SqlParam &param : params) {
    int rc = param.kind == SqlParam::Int
                 ? sqlite3_bind_int64(stmt, slot, param.i)
                 : sqlite3_bind_text(stmt, slot, param.s.data(), static_cast<int>(param.s.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
      return VELK_ERROR_GENERIC;
    ++slot;
  }
  return 0;
}

namespace {

const size_t kMaxCachedQueries = 32;

}  // namespace

Statement takeQueryStatement(sqlite3 *conn, OpenTable &table, const std::string &sql) {
  auto it = table.queries.find(sql);
  if (it == table.queries.end())
    return prepare(conn, sql);
  Statement stmt = std::move(it->second);
  table.queries.erase(it);
  return stmt;
}

void giveQueryStatement(OpenTable &table, const std::string &sql, Statement stmt) {
  stmt.reset();
  if (table.queries.size() >= kMaxCachedQueries)
    table.queries.clear();
  table.queries.emplace(sql, std::move(stmt));
}

namespace {

// The prepared statement for sql, kept with the table for the next query of that shape.
Statement *cachedQuery(sqlite3 *conn, OpenTable &table, const std::string &sql) {
  auto it = table.queries.find(sql);
  if (it != table.queries.end()) {
    it->second.reset();
    return &it->second;
  }
  Statement stmt = prepare(conn, sql);
  if (!stmt)
    return nullptr;
  if (table.queries.size() >= kMaxCachedQueries)
    table.queries.clear();
  return &table.queries.emplace(sql, std::move(stmt)).first->second;
}

}  // namespace

// The SQL condition and its parameters of a query text on the table (empty for NULL).
int queryWhere(const TableDef &def, const char *query, std::string &where, std::vector<SqlParam> &params) {
  if (!query)
    return 0;
  std::vector<SqlColumn> columns;
  columns.reserve(def.columns.size());
  for (const ColumnDef &column : def.columns)
    columns.push_back(SqlColumn{column.hasName ? column.name : std::string(), column.type});
  if (queryToSql(query, columns, where, params) < 0) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "Bad query on table \"%s\"", def.name.c_str());
    return VELK_ERROR_BAD_DATA;
  }
  return 0;
}

namespace {

// Takes the ids at once, so that the caller may read and change objects between fetches
// without disturbing the result.
int collectIds(sqlite3 *conn, OpenTable &table, const std::string &where, const std::vector<SqlParam> &params,
               uint32_t maxObjects, std::vector<uint32_t> &ids) {
  std::string sql = "SELECT oid FROM " + dataTableName(table.def.id);
  if (!where.empty())
    sql += " WHERE " + where;
  // Without a limit the ids are sorted here: a range read through an index would otherwise
  // go through SQLite's sorter, which costs more than sorting the ids.
  if (maxObjects)
    sql += " ORDER BY oid LIMIT " + std::to_string(maxObjects);
  Statement *stmt = cachedQuery(conn, table, sql);
  if (!stmt || bindParams(stmt->get(), params) < 0)
    return VELK_ERROR_GENERIC;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(stmt->get())) == SQLITE_ROW)
    ids.push_back(static_cast<uint32_t>(sqlite3_column_int64(stmt->get(), 0)));
  int result = rc == SQLITE_DONE ? 0 : sqliteError(conn, rc, "Running a query");
  stmt->reset();
  if (!std::is_sorted(ids.begin(), ids.end()))
    std::sort(ids.begin(), ids.end());
  return result;
}

// Steps one statement over the query's rows, handing fn one reused object per row that holds
// the wanted fields only. With pick, the first pickCount fields are read first and the others
// only for the rows pick takes.
int readFields(sqlite3 *conn, const TableDef &def, const char *query, const int *fieldIndexes, uint32_t count,
               uint32_t pickCount, STV_DB_FIELDS_FN pick, STV_DB_FIELDS_FN fn, void *userData) {
  std::string sql = "SELECT oid";
  for (uint32_t i = 0; i < count; ++i) {
    const int index = fieldIndexes[i];
    if (index < 0 || static_cast<size_t>(index) >= def.columns.size()) {
      VELK_LOG_ERROR(STV_LOGDOMAIN, "Table \"%s\" has no field %d", def.name.c_str(), index);
      return VELK_ERROR_INVALID;
    }
    sql += ", " + columnName(static_cast<size_t>(index));
  }
  sql += " FROM " + dataTableName(def.id);
  std::string where;
  std::vector<SqlParam> params;
  int rc = queryWhere(def, query, where, params);
  if (rc < 0)
    return rc;
  if (!where.empty())
    sql += " WHERE " + where;
  sql += " ORDER BY oid";
  // A statement of its own, not one of the table's cached ones: fn may run queries of the table.
  Statement stmt = prepare(conn, sql);
  if (!stmt || bindParams(stmt.get(), params) < 0)
    return VELK_ERROR_GENERIC;
  ObjectPtr object(STV_Object_new(def.id, 0, static_cast<int>(def.columns.size())));
  int result = 0;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    object->objectId = static_cast<uint32_t>(sqlite3_column_int64(stmt.get(), 0));
    uint32_t i = 0;
    if (pick) {
      for (; i < pickCount; ++i)
        readField(stmt.get(), static_cast<int>(i) + 1, object->fields[static_cast<size_t>(fieldIndexes[i])]);
      if (pick(object.get(), userData) == 0)
        continue;
    }
    for (; i < count; ++i)
      readField(stmt.get(), static_cast<int>(i) + 1, object->fields[static_cast<size_t>(fieldIndexes[i])]);
    result = fn(object.get(), userData);
    if (result != 0)
      return result;
  }
  return rc == SQLITE_DONE ? 0 : sqliteError(conn, rc, "Reading fields of a query");
}

int fetch(STV_DB *db, uint32_t queryId, uint32_t *ids, uint32_t *count, bool first) {
  if (!db || !ids || !count)
    return VELK_ERROR_INVALID;
  auto it = db->queries.find(queryId);
  if (it == db->queries.end()) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "Query %u not open", queryId);
    return VELK_ERROR_INVALID;
  }
  QueryState &state = it->second;
  if (first)
    state.next = 0;
  // A walking query takes the ids as they are fetched (at least one, so that the end shows).
  int rc = walkTo(db, state, state.next + std::max<uint32_t>(*count, 1));
  if (rc < 0)
    return rc;
  size_t left = state.ids.size() - state.next;
  if (left == 0) {
    *count = 0;
    return VELK_ERROR_NOT_FOUND;
  }
  if (*count == 0) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "No room for ids");
    return VELK_ERROR_INVALID;
  }
  size_t n = std::min<size_t>(left, *count);
  std::copy_n(state.ids.begin() + static_cast<std::ptrdiff_t>(state.next), n, ids);
  state.next += n;
  *count = static_cast<uint32_t>(n);
  markReadAhead(state, state.next - n, n);
  return 0;
}

// The highest object id of the table into highest (0 when it is empty).
int highestId(sqlite3 *conn, OpenTable &table, uint32_t &highest) {
  Statement *stmt = cachedQuery(conn, table, "SELECT max(oid) FROM " + dataTableName(table.def.id));
  if (!stmt)
    return VELK_ERROR_GENERIC;
  const int rc = sqlite3_step(stmt->get());
  if (rc == SQLITE_ROW)
    highest = static_cast<uint32_t>(sqlite3_column_int64(stmt->get(), 0));
  const int result = rc == SQLITE_ROW ? 0 : sqliteError(conn, rc, "Reading the highest id");
  stmt->reset();
  return result;
}

// Runs read on the table, readable, with the database held in one state as the reads of an
// open query see it.
template <typename Read>
int readInSnapshot(STV_DB *db, uint32_t tableId, Read read) {
  OpenTable *table = nullptr;
  int rc = usableTable(db, tableId, TableUse::Read, table);
  if (rc < 0)
    return rc;
  holdReadSnapshot(db);
  rc = useReadSnapshot(db);
  if (rc == 0)
    rc = read(*table);
  releaseReadSnapshot(db);
  return rc;
}

}  // namespace

}  // namespace stv

using namespace stv;

int STV_DB_QuerySubmit(STV_DB *db, uint32_t tableId, uint32_t flags, const char *query, uint32_t maxObjects,
                       uint32_t *queryId) {
  if (!db || !queryId)
    return VELK_ERROR_INVALID;
  OpenTable *table = nullptr;
  int rc = usableTable(db, tableId, TableUse::Read, table);
  if (rc < 0)
    return rc;
  // The open query holds the read snapshot, so that the objects read while it is open show
  // the state its ids were taken from.
  holdReadSnapshot(db);
  QueryState state;
  state.tableId = tableId;
  state.ids = std::move(db->spareIds);
  state.ids.clear();
  rc = useReadSnapshot(db);
  // A query inside a bulk load finds the rows through the indexes, as at any other time.
  if (rc == 0)
    rc = buildDeferredIndexes(db);
  std::string where;
  std::vector<SqlParam> params;
  if (rc == 0)
    rc = queryWhere(table->def, query, where, params);
  // A query that walks (1) takes its ids as they are fetched; any other takes them now.
  if (rc == 0 && maxObjects == 0)
    rc = startWalk(db, *table, state, where, params);
  if (rc == 0)
    rc = collectIds(db->conn.get(), *table, where, params, maxObjects, state.ids);
  if (rc < 0) {
    releaseReadSnapshot(db);
    return rc;
  }
  uint32_t id = ++db->lastQueryId;
  if (id == 0)
    id = ++db->lastQueryId;
  db->queries[id] = std::move(state);
  *queryId = id;
  return 0;
}

int STV_DB_QueryGetFirst(STV_DB *db, uint32_t queryId, uint32_t *ids, uint32_t *count) {
  return fetch(db, queryId, ids, count, true);
}

int STV_DB_QueryGetNext(STV_DB *db, uint32_t queryId, uint32_t *ids, uint32_t *count) {
  return fetch(db, queryId, ids, count, false);
}

int STV_DB_QueryClose(STV_DB *db, uint32_t queryId) {
  if (!db)
    return VELK_ERROR_INVALID;
  auto it = db->queries.find(queryId);
  if (it == db->queries.end()) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "Query %u not open", queryId);
    return VELK_ERROR_INVALID;
  }
  closeWalk(db, it->second);
  keepQueryCursor(db, it->second);
  if (it->second.ids.capacity() > db->spareIds.capacity())
    db->spareIds = std::move(it->second.ids);
  db->queries.erase(it);
  releaseReadSnapshot(db);
  return 0;
}

int STV_DB_GetHighestObjectId(STV_DB *db, uint32_t tableId, uint32_t *highest) {
  if (!db || !highest)
    return VELK_ERROR_INVALID;
  return readInSnapshot(db, tableId, [&](OpenTable &table) { return highestId(db->conn.get(), table, *highest); });
}

int STV_DB_QueryReadFields(STV_DB *db, uint32_t tableId, const char *query, const int *fieldIndexes,
                           uint32_t count, STV_DB_FIELDS_FN fn, void *userData) {
  if (!db || !fn || (count > 0 && !fieldIndexes))
    return VELK_ERROR_INVALID;
  return readInSnapshot(db, tableId, [&](OpenTable &table) {
    int rc = buildDeferredIndexes(db);
    return rc < 0 ? rc : readFields(db->conn.get(), table.def, query, fieldIndexes, count, 0, nullptr, fn, userData);
  });
}

int STV_DB_QueryReadPickedFields(STV_DB *db, uint32_t tableId, const char *query, const int *fieldIndexes,
                                 uint32_t count, uint32_t pickCount, STV_DB_FIELDS_FN pick, STV_DB_FIELDS_FN fn,
                                 void *userData) {
  if (!db || !pick || !fn || pickCount > count || (count > 0 && !fieldIndexes))
    return VELK_ERROR_INVALID;
  return readInSnapshot(db, tableId, [&](OpenTable &table) {
    int rc = buildDeferredIndexes(db);
    return rc < 0 ? rc
                  : readFields(db->conn.get(), table.def, query, fieldIndexes, count, pickCount, pick, fn, userData);
  });
}
