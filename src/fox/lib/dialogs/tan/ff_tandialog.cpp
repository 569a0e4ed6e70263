/*
 * Holds the text label, the TAN field and the length rule that the concrete TAN dialogs share. The
 * constructor builds the frame and the label, and addTanRows adds the field and "Ok";
 * setTanBounds, the length test and runModal use that field, so addTanRows must have run before
 * them. One length test decides both the state of "Ok" and the result of checkInput.
 */
#include <dialogs/tan/ff_tandialog.h>

#include <velkano/error.h>
#include <velkgui/fox16_html.h>
#include <widgora/app.h>

FXIMPLEMENT(FF_TanDialog, FF_Dialog, nullptr, 0)

FF_TanDialog::FF_TanDialog(FXXApp *a, FXWindow *owner, const FXString &title, FXuint opts, FXint x, FXint y, FXint w,
                           FXint h)
    : FF_Dialog(owner, title, opts, x, y, w, h, 10, 10, 10, 10, 4, 4), app(a) {
  frame = new FXVerticalFrame(this, FXuint(LAYOUT_FILL_X) | LAYOUT_FILL_Y);
  label = new FOX16_HtmlLabel(frame, "", nullptr, 0, FXuint(LAYOUT_FILL_X) | FOX16_HTMLLABEL_WRAP);
  label->setWidthHint(200);
}

void FF_TanDialog::addTanRows(FXSelector tanId) {
  new FXSpring(frame, FXuint(LAYOUT_FILL_X) | LAYOUT_FILL_Y);
  auto *tanRow = new FXHorizontalFrame(frame, LAYOUT_FILL_X);
  new FXLabel(tanRow, FF_Tr("Please enter the TAN"));
  tanField = new FXTextField(tanRow, 40, this, tanId, FXuint(TEXTFIELD_NORMAL) | LAYOUT_FILL_X);
  okButton = ffButtonRow(frame, this).ok;
  // The field has the focus; Enter there accepts a TAN of valid length.
  okButton->setButtonStyle(okButton->getButtonStyle() & ~BUTTON_INITIAL);
  okButton->disable();
}

void FF_TanDialog::setTanBounds(int min, int b) {
  minimum = min;
  bound = b;
  // The edit handler is called directly because new bounds can change whether the text already in
  // the field is accepted.
  onChgTan(nullptr, 0, nullptr);
}

bool FF_TanDialog::tanLengthAccepted() const {
  // With the initial bounds 4 and 6, a TAN of 4 or 5 characters passes.
  const int n = tanField->getText().length();
  return n >= minimum && n < bound;
}

void FF_TanDialog::setText(const FXString &text) { label->setText(text); }

int FF_TanDialog::checkInput(bool) { return tanLengthAccepted() ? 0 : VELK_ERROR_INVALID; }

long FF_TanDialog::onCmdTan(FXObject *sender, FXSelector, void *ptr) {
  return onCmdAccept(sender, FXSEL(SEL_COMMAND, ID_ACCEPT), ptr);
}

long FF_TanDialog::onChgTan(FXObject *, FXSelector, void *) {
  if (tanLengthAccepted())
    okButton->enable();
  else
    okButton->disable();
  return 1;
}

bool FF_TanDialog::runModal(FXString &tan) {
  // On any result other than 1 the caller's tan keeps its old value.
  if (ffRunModal(*this) != 1) return false;
  tan = tanField->getText();
  return true;
}
