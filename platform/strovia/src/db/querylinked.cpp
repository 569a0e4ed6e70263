// Linked reads: the parents a selection names through an id field, each with its children,
// read by one statement that joins the three tables through their indexed id columns; and the
// fields of a large selection of one table. A large selection may be cut into parts by id,
// each read at once on a thread and a connection of its own.
#include "db/db_internal.h"
#include "logdomain.h"
#include "object/object_internal.h"
#include "query/query_sql.h"

#include <velkano/error.h>
#include <velkano/integer_set.h>
#include <velkano/logger.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <latch>
#include <memory>
#include <new>
#include <thread>
#include <vector>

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

// One linked read: its tables, sides, and the selection's condition.
struct LinkedRead {
  const TableDef &selectDef;
  int selectField;
  const TableDef &parentDef;
  const STV_DB_LINKED_SIDE &parent;
  const TableDef &childDef;
  const STV_DB_LINKED_SIDE &child;
  std::string where;
  std::vector<SqlParam> params;
};

// The ids of a part of the selection: [from, to).
struct IdRange {
  int64_t from = 0;
  int64_t to = 0;
};

// The statement of a linked read, whole or of a part. The selection drives the join: its
// index gives the selected objects in id order, each parent and child is found through the
// index of its link column, and the ordering follows the loops, so that SQLite sorts nothing
// for a selection by an indexed field. A part leaves out the parents that a selected object
// before it names: they come in an earlier part.
std::string linkedSql(const LinkedRead &read, bool part) {
  const std::string selectTable = dataTableName(read.selectDef.id);
  const std::string selectLink = columnName(static_cast<size_t>(read.selectField));
  const std::string parentLink = std::string("p.").append(columnName(static_cast<size_t>(read.parent.linkField)));
  const std::string condition = read.where.empty() ? std::string() : " AND (" + read.where + ")";
  std::string sql = "SELECT s.sid";
  appendSideColumns(sql, "p", read.parent);
  appendSideColumns(sql, "c", read.child);
  sql.append(" FROM (SELECT oid AS sid, ").append(selectLink).append(" AS link FROM ").append(selectTable);
  sql.append(" WHERE 1").append(condition);
  if (part) sql.append(" AND oid >= ? AND oid < ?");
  sql.append(") s CROSS JOIN ")
      .append(dataTableName(read.parentDef.id))
      .append(" p ON ")
      .append(parentLink)
      .append(" = s.link LEFT JOIN ")
      .append(dataTableName(read.childDef.id))
      .append(" c ON c.")
      .append(columnName(static_cast<size_t>(read.child.linkField)))
      .append(" = ")
      .append(parentLink);
  if (part) {
    // Through the index of the link: SQLite may otherwise take the condition's index and pass
    // over every selected object before the part for each parent. The condition's bare column
    // names are those of the innermost table, e.
    sql.append(" WHERE NOT EXISTS (SELECT 1 FROM ")
        .append(selectTable)
        .append(" e INDEXED BY ")
        .append(idIndexName(read.selectDef.id, static_cast<size_t>(read.selectField)))
        .append(" WHERE e.")
        .append(selectLink)
        .append(" = ")
        .append(parentLink)
        .append(" AND e.oid < ?")
        .append(condition)
        .append(")");
  }
  return sql.append(" ORDER BY s.sid, p.oid, c.oid");
}

// Binds the values of linkedSql's statement for the whole read (range NULL) or a part.
int bindLinked(sqlite3_stmt *stmt, const LinkedRead &read, const IdRange *range) {
  std::vector<SqlParam> params = read.params;
  if (range) {
    for (int64_t bound : {range->from, range->to, range->from}) params.push_back(SqlParam{SqlParam::Int, bound, {}});
    params.insert(params.end(), read.params.begin(), read.params.end());
  }
  return bindParams(stmt, params);
}

// Steps the rows of a linked read into two reused objects, handing each parent (once) with
// each of its children to the caller's function.
class LinkedRows {
public:
  explicit LinkedRows(const LinkedRead &read)
      : read_(read),
        parentObject_(STV_Object_new(read.parentDef.id, 0, static_cast<int>(read.parentDef.columns.size()))),
        childObject_(STV_Object_new(read.childDef.id, 0, static_cast<int>(read.childDef.columns.size()))) {}

  // Forgets the parents handed over: the next rows are of another part.
  void beginPart() {
    delivered_.clear();
    groupSid_ = -1;
  }

  // Hands over the row the statement stands on → 0 or the function's non-zero answer.
  template <typename Fn>
  int deliver(sqlite3_stmt *stmt, Fn &fn) {
    const int64_t sid = sqlite3_column_int64(stmt, 0);
    const auto parentId = static_cast<uint32_t>(sqlite3_column_int64(stmt, 1));
    if (sid != groupSid_ || parentId != groupParent_) {
      groupSid_ = sid;
      groupParent_ = parentId;
      // A parent named by several selected objects comes at the first of them only.
      skipping_ = !delivered_.insert(parentId);
      if (!skipping_) {
        parentObject_->objectId = parentId;
        readSide(stmt, kParentFirst, read_.parent, parentObject_.get());
      }
    }
    if (skipping_) return 0;
    const int childOid = kParentFirst + static_cast<int>(read_.parent.count);
    STV_OBJECT *childRow = nullptr;
    if (sqlite3_column_type(stmt, childOid) != SQLITE_NULL) {
      childObject_->objectId = static_cast<uint32_t>(sqlite3_column_int64(stmt, childOid));
      readSide(stmt, childOid + 1, read_.child, childObject_.get());
      childRow = childObject_.get();
    }
    return fn(parentObject_.get(), childRow);
  }

private:
  static constexpr int kParentFirst = 2;
  const LinkedRead &read_;
  ObjectPtr parentObject_, childObject_;
  velk::IntegerSet delivered_;  // the parents given in this part, to give each once
  int64_t groupSid_ = -1;
  uint32_t groupParent_ = 0;
  bool skipping_ = false;
};

// The whole read on the handle's connection, inside its read snapshot.
int readLinked(sqlite3 *conn, const LinkedRead &read, STV_DB_LINKED_PART_FN fn, void *userData) {
  // A statement of its own: fn may run queries of these tables.
  Statement stmt = prepare(conn, linkedSql(read, false));
  if (!stmt || bindLinked(stmt.get(), read, nullptr) < 0) return VELK_ERROR_GENERIC;
  LinkedRows rows(read);
  auto deliver = [&](STV_OBJECT *p, STV_OBJECT *c) { return fn(0, p, c, userData); };
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    const int result = rows.deliver(stmt.get(), deliver);
    if (result != 0) return result;
  }
  return rc == SQLITE_DONE ? 0 : sqliteError(conn, rc, "Reading linked objects");
}

// Cuts the selection (the objects of the table that where, with its params, selects) into
// parts of ids of one width between its lowest and highest id; empty when it holds fewer than
// twice minPerPart objects.
std::vector<IdRange> partRanges(sqlite3 *conn, const TableDef &def, const std::string &where,
                                const std::vector<SqlParam> &params, uint32_t parts, uint32_t minPerPart) {
  const std::string from =
      "FROM " + dataTableName(def.id) + " WHERE 1" + (where.empty() ? std::string() : " AND (" + where + ")");
  auto number = [&](const std::string &sql, bool limited) -> int64_t {
    Statement stmt = prepare(conn, sql);
    if (!stmt || bindParams(stmt.get(), params) < 0) return 0;
    if (limited) sqlite3_bind_int64(stmt.get(), static_cast<int>(params.size()) + 1, 2 * int64_t{minPerPart});
    return sqlite3_step(stmt.get()) == SQLITE_ROW ? sqlite3_column_int64(stmt.get(), 0) : 0;
  };
  if (number("SELECT count(*) FROM (SELECT 1 " + from + " LIMIT ?)", true) < 2 * int64_t{minPerPart}) return {};
  const int64_t lowest = number("SELECT min(oid) " + from, false), highest = number("SELECT max(oid) " + from, false);
  if (lowest <= 0 || highest < lowest) return {};
  std::vector<IdRange> ranges;
  const int64_t width = highest - lowest + 1;
  for (int64_t part = 0; part < parts; ++part)
    ranges.push_back(IdRange{lowest + width * part / parts, lowest + width * (part + 1) / parts});
  return ranges;
}

// The rows of one thread of a read in parts, handed on as objects.
class PartRows {
public:
  virtual ~PartRows() = default;
  // The next rows are of another part.
  virtual void beginPart() = 0;
  // Hands over the row the statement stands on → 0 or the function's non-zero answer.
  virtual int deliver(sqlite3_stmt *stmt, uint32_t part) = 0;
};

// What a read in parts reads: the statement of a part, how its values are bound, and the rows
// of each thread.
class PartReading {
public:
  virtual ~PartReading() = default;
  virtual std::string sql() const = 0;
  virtual int bind(sqlite3_stmt *stmt, const IdRange &range) const = 0;
  virtual std::unique_ptr<PartRows> rows() const = 0;
  // Whether the read passes over most of its table rather than picking objects by an index.
  virtual bool passesOverTable() const { return false; }
};

// What the threads of a read in parts share. Each thread takes the next part not yet taken
// until none is left; the part's calls of fn carry its number.
struct PartsRun {
  const PartReading &reading;
  const std::vector<IdRange> &ranges;
  std::latch snapshotsTaken;  // every thread has begun its snapshot
  std::atomic<size_t> nextPart{0};
  std::atomic<bool> stop{false};
  std::atomic<int> failure{0};  // the first non-zero answer or error of any part
};

// One thread of a read in parts, on its own connection: reads parts in one snapshot until
// none is left. After its snapshot is taken, the leader (the calling thread) waits for every
// thread's and lets writers on again.
void readParts(PartsRun &run, STV_DB *db, sqlite3 *conn, bool leader) {
  int rc = exec(conn, "BEGIN");
  Statement stmt;
  if (rc == 0) {
    stmt = prepare(conn, run.reading.sql());
    if (!stmt) rc = VELK_ERROR_GENERIC;
  }
  size_t part = 0;
  int step = SQLITE_DONE;
  // Takes the next part left and steps to its first row → whether there was one to take.
  auto takePart = [&] {
    part = run.nextPart++;
    if (rc != 0 || part >= run.ranges.size()) return false;
    stmt.reset();
    rc = run.reading.bind(stmt.get(), run.ranges[part]);
    step = rc == 0 ? sqlite3_step(stmt.get()) : SQLITE_DONE;
    return rc == 0;
  };
  // SQLite takes the snapshot at the first read of a transaction.
  bool reading = takePart();
  if (leader) {
    run.snapshotsTaken.arrive_and_wait();
    letWritersOn(db);
  } else {
    run.snapshotsTaken.count_down();
  }
  try {
    std::unique_ptr<PartRows> rows = run.reading.rows();
    for (; reading && !run.stop.load(std::memory_order_relaxed); reading = takePart()) {
      rows->beginPart();
      for (; rc == 0 && step == SQLITE_ROW; step = sqlite3_step(stmt.get()))
        rc = rows->deliver(stmt.get(), static_cast<uint32_t>(part));
      if (rc == 0 && step != SQLITE_DONE) rc = sqliteError(conn, step, "Reading linked objects");
    }
  } catch (const std::bad_alloc &) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "Reading linked objects: out of memory");
    rc = VELK_ERROR_GENERIC;
  }
  if (rc != 0) {
    int none = 0;
    run.failure.compare_exchange_strong(none, rc);
    run.stop = true;
  }
  stmt = Statement();
  if (!sqlite3_get_autocommit(conn)) exec(conn, "COMMIT");
}

// Reads the parts on up to conns.size() threads, the calling thread one of them.
// → 0, a part's non-zero answer, or a negative code.
int readInParts(STV_DB *db, const PartReading &reading, const std::vector<IdRange> &ranges,
                const std::vector<sqlite3 *> &conns) {
  const size_t threadCount = conns.size();
  PartsRun run{reading, ranges, std::latch(static_cast<std::ptrdiff_t>(threadCount)), {}, {}, {}};
  std::vector<std::thread> threads;
  try {
    for (size_t i = 1; i < threadCount; ++i)
      threads.emplace_back([&run, db, conn = conns[i]] { readParts(run, db, conn, false); });
  } catch (const std::exception &) {
    // Fewer threads than asked: the others read what is left.
    for (size_t i = threads.size() + 1; i < threadCount; ++i) run.snapshotsTaken.count_down();
  }
  readParts(run, db, conns[0], true);
  for (std::thread &thread : threads) thread.join();
  return run.failure.load();
}

// Reads in parts when the read may be cut: outside an edit and a held snapshot, whose state
// their connections would not see, on a handle that can hold writers off, for a selection of
// at least twice minPerPart objects → true with *rc the read's result; false when it is to be
// read whole.
bool readCutInParts(STV_DB *db, const TableDef &def, const std::string &where, const std::vector<SqlParam> &params,
                    uint32_t parts, uint32_t minPerPart, const PartReading &reading, int *rc) {
  if (parts <= 1 || db->edit.active || db->readHolds != 0 || db->readOnly) return false;
  const std::vector<IdRange> ranges = partRanges(db->conn.get(), def, where, params, parts, minPerPart);
  const size_t threadCount = std::min<size_t>({kMaxReaders, parts, std::max(1u, std::thread::hardware_concurrency())});
  std::vector<sqlite3 *> conns;
  if (ranges.empty() || threadCount < 2 || readConnections(db, threadCount, conns) != 0 || !holdWritersOff(db))
    return false;
  *rc = readInParts(db, reading, ranges, conns);
  // A read of most of a table leaves each reader's cache full of pages a later read seldom
  // wants before the system's own cache would give them again: the readers close, and their
  // memory goes back; the next read in parts opens them again.
  if (reading.passesOverTable()) {
    conns.clear();
    dropReadConnections(db);
  }
  return true;
}

// A linked read's rows handed to the caller's function with their part.
class LinkedPartRows : public PartRows {
public:
  LinkedPartRows(const LinkedRead &read, STV_DB_LINKED_PART_FN fn, void *userData)
      : rows_(read), fn_(fn), userData_(userData) {}
  void beginPart() override { rows_.beginPart(); }
  int deliver(sqlite3_stmt *stmt, uint32_t part) override {
    auto deliver = [&](STV_OBJECT *p, STV_OBJECT *c) { return fn_(part, p, c, userData_); };
    return rows_.deliver(stmt, deliver);
  }

private:
  LinkedRows rows_;
  STV_DB_LINKED_PART_FN fn_;
  void *userData_;
};

class LinkedPartReading : public PartReading {
public:
  LinkedPartReading(const LinkedRead &read, STV_DB_LINKED_PART_FN fn, void *userData)
      : read_(read), fn_(fn), userData_(userData) {}
  std::string sql() const override { return linkedSql(read_, true); }
  int bind(sqlite3_stmt *stmt, const IdRange &range) const override { return bindLinked(stmt, read_, &range); }
  std::unique_ptr<PartRows> rows() const override { return std::make_unique<LinkedPartRows>(read_, fn_, userData_); }

private:
  const LinkedRead &read_;
  STV_DB_LINKED_PART_FN fn_;
  void *userData_;
};

// The fields of the objects a query selects, a part's in ascending id order.
class FieldsPartReading : public PartReading {
public:
  FieldsPartReading(const TableDef &def, const std::string &where, const std::vector<SqlParam> &params,
                    const int *fieldIndexes, uint32_t count, STV_DB_FIELDS_PART_FN fn, void *userData)
      : def_(def),
        where_(where),
        params_(params),
        fieldIndexes_(fieldIndexes),
        count_(count),
        fn_(fn),
        userData_(userData) {}
  std::string sql() const override {
    std::string sql = "SELECT oid";
    for (uint32_t i = 0; i < count_; ++i) sql.append(", ").append(columnName(static_cast<size_t>(fieldIndexes_[i])));
    sql.append(" FROM ").append(dataTableName(def_.id)).append(" WHERE oid >= ? AND oid < ?");
    if (!where_.empty()) sql.append(" AND (").append(where_).append(")");
    return sql.append(" ORDER BY oid");
  }
  int bind(sqlite3_stmt *stmt, const IdRange &range) const override {
    std::vector<SqlParam> params{SqlParam{SqlParam::Int, range.from, {}}, SqlParam{SqlParam::Int, range.to, {}}};
    params.insert(params.end(), params_.begin(), params_.end());
    return bindParams(stmt, params);
  }
  std::unique_ptr<PartRows> rows() const override { return std::make_unique<Rows>(*this); }
  bool passesOverTable() const override { return true; }

private:
  class Rows : public PartRows {
  public:
    explicit Rows(const FieldsPartReading &reading)
        : reading_(reading),
          object_(STV_Object_new(reading.def_.id, 0, static_cast<int>(reading.def_.columns.size()))) {}
    void beginPart() override {}
    int deliver(sqlite3_stmt *stmt, uint32_t part) override {
      object_->objectId = static_cast<uint32_t>(sqlite3_column_int64(stmt, 0));
      for (uint32_t i = 0; i < reading_.count_; ++i)
        readField(stmt, static_cast<int>(i) + 1, object_->fields[static_cast<size_t>(reading_.fieldIndexes_[i])]);
      return reading_.fn_(part, object_.get(), reading_.userData_);
    }

  private:
    const FieldsPartReading &reading_;
    ObjectPtr object_;
  };

  const TableDef &def_;
  const std::string &where_;
  const std::vector<SqlParam> &params_;
  const int *fieldIndexes_;
  uint32_t count_;
  STV_DB_FIELDS_PART_FN fn_;
  void *userData_;
};

}  // namespace

}  // namespace stv

using namespace stv;

int STV_DB_QueryReadFieldsInParts(STV_DB *db, uint32_t tableId, const char *query, const int *fieldIndexes,
                                  uint32_t count, uint32_t parts, uint32_t minPerPart, STV_DB_FIELDS_PART_FN fn,
                                  void *userData) {
  if (!db || !fn || (count > 0 && !fieldIndexes) || parts == 0) return VELK_ERROR_INVALID;
  OpenTable *table = nullptr;
  int rc = usableTable(db, tableId, TableUse::Read, table);
  if (rc < 0) return rc;
  for (uint32_t i = 0; rc == 0 && i < count; ++i) rc = checkField(table->def, fieldIndexes[i]);
  if (rc < 0) return rc;
  std::string where;
  std::vector<SqlParam> params;
  rc = queryWhere(table->def, query, where, params);
  if (rc < 0) return rc;
  const FieldsPartReading reading(table->def, where, params, fieldIndexes, count, fn, userData);
  if (readCutInParts(db, table->def, where, params, parts, minPerPart, reading, &rc)) return rc;
  struct Whole {
    STV_DB_FIELDS_PART_FN fn;
    void *userData;
  } whole{fn, userData};
  auto each = [](STV_OBJECT *object, void *user) -> int {
    const Whole *w = static_cast<const Whole *>(user);
    return w->fn(0, object, w->userData);
  };
  return STV_DB_QueryReadFields(db, tableId, query, fieldIndexes, count, each, &whole);
}

int STV_DB_QueryReadLinkedParts(STV_DB *db, uint32_t selectTableId, const char *query, int selectField,
                                const STV_DB_LINKED_SIDE *parent, const STV_DB_LINKED_SIDE *child, uint32_t parts,
                                uint32_t minPerPart, STV_DB_LINKED_PART_FN fn, void *userData) {
  if (!db || !parent || !child || !fn || (parent->count > 0 && !parent->fieldIndexes) ||
      (child->count > 0 && !child->fieldIndexes) || parts == 0)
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
  LinkedRead read{selectTable->def, selectField, parentTable->def, *parent, childTable->def, *child, {}, {}};
  rc = queryWhere(selectTable->def, query, read.where, read.params);
  if (rc < 0) return rc;
  // Parts only for a selection that links through an indexed id field.
  const LinkedPartReading reading(read, fn, userData);
  if (isIdColumn(selectTable->def.columns[static_cast<size_t>(selectField)]) &&
      readCutInParts(db, selectTable->def, read.where, read.params, parts, minPerPart, reading, &rc))
    return rc;
  // The read sees one state of the database, as the reads of an open query do.
  holdReadSnapshot(db);
  rc = useReadSnapshot(db);
  if (rc == 0) rc = buildDeferredIndexes(db);
  if (rc == 0) rc = readLinked(db->conn.get(), read, fn, userData);
  releaseReadSnapshot(db);
  return rc;
}

int STV_DB_QueryReadLinked(STV_DB *db, uint32_t selectTableId, const char *query, int selectField,
                           const STV_DB_LINKED_SIDE *parent, const STV_DB_LINKED_SIDE *child, STV_DB_LINKED_FN fn,
                           void *userData) {
  if (!fn) return VELK_ERROR_INVALID;
  struct Whole {
    STV_DB_LINKED_FN fn;
    void *userData;
  } whole{fn, userData};
  auto each = [](uint32_t, STV_OBJECT *p, STV_OBJECT *c, void *user) -> int {
    const Whole *w = static_cast<const Whole *>(user);
    return w->fn(p, c, w->userData);
  };
  return STV_DB_QueryReadLinkedParts(db, selectTableId, query, selectField, parent, child, 1, 1, each, &whole);
}
