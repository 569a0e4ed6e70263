#pragma once
// A combo box's open list answers the pointer and Return as users expect. A press or
// release of the pointer on it acts on the entry under the pointer. The toolkit's list marks its entry only while the
// pointer moves over it, and the arrow button holds the pointer until a first move reaches it inside the list: a
// pointer that came in with one move (a jump, a warped pointer) would choose the entry marked before, the first one of
// a fresh list. Return chooses the marked entry and closes the list, as a click on the entry does; the toolkit's combo
// leaves the list open, and the next click anywhere went to close it.
#include <fx.h>
#include <fxkeys.h>

namespace widgora {

// Makes the entry of list under the pointer of the button event ptr the current one.
// Returns 0: the list handles the event on as usual.
inline long markEntryUnderPointer(FXList *list, void *ptr) {
  const auto *event = static_cast<const FXEvent *>(ptr);
  if (list == nullptr || event == nullptr) return 0;
  const FXint index = list->getItemAt(event->win_x, event->win_y);
  if (index >= 0 && list->isItemEnabled(index)) list->setCurrentItem(index, FALSE);
  return 0;
}

// Return or Enter on the open list of combo (its arrow button and list given) chooses the
// marked entry, or only closes the list when none is marked → whether the key event ptr was
// that and is used up.
inline bool chooseMarkedOnReturn(FXComboBox *combo, FXMenuButton *button, FXList *list, void *ptr) {
  const auto *event = static_cast<const FXEvent *>(ptr);
  if (event == nullptr || (event->code != KEY_Return && event->code != KEY_KP_Enter)) return false;
  FXPopup *pane = button ? button->getMenu() : nullptr;
  if (pane == nullptr || !pane->shown()) return false;
  const FXint index = list->getCurrentItem();
  if (index < 0)
    button->handle(button, FXSEL(SEL_COMMAND, FXWindow::ID_UNPOST), nullptr);
  else
    combo->handle(list, FXSEL(SEL_COMMAND, FXComboBox::ID_LIST), reinterpret_cast<void *>(static_cast<FXival>(index)));
  return true;
}

// Marks entry index of list (scrolled into view), or none for -1, without choosing it.
inline void markEntry(FXList *list, FXint index) {
  list->killSelection(FALSE);
  if (index < 0 || index >= list->getNumItems()) {
    list->setCurrentItem(-1, FALSE);
    return;
  }
  list->setCurrentItem(index, FALSE);
  list->selectItem(index, FALSE);
  list->makeItemVisible(index);
}

// Up, Down, Page Up, Page Down, Home and End on an open list move its mark a row, a page
// (pageRows) or to an end, without choosing → whether the key event ptr was one of them.
inline bool moveMarkOnKey(FXList *list, FXint pageRows, void *ptr) {
  const auto *event = static_cast<const FXEvent *>(ptr);
  const FXint n = list ? list->getNumItems() : 0;
  if (event == nullptr || n == 0) return false;
  const FXint current = list->getCurrentItem();
  const FXint page = FXMAX(1, pageRows - 1);
  FXint next = current;
  switch (event->code) {
  case KEY_Up:
  case KEY_KP_Up: next = current < 0 ? n - 1 : current - 1; break;
  case KEY_Down:
  case KEY_KP_Down: next = current + 1; break;
  case KEY_Page_Up:
  case KEY_KP_Page_Up: next = current - page; break;
  case KEY_Page_Down:
  case KEY_KP_Page_Down: next = current + page; break;
  case KEY_Home:
  case KEY_KP_Home: next = 0; break;
  case KEY_End:
  case KEY_KP_End: next = n - 1; break;
  default: return false;
  }
  markEntry(list, FXCLAMP(0, next, n - 1));
  return true;
}

}  // namespace widgora
