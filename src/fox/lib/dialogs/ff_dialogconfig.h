#pragma once
// What a dialog keeps in its dialog configuration group "config" under its name: its size
// ("width", "height"), and the column widths and sort arrow of a tree under three names
// (for example "columns", "sortByColumn", "sortUp").
#include <velkano/dbnode.h>
#include <fx.h>

struct FF_HeaderConfigKeys {
  const char *columns;
  const char *sortByColumn;
  const char *sortUp;
};

inline constexpr FF_HeaderConfigKeys kFF_HeaderConfigKeys = {"columns", "sortByColumn", "sortUp"};

// Widths from the group (missing values keep the current width) and the arrow of the
// stored sort column (up when the stored flag is not 0).
void ffRestoreHeaders(FXFoldingList *tree, VELK_DB_NODE *group, const FF_HeaderConfigKeys &keys);
// Appends every header's width and notes the last header that shows an arrow.
void ffStoreHeaders(const FXFoldingList *tree, VELK_DB_NODE *group, const FF_HeaderConfigKeys &keys);

// Resizes dialog to the size stored under name; without one (or with a width or height
// below 1) to its current width and its default height plus extraHeight. With a tree, its
// column widths and sort arrow come from the same group (kFF_HeaderConfigKeys).
void ffRestoreDialogSize(FXTopWindow *dialog, const char *name, FXint extraHeight, FXFoldingList *tree = nullptr);
// Stores the dialog's current size (and the tree's headers) under name in a new group; a
// failure is logged.
void ffStoreDialogSize(FXTopWindow *dialog, const char *name, const FXFoldingList *tree = nullptr);
