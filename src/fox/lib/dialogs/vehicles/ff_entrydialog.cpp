/*
 * Checks the input on "Another" and, if it passes, sets the flag the entry loop reads and ends the
 * modal run with 1.
 */
#include <dialogs/vehicles/ff_entrydialog.h>

#include <velkano/logger.h>
#include <widgora/theme.h>

#include <app/ff_logdomain.h>
#include <app/ff_tr.h>

FXIMPLEMENT(FF_EntryDialog, FF_Dialog, nullptr, 0)

long FF_EntryDialog::onCmdAnother(FXObject *, FXSelector, void *) {
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Accept");
  // Not quiet, so the user learns what is wrong.
  if (checkInput(false) != 0) return 1;
  another = true;
  getApp()->stopModal(this, 1);
  return 1;
}

void FF_EntryDialog::addAnotherButton(FXComposite *row, const char *labelKey, FXSelector id) {
  new ThemeButton(row, FF_Tr(labelKey), nullptr, this, id, FXuint(BUTTON_NORMAL) | LAYOUT_RIGHT);
}
