#pragma once
// The raw SQLite side of the scaling benchmark: the same work as the engine's, done with
// plain SQLite statements on the same database file, for the figures to be compared with.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace bench::raw {

// Every object of every table (in the dump's table order) written as the dump writes it.
// → bytes written.
size_t dump(const std::string &dbPath, const std::string &outPath);

// The rows of every data table of the book, held in memory (nothing is parsed), ready to be
// loaded.
struct RowSet;
RowSet *readRows(const std::string &dbPath);
void freeRows(RowSet *rows);
// The rows of the table of that type from oid firstOid on, held in memory.
RowSet *readRowsFrom(const std::string &dbPath, int tableType, long long firstOid);
// The highest oid in the table of that type (0 when it is empty).
long long lastOid(const std::string &dbPath, int tableType);
// Imports rows read by readRowsFrom into the table of that type of an existing file, in one
// transaction: the stored rows whose first key column lies in the range of the imported rows
// (and whose ownerColumn, unless NULL, holds the one value all imported rows hold there) are
// read once through the first key column's index, and a row is inserted (under a fresh id)
// unless a stored row has the same values in keyColumns → rows inserted.
size_t importRows(const RowSet &rows, const std::string &dbPath, int tableType,
                  std::initializer_list<const char *> keyColumns, const char *ownerColumn = nullptr);
// The floor of a restore as SQLite's own shell does it from files: every data table of the
// book written as a CSV file of its rows (a text with a comma, quote or line end quoted; NULL
// as an empty field, as CSV has no other) into folder, and two scripts for the shell:
// csv-schema.sql makes a new file with the book's tables in WAL mode (as a new book is before a
// restore), csv-load.sql imports the files with ".import" in one transaction with synchronous
// writes and builds the book's indexes after the rows, as SQLite loads fastest → the load
// script's path; *rows gets the rows written.
std::string writeCsvLoad(const std::string &dbPath, const std::string &folder, size_t *rows);
// A new SQLite file with the book's tables and indexes, as a book is before rows are added.
void createTables(const RowSet &rows, const std::string &newDbPath);
// Inserts the rows into the tables of a file made by createTables, in one transaction with
// synchronous writes, the indexes kept up as the rows go in → rows inserted.
size_t insertRows(const RowSet &rows, const std::string &dbPath);

// The exact sum of the split amounts per account (GROUP BY, in whole cents) → accounts summed.
size_t sumsPerAccount(const std::string &dbPath);
// The exact sum per month of the amounts of the commodity's splits whose account path
// matches the pattern (GLOB; NULL: every account), as a monthly graph line adds them
// (GROUP BY, in whole cents) → months summed.
size_t monthSumsOfAccounts(const std::string &dbPath, const char *accountPattern, const char *commodityCode);
// The same for the splits whose account path matches any of the patterns (none: every account).
size_t monthSumsOfAccounts(const std::string &dbPath, const std::vector<std::string> &accountPatterns,
                           const char *commodityCode);

// The splits of the transactions dated firstDate to lastDate ("YYYYMMDD"), every column of
// split and transaction read → splits read.
size_t splitsOfDates(const std::string &dbPath, const char *firstDate, const char *lastDate);

// Opens the file and reads every column of every row of the tables of those types → rows.
size_t rowsOfTables(const std::string &dbPath, std::initializer_list<int> tableTypes);
// Opens the file and reads every column of the accounts and their stored balances → rows.
size_t accountsWithBalances(const std::string &dbPath);

// The edits of one transaction as a program stores them, each in one write transaction with
// synchronous writes on the book's file: its memo replaced (through the id's index), and the
// transaction deleted with its splits (through the index of their transaction id) → rows
// changed.
size_t changeMemo(const std::string &dbPath, unsigned transactionId, const char *memo);
size_t deleteTransaction(const std::string &dbPath, unsigned transactionId);

// A connection on a book's file kept open for repeated reads, opened without mutexes as the
// object database opens its own, its page cache sized to cacheKiB, the file memory-mapped up
// to mmapBytes (0: not mapped).
struct Reader;
Reader *openReader(const std::string &dbPath, int cacheKiB, long long mmapBytes);
void closeReader(Reader *reader);
// The journal of an account with one statement: the account's splits (through the index of
// their account id), their transactions and every split of those (through the indexes of the
// id columns), every column of transaction and split read → rows read.
size_t journalOfAccount(Reader &reader, unsigned accountId);
// The same rows read in parts of the account's split ids (ranges of one width), one thread per
// reader, each taking the next part left → rows read.
size_t journalOfAccountInParts(const std::vector<Reader *> &readers, unsigned accountId, int parts);

}  // namespace bench::raw
