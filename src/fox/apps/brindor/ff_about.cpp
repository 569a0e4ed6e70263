/*
 * Shows a modal box with formatted text about the program. The constructor only lays out an empty
 * label and a button; init fills in the text once the base class has done its own part, and
 * showAbout keeps the dialog on the stack while it runs.
 */
#include "ff_about.h"

#include <velkgui/fox16_html.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>

#include "mainwindow.h"

namespace {
// The program has no web site of its own yet, so the box names none.
const char kAboutHtml[] =
    "<h2>Brindor v%s</h2>"
    "<p>Household and small-business bookkeeping for the Linux desktop.</p>"
    "<p>Brindor is a financial application based on double-entry bookkeeping.</p>"
    "<p>It uses <i>Zentavo</i> to perform online banking tasks.</p>";
}  // namespace

// The class has no message map of its own, so the button's ID_ACCEPT is handled by the base
// classes.
FXIMPLEMENT(FF_About, FF_Dialog, nullptr, 0)

FF_About::FF_About(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts, FXint x, FXint y, FXint w, FXint h,
                   FXint pl, FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
    : FF_Dialog(owner, title, opts, x, y, w, h, pl, pr, pt, pb, hs, vs), app(app) {
  keepSettings("FF_About", FF_FallbackSize(0, 480, 400));
  FXVerticalFrame *frame = ffDialogFrame(this);
  // The frame owns this label, as FOX parents delete their children, so the pointer must not be
  // deleted here.
  label = new FOX16_HtmlLabel(frame, "", nullptr, 0, FXuint(LAYOUT_FILL_X) | LAYOUT_FILL_Y | FOX16_HTMLLABEL_WRAP, 0, 0,
                              0, 0, 2, 2, 2, 2);
  label->setWidthHint(200);
  new FXSpring(frame, LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4);
  new FXHorizontalSeparator(frame, FXuint(SEPARATOR_GROOVE) | LAYOUT_FILL_X, 0, 0, 0, 0, 1, 1, 0, 0);
  new FXButton(frame, FF_Tr("Dismiss"), nullptr, this, ID_ACCEPT,
               FXuint(BUTTON_NORMAL) | BUTTON_DEFAULT | BUTTON_INITIAL | LAYOUT_CENTER_X, 0, 0, 0, 0, 2, 2, 2, 2);
}

FXint FF_About::getDefaultHeight() { return FF_Dialog::getDefaultHeight() + 50; }

void FF_About::init() {
  FF_Dialog::init();
  // The version is the only argument, so a translation of the text must keep exactly one %s.
  label->setText(FXStringFormat(FF_Tr(kAboutHtml), MainWindow::kVersion));
}

int FF_About::showAbout(FF_App *app, FXWindow *owner, const FXString &title) {
  FF_About dialog(app, owner, title, DECOR_ALL);
  ffRunDialog(dialog, nullptr, nullptr);
  return 0;
}
