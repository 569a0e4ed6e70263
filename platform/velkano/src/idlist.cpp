/*
 * Keeps 64-bit ids in the order they were added, duplicates included, and walks them through an
 * index. An id of 0 would look like the end of a walk, so it should not be stored.
 */
#include <velkano/error.h>
#include <velkano/idlist.h>
#include <velkano/init.h>

#include <algorithm>
#include <vector>

struct VELK_IDLIST64 {
  std::vector<uint64_t> ids;
};

// Borrows the list, which must outlive the iterator. Holding an index rather than a vector
// iterator keeps it usable when the vector reallocates.
struct VELK_IDLIST64_ITERATOR {
  const VELK_IDLIST64 *list;
  size_t index;
};

namespace {

// Id at index, 0 past the end (ids start at 1, so 0 ends a walk).
uint64_t idAt(const VELK_IDLIST64 *idl, size_t index) {
  return index < idl->ids.size() ? idl->ids[index] : 0;
}

}  // namespace

VELK_IDLIST64 *VELK_IdList64_new(void) { return new VELK_IDLIST64; }

void VELK_IdList64_free(VELK_IDLIST64 *idl) { delete idl; }

VELK_IDLIST64 *VELK_IdList64_dup(const VELK_IDLIST64 *idl) {
  VELK_ASSERT(idl);
  return new VELK_IDLIST64(*idl);
}

int VELK_IdList64_AddId(VELK_IDLIST64 *idl, uint64_t id) {
  VELK_ASSERT(idl);
  idl->ids.push_back(id);
  return 0;
}

uint64_t VELK_IdList64_GetEntryCount(const VELK_IDLIST64 *idl) {
  VELK_ASSERT(idl);
  return idl->ids.size();
}

int VELK_IdList64_HasId(const VELK_IDLIST64 *idl, uint64_t id) {
  VELK_ASSERT(idl);
  return std::find(idl->ids.begin(), idl->ids.end(), id) != idl->ids.end();
}

// Removes the first match only. Later ids move down one place, so a walk standing on the removed
// id skips its successor on the next step.
int VELK_IdList64_DelId(VELK_IDLIST64 *idl, uint64_t id) {
  VELK_ASSERT(idl);
  auto it = std::find(idl->ids.begin(), idl->ids.end(), id);
  if (it == idl->ids.end()) return VELK_ERROR_NOT_FOUND;
  idl->ids.erase(it);
  return 0;
}

VELK_IDLIST64_ITERATOR *VELK_IdList64_Iterator_new(const VELK_IDLIST64 *idl) {
  VELK_ASSERT(idl);
  return new VELK_IDLIST64_ITERATOR{idl, 0};
}

void VELK_IdList64_Iterator_free(VELK_IDLIST64_ITERATOR *it) { delete it; }

uint64_t VELK_IdList64_Iterator_GetFirstId(VELK_IDLIST64_ITERATOR *it) {
  VELK_ASSERT(it);
  it->index = 0;
  return idAt(it->list, 0);
}

uint64_t VELK_IdList64_Iterator_GetNextId(VELK_IDLIST64_ITERATOR *it) {
  VELK_ASSERT(it);
  // Stops at the size, so repeated calls at the end keep returning 0.
  if (it->index < it->list->ids.size()) ++it->index;
  return idAt(it->list, it->index);
}
