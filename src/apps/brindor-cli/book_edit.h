#pragma once
// One edit of a book: ended with the discard flag unless committed, so that a failure
// leaves the book as it was.
#include <engine/lib/book/be_book.h>

namespace brindorcli {

class BookEdit {
public:
  explicit BookEdit(BE_BOOK *book) : book_(book) {}
  ~BookEdit() {
    if (active_) BE_Book_EndEdit(book_, BE_BOOK_FLAGS_ABORT);
  }
  BookEdit(const BookEdit &) = delete;
  BookEdit &operator=(const BookEdit &) = delete;

  int begin() {
    int rv = BE_Book_BeginEdit(book_, 0);
    active_ = rv >= 0;
    return rv;
  }
  // Ends the edit keeping the changes; after a failure the holder discards it.
  int commit() {
    int rv = BE_Book_EndEdit(book_, 0);
    if (rv >= 0) active_ = false;
    return rv;
  }

private:
  BE_BOOK *book_;
  bool active_ = false;
};

}  // namespace brindorcli
