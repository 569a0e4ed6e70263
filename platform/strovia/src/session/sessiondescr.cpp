/*
 * Plain functions through which callers read session descriptors and walk lists of them. Getters
 * accept a null descriptor and answer 0 or null, and the pointers they return belong to the
 * descriptor, so they must not be used after it is freed. A list is walked with First and then
 * Next, which needs only the descriptor.
 */
#include "session/session_internal.h"

using List = stv::OwnedList<STV_SESSIONDESCR>;

void STV_SessionDescr_free(STV_SESSIONDESCR *descr) { delete descr; }

uint32_t STV_SessionDescr_GetSessionId(const STV_SESSIONDESCR *descr) { return descr ? descr->sessionId : 0; }
const VELK_TIME *STV_SessionDescr_GetDateTime(const STV_SESSIONDESCR *descr) {
  return descr ? descr->dateTime.get() : nullptr;
}
const char *STV_SessionDescr_GetUserName(const STV_SESSIONDESCR *descr) {
  return descr && descr->hasUserName ? descr->userName.c_str() : nullptr;
}
int STV_SessionDescr_GetAdditions(const STV_SESSIONDESCR *descr) { return descr ? descr->additions : 0; }
int STV_SessionDescr_GetDeletions(const STV_SESSIONDESCR *descr) { return descr ? descr->deletions : 0; }
int STV_SessionDescr_GetModifications(const STV_SESSIONDESCR *descr) {
  return descr ? descr->modifications : 0;
}

STV_SESSIONDESCR_LIST *STV_SessionDescr_List_new(void) { return new STV_SESSIONDESCR_LIST(); }
void STV_SessionDescr_List_free(STV_SESSIONDESCR_LIST *list) { delete list; }
// Ownership passes to the list, so the caller must not free the descriptor afterwards. If the list
// is null nothing is taken over and the descriptor stays with the caller.
void STV_SessionDescr_List_Add(STV_SESSIONDESCR *descr, STV_SESSIONDESCR_LIST *list) {
  if (descr && list)
    list->sessions.add(std::unique_ptr<STV_SESSIONDESCR>(descr));
}
STV_SESSIONDESCR *STV_SessionDescr_List_First(const STV_SESSIONDESCR_LIST *list) {
  return list ? list->sessions.first() : nullptr;
}
STV_SESSIONDESCR *STV_SessionDescr_List_Next(const STV_SESSIONDESCR *descr) { return List::next(descr); }
void STV_SessionDescr_List_Del(STV_SESSIONDESCR *descr) { List::unlink(descr); }
int STV_SessionDescr_List_GetCount(const STV_SESSIONDESCR_LIST *list) {
  return list ? list->sessions.count() : 0;
}
