#pragma once
// Deletion conflicts: which records still refer to a record about to be deleted, each group
// with the ways of resolving it (BE_DbConflict, BE_DbConflictSolution).
#include <cstdint>

#include <engine/lib/book/be_dbconflict.h>

typedef struct BE_BOOK BE_BOOK;
typedef struct STV_OBJECT STV_OBJECT;

// The only operation that has conflicts: deleting the record.
#define BE_BOOK_CONFLICT_OPERATION_DELETE 2

// Appends to conflicts one conflict per group of records that refer to the record of
// tableType and id, in a fixed order; changes nothing in the book. 0 when answered (with or
// without conflicts; also for other operations and table types without references), else
// the book's or database's code (conflicts appended before the failure stay in the list).
int BE_Book_GetConflicts(BE_BOOK *book, int operation, int tableType, uint32_t id,
                         BE_DBCONFLICT_LIST *conflicts);

// Reads and deletes the record of tableType and id as a deletion does once its conflicts
// are resolved (an account with its stored balance, a transaction through the apply
// operation). Knows the tables whose records the GUI deletes: accounts, transactions, bank
// accounts, statements, partners, tasks, jobs, items, taxes, item templates, vehicles,
// refuelings, counters, readings, shares, prices, lots, trade items, report profiles and
// the groups of these. 0, VELK_ERROR_INVALID for another table, or the book's code.
int BE_Book_DeleteRecord(BE_BOOK *book, int tableType, uint32_t id, int lock);

// The stored form of the record of tableType and id (the caller frees it with
// STV_Object_free): the version a deletion's question was asked about. VELK_ERROR_NOT_FOUND
// when the book holds no such record.
int BE_Book_ReadRecordVersion(BE_BOOK *book, int tableType, uint32_t id, STV_OBJECT **version);
// 0 when the book still holds the record of tableType and id as version; STV_ERROR_CHANGED
// when another program changed it since, VELK_ERROR_NOT_FOUND when it is gone. Called inside
// the deletion's edit, so nothing can change it between the check and the deletion.
int BE_Book_CheckRecordVersion(BE_BOOK *book, int tableType, uint32_t id, const STV_OBJECT *version);
