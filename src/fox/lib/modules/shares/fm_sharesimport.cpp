#include <modules/shares/fm_sharesimport.h>

#include <cstdio>

#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <zentavo/dialogs.h>
#include <zentavo/imexporter.h>

#include <app/ff_app.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>

namespace {

constexpr const char *kFinishText =
    "Your file has been successfully imported.\nClick the finish button below to import the data into the "
    "application\n";

}  // namespace

zv::ContextPtr fmRunShareImporter(FF_App *app, const char *presetName, const char *titleKey) {
  velk::DbNodePtr presets(app->getConfigGroup("importprefs", presetName, true, true));
  if (!presets) presets.reset(VELK_DB_Group_new(presetName));
  zv::ContextPtr context(ZV_ImExporterContext_new());
  velk::DialogPtr dialog(
      ZV_Banking_CreateImporterDialogWithPresets(app->getBanking(), context.get(), FF_Tr(kFinishText), presets.get()));
  if (!dialog) {
    std::fprintf(stderr, "Could not create dialog\n");
    return nullptr;
  }
  VELK_Dialog_SetWidgetText(dialog.get(), "", FF_Tr(titleKey));
  const int result = VELK_Gui_ExecDialog(dialog.get(), 0);
  // The choices are kept for the next import, also when the dialog was cancelled.
  ZV_Banking_ImporterDialogGatherPresets(dialog.get(), presets.get());
  app->setConfigGroup("importprefs", presetName, presets.get(), true, true);
  dialog.reset();
  // A negative result is a dialog that could not run: nothing was read either.
  if (result <= 0) return nullptr;
  return context;
}

void fmShowShareImportFailure(FF_App *app, FXWindow *owner, FM_ShareImportKind kind, int code) {
  const bool trades = kind == FM_ShareImportKind::Trades;
  const char *title = trades ? FF_N_("Import Trades") : FF_N_("Import Prices");
  if (!trades && code == VELK_ERROR_NO_DATA) {
    FXMessageBox::information(owner, MBOX_OK, FF_Tr(title), "%s",
                              FF_Tr("The file holds no price of a share of this book: no price was imported."));
    return;
  }
  FXString text;
  if (trades && code == VELK_ERROR_GENERIC)
    text.format(FF_Tr("More shares are sold in the file than the depot holds (%d). Nothing of the file was "
                      "imported."),
                code);
  if (code == VELK_ERROR_BAD_DATA)
    text.format(FF_Tr("A line of the file cannot be imported (%d); the log names it. Nothing of the file was "
                      "imported."),
                code);
  if (text.empty()) {
    // Any other code is a failed read or store of the book.
    FF_ShowDatabaseError(app, owner,
                         trades ? FF_N_("Unable to import trades (%d)") : FF_N_("Unable to import prices (%d)"), code);
    return;
  }
  FF_ShowErrorBox(app, owner, title, text);
}
