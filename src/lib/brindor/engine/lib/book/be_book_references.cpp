// The references a store checks before it writes a record: those `check` names when they lead
// nowhere, and the partner and tax of an account.
#include "engine/lib/book/be_book_references_p.h"

#include <climits>
#include <cstdint>
#include <map>
#include <string>

#include "engine/lib/book/be_book_p.h"
#include "engine/lib/book/be_book_split_facts_p.h"

namespace be_book_detail {

namespace {

struct Reference {
  int tableType;     // the table of the referring record
  const char *column;
  int targetType;    // the table of the record referred to
  const char *what;  // the record referred to, in words
};

const Reference kReferences[] = {
    {BE_BOOK_TABLE_TYPE_ACCOUNT, "parentId", BE_BOOK_TABLE_TYPE_ACCOUNT, "parent account"},
    {BE_BOOK_TABLE_TYPE_ACCOUNT, "primaryCommodityId", BE_BOOK_TABLE_TYPE_COMMODITY, "currency"},
    {BE_BOOK_TABLE_TYPE_ACCOUNT, "partnerId", BE_BOOK_TABLE_TYPE_PARTNER, "partner"},
    {BE_BOOK_TABLE_TYPE_ACCOUNT, "taxId", BE_BOOK_TABLE_TYPE_TAX, "tax"},
    {BE_BOOK_TABLE_TYPE_SPLIT, "transactionId", BE_BOOK_TABLE_TYPE_TRANSACTION, "transaction"},
    {BE_BOOK_TABLE_TYPE_SPLIT, "accountId", BE_BOOK_TABLE_TYPE_ACCOUNT, "account"},
    {BE_BOOK_TABLE_TYPE_SPLIT, "commodityId", BE_BOOK_TABLE_TYPE_COMMODITY, "commodity"},
    {BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, "accountId", BE_BOOK_TABLE_TYPE_ACCOUNT, "account"},
};

// The field index of a stored column, the same in every book (fields are only appended); -1
// when the table has no such column.
int fieldOf(BE_BOOK *book, const Reference &reference) {
  static std::map<std::pair<int, std::string>, int> known;
  const auto key = std::make_pair(reference.tableType, std::string(reference.column));
  const auto found = known.find(key);
  if (found != known.end()) return found->second;
  const uint32_t tableId = BE_Book_GetTableId(book, reference.tableType);
  if (tableId == 0) return -1;
  const int index = columnIndexOf(STV_DB_GetColumnList(book->database, tableId), reference.column);
  known.emplace(key, index);
  return index;
}

}  // namespace

int requireRecordPresent(BE_BOOK *book, int tableType, int targetType, uint32_t id, const char *what) {
  if (id == 0) return 0;
  const auto key = std::make_pair(targetType, id);
  if (book->presentInEdit.count(key)) return 0;
  uint32_t dbId = 0;
  const int rv = BE_Book_GetFirstDbIdForQuery(book, targetType, idQuery("id", id).c_str(), &dbId);
  if (rv == VELK_ERROR_NOT_FOUND) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Not stored: the %s %u this %s refers to is no longer in the book", what, id,
                   BE_Book_TableInfo(tableType)->tableName);
    return rv;
  }
  if (rv < 0) return rv;
  book->presentInEdit.insert(key);
  return 0;
}

int requireReferencesPresent(BE_BOOK *book, int tableType, const STV_OBJECT *object) {
  for (const Reference &reference : kReferences) {
    if (reference.tableType != tableType) continue;
    const int field = fieldOf(book, reference);
    int64_t id = 0;
    if (field < 0 || STV_Object_GetFieldInt64(object, field, &id) < 0 || id <= 0 || id > UINT32_MAX) continue;
    const int rv = requireRecordPresent(book, tableType, reference.targetType, static_cast<uint32_t>(id), reference.what);
    if (rv < 0) return rv;
  }
  return 0;
}

}  // namespace be_book_detail
