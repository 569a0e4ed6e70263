#pragma once
// Context menus that behave as users expect: shown at a screen position, they take the
// keyboard, so that Escape closes them, and the pointer, so that a click elsewhere closes
// them; the call returns when the menu is closed. Open them on the release of the right
// button: opened on its press, the pointer grab ends with the release and a click elsewhere
// would no longer reach the menu.
#include <fx.h>

// Creates pane when needed, shows it at rootX, rootY and runs a modal loop while it is shown.
void FXXRunPopup(FXPopup *pane, FXint rootX, FXint rootY);

// The keys that ask for a context menu from the keyboard: Menu, and Shift+F10.
bool FXXIsContextMenuKey(const FXEvent *event);
// Opens the context menu of window from the keyboard, as a right click at its current item
// (a list's row, a table's cell; the window's middle when it has none) would: the window gets
// the right button's press and release there.
void FXXOpenContextMenu(FXWindow *window);
// For a composite's key handler after its focus child passed on the key: when event is a
// context-menu key, opens the context menu of the deepest focused window below composite →
// whether it did.
bool FXXContextMenuKey(FXComposite *composite, const FXEvent *event);
