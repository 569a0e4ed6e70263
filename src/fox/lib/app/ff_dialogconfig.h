#pragma once
// The one place where a dialog's kept settings are read and written: the group "config"
// that the application object keeps under the dialog's name, with the dialog's size
// ("width", "height"), the column widths and sort arrow of a tree, and sub-groups of its
// parts (wizard pages, the flicker code's size).
#include <fx.h>
#include <velkano/dbnode.h>
#include <velkano/holders.h>

class FXXTable;

struct FF_HeaderConfigKeys {
  const char *columns;
  const char *sortByColumn;
  const char *sortUp;
};

inline constexpr FF_HeaderConfigKeys kFF_HeaderConfigKeys = {"columns", "sortByColumn", "sortUp"};

// Widths from the group (missing values keep the current width) and the arrow of the
// stored sort column (up when the stored flag is not 0). A tree of the widget library with
// kept widths stops sizing its columns to their content.
void ffRestoreHeaders(FXFoldingList *tree, VELK_DB_NODE *group, const FF_HeaderConfigKeys &keys);
// Appends every header's width and notes the last header that shows an arrow.
void ffStoreHeaders(const FXFoldingList *tree, VELK_DB_NODE *group, const FF_HeaderConfigKeys &keys);
// The same for a table's columns.
void ffRestoreHeaders(FXXTable *table, VELK_DB_NODE *group, const FF_HeaderConfigKeys &keys);
void ffStoreHeaders(const FXXTable *table, VELK_DB_NODE *group, const FF_HeaderConfigKeys &keys);

// The first column whose header shows a sort arrow, and whether it points up → false when
// no header shows one. A tree filled again is sorted by it.
bool ffSortArrow(const FXFoldingList *tree, FXint &column, bool &up);
// A click on column's header: its arrow goes from none to up, from up to down and from down
// to none; every other header loses its arrow → the column's new arrow (MAYBE for none,
// TRUE for up, FALSE for down).
FXuchar ffCycleHeaderArrow(FXHeader *header, FXint column);

// The size a dialog gets when no usable size is stored: width (where above 0, else its
// current width) and height, each grown to the dialog's default width and default height
// plus extraHeight, so that its content shows uncut.
struct FF_FallbackSize {
  constexpr FF_FallbackSize(FXint extra = 0, FXint w = 0, FXint h = 0) : extraHeight(extra), width(w), height(h) {}
  FXint extraHeight;
  FXint width;
  FXint height;
};

// The group stored under name (a new empty group "config" when there is none).
velk::DbNodePtr ffReadDialogConfig(FXApp *app, const char *name);
// A new group "config" holding the dialog's current "width" and "height".
velk::DbNodePtr ffSizeConfig(const FXTopWindow *dialog);
// Stores group under name; a failure is logged and otherwise ignored.
void ffWriteDialogConfig(FXApp *app, const char *name, VELK_DB_NODE *group);
// The stored size of group when "width" and "height" are both above 0 → true.
bool ffStoredSize(VELK_DB_NODE *group, FXint &w, FXint &h);
// Resizes dialog to the size stored in group, or to the fallback → true when the stored
// size was used.
bool ffApplyDialogSize(FXTopWindow *dialog, VELK_DB_NODE *group, const FF_FallbackSize &fallback);
// Resizes dialog to the fallback size.
void ffFitDialogSize(FXTopWindow *dialog, const FF_FallbackSize &fallback);

// Resizes dialog to the size stored under name, else to the fallback; with a tree its
// column widths and sort arrow come from the same group (kFF_HeaderConfigKeys) → true
// when the stored size was used.
bool ffRestoreDialogSize(FXTopWindow *dialog, const char *name, const FF_FallbackSize &fallback,
                         FXFoldingList *tree = nullptr);
// Stores the dialog's current size (and the tree's headers) under name in a new group.
void ffStoreDialogSize(FXTopWindow *dialog, const char *name, const FXFoldingList *tree = nullptr);
