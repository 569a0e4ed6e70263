#pragma once
// Question boxes of the toolkit with one more option: the caller may make the safe answer
// (No, or Cancel where the box has no No) the default button, the one with the focus and
// the default look that Enter picks. A question whose Yes loses or risks something uses it,
// so that a hasty Enter keeps what the user has.
#include <functional>

#include <fx.h>

// Option bit beside the toolkit's MBOX_* buttons: the safe answer is the default.
constexpr FXuint MBOX_SAFE_DEFAULT = 0x08000000;

// As FXMessageBox::question and FXMessageBox::warning (opts: MBOX_YES_NO and the like, with
// MBOX_SAFE_DEFAULT or without) → the MBOX_CLICKED_* of the button chosen.
FXuint FXXQuestion(FXWindow *owner, FXuint opts, const FXString &caption, const FXString &text);
FXuint FXXWarning(FXWindow *owner, FXuint opts, const FXString &caption, const FXString &text);
// As FXMessageBox::error with an OK button, on owner or (owner NULL) on the application.
void FXXError(FXApp *app, FXWindow *owner, const FXString &caption, const FXString &text);

// Widens box so that a window manager's title bar shows its whole caption beside its own
// buttons: a short text would otherwise make a box whose title is cut.
void FXXFitCaption(FXMessageBox *box);

// Makes the safe answer of box the default button, in the theme's look of a default button,
// and gives it the focus; a box without No or Cancel keeps its default. The box's buttons
// are the theme's buttons afterwards.
void FXXMakeSafeAnswerDefault(FXMessageBox *box);

// Whether a file may be written at path: true when nothing is there, else after the user
// answered Yes to the question (caption; text with one %s for the path) whose safe answer
// No is the default.
bool FXXMayReplaceFile(FXWindow *owner, const FXString &path, const FXString &caption, const FXString &text);

// The name of a file to write, from dialog (a chooser the caller set up), run by run until the
// user cancels it (→ empty) or names a file FXXMayReplaceFile lets be written. After No the
// chooser shows again with the focus in its name field, the refused name selected there, so
// that a typed name replaces it (and never goes to the file list's type-ahead).
FXString FXXChooseFileToWrite(FXFileDialog &dialog, const std::function<FXuint(FXFileDialog &)> &run,
                              const FXString &caption, const FXString &text);
