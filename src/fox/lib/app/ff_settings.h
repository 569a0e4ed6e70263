#pragma once
// The one way the GUI reads and writes a group of the settings store (the configuration
// manager): a read copies the stored group, a write replaces it under the group's lock.
#include <string>

#include <fx.h>

#include <velkano/configmgr.h>
#include <velkano/holders.h>

// A copy of group/id that the caller owns (an empty group when none is stored), or NULL
// without a store or when it cannot be read (logged). A damaged group (the store keeps the
// file beside) is noted for FF_TakeDamagedSettingsNote.
velk::DbNodePtr FF_ReadSettings(VELK_CONFIGMGR *mgr, const char *group, const char *id);
// Notes a damaged setting that was replaced by its default (a value read from a group that
// the program refused): sentence, translated, for FF_TakeDamagedSettingsNote.
void FF_NoteDamagedSettings(const FXString &sentence);
// The damaged settings noted since the last call (groups found damaged, values refused), one
// translated sentence a line, or empty; the notes are taken, so that the user is told once.
FXString FF_TakeDamagedSettingsNote();
// Locks group/id, replaces it with node and unlocks it → 0, or the negative code of the
// step that failed (logged; the lock is released on every path).
int FF_WriteSettings(VELK_CONFIGMGR *mgr, const char *group, const char *id, VELK_DB_NODE *node);

// Stores node under a fresh id of group that the store reserves for it (a new entry beside
// the others, never one of them replaced); the id is copied into idOut when given → 0, or the
// negative code of the step that failed (logged).
int FF_AddSettings(VELK_CONFIGMGR *mgr, const char *group, VELK_DB_NODE *node, std::string *idOut = nullptr);

// Removes the least recently written entries of group until at most keep are left → 0,
// or the negative code of the first step that failed (logged; the rest stay).
int FF_KeepNewestSettings(VELK_CONFIGMGR *mgr, const char *group, unsigned int keep);
// For a caller that holds group/id across a read and a write: take and release its lock,
// and replace it while the lock is held → 0 or the store's negative code (logged).
int FF_LockSettings(VELK_CONFIGMGR *mgr, const char *group, const char *id);
int FF_UnlockSettings(VELK_CONFIGMGR *mgr, const char *group, const char *id);
int FF_ReplaceSettings(VELK_CONFIGMGR *mgr, const char *group, const char *id, VELK_DB_NODE *node);

// Whether the settings can be kept in folder (the user data folder): a file is made there and
// removed again → empty, or the sentence for the user, translated, saying that settings are not
// kept and why (the folder is missing and cannot be made, or cannot be written).
FXString FF_SettingsFolderProblem(const char *folder);
// The sentence for the user, translated, when settings could not be written (code: the
// store's negative code): what is lost and the likely causes.
FXString FF_SettingsNotWrittenText(int code);
