#pragma once
// Opening every table of a book, as the programs do after BE_Book_Open.
#include <cstdint>

typedef struct BE_BOOK BE_BOOK;

// Opens every table type of the book's list (BE_Book_GetTableIdList) with flags. Read-write
// (BE_BOOK_FLAGS_READWRITE), the tables a newer program added and the book lacks are created
// first, all of them in one edit, then opened. Read-only (BE_BOOK_FLAGS_READ), a table that
// does not open stays closed (logged). → 0, or the code of the table that could not be
// created or opened (nothing was created then); the book stays open.
int BE_Book_OpenTables(BE_BOOK *book, uint32_t flags);
