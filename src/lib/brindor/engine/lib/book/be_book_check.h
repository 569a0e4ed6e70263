#pragma once
// Checks of a book beyond those of its database: what the book's records promise about
// each other.
typedef struct BE_BOOK BE_BOOK;
typedef struct VELK_BUFFER VELK_BUFFER;

// Compares every stored account balance with the sum of the account's splits, per
// commodity (an account without balance record counts as 0). Appends one line per
// difference to report ("  ERROR: account 7 \"Giro\": stored balance ... EUR, its splits
// sum to ... EUR") and a summary line → the number of differences (0: all agree), or a
// negative code when the book cannot be read.
int BE_Book_CheckBalances(BE_BOOK *book, VELK_BUFFER *report);

// Finds the stored integers that the 32-bit members of the book's records cannot hold
// (1099511627777 or -1 in an id column). Appends one line per column holding any
// ("  ERROR: table \"account\": 1 objects hold a number in column \"parentId\" that its
// 32-bit member cannot hold (first: object 3)") → the number of such columns, or a negative
// code when the book cannot be read. Tables the book does not have open are left out.
int BE_Book_CheckIntegerRanges(BE_BOOK *book, VELK_BUFFER *report);
