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

}  // namespace widgora
