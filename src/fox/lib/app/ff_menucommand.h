#pragma once
// The entries of pop-up menus (commands, submenus, separators), the way every menu of the
// program makes them.
#include <fx.h>

// A command with the translated text of key, sent to target with id; disabled unless enabled.
FXMenuCommand *ffMenuCommand(FXComposite *pane, const char *key, FXObject *target, FXSelector id, bool enabled = true);
// A submenu entry on pane opening sub: the text of key translated with FF_Tr.
FXMenuCascade *ffMenuCascade(FXComposite *pane, const char *key, FXPopup *sub);
// A separating line on pane.
void ffMenuSeparator(FXComposite *pane);
