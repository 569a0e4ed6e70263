/*
 * Lets the user choose a back end and a path for the new database and passes the resulting URL to
 * the wizard. The input member holds the widgets and turns them into a URL; this page reacts to
 * their messages, shows the texts of the chosen back end and sets the forward button. Validation
 * and the final read use the same input.url call, so what enables the button is also what
 * leaveForward stores.
 */
#include "dialogs/wizards/setup/ff_setupwiz_db.h"

#include <velkano/logger.h>
#include <widgora/theme.h>

#include <app/ff_tr.h>

#include <velkgui/fox16_html.h>
#include "app/ff_dialog.h"
#include "dialogs/ff_dburl.h"

FXDEFMAP(FF_SetupWiz_Db) FF_SetupWiz_DbMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_SetupWiz_Db::ID_PATH, FF_SetupWiz_Db::onCmdPath),
    FXMAPFUNC(SEL_CHANGED, FF_SetupWiz_Db::ID_PATH, FF_SetupWiz_Db::onChgPath),
    FXMAPFUNC(SEL_COMMAND, FF_SetupWiz_Db::ID_SELECT_PATH, FF_SetupWiz_Db::onCmdSelectPath),
    FXMAPFUNC(SEL_COMMAND, FF_SetupWiz_Db::ID_MODULE, FF_SetupWiz_Db::onCmdModule),
};
FXIMPLEMENT(FF_SetupWiz_Db, FF_SetupWizPage, FF_SetupWiz_DbMap, ARRAYNUMBER(FF_SetupWiz_DbMap))

FF_SetupWiz_Db::FF_SetupWiz_Db(FF_SetupWiz *wiz) : FF_SetupWizPage(wiz, "db") {
  textLabel = ffExplanation(this, FF_Tr("Please select the path for the database to be created."), LAYOUT_FILL_X);
  new FXSpring(this, LAYOUT_FILL_Y);
  auto *grid = new FXMatrix(this, 2, FXuint(MATRIX_BY_COLUMNS) | LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  input.build(grid, this, ID_MODULE, ID_PATH, ID_SELECT_PATH, TEXTFIELD_NORMAL);
  helpLabel = ffExplanation(this, "", LAYOUT_FILL_X | LAYOUT_FILL_Y);
}

void FF_SetupWiz_Db::check() {
  if (checkInput(true) == 0)
    getWizard()->enableNextButton();
  else
    getWizard()->disableNextButton();
}

long FF_SetupWiz_Db::onCmdPath(FXObject *, FXSelector, void *) {
  check();
  return 1;
}

long FF_SetupWiz_Db::onChgPath(FXObject *, FXSelector, void *) {
  check();
  return 1;
}

long FF_SetupWiz_Db::onCmdSelectPath(FXObject *, FXSelector, void *) {
  input.choosePath(this, true, FF_Tr("Create File"), true);
  // The chooser may have put another path into the field, so the button is set anew.
  check();
  return 1;
}

long FF_SetupWiz_Db::onCmdModule(FXObject *, FXSelector, void *) {
  updateModuleInfo(input.module->getCurrentItem());
  return 1;
}

void FF_SetupWiz_Db::updateModuleInfo(int index) {
  // The combo index is used directly as an index into kFF_DbModules, so valid values run from 0 to
  // kFF_DbModuleCount - 1. A combo without a current entry gives -1 and ends here.
  if (index < 0 || index >= kFF_DbModuleCount) {
    helpLabel->setText("");
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unknown entry %d selected", index);
    return;
  }
  input.pathLabel->setText(FF_Tr(kFF_DbModules[index].label));
  helpLabel->setText(FF_Tr(kFF_DbModules[index].help));
  input.chooser->enable();
  // The new label and help texts can need a different amount of room, so the page is marked for a
  // new layout.
  recalc();
}

void FF_SetupWiz_Db::enterForward() {
  layout();
  check();
}

void FF_SetupWiz_Db::enterBackward() { enterForward(); }

void FF_SetupWiz_Db::leaveForward() {
  FXString url;
  // If no URL can be formed, an empty one replaces whatever an earlier pass stored.
  if (fromGui(url) != 0) url = FXString();
  getSetupWiz()->setDatabaseUrl(url);
}

void FF_SetupWiz_Db::init(VELK_DB_NODE *) { toGui(FXString()); }

int FF_SetupWiz_Db::toGui(const FXString &url) {
  const int rv = input.show(url);
  if (rv < 0) return rv;
  // A result of 1 calls for the texts of the first back end; 0 leaves label and help as they are,
  // and a negative result goes back to the caller.
  if (rv == 1) updateModuleInfo(0);
  return 0;
}

int FF_SetupWiz_Db::checkInput(bool) {
  FXString url;
  // The URL built here is dropped; the return code is what counts.
  return input.url(false, url);
}

int FF_SetupWiz_Db::fromGui(FXString &url) { return input.url(false, url); }
