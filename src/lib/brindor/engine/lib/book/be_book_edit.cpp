// Edits of a book and the lock convention of its writers.
#include "engine/lib/book/be_book_p.h"

#include <cstdio>

#include <velkano/error_reason.h>

using namespace be_book_detail;

int BE_Book_BeginEdit(BE_BOOK *book, uint32_t flags) {
  BE_BOOK_ASSERT(book);
  // A new request: a reason an earlier failure left untaken is not this one's.
  VELK_Error_ClearReason();
  if (!book->isOpen) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Book not open");
    return 0;
  }
  int rv = STV_DB_BeginEdit(book->database, flags);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to begin the edit of the database (%d)", rv);
    return rv;
  }
  // Counters and known-present records count for one edit only, so each edit starts without those
  // of the one before.
  book->editOpen = true;
  book->pendingCounters.clear();
  book->presentInEdit.clear();
  return 0;
}

// Stores the pending id counters before the database ends the edit, so that they are kept together
// with the records that use them; an abort drops them. When a step fails, editOpen stays set and
// the caller still has to end the edit with STV_DB_FLAG_ABORT, as EditGuard::finish does.
int BE_Book_EndEdit(BE_BOOK *book, uint32_t flags) {
  BE_BOOK_ASSERT(book);
  if (!book->isOpen) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Book not open");
    return 0;
  }
  if (book->editOpen && !(flags & STV_DB_FLAG_ABORT)) {
    // The counters handed out belong to the kept changes.
    int rv = PendingCounters_Flush(book);
    if (rv < 0) {
      VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to store the id counters (%d)", rv);
      return rv;
    }
  }
  int rv = STV_DB_EndEdit(book->database, flags);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to end the edit of the database (%d)", rv);
    return rv;
  }
  book->editOpen = false;
  book->pendingCounters.clear();
  book->presentInEdit.clear();
  return 0;
}

namespace be_book_detail {

// idQuery("accountId", 7) gives "$accountId==7". With the largest id, column names of up to 50
// characters fit the buffer.
std::string idQuery(const char *column, uint32_t id) {
  char query[64];
  std::snprintf(query, sizeof(query), "$%s==%u", column, id);
  return query;
}

std::string ownerQuery(int ownerType, uint32_t ownerId) {
  char query[96];
  std::snprintf(query, sizeof(query), "($ownertype==%d) && ($ownerid==%u)", ownerType, ownerId);
  return query;
}

}  // namespace be_book_detail

namespace be {

int EditGuard::begin() {
  // Without lock active_ stays false, which turns finish() and abort() into no-ops on the caller's
  // edit.
  if (!lock_)
    return 0;
  int rv = BE_Book_BeginEdit(book_, 0);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to begin the edit of the book (%d)", rv);
    return rv;
  }
  active_ = true;
  return 0;
}

int EditGuard::finish() {
  if (!active_)
    return 0;
  // Cleared first, so the destructor does not end the edit a second time; a failed end is
  // therefore discarded right here.
  active_ = false;
  int rv = BE_Book_EndEdit(book_, 0);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to end the edit of the book (%d)", rv);
    BE_Book_EndEdit(book_, STV_DB_FLAG_ABORT);
    return rv;
  }
  return 0;
}

// With lock 0 nothing is discarded here: the caller gets rv and has to discard the edit it holds.
int EditGuard::fail(int rv) {
  VELK_LOG_INFO(BE_LOGDOMAIN, "A step of the edit failed, the edit is discarded (%d)", rv);
  abort();
  return rv;
}

void EditGuard::abort() {
  if (!active_)
    return;
  active_ = false;
  BE_Book_EndEdit(book_, STV_DB_FLAG_ABORT);
}

}  // namespace be
