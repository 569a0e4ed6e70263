// The book handle: opening, creating and closing its database and its single tables.
#include "engine/lib/book/be_book_p.h"

#include <strings.h>

#include <cstring>

using namespace be_book_detail;

namespace {

// Keeps a reference-counted handle on one database together with the ids of its open tables, one
// slot per table type, where 0 means not open. Opening starts with empty slots and no edit; table
// operations that touch the database first go through checkOpenAndType and then read or change
// their slot. Creating a book does not mark it open, so BE_Book_Open has to follow before tables
// can be created or opened. Explicit closing and the last release share closeBook, which stores
// pending counters, then closes the tables, then the database.
void forgetTableIds(BE_BOOK *book) {
  std::memset(book->tableIds, 0, sizeof(book->tableIds));
}

// Closes every recorded table (results not looked at) and forgets its id.
void closeRecordedTables(BE_BOOK *book, uint32_t flags) {
  for (int t = 0; t < BE_BOOK_TABLE_TYPE_END; t++) {
    if (book->tableIds[t] != 0) {
      STV_DB_CloseTable(book->database, book->tableIds[t], flags);
      book->tableIds[t] = 0;
    }
  }
}

// Closes the tables and the database. Flags 0 keep an edit still open in the database, so
// the counters the book holds for it are stored first (while their table is open); any
// other flags discard them with the edit.
int closeBook(BE_BOOK *book, uint32_t flags) {
  // Only the abort bit skips the flush; any flags without it store the counters. A failed flush
  // returns before anything is closed, so the tables and their ids are still in place.
  if (book->editOpen && !(flags & STV_DB_FLAG_ABORT)) {
    int rv = PendingCounters_Flush(book);
    if (rv < 0)
      return rv;
  }
  closeRecordedTables(book, flags);
  // If this fails, the table ids are already 0, while editOpen and the pending counters are kept.
  int rv = STV_DB_Close(book->database, flags);
  if (rv < 0)
    return rv;
  book->editOpen = false;
  book->pendingCounters.clear();
  return 0;
}

}  // namespace

BE_BOOK *BE_Book_new(STV_DB *database) {
  VELK_ASSERT(database);
  BE_BOOK *book = new BE_BOOK();
  book->INHERIT__list = VELK_InheritDataList_new();
  // Balanced by STV_DB_free in BE_Book_free; the caller still has to release its own reference.
  STV_DB_Attach(database);
  book->database = database;
  book->refCount = 1;
  return book;
}

void BE_Book_free(BE_BOOK *book) {
  if (book == NULL)
    return;
  BE_BOOK_ASSERT(book);
  // With a count of 2 this call only lowers it to 1, and the next one tears the book down.
  if (book->refCount > 1) {
    book->refCount--;
    return;
  }
  // The list is handed the book as well, so it goes first, while the book and its database are
  // still intact.
  VELK_InheritDataList_free(book->INHERIT__list, book);
  if (book->database) {
    if (book->isOpen) {
      // The result is dropped here, so a caller that must learn of a failed close calls
      // BE_Book_Close first.
      closeBook(book, 0);
      book->isOpen = 0;
    }
    STV_DB_free(book->database);
  }
  book->refCount = 0;
  delete book;
}

void BE_Book_Attach(BE_BOOK *book) {
  BE_BOOK_ASSERT(book);
  book->refCount++;
}

int BE_Book_Open(BE_BOOK *book, uint32_t flags) {
  BE_BOOK_ASSERT(book);
  if (book->isOpen) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Book already open");
    return VELK_ERROR_FOUND;
  }
  // Resetting before STV_DB_Open means that a failed open also leaves no table ids, edit or
  // counters behind.
  forgetTableIds(book);
  book->editOpen = false;
  book->pendingCounters.clear();
  int rv = STV_DB_Open(book->database, flags);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to open the database of the book (%d)", rv);
    return rv;
  }
  book->isOpen = 1;
  return 0;
}

int BE_Book_Create(BE_BOOK *book, uint32_t flags) {
  BE_BOOK_ASSERT(book);
  if (book->isOpen) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Book already open");
    return VELK_ERROR_FOUND;
  }
  forgetTableIds(book);
  int rv = STV_DB_Create(book->database, flags);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to create the database of the book (%d)", rv);
    return rv;
  }
  return 0;
}

int BE_Book_Close(BE_BOOK *book, uint32_t flags) {
  BE_BOOK_ASSERT(book);
  if (!book->isOpen) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Book not open");
    return VELK_ERROR_NOT_OPEN;
  }
  int rv = closeBook(book, flags);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to close the book (%d)", rv);
    return rv;
  }
  // Reached only after a full close; on failure isOpen stays 1, so the close can be tried again.
  book->isOpen = 0;
  return 0;
}

const int *BE_Book_GetTableIdList(const BE_BOOK *book) {
  (void)book;
  return BE_Book_CreationOrder();
}

// Only creates the table and records no id, so BE_Book_OpenTable is still needed before the table
// counts as open.
int BE_Book_CreateTable(BE_BOOK *book, int tableType, uint32_t flags) {
  BE_BOOK_ASSERT(book);
  int rv = checkOpenAndType(book, tableType);
  if (rv < 0)
    return rv;
  const BE_BOOK_TABLEINFO *info = BE_Book_TableInfo(tableType);
  // A table type can be valid and still have no creation function.
  if (info->createTable == NULL) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Unhandled table type %d", tableType);
    return VELK_ERROR_NOT_AVAILABLE;
  }
  rv = info->createTable(book->database, info->tableName, flags);
  if (rv < 0)
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to create the table [%s] (%d)", info->tableName, rv);
  return rv;
}

int BE_Book_OpenTable(BE_BOOK *book, int tableType, uint32_t flags) {
  BE_BOOK_ASSERT(book);
  int rv = checkOpenAndType(book, tableType);
  if (rv < 0)
    return rv;
  const char *name = BE_Book_TableInfo(tableType)->tableName;
  VELK_LOG_DEBUG(BE_LOGDOMAIN, "Opening Table \"%s\" (%d)", name, tableType);
  if (book->tableIds[tableType] != 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Table already open");
    return VELK_ERROR_FOUND;
  }
  uint32_t id = 0;
  rv = STV_DB_OpenTable(book->database, name, flags, &id);
  // VELK_ERROR_FOUND from the database is taken as success and the id delivered with it is
  // recorded; other errors leave the slot at 0.
  if (rv < 0 && rv != VELK_ERROR_FOUND) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to open the table [%s] (%d)", name, rv);
    return rv;
  }
  // An id of 0 would be recorded as "not open", so it must not come with a successful open.
  VELK_ASSERT(id != 0);
  book->tableIds[tableType] = id;
  return 0;
}

// A closed book or a bad type also gives a negative result, so callers compare with
// VELK_ERROR_FOUND instead of testing for less than 0.
int BE_Book_IsTableOpen(const BE_BOOK *book, int tableType) {
  BE_BOOK_ASSERT(book);
  int rv = checkOpenAndType(book, tableType);
  if (rv < 0)
    return rv;
  if (book->tableIds[tableType] != 0) {
    // VELK_ERROR_FOUND is the answer "open" here, not a failure: callers ask before opening.
    VELK_LOG_DEBUG(BE_LOGDOMAIN, "Table already open");
    return VELK_ERROR_FOUND;
  }
  return 0;
}

int BE_Book_CloseTable(BE_BOOK *book, int tableType, uint32_t flags) {
  BE_BOOK_ASSERT(book);
  int rv = checkOpenAndType(book, tableType);
  if (rv < 0)
    return rv;
  if (book->tableIds[tableType] == 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Table not open");
    return VELK_ERROR_NOT_OPEN;
  }
  rv = STV_DB_CloseTable(book->database, book->tableIds[tableType], flags);
  // Unlike closeRecordedTables, this keeps the id when closing fails, so the table still counts as
  // open.
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to close the table (%d)", rv);
    return rv;
  }
  book->tableIds[tableType] = 0;
  return 0;
}

// No reference is added for the caller; one who needs the database beyond the book's life must
// attach to it.
STV_DB *BE_Book_GetDataBase(const BE_BOOK *book) {
  BE_BOOK_ASSERT(book);
  return book->database;
}

int BE_Book_HoldsPath(const BE_BOOK *book, const char *path) {
  BE_BOOK_ASSERT(book);
  return STV_DB_HoldsPath(book->database, path);
}

// The result 0 covers a closed book, a bad type and a table that is not open alike.
uint32_t BE_Book_GetTableId(const BE_BOOK *book, int tableType) {
  BE_BOOK_ASSERT(book);
  if (checkOpenAndType(book, tableType) < 0)
    return 0;
  return book->tableIds[tableType];
}

const char *BE_Book_GetTableName(const BE_BOOK *book, int tableType) {
  (void)book;
  const BE_BOOK_TABLEINFO *info = BE_Book_TableInfo(tableType);
  if (info == NULL) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Bad table type %d", tableType);
    return NULL;
  }
  return info->tableName;
}

// Ignores letter case and needs no open book. The search starts at 1, so type 0 is never returned
// and an unknown name gives -1. strcasecmp takes no NULL, so each type from 1 up to the end needs
// a table name.
int BE_Book_GetTableType(const BE_BOOK *book, const char *tableName) {
  (void)book;
  if (tableName == NULL)
    return -1;
  for (int t = 1; t < BE_BOOK_TABLE_TYPE_END; t++) {
    if (strcasecmp(BE_Book_TableInfo(t)->tableName, tableName) == 0)
      return t;
  }
  return -1;
}

STV_COLUMN_LIST *BE_Book_GetColumnList(const BE_BOOK *book, int tableType) {
  BE_BOOK_ASSERT(book);
  if (checkOpenAndType(book, tableType) < 0)
    return NULL;
  if (book->tableIds[tableType] == 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Table not open");
    return NULL;
  }
  return STV_DB_GetColumnList(book->database, book->tableIds[tableType]);
}

namespace be_book_detail {

// The open state is tested first, so a closed book with a bad type gives VELK_ERROR_NOT_OPEN.
// Callers use tableType as an index into tableIds only after this returned 0.
int checkOpenAndType(const BE_BOOK *book, int tableType) {
  if (!book->isOpen) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Book not open");
    return VELK_ERROR_NOT_OPEN;
  }
  if (!isValidTableType(tableType)) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Bad table type %d", tableType);
    return VELK_ERROR_INVALID;
  }
  return 0;
}

}  // namespace be_book_detail
