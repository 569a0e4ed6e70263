// Running the check and exec functions of a conflict solution.
#include <engine/lib/book/be_dbconflictsolution_fns.h>

#include <velkano/init.h>

#include "engine/lib/book/be_dbconflictsolution_p.h"

// Runs the optional check and exec callbacks held by a conflict solution, passing the solution
// itself as the first argument and returning the callback's result unchanged, or 0 when that
// callback is not set.
int BE_DbConflictSolution_CheckConflicts(BE_DBCONFLICTSOLUTION *solution, BE_DBCONFLICT *conflict,
                                         BE_DBCONFLICT_LIST *conflicts) {
  VELK_ASSERT(solution && solution->_refCount > 0);
  if (solution->checkConflicts == nullptr)
    return 0;
  return solution->checkConflicts(solution, conflict, conflicts);
}

int BE_DbConflictSolution_Exec(BE_DBCONFLICTSOLUTION *solution, BE_DBCONFLICT *conflict) {
  VELK_ASSERT(solution && solution->_refCount > 0);
  if (solution->exec == nullptr)
    return 0;
  return solution->exec(solution, conflict);
}
