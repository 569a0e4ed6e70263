#pragma once
// Hand-written functions of BE_DbConflict: the solution the user chose.
#include <engine/lib/book/be_dbconflict.h>

// The solution at the 1-based selectedSolutionIndex, or NULL when the index is 0, negative
// or beyond the solution list. The solution stays the conflict's.
BE_DBCONFLICTSOLUTION *BE_DbConflict_GetSelectedSolution(const BE_DBCONFLICT *conflict);
