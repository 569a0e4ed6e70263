#pragma once
// The entries of pop-up menus (commands, check entries, submenus, separators), the way every menu of the
// program makes them.
#include <fx.h>

// A command with the translated text of key, sent to target with id; disabled unless enabled.
FXMenuCommand *ffMenuCommand(FXComposite *pane, const char *key, FXObject *target, FXSelector id, bool enabled = true);
// An entry with a check mark (set when checked), the translated text of key, sent to target with id.
FXMenuCheck *ffMenuCheck(FXComposite *pane, const char *key, FXObject *target, FXSelector id, bool checked);
// A submenu entry on pane opening sub: the text of key translated with FF_Tr.
FXMenuCascade *ffMenuCascade(FXComposite *pane, const char *key, FXPopup *sub);
// A separating line on pane.
void ffMenuSeparator(FXComposite *pane);
