#pragma once
// Steps of a user in the tests of the platform's widgets and dialogs, made of the clicks and
// keys of guitest::user: clicking the control that sends a command (a button, an arrow
// button), typing over a field's text, choosing an entry of a drop-down list, opening a menu
// by its title or cascade entry, and closing a dialog by Escape as a user leaves it.
#include <fx.h>
#include <fxkeys.h>

#include <string>

#include "guitest.h"

namespace userwidgets {

// The control below w (a button, an arrow button, a check button) that sends id to target, or
// NULL. Fields that send the same command on Return are no such control.
inline FXWindow *controlFor(FXWindow *w, FXObject *target, FXSelector id) {
  return guitest::findChild<FXWindow>(w, [target, id](FXWindow *c) {
    const bool control = dynamic_cast<FXLabel *>(c) != nullptr || dynamic_cast<FXArrowButton *>(c) != nullptr;
    return control && c->getTarget() == target && c->getSelector() == id;
  });
}

// Clicks the control below w that sends id to target → whether there was one, shown and
// enabled, to click.
inline bool clickControl(FXWindow *w, FXObject *target, FXSelector id) {
  FXWindow *control = controlFor(w, target, id);
  if (control == nullptr || !control->shown() || !control->isEnabled()) return false;
  guitest::user::click(control);
  return true;
}

// Clicks into field and types text over what it holds (marked by Ctrl+A) → whether the field
// took the focus.
inline bool typeOver(FXTextField *field, const std::string &text) {
  guitest::user::click(field);
  if (!guitest::user::waitForFocus(field)) return false;
  guitest::user::key(KEY_a, CONTROLMASK);
  guitest::user::type(text);
  return true;
}

// Opens the list of combo by a click on its arrow and clicks the entry index → whether the
// combo then shows that entry.
inline bool pickEntry(FXComboBox *combo, FXint index) {
  auto *arrow = guitest::findChild<FXMenuButton>(combo);
  if (arrow == nullptr || index < 0 || index >= combo->getNumItems()) return false;
  guitest::user::click(arrow);
  auto *list = guitest::findChild<FXList>(arrow->getMenu());
  if (list == nullptr || !guitest::user::waitUntil([combo] { return combo->isPaneShown() != 0; })) return false;
  list->makeItemVisible(index);
  guitest::flush();
  FXint first = -1, last = -1;
  for (FXint y = 0; y < list->getHeight(); y++)
    if (list->getItemAt(10, y) == index) {
      if (first < 0) first = y;
      last = y;
    }
  if (first < 0) return false;
  guitest::user::click(list, 10, (first + last) / 2);
  return combo->getCurrentItem() == index && combo->getText() == combo->getItemText(index);
}

// The menu title or cascade entry below w that opens pane, or NULL.
inline FXWindow *openerOf(FXWindow *w, FXPopup *pane) {
  return guitest::findChild<FXWindow>(w, [pane](FXWindow *c) {
    auto *title = dynamic_cast<FXMenuTitle *>(c);
    auto *cascade = dynamic_cast<FXMenuCascade *>(c);
    return (title && title->getMenu() == pane) || (cascade && cascade->getMenu() == pane);
  });
}

// Clicks the title or cascade entry below w (a window, or the menu pane that is open) that
// opens pane → whether pane then shows.
inline bool openMenu(FXWindow *w, FXPopup *pane) {
  FXWindow *opener = openerOf(w, pane);
  if (opener == nullptr || !opener->shown()) return false;
  guitest::user::click(opener);
  return guitest::user::waitUntil([pane] { return pane->shown() != 0; });
}

// Presses Escape until dialog is closed, at most three times (an open list or menu takes the
// first) → whether it closed.
inline bool escapeFrom(FXWindow *dialog) {
  for (int presses = 0; presses < 3 && dialog->shown(); presses++) guitest::user::key(KEY_Escape);
  return !dialog->shown();
}

}  // namespace userwidgets
