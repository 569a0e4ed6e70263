// Check of the record ids: every stored record of a table with an "id" column holds an id (not
// NULL, not 0), and
// no two hold the same; a record without one, or one of two, cannot be read or written apart.
#include "engine/lib/book/be_book_check.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <strovia/db.h>
#include <strovia/holders.h>
#include <strovia/object.h>
#include <velkano/buffer.h>
#include <velkano/error.h>

namespace {

// The ids of one table's objects as read: (id, object id), and the objects without id.
struct TableIds {
  int idIndex = -1;
  std::vector<std::pair<int64_t, uint32_t>> ids;
  std::vector<uint32_t> withoutId;

  static int take(STV_OBJECT *object, void *user) {
    auto *t = static_cast<TableIds *>(user);
    int64_t id = 0;
    // Ids start at 1: 0 is the id of a record not stored yet.
    if (!STV_Object_IsFieldSet(object, t->idIndex) || STV_Object_GetFieldInt64(object, t->idIndex, &id) < 0 ||
        id == 0)
      t->withoutId.push_back(STV_Object_GetObjectId(object));
    else
      t->ids.emplace_back(id, STV_Object_GetObjectId(object));
    return 0;
  }
};

int idColumnIndex(STV_DB *db, uint32_t tableId) {
  stv::ColumnListPtr columns(STV_DB_GetColumnList(db, tableId));
  int index = 0;
  for (const STV_COLUMN *c = columns ? STV_Column_List_First(columns.get()) : nullptr; c;
       c = STV_Column_List_Next(c), index++)
    if (STV_Column_GetName(c) && std::string(STV_Column_GetName(c)) == "id") return index;
  return -1;
}

// One line per id held by more than one object (the first few), → the number of such ids.
int reportDuplicates(TableIds &t, const char *table, VELK_BUFFER *report) {
  std::sort(t.ids.begin(), t.ids.end());
  int faults = 0;
  for (size_t i = 0; i < t.ids.size();) {
    size_t end = i + 1;
    while (end < t.ids.size() && t.ids[end].first == t.ids[i].first) end++;
    if (end - i > 1 && faults++ < 20)
      VELK_Buffer_AppendArgs(report, "  ERROR: table \"%s\", id %lld: held by %u records (objects %u and %u ...)\n",
                             table, static_cast<long long>(t.ids[i].first), static_cast<unsigned>(end - i),
                             t.ids[i].second, t.ids[i + 1].second);
    i = end;
  }
  return faults;
}

}  // namespace

int BE_Book_CheckIds(BE_BOOK *book, VELK_BUFFER *report) {
  STV_DB *db = BE_Book_GetDataBase(book);
  int faults = 0;
  for (const int *type = BE_Book_GetTableIdList(book); *type != BE_BOOK_TABLE_TYPE_END; type++) {
    const uint32_t tableId = BE_Book_GetTableId(book, *type);
    if (tableId == 0) continue;
    TableIds t;
    t.idIndex = idColumnIndex(db, tableId);
    if (t.idIndex < 0) continue;
    const char *table = BE_Book_GetTableName(book, *type);
    const int rv = STV_DB_QueryReadFields(db, tableId, nullptr, &t.idIndex, 1, TableIds::take, &t);
    if (rv < 0) {
      VELK_Buffer_AppendArgs(report, "  ERROR: table \"%s\" cannot be read (%d)\n", table, rv);
      return rv;
    }
    if (!t.withoutId.empty()) {
      faults++;
      VELK_Buffer_AppendArgs(report, "  ERROR: table \"%s\": %u %s no id (NULL or 0; first: object %u)\n", table,
                             static_cast<unsigned>(t.withoutId.size()),
                             t.withoutId.size() == 1 ? "record has" : "records have", t.withoutId.front());
    }
    faults += reportDuplicates(t, table, report);
  }
  if (faults) VELK_Buffer_AppendArgs(report, "Record ids: %d faults\n", faults);
  return faults;
}
