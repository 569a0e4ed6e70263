#pragma once
// Change sessions: every edit that changed objects, kept so that it can be undone.
#include <cstdint>

typedef struct STV_SESSIONDESCR STV_SESSIONDESCR;
typedef STV_SESSIONDESCR STV_SessionDescr;
typedef struct STV_SESSIONDESCR_LIST STV_SESSIONDESCR_LIST;
typedef struct VELK_TIME VELK_TIME;

void STV_SessionDescr_free(STV_SESSIONDESCR *descr);
uint32_t STV_SessionDescr_GetSessionId(const STV_SESSIONDESCR *descr);
// The session's time (owned by the descriptor) or NULL.
const VELK_TIME *STV_SessionDescr_GetDateTime(const STV_SESSIONDESCR *descr);
// Name of the user who made the changes, or NULL.
const char *STV_SessionDescr_GetUserName(const STV_SESSIONDESCR *descr);
int STV_SessionDescr_GetAdditions(const STV_SESSIONDESCR *descr);
int STV_SessionDescr_GetDeletions(const STV_SESSIONDESCR *descr);
int STV_SessionDescr_GetModifications(const STV_SESSIONDESCR *descr);

STV_SESSIONDESCR_LIST *STV_SessionDescr_List_new(void);
// Frees the list with its descriptors; NULL is ignored.
void STV_SessionDescr_List_free(STV_SESSIONDESCR_LIST *list);
// Appends descr; the list takes it over.
void STV_SessionDescr_List_Add(STV_SESSIONDESCR *descr, STV_SESSIONDESCR_LIST *list);
STV_SESSIONDESCR *STV_SessionDescr_List_First(const STV_SESSIONDESCR_LIST *list);
STV_SESSIONDESCR *STV_SessionDescr_List_Next(const STV_SESSIONDESCR *descr);
// Unlinks descr from its list and hands it to the caller.
void STV_SessionDescr_List_Del(STV_SESSIONDESCR *descr);
int STV_SessionDescr_List_GetCount(const STV_SESSIONDESCR_LIST *list);
