/*
 * Keeps, for one change of the book, the types of the tables it touched and the ids of its
 * transactions and splits. note() gathers ranges until they grow too many to follow one by one;
 * onlyTables() answers from the types alone, so it still holds after that.
 */
#include <app/ff_touchedrecords.h>

#include <algorithm>

#include <engine/lib/book/be_book.h>

namespace {

// The book's table type of a database table, 0 when the book names none.
int tableTypeOf(const BE_BOOK *book, uint32_t tableId) {
  for (const int *type = BE_Book_GetTableIdList(book); *type != BE_BOOK_TABLE_TYPE_END; type++)
    if (BE_Book_GetTableId(book, *type) == tableId) return *type;
  return 0;
}

}  // namespace

void FF_TouchedRecords::note(const BE_BOOK *book, uint32_t tableId, uint32_t first, uint32_t last) {
  const int type = tableTypeOf(book, tableId);
  tableTypes.insert(type);
  std::set<uint32_t> *ids = type == BE_BOOK_TABLE_TYPE_TRANSACTION ? &transactions
                            : type == BE_BOOK_TABLE_TYPE_SPLIT     ? &splits
                                                                   : nullptr;
  if (ids == nullptr || !allNamed) return;
  // Ids 0 to 4096 differ by 4096 and are refused; 0 to 4095 still fit.
  if (last < first || last - first >= kMostNamed) {
    allNamed = false;
    return;
  }
  // Tested after the insert: with last at 0xFFFFFFFF, id <= last would hold forever.
  for (uint32_t id = first;; id++) {
    ids->insert(id);
    if (id == last) break;
  }
  allNamed = transactions.size() + splits.size() <= kMostNamed;
}

bool FF_TouchedRecords::onlyTables(std::initializer_list<int> types) const {
  return std::all_of(tableTypes.begin(), tableTypes.end(),
                     [&](int type) { return std::find(types.begin(), types.end(), type) != types.end(); });
}
