#pragma once
// Steps of a user on the pages of accounts and bank accounts and in the tables of journals and
// statements, made of the clicks and keys of guitest::user: choosing a command of a page's
// right-click menu (an entry of a submenu too), on a row of a tree or a table, and closing a
// page's tab by its close box.
#include <fx.h>
#include <fxkeys.h>
#include <gtest/gtest.h>
#include <widgora/table.h>

#include "../dialogs/user_steps.h"
#include "cell_typing.h"
#include "guitest.h"

namespace journalsteps {

// A y in the middle of the row of item in tree, brought into view and on screen, or -1.
inline FXint rowOnScreen(FXFoldingList *tree, FXFoldingItem *item) {
  if (item == nullptr) return -1;
  usersteps::bringOnScreen(tree);
  tree->makeItemVisible(item);
  guitest::flush();
  return usersteps::middleRow(tree, [&](FXint row) { return tree->getItemAt(40, row) == item; });
}

// Clicks the row of item in tree with modifiers held (CONTROLMASK adds it to the rows selected)
// → whether the row could be clicked.
inline bool clickRow(FXFoldingList *tree, FXFoldingItem *item, FXuint modifiers) {
  const FXint y = rowOnScreen(tree, item);
  if (y < 0) return false;
  guitest::user::click(tree, 40, y, 1, modifiers);
  return true;
}

// Right-clicks the row of the table (the middle of its column col), which makes the row the
// user's choice unless it is among the rows already selected, and clicks the entry with text
// of the menu that opens (in a submenu: the pointer rests on its cascade first) → whether the
// entry was there and enabled. What the command opens runs before this returns.
inline bool chooseOnRow(FXXTable *table, int row, const char *text, int col = 1) {
  usersteps::bringOnScreen(table);
  const FXPoint at = foxtest::cellMiddle(table, row, col);
  return usersteps::chooseAt(table, at.x, at.y, text);
}

// The same with a right click on the row of item in tree, or below the last row for none.
inline bool chooseOnRow(FXFoldingList *tree, FXFoldingItem *item, const char *text) {
  usersteps::bringOnScreen(tree);
  const FXint y = item ? rowOnScreen(tree, item) : tree->getHeight() - 4;
  if (y < 0) {
    ADD_FAILURE() << "the row is not on screen";
    return false;
  }
  return usersteps::chooseAt(tree, 40, y, text);
}

// Clicks the close box at the right end of a page's tab item → whether the tab went.
inline bool clickCloseBox(FXTabItem *item) {
  if (item == nullptr) return false;
  FXWindow *tabs = item->getParent();
  const FXint before = tabs->numChildren();
  usersteps::bringOnScreen(item);
  guitest::user::click(item, item->getWidth() - 6, item->getHeight() / 2);
  return guitest::user::waitUntil([tabs, before] { return tabs->numChildren() < before; });
}

}  // namespace journalsteps
