// Records found by the record they belong to: the query naming the linking column is made
// here, never by the caller.
#include "engine/lib/book/be_book_ownerreads.h"

#include <string>

#include <strovia/query.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include "engine/lib/book/be_book.h"
#include "engine/lib/book/be_book_families.h"
#include "engine/lib/book/be_book_p.h"
#include "engine/lib/book/be_refueling.h"
#include "engine/lib/book/be_rule.h"
#include "engine/lib/book/be_statement.h"
#include "engine/lib/book/trade/be_storage.h"

using namespace be_book_detail;

namespace {

// The records of a query appended to list → 0 (also when none matches), or the code.
template <typename L, int (*Query)(BE_BOOK *, int, int, const char *, L *)>
int queryAppending(BE_BOOK *book, int tableType, const std::string &query, L *list) {
  const int rv = Query(book, tableType, 0, query.c_str(), list);
  // No match arrives as VELK_ERROR_NOT_FOUND and leaves here as 0, so a caller tells "none" from a
  // failed read by the code alone and sees "none" only in its list.
  if (rv < 0 && rv != VELK_ERROR_NOT_FOUND) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to query the records of table %d (%d)", tableType, rv);
    return rv;
  }
  return 0;
}

}  // namespace

// Rules are linked by the pair of owner type and owner id that ownerQuery puts into the query, so
// the id alone would not select them; refuelings below have a column of their own for the vehicle.
int BE_Book_ReadAccountRules(BE_BOOK *book, uint32_t accountId, BE_RULE_LIST *list) {
  return queryAppending<BE_RULE_LIST, BE_Book_QueryRuleList>(
      book, BE_BOOK_TABLE_TYPE_RULE, ownerQuery(BE_BOOK_TABLE_TYPE_ACCOUNT, accountId), list);
}

int BE_Book_ReadVehicleRefuelings(BE_BOOK *book, uint32_t vehicleId, BE_REFUELING_LIST *list) {
  return queryAppending<BE_REFUELING_LIST, BE_Book_QueryRefuelingList>(
      book, BE_BOOK_TABLE_TYPE_REFUELING, idQuery("vehicleId", vehicleId), list);
}

int BE_Book_FindLatestBankAccountStatement(BE_BOOK *book, uint32_t bankAccountId, BE_STATEMENT **statement) {
  // The query string is a temporary that lives until this call returns. The code is handed on as
  // it is, without the turning of "not found" into 0 that queryAppending does.
  return BE_Book_FindLatestStatement(book, idQuery("bankAccountId", bankAccountId).c_str(), statement);
}

int BE_Book_CountUnbookedStatements(BE_BOOK *book, uint32_t bankAccountId, uint32_t *count) {
  be::StatementListPtr unbooked(BE_Statement_List_new());
  // For bank account 7 the query reads "$bankAccountId==7 && $transactionId==0": a transaction id
  // of 0 marks a statement as not booked.
  const int rv = queryAppending<BE_STATEMENT_LIST, BE_Book_QueryStatementList>(
      book, BE_BOOK_TABLE_TYPE_BANKSTATEMENT, idQuery("bankAccountId", bankAccountId) + " && $transactionId==0",
      unbooked.get());
  // On failure *count keeps the caller's value; with no match the list stays empty and *count
  // becomes 0.
  if (rv < 0) return rv;
  *count = BE_Statement_List_GetCount(unbooked.get());
  return 0;
}

int BE_Book_FindStorageByName(BE_BOOK *book, const char *name, BE_STORAGE **storage) {
  // The name is quoted into the query, so that no name can change what it selects.
  velk::BufferPtr query(velk::newBuffer(128));
  VELK_Buffer_AppendString(query.get(), "$name==");
  STV_Query_QuoteText(name ? name : "", query.get());
  be::StorageListPtr list(BE_Storage_List_new());
  const int rv = queryAppending<BE_STORAGE_LIST, BE_Book_QueryStorageList>(
      book, BE_BOOK_TABLE_TYPE_STORAGE, VELK_Buffer_GetStart(query.get()), list.get());
  if (rv < 0) return rv;
  BE_STORAGE *first = BE_Storage_List_First(list.get());
  // Taken off the list before the holder releases it at return, so the record outlives the list
  // and passes to the caller; further matches go with the list.
  if (first) BE_Storage_List_Del(first);
  *storage = first;
  return 0;
}
