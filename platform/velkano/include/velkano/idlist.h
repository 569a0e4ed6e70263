#pragma once
// List of unsigned 64-bit ids in insertion order (duplicates allowed).
#include <cstdint>

typedef struct VELK_IDLIST64 VELK_IDLIST64;
typedef struct VELK_IDLIST64_ITERATOR VELK_IDLIST64_ITERATOR;

VELK_IDLIST64 *VELK_IdList64_new(void);
void VELK_IdList64_free(VELK_IDLIST64 *idl);
VELK_IDLIST64 *VELK_IdList64_dup(const VELK_IDLIST64 *idl);
int VELK_IdList64_AddId(VELK_IDLIST64 *idl, uint64_t id);
uint64_t VELK_IdList64_GetEntryCount(const VELK_IDLIST64 *idl);
// Non-zero when id is held.
int VELK_IdList64_HasId(const VELK_IDLIST64 *idl, uint64_t id);
// Removes the first occurrence of id: 0, or VELK_ERROR_NOT_FOUND when absent.
int VELK_IdList64_DelId(VELK_IDLIST64 *idl, uint64_t id);

// Walks the ids in order; the getters return 0 at the end. The list must stay unchanged
// while the iterator is used.
VELK_IDLIST64_ITERATOR *VELK_IdList64_Iterator_new(const VELK_IDLIST64 *idl);
void VELK_IdList64_Iterator_free(VELK_IDLIST64_ITERATOR *it);
uint64_t VELK_IdList64_Iterator_GetFirstId(VELK_IDLIST64_ITERATOR *it);
uint64_t VELK_IdList64_Iterator_GetNextId(VELK_IDLIST64_ITERATOR *it);
