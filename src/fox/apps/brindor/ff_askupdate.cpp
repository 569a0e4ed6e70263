#include "ff_askupdate.h"

#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>

#include "dialog_size.h"

FXDEFMAP(FF_AskUpdate) FF_AskUpdateMap[] = {
    FXMAPFUNC(SEL_COMMAND, FXDialogBox::ID_ACCEPT, FF_AskUpdate::onCmdAccept),
    FXMAPFUNC(SEL_COMMAND, FXDialogBox::ID_CANCEL, FF_AskUpdate::onCmdCancel),
};

FXIMPLEMENT(FF_AskUpdate, FXDialogBox, FF_AskUpdateMap, ARRAYNUMBER(FF_AskUpdateMap))

FF_AskUpdate::FF_AskUpdate(FF_App *app, FXWindow *owner, const FXString &title, const FXString &message,
                           FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt,
                           FXint pb, FXint hs, FXint vs)
    : FXDialogBox(owner, title, opts, x, y, w, h, pl, pr, pt, pb, hs, vs), app(app) {
  auto *frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  text = new FXText(frame, nullptr, 0, TEXT_READONLY | TEXT_WORDWRAP | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0,
                    0, 0, 3, 3, 2, 2);
  text->setText(message);
  new FXHorizontalSeparator(frame, SEPARATOR_GROOVE | LAYOUT_FILL_X, 0, 0, 0, 0, 1, 1, 0, 0);
  auto *buttons = new FXHorizontalFrame(frame, LAYOUT_FILL_X | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  abortButton = new FXButton(buttons, FF_Tr("Abort"), nullptr, this, ID_CANCEL,
                             BUTTON_NORMAL | BUTTON_DEFAULT | BUTTON_INITIAL | LAYOUT_RIGHT, 0, 0, 0, 0, 2, 2, 2, 2);
  updateButton = new FXButton(buttons, FF_Tr("Update"), nullptr, this, ID_ACCEPT,
                              BUTTON_NORMAL | LAYOUT_RIGHT, 0, 0, 0, 0, 2, 2, 2, 2);
}

FXint FF_AskUpdate::getDefaultHeight() { return FXDialogBox::getDefaultHeight() + 50; }

void FF_AskUpdate::init() { restoreDialogSize(app, this, "FF_AskUpdate"); }

void FF_AskUpdate::fini() { storeDialogSize(app, this, "FF_AskUpdate"); }

bool FF_AskUpdate::askUpdate(FF_App *app, FXWindow *owner, const FXString &title, const FXString &message) {
  FF_AskUpdate dialog(app, owner, title, message, DECOR_ALL);
  return runSizedDialog(dialog) != 0;
}

long FF_AskUpdate::onCmdAccept(FXObject *, FXSelector, void *) {
  getApp()->stopModal(this, 1);
  hide();
  return 1;
}

long FF_AskUpdate::onCmdCancel(FXObject *, FXSelector, void *) {
  VELK_LOG_ERROR("brindor", "Cancel");
  getApp()->stopModal(this, 0);
  hide();
  return 1;
}
