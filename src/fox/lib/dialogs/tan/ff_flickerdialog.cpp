/*
 * Shows a flicker code with a TAN field below it and hands back the TAN the user types. Both
 * static entry points build a dialog, create it, set the length bounds and the text and pass it to
 * run, which calls prepare, the modal loop and finish in that order. prepare restores the stored
 * sizes and starts the animation; finish stores the sizes and stops it. The size buttons act
 * directly on the flicker widget, so finish reads the sizes back from the widget itself.
 */
#include <dialogs/tan/ff_flickerdialog.h>

#include <velkano/dbnode.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <widgora/app.h>
#include <widgora/theme.h>

#include <dialogs/tan/ff_flickerwidget.h>

namespace {
constexpr const char *kSettingsName = "FF_FlickerDialog";
constexpr const char *kTestCode = "11048714955205123456789F14302C303107";
}  // namespace

// The two FXMAPFUNCS ranges rely on the order of the enum in the header: ID_WIDER to ID_LOWER and
// ID_PLUS to ID_MINUS must each stay contiguous. An id inserted within a range would go to that
// range's handler.
FXDEFMAP(FF_FlickerDialog) FF_FlickerDialogMap[] = {
    FXMAPFUNCS(SEL_COMMAND, FF_FlickerDialog::ID_WIDER, FF_FlickerDialog::ID_LOWER, FF_FlickerDialog::onCmdSize),
    FXMAPFUNCS(SEL_COMMAND, FF_FlickerDialog::ID_PLUS, FF_FlickerDialog::ID_MINUS, FF_FlickerDialog::onCmdSpeed),
    FXMAPFUNC(SEL_COMMAND, FF_FlickerDialog::ID_TAN, FF_TanDialog::onCmdTan),
    FXMAPFUNC(SEL_CHANGED, FF_FlickerDialog::ID_TAN, FF_TanDialog::onChgTan),
};
FXIMPLEMENT(FF_FlickerDialog, FF_TanDialog, FF_FlickerDialogMap, ARRAYNUMBER(FF_FlickerDialogMap))

FF_FlickerDialog::FF_FlickerDialog(FXXApp *a, FXWindow *owner, const FXString &title, FXuint opts, FXint x, FXint y,
                                   FXint w, FXint h)
    : FF_TanDialog(a, owner, title, opts, x, y, w, h) {
  auto *row = new FXHorizontalFrame(getFrame(), LAYOUT_FILL_X);
  auto *matrix = new FXMatrix(row, 2, FXuint(MATRIX_BY_COLUMNS) | LAYOUT_CENTER_Y);
  // The matrix has two columns, so the order of this table puts opposite buttons side by side:
  // left and right, down and up, minus and plus.
  const struct {
    const char *icon;
    FXSelector id;
  } buttons[] = {{"arrow-left", ID_NARROWER}, {"arrow-right", ID_WIDER}, {"arrow-down", ID_LOWER},
                 {"arrow-up", ID_HIGHER},     {"minus", ID_MINUS},       {"plus", ID_PLUS}};
  for (const auto &b : buttons)
    new ThemeButton(matrix, "", app ? app->getIcon(b.icon) : nullptr, this, b.id, BUTTON_NORMAL);
  new FXSpring(row, LAYOUT_FILL_X);
  flicker = new FF_FlickerWidget(row, FXuint(FRAME_NONE) | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT | LAYOUT_CENTER_Y, 0, 0,
                                 kDefaultFlickerWidth, kDefaultFlickerHeight);
  addTanRows(ID_TAN);
}

FF_FlickerDialog::~FF_FlickerDialog() = default;

// Each press changes one dimension by 2 pixels. Shrinking is tested against the minimum before the
// step: the height goes from 100 down to 20 and then stays there. Growing has no upper limit here.
long FF_FlickerDialog::onCmdSize(FXObject *, FXSelector sel, void *) {
  switch (FXSELID(sel)) {
  case ID_WIDER: flicker->setWidth(flicker->getWidth() + 2); break;
  case ID_NARROWER:
    if (flicker->getWidth() > kMinFlickerWidth) flicker->setWidth(flicker->getWidth() - 2);
    break;
  case ID_HIGHER: flicker->setHeight(flicker->getHeight() + 2); break;
  case ID_LOWER:
    if (flicker->getHeight() > kMinFlickerHeight) flicker->setHeight(flicker->getHeight() - 2);
    break;
  }
  // The dialog grows with the code so that it is never cut.
  growToContent();
  return 1;
}

// The speed buttons are shown but the flicker keeps its period.
long FF_FlickerDialog::onCmdSpeed(FXObject *, FXSelector, void *) { return 1; }

void FF_FlickerDialog::prepare(const FXString &flickerCode) {
  velk::DbNodePtr config = ffReadDialogConfig(getApp(), kSettingsName);
  FXint w = 0, h = 0;
  if (ffStoredSize(config.get(), w, h)) resize(w, h);
  const int fw = VELK_DB_GetIntValue(config.get(), "flickerWidth", 0, 0);
  const int fh = VELK_DB_GetIntValue(config.get(), "flickerHeight", 0, 0);
  // A value of 0 means that no size was stored, and one missing value is enough to take both
  // defaults, so that a stored width is not combined with a default height. A negative value
  // without a zero leaves the size from the constructor.
  if (fw == 0 || fh == 0) {
    flicker->setWidth(kDefaultFlickerWidth);
    flicker->setHeight(kDefaultFlickerHeight);
  } else if (fw > 0 && fh > 0) {
    flicker->setWidth(fw);
    flicker->setHeight(fh);
  }
  // A restored size smaller than the code grows: a cut code cannot be read by the generator.
  growToContent();
  show(PLACEMENT_OWNER);
  VELK_LOG_INFO(FF_LOG_DOMAIN, "Setting flickercode [%s]", flickerCode.text());
  // The code has to be set before start, which returns without arming the timer while the code is
  // empty.
  flicker->setFlickerCode(flickerCode.text());
  flicker->start();
  getTanField()->setFocus();
}

void FF_FlickerDialog::finish() {
  // The flicker's sizes go into the same settings node as the dialog's size, under the names that
  // prepare reads.
  velk::DbNodePtr config = ffSizeConfig(this);
  VELK_DB_SetIntValue(config.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "flickerWidth", flicker->getWidth());
  VELK_DB_SetIntValue(config.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "flickerHeight", flicker->getHeight());
  ffWriteDialogConfig(getApp(), kSettingsName, config.get());
  flicker->stop();
}

bool FF_FlickerDialog::run(FF_FlickerDialog &dialog, const FXString &flickerCode, FXString &tan) {
  dialog.prepare(flickerCode);
  const bool accepted = dialog.runModal(tan);
  // This runs after "Cancel" as well, so the sizes are remembered and the timer is stopped
  // whatever the user chose.
  dialog.finish();
  return accepted;
}

bool FF_FlickerDialog::getTan(FXXApp *app, FXWindow *owner, const FXString &title, const FXString &text,
                              const FXString &flickerCode, int minLen, int bound, FXString &tan) {
  FF_FlickerDialog dialog(app, owner, title);
  dialog.create();
  dialog.setTanBounds(minLen, bound);
  dialog.setText(text);
  return run(dialog, flickerCode, tan);
}

// The upper bound is exclusive, so the bounds 4 and 16 admit 4 to 15 characters. The typed TAN is
// dropped; the caller learns just whether the dialog was accepted.
bool FF_FlickerDialog::runTest(FXXApp *app, FXWindow *owner) {
  FF_FlickerDialog dialog(app, owner, FF_Tr("Test Dialog"));
  dialog.create();
  // A test run accepts any TAN of usual length, so it can be ended with "Ok".
  dialog.setTanBounds(4, 16);
  dialog.setText(FF_Tr("This is just for testing purposes."));
  FXString tan;
  return run(dialog, kTestCode, tan);
}
