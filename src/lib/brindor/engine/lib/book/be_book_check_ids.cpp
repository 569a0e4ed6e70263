// Check of the record ids: every stored record of a table with an "id" column holds an id (not
// NULL, not 0), and
// no two hold the same; a record without one, or one of two, cannot be read or written apart.
#include "engine/lib/book/be_book_check.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <strovia/db.h>
#include <strovia/holders.h>
#include <strovia/object.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/integer_set.h>

namespace {

// At most this many ids held twice are named per table; the count says how many there are.
constexpr size_t kNamedPerTable = 20;

int idColumnIndex(STV_DB *db, uint32_t tableId) {
  stv::ColumnListPtr columns(STV_DB_GetColumnList(db, tableId));
  int index = 0;
  for (const STV_COLUMN *c = columns ? STV_Column_List_First(columns.get()) : nullptr; c;
       c = STV_Column_List_Next(c), index++)
    if (STV_Column_GetName(c) && std::string(STV_Column_GetName(c)) == "id") return index;
  return -1;
}

// The record id of object into id → false when it has none (NULL, 0 or no integer): ids start
// at 1, 0 is the id of a record not stored yet.
bool recordId(const STV_OBJECT *object, int idIndex, int64_t &id) {
  return STV_Object_IsFieldSet(object, idIndex) && STV_Object_GetFieldInt64(object, idIndex, &id) >= 0 && id != 0;
}

// The ids of one table's objects as read: the ids seen and those seen again, each a set that
// takes a bit or a few bytes an id, and the objects without id.
struct TableIds {
  int idIndex = -1;
  velk::IntegerSet held, shared;
  uint32_t withoutId = 0, firstWithoutId = 0;

  void take(const STV_OBJECT *object) {
    int64_t id = 0;
    if (!recordId(object, idIndex, id)) {
      if (withoutId++ == 0) firstWithoutId = STV_Object_GetObjectId(object);
    } else if (!held.insert(id)) {
      shared.insert(id);
    }
  }
};

// The holders of an id held twice: how many, and the two lowest objects.
struct Holders {
  uint32_t count = 0, first = 0, second = 0;
};

// A book's ids fit 32 bits: those are named first, then any beyond.
bool inWordRange(int64_t id) { return id > 0 && id <= INT64_C(0xffffffff); }

// The ids held twice that the report names, in its order: those of 32 bits ascending, then
// the others ascending; at most kNamedPerTable.
std::map<int64_t, Holders> namedIds(const TableIds &t, std::vector<int64_t> &order) {
  std::map<int64_t, Holders> named;
  for (const bool inRange : {true, false})
    t.shared.forEach([&](int64_t id) {
      if (order.size() >= kNamedPerTable) return false;
      if (inWordRange(id) == inRange) {
        order.push_back(id);
        named[id];
      }
      return true;
    });
  return named;
}

// One line per id held by more than one object (the first few) → the number of such ids, or a
// negative code when the table cannot be read again for the holders of those named. Only a
// table with ids held twice is read again, for those it names.
int reportDuplicates(const TableIds &t, STV_DB *db, uint32_t tableId, const char *table, VELK_BUFFER *report) {
  if (t.shared.empty()) return 0;
  std::vector<int64_t> order;
  struct Reading {
    int idIndex;
    std::map<int64_t, Holders> named;
  } reading{t.idIndex, namedIds(t, order)};
  // In object order: the first two holders met are the lowest.
  const int rv = STV_DB_QueryReadFields(
      db, tableId, nullptr, &t.idIndex, 1,
      [](STV_OBJECT *object, void *user) {
        auto *r = static_cast<Reading *>(user);
        int64_t id = 0;
        if (!recordId(object, r->idIndex, id)) return 0;
        const auto at = r->named.find(id);
        if (at == r->named.end()) return 0;
        Holders &h = at->second;
        if (h.count == 0)
          h.first = STV_Object_GetObjectId(object);
        else if (h.count == 1)
          h.second = STV_Object_GetObjectId(object);
        h.count++;
        return 0;
      },
      &reading);
  if (rv < 0) {
    VELK_Buffer_AppendArgs(report, "  ERROR: table \"%s\" cannot be read (%d)\n", table, rv);
    return rv;
  }
  for (const int64_t id : order) {
    const Holders &h = reading.named[id];
    VELK_Buffer_AppendArgs(report, "  ERROR: table \"%s\", id %lld: held by %u records (objects %u and %u ...)\n",
                           table, static_cast<long long>(id), h.count, h.first, h.second);
  }
  return static_cast<int>(t.shared.size());
}

}  // namespace

// The ids of every table as a read hands over its objects: the faults of each table are written
// into the report as its next table begins, or at the end.
struct BE_BOOK_ID_CHECKS {
  BE_BOOK *book = nullptr;
  velk::BufferPtr report{VELK_Buffer_new(nullptr, 256, 0, 1)};
  int faults = 0;
  int failure = 0;    // a table that could not be read again for the holders of its ids
  std::string table;  // the table being read, empty when it has no "id" column
  uint32_t tableId = 0;
  TableIds ids;

  // The faults of the table read last into the report.
  void endTable() {
    if (table.empty()) return;
    if (ids.withoutId > 0) {
      faults++;
      VELK_Buffer_AppendArgs(report.get(), "  ERROR: table \"%s\": %u %s no id (NULL or 0; first: object %u)\n",
                             table.c_str(), ids.withoutId, ids.withoutId == 1 ? "record has" : "records have",
                             ids.firstWithoutId);
    }
    const int shared = reportDuplicates(ids, BE_Book_GetDataBase(book), tableId, table.c_str(), report.get());
    if (shared < 0 && failure == 0) failure = shared;
    if (shared > 0) faults += shared;
    table.clear();
    ids = TableIds();
  }
};

BE_BOOK_ID_CHECKS *BE_Book_IdChecks_new(BE_BOOK *book) {
  auto *checks = new BE_BOOK_ID_CHECKS;
  checks->book = book;
  return checks;
}

void BE_Book_IdChecks_free(BE_BOOK_ID_CHECKS *checks) { delete checks; }

int BE_Book_IdChecks_BeginTable(BE_BOOK_ID_CHECKS *checks, int tableType) {
  checks->endTable();
  const uint32_t tableId = BE_Book_GetTableId(checks->book, tableType);
  if (tableId == 0) return -1;
  checks->ids.idIndex = idColumnIndex(BE_Book_GetDataBase(checks->book), tableId);
  if (checks->ids.idIndex < 0) return -1;
  checks->table = BE_Book_GetTableName(checks->book, tableType);
  checks->tableId = tableId;
  return checks->ids.idIndex;
}

void BE_Book_IdChecks_Take(BE_BOOK_ID_CHECKS *checks, STV_OBJECT *object) {
  if (!checks->table.empty()) checks->ids.take(object);
}

int BE_Book_IdChecks_Report(BE_BOOK_ID_CHECKS *checks, VELK_BUFFER *report) {
  checks->endTable();
  VELK_Buffer_AppendString(report, VELK_Buffer_GetStart(checks->report.get()));
  if (checks->failure < 0) return checks->failure;
  if (checks->faults) VELK_Buffer_AppendArgs(report, "Record ids: %d faults\n", checks->faults);
  return checks->faults;
}

int BE_Book_CheckIds(BE_BOOK *book, VELK_BUFFER *report) {
  STV_DB *db = BE_Book_GetDataBase(book);
  be::IdChecksPtr checks(BE_Book_IdChecks_new(book));
  for (const int *type = BE_Book_GetTableIdList(book); *type != BE_BOOK_TABLE_TYPE_END; type++) {
    int idIndex = BE_Book_IdChecks_BeginTable(checks.get(), *type);
    if (idIndex < 0) continue;
    const int rv = STV_DB_QueryReadFields(
        db, BE_Book_GetTableId(book, *type), nullptr, &idIndex, 1,
        [](STV_OBJECT *object, void *user) {
          BE_Book_IdChecks_Take(static_cast<BE_BOOK_ID_CHECKS *>(user), object);
          return 0;
        },
        checks.get());
    if (rv < 0) {
      VELK_Buffer_AppendArgs(report, "  ERROR: table \"%s\" cannot be read (%d)\n", BE_Book_GetTableName(book, *type),
                             rv);
      return rv;
    }
  }
  return BE_Book_IdChecks_Report(checks.get(), report);
}
