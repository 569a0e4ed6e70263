#pragma once
// Pages that list many records of one table read them straight from their stored fields:
// every field of each selected object with one statement of the database into one reused
// object, instead of one read per object. Which fields are stored and how tables link is
// known here only.
#include <cstdint>

typedef struct BE_BOOK BE_BOOK;
typedef struct BE_STATEMENT BE_STATEMENT;
typedef struct BE_STATEMENT_COMPARED BE_STATEMENT_COMPARED;
typedef struct STV_OBJECT STV_OBJECT;
typedef struct STV_VALUE STV_VALUE;
typedef struct VELK_DATE VELK_DATE;

// Gets each statement read; the function owns it from then on.
typedef int (*BE_BOOK_STATEMENT_FN)(BE_STATEMENT *statement, void *userData);
// Reads every statement of the bank account (table bankstatement) in id order, each with its
// object id as dbId, and hands it to fn; an object that is no statement is skipped (logged).
// A non-zero value of fn ends the read. → 0, that value, or the read's negative code.
int BE_Book_ReadBankAccountStatements(BE_BOOK *book, uint32_t bankAccountId, BE_BOOK_STATEMENT_FN fn, void *userData);
// The same for the statements query selects (NULL: every one) of a table of statement records
// (bankstatement, banktransfer, ...), each with only the fields named in fieldNames (NULL-ended;
// NULL: every field). fn must not write the book. VELK_ERROR_INVALID for an unknown name.
int BE_Book_ReadStatementsOfQuery(BE_BOOK *book, int tableType, const char *query, const char *const *fieldNames,
                                  BE_BOOK_STATEMENT_FN fn, void *userData);

// Tells from a stored statement's date (as BE_Statement_ComparedDate gives it, 0 when unset or
// no date) and value (NULL when unset or no number) whether it is wanted: 0 skips it.
typedef int (*BE_BOOK_STATEMENT_PICK_FN)(int date, const STV_VALUE *value, void *userData);
// Gets a stored statement's object id and compared fields, borrowed for the call only.
typedef int (*BE_BOOK_COMPARED_FN)(uint32_t dbId, const BE_STATEMENT_COMPARED *fields, void *userData);
// Reads of the statements query selects (NULL: every one) of a table of statement records, in id
// order, the date and value, and of those pick takes the other fields BE_Statement_Compare
// looks at, with purpose and remote name in their comparison forms; hands these to fn. No
// record is made: the duplicate check of an import compares many stored statements and keeps
// none. A statement that would not read as a record (a date or an id that is no such) is
// skipped, as BE_Book_ReadStatementsOfQuery skips it. fn must not write the book; a non-zero
// value of fn ends the read. → 0, that value, or the read's negative code.
int BE_Book_ReadComparedStatements(BE_BOOK *book, int tableType, const char *query, BE_BOOK_STATEMENT_PICK_FN pick,
                                   BE_BOOK_COMPARED_FN fn, void *userData);

// Gets each id read; a non-zero value ends the read.
typedef int (*BE_BOOK_ID_FN)(uint32_t id, void *userData);
// Reads the statements the book has booked: the statementId of every transaction (table
// transaction) made from a bank statement, and hands each to fn (a statement booked twice
// comes twice). → 0, fn's value, or the read's negative code.
int BE_Book_ReadBookedStatementIds(BE_BOOK *book, BE_BOOK_ID_FN fn, void *userData);

// How reads of many splits are cut: into this many parts of ids once they select at least
// twice the least number of splits per part.
enum { BE_BOOK_READ_PARTS = 32, BE_BOOK_READ_MIN_SPLITS_PER_PART = 4096 };

// Gets, for part `part`, a transaction object and one of its split objects (split NULL for a
// transaction without splits); both hold every stored field and are reused for the next
// call, so the function neither keeps nor frees them. It may run on several threads at once
// (the calls of one part on one thread, in order) and must touch nothing shared; code above the
// engine reads a journal with BE_Book_ReadAccountJournal (be_book_journal.h) instead.
typedef int (*BE_BOOK_JOURNAL_FN)(uint32_t part, STV_OBJECT *transaction, STV_OBJECT *split, void *userData);
// Reads the journal of the account: each transaction that has a split on the account, once,
// with all its splits, as STV_DB_QueryReadLinkedParts reads it. A selection of at least twice
// minSplitsPerPart of the account's splits is cut by split id into `parts` parts read at once
// by several threads, each on a connection of its own, all in one state of the book; part 0
// holds the lowest ids, and within a part the transactions come in the order of their first
// split on the account. A non-zero value of fn ends the read. → 0, that value, or the read's
// negative code (VELK_ERROR_INVALID for parts 0).
int BE_Book_ReadAccountJournalObjects(BE_BOOK *book, uint32_t accountId, uint32_t parts, uint32_t minSplitsPerPart,
                                      BE_BOOK_JOURNAL_FN fn, void *userData);
