#pragma once
// Opening every table of a book, as the programs do after BE_Book_Open.
#include <cstdint>

typedef struct BE_BOOK BE_BOOK;
typedef struct VELK_BUFFER VELK_BUFFER;

// Opens every table type of the book's list (BE_Book_GetTableIdList) with flags. Read-write
// (BE_BOOK_FLAGS_READWRITE), the tables a newer program added and the book lacks are created
// first, all of them in one edit, then opened. Read-only (BE_BOOK_FLAGS_READ), a table that
// does not open stays closed (logged). → 0, or the code of the table that could not be
// created or opened (nothing was created then); the book stays open.
int BE_Book_OpenTables(BE_BOOK *book, uint32_t flags);

// 1 when the book's database has no table of the type at all (a book of an older release's
// layout, opened for reading only), else 0 (also when the table list cannot be read).
int BE_Book_LacksTable(BE_BOOK *book, int tableType);

// Names what a book of an older release's layout lacks, as a book opened for reading only
// has it (such a book reads, its missing tables and fields as empty): one line per table
// missing or short of fields ("  NOTE: table \"account\" lacks the fields \"x\", \"y\": they read as
// empty"), then a line saying that the next opening for writing adds them → the number of
// tables named (0 for a book of this release's layout).
int BE_Book_DescribeOlderLayout(BE_BOOK *book, VELK_BUFFER *report);
