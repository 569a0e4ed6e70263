#include <app/ff_importerdialog.h>

#include <cstdio>

#include <velkano/dbnode.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <zentavo/dialogs.h>
#include <zentavo/imexporter.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>

namespace {

constexpr const char *kFinishText =
    "Your file has been successfully imported.\nClick the finish button below to import the data into the "
    "application\n";

}  // namespace

zv::ContextPtr ffRunImporterDialog(FF_App *app, const char *presetName, const char *titleKey) {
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
