#pragma once
// One command of a pop-up menu, the way every menu of the program makes it.
#include <fx.h>

// A command with the translated text of key, sent to target with id; disabled unless enabled.
FXMenuCommand *ffMenuCommand(FXComposite *pane, const char *key, FXObject *target, FXSelector id, bool enabled = true);
