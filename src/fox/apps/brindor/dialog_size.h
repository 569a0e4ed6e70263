#pragma once
// The size a small dialog keeps in the dialog configuration under its class name.
#include <fx.h>

class FXXApp;

// Resizes dialog to the stored "width" x "height", or to 480 x 400 without a usable size.
void restoreDialogSize(FXXApp *app, FXTopWindow *dialog, const char *className);
// Stores the dialog's current size; a failure is logged.
void storeDialogSize(FXXApp *app, FXTopWindow *dialog, const char *className);
// Builds, sizes and runs a dialog modally between its init and fini → the modal result.
template <class D>
FXuint runSizedDialog(D &dialog) {
  dialog.create();
  dialog.show();
  dialog.layout();
  dialog.resize(dialog.getWidth(), dialog.getDefaultHeight());
  dialog.init();
  FXuint result = dialog.execute(PLACEMENT_CURSOR);
  dialog.fini();
  return result;
}
