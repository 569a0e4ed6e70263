#include "ff_tandialog.h"

#include <velkano/dbnode.h>
#include <velkano/i18n.h>
#include <velkano/logger.h>
#include <velkgui/fox16_html.h>
#include <widgora/app.h>
#include <widgora/theme.h>

const char *ff_tr(const char *text) { return VELK_I18N_Translate("brindor", text); }

FXDEFMAP(FF_TanDialog) FF_TanDialogMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_TanDialog::ID_CANCEL, FF_TanDialog::onCmdCancel),
    FXMAPFUNC(SEL_COMMAND, FF_TanDialog::ID_ACCEPT, FF_TanDialog::onCmdAccept),
};
FXIMPLEMENT(FF_TanDialog, FXDialogBox, FF_TanDialogMap, ARRAYNUMBER(FF_TanDialogMap))

FF_TanDialog::FF_TanDialog(FXXApp *a, FXWindow *owner, const FXString &title, FXuint opts, FXint x, FXint y,
                           FXint w, FXint h)
    : FXDialogBox(owner, title, opts, x, y, w, h), app(a) {
  frame = new FXVerticalFrame(this, FXuint(LAYOUT_FILL_X) | FXuint(LAYOUT_FILL_Y));
  label = new FOX16_HtmlLabel(frame, "", nullptr, 0, FXuint(LAYOUT_FILL_X) | FOX16_HTMLLABEL_WRAP);
  label->setWidthHint(200);
}

void FF_TanDialog::addTanRows(FXSelector tanId) {
  new FXSpring(frame, FXuint(LAYOUT_FILL_X) | FXuint(LAYOUT_FILL_Y));
  auto *tanRow = new FXHorizontalFrame(frame, LAYOUT_FILL_X);
  new FXLabel(tanRow, ff_tr("Please enter the TAN"));
  tanField = new FXTextField(tanRow, 40, this, tanId, FXuint(TEXTFIELD_NORMAL) | FXuint(LAYOUT_FILL_X));
  new FXHorizontalSeparator(frame, FXuint(SEPARATOR_GROOVE) | FXuint(LAYOUT_FILL_X));
  auto *buttons = new FXHorizontalFrame(frame, FXuint(LAYOUT_FILL_X) | FXuint(PACK_UNIFORM_WIDTH));
  new FXSpring(buttons, LAYOUT_FILL_X);
  new ThemeButton(buttons, ff_tr("Cancel"), nullptr, this, ID_CANCEL, FXuint(BUTTON_NORMAL) | FXuint(LAYOUT_RIGHT));
  okButton = new ThemeButton(buttons, ff_tr("Ok"), nullptr, this, ID_ACCEPT,
                             FXuint(BUTTON_NORMAL) | FXuint(BUTTON_DEFAULT) | FXuint(LAYOUT_RIGHT));
  okButton->disable();
}

void FF_TanDialog::setTanBounds(int min, int b) {
  minimum = min;
  bound = b;
  onChgTan(nullptr, 0, nullptr);
}

bool FF_TanDialog::tanLengthAccepted() const {
  const int n = tanField->getText().length();
  return n >= minimum && n < bound;
}

void FF_TanDialog::setText(const FXString &text) { label->setText(text); }

long FF_TanDialog::onCmdCancel(FXObject *sender, FXSelector sel, void *ptr) {
  VELK_LOG_INFO(VELK_LOGDOMAIN, "Cancel");
  return FXDialogBox::onCmdCancel(sender, sel, ptr);
}

long FF_TanDialog::onCmdAccept(FXObject *sender, FXSelector sel, void *ptr) {
  if (!tanLengthAccepted()) return 1;
  return FXDialogBox::onCmdAccept(sender, sel, ptr);
}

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

VELK_DB_NODE *FF_TanDialog::readConfig(const char *name) { return app ? app->getDialogConfig(name) : nullptr; }

void FF_TanDialog::restoreSize(VELK_DB_NODE *config) {
  if (!config) return;
  const int w = VELK_DB_GetIntValue(config, "width", 0, 0);
  const int h = VELK_DB_GetIntValue(config, "height", 0, 0);
  if (w > 0 && h > 0) resize(w, h);
}

void FF_TanDialog::growToContents() {
  resize(FXMAX(width, getDefaultWidth()), FXMAX(height, getDefaultHeight()));
  layout();
}

VELK_DB_NODE *FF_TanDialog::sizeConfig() {
  VELK_DB_NODE *config = VELK_DB_Group_new("config");
  VELK_DB_SetIntValue(config, VELK_DB_FLAGS_OVERWRITE_VARS, "width", getWidth());
  VELK_DB_SetIntValue(config, VELK_DB_FLAGS_OVERWRITE_VARS, "height", getHeight());
  return config;
}

void FF_TanDialog::storeConfig(const char *name, VELK_DB_NODE *config) {
  const int rv = app ? app->setDialogConfig(name, config) : 0;
  if (rv < 0) VELK_LOG_INFO(VELK_LOGDOMAIN, "here (%d)", rv);
}

bool FF_TanDialog::runModal(FXString &tan) {
  if (getApp()->runModalFor(this) != 1) return false;
  tan = tanField->getText();
  return true;
}
