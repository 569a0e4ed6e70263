#pragma once
// Steps of a user in the dialogs' tests, made of the clicks and keys of guitest::user:
// typing over a field's text, choosing an entry of a drop-down list, clicking a row of a list or tree, finding the
// button a click or Enter presses, choosing an entry of a pop-up menu, and answering the
// question and the conflicts dialog of a deletion.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fx.h>
#include <fxkeys.h>

#include <dialogs/ff_conflicthandler.h>

#include "guitest.h"

namespace usersteps {

// What an entry gave back: "<cancelled>" when it did not accept, else the text the case reads
// from its record ("<null>" for none).
inline std::string orText(bool ok, const char *text) { return !ok ? "<cancelled>" : text ? text : "<null>"; }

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

// Brings w on screen as a user finds it: every tab book and switcher above it shows the part
// that holds it, hidden parts are shown, and its window is laid out and drawn.
inline void bringOnScreen(FXWindow *w) {
  for (FXWindow *child = w, *parent = w->getParent(); parent && parent != w->getRoot();
       child = parent, parent = parent->getParent()) {
    if (!child->shown()) child->show();
    auto *tabs = dynamic_cast<FXTabBook *>(parent);
    auto *switcher = dynamic_cast<FXSwitcher *>(parent);
    if (tabs && dynamic_cast<FXTabItem *>(child) == nullptr) {
      const FXint index = parent->indexOfChild(child) / 2;
      if (tabs->getCurrent() != index) tabs->setCurrent(index, TRUE);
    } else if (switcher && switcher->getCurrent() != parent->indexOfChild(child)) {
      switcher->setCurrent(parent->indexOfChild(child), TRUE);
    }
  }
  if (auto *top = dynamic_cast<FXTopWindow *>(w->getShell())) guitest::showWindow(top);
}

// Clicks into field and replaces its text with text by keys, as a user does: Home, Shift+End
// to mark what it shows, then the typed text (Delete for an empty one).
inline void retype(FXTextField *field, const std::string &text) {
  bringOnScreen(field);
  guitest::user::click(field);
  guitest::user::waitForFocus(field);
  guitest::user::key(KEY_Home);
  guitest::user::key(KEY_End, SHIFTMASK);
  if (text.empty())
    guitest::user::key(KEY_Delete);
  else
    guitest::user::type(text);
}

// Clicks (clicks 2: double-clicks) the row of item in tree.
inline bool clickRow(FXFoldingList *tree, FXFoldingItem *item, FXint clicks = 1) {
  if (item == nullptr) return false;
  bringOnScreen(tree);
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

// Clicks the row of item in tree, right-clicks it to open the tree's pop-up menu, then
// clicks the menu's entry with text, all as a user → whether the row could be clicked and
// the entry was there and enabled.
inline bool chooseFromMenu(FXFoldingList *tree, FXFoldingItem *item, const char *text) {
  if (!clickRow(tree, item)) return false;
  const FXint y = middleRow(tree, [&](FXint row) { return tree->getItemAt(40, row) == item; });
  if (y < 0) return false;
  auto chosen = std::make_shared<bool>(false);
  const std::string label = text;
  guitest::laterWithModal<FXMenuPane>([label, chosen](FXMenuPane *pane) {
    FXMenuCommand *entry = guitest::findChild<FXMenuCommand>(
        pane, [&label](FXMenuCommand *c) { return c->getText() == label.c_str() && c->isEnabled(); });
    if (entry) {
      *chosen = true;
      guitest::user::click(entry);
    } else {
      guitest::user::key(KEY_Escape);
    }
  });
  guitest::user::rightClick(tree, 40, y);
  return *chosen;
}

// Answers, as the user, every question box (Yes, or No when yes is false) and every pass of
// the conflicts dialog (Ok) that comes up, noting their titles ("conflicts" for a pass). It
// keeps watching until the test drops its pending actions.
inline void answerDeletion(bool yes, std::vector<std::string> *seen) {
  guitest::later([yes, seen] {
    FXWindow *modal = guitest::findModal();
    if (auto *box = dynamic_cast<FXMessageBox *>(modal)) {
      seen->push_back(box->getTitle().text());
      guitest::user::click(buttonWithId(box, yes ? FXMessageBox::ID_CLICKED_YES : FXMessageBox::ID_CLICKED_NO));
    } else if (auto *handler = dynamic_cast<FF_ConflictHandler *>(modal)) {
      seen->push_back("conflicts");
      guitest::user::click(buttonWithId(handler, FXDialogBox::ID_ACCEPT));
    }
    answerDeletion(yes, seen);
  });
}

}  // namespace usersteps
