#pragma once
// The error boxes the GUI shows the user, one function each kind; every one translates its
// title and text and shows them on the owner window when there is one, else on the
// application.
#include <fx.h>

// A failed step of the book ("Database Error"): stepFormat names the step and holds one
// "%d" for the code, e.g. "Unable to open database (%d)". It is translated; the box says
// the step, then what the code means in words, the code last for support
// (ffStepErrorText).
void FF_ShowDatabaseError(FXApp *app, FXWindow *owner, const char *stepFormat, int code);
// What an error code of <velkano/error.h> means, in words for the user (translated).
const char *ffErrorWords(int code);
// The text of a failed step for any error box (FF_ShowDatabaseError's): "Unable to open
// database: a file could not be read or written (error -103)." stepFormat is translated and
// its code ("(%d)", "(error: %d)" or a bare "%d") is left out of the step.
FXString ffStepErrorText(const char *stepFormat, int code);
// Input a dialog cannot accept ("Input Error", or the dialog's own title): the translated
// text, after which field (when given) gets the focus, so that the user can mend it at once.
void FF_ShowInputError(FXWindow *dialog, FXWindow *field, const char *text, const char *title = "Input Error");
// Every other error: title translated, text shown as given (translated by the caller).
void FF_ShowErrorBox(FXApp *app, FXWindow *owner, const char *title, const FXString &text);
