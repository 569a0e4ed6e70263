#pragma once
// The error box of the application object's operations: on the owner window when there is
// one, else on the application.
#include <fx.h>

// Shows text under the translated title with an OK button.
void FF_ShowErrorBox(FXApp *app, FXWindow *owner, const char *title, const FXString &text);
