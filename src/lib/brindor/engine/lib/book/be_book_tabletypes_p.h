#pragma once
// The generated table of a book's table types; not part of the engine's interface.
#include <cstdint>

#include "engine/lib/book/be_book_tabletypes.h"

typedef struct STV_DB STV_DB;
typedef struct RecGen_IntColumn RecGen_IntColumn;
typedef struct STV_COLUMN_LIST STV_COLUMN_LIST;

// Creates a table with the column layout of a record type.
typedef int (*BE_BOOK_CREATETABLE_FN)(STV_DB *database, const char *tableName, uint32_t flags);

typedef struct BE_BOOK_TABLEINFO {
  int tableType;
  const char *tableName;
  // NULL: no record type holds the table type (or its description is not built yet).
  BE_BOOK_CREATETABLE_FN createTable;
  // The table's integer columns and the 32-bit range each holds; NULL with createTable.
  const RecGen_IntColumn *(*intColumns)(void);
  // A new list of the columns the record type stores, in their order; NULL with createTable.
  STV_COLUMN_LIST *(*columnList)(void);
} BE_BOOK_TABLEINFO;

// The integer column of tableType named name (any case), NULL when there is none.
const RecGen_IntColumn *BE_Book_IntColumn(int tableType, const char *name);

// The entry of a table type 1..52, NULL for any other number.
const BE_BOOK_TABLEINFO *BE_Book_TableInfo(int tableType);
// The creation order, ended by BE_BOOK_TABLE_TYPE_END.
const int *BE_Book_CreationOrder(void);

// A stored column of a table type.
typedef struct BE_BOOK_COLUMNREF {
  int tableType;
  const char *column;
} BE_BOOK_COLUMNREF;

// Every stored column that holds the id of a currency (fields described with
// `names = "currency"`), in table-type order, ended by {0, NULL}.
const BE_BOOK_COLUMNREF *BE_Book_CurrencyColumns(void);
