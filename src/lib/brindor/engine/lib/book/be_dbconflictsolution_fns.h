#pragma once
// Hand-written functions of BE_DbConflictSolution: running its check and exec functions.
#include <engine/lib/book/be_dbconflictsolution.h>

// Calls the check function with (solution, conflict, conflicts) and returns its result;
// 0, appending nothing, when the solution has none.
int BE_DbConflictSolution_CheckConflicts(BE_DBCONFLICTSOLUTION *solution, BE_DBCONFLICT *conflict,
                                         BE_DBCONFLICT_LIST *conflicts);
// Calls the exec function with (solution, conflict) and returns its result; 0, changing
// nothing, when the solution has none.
int BE_DbConflictSolution_Exec(BE_DBCONFLICTSOLUTION *solution, BE_DBCONFLICT *conflict);
