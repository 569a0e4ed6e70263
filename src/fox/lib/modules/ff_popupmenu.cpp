/*
 * Builds a menu pane from the entries, closes it with "Back" and runs it at the event's root
 * coordinates.
 */
#include <modules/ff_popupmenu.h>

#include <widgora/popup.h>

#include <app/ff_menucommand.h>

void ffRunPopup(FXWindow *owner, FXObject *target, const FXEvent *event, std::initializer_list<FM_MenuEntry> entries) {
  if (event == nullptr || event->moved) return;
  FXMenuPane pane(owner);
  for (const FM_MenuEntry &e : entries) {
    if (e.label == nullptr) {
      ffMenuSeparator(&pane);
      continue;
    }
    ffMenuCommand(&pane, e.label, target, e.id, e.enabled);
  }
  ffMenuSeparator(&pane);
  // Goes to the pane itself, not to target, so it just unposts the menu.
  ffMenuCommand(&pane, "Back", &pane, FXWindow::ID_UNPOST);
  FXXRunPopup(&pane, event->root_x, event->root_y);
}
