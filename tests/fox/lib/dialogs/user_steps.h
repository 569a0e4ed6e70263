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
#include <gtest/gtest.h>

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
  guitest::user::waitUntil([&] { return (list = openList(combo)) != nullptr; });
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

// Whether w and every window above it are shown, so that a user sees it as it lies.
inline bool onScreen(FXWindow *w) {
  for (; w && w != w->getRoot(); w = w->getParent())
    if (!w->shown()) return false;
  return w != nullptr;
}

// Clicks the middle of w, as a user clicks a check box, a radio button or a button; w is
// brought on screen first when it is not (a window already shown keeps its size).
inline void clickOn(FXWindow *w) {
  if (!onScreen(w)) bringOnScreen(w);
  guitest::user::click(w);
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

// The same in the text field of an editor made of one (a picker, a combo box, a date edit).
inline void retype(FXWindow *editor, const std::string &text) {
  auto *field = dynamic_cast<FXTextField *>(editor);
  if (field == nullptr) field = guitest::findChild<FXTextField>(editor);
  if (field == nullptr) {
    ADD_FAILURE() << "no text field in a " << editor->getClassName();
    return;
  }
  retype(field, text);
}

// Asks top to close as the window manager's close box does, and waits until it is gone (or
// until done holds, when the close asks a question first) → whether that came.
inline bool closeBox(FXTopWindow *top, std::function<bool()> done = nullptr) {
  if (!done) done = [top] { return !top->shown(); };
  guitest::user::closeProgramWindow(top->id());
  return guitest::user::waitUntil(done);
}

// Clicks (clicks 2: double-clicks) the row of item in tree, with the modifier keys held
// (CONTROLMASK, SHIFTMASK).
inline bool clickRow(FXFoldingList *tree, FXFoldingItem *item, FXint clicks = 1, FXuint modifiers = 0) {
  if (item == nullptr) return false;
  bringOnScreen(tree);
  tree->makeItemVisible(item);
  guitest::flush();
  const FXint y = middleRow(tree, [&](FXint row) { return tree->getItemAt(40, row) == item; });
  if (y < 0) return false;
  guitest::user::click(tree, 40, y, clicks, modifiers);
  return true;
}

// The button below w that sends id to its target, or NULL.
inline FXButton *buttonWithId(FXWindow *w, FXSelector id) {
  return guitest::findChild<FXButton>(w, [id](FXButton *b) { return b->getSelector() == id; });
}

// The button in the window of target that sends id to target (else the first below target
// that sends id), or NULL.
inline FXButton *buttonFor(FXWindow *target, FXSelector id) {
  FXButton *own = guitest::findChild<FXButton>(
      target->getShell(), [target, id](FXButton *b) { return b->getTarget() == target && b->getSelector() == id; });
  return own ? own : buttonWithId(target, id);
}

// Clicks, as a user, the button that sends id to target: Ok (FXDialogBox::ID_ACCEPT) or
// Cancel (ID_CANCEL) of a dialog, Next of a wizard, Add of a view, ... A button under a tab
// not shown is brought on screen first. A disabled button is clicked all the same, as a
// user may; → whether it was enabled. No such button fails the running test.
inline bool press(FXWindow *target, FXSelector id) {
  FXButton *button = buttonFor(target, id);
  if (button == nullptr) {
    ADD_FAILURE() << "no button sends " << id << " to a " << target->getClassName();
    return false;
  }
  const bool enabled = button->isEnabled() != FALSE;
  clickOn(button);
  return enabled;
}
inline bool ok(FXWindow *dialog) { return press(dialog, FXDialogBox::ID_ACCEPT); }
inline bool cancel(FXWindow *dialog) { return press(dialog, FXDialogBox::ID_CANCEL); }

// The enabled entry of the open menu pane that isIt accepts, or of the menu of one of its
// enabled cascades (*cascade is then set to that cascade), or NULL.
inline FXMenuCommand *menuEntryWhere(FXPopup *pane, const std::function<bool(FXMenuCommand *)> &isIt,
                                     FXMenuCascade **cascade) {
  auto usable = [&isIt](FXMenuCommand *c) { return c->isEnabled() && isIt(c); };
  *cascade = nullptr;
  for (FXWindow *w = pane->getFirst(); w; w = w->getNext()) {
    auto *entry = dynamic_cast<FXMenuCommand *>(w);
    if (entry && usable(entry)) return entry;
  }
  for (FXWindow *w = pane->getFirst(); w; w = w->getNext()) {
    auto *c = dynamic_cast<FXMenuCascade *>(w);
    if (c == nullptr || !c->isEnabled() || c->getMenu() == nullptr) continue;
    if (FXMenuCommand *entry = guitest::findChild<FXMenuCommand>(c->getMenu(), usable)) {
      *cascade = c;
      return entry;
    }
  }
  return nullptr;
}

// The enabled entry with text of the open menu pane or of one of its cascades' menus.
inline FXMenuCommand *menuEntry(FXPopup *pane, const std::string &text, FXMenuCascade **cascade) {
  return menuEntryWhere(
      pane, [&text](FXMenuCommand *c) { return c->getText() == text.c_str(); }, cascade);
}

// Right-clicks x, y of w to open its pop-up menu, then clicks the menu's entry that isIt
// accepts (in a submenu: the pointer rests on its cascade first), all as a user → whether the
// entry was there and enabled (else the menu is closed by Escape).
inline bool chooseWhere(FXWindow *w, FXint x, FXint y, const std::function<bool(FXMenuCommand *)> &isIt) {
  auto chosen = std::make_shared<bool>(false);
  guitest::laterWithModal<FXMenuPane>([isIt, chosen](FXMenuPane *pane) {
    FXMenuCascade *cascade = nullptr;
    FXMenuCommand *entry = menuEntryWhere(pane, isIt, &cascade);
    if (cascade) {
      guitest::user::move(cascade, cascade->getWidth() / 2, cascade->getHeight() / 2);
      guitest::user::waitUntil([entry] { return entry->getShell()->shown() != FALSE; });
    }
    if (entry) {
      *chosen = true;
      guitest::user::click(entry);
    } else {
      guitest::user::key(KEY_Escape);
    }
  });
  bringOnScreen(w);
  guitest::user::rightClick(w, x, y);
  return *chosen;
}

// The same for the entry with text.
inline bool chooseAt(FXWindow *w, FXint x, FXint y, const char *text) {
  const std::string label = text;
  return chooseWhere(w, x, y, [label](FXMenuCommand *c) { return c->getText() == label.c_str(); });
}

// Opens the menu that holds entry by a click on its menu button below w and clicks entry
// (a disabled one too, as a user may; Escape then closes the menu) → whether it was enabled.
inline bool chooseEntry(FXWindow *w, FXMenuCommand *entry) {
  FXWindow *pane = entry->getParent();
  FXMenuButton *button = guitest::findChild<FXMenuButton>(w, [pane](FXMenuButton *b) { return b->getMenu() == pane; });
  if (button == nullptr) {
    ADD_FAILURE() << "no menu button opens the menu of " << entry->getText().text();
    return false;
  }
  const bool enabled = entry->isEnabled() != FALSE;
  clickOn(button);
  if (!guitest::user::waitUntil([pane] { return pane->shown() != FALSE; })) {
    ADD_FAILURE() << "the menu of " << button->getText().text() << " did not open";
    return false;
  }
  guitest::user::click(entry);
  if (pane->shown()) guitest::user::key(KEY_Escape);
  return enabled;
}

// Clicks the arrow of spinner that counts up (up false: down).
inline void spin(FXSpinner *spinner, bool up = true) {
  const FXuint style = up ? ARROW_UP : ARROW_DOWN;
  clickOn(guitest::findChild<FXArrowButton>(spinner,
                                            [style](FXArrowButton *a) { return (a->getArrowStyle() & style) != 0; }));
}

// Clicks the row of item in tree, then chooses the entry with text of the tree's pop-up menu
// there → whether the row could be clicked and the entry was there and enabled.
inline bool chooseFromMenu(FXFoldingList *tree, FXFoldingItem *item, const char *text) {
  if (!clickRow(tree, item)) return false;
  const FXint y = middleRow(tree, [&](FXint row) { return tree->getItemAt(40, row) == item; });
  return y >= 0 && chooseAt(tree, 40, y, text);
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
