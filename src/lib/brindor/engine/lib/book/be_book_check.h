#pragma once
// Checks of a book beyond those of its database: what the book's records promise about
// each other.
#include <cstdint>

#include <velkano/holders.h>

typedef struct BE_BOOK BE_BOOK;
typedef struct VELK_BUFFER VELK_BUFFER;

// The highest id the open table of the type holds, as object id or in its "id" column (0
// for an empty table): its id counter must stand at least there, or a next id collides.
int BE_Book_GetHighestId(BE_BOOK *book, int tableType, uint32_t *highest);

// Compares every stored account balance with the sum of the account's splits, per
// commodity (an account without balance record counts as 0). An account's balance sums its
// splits in its primary commodity only: a split in another commodity is no fault and does
// not count in the balance. Appends one line per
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

// Finds the records without an id (NULL or 0) and the ids held by more than one record of a table,
// in every open table with an "id" column ("  ERROR: table \"split\": 1 record has no id (NULL or
// 0; first: object 9)", "  ERROR: table \"split\", id 4: held by 2 records (objects 4 and 5 ...)")
// and a summary line → the number of faults, or a negative code when the book cannot be read.
int BE_Book_CheckIds(BE_BOOK *book, VELK_BUFFER *report);

// The check of BE_Book_CheckIds fed by a read that goes over every table's objects anyway (the
// dump's writer), so that the ids are not read again: BE_Book_IdChecks_BeginTable before the
// objects of each table of the book's table order (→ the index of its "id" column, negative when
// it has none or is not open: its objects need not be handed over), BE_Book_IdChecks_Take for
// each object, BE_Book_IdChecks_Report after the last → what BE_Book_CheckIds returns and
// appends for the tables read.
typedef struct BE_BOOK_ID_CHECKS BE_BOOK_ID_CHECKS;
typedef struct STV_OBJECT STV_OBJECT;
BE_BOOK_ID_CHECKS *BE_Book_IdChecks_new(BE_BOOK *book);
void BE_Book_IdChecks_free(BE_BOOK_ID_CHECKS *checks);
int BE_Book_IdChecks_BeginTable(BE_BOOK_ID_CHECKS *checks, int tableType);
void BE_Book_IdChecks_Take(BE_BOOK_ID_CHECKS *checks, STV_OBJECT *object);
int BE_Book_IdChecks_Report(BE_BOOK_ID_CHECKS *checks, VELK_BUFFER *report);

// Finds what the records promise each other and do not hold, one line each naming table and
// record id ("  ERROR: table \"split\", id 7: its transaction 12 does not exist"): splits
// whose transaction, account or commodity is missing, balances of missing accounts, accounts
// whose parent or currency is missing, transactions whose splits do not sum to zero in each
// commodity, and id counters below the highest id of their table. Appends a summary line
// → the number of faults (0: none), or a negative code when the book cannot be read.
int BE_Book_CheckReferences(BE_BOOK *book, VELK_BUFFER *report);

// Finds the currencies whose stored smallest unit is none (BE_Commodity_IsValidSmallestUnit:
// missing, zero, negative, or above 1 as a stored denominator 100 is), one line each naming the currency
// ("  ERROR: table \"commodity\", id 1: currency \"EUR\" has the smallest unit 100; ...")
// and a summary line → the number of such currencies, or a negative code when the currencies
// cannot be read.
int BE_Book_CheckSmallestUnits(BE_BOOK *book, VELK_BUFFER *report);

// Every check of the book's records above, in this order (integer ranges, ids, balances,
// references and sums, smallest units), then the shape of account trees and splits
// (BE_Book_CheckStructure), into one report → the number of faults found, or a negative code
// when the book cannot be read. The programs' check commands run this after the database's
// own check.
int BE_Book_CheckRecords(BE_BOOK *book, VELK_BUFFER *report);

// The balances, references and transaction sums of BE_Book_CheckRecords fed by the same read
// as BE_BOOK_ID_CHECKS: BE_Book_RecordChecks_BeginTable before the objects of each table of the
// book's table order, BE_Book_RecordChecks_Take for each object. The transactions' ids are
// gathered as they pass; as the splits begin, the balances, accounts and commodities are read
// (small tables) and every split is then checked as it passes, so that the splits and the
// transactions are not read again. A book whose splits pass before its transactions is read
// by the check instead.
typedef struct BE_BOOK_RECORD_CHECKS BE_BOOK_RECORD_CHECKS;
BE_BOOK_RECORD_CHECKS *BE_Book_RecordChecks_new(BE_BOOK *book);
void BE_Book_RecordChecks_free(BE_BOOK_RECORD_CHECKS *checks);
void BE_Book_RecordChecks_BeginTable(BE_BOOK_RECORD_CHECKS *checks, int tableType);
void BE_Book_RecordChecks_Take(BE_BOOK_RECORD_CHECKS *checks, const STV_OBJECT *object);

// As BE_Book_CheckRecords for a book whose dump BE_Book_WriteXmlChecking just wrote in the same
// read (STV_DB_BeginRead held around both): the integer ranges, which the writer refuses as it
// writes every field, the ids, which idsChecked holds from the writer's read, and the splits and
// transactions, which recordsChecked walked as the writer read them, are not read again → the
// same faults, or a negative code.
int BE_Book_CheckRecordsOfDump(BE_BOOK *book, BE_BOOK_ID_CHECKS *idsChecked, BE_BOOK_RECORD_CHECKS *recordsChecked,
                               VELK_BUFFER *report);

namespace be {
using IdChecksPtr = velk::Owned<BE_BOOK_ID_CHECKS, BE_Book_IdChecks_free>;
using RecordChecksPtr = velk::Owned<BE_BOOK_RECORD_CHECKS, BE_Book_RecordChecks_free>;
}  // namespace be
