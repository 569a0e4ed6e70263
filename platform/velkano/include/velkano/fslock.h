#pragma once
// Advisory locks on files that hold between processes and between lock objects of one
// process. Locking path uses the companion lock file path + ".lck" (created owner-only and
// left in place), so the locked file itself may be opened, written and closed freely.

typedef struct VELK_FSLOCK VELK_FSLOCK;

// Lock types of VELK_FSLock_new.
#define VELK_FSLOCK_TYPE_FILE 1

// New, not yet locked lock object for path; NULL for a bad path or an unknown type.
VELK_FSLOCK *VELK_FSLock_new(const char *path, int type);
// Takes the lock, waiting up to timeout seconds (0: one try, negative: no limit) → 0,
// VELK_ERROR_NOT_AVAILABLE when it could not be had in time, VELK_ERROR_FOUND when this object holds it
// already, other negative codes when the lock file cannot be opened.
int VELK_FSLock_Lock(VELK_FSLOCK *lock, int timeout);
// Releases the lock → 0, VELK_ERROR_NOT_OPEN when this object does not hold it.
int VELK_FSLock_Unlock(VELK_FSLOCK *lock);
// Releases a held lock and the object; NULL is ignored.
void VELK_FSLock_free(VELK_FSLOCK *lock);
