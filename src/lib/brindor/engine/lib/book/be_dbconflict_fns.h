#pragma once
// Hand-written functions of BE_DbConflict: the solution the user chose, and the merge of
// the passes in which a deletion's conflicts are resolved.
#include <engine/lib/book/be_dbconflict.h>

// The solution at the 1-based selectedSolutionIndex, or NULL when the index is 0, negative
// or beyond the solution list. The solution stays the conflict's.
BE_DBCONFLICTSOLUTION *BE_DbConflict_GetSelectedSolution(const BE_DBCONFLICT *conflict);

// Merges a new pass of conflicts (current) into those of the earlier passes (accepted)
// before it is appended to them. The solutions of later passes run first, so a record
// listed in both belongs to the new pass: for each id of a current conflict, the first
// accepted conflict of the same table type whose chosen solution deletes and that lists
// the id loses it; and every id a current conflict deletes leaves every accepted conflict
// of the same table type.
void BE_DbConflict_List_MergePass(BE_DBCONFLICT_LIST *accepted, const BE_DBCONFLICT_LIST *current);
