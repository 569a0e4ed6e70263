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
// "%d" for the code, e.g. "Unable to open database (%d)". It is translated; the box says what
// the database layer knows of the failure in words (busy, disk full, read-only), then the step,
// what the code means in words and the code last, for support (ffStepErrorText); without a
// step, the code's words alone.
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
// What an error code of <velkano/error.h> means, in words for the user (translated).
const char *ffErrorWords(int code);
// The text of a failed step for any error box (FF_ShowDatabaseError's): "Unable to open
// database: a file could not be read or written (error -103)." stepFormat is translated and
// its code ("(%d)", "(error: %d)" or a bare "%d") is left out of the step; the reason the
// engine gave for the failure (<velkano/error_reason.h>, taken here) or a reason the step
// names after a colon stands in place of the general words.
FXString ffStepErrorText(const char *stepFormat, int code);
// Input a dialog cannot accept ("Input Error", or the dialog's own title): the translated
// text, after which field (when given) gets the focus, so that the user can mend it at once.
void FF_ShowInputError(FXWindow *dialog, FXWindow *field, const char *text, const char *title = "Input Error");
// A check refusing input: logs "Input check: text" and, unless quiet, shows text as
// FF_ShowInputError does (field gets the focus) → code, for the check to return.
int FF_RefuseInput(bool quiet, FXWindow *dialog, FXWindow *field, const char *text, int code);
// Every other error: title translated, text shown as given (translated by the caller).
void FF_ShowErrorBox(FXApp *app, FXWindow *owner, const char *title, const FXString &text);
// A notice that is no error (nothing new to import, the book open in another program), with
// an OK button: title translated, text shown as given (translated by the caller); on owner,
// or (owner NULL) on the application.
void FF_ShowInformation(FXApp *app, FXWindow *owner, const char *title, const FXString &text);
