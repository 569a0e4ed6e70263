/*
 * Moves a dialog's size, column widths and sort arrow between its widgets and a settings group
 * held by the application. ffRestoreDialogSize reads the group, sets the size or the fallback and
 * then the headers; ffStoreDialogSize fills a new group and hands it over. With an application
 * that is no FXXApp, reading yields an empty group and writing does nothing, so dialogs still open
 * at their fallback size.
 */
#include "app/ff_dialogconfig.h"

#include <velkano/logger.h>
#include <widgora/app.h>
#include <widgora/foldinglist.h>
#include <widgora/table.h>

#include <app/ff_tr.h>

namespace {

// Trees and tables name their header calls alike.
template <class Widget>
void restoreHeaders(Widget *w, VELK_DB_NODE *group, const FF_HeaderConfigKeys &keys) {
  if (!group) return;
  // The default -1 matches no column, so without a stored sort column every arrow is cleared.
  const int sortCol = VELK_DB_GetIntValue(group, keys.sortByColumn, 0, -1);
  const int up = VELK_DB_GetIntValue(group, keys.sortUp, 0, 0);
  for (FXint i = 0; i < w->getNumHeaders(); i++) {
    w->setHeaderSize(i, VELK_DB_GetIntValue(group, keys.columns, i, w->getHeaderSize(i)));
    // With sortByColumn 2 and sortUp 0, column 2 gets FALSE (down) and the others MAYBE (none).
    w->getHeader()->setArrowDir(i, i == sortCol ? (up ? TRUE : FALSE) : MAYBE);
  }
}

// A tree's widths are stored only where someone chose them: widths the tree fitted to what it
// showed at the time (its captions, once the book closed) would be kept as the user's.
bool widthsToKeep(const FXFoldingList *tree) {
  // A plain FXFoldingList fails the cast and has its widths stored in any case; only the library's
  // own tree can tell whether they were chosen.
  const auto *list = dynamic_cast<const FXXFoldingList *>(tree);
  return !list || list->widthsChosen();
}
bool widthsToKeep(const FXXTable *) { return true; }

// Widths are appended, so the i-th value belongs to column i only if the group held none before.
// When they are left out, ffRestoreHeaders later counts no values and the columns go on following
// their content.
template <class Widget>
void storeHeaders(const Widget *w, VELK_DB_NODE *group, const FF_HeaderConfigKeys &keys) {
  const bool widths = widthsToKeep(w);
  for (FXint i = 0; i < w->getNumHeaders(); i++) {
    if (widths) VELK_DB_SetIntValue(group, 0, keys.columns, w->getHeaderSize(i));
    const FXbool dir = w->getHeader()->getArrowDir(i);
    if (dir != MAYBE) {
      VELK_DB_SetIntValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, keys.sortByColumn, i);
      VELK_DB_SetIntValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, keys.sortUp, dir == TRUE ? 1 : 0);
    }
  }
}

}  // namespace

// Leaves column and up untouched when it returns false. It takes the first arrow while
// storeHeaders keeps the last; both agree as long as one header at most shows an arrow, as
// ffCycleHeaderArrow ensures.
bool ffSortArrow(const FXFoldingList *tree, FXint &column, bool &up) {
  for (FXint i = 0; i < tree->getNumHeaders(); i++) {
    const FXbool dir = tree->getHeader()->getArrowDir(i);
    if (dir == MAYBE) continue;
    column = i;
    up = dir == TRUE;
    return true;
  }
  return false;
}

FXuchar ffCycleHeaderArrow(FXHeader *header, FXint column) {
  const FXuchar was = header->getArrowDir(column);
  const FXuchar next = was == MAYBE ? TRUE : was == TRUE ? FALSE : MAYBE;
  for (FXint i = 0; i < header->getNumItems(); i++) header->setArrowDir(i, i == column ? next : MAYBE);
  return next;
}

void ffRestoreHeaders(FXFoldingList *tree, VELK_DB_NODE *group, const FF_HeaderConfigKeys &keys) {
  restoreHeaders(tree, group, keys);
  // Kept widths stay as the user left them; without them the columns follow their content.
  if (auto *list = dynamic_cast<FXXFoldingList *>(tree); list && group && VELK_DB_ValueCount(group, keys.columns) > 0)
    list->setColumnsKept(true);
}

void ffStoreHeaders(const FXFoldingList *tree, VELK_DB_NODE *group, const FF_HeaderConfigKeys &keys) {
  storeHeaders(tree, group, keys);
}

void ffRestoreHeaders(FXXTable *table, VELK_DB_NODE *group, const FF_HeaderConfigKeys &keys) {
  restoreHeaders(table, group, keys);
  if (group && VELK_DB_ValueCount(group, keys.columns) > 0) table->setColumnsKept(true);
}

void ffStoreHeaders(const FXXTable *table, VELK_DB_NODE *group, const FF_HeaderConfigKeys &keys) {
  storeHeaders(table, group, keys);
}

velk::DbNodePtr ffReadDialogConfig(FXApp *app, const char *name) {
  auto *xapp = dynamic_cast<FXXApp *>(app);
  velk::DbNodePtr group(xapp ? xapp->getDialogConfig(name) : nullptr);
  // An empty group lets the readers find their defaults without a special case.
  if (!group) group.reset(VELK_DB_Group_new("config"));
  return group;
}

velk::DbNodePtr ffSizeConfig(const FXTopWindow *dialog) {
  velk::DbNodePtr group(VELK_DB_Group_new("config"));
  VELK_DB_SetIntValue(group.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "width", dialog->getWidth());
  VELK_DB_SetIntValue(group.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "height", dialog->getHeight());
  return group;
}

// The group stays the caller's, who still frees it after the call.
void ffWriteDialogConfig(FXApp *app, const char *name, VELK_DB_NODE *group) {
  auto *xapp = dynamic_cast<FXXApp *>(app);
  if (xapp == nullptr) return;
  if (int rv = xapp->setDialogConfig(name, group); rv < 0)
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to store the dialog settings (%d)", rv);
}

// Writes w and h even when it returns false: a stored 800 by 0 gives w = 800, h = 0 and false.
bool ffStoredSize(VELK_DB_NODE *group, FXint &w, FXint &h) {
  w = group ? VELK_DB_GetIntValue(group, "width", 0, 0) : 0;
  h = group ? VELK_DB_GetIntValue(group, "height", 0, 0) : 0;
  return w >= 1 && h >= 1;
}

void ffFitDialogSize(FXTopWindow *dialog, const FF_FallbackSize &fallback) {
  // With no fallback width, a current width of 300 and a default of 420, the result is 420. For
  // the height, extraHeight is added to the default only: default 200 plus 50 gives 250, but a
  // fallback height of 400 wins.
  const FXint w = FXMAX(fallback.width > 0 ? fallback.width : dialog->getWidth(), dialog->getDefaultWidth());
  const FXint h = FXMAX(fallback.height, dialog->getDefaultHeight() + fallback.extraHeight);
  dialog->resize(w, h);
}

bool ffApplyDialogSize(FXTopWindow *dialog, VELK_DB_NODE *group, const FF_FallbackSize &fallback) {
  FXint w = 0, h = 0;
  if (!ffStoredSize(group, w, h)) {
    ffFitDialogSize(dialog, fallback);
    return false;
  }
  // Taken as stored, even if the content now needs more room; FF_Dialog::growToContent is there
  // for that.
  dialog->resize(w, h);
  return true;
}

bool ffRestoreDialogSize(FXTopWindow *dialog, const char *name, const FF_FallbackSize &fallback, FXFoldingList *tree) {
  velk::DbNodePtr config = ffReadDialogConfig(dialog->getApp(), name);
  // The result speaks of the size alone: headers are restored below even when the size came from
  // the fallback.
  const bool stored = ffApplyDialogSize(dialog, config.get(), fallback);
  if (tree) ffRestoreHeaders(tree, config.get(), kFF_HeaderConfigKeys);
  return stored;
}

void ffStoreDialogSize(FXTopWindow *dialog, const char *name, const FXFoldingList *tree) {
  velk::DbNodePtr config = ffSizeConfig(dialog);
  if (tree) ffStoreHeaders(tree, config.get(), kFF_HeaderConfigKeys);
  ffWriteDialogConfig(dialog->getApp(), name, config.get());
}
