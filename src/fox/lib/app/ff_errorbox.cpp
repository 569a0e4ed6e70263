#include <app/ff_errorbox.h>

#include <velkano/logger.h>

#include <app/ff_tr.h>

void FF_ShowErrorBox(FXApp *app, FXWindow *owner, const char *title, const FXString &text) {
  if (owner)
    FXMessageBox::error(owner, MBOX_OK, FF_Tr(title), "%s", text.text());
  else
    FXMessageBox::error(app, MBOX_OK, FF_Tr(title), "%s", text.text());
}

void ff_errorbox::showDatabaseErrorText(FXApp *app, FXWindow *owner, const FXString &text) {
  FF_ShowErrorBox(app, owner, FF_N_("Database Error"), text);
}

void FF_ShowDatabaseError(FXApp *app, FXWindow *owner, const char *stepFormat, int code) {
  FXString text;
  text.format(stepFormat ? FF_Tr(stepFormat) : "%d", code);
  ff_errorbox::showDatabaseErrorText(app, owner, text);
}

void FF_ShowInputError(FXWindow *dialog, FXWindow *field, const char *text, const char *title) {
  FF_ShowErrorBox(dialog->getApp(), dialog, title, FF_Tr(text));
  if (field) field->setFocus();
}

int FF_RefuseInput(bool quiet, FXWindow *dialog, FXWindow *field, const char *text, int code) {
  VELK_LOG_NOTICE(FF_LOG_DOMAIN, "Input check: %s", text);
  if (!quiet) FF_ShowInputError(dialog, field, text);
  return code;
}
