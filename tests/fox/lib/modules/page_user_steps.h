#pragma once
// Steps of a user on the pages of the modules, made of the clicks and keys of guitest::user:
// choosing the entry of a page's pop-up menu that sends a command (also from a submenu),
// opened at the tree's current row or below its rows; selecting rows by clicks on their
// labels (Ctrl+click adds one, a click below the rows clears them); switching to a tab and
// closing it by its close icon.
#include <initializer_list>
#include <memory>

#include <fx.h>
#include <fxkeys.h>

#include <gtest/gtest.h>

#include "../dialogs/user_steps.h"
#include "journal_user_steps.h"

namespace pagesteps {

// Right-clicks x, y of w to open its pop-up menu, then clicks the entry that sends id to
// target (in a submenu: the pointer rests on its cascade first), all as a user → whether the
// entry was there and enabled (else the menu is closed by Escape).
inline bool chooseCommandAt(FXWindow *w, FXint x, FXint y, FXObject *target, FXSelector id) {
  return usersteps::chooseWhere(
      w, x, y, [target, id](FXMenuCommand *c) { return c->getTarget() == target && c->getSelector() == id; });
}

// The point of the label of item's row in tree (window coordinates), the row brought into
// view → whether it was found. A click there selects the row where one at a fixed x may hit
// the box that folds a deep row.
inline bool labelPoint(FXFoldingList *tree, FXFoldingItem *item, FXint &x, FXint &y) {
  if (item == nullptr) return false;
  usersteps::bringOnScreen(tree);
  tree->makeItemVisible(item);
  guitest::flush();
  y = usersteps::middleRow(tree, [&](FXint row) { return tree->getItemAt(40, row) == item; });
  if (y < 0) return false;
  // The text (hit code 2), else the icon (1), else past the fold box (3): a row whose cells
  // draw its texts has no text of its own.
  for (FXint code : {2, 1}) {
    FXint first = -1, last = -1;
    for (FXint px = 0; px < tree->getWidth() && (first < 0 || last == px - 1); px++) {
      if (tree->hitItem(item, px, y) != code) continue;
      if (first < 0) first = px;
      last = px;
    }
    if (first >= 0) {
      x = first + (FXMIN(last, first + 40) - first) / 2;
      return true;
    }
  }
  FXint box = -1;
  for (FXint px = 0; px < tree->getWidth(); px++)
    if (tree->hitItem(item, px, y) == 3) box = px;
  x = box < 0 ? 40 : box + 12;
  return true;
}

// Clicks (clicks 2: double-clicks) the label of item's row in tree, with modifiers held →
// whether the row could be clicked.
inline bool clickLabel(FXFoldingList *tree, FXFoldingItem *item, FXint clicks = 1, FXuint modifiers = 0) {
  FXint x = 0, y = 0;
  if (!labelPoint(tree, item, x, y)) return false;
  guitest::user::click(tree, x, y, clicks, modifiers);
  return true;
}

// A y of tree (window coordinates) below its rows, at x 40, above a horizontal scroll bar.
inline FXint belowRows(FXFoldingList *tree) {
  FXScrollBar *bar = tree->horizontalScrollBar();
  FXint y = (bar->shown() ? bar->getY() : tree->getHeight()) - 4;
  while (y > tree->getHeader()->getHeight() && tree->getItemAt(40, y) != nullptr) y--;
  return y;
}

// Opens the pop-up menu of tree by a right click below its rows, where nothing is chosen, and
// chooses the entry that sends id to target → whether it was there and enabled.
inline bool chooseCommandBelowRows(FXFoldingList *tree, FXObject *target, FXSelector id) {
  usersteps::bringOnScreen(tree);
  return chooseCommandAt(tree, 40, belowRows(tree), target, id);
}

// Where a right click on tree lands (window coordinates, x 40): the middle of its current
// row, brought into view, or below its rows when none is current.
inline FXint menuRow(FXFoldingList *tree) {
  usersteps::bringOnScreen(tree);
  FXint x = 0, y = 0;
  return labelPoint(tree, tree->getCurrentItem(), x, y) ? y : belowRows(tree);
}

// Opens the pop-up menu of tree by a right click on its current row (below the rows when
// none is current) and chooses the entry that sends id to target → whether it was there and
// enabled.
inline bool chooseCommand(FXFoldingList *tree, FXObject *target, FXSelector id) {
  const FXint y = menuRow(tree);
  return chooseCommandAt(tree, 40, y, target, id);
}

// Clicks the row of the first item and Ctrl+clicks the rows of the others, as a user selects
// several rows → whether every row could be clicked. The last one is current.
inline bool selectRows(FXFoldingList *tree, std::initializer_list<FXFoldingItem *> items) {
  FXuint modifiers = 0;
  for (FXFoldingItem *item : items) {
    if (!clickLabel(tree, item, 1, modifiers)) return false;
    modifiers = CONTROLMASK;
  }
  return modifiers != 0;
}

// Clicks the tab of page (the item before it in its tab book) at its left end, away from a
// close icon, as a user switches to it → whether the page is then shown.
inline bool clickTab(FXWindow *page) {
  auto *item = dynamic_cast<FXTabItem *>(page->getPrev());
  if (item == nullptr) {
    ADD_FAILURE() << "no tab item before a " << page->getClassName();
    return false;
  }
  usersteps::bringOnScreen(item);
  guitest::user::click(item, 6, item->getHeight() / 2);
  return page->shown() != FALSE;
}

// Clicks the close icon at the right end of a tab's item; the tab must go.
inline void closeTab(FXTabItem *item) {
  ASSERT_NE(nullptr, item);
  EXPECT_TRUE(journalsteps::clickCloseBox(item));
}

}  // namespace pagesteps
