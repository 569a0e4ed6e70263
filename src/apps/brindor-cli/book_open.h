#pragma once
// Opening and creating books from the command line, and the holder through which every
// command owns the book it opened.
#include <engine/lib/book/be_book.h>

typedef struct ZV_BANKING ZV_BANKING;
typedef struct VELK_BUFFER VELK_BUFFER;

// Appends the default book URL: "dir://" and the banking library's shared data folder for
// "brindor" (the banking library must be initialised) → 0 or its negative code.
int BRM_default_db_url(ZV_BANKING *banking, VELK_BUFFER *buffer);
// The existing book at dbUrl (the default one when dbUrl is NULL or empty), opened read-only
// with every table that can be opened → 0 and the book, or a negative code.
int BRM_open_book_ro(ZV_BANKING *banking, const char *dbUrl, BE_BOOK **book);
// The existing book opened read-write with every table, missing tables created → 0 and the
// book, or a negative code.
int BRM_open_book(ZV_BANKING *banking, const char *dbUrl, BE_BOOK **book);
// Creates a new book with all its tables and releases it again → 0 or a negative code.
int BRM_create_book(ZV_BANKING *banking, const char *dbUrl);

namespace brindorcli {

// The book of one command. A book still open when the holder dies is closed with the
// discard flag, so that every failure path keeps the book as it was; it is freed in
// every case.
class OpenBook {
public:
  OpenBook() = default;
  ~OpenBook();
  OpenBook(const OpenBook &) = delete;
  OpenBook &operator=(const OpenBook &) = delete;

  // Opens through BRM_open_book, or BRM_open_book_ro when readOnly → 0 or negative; the
  // failure is logged as "Error opening book (%d)".
  int open(ZV_BANKING *banking, const char *dbUrl, bool readOnly = false);
  BE_BOOK *get() const { return book_; }

  // Closes keeping the changes → the book's result; the book counts as closed afterwards.
  int close();
  // Closes keeping the changes → 0, or 4 after logging "Error closing book (%d)".
  int closeOrStatus();

private:
  BE_BOOK *book_ = nullptr;
  bool open_ = false;
};

}  // namespace brindorcli
