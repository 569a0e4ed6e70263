/*
 * Builds a small form for a storage module and a path, and runs it modally to get a URL. The
 * shared path input does the conversion between URL and widgets; the dialog adds the help text and
 * keeps label, help and chooser in step with the module. Both static entries go through run(),
 * which fills the form with toGui and reads it back with fromGui.
 */
#include "dialogs/ff_opendb.h"

#include <velkano/logger.h>
#include <velkgui/fox16_html.h>

#include <app/ff_tr.h>
#include <dialogs/ff_dburl.h>

FXDEFMAP(FF_OpenDB) FF_OpenDBMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_OpenDB::ID_MODULE, FF_OpenDB::onCmdModule),
    FXMAPFUNC(SEL_COMMAND, FF_OpenDB::ID_PATH, FF_OpenDB::onCmdPath),
    FXMAPFUNC(SEL_COMMAND, FF_OpenDB::ID_SELECT_PATH, FF_OpenDB::onCmdSelectPath),
};
FXIMPLEMENT(FF_OpenDB, FF_Dialog, FF_OpenDBMap, ARRAYNUMBER(FF_OpenDBMap))

FF_OpenDB::FF_OpenDB(FF_App *, FXWindow *owner, const FXString &title, FXuint opts) : FF_Dialog(owner, title, opts) {
  FXVerticalFrame *vf = ffDialogFrame(this);
  auto *grid = new FXMatrix(vf, 2, FXuint(MATRIX_BY_COLUMNS) | LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  // With TEXTFIELD_ENTER_ONLY the field sends its command on Enter, not when it loses the focus.
  input.build(grid, this, ID_MODULE, ID_PATH, ID_SELECT_PATH, FXuint(TEXTFIELD_NORMAL) | TEXTFIELD_ENTER_ONLY);
  helpLabel = new FOX16_HtmlLabel(vf, "", nullptr, 0, FXuint(LAYOUT_FILL_X) | FOX16_HTMLLABEL_WRAP);
  helpLabel->setWidthHint(grid->getDefaultWidth());
  ffOkCancelRow(vf, this);
}

long FF_OpenDB::onCmdModule(FXObject *, FXSelector, void *) {
  showModule(input.module->getCurrentItem());
  return 1;
}

long FF_OpenDB::onCmdPath(FXObject *, FXSelector, void *) {
  VELK_LOG_INFO(FF_LOG_DOMAIN, "Path entered");
  return 1;
}

long FF_OpenDB::onCmdSelectPath(FXObject *, FXSelector, void *) {
  input.choosePath(this, createMode, FF_Tr("Select File"), false);
  return 1;
}

void FF_OpenDB::showModule(int index) {
  // An index outside the table, such as -1 from a combo box without a current item, leaves label,
  // help and chooser as they were.
  if (index < 0 || index >= kFF_DbModuleCount) return;
  input.pathLabel->setText(FF_Tr(kFF_DbModules[index].label));
  helpLabel->setText(FF_Tr(kFF_DbModules[index].help));
  input.chooser->enable();
  // The new texts can need another size, so the layout is marked for recalculation.
  recalc();
}

int FF_OpenDB::toGui(const FXString &url) {
  const int rv = input.show(url);
  if (rv < 0) return rv;
  // A result of 1 brings up the texts of module 0; callers see it as plain success, since only
  // negative values are passed on.
  if (rv == 1) showModule(0);
  return 0;
}

int FF_OpenDB::checkInput(bool quiet) {
  FXString url;
  // The URL is built only to learn whether it can be; the text itself is dropped.
  return input.url(quiet, url);
}

int FF_OpenDB::fromGui(FXString &url) { return input.url(false, url); }

FXString FF_OpenDB::run(FF_OpenDB &dlg, const FXString &url) {
  FXString chosen;
  if (!ffRunDialog(
          dlg, [&] { return dlg.toGui(url); }, [&] { return dlg.fromGui(chosen); }))
    return FXString();
  return chosen;
}

FXString FF_OpenDB::selectExistingDb(FF_App *app, FXWindow *owner, const FXString &title, const FXString &url) {
  FF_OpenDB dlg(app, owner, title, DECOR_ALL);
  return run(dlg, url);
}

FXString FF_OpenDB::selectNewDb(FF_App *app, FXWindow *owner, const FXString &title, const FXString &url) {
  FF_OpenDB dlg(app, owner, title, DECOR_ALL);
  // Must come before run(), because the path chooser reads the mode while the dialog is open.
  dlg.setCreateMode(true);
  return run(dlg, url);
}
