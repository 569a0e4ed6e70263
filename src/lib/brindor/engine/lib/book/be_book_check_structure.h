#pragma once
// Checks of the shape of a book's records: account trees without loops and splits that
// belong to a transaction.
typedef struct BE_BOOK BE_BOOK;
typedef struct VELK_BUFFER VELK_BUFFER;

// Finds accounts whose chain of parents comes back to them (an account its own parent, or
// 3 and 4 each the other's), which no tree can show, and splits whose transaction id is 0,
// which belong to no transaction yet count in their account's balance. Appends one line per
// fault ("  ERROR: table \"account\", id 3: its parents come back to it (3, 4, 3)") and a
// summary line → the number of faults (0: none), or a negative code when the book cannot be
// read. Tables the book does not have open are left out.
int BE_Book_CheckStructure(BE_BOOK *book, VELK_BUFFER *report);
