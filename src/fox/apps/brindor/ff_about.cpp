#include "ff_about.h"

#include <velkano/logger.h>
#include <velkgui/fox16_gui.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>

#include "dialog_size.h"
#include "mainwindow.h"

namespace {
const char kAboutHtml[] =
    "<h2>Brindor v%s</h2>"
    "<p>Household and small-business bookkeeping for the Linux desktop.</p>"
    "<p>Brindor is a financial application based on double-entry bookkeeping.</p>"
    "<p>It uses <i>Zentavo</i> to perform online banking tasks.</p>"
    "<p>Please visit the web site <i>https://brindor.example.org/</i> for more details.</p>";
}

FXDEFMAP(FF_About) FF_AboutMap[] = {
    FXMAPFUNC(SEL_COMMAND, FXDialogBox::ID_ACCEPT, FF_About::onCmdAccept),
    FXMAPFUNC(SEL_COMMAND, FXDialogBox::ID_CANCEL, FF_About::onCmdCancel),
};

FXIMPLEMENT(FF_About, FXDialogBox, FF_AboutMap, ARRAYNUMBER(FF_AboutMap))

FF_About::FF_About(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts, FXint x, FXint y,
                   FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
    : FXDialogBox(owner, title, opts, x, y, w, h, pl, pr, pt, pb, hs, vs), app(app) {
  auto *frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  label = new FXLabel(frame, "", nullptr, JUSTIFY_LEFT | JUSTIFY_TOP | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0,
                      200, 0, 2, 2, 2, 2);
  new FXSpring(frame, LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4);
  new FXHorizontalSeparator(frame, SEPARATOR_GROOVE | LAYOUT_FILL_X, 0, 0, 0, 0, 1, 1, 0, 0);
  new FXButton(frame, FF_Tr("Dismiss"), nullptr, this, ID_ACCEPT,
               BUTTON_NORMAL | BUTTON_DEFAULT | BUTTON_INITIAL | LAYOUT_CENTER_X, 0, 0, 0, 0, 2, 2, 2, 2);
}

FXint FF_About::getDefaultHeight() { return FXDialogBox::getDefaultHeight() + 50; }

void FF_About::init() {
  restoreDialogSize(app, this, "FF_About");
  label->setText(FOX16_Gui::getPlainText(FXStringFormat(FF_Tr(kAboutHtml), MainWindow::kVersion).text()));
}

void FF_About::fini() { storeDialogSize(app, this, "FF_About"); }

int FF_About::showAbout(FF_App *app, FXWindow *owner, const FXString &title) {
  FF_About dialog(app, owner, title, DECOR_ALL);
  runSizedDialog(dialog);
  return 0;
}

long FF_About::onCmdAccept(FXObject *, FXSelector, void *) {
  getApp()->stopModal(this, 1);
  hide();
  return 1;
}

long FF_About::onCmdCancel(FXObject *, FXSelector, void *) {
  VELK_LOG_ERROR("brindor", "Cancel");
  getApp()->stopModal(this, 0);
  hide();
  return 1;
}
