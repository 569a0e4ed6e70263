// The chosen solution of a deletion conflict and the merge of conflict passes.
#include <engine/lib/book/be_dbconflict_fns.h>

#include <vector>

#include <engine/lib/book/be_dbconflictsolution.h>
#include <velkano/holders.h>
#include <velkano/idlist.h>
#include <velkano/init.h>

#include "engine/lib/book/be_dbconflict_p.h"

// Finds the chosen solution of a conflict and takes ids out of earlier conflicts that a new pass
// has claimed. The merge sweeps the current pass twice and alters just the id lists of the
// accepted conflicts; since it asks for the chosen solutions, these must be selected beforehand.
BE_DBCONFLICTSOLUTION *BE_DbConflict_GetSelectedSolution(const BE_DBCONFLICT *conflict) {
  VELK_ASSERT(conflict && conflict->_refCount > 0);
  int32_t index = conflict->selectedSolutionIndex;
  if (index <= 0 || conflict->solutionList == nullptr)
    return nullptr;
  BE_DBCONFLICTSOLUTION *solution = BE_DbConflictSolution_List_First(conflict->solutionList);
  // Index 3 takes two steps from the first solution; a shorter list runs out and leaves NULL.
  for (int32_t position = 1; solution && position < index; position++)
    solution = BE_DbConflictSolution_List_Next(solution);
  return solution;
}

namespace {

bool deletes(const BE_DBCONFLICT *conflict) {
  const BE_DBCONFLICTSOLUTION *s = BE_DbConflict_GetSelectedSolution(conflict);
  // A conflict without a chosen solution counts as not deleting.
  return s && BE_DbConflictSolution_GetActionType(s) == BE_DBCONFLICTSOLUTION_ACTIONTYPE_DELETE;
}

// Copies the ids out, so the merge holds no iterator while it removes ids from lists. An id of 0
// marks the end.
std::vector<uint64_t> conflictIdsOf(const BE_DBCONFLICT *conflict) {
  std::vector<uint64_t> ids;
  if (conflict->idList == nullptr)
    return ids;
  velk::IdList64IteratorPtr it(VELK_IdList64_Iterator_new(conflict->idList));
  for (uint64_t id = VELK_IdList64_Iterator_GetFirstId(it.get()); id; id = VELK_IdList64_Iterator_GetNextId(it.get()))
    ids.push_back(id);
  return ids;
}

bool sameTable(const BE_DBCONFLICT *a, const BE_DBCONFLICT *b) {
  // Only a's list is tested: a conflict c without one yields no ids and never gets here.
  return a->dbType == b->dbType && a->idList != nullptr;
}

}  // namespace

void BE_DbConflict_List_MergePass(BE_DBCONFLICT_LIST *accepted, const BE_DBCONFLICT_LIST *current) {
  VELK_ASSERT(accepted && current);
  for (BE_DBCONFLICT *c = BE_DbConflict_List_First(current); c; c = BE_DbConflict_List_Next(c)) {
    for (uint64_t id : conflictIdsOf(c)) {
      for (BE_DBCONFLICT *a = BE_DbConflict_List_First(accepted); a; a = BE_DbConflict_List_Next(a)) {
        if (sameTable(a, c) && VELK_IdList64_HasId(a->idList, id) && deletes(a)) {
          VELK_IdList64_DelId(a->idList, id);
          // Just the first deleting holder gives up the id.
          break;
        }
      }
    }
  }
  for (BE_DBCONFLICT *c = BE_DbConflict_List_First(current); c; c = BE_DbConflict_List_Next(c)) {
    if (!deletes(c))
      continue;
    // No break in this sweep, and the accepted conflict's own solution plays no part.
    for (uint64_t id : conflictIdsOf(c))
      for (BE_DBCONFLICT *a = BE_DbConflict_List_First(accepted); a; a = BE_DbConflict_List_Next(a))
        if (sameTable(a, c))
          VELK_IdList64_DelId(a->idList, id);
  }
}
