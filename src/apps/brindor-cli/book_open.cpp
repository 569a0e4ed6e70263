// Opening and creating books from the command line.
#include "book_open.h"

#include <cstdio>
#include <string>

#include <engine/be_engine.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_open.h>
#include <strovia/db.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <zentavo/banking.h>
#include <velkano/holders.h>

namespace {

// The book of one of the three functions until it is handed out: freed unless released.

// Common beginning: the engine (once more), the URL and a closed book on its database.
int newBook(ZV_BANKING *banking, const char *dbUrl, be::BookPtr &book) {
  int rv = BE_Init(nullptr);
  if (rv != 0) {
    VELK_LOG_INFO(nullptr, "Unable to start the engine (%d)", rv);
    return rv;
  }
  velk::BufferPtr url = velk::newBuffer(256);
  if (dbUrl && *dbUrl) {
    VELK_Buffer_AppendString(url.get(), dbUrl);
  } else {
    rv = BRM_default_db_url(banking, url.get());
    if (rv < 0) return rv;
  }
  STV_DB *database = nullptr;
  rv = STV_DbFactory(VELK_Buffer_GetStart(url.get()), &database);
  if (rv < 0 || !database) {
    if (rv >= 0) rv = -1;
    fprintf(stderr, "ERROR: Unable to instantiate db \"%s\" (%d)\n", VELK_Buffer_GetStart(url.get()), rv);
    return rv;
  }
  book.reset(BE_Book_new(database));
  // The book holds its own reference on the database.
  STV_DB_free(database);
  return 0;
}

int openBook(BE_BOOK *book, uint32_t flags) {
  int rv = BE_Book_Open(book, flags);
  if (rv == VELK_ERROR_NOT_FOUND)
    fprintf(stderr, "ERROR: Unable to open book (%d): there is no book at this URL (dbinit creates one)\n", rv);
  else if (rv < 0)
    fprintf(stderr, "ERROR: Unable to open book (%d)\n", rv);
  return rv;
}

// A new book on the URL, opened with flags, with its tables opened → 0 or the code. Read-only,
// the tables of a newer table list that the book lacks stay closed, which is no failure; a
// book of a newer release or with damaged tables fails either way.
int openBookWith(ZV_BANKING *banking, const char *dbUrl, uint32_t flags, BE_BOOK **pBook) {
  be::BookPtr book;
  int rv = newBook(banking, dbUrl, book);
  if (rv < 0) return rv;
  rv = openBook(book.get(), flags);
  if (rv < 0) return rv;
  rv = BE_Book_OpenTables(book.get(), flags);
  if (rv < 0) return rv;
  *pBook = book.release();
  return 0;
}

}  // namespace

int BRM_default_db_url(ZV_BANKING *banking, VELK_BUFFER *buffer) {
  VELK_Buffer_AppendString(buffer, "dir://");
  int rv = ZV_Banking_GetSharedDataDir(banking, "brindor", buffer);
  if (rv < 0) {
    fprintf(stderr, "ERROR: Unable to get shared data dir (%d)\n", rv);
    return rv;
  }
  return 0;
}

int BRM_open_book_ro(ZV_BANKING *banking, const char *dbUrl, BE_BOOK **pBook) {
  return openBookWith(banking, dbUrl, BE_BOOK_FLAGS_READ, pBook);
}

int BRM_open_book(ZV_BANKING *banking, const char *dbUrl, BE_BOOK **pBook) {
  return openBookWith(banking, dbUrl, BE_BOOK_FLAGS_READWRITE, pBook);
}

int BRM_create_book(ZV_BANKING *banking, const char *dbUrl) {
  be::BookPtr book;
  int rv = newBook(banking, dbUrl, book);
  if (rv < 0) return rv;
  rv = BE_Book_Create(book.get(), 0);
  if (rv < 0) {
    fprintf(stderr, "ERROR: Unable to create book (%d)\n", rv);
    return rv;
  }
  rv = openBook(book.get(), BE_BOOK_FLAGS_READWRITE);
  if (rv < 0) return rv;
  rv = BE_Book_BeginEdit(book.get(), 0);
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "Unable to begin Edit (%d)", rv);
    BE_Book_EndEdit(book.get(), BE_BOOK_FLAGS_ABORT);
    return rv;
  }
  const int *types = BE_Book_GetTableIdList(book.get());
  for (int i = 0; types[i] != BE_BOOK_TABLE_TYPE_END; i++) {
    int tableRv = BE_Book_CreateTable(book.get(), types[i], BE_BOOK_FLAGS_READWRITE);
    if (tableRv < 0) VELK_LOG_ERROR(nullptr, "Unable to create table type %d (%d)", types[i], tableRv);
  }
  rv = BE_Book_EndEdit(book.get(), 0);
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "Unable to end edit mode (%d)", rv);
    BE_Book_EndEdit(book.get(), BE_BOOK_FLAGS_ABORT);
    return rv;
  }
  // Freeing closes the new book.
  return 0;
}

namespace brindorcli {

OpenBook::~OpenBook() {
  if (!book_) return;
  if (open_) BE_Book_Close(book_, BE_BOOK_FLAGS_ABORT);
  BE_Book_free(book_);
}

int OpenBook::open(ZV_BANKING *banking, const char *dbUrl, bool readOnly) {
  int rv = readOnly ? BRM_open_book_ro(banking, dbUrl, &book_) : BRM_open_book(banking, dbUrl, &book_);
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "Error opening book (%d)%s%s%s", rv, dbUrl && *dbUrl ? " \"" : "",
                   dbUrl && *dbUrl ? dbUrl : "", dbUrl && *dbUrl ? "\"" : "");
    return rv;
  }
  open_ = true;
  return 0;
}

int OpenBook::close() {
  if (!book_ || !open_) return 0;
  open_ = false;
  return BE_Book_Close(book_, 0);
}

int OpenBook::closeOrStatus() {
  int rv = close();
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "Error closing book (%d)", rv);
    return 4;
  }
  return 0;
}

}  // namespace brindorcli
