/*
 * Asks a yes-or-no question about an update, showing the caller's message in a scrollable,
 * read-only text field. The constructor builds everything, including the text, so no init is
 * needed here. The dialog installs nothing itself: askUpdate runs it and hands the answer back to
 * the caller.
 */
#include "ff_askupdate.h"

#include <app/ff_app.h>
#include <app/ff_tr.h>

FXIMPLEMENT(FF_AskUpdate, FF_Dialog, nullptr, 0)

FF_AskUpdate::FF_AskUpdate(FF_App *app, FXWindow *owner, const FXString &title, const FXString &message, FXuint opts,
                           FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb, FXint hs,
                           FXint vs)
    : FF_Dialog(owner, title, opts, x, y, w, h, pl, pr, pt, pb, hs, vs), app(app) {
  keepSettings("FF_AskUpdate", FF_FallbackSize(0, 480, 400));
  FXVerticalFrame *frame = ffDialogFrame(this);
  text = new FXText(frame, nullptr, 0, FXuint(TEXT_READONLY) | TEXT_WORDWRAP | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0,
                    0, 3, 3, 2, 2);
  text->setText(message);
  new FXHorizontalSeparator(frame, FXuint(SEPARATOR_GROOVE) | LAYOUT_FILL_X, 0, 0, 0, 0, 1, 1, 0, 0);
  // "Abort" in the place of "Cancel" is the default: accepting from the keyboard never
  // installs anything.
  auto *buttons =
      new FXHorizontalFrame(frame, FXuint(LAYOUT_FILL_X) | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  // FOX packs children with LAYOUT_RIGHT from the right edge in order of creation, so this button
  // stands outermost and "Update" to its left. Swapping the two statements would swap their
  // places.
  abortButton =
      new FXButton(buttons, FF_Tr("Abort"), nullptr, this, ID_CANCEL,
                   FXuint(BUTTON_NORMAL) | BUTTON_DEFAULT | BUTTON_INITIAL | LAYOUT_RIGHT, 0, 0, 0, 0, 2, 2, 2, 2);
  updateButton = new FXButton(buttons, FF_Tr("Update"), nullptr, this, ID_ACCEPT, FXuint(BUTTON_NORMAL) | LAYOUT_RIGHT,
                              0, 0, 0, 0, 2, 2, 2, 2);
}

FXint FF_AskUpdate::getDefaultHeight() { return FF_Dialog::getDefaultHeight() + 50; }

// The dialog lives on the stack until the answer is known; the caller must act on true.
bool FF_AskUpdate::askUpdate(FF_App *app, FXWindow *owner, const FXString &title, const FXString &message) {
  FF_AskUpdate dialog(app, owner, title, message, DECOR_ALL);
  return ffRunDialog(dialog, nullptr, nullptr);
}
