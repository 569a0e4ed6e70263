#include <widgora/popup.h>

void FXXRunPopup(FXPopup *pane, FXint rootX, FXint rootY) {
  if (!pane->id()) pane->create();
  pane->popup(nullptr, rootX, rootY);
  // Without the keyboard the menu never sees Escape: the key goes to the window below,
  // which the modal loop ignores.
  pane->grabKeyboard();
  pane->getApp()->runModalWhileShown(pane);
  if (pane->grabbedKeyboard()) pane->ungrabKeyboard();
}
