#pragma once
// Keys in a dialog: the first field has the focus when the dialog opens; Enter in a
// one-line text field takes the text, then the dialog's default button is pressed, as a
// user expects of a form; a table's cell editor and a drop-down's field keep Return for
// themselves.
#include <fx.h>

namespace widgora {

// The key press handler of a dialog box: passes the event down the focus chain
// (FXDialogBox's own handler), then, for Return or keypad Enter without modifiers typed in
// a one-line field or a list or tree (or not taken by any widget), presses the shown,
// enabled default button: Return on a picker's row picks it.
long dialogKeyPress(FXDialogBox *dialog, FXObject *sender, FXSelector sel, void *ptr);

// A dialog shown with nothing focused gives the focus to its first shown, enabled, editable
// text field (in tab order), so that what the user types at once goes into the form. A
// dialog that focused a widget of its own keeps it.
void focusFirstField(FXDialogBox *dialog);
// Gives the focus to the first shown, enabled, editable text field below area (its text
// selected, so that typing replaces it), else to its first other widget that takes the focus
// (a list, a tree, a box) → whether one took it. For a part of a dialog that comes into view
// (a wizard's page).
bool focusFirstInput(FXWindow *area);

// The button below w that Enter presses: the one with the default look, else the initial one.
FXButton *defaultButton(FXWindow *w);

}  // namespace widgora
