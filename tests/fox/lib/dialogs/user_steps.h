#pragma once
// Steps of a user in the dialogs' tests, made of the clicks and keys of guitest::user:
// choosing an entry of a drop-down list, clicking a row of a list or tree, and finding the
// button a click or Enter presses.
#include <functional>

#include <fx.h>
#include <fxkeys.h>

#include "guitest.h"

namespace usersteps {

// The first y in w (0 .. height) where at(y) holds, from the top; -1 when none. The middle
// of the run of such rows is returned, so a click lands well inside the row.
inline FXint middleRow(FXWindow *w, const std::function<bool(FXint)> &at) {
  FXint first = -1, last = -1;
  for (FXint y = 0; y < w->getHeight(); y++) {
    if (at(y)) {
      if (first < 0) first = y;
      last = y;
    } else if (first >= 0) {
      break;
    }
  }
  return first < 0 ? -1 : (first + last) / 2;
}

// The drop-down list of combo while it is open, or NULL.
inline FXList *openList(FXComboBox *combo) {
  for (FXWindow *w = combo->getApp()->getRootWindow()->getFirst(); w; w = w->getNext()) {
    auto *pane = dynamic_cast<FXPopup *>(w);
    if (pane && pane->getOwner() == combo && pane->shown()) return guitest::findChild<FXList>(pane);
  }
  return nullptr;
}

// Opens the list of combo with a click, moves to the entry with text by the arrow keys and
// takes it with Return → whether the combo then shows that entry.
inline bool pick(FXComboBox *combo, const char *text) {
  FXList *list = nullptr;
  guitest::user::click(combo);
  guitest::user::waitUntil([&] { return (list = openList(combo)) != nullptr; }, 500);
  if (!list) return false;
  const FXint index = list->findItem(text, -1, SEARCH_FORWARD | SEARCH_EXACT | SEARCH_WRAP);
  for (int steps = 0; index >= 0 && list->getCurrentItem() != index && steps < list->getNumItems(); steps++)
    guitest::user::key(list->getCurrentItem() < index ? KEY_Down : KEY_Up);
  guitest::user::key(index >= 0 ? KEY_Return : KEY_Escape);
  return index >= 0 && combo->getText() == text;
}

// Clicks button of the dialog, once: a drop-down list closed by a key before takes no
// click of its own.
inline void clickToClose(FXWindow *dialog, FXButton *button) {
  if (dialog->shown()) guitest::user::click(button);
}

// Clicks (clicks 2: double-clicks) the row of item in tree.
inline bool clickRow(FXFoldingList *tree, FXFoldingItem *item, FXint clicks = 1) {
  tree->makeItemVisible(item);
  guitest::flush();
  const FXint y = middleRow(tree, [&](FXint row) { return tree->getItemAt(40, row) == item; });
  if (y < 0) return false;
  guitest::user::click(tree, 40, y, clicks);
  return true;
}

// The button below w that sends id to its target, or NULL.
inline FXButton *buttonWithId(FXWindow *w, FXSelector id) {
  return guitest::findChild<FXButton>(w, [id](FXButton *b) { return b->getSelector() == id; });
}

}  // namespace usersteps
