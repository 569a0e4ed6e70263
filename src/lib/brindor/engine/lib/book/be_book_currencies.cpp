// The rules of a book's currencies: the records that name one, found through the columns
// the record descriptions mark, and codes that name one currency each.
#include "engine/lib/book/be_book_currencies.h"

#include <strings.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/be_commodity.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include "engine/be_engine_p.h"
#include "engine/lib/book/be_book_p.h"
#include "engine/lib/book/be_book_tabletypes_p.h"

// Walks the list of currency columns up to the entry without a column name and asks the database
// for one hit per column, so the cost depends on the number of columns rather than of hits. A
// capacity too small for the tables found gives VELK_ERROR_INVALID, not a shortened answer.
int BE_Book_FindCurrencyUsers(BE_BOOK *book, uint32_t currencyId, int *tableTypes, int capacity) {
  BE_BOOK_ASSERT(book);
  int count = 0;
  for (const BE_BOOK_COLUMNREF *ref = BE_Book_CurrencyColumns(); ref->column; ref++) {
    // A table with several currency columns is counted once: after a hit its remaining columns are
    // skipped. Only the last entry is compared, so the columns of one table must stand next to
    // each other in the list.
    if (count > 0 && tableTypes[count - 1] == ref->tableType) continue;
    uint32_t dbId = 0;
    const int rv = BE_Book_GetFirstDbIdForQuery(book, ref->tableType, be_book_detail::idQuery(ref->column, currencyId).c_str(), &dbId);
    if (rv == VELK_ERROR_NOT_FOUND) continue;
    // Any other failure ends the search; going on would report a currency as unused although a
    // table was not searched.
    if (rv < 0) return rv;
    if (count >= capacity) return VELK_ERROR_INVALID;
    tableTypes[count++] = ref->tableType;
  }
  return count;
}

// "eur" finds "EUR". A currency without a code never matches, and a missing list or code gives 0.
uint32_t BE_Commodity_List_FindOtherCode(const BE_COMMODITY_LIST *currencies, const char *code, uint32_t exceptId) {
  if (!currencies || !code) return 0;
  for (const BE_COMMODITY *c = BE_Commodity_List_First(currencies); c; c = BE_Commodity_List_Next(c)) {
    const char *other = BE_Commodity_GetCode(c);
    if (BE_Commodity_GetId(c) != exceptId && other && strcasecmp(other, code) == 0) return BE_Commodity_GetId(c);
  }
  return 0;
}

namespace {

// Whether another currency of the book has the currency's code → 0, VELK_ERROR_FOUND, or the
// book's code.
int requireOwnCode(BE_BOOK *book, const BE_COMMODITY *currency) {
  const char *code = BE_Commodity_GetCode(currency);
  // An empty code is not compared, so several currencies may go without one.
  if (!code || !*code) return 0;
  be::CommodityListPtr currencies(BE_Commodity_List_new());
  const int rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, currencies.get());
  // A book without currencies is no failure here: the list stays empty and the code is free.
  if (rv < 0 && rv != VELK_ERROR_NOT_FOUND) return rv;
  if (BE_Commodity_List_FindOtherCode(currencies.get(), code, BE_Commodity_GetId(currency)) == 0) return 0;
  VELK_LOG_NOTICE(BE_LOGDOMAIN, "Another currency of the book has the code \"%s\"", code);
  return VELK_ERROR_FOUND;
}

// Whether a record names the currency → 0, VELK_ERROR_FOUND, or the book's code.
int requireUnused(BE_BOOK *book, uint32_t currencyId) {
  int tableTypes[BE_BOOK_TABLE_TYPE_END];
  const int users = BE_Book_FindCurrencyUsers(book, currencyId, tableTypes, BE_BOOK_TABLE_TYPE_END);
  if (users < 0) return users;
  if (users == 0) return 0;
  VELK_LOG_NOTICE(BE_LOGDOMAIN, "Currency %u is named by records of table type %d: not deleted", currencyId,
                  tableTypes[0]);
  return VELK_ERROR_FOUND;
}

}  // namespace

int BE_Book_StoreCurrency(BE_BOOK *book, BE_COMMODITY *edited, const BE_COMMODITY *base, int lock) {
  BE_BOOK_ASSERT(book);
  if (!edited && !base) return VELK_ERROR_INVALID;
  be::EditGuard edit(book, lock);
  if (int rv = edit.begin(); rv < 0) return rv;
  // A store checks the code, a deletion the users; edited decides which, even when base is given
  // too. The replacement runs with lock 0 because the guard, or the caller, already holds the
  // edit.
  int rv = edited ? requireOwnCode(book, edited) : requireUnused(book, BE_Commodity_GetId(base));
  if (rv == 0)
    rv = BE_Book_ReplaceCommodity(book, BE_BOOK_TABLE_TYPE_COMMODITY, edited, base, 0);
  if (rv < 0) return edit.fail(rv);
  return edit.finish();
}
