// Main-window commands that go through the online-banking layer: File > Import File (a
// statement file read with the layer's importer dialog goes through the application's
// import pipeline into the open book) and the layer's setup dialog.
#include "mainwindow.h"

#include <velkano/dbnode.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <zentavo/dialogs.h>
#include <zentavo/holders.h>
#include <zentavo/imexporter.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>

namespace {

constexpr const char *kLogDomain = "brindor";
constexpr const char *kImportFinishText =
    "Your file has been successfully imported.\nClick the finish button below to import the data into the "
    "application\n";

}  // namespace

long MainWindow::onMenuFileImport(FXObject *, FXSelector, void *) {
  if (book == nullptr || ffApp == nullptr)
    return 1;
  velk::DbNodePtr presets(ffApp->getConfigGroup("importprefs", "generic", true, true));
  if (!presets)
    presets.reset(VELK_DB_Group_new("generic"));
  zv::ContextPtr context(ZV_ImExporterContext_new());
  velk::DialogPtr dialog(ZV_Banking_CreateImporterDialogWithPresets(ffApp->getBanking(), context.get(),
                                                                    FF_Tr(kImportFinishText), presets.get()));
  if (!dialog) {
    VELK_LOG_ERROR(kLogDomain, "Could not create the importer dialog");
    return 1;
  }
  VELK_Dialog_SetWidgetText(dialog.get(), "", FF_Tr("Import Transactions"));
  const int result = VELK_Gui_ExecDialog(dialog.get(), 0);
  // The choices are kept for the next import, also when the dialog was cancelled.
  ZV_Banking_ImporterDialogGatherPresets(dialog.get(), presets.get());
  ffApp->setConfigGroup("importprefs", "generic", presets.get(), true, true);
  dialog.reset();
  // A file is no outbox session: its import never changes the book's transfers. Failures
  // were shown in a box by the pipeline.
  if (result > 0) {
    const int rv = ffApp->importContext(this, context.get());
    if (rv < 0)
      VELK_LOG_INFO(kLogDomain, "Import of the file ended with %d", rv);
  }
  return 1;
}

long MainWindow::onMenuExtraOnlineSetup(FXObject *, FXSelector, void *) {
  velk::DialogPtr dialog(ffApp ? ZV_Banking_CreateSetupDialog(ffApp->getBanking()) : nullptr);
  if (!dialog) {
    VELK_LOG_ERROR(kLogDomain, "Could not create the online banking setup dialog");
    return 1;
  }
  // The dialog stores its changes at once; its result says nothing more.
  VELK_Gui_ExecDialog(dialog.get(), 0);
  return 1;
}
