// The indexes of a database against their tables: one scan of each index in its order and
// one of each table, each entry (its values and row id) hashed and summed, so that the check
// costs as much as reading the file a few times and never a lookup per row and index.
#include "db/check_indexes.h"

#include "db/db_internal.h"

#include <velkano/error.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <new>

namespace stv {

namespace {

// The function the scans call: stv_index_entries(mode, rowid, value...) over the entries of
// an index (mode 1, 2 for a unique one) or the rows of its table (mode 0) → a blob of four
// 64-bit numbers: entries, the sum of their hashes, entries out of order, values held twice.
constexpr const char *kEntriesFunction = "stv_index_entries";
enum Mode { kRows = 0, kEntries = 1, kUniqueEntries = 2 };

uint64_t mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

uint64_t bytesHash(const void *bytes, int length, uint64_t kind) {
  uint64_t h = 0xcbf29ce484222325ULL ^ kind;
  const auto *p = static_cast<const unsigned char *>(bytes);
  for (int i = 0; i < length; i++) h = (h ^ p[i]) * 0x100000001b3ULL;
  return mix(h ^ static_cast<uint64_t>(length));
}

// One value of an entry as SQLite orders it: NULL, then numbers, then texts, then blobs.
struct Key {
  int order = 0;  // 0 NULL, 1 number, 2 text, 3 blob
  bool integer = false;
  int64_t i = 0;
  double d = 0;
  std::string bytes;
};

// Reads v into k, keeping k's room for bytes.
void readKey(sqlite3_value *v, Key &k) {
  k.integer = false;
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      k.order = 1;
      k.integer = true;
      k.i = sqlite3_value_int64(v);
      break;
    case SQLITE_FLOAT:
      k.order = 1;
      k.d = sqlite3_value_double(v);
      break;
    case SQLITE_TEXT: {
      k.order = 2;
      const unsigned char *text = sqlite3_value_text(v);
      k.bytes.assign(reinterpret_cast<const char *>(text), static_cast<size_t>(sqlite3_value_bytes(v)));
      break;
    }
    case SQLITE_BLOB: {
      k.order = 3;
      const void *blob = sqlite3_value_blob(v);
      const int length = sqlite3_value_bytes(v);
      k.bytes.assign(length > 0 ? static_cast<const char *>(blob) : "", static_cast<size_t>(std::max(length, 0)));
      break;
    }
    default:
      k.order = 0;
      break;
  }
}

// A float that holds an integer hashes as that integer: the same number reads back so from
// either side.
uint64_t keyHash(const Key &k) {
  switch (k.order) {
    case 1: {
      if (k.integer) return mix(1 ^ mix(static_cast<uint64_t>(k.i)));
      if (k.d >= -9.2e18 && k.d <= 9.2e18 && k.d == static_cast<double>(static_cast<int64_t>(k.d)))
        return mix(1 ^ mix(static_cast<uint64_t>(static_cast<int64_t>(k.d))));
      uint64_t bits = 0;
      std::memcpy(&bits, &k.d, sizeof bits);
      return mix(2 ^ mix(bits));
    }
    case 2: return bytesHash(k.bytes.data(), static_cast<int>(k.bytes.size()), 3);
    case 3: return bytesHash(k.bytes.data(), static_cast<int>(k.bytes.size()), 4);
    default: return mix(5);
  }
}

// <0, 0, >0 as SQLite orders the values with the bytes' order for texts.
int compareKeys(const Key &a, const Key &b) {
  if (a.order != b.order) return a.order < b.order ? -1 : 1;
  if (a.order == 1) {
    if (a.integer && b.integer) return a.i < b.i ? -1 : a.i > b.i;
    const long double x = a.integer ? static_cast<long double>(a.i) : a.d;
    const long double y = b.integer ? static_cast<long double>(b.i) : b.d;
    return x < y ? -1 : x > y;
  }
  if (a.order == 0) return 0;
  const int c = std::memcmp(a.bytes.data(), b.bytes.data(), std::min(a.bytes.size(), b.bytes.size()));
  if (c != 0) return c;
  return a.bytes.size() < b.bytes.size() ? -1 : a.bytes.size() > b.bytes.size();
}

struct Entries {
  int64_t count = 0;
  uint64_t sum = 0;
  int64_t misordered = 0, duplicated = 0;
  std::vector<Key> previous, current;
  int64_t previousRowid = 0;
};

// Notes the order of the entry in current against the one before it.
void noteOrder(Entries &e, int64_t rowid, bool unique) {
  if (e.count > 1) {
    int c = 0;
    bool anyNull = false;
    for (size_t i = 0; i < e.current.size() && c == 0; i++) {
      c = compareKeys(e.previous[i], e.current[i]);
      anyNull |= e.current[i].order == 0;
    }
    if (c == 0 && unique && !anyNull) e.duplicated++;
    if (c > 0 || (c == 0 && e.previousRowid >= rowid)) e.misordered++;
  }
  e.previous.swap(e.current);
  e.previousRowid = rowid;
}

void entriesStep(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
  auto **slot = static_cast<Entries **>(sqlite3_aggregate_context(ctx, sizeof(Entries *)));
  if (slot && !*slot) *slot = new (std::nothrow) Entries;
  if (!slot || !*slot) {
    sqlite3_result_error_nomem(ctx);
    return;
  }
  Entries &e = **slot;
  const int mode = sqlite3_value_int(argv[0]);
  const int64_t rowid = sqlite3_value_int64(argv[1]);
  uint64_t h = mix(static_cast<uint64_t>(rowid));
  e.current.resize(static_cast<size_t>(argc - 2));
  for (int i = 2; i < argc; i++) {
    readKey(argv[i], e.current[static_cast<size_t>(i - 2)]);
    h = mix(h ^ keyHash(e.current[static_cast<size_t>(i - 2)]));
  }
  e.count++;
  e.sum += h;
  if (mode != kRows) noteOrder(e, rowid, mode == kUniqueEntries);
}

void entriesFinal(sqlite3_context *ctx) {
  auto **slot = static_cast<Entries **>(sqlite3_aggregate_context(ctx, 0));
  Entries *e = slot ? *slot : nullptr;
  int64_t out[4] = {0, 0, 0, 0};
  if (e) {
    out[0] = e->count;
    std::memcpy(&out[1], &e->sum, sizeof e->sum);
    out[2] = e->misordered;
    out[3] = e->duplicated;
  }
  delete e;
  sqlite3_result_blob(ctx, out, sizeof out, SQLITE_TRANSIENT);
}

struct Tally {
  int64_t count = 0;
  uint64_t sum = 0;
  int64_t misordered = 0, duplicated = 0;
};

Tally tallyOf(sqlite3_stmt *stmt, int column) {
  Tally t;
  int64_t in[4] = {0, 0, 0, 0};
  if (sqlite3_column_bytes(stmt, column) == sizeof in) std::memcpy(in, sqlite3_column_blob(stmt, column), sizeof in);
  t.count = in[0];
  std::memcpy(&t.sum, &in[1], sizeof t.sum);
  t.misordered = in[2];
  t.duplicated = in[3];
  return t;
}

std::string quoted(const std::string &name) {
  std::string q = "\"";
  for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

struct IndexDef {
  std::string name;
  bool unique = false;
  bool plain = true;  // plain columns in ascending bytes' order, not partial
  std::vector<std::string> columns;
};

// The indexes of the main database by table → 0 or a negative code.
int readIndexes(sqlite3 *conn, std::map<std::string, std::vector<IndexDef>> &tables) {
  Statement list = prepare(conn,
                           "SELECT s.name, s.tbl_name, l.\"unique\", l.partial FROM sqlite_schema AS s, "
                           "pragma_index_list(s.tbl_name) AS l WHERE s.type='index' AND l.name=s.name "
                           "ORDER BY s.tbl_name, s.name");
  Statement info = prepare(conn,
                           "SELECT x.cid, x.name, x.coll, x.desc FROM pragma_index_xinfo(?) AS x WHERE x.key=1 "
                           "ORDER BY x.seqno");
  if (!list || !info) return VELK_ERROR_GENERIC;
  int step;
  while ((step = sqlite3_step(list.get())) == SQLITE_ROW) {
    IndexDef index;
    index.name = reinterpret_cast<const char *>(sqlite3_column_text(list.get(), 0));
    const std::string table = reinterpret_cast<const char *>(sqlite3_column_text(list.get(), 1));
    index.unique = sqlite3_column_int(list.get(), 2) != 0;
    index.plain = sqlite3_column_int(list.get(), 3) == 0;
    info.reset();
    sqlite3_bind_text(info.get(), 1, index.name.c_str(), -1, SQLITE_TRANSIENT);
    int column;
    while ((column = sqlite3_step(info.get())) == SQLITE_ROW) {
      const unsigned char *name = sqlite3_column_text(info.get(), 1);
      const unsigned char *coll = sqlite3_column_text(info.get(), 2);
      if (sqlite3_column_int(info.get(), 0) < 0 || !name || !coll || sqlite3_column_int(info.get(), 3) != 0 ||
          std::strcmp(reinterpret_cast<const char *>(coll), "BINARY") != 0)
        index.plain = false;
      else
        index.columns.emplace_back(reinterpret_cast<const char *>(name));
    }
    if (column != SQLITE_DONE) return sqliteError(conn, column, "Reading the indexes");
    if (index.columns.empty()) index.plain = false;
    tables[table].push_back(std::move(index));
  }
  return step == SQLITE_DONE ? 0 : sqliteError(conn, step, "Reading the indexes");
}

std::string entriesCall(int mode, const IndexDef &index) {
  std::string call = std::string(kEntriesFunction) + "(" + std::to_string(mode) + ", rowid";
  for (const std::string &column : index.columns) call += ", " + quoted(column);
  return call + ")";
}

// Runs a query of one row of entry tallies → the tallies, or false when it cannot run.
bool tallies(sqlite3 *conn, const std::string &sql, std::vector<Tally> &out) {
  // A query that cannot be made (a table without row ids) is left to SQLite's own check.
  sqlite3_stmt *raw = nullptr;
  if (sqlite3_prepare_v2(conn, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    return false;
  }
  Statement stmt(raw);
  if (sqlite3_step(stmt.get()) != SQLITE_ROW) return false;
  out.clear();
  for (int i = 0; i < sqlite3_column_count(stmt.get()); i++) out.push_back(tallyOf(stmt.get(), i));
  return true;
}

// SQLite's own integrity check of one table and its indexes → its faults, or false when it
// cannot run.
bool integrityOfTable(sqlite3 *conn, const std::string &table, std::vector<std::string> &faults) {
  Statement stmt = prepare(conn, "PRAGMA integrity_check(" + quoted(table) + ")");
  if (!stmt) return false;
  int step;
  while ((step = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    const unsigned char *text = sqlite3_column_text(stmt.get(), 0);
    const std::string row = text ? reinterpret_cast<const char *>(text) : "";
    if (row != "ok") faults.push_back(row);
  }
  return step == SQLITE_DONE;
}

std::string counted(int64_t n, const char *one, const char *many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

void compareTable(sqlite3 *conn, const std::string &table, const std::vector<IndexDef> &indexes,
                  std::vector<std::string> &faults) {
  bool plain = true;
  std::string rowsSql;
  for (const IndexDef &index : indexes) {
    plain &= index.plain;
    rowsSql += (rowsSql.empty() ? "SELECT " : ", ") + entriesCall(kRows, index);
  }
  std::vector<Tally> rows;
  if (!plain || !tallies(conn, rowsSql + " FROM " + quoted(table) + " NOT INDEXED", rows)) {
    if (!integrityOfTable(conn, table, faults)) faults.push_back("table " + table + " cannot be checked");
    return;
  }
  for (size_t i = 0; i < indexes.size(); i++) {
    const IndexDef &index = indexes[i];
    const std::string label = "index " + index.name + " of table " + table + ": ";
    std::vector<Tally> entries;
    if (!tallies(conn,
                 "SELECT " + entriesCall(index.unique ? kUniqueEntries : kEntries, index) + " FROM " +
                     quoted(table) + " INDEXED BY " + quoted(index.name),
                 entries)) {
      faults.push_back(label + "cannot be read");
      continue;
    }
    const Tally &e = entries[0], &r = rows[i];
    if (e.count != r.count)
      faults.push_back(label + counted(e.count, "entry", "entries") + " for " + counted(r.count, "row", "rows"));
    else if (e.sum != r.sum)
      faults.push_back(label + "entries that differ from the rows they index");
    if (e.misordered)
      faults.push_back(label + counted(e.misordered, "entry", "entries") + " out of order");
    if (e.duplicated)
      faults.push_back(label + counted(e.duplicated, "value", "values") + " held twice in a unique index");
  }
}

}  // namespace

std::vector<std::string> indexFaults(sqlite3 *conn, int &rc) {
  std::vector<std::string> faults;
  rc = sqlite3_create_function_v2(conn, kEntriesFunction, -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                                  entriesStep, entriesFinal, nullptr);
  // Busy: a check before registered it, and a read of the connection is under way (a journal's
  // batches): the function is there as it is.
  if (rc == SQLITE_BUSY) rc = SQLITE_OK;
  if (rc != SQLITE_OK) {
    rc = sqliteError(conn, rc, "Checking the indexes");
    return faults;
  }
  std::map<std::string, std::vector<IndexDef>> tables;
  rc = readIndexes(conn, tables);
  if (rc < 0) return faults;
  for (const auto &[table, indexes] : tables) compareTable(conn, table, indexes, faults);
  return faults;
}

}  // namespace stv
