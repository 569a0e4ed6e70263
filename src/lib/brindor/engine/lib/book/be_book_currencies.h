#pragma once
// What of a book refers to a currency: a currency is not deleted while a record names it.
#include <cstdint>

typedef struct BE_BOOK BE_BOOK;

// The table types whose records name the currency by id (in any column described as naming a
// currency), each once in table-type order, into tableTypes (at most capacity; capacity
// BE_BOOK_TABLE_TYPE_END always suffices) → their number (0: nothing refers to it), or the
// book's code when a table could not be searched.
int BE_Book_FindCurrencyUsers(BE_BOOK *book, uint32_t currencyId, int *tableTypes, int capacity);
