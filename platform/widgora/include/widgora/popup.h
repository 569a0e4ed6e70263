#pragma once
// Context menus that behave as users expect: shown at a screen position, they take the
// keyboard, so that Escape closes them, and the pointer, so that a click elsewhere closes
// them; the call returns when the menu is closed. Open them on the release of the right
// button: opened on its press, the pointer grab ends with the release and a click elsewhere
// would no longer reach the menu.
#include <fx.h>

// Creates pane when needed, shows it at rootX, rootY and runs a modal loop while it is shown.
void FXXRunPopup(FXPopup *pane, FXint rootX, FXint rootY);
