// Undoing a piece of work by its change sessions.
#include "engine/lib/book/be_book_sessions.h"

#include <algorithm>

#include <strovia/db.h>
#include <strovia/holders.h>
#include <strovia/session.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include "engine/be_engine_p.h"
#include "engine/lib/book/be_book.h"

// Finds the highest change session id by scanning the whole list, so its order does not matter,
// and leaves undoing everything after a noted id to the database; a caller fetches the id before
// its work and passes it back to undo it.
uint32_t BE_Book_GetNewestSessionId(BE_BOOK *book) {
  stv::SessionDescrListPtr sessions(STV_SessionDescr_List_new());
  if (STV_DB_GetRollbackSessions(BE_Book_GetDataBase(book), sessions.get()) < 0) return 0;
  uint32_t newest = 0;
  for (const STV_SESSIONDESCR *d = STV_SessionDescr_List_First(sessions.get()); d; d = STV_SessionDescr_List_Next(d))
    newest = std::max(newest, STV_SessionDescr_GetSessionId(d));
  return newest;
}

int BE_Book_UndoSessionsAfter(BE_BOOK *book, uint32_t before) {
  return STV_DB_UndoOwnSessionsAfter(BE_Book_GetDataBase(book), before);
}
