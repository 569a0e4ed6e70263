#pragma once
// The shape every modal dialog shares: a frame filling the dialog that holds the content,
// and at the bottom a groove and the row of "Cancel" (right edge) and "Ok" (to its left,
// the default button) on the dialog box's own cancel and accept ids.
#include <fx.h>

// The frame that fills the dialog (margins and spacing 4).
FXVerticalFrame *ffDialogFrame(FXComposite *dialog);
// Adds the groove and the Cancel/Ok row to frame, both buttons reporting to target → the Ok
// button.
FXButton *ffOkCancelRow(FXComposite *frame, FXObject *target);
