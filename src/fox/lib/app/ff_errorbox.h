#pragma once
// The error boxes the GUI shows the user, one function each kind; every one translates its
// title and text and shows them on the owner window when there is one, else on the
// application.
#include <fx.h>

#include <app/ff_tr.h>

namespace ff_errorbox {
// The "Database Error" box with its text made (the functions below make it).
void showDatabaseErrorText(FXApp *app, FXWindow *owner, const FXString &text);
}  // namespace ff_errorbox

// A failed step of the book ("Database Error"): stepFormat names the step and holds one
// "%d" for the code, e.g. "Unable to open database: %d". It is translated, then filled; without
// one the box shows the code alone.
void FF_ShowDatabaseError(FXApp *app, FXWindow *owner, const char *stepFormat, int code);
// The same for a step whose text names more than the code: stepFormat, translated, filled
// with args in their order (e.g. "Error reading bank account %lu from database (%d)").
template <class... Args>
void FF_ShowDatabaseError(FXApp *app, FXWindow *owner, const char *stepFormat, Args... args) {
  if constexpr (sizeof...(args) == 0)
    ff_errorbox::showDatabaseErrorText(app, owner, FF_Tr(stepFormat));
  else
    ff_errorbox::showDatabaseErrorText(app, owner, FXStringFormat(FF_Tr(stepFormat), args...));
}
// Input a dialog cannot accept ("Input Error", or the dialog's own title): the translated
// text, after which field (when given) gets the focus, so that the user can mend it at once.
void FF_ShowInputError(FXWindow *dialog, FXWindow *field, const char *text, const char *title = "Input Error");
// A check refusing input: logs "Input check: text" and, unless quiet, shows text as
// FF_ShowInputError does (field gets the focus) → code, for the check to return.
int FF_RefuseInput(bool quiet, FXWindow *dialog, FXWindow *field, const char *text, int code);
// Every other error: title translated, text shown as given (translated by the caller).
void FF_ShowErrorBox(FXApp *app, FXWindow *owner, const char *title, const FXString &text);
