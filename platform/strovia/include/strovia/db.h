#pragma once
// Database handles: factory, opening and closing, tables, edits, objects, queries,
// change sessions, checks and XML export.
#include <cstdint>

#include <strovia/column.h>
#include <strovia/object.h>
#include <strovia/session.h>

typedef struct STV_DB STV_DB;
typedef struct VELK_BUFFER VELK_BUFFER;
typedef struct VELK_STRINGLIST VELK_STRINGLIST;
typedef struct VELK_XMLNODE VELK_XMLNODE;

#define STV_DB_FLAG_READ 0x20000u
#define STV_DB_FLAG_WRITE 0x40000u
#define STV_DB_FLAG_ABORT 0x100000u

// Name of the database file inside the folder of a "dir://" URL.
#define STV_DB_DIR_FILENAME "strovia.db"

// New unopened handle (one reference) for "file://PATH" (one database file) or
// "dir://PATH" (a folder holding the database). VELK_ERROR_INVALID for a bad URL,
// VELK_ERROR_NOT_SUPPORTED for an unknown scheme.
int STV_DbFactory(const char *url, STV_DB **db);
void STV_DB_Attach(STV_DB *db);
// 1 when path names the database file (also through another name), one of its side files,
// or anything inside the folder of a "dir://" database; 0 otherwise. Writers of output
// files refuse such paths so that an output never overwrites the database.
int STV_DB_HoldsPath(const STV_DB *db, const char *path);
// Drops a reference; the last one closes an open database, discarding an open edit.
void STV_DB_free(STV_DB *db);

// Creates an empty database (flags 0 or 0x60000) and leaves it closed; VELK_ERROR_FOUND when one exists.
int STV_DB_Create(STV_DB *db, uint32_t flags);
// Opens with STV_DB_FLAG_READ (read-only) or STV_DB_FLAG_READ|STV_DB_FLAG_WRITE.
int STV_DB_Open(STV_DB *db, uint32_t flags);
// flags 0 keeps changes (an open edit is committed); any other flags discard an open edit.
int STV_DB_Close(STV_DB *db, uint32_t flags);
int STV_DB_IsOpen(const STV_DB *db);

// Cache limits: SQLite's page cache is sized by maxBytes (maxEntries is accepted for
// callers that name an object count).
int STV_DB_SetCache(STV_DB *db, int maxEntries, int maxBytes);
// Gives back what reads of many rows left behind once the caller let go of them: the
// read-only connections of reads split across threads (their page caches and schemas; the
// next such read opens them again), the pages of SQLite's cache that no statement uses, and
// the id room kept for the next query. → the count of read connections closed, or negative.
int STV_DB_ReleaseMemory(STV_DB *db);
// How long to wait for a database another process is writing before giving up with
// VELK_ERROR_NOT_AVAILABLE (default 5000 ms).
int STV_DB_SetBusyTimeout(STV_DB *db, int milliseconds);
// Number of newest change sessions kept for undo (default 100; at least 1).
int STV_DB_SetMaxSessions(STV_DB *db, uint32_t maxSessions);

// Checks the database (open or not): SQLite's integrity check and the catalogue. Appends a
// text report to report; 0 when sound, negative when faults were found or it cannot be read.
int STV_DB_Check(STV_DB *db, VELK_BUFFER *report);

// The look of STV_DB_Check at each stored object (every field reads as its column's type, no
// record id held twice), fed by a read that goes over the objects anyway (a dump's writer),
// so that the check does not read them again: STV_DB_ObjectChecks_BeginTable (→ 0, or
// VELK_ERROR_NOT_FOUND for a table the catalogue lacks) before the objects of a table,
// STV_DB_ObjectChecks_Take for each of them as stored, STV_DB_ObjectChecks_EndTable after the
// last one; a table whose read did not end is not taken. STV_DB_CheckAfterRead is STV_DB_Check
// taking the findings of the tables read whole instead of reading them, in the same read
// snapshot (STV_DB_BeginRead held around the read and the check).
typedef struct STV_DB_OBJECT_CHECKS STV_DB_OBJECT_CHECKS;
STV_DB_OBJECT_CHECKS *STV_DB_ObjectChecks_new(STV_DB *db);
void STV_DB_ObjectChecks_free(STV_DB_OBJECT_CHECKS *checks);
int STV_DB_ObjectChecks_BeginTable(STV_DB_OBJECT_CHECKS *checks, uint32_t tableId);
void STV_DB_ObjectChecks_Take(STV_DB_OBJECT_CHECKS *checks, const STV_OBJECT *object);
void STV_DB_ObjectChecks_EndTable(STV_DB_OBJECT_CHECKS *checks);
int STV_DB_CheckAfterRead(STV_DB *db, const STV_DB_OBJECT_CHECKS *checks, VELK_BUFFER *report);

// Tables. Names are compared ignoring case and kept as given.
// Creates a table (inside or outside an edit); VELK_ERROR_FOUND when a table of that name exists.
int STV_DB_CreateTable(STV_DB *db, const char *name, uint32_t flags, const STV_COLUMN_LIST *columns);
// → 0 with the table's id, VELK_ERROR_FOUND when it is already open (the id is still given),
// VELK_ERROR_NOT_FOUND when there is no such table.
int STV_DB_OpenTable(STV_DB *db, const char *name, uint32_t flags, uint32_t *tableId);
int STV_DB_CloseTable(STV_DB *db, uint32_t tableId, uint32_t flags);
// Appends columns after the last column of a table that is not open (inside or outside an
// edit): stored objects hold them unset. A table gains fields only at its end, so that an
// older database takes a newer layout. VELK_ERROR_FOUND when the table is open or a column
// name is taken, VELK_ERROR_NOT_FOUND when there is no such table.
int STV_DB_AppendColumns(STV_DB *db, uint32_t tableId, const STV_COLUMN_LIST *columns);
// New list of the table's columns in column order (the caller frees it), or NULL.
STV_COLUMN_LIST *STV_DB_GetColumnList(STV_DB *db, uint32_t tableId);
// Appends the name of every table.
int STV_DB_GetTableNameList(STV_DB *db, VELK_STRINGLIST *list);

// Edits: one edit is one transaction. Every change happens inside an edit.
int STV_DB_BeginEdit(STV_DB *db, uint32_t flags);
// flags 0 keeps the changes; STV_DB_FLAG_ABORT discards everything since the begin.
int STV_DB_EndEdit(STV_DB *db, uint32_t flags);
// For a bulk load into a table that holds no object yet: inside an edit, the table's
// indexes are dropped and built again, each in one sorted pass, when the edit is kept
// (discarding the edit keeps them as they were). Outside an edit, or for a table that
// holds objects, nothing changes. → 0 or negative.
int STV_DB_DeferIndexes(STV_DB *db, uint32_t tableId);

// Objects of open tables. VELK_ERROR_NOT_FOUND when there is no such object.
int STV_DB_ReadObject(STV_DB *db, uint32_t tableId, uint32_t objectId, STV_OBJECT **object);
// Adds object (which stays the caller's and then carries its id); VELK_ERROR_FOUND when its id is taken,
// VELK_ERROR_BAD_DATA when a binary field exceeds its column's size.
int STV_DB_AddObject(STV_DB *db, uint32_t tableId, STV_OBJECT *object);
// Replaces the stored object of the object's table and id.
int STV_DB_WriteObject(STV_DB *db, STV_OBJECT *object);
int STV_DB_DeleteObject(STV_DB *db, uint32_t tableId, uint32_t objectId);

// Queries: query is a text of the query language or NULL for every object; maxObjects 0 is
// no limit. VELK_ERROR_BAD_DATA for a text that does not compile. Ids come in ascending order.
int STV_DB_QuerySubmit(STV_DB *db, uint32_t tableId, uint32_t flags, const char *query,
                       uint32_t maxObjects, uint32_t *queryId);
// *count goes in as the room of ids and comes out as the number delivered; VELK_ERROR_NOT_FOUND when
// none are left (also on the first fetch of an empty result).
int STV_DB_QueryGetFirst(STV_DB *db, uint32_t queryId, uint32_t *ids, uint32_t *count);
int STV_DB_QueryGetNext(STV_DB *db, uint32_t queryId, uint32_t *ids, uint32_t *count);
int STV_DB_QueryClose(STV_DB *db, uint32_t queryId);
// The highest object id of the table into *highest (0 for an empty table), with one statement.
int STV_DB_GetHighestObjectId(STV_DB *db, uint32_t tableId, uint32_t *highest);

// Reads the fields at fieldIndexes (count of them) of every object query selects (NULL: every
// object), in ascending id order, with one statement and without collecting ids first: for
// reports over whole tables, which need a few fields of many objects. fn gets an object of the
// table holding only those fields (every other field unset); the object is reused for the next
// one, so fn must neither keep nor free it, and must not write the database. A non-zero value
// from fn ends the read. → 0, that value, or a negative code (VELK_ERROR_BAD_DATA for a query
// text that does not compile, VELK_ERROR_INVALID for a field index the table lacks).
typedef int (*STV_DB_FIELDS_FN)(STV_OBJECT *object, void *userData);
int STV_DB_QueryReadFields(STV_DB *db, uint32_t tableId, const char *query, const int *fieldIndexes,
                           uint32_t count, STV_DB_FIELDS_FN fn, void *userData);
// The same in two steps per object, for reads that keep few of many objects: pick gets the
// object with the first pickCount of the fields read (the others hold what an earlier object
// left), and only when pick answers non-zero are the other fields read and fn called. Every
// object's fields are read as STV_DB_QueryReadFields reads them; pick must not write the
// database either. VELK_ERROR_INVALID also for pickCount above count or a NULL pick.
int STV_DB_QueryReadPickedFields(STV_DB *db, uint32_t tableId, const char *query, const int *fieldIndexes,
                                 uint32_t count, uint32_t pickCount, STV_DB_FIELDS_FN pick, STV_DB_FIELDS_FN fn,
                                 void *userData);

// One side of STV_DB_QueryReadLinked: a table, the index of its integer field that holds the
// linking id, and the fields to read (count of them at fieldIndexes).
typedef struct STV_DB_LINKED_SIDE {
  uint32_t tableId;
  int linkField;
  const int *fieldIndexes;
  uint32_t count;
} STV_DB_LINKED_SIDE;

// Reads with one statement the parents a selection links to, each with all of its children:
// query selects objects of selectTableId (NULL: every object); the value of their integer
// field selectField names the parents, the objects of parent->tableId whose link field holds
// it; a parent's children are the objects of child->tableId whose link field holds the same
// value. For a ledger: the splits of an account select their transactions, which come with
// every one of their splits. fn gets one call per child of a parent (child NULL for a parent
// without children); a parent's calls come in a row, children in ascending id order; each
// parent comes once, in the order of the first selected object that names it (ascending id).
// The objects hold only the asked fields and are reused, as in STV_DB_QueryReadFields: the
// parent object is refilled when the next parent begins (its object id changes). A non-zero
// value from fn ends the read. → 0, that value, or a negative code (VELK_ERROR_BAD_DATA for a
// query text that does not compile, VELK_ERROR_INVALID for a field index a table lacks).
typedef int (*STV_DB_LINKED_FN)(STV_OBJECT *parent, STV_OBJECT *child, void *userData);
int STV_DB_QueryReadLinked(STV_DB *db, uint32_t selectTableId, const char *query, int selectField,
                           const STV_DB_LINKED_SIDE *parent, const STV_DB_LINKED_SIDE *child,
                           STV_DB_LINKED_FN fn, void *userData);

// STV_DB_QueryReadLinked with the selection cut into `parts` parts by id (ranges of one width
// between its lowest and highest id), read at once by up to 8 threads, as many as there are
// processors, each on a connection of its own and taking the next part left. Part 0 holds the
// lowest ids; the calls of all parts, part after part, are the calls STV_DB_QueryReadLinked
// makes. fn gets the part's number; it runs on several threads at once (the calls of one part
// on one thread, in order) and must not use the handle. The parts see one state of the
// database. The read is not cut (all of it is part 0, read by the calling thread) when the
// selection holds fewer than twice minPerPart objects or selectField is not an id field,
// inside an edit or a held read, on a handle opened read-only, or while another connection
// writes. A non-zero value from fn ends the read; → 0, a non-zero value of fn, or a negative
// code.
typedef int (*STV_DB_LINKED_PART_FN)(uint32_t part, STV_OBJECT *parent, STV_OBJECT *child, void *userData);
int STV_DB_QueryReadLinkedParts(STV_DB *db, uint32_t selectTableId, const char *query, int selectField,
                                const STV_DB_LINKED_SIDE *parent, const STV_DB_LINKED_SIDE *child, uint32_t parts,
                                uint32_t minPerPart, STV_DB_LINKED_PART_FN fn, void *userData);

// STV_DB_QueryReadFields with the selection cut into parts by id as STV_DB_QueryReadLinkedParts
// cuts it (and read whole where that reads whole), for reads of most objects of a large table:
// fn gets the part's number and an object of its thread; a part's objects come in ascending id
// order, on one thread. The parts see one state of the database. The readers close after a
// read in parts, giving back the memory of their caches.
typedef int (*STV_DB_FIELDS_PART_FN)(uint32_t part, STV_OBJECT *object, void *userData);
int STV_DB_QueryReadFieldsInParts(STV_DB *db, uint32_t tableId, const char *query, const int *fieldIndexes,
                                  uint32_t count, uint32_t parts, uint32_t minPerPart, STV_DB_FIELDS_PART_FN fn,
                                  void *userData);

// Reads between BeginRead and EndRead see one state of the database, as the reads of an open
// query do. Holds nest. An edit that begins meanwhile ends the shared state first; the reads
// after it see a new one. VELK_ERROR_INVALID for EndRead without BeginRead.
int STV_DB_BeginRead(STV_DB *db);
int STV_DB_EndRead(STV_DB *db);

// Change sessions that can still be undone, oldest first.
int STV_DB_GetRollbackSessions(STV_DB *db, STV_SESSIONDESCR_LIST *list);
// Undoes that session and every later one, newest first, in one transaction.
int STV_DB_UndoSession(STV_DB *db, uint32_t sessionId);
// Undoes that session and every later one, as UndoSession, provided no session newer than
// newestSeen (the newest one the caller showed or counted on) was written meanwhile: the
// sessions are read inside the undo's transaction. STV_ERROR_CHANGED, nothing undone, else.
int STV_DB_UndoSessionsThrough(STV_DB *db, uint32_t sessionId, uint32_t newestSeen);
// One change an undo took back: the objects firstId..lastId of the table (one object but for a
// run of additions), now gone (added) or back as they were (deleted or modified).
typedef void (*STV_DB_UNDONE_FN)(uint32_t tableId, uint32_t firstId, uint32_t lastId, void *userData);
// STV_DB_UndoSessionsThrough telling told every change it undid, newest first, as it undoes
// it: what it told counts only when it returns 0 (a failed undo keeps nothing).
int STV_DB_UndoSessionsThroughTelling(STV_DB *db, uint32_t sessionId, uint32_t newestSeen, STV_DB_UNDONE_FN told,
                                      void *userData);
// Undoes every session after before when each of them was written by this handle and none of
// this handle's sessions after before is gone from the journal; 0 also when there is none.
// Another program's session among them (or one of ours no longer kept) gives
// STV_ERROR_CHANGED and undoes nothing: work of others is never taken back with ours.
int STV_DB_UndoOwnSessionsAfter(STV_DB *db, uint32_t before);

// New XML container node describing the open database (tables, columns, objects), or NULL.
VELK_XMLNODE *STV_Db_ToXml(STV_DB *db);
