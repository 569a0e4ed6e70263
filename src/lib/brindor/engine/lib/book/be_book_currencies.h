#pragma once
// The rules a currency of a book keeps: its code names no other currency of the book, and
// it is not deleted while a record names it.
#include <cstdint>

typedef struct BE_BOOK BE_BOOK;
typedef struct BE_COMMODITY BE_COMMODITY;
typedef struct BE_COMMODITY_LIST BE_COMMODITY_LIST;

// The table types whose records name the currency by id (in any column described as naming a
// currency), each once in table-type order, into tableTypes (at most capacity; capacity
// BE_BOOK_TABLE_TYPE_END always suffices) → their number (0: nothing refers to it), or the
// book's code when a table could not be searched.
int BE_Book_FindCurrencyUsers(BE_BOOK *book, uint32_t currencyId, int *tableTypes, int capacity);

// The id of the first currency of the list other than exceptId whose code equals code
// (letter case ignored), else 0.
uint32_t BE_Commodity_List_FindOtherCode(const BE_COMMODITY_LIST *currencies, const char *code, uint32_t exceptId);

// Stores a currency in place of base, the version its writer read, as
// BE_Book_ReplaceCommodity does (base NULL adds edited, edited NULL deletes base), with the
// rules checked inside the same edit, so that no store of another program comes between
// the check and the write: VELK_ERROR_FOUND (nothing stored) when another currency of the
// book has edited's code, or when base is to be deleted while a record names it
// (BE_Book_FindCurrencyUsers tells which); STV_ERROR_CHANGED or VELK_ERROR_NOT_FOUND when
// base changed or went meanwhile; else 0 or the book's code.
int BE_Book_StoreCurrency(BE_BOOK *book, BE_COMMODITY *edited, const BE_COMMODITY *base, int lock);
