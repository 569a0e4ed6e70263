#pragma once
// Settings store: configuration trees kept by group and id. The "dir://FOLDER" back end
// keeps one folder per group and one file per id below FOLDER (created on first write,
// folders 0700, files 0600). Group and id names ignore ASCII case.
#include <cstdint>

typedef struct VELK_DB_NODE VELK_DB_NODE;
typedef struct VELK_CONFIGMGR VELK_CONFIGMGR;
typedef struct VELK_STRINGLIST VELK_STRINGLIST;

// A store for url, or NULL when no back end serves it. Nothing is opened or read yet.
VELK_CONFIGMGR *VELK_ConfigMgr_Factory(const char *url);
// Frees the handle and releases the locks it still holds. NULL ignored.
void VELK_ConfigMgr_free(VELK_CONFIGMGR *mgr);

// *out becomes a new copy of the stored tree, which the caller frees; an id never written
// gives an empty group and 0. A stored file that is not a settings tree (truncated, binary)
// gives VELK_ERROR_BAD_DATA and is kept beside as "<file>.damaged", so that the next write
// starts afresh without losing it.
int VELK_ConfigMgr_GetGroup(VELK_CONFIGMGR *mgr, const char *group, const char *id,
                            VELK_DB_NODE **out);
// Replaces the stored tree by node (which stays the caller's), atomically.
int VELK_ConfigMgr_SetGroup(VELK_CONFIGMGR *mgr, const char *group, const char *id,
                            VELK_DB_NODE *node);

// Exclusive lock on one settings group that also holds against other processes. Waits up
// to VELK_CONFIGMGR_LOCK_TIMEOUT seconds; → 0, VELK_ERROR_NOT_AVAILABLE when another holder keeps it
// that long, VELK_ERROR_FOUND when this handle already holds it.
int VELK_ConfigMgr_LockGroup(VELK_CONFIGMGR *mgr, const char *group, const char *id);
// → 0, or VELK_ERROR_NOT_FOUND when this handle does not hold that lock.
int VELK_ConfigMgr_UnlockGroup(VELK_CONFIGMGR *mgr, const char *group, const char *id);

// Writes a fresh id (at most 255 bytes) not used in group into buffer, and reserves it.
int VELK_ConfigMgr_GetUniqueId(VELK_CONFIGMGR *mgr, const char *group, char *buffer,
                               uint32_t size);

// Appends the ids stored in group to ids, the least recently written first (ties by id);
// ids read back in lower case. A group never written lists none → 0 or negative.
int VELK_ConfigMgr_ListIds(VELK_CONFIGMGR *mgr, const char *group, VELK_STRINGLIST *ids);
// Removes the stored tree of group/id with its lock file, taking the lock for the time of
// the removal → 0, VELK_ERROR_NOT_FOUND when nothing is stored under it, VELK_ERROR_FOUND
// when this handle holds its lock, or the lock's error.
int VELK_ConfigMgr_DeleteGroup(VELK_CONFIGMGR *mgr, const char *group, const char *id);

#define VELK_CONFIGMGR_LOCK_TIMEOUT 30  // seconds
