#pragma once
// Escape on a combo box whose list is open closes the list only; without this the key goes
// on to the dialog, which takes it for Cancel and closes with everything typed.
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

}  // namespace widgora
