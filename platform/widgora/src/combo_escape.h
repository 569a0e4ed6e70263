#pragma once
// What the library's combo and list boxes share. Escape on a combo box whose list is open closes the
// list only; without this the key goes on to the dialog, which takes it for Cancel and
// closes with everything typed. The list drops down as wide as its entries.
#include <fx.h>
#include <fxkeys.h>

namespace widgora {

// Closes the open list of the combo box whose list button is button → whether the key
// event ptr was that Escape and is used up.
inline bool closeListOnEscape(FXMenuButton *button, void *ptr) {
  const auto *event = static_cast<const FXEvent *>(ptr);
  if (event == nullptr || (event->code != KEY_Escape && event->code != KEY_Cancel)) return false;
  FXPopup *list = button ? button->getMenu() : nullptr;
  if (list == nullptr || !list->shown()) return false;
  button->handle(button, FXSEL(SEL_COMMAND, FXWindow::ID_UNPOST), nullptr);
  return true;
}

// Makes the drop-down list of a combo or list box (its pane holding list) as wide as its
// longest entry where that is wider than the box, at most as wide as the screen.
inline void widenList(FXWindow *box, FXPopup *pane, FXList *list) {
  FXint longest = 0;
  for (FXint i = 0; i < list->getNumItems(); i++)
    longest = FXMAX(longest, list->getFont()->getTextWidth(list->getItemText(i)));
  // The list's item padding, its scroll bar and the pane's frame.
  const FXint need = longest + 8 + list->verticalScrollBar()->getDefaultWidth() + 2 * pane->getBorderWidth();
  const FXint w = FXMAX(box->getWidth(), FXMIN(need, box->getRoot()->getWidth()));
  if (w != pane->getWidth()) pane->resize(w, pane->getDefaultHeight());
}

}  // namespace widgora
