/*
 * Shows a challenge picture with a TAN field below it and returns the typed TAN. getTan creates
 * the dialog and sets its bounds and text, then prepare attaches the picture, the modal loop runs
 * and finish detaches it again. The picture is borrowed throughout.
 */
#include <dialogs/tan/ff_tanimagedialog.h>

#include <velkano/holders.h>
#include <velkano/logger.h>

namespace {
constexpr const char *kTanImageSettingsName = "FF_TanImageDialog";
}

FXDEFMAP(FF_TanImageDialog) FF_TanImageDialogMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_TanImageDialog::ID_TAN, FF_TanDialog::onCmdTan),
    FXMAPFUNC(SEL_CHANGED, FF_TanImageDialog::ID_TAN, FF_TanDialog::onChgTan),
};
FXIMPLEMENT(FF_TanImageDialog, FF_TanDialog, FF_TanImageDialogMap, ARRAYNUMBER(FF_TanImageDialogMap))

FF_TanImageDialog::FF_TanImageDialog(FXXApp *a, FXWindow *owner, const FXString &title, FXuint opts, FXint x, FXint y,
                                     FXint w, FXint h)
    : FF_TanDialog(a, owner, title, opts, x, y, w, h) {
  auto *row = new FXHorizontalFrame(getFrame(), LAYOUT_FILL_X);
  // The frame starts at 1 by 1 pixel without a picture; prepare gives it the real size.
  imageFrame =
      new FXImageFrame(row, nullptr, FXuint(FRAME_NONE) | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT | LAYOUT_CENTER_X, 0, 0,
                       1, 1, 0, 0, 0, 0);
  addTanRows(ID_TAN);
}

FF_TanImageDialog::~FF_TanImageDialog() = default;

void FF_TanImageDialog::prepare(FXImage *image) {
  velk::DbNodePtr config = ffReadDialogConfig(getApp(), kTanImageSettingsName);
  FXint w = 0, h = 0;
  if (ffStoredSize(config.get(), w, h)) resize(w, h);
  layout();
  show(PLACEMENT_OWNER);
  // An image with id 0 has no resource in the display yet and could not be drawn, so it is created
  // here. An image that already has one is used as it is.
  if (image && !image->id()) image->create();
  imageFrame->setImage(image);
  // The frame has a fixed width and height in its layout hints, so it does not follow the picture
  // by itself. Without a picture it goes back to 1 by 1.
  imageFrame->setWidth(image ? image->getWidth() : 1);
  imageFrame->setHeight(image ? image->getHeight() : 1);
  // A restored size smaller than the picture grows so that the picture is never cut.
  growToContent();
  getTanField()->setFocus();
}

void FF_TanImageDialog::finish() {
  ffStoreDialogSize(this, kTanImageSettingsName);
  // Clearing the pointer keeps the frame from referring to the caller's picture once the modal
  // loop is over.
  imageFrame->setImage(nullptr);
}

bool FF_TanImageDialog::getTan(FXXApp *app, FXWindow *owner, const FXString &title, const FXString &text,
                               FXImage *image, int minLen, int bound, FXString &tan) {
  FF_TanImageDialog dialog(app, owner, title);
  dialog.create();
  dialog.setTanBounds(minLen, bound);
  dialog.setText(text);
  dialog.prepare(image);
  const bool accepted = dialog.runModal(tan);
  dialog.finish();
  return accepted;
}
