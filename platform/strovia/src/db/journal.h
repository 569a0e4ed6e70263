// Internal parts of the change journal shared with the session operations.
#ifndef STROVIA_DB_JOURNAL_H
#define STROVIA_DB_JOURNAL_H

#include "db/db_internal.h"

#include <string>

namespace stv {

// Time of a new session as "YYYYMMDDhhmmss" in UTC.
std::string sessionTimeNow();
// Login name of the user running the process, or "".
std::string sessionUserName();
// Undoes sessionId and every later session (inside the caller's transaction); told, when
// given, gets every change it undid.
int undoSessions(STV_DB *db, int64_t sessionId, STV_DB_UNDONE_FN told = nullptr, void *userData = nullptr);

}  // namespace stv

#endif
