// Change sessions as the caller sees them: listing and undoing.
#include "db/db_internal.h"
#include "db/journal.h"
#include <strovia/sharing.h>
#include "logdomain.h"
#include "session/session_internal.h"
#include "timetext.h"

#include <velkano/error.h>
#include <velkano/logger.h>

#include <pwd.h>
#include <string>
#include <vector>
#include <unistd.h>
#include <velkano/holders.h>

namespace stv {

std::string sessionTimeNow() {
  velk::TimePtr now(VELK_CurrentTime());
  return timeToUtcText(now.get());
}

// Looks up the effective user id, so the name is that of the account whose rights the process runs
// with. Gives an empty string when the lookup fails or finds no name.
std::string sessionUserName() {
  struct passwd entry {};
  struct passwd *found = nullptr;
  // The strings of entry point into this buffer, so it must live until the name has been copied
  // into the returned string.
  std::vector<char> buffer(16384);
  // getpwuid_r also returns 0 when there is no such user and tells it only by leaving found null,
  // hence both checks.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
    return "";
  return found->pw_name;
}

}  // namespace stv

using namespace stv;

// Appends one descriptor per session to the list, oldest first. When a step fails midway, the
// descriptors added before it stay in the list.
int STV_DB_GetRollbackSessions(STV_DB *db, STV_SESSIONDESCR_LIST *list) {
  int rc = requireOpenArgs(db, list != nullptr);
  if (rc < 0)
    return rc;
  sqlite3 *conn = db->conn.get();
  Statement stmt = prepare(conn, "SELECT id, time, user, additions, deletions, modifications"
                                 " FROM stv_sessions ORDER BY id");
  if (!stmt)
    return VELK_ERROR_GENERIC;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    auto descr = std::make_unique<STV_SESSIONDESCR>();
    descr->sessionId = static_cast<uint32_t>(sqlite3_column_int64(stmt.get(), 0));
    if (const unsigned char *time = sqlite3_column_text(stmt.get(), 1))
      descr->dateTime.reset(timeFromUtcText(reinterpret_cast<const char *>(time)));
    // A NULL user leaves hasUserName as it was constructed, which keeps a missing name apart from
    // an empty one.
    if (const unsigned char *user = sqlite3_column_text(stmt.get(), 2)) {
      descr->hasUserName = true;
      descr->userName = reinterpret_cast<const char *>(user);
    }
    descr->additions = sqlite3_column_int(stmt.get(), 3);
    descr->deletions = sqlite3_column_int(stmt.get(), 4);
    descr->modifications = sqlite3_column_int(stmt.get(), 5);
    STV_SessionDescr_List_Add(descr.release(), list);
  }
  if (rc != SQLITE_DONE)
    return sqliteError(conn, rc, "Listing change sessions");
  return 0;
}

namespace {

// The ids of the sessions after before, oldest first, read on the caller's transaction.
int sessionIdsAfter(STV_DB *db, int64_t before, std::vector<int64_t> &ids) {
  sqlite3 *conn = db->conn.get();
  Statement stmt = prepare(conn, "SELECT id FROM stv_sessions WHERE id>? ORDER BY id");
  if (!stmt)
    return VELK_ERROR_GENERIC;
  sqlite3_bind_int64(stmt.get(), 1, before);
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW)
    ids.push_back(sqlite3_column_int64(stmt.get(), 0));
  return rc == SQLITE_DONE ? 0 : sqliteError(conn, rc, "Listing change sessions");
}

// Undone sessions are gone from the journal: the handle forgets those of its own.
void forgetOwnSessionsFrom(STV_DB *db, int64_t first) {
  // lower_bound takes first itself along: with own sessions 3, 5 and 8 and first 5, only 3
  // remains.
  db->ownSessions.erase(db->ownSessions.lower_bound(first), db->ownSessions.end());
}

}  // namespace

int STV_DB_UndoSession(STV_DB *db, uint32_t sessionId) {
  int rc = requireWritableOutsideEdit(db, "Cannot undo sessions inside an edit");
  if (rc < 0)
    return rc;
  rc = inTransaction(db, [&] { return undoSessions(db, sessionId); });
  // Only after the transaction has succeeded: if the undo fails, the handle must still know its
  // sessions.
  if (rc >= 0)
    forgetOwnSessionsFrom(db, sessionId);
  return rc;
}


int STV_DB_UndoSessionsThrough(STV_DB *db, uint32_t sessionId, uint32_t newestSeen) {
  return STV_DB_UndoSessionsThroughTelling(db, sessionId, newestSeen, nullptr, nullptr);
}

// Undoes only if no session is newer than newestSeen. With newestSeen 6 and a session 7 in the
// journal, it returns STV_ERROR_CHANGED before undoing anything. The check shares the transaction
// with the undo, so both work on the same state of the journal.
int STV_DB_UndoSessionsThroughTelling(STV_DB *db, uint32_t sessionId, uint32_t newestSeen, STV_DB_UNDONE_FN told,
                                      void *userData) {
  int rc = requireWritableOutsideEdit(db, "Cannot undo sessions inside an edit");
  if (rc < 0)
    return rc;
  rc = inTransaction(db, [&] {
    std::vector<int64_t> ids;
    int step = sessionIdsAfter(db, newestSeen, ids);
    if (step < 0)
      return step;
    if (!ids.empty()) {
      VELK_LOG_ERROR(STV_LOGDOMAIN, "Session %lld was written after the undo was chosen; nothing undone",
                     static_cast<long long>(ids.front()));
      return STV_ERROR_CHANGED;
    }
    return undoSessions(db, sessionId, told, userData);
  });
  if (rc >= 0)
    forgetOwnSessionsFrom(db, sessionId);
  return rc;
}

int STV_DB_UndoOwnSessionsAfter(STV_DB *db, uint32_t before) {
  int rc = requireWritableOutsideEdit(db, "Cannot undo sessions inside an edit");
  if (rc < 0)
    return rc;
  int64_t first = 0;
  rc = inTransaction(db, [&] {
    std::vector<int64_t> ids;
    int step = sessionIdsAfter(db, before, ids);
    if (step < 0)
      return step;
    // Both sequences ascend without duplicates, so comparing them element by element compares the
    // sets. With before 4 and own sessions 3, 5 and 6, the journal must hold exactly 5 and 6 after
    // 4; an additional 7 from elsewhere stops the undo.
    const std::vector<int64_t> own(db->ownSessions.upper_bound(before), db->ownSessions.end());
    if (ids != own) {
      VELK_LOG_ERROR(STV_LOGDOMAIN, "The sessions after %u are not all this handle's own; nothing undone", before);
      return STV_ERROR_CHANGED;
    }
    // Nothing to undo counts as success; first stays 0, and front() is not called on an empty
    // vector.
    if (ids.empty())
      return 0;
    first = ids.front();
    return undoSessions(db, first);
  });
  // A first of 0 means nothing was undone; forgetting from 0 on would drop the handle's older
  // sessions too.
  if (rc >= 0 && first)
    forgetOwnSessionsFrom(db, first);
  return rc;
}

// The set is ordered, so its last element is the newest id. Returns 0 for a null handle or when
// the handle has no sessions of its own left.
uint32_t STV_DB_NewestOwnSession(const STV_DB *db) {
  return db && !db->ownSessions.empty() ? static_cast<uint32_t>(*db->ownSessions.rbegin()) : 0;
}
