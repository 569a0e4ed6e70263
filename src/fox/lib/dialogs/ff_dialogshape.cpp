/*
 * Creates the frame and the button row that modal dialogs share. A dialog calls ffDialogFrame()
 * first, adds its content and calls ffOkCancelRow() last, because the frame stacks its children in
 * the order they are created.
 */
#include <dialogs/ff_dialogshape.h>

#include <widgora/theme.h>

#include <app/ff_tr.h>

FXVerticalFrame *ffDialogFrame(FXComposite *dialog) {
  return new FXVerticalFrame(dialog, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
}

FXButton *ffOkCancelRow(FXComposite *frame, FXObject *target) {
  new FXHorizontalSeparator(frame, SEPARATOR_GROOVE | LAYOUT_FILL_X, 0, 0, 0, 0, 1, 1, 0, 0);
  auto *buttons = new FXHorizontalFrame(frame, PACK_UNIFORM_WIDTH | LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  // LAYOUT_RIGHT packs from the right edge inwards, so the button created first ends up outermost.
  new ThemeButton(buttons, FF_Tr("Cancel"), nullptr, target, FXDialogBox::ID_CANCEL, BUTTON_NORMAL | LAYOUT_RIGHT);
  return new ThemeButton(buttons, FF_Tr("Ok"), nullptr, target, FXDialogBox::ID_ACCEPT,
                         BUTTON_NORMAL | LAYOUT_RIGHT | BUTTON_DEFAULT | BUTTON_INITIAL);
}
