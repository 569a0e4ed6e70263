// The records that name a currency, found through the columns the record descriptions mark.
#include "engine/lib/book/be_book_currencies.h"

#include <engine/lib/book/be_book.h>
#include <velkano/error.h>

#include "engine/lib/book/be_book_p.h"
#include "engine/lib/book/be_book_tabletypes_p.h"

int BE_Book_FindCurrencyUsers(BE_BOOK *book, uint32_t currencyId, int *tableTypes, int capacity) {
  BE_BOOK_ASSERT(book);
  int count = 0;
  for (const BE_BOOK_COLUMNREF *ref = BE_Book_CurrencyColumns(); ref->column; ref++) {
    if (count > 0 && tableTypes[count - 1] == ref->tableType) continue;
    uint32_t dbId = 0;
    const int rv = BE_Book_GetFirstDbIdForQuery(book, ref->tableType, be_book_detail::idQuery(ref->column, currencyId).c_str(), &dbId);
    if (rv == VELK_ERROR_NOT_FOUND) continue;
    if (rv < 0) return rv;
    if (count >= capacity) return VELK_ERROR_INVALID;
    tableTypes[count++] = ref->tableType;
  }
  return count;
}
