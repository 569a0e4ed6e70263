/*
 * Builds the module and path widgets and translates between them and a database URL with the two
 * functions of ff_dburl. The combo is filled in the order of kFF_DbModules, so its current item
 * serves directly as the back end index. build() has to run first, since the other methods use the
 * widgets it creates.
 */
#include "dialogs/ff_dbpathinput.h"

#include <app/ff_tr.h>
#include <widgora/theme.h>

#include "dialogs/ff_dburl.h"

void FF_DbPathInput::build(FXMatrix *grid, FXObject *tgt, FXSelector moduleId, FXSelector pathId, FXSelector chooserId,
                           FXuint pathOpts) {
  new FXLabel(grid, FF_Tr("Module"));
  module = new ThemeComboBox(grid, 20, tgt, moduleId, FXuint(COMBOBOX_STATIC) | FRAME_SUNKEN | FRAME_THICK);
  for (const FF_DbModule &m : kFF_DbModules) module->appendItem(FF_Tr(m.entry));
  module->setNumVisible(kFF_DbModuleCount);
  pathLabel = new FXLabel(grid, FF_Tr("Path"));
  auto *row = new FXHorizontalFrame(grid, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  path = new FXTextField(row, 32, tgt, pathId, pathOpts | LAYOUT_FILL_X);
  chooser = new ThemeButton(row, "...", nullptr, tgt, chooserId, BUTTON_NORMAL);
}

int FF_DbPathInput::show(const FXString &url) {
  int index = 0;
  FXString text;
  const int rv = ffDbUrlToInput(url, index, text);
  // Returns before any widget is touched; a result of 1 goes on and shows index 0 with an empty
  // path.
  if (rv < 0) return rv;
  module->setCurrentItem(index, false);
  path->setText(text);
  return rv;
}

int FF_DbPathInput::url(bool quiet, FXString &out) const {
  return ffDbUrlFromInput(module->getCurrentItem(), path->getText(), quiet, out);
}

void FF_DbPathInput::choosePath(FXWindow *owner, bool saveFile, const FXString &fileTitle, bool notify) {
  FXString chosen;
  if (module->getCurrentItem() == 1)
    chosen = FXFileDialog::getOpenDirectory(owner, FF_Tr("Select Folder"), "");
  else if (saveFile)
    chosen = FXFileDialog::getSaveFilename(owner, fileTitle, "", "*");
  else
    chosen = FXFileDialog::getOpenFilename(owner, fileTitle, "", "*");
  // A cancelled file dialog returns an empty name, and the field then keeps its text.
  if (!chosen.empty()) path->setText(chosen, notify);
}
