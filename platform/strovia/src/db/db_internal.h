// Layout of database handles and the helpers shared by the handle's operations.
#ifndef STROVIA_DB_INTERNAL_H
#define STROVIA_DB_INTERNAL_H

#include "query/query_sql.h"
#include "sqlite/statement.h"

#include <strovia/db.h>
#include <strovia/holders.h>

#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace stv {

struct Field;
struct SqlParam;

struct ColumnDef {
  std::string name;
  bool hasName = false;
  int type = 0;
  int size = 0;
  int isMutable = 1;
};

struct TableDef {
  uint32_t id = 0;
  std::string name;
  std::vector<ColumnDef> columns;
};

// A table opened through a handle; its statements are prepared when it is first used, so
// that opening a database with many tables stays cheap.
struct OpenTable {
  TableDef def;
  bool prepared = false;
  Statement insert;      // (oid, c0..) values
  Statement select;      // row by oid
  Statement update;      // c0.. by oid
  Statement remove;      // by oid
  Statement exists;      // 1 when the oid is stored
  Statement unchanged;   // by c0.. and oid: a row when stored, 1 in it when every column equals
  Statement saveImage;   // copies a row into the journal images before a change
  Statement selectRange; // rows from an oid on: a spare read-ahead cursor for the table's queries
  // Query statements by SQL text: texts that differ only in their literals share one.
  std::map<std::string, Statement> queries;
  // Whether SQLite finds the rows of a query's condition by walking the whole table, by the
  // condition's SQL text (see QueryWalk).
  std::map<std::string, bool> walkedPlans;
};

// Outside an edit, a query whose rows SQLite finds by walking the whole table takes its ids
// as the caller fetches them, from one statement that walks the rows in id order: the read
// snapshot the open query holds keeps them as they were when it was submitted, and an edit
// that ends the snapshot first takes the rest of them at once. Once the caller reads objects
// of a fetched batch, the walk reads every column and makes the objects of the next batches
// as it passes their rows, handed to the reads of that batch: a loop over a whole table then
// walks it once, instead of once for the ids and once more for the objects.
struct QueryWalk {
  Statement stmt;            // the walk; empty when it is not (or no longer) walking
  std::string sql;           // its SQL text, under which it goes back to the table's statements
  std::string where;         // the query's condition and its values, for the walk of every column
  std::vector<SqlParam> params;
  uint32_t fieldCount = 0;   // the table's columns
  bool everyColumn = false;  // the walk reads every column
  bool objectsRead = false;  // the caller read objects of a batch it fetched
  int failure = 0;           // a failed step: the fetches that need more ids answer it
  // Objects made by the walk for ids[madeStart, +made.size()); a read takes its own.
  size_t madeStart = 0;
  std::vector<ObjectPtr> made;
  size_t nextMade = 0;  // where the next read in order finds its object
};

struct QueryState {
  uint32_t tableId = 0;
  std::vector<uint32_t> ids;
  size_t next = 0;
  // Outside an edit, the objects of the last fetched ids are read through one cursor from
  // the first of them on, readied when the first of them is read (a caller that wants the
  // ids alone readies none) and stepped forward as the caller reads them in order; it goes
  // on into the next batch, and is reset when the read snapshot ends.
  size_t batchStart = 0;  // the last fetched ids: ids[batchStart, +batchCount)
  size_t batchCount = 0;
  bool batchChecked = false; // the cursor was readied for the batch (or the batch left to lookups)
  Statement cursor;          // rows from an oid on, kept for the query's next batches
  bool cursorOpen = false;   // bound and stepped from a batch's first id
  bool cursorDone = false;   // stepped past the table's end, or failed: the rest is read by lookups
  uint32_t cursorOid = 0;    // the row it stands on, 0 before the first step
  QueryWalk walk;
};

// What the database stores of its own identity (see identity.cpp).
struct BookState {
  std::string identity;
  int64_t generation = 0;
  std::string stamp;
};

// What the open edit has changed so far.
struct EditState {
  bool active = false;
  int64_t changesAtBegin = 0;  // the connection's count of changed rows when the edit began
  BookState committing;        // the state the edit's commit stores (set once it is written)
  int64_t sessionId = 0;  // 0 until the first change
  int additions = 0;
  int deletions = 0;
  int modifications = 0;
  // Additions are journalled as runs of consecutive ids of one table; each table's newest
  // run is kept here until an addition breaks it, another kind of change comes or the edit
  // ends (undoing additions deletes them, so the order among runs does not matter).
  struct Run {
    int64_t first = 0;
    int64_t last = 0;
  };
  std::map<uint32_t, Run> runs;
  // CREATE statements of the indexes a bulk load dropped, built again before the commit.
  std::vector<std::string> deferredIndexes;
};

// The catalogue reads of opening a table, prepared once per connection: a book opens some
// forty tables, and preparing costs more than reading.
struct CatalogueReads {
  Statement tableId, tableName, columns;
};

}  // namespace stv

struct STV_DB {
  int refCount = 1;
  std::string url;
  std::string path;       // the database file
  std::string folder;     // folder of a "dir://" database, else empty
  bool userDb = false;
  int busyTimeoutMs = 5000;
  int cacheBytes = 0;
  uint32_t maxSessions = 100;

  stv::Connection conn;
  bool readOnly = true;
  stv::EditState edit;
  std::map<uint32_t, std::unique_ptr<stv::OpenTable>> tables;
  std::map<uint32_t, stv::QueryState> queries;
  uint32_t lastQueryId = 0;
  // The id room of the last closed query, taken by the next: a query over a whole table
  // collects an id per row, and fresh room for them costs a page fault per 4 KiB.
  std::vector<uint32_t> spareIds;
  stv::Statement journalInsert;  // prepared on the first change
  stv::CatalogueReads catalogue;  // prepared when the first table is opened
  // Outside an edit, reads share one SQLite read transaction (one snapshot) while a query
  // is open or a reader holds it: a query and the reads that follow see one state, and
  // SQLite does not begin a transaction per object. Open queries count as holds.
  int readHolds = 0;
  bool readSnapshot = false;  // the read transaction is open
  // Read-only connections on the same file for reads split across threads, opened when a
  // read first asks for them (see readConnections).
  std::vector<stv::Connection> readers;
  // Shared lock on the presence marker beside the database file while open (-1: none).
  int presenceFd = -1;
  // Lock on the import marker while this handle holds the import mark (-1: none).
  int importFd = -1;
  // The change sessions this handle committed (session ids are never given out twice), so
  // that undoing a piece of work can tell its own sessions from other programs'.
  std::set<int64_t> ownSessions;
  // The identity of the database file when it was opened (device and inode; 0 and 0 when
  // unknown): a sync or backup tool that replaces the file by rename, or removes it, leaves
  // the connection on a file no longer at the path, and writes are refused then.
  uint64_t fileDevice = 0;
  uint64_t fileInode = 0;
  // The database's own identity as this handle last saw it, and whether another file was
  // found at its place (then nothing more is written through this handle).
  stv::BookState seen;
  bool replaced = false;
  // The file keeps a write-ahead log: a writing handle checkpoints it away after every
  // finished edit (see leaveNoLog).
  bool walMode = false;
};

namespace stv {

// Names of the stored tables of a table id: a letter and the number. (Appended, not put
// before the number: g++ 12 warns, wrongly, of overlapping copies in the latter when inlined.)
inline std::string numberedName(char letter, uint64_t number) {
  std::string name(1, letter);
  name += std::to_string(number);
  return name;
}
inline std::string dataTableName(uint32_t tableId) { return numberedName('t', tableId); }
inline std::string imageTableName(uint32_t tableId) { return numberedName('j', tableId); }
inline std::string columnName(size_t index) { return numberedName('c', index); }

// Integer columns named "id" or ending in "id" (any case) carry an index of this name (new
// tables index their date columns under the same kind of name).
bool isIdColumn(const ColumnDef &column);
// Id and date columns, which have an index named by idIndexName.
bool isIndexedColumn(const ColumnDef &column);
std::string idIndexName(uint32_t tableId, size_t column);

// Checks shared by the operations; each logs and returns a negative code, or 0.
int requireOpen(const STV_DB *db);
// A call's first check: VELK_ERROR_INVALID (not logged) for a NULL db or when argsGiven is
// false, else requireOpen.
int requireOpenArgs(const STV_DB *db, bool argsGiven = true);
// Takes and drops the shared lock on the presence marker (presence.cpp).
void markPresence(STV_DB *db);
void dropPresence(STV_DB *db);
void dropImportMark(STV_DB *db);
// Whether the file at the handle's path is still the one it opened → 0, or
// VELK_ERROR_NOT_AVAILABLE (logged, STV_FAULT_REPLACED noted) when it was replaced or removed.
int requireSameFile(STV_DB *db);
// The database's own identity (identity.cpp). Reads the stored state → 0 or negative.
int readBookState(sqlite3 *conn, BookState &state);
// Gives a database without an identity one (inside a writing transaction) → 0 or negative.
int giveIdentity(sqlite3 *conn);
// Inside a writing transaction: whether the file still holds the database the handle saw →
// 0, or VELK_ERROR_NOT_AVAILABLE (logged, STV_FAULT_REPLACED noted, the handle marked).
int requireSameBook(STV_DB *db);
// Before a commit that changed something: stores the next generation and stamp → 0 or
// negative; changeCommitted takes them as seen once the commit succeeded.
int countChange(STV_DB *db);
void changeCommitted(STV_DB *db);
// Whether the connection changed rows since its count was before.
bool changesSince(STV_DB *db, int64_t before);
// Outside an edit: 1 when the file holds the database the handle saw, 0 when another one.
int sameBookAsSeen(STV_DB *db);
int requireWritable(const STV_DB *db);
int requireEdit(const STV_DB *db);
// A database given, open for writing and not inside an edit (else logs insideEdit when an
// edit is open) → 0 or negative.
int requireWritableOutsideEdit(const STV_DB *db, const char *insideEdit);
// The open table of that id, or nullptr (logged).
OpenTable *findOpenTable(STV_DB *db, uint32_t tableId);
// What an operation on an open table needs of the handle: reading needs it open,
// changing needs an edit.
enum class TableUse { Read, Change };
// The handle checked for the use and the open table of that id → 0 with table set, or
// the negative code (logged): the check's, or VELK_ERROR_NOT_OPEN for a table not open.
int usableTable(STV_DB *db, uint32_t tableId, TableUse use, OpenTable *&table);

// Opens an SQLite connection on the handle's file; readOnly opens SQLite read-only.
int openConnection(STV_DB *db, bool readOnly, bool create, Connection &conn);

// Catalogue.
int createSchema(sqlite3 *conn, bool userDb);
int ensureUserSchema(sqlite3 *conn);
bool hasUserSchema(sqlite3 *conn);
// kept (may be NULL) holds the prepared reads for the next call on the same connection.
int loadTableDef(sqlite3 *conn, uint32_t tableId, TableDef &def, CatalogueReads *kept = nullptr);
// VELK_ERROR_NOT_FOUND when no table has that name (ignoring case).
int findTableId(sqlite3 *conn, const char *name, uint32_t &tableId, CatalogueReads *kept = nullptr);
int listTables(sqlite3 *conn, std::vector<TableDef> &tables);
int listTableIds(sqlite3 *conn, std::vector<uint32_t> &ids);
// Where the catalogue and the file disagree on the stored tables: a table of the catalogue
// whose data or journal images the file lacks, or stored data or images of a table the
// catalogue lacks (its row lost). One sentence per disagreement, empty when they agree; a
// catalogue that cannot be read gives one sentence saying so.
std::vector<std::string> catalogueMismatches(sqlite3 *conn);

// Journal: called by the object operations inside an edit.
int journalAddition(STV_DB *db, uint32_t tableId, int64_t oid);
int journalChange(STV_DB *db, OpenTable &table, int64_t oid, bool deletion);
// Writes the pending run and the session's counts; trims old sessions. Before COMMIT.
int journalFinishEdit(STV_DB *db);

// Builds the indexes a bulk load of the open edit dropped (see STV_DB_DeferIndexes); the
// edit's queries and its commit call it first. → 0 or negative.
int buildDeferredIndexes(STV_DB *db);

// Ends an open edit: commit (0) or roll back (abort).
int finishEdit(STV_DB *db, bool abort);
// Commits the open writing transaction, counting the database's generation up when it
// changed rows since the count changesAtBegin → 0 or negative (not rolled back here).
int commitWork(STV_DB *db, int64_t changesAtBegin);
// After a commit, and when a read ends while a log is left: checkpoints the write-ahead log
// into the file and empties it, waiting at most waitMs for readers of another handle.
void leaveNoLog(STV_DB *db, int waitMs);
// How long the checkpoint after an edit waits for readers of other handles: a reader that held
// it off empties the log when its read ends (emptyLeftLog).
constexpr int kCheckpointWaitMs = 100;
// When a read ends: empties a log another handle's checkpoint left behind, without waiting.
void emptyLeftLog(STV_DB *db);
// Whether the path holds another file than the one the handle opened (or none).
bool otherFileAtPath(const STV_DB *db);

// The table's cached query statements: a statement taken out is the caller's alone (an open
// query steps it between fetches) until it is given back.
Statement takeQueryStatement(sqlite3 *conn, OpenTable &table, const std::string &sql);
void giveQueryStatement(OpenTable &table, const std::string &sql, Statement stmt);

// Query walks (see QueryWalk). Starts the query's walk when SQLite walks the table for its
// condition, the query is outside an edit and unlimited → 1 when walking, 0 when the ids are
// to be collected at once, or negative.
int startWalk(STV_DB *db, OpenTable &table, QueryState &query, std::string where, std::vector<SqlParam> params);
// Walks on until the query holds at least wanted ids or the walk ends → 0 or negative.
int walkTo(STV_DB *db, QueryState &query, size_t wanted);
// Takes the ids the walk has not reached yet and ends it (before the read snapshot ends).
void finishWalk(STV_DB *db, QueryState &query);
// Ends the walk and gives its statement back to the table (when the query closes).
void closeWalk(STV_DB *db, QueryState &query);
// The object the walk made for objectId, now the caller's; nullptr when there is none.
STV_OBJECT *takeWalkedObject(QueryState &query, uint32_t objectId);

// Reading ahead. Outside an edit, the objects of a fetched batch of ids (ascending) that lie
// close together are read through one cursor over the table; the others are read one by one.
// Marks the fetched ids ids[start, +count) of the query to be read ahead when the first of them is read.
void markReadAhead(QueryState &query, size_t start, size_t count);
void dropReadAhead(QueryState &query);
void dropAllReadAhead(STV_DB *db);
// Hands the query's cursor back to its table (if still open) as the spare for the next query.
void keepQueryCursor(STV_DB *db, QueryState &query);
// The object (tableId, objectId) from the cursor of an open query whose batch holds it, new
// for the caller; nullptr when there is none.
STV_OBJECT *takeReadAhead(STV_DB *db, uint32_t tableId, uint32_t objectId);
// Sets field to column col of the current row of stmt (unset for NULL).
void readField(sqlite3_stmt *stmt, int col, Field &field);
// A new object of the table from the current row of stmt, whose column firstColumn holds the
// first field.
STV_OBJECT *objectFromRow(sqlite3_stmt *stmt, int firstColumn, uint32_t tableId, size_t fieldCount,
                          uint32_t objectId);

// Queries (query/query_sql.h). The SQL condition and its parameters of a query text on the
// table (empty for NULL) → 0, or VELK_ERROR_BAD_DATA (logged) for a text that does not compile.
int queryWhere(const TableDef &def, const char *query, std::string &where, std::vector<SqlParam> &params);
// Binds params to the statement's placeholders from the first on → 0 or VELK_ERROR_GENERIC.
int bindParams(sqlite3_stmt *stmt, const std::vector<SqlParam> &params);

// Read snapshots. Begins the shared read transaction when a hold asks for one and none is
// open (not inside an edit) → 0 or negative.
int useReadSnapshot(STV_DB *db);
void holdReadSnapshot(STV_DB *db);
void releaseReadSnapshot(STV_DB *db);
// Ends the read transaction (the holds stay; the next read begins a new one). Called before
// anything begins a writing transaction.
void endReadSnapshot(STV_DB *db);

// Reads split across threads. Up to kMaxReaders read-only connections of the handle's file,
// opened on first use and kept until the handle closes or gives its memory back
// (STV_DB_ReleaseMemory) → 0 with conns set, or negative.
constexpr size_t kMaxReaders = 8;
int readConnections(STV_DB *db, size_t count, std::vector<sqlite3 *> &conns);
// Drops the read connections (they are opened again, with the handle's settings, when asked).
void dropReadConnections(STV_DB *db);
// Holds writers off the file, without waiting for one that writes now, so that read
// connections that begin their snapshots meanwhile all see the state the handle sees.
// Outside an edit and a read snapshot only, on a handle open for writing. → whether it holds
// them.
bool holdWritersOff(STV_DB *db);
void letWritersOn(STV_DB *db);

}  // namespace stv

#include "db/transaction.h"

#endif
