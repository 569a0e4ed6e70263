#pragma once
// Column widths and the sort arrow of a tree, kept in a dialog configuration group under
// three names (for example "columns", "sortByColumn", "sortUp").
#include <velkano/dbnode.h>
#include <widgora/checktree.h>

struct FF_HeaderConfigKeys {
  const char *columns;
  const char *sortByColumn;
  const char *sortUp;
};

inline constexpr FF_HeaderConfigKeys kFF_HeaderConfigKeys = {"columns", "sortByColumn", "sortUp"};

// Widths from the group (missing values keep the current width) and the arrow of the
// stored sort column (up when the stored flag is not 0).
void ffRestoreHeaders(FXXCheckTree *tree, VELK_DB_NODE *group, const FF_HeaderConfigKeys &keys);
// Appends every header's width and notes the last header that shows an arrow.
void ffStoreHeaders(const FXXCheckTree *tree, VELK_DB_NODE *group, const FF_HeaderConfigKeys &keys);
