// The chosen solution of a deletion conflict.
#include <engine/lib/book/be_dbconflict_fns.h>

#include <velkano/init.h>

#include "engine/lib/book/be_dbconflict_p.h"

BE_DBCONFLICTSOLUTION *BE_DbConflict_GetSelectedSolution(const BE_DBCONFLICT *conflict) {
  VELK_ASSERT(conflict && conflict->_refCount > 0);
  int32_t index = conflict->selectedSolutionIndex;
  if (index <= 0 || conflict->solutionList == nullptr)
    return nullptr;
  BE_DBCONFLICTSOLUTION *solution = BE_DbConflictSolution_List_First(conflict->solutionList);
  for (int32_t position = 1; solution && position < index; position++)
    solution = BE_DbConflictSolution_List_Next(solution);
  return solution;
}
