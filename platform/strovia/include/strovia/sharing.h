#pragma once
// Several handles on one database (two programs, or two windows of one): who else has it
// open, whether it changed underneath and what a failure was about. A write refused because
// its record changed since it was read gives STV_ERROR_CHANGED (<velkano/error.h>).
#include <cstdint>

typedef struct STV_DB STV_DB;

// What the last failure of the database layer on this thread was about, beyond its code:
// a failing write or open sets it, the begin of an edit and an open clear it first.
enum {
  STV_FAULT_NONE = 0,
  STV_FAULT_BUSY,       // another process holds the write lock
  STV_FAULT_DISK_FULL,  // the storage has no room left
  STV_FAULT_READ_ONLY,  // the database file or its folder cannot be written
  STV_FAULT_IO,         // another input/output error
  STV_FAULT_DAMAGED,    // the file is no sound database
  STV_FAULT_NEWER,      // the database was made by a newer release of the library
  STV_FAULT_REPLACED    // the database file was replaced or removed since it was opened
};
int STV_LastFault(void);
void STV_ClearFault(void);
// Notes what a failure of a layer above is about, in the same terms (a book whose stored
// tables the engine finds damaged or of a newer release).
void STV_NoteFault(int fault);
// 1 when another handle (in this or another process) has the open database open too, 0
// when this one is alone or the presence marker cannot be made (read-only storage).
int STV_DB_OpenElsewhere(STV_DB *db);
// The import mark: a handle holds it while data it stored may still be taken out again (an
// import that waits at its check), so that other handles can tell such data from data that
// is settled. It is a lock on a second marker beside the database, so that closing the
// database or the end of the holding process releases it, never a file left behind.
// Takes the mark for this handle → 0 (also when already held, or when the marker cannot be
// made on read-only storage) or negative.
int STV_DB_HoldImportMark(STV_DB *db);
// Releases this handle's mark (nothing when it holds none).
void STV_DB_ReleaseImportMark(STV_DB *db);
// 1 when another handle (in this or another process) holds the import mark, else 0.
int STV_DB_ImportingElsewhere(STV_DB *db);
// 1 when the file at the open database's path is no longer the one it opened (replaced by
// rename, as sync and backup tools write, or removed), or when the database it holds is no
// longer the one the handle saw (a file copied over it in place: another database, or an
// earlier copy of the same one, told by the identity and change generation the database
// stores), else 0. Every edit and every write
// outside one is refused then (VELK_ERROR_NOT_AVAILABLE, STV_FAULT_REPLACED): one book's
// changes never go into another's file; the caller offers to open the book again.
int STV_DB_FileReplaced(STV_DB *db);
// The id of the newest change session this handle committed (an edit that changed nothing
// makes none), 0 when none: a caller tells by it whether its work wrote anything.
uint32_t STV_DB_NewestOwnSession(const STV_DB *db);
// A number that changes whenever another connection commits to the open database (SQLite's
// data_version; this handle's own writes leave it). → 0 or negative.
int STV_DB_GetChangeCounter(STV_DB *db, uint64_t *counter);

