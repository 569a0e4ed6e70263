/*
 * Saves and restores a dialog's size and, where it has a tree, the tree's column widths and sort
 * arrow. Both size functions reach the configuration through FXXApp. With another kind of
 * application, restoring falls back to the default height and storing does nothing.
 */
#include "dialogs/ff_dialogconfig.h"

#include <velkano/holders.h>
#include <velkano/logger.h>
#include <widgora/app.h>

void ffRestoreHeaders(FXFoldingList *tree, VELK_DB_NODE *group, const FF_HeaderConfigKeys &keys) {
  if (!group) return;
  const int sortCol = VELK_DB_GetIntValue(group, keys.sortByColumn, 0, -1);
  const int up = VELK_DB_GetIntValue(group, keys.sortUp, 0, 0);
  for (FXint i = 0; i < tree->getNumHeaders(); i++) {
    tree->setHeaderSize(i, VELK_DB_GetIntValue(group, keys.columns, i, tree->getHeaderSize(i)));
    // MAYBE means no arrow. The default sort column -1 equals no header index, so without a stored
    // column every arrow is cleared.
    tree->getHeader()->setArrowDir(i, i == sortCol ? (up ? TRUE : FALSE) : MAYBE);
  }
}

void ffStoreHeaders(const FXFoldingList *tree, VELK_DB_NODE *group, const FF_HeaderConfigKeys &keys) {
  for (FXint i = 0; i < tree->getNumHeaders(); i++) {
    // Flag 0 adds a value instead of replacing one: widths 120 and 80 become values 0 and 1, the
    // indexes ffRestoreHeaders() reads. The group must therefore hold no widths yet.
    VELK_DB_SetIntValue(group, 0, keys.columns, tree->getHeaderSize(i));
    const FXbool dir = tree->getHeader()->getArrowDir(i);
    if (dir != MAYBE) {
      VELK_DB_SetIntValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, keys.sortByColumn, i);
      VELK_DB_SetIntValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, keys.sortUp, dir == TRUE ? 1 : 0);
    }
  }
}

void ffRestoreDialogSize(FXTopWindow *dialog, const char *name, FXint extraHeight, FXFoldingList *tree) {
  auto *app = dynamic_cast<FXXApp *>(dialog->getApp());
  velk::DbNodePtr config(app ? app->getDialogConfig(name) : nullptr);
  const int w = config ? VELK_DB_GetIntValue(config.get(), "width", 0, 0) : 0;
  const int h = config ? VELK_DB_GetIntValue(config.get(), "height", 0, 0) : 0;
  // One bad value rejects both: a stored 640 by 0 gives the fallback size, not a width of 640.
  if (w < 1 || h < 1)
    dialog->resize(dialog->getWidth(), dialog->getDefaultHeight() + extraHeight);
  else
    dialog->resize(w, h);
  // config may be null here; ffRestoreHeaders() then returns at once and the headers stay as they
  // are.
  if (tree) ffRestoreHeaders(tree, config.get(), kFF_HeaderConfigKeys);
}

void ffStoreDialogSize(FXTopWindow *dialog, const char *name, const FXFoldingList *tree) {
  auto *app = dynamic_cast<FXXApp *>(dialog->getApp());
  if (app == nullptr)
    return;
  velk::DbNodePtr config(VELK_DB_Group_new("config"));
  VELK_DB_SetIntValue(config.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "width", dialog->getWidth());
  VELK_DB_SetIntValue(config.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "height", dialog->getHeight());
  if (tree) ffStoreHeaders(tree, config.get(), kFF_HeaderConfigKeys);
  if (int rv = app->setDialogConfig(name, config.get()); rv < 0)
    VELK_LOG_ERROR("brindor", "here (%d)", rv);
}
