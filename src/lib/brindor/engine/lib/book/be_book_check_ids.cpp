// Check of the record ids: every stored record of a table with an "id" column holds an id (not
// NULL, not 0), and
// no two hold the same; a record without one, or one of two, cannot be read or written apart.
#include "engine/lib/book/be_book_check.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <strovia/db.h>
#include <strovia/holders.h>
#include <strovia/object.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/holders.h>

namespace {

int idColumnIndex(STV_DB *db, uint32_t tableId) {
  stv::ColumnListPtr columns(STV_DB_GetColumnList(db, tableId));
  int index = 0;
  for (const STV_COLUMN *c = columns ? STV_Column_List_First(columns.get()) : nullptr; c;
       c = STV_Column_List_Next(c), index++)
    if (STV_Column_GetName(c) && std::string(STV_Column_GetName(c)) == "id") return index;
  return -1;
}

// The ids of one table's objects as read, and the objects without id. A record id and its
// object id are kept in one word (id in the high half), as a book's ids fit in 32 bits: a table
// of millions of records costs 8 bytes a record; an id beyond that is kept apart.
struct TableIds {
  int idIndex = -1;
  std::vector<uint64_t> packed;
  std::vector<std::pair<int64_t, uint32_t>> wide;
  std::vector<uint32_t> withoutId;

  static int take(STV_OBJECT *object, void *user) {
    auto *t = static_cast<TableIds *>(user);
    int64_t id = 0;
    // Ids start at 1: 0 is the id of a record not stored yet.
    if (!STV_Object_IsFieldSet(object, t->idIndex) || STV_Object_GetFieldInt64(object, t->idIndex, &id) < 0 || id == 0)
      t->withoutId.push_back(STV_Object_GetObjectId(object));
    else if (id > 0 && id <= INT64_C(0xffffffff))
      t->packed.push_back((static_cast<uint64_t>(id) << 32) | STV_Object_GetObjectId(object));
    else
      t->wide.emplace_back(id, STV_Object_GetObjectId(object));
    return 0;
  }
};

// One line per id held by more than one object (the first few, counted in faults), with the
// ids sorted: idAt(i) and objectAt(i) read entry i.
template <class IdAt, class ObjectAt>
void reportSortedDuplicates(size_t count, IdAt idAt, ObjectAt objectAt, const char *table, VELK_BUFFER *report,
                            int &faults) {
  for (size_t i = 0; i < count;) {
    size_t end = i + 1;
    while (end < count && idAt(end) == idAt(i)) end++;
    if (end - i > 1 && faults++ < 20)
      VELK_Buffer_AppendArgs(report, "  ERROR: table \"%s\", id %lld: held by %u records (objects %u and %u ...)\n",
                             table, static_cast<long long>(idAt(i)), static_cast<unsigned>(end - i), objectAt(i),
                             objectAt(i + 1));
    i = end;
  }
}

// One line per id held by more than one object (the first few), → the number of such ids.
int reportDuplicates(TableIds &t, const char *table, VELK_BUFFER *report) {
  int faults = 0;
  std::sort(t.packed.begin(), t.packed.end());
  reportSortedDuplicates(
      t.packed.size(), [&](size_t i) { return static_cast<int64_t>(t.packed[i] >> 32); },
      [&](size_t i) { return static_cast<uint32_t>(t.packed[i] & 0xffffffffu); }, table, report, faults);
  std::sort(t.wide.begin(), t.wide.end());
  reportSortedDuplicates(
      t.wide.size(), [&](size_t i) { return t.wide[i].first; }, [&](size_t i) { return t.wide[i].second; }, table,
      report, faults);
  return faults;
}

}  // namespace

// The ids of every table as a read hands over its objects: the faults of each table are written
// into the report as its next table begins, or at the end.
struct BE_BOOK_ID_CHECKS {
  BE_BOOK *book = nullptr;
  velk::BufferPtr report{VELK_Buffer_new(nullptr, 256, 0, 1)};
  int faults = 0;
  std::string table;  // the table being read, empty when it has no "id" column
  TableIds ids;

  // The faults of the table read last into the report.
  void endTable() {
    if (table.empty()) return;
    if (!ids.withoutId.empty()) {
      faults++;
      VELK_Buffer_AppendArgs(report.get(), "  ERROR: table \"%s\": %u %s no id (NULL or 0; first: object %u)\n",
                             table.c_str(), static_cast<unsigned>(ids.withoutId.size()),
                             ids.withoutId.size() == 1 ? "record has" : "records have", ids.withoutId.front());
    }
    faults += reportDuplicates(ids, table.c_str(), report.get());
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
  return checks->ids.idIndex;
}

void BE_Book_IdChecks_Take(BE_BOOK_ID_CHECKS *checks, STV_OBJECT *object) {
  if (!checks->table.empty()) TableIds::take(object, &checks->ids);
}

int BE_Book_IdChecks_Report(BE_BOOK_ID_CHECKS *checks, VELK_BUFFER *report) {
  checks->endTable();
  VELK_Buffer_AppendString(report, VELK_Buffer_GetStart(checks->report.get()));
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
