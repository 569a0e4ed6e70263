#include "dialogs/ff_dialogconfig.h"

void ffRestoreHeaders(FXXCheckTree *tree, VELK_DB_NODE *group, const FF_HeaderConfigKeys &keys) {
  if (!group) return;
  const int sortCol = VELK_DB_GetIntValue(group, keys.sortByColumn, 0, -1);
  const int up = VELK_DB_GetIntValue(group, keys.sortUp, 0, 0);
  for (FXint i = 0; i < tree->getNumHeaders(); i++) {
    tree->setHeaderSize(i, VELK_DB_GetIntValue(group, keys.columns, i, tree->getHeaderSize(i)));
    tree->setHeaderArrowDir(i, i == sortCol ? (up ? TRUE : FALSE) : MAYBE);
  }
}

void ffStoreHeaders(const FXXCheckTree *tree, VELK_DB_NODE *group, const FF_HeaderConfigKeys &keys) {
  for (FXint i = 0; i < tree->getNumHeaders(); i++) {
    VELK_DB_SetIntValue(group, 0, keys.columns, tree->getHeaderSize(i));
    const FXuchar dir = tree->getHeaderArrowDir(i);
    if (dir != MAYBE) {
      VELK_DB_SetIntValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, keys.sortByColumn, i);
      VELK_DB_SetIntValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, keys.sortUp, dir == TRUE ? 1 : 0);
    }
  }
}
