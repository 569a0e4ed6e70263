/*
 * Keeps the last book looked at and its change counter, and compares them with the present state.
 * Noting replaces the pair silently; the refresh check replaces it too, but signals the windows
 * when the same book has a new counter.
 */
#include <app/ff_bookwatch.h>

#include <cstdint>

#include <engine/lib/book/be_book.h>
#include <strovia/sharing.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_logdomain.h>

namespace {

// The book whose counter was noted, and the counter: one book is open at a time.
const BE_BOOK *notedBook = nullptr;
uint64_t notedCounter = 0;

bool readCounter(BE_BOOK *book, uint64_t *counter) {
  return book && STV_DB_GetChangeCounter(BE_Book_GetDataBase(book), counter) == 0;
}

}  // namespace

void ffNoteBookState(FF_App *app) {
  BE_BOOK *book = app ? app->getBook() : nullptr;
  notedBook = book;
  // Stays 0 when the counter cannot be read; a later readable counter other than 0 then counts as
  // a change.
  notedCounter = 0;
  readCounter(book, &notedCounter);
}

bool ffRefreshIfChangedElsewhere(FF_App *app) {
  BE_BOOK *book = app ? app->getBook() : nullptr;
  uint64_t now = 0;
  if (!readCounter(book, &now)) return false;
  if (book == notedBook && now == notedCounter) return false;
  const bool sameBook = book == notedBook;
  // Noted before the signal below, so a check made while the windows read again finds nothing new.
  notedBook = book;
  notedCounter = now;
  // A different book has no earlier counter to compare with, so it is just noted.
  if (!sameBook) return false;
  VELK_LOG_NOTICE(FF_LOG_DOMAIN, "The book changed in another program: reading it again");
  app->signalTableChanged(0);
  return true;
}
