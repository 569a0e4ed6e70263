// The importer dialog: a wizard that reads a statement file with a chosen importer and
// profile into a result context, with presets for the next run.
#include "banking_internal.h"
#include "common.h"
#include "csv_profile.h"

#include <zentavo/dialogs.h>
#include <zentavo/holders.h>

#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/gui_file_field.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

const char *dialogName = "zv_importer";
const char *importers[] = {"csv", "swift", "camt"};

struct ImporterDialog {
  ZV_BANKING *banking = nullptr;
  ZV_IMEXPORTER_CONTEXT *ctx = nullptr;
  zv::ContextPtr imported;  // read on leaving the format page
};

void freeData(void *data) {
  delete static_cast<ImporterDialog *>(data);
}

ImporterDialog *dataOf(VELK_DIALOG *dlg) {
  if (dlg == nullptr || std::string(VELK_Dialog_GetName(dlg)) != dialogName)
    return nullptr;
  return static_cast<ImporterDialog *>(VELK_Dialog_GetUserData(dlg));
}

std::string format(const char *fmt, const std::string &a, int b = 0) {
  char text[1024];
  snprintf(text, sizeof(text), fmt, a.c_str(), b);
  return text;
}

const char *choiceText(VELK_DIALOG *dlg, const char *combo) {
  return VELK_Dialog_GetChoice(dlg, combo, VELK_Dialog_GetWidgetValue(dlg, combo, 0));
}

bool readableFile(const std::string &path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), R_OK) == 0;
}

// Reads the file with the chosen importer and profile → 0, or negative with the reason
// shown on the format page.
int importFile(VELK_DIALOG *dlg, ImporterDialog &d) {
  const char *file = VELK_Dialog_GetWidgetText(dlg, "file");
  const char *importer = choiceText(dlg, "importer");
  const char *profile = choiceText(dlg, "profile");
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  std::string reason;
  int rv = zv::importFromFile(d.banking, importer, ctx.get(), profile, nullptr, file, &reason);
  if (rv < 0) {
    // The fault in the file, when known, tells the user more than the code.
    const std::string status =
        reason.empty() ? format("The file could not be read with the profile \"%s\" (%d).", profile ? profile : "", rv)
                       : format("The file could not be read with the profile \"%s\": ", profile ? profile : "") +
                             reason + ".";
    VELK_Dialog_SetWidgetText(dlg, "formatStatus", status.c_str());
    return rv;
  }
  int accounts = 0, transactions = 0, balances = 0;
  for (ZV_IMEXPORTER_ACCOUNTINFO *i = ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()); i;
       i = ZV_ImExporterAccountInfo_List_Next(i)) {
    accounts++;
    for (int type : {ZV_Transaction_TypeStatement, ZV_Transaction_TypeTransfer, ZV_Transaction_TypeStandingOrder,
                     ZV_Transaction_TypeSecurity})
      transactions += ZV_ImExporterAccountInfo_GetTransactionCount(i, type, 0);
    balances += int(ZV_Balance_List_GetCount(ZV_ImExporterAccountInfo_GetBalanceList(i)));
  }
  if (transactions == 0 && balances == 0) {
    VELK_Dialog_SetWidgetText(dlg, "formatStatus", "The file holds nothing to import with this profile.");
    return VELK_ERROR_NO_DATA;
  }
  char result[256];
  snprintf(result, sizeof(result), "%d %s and %d %s of %d %s were read.", transactions,
           transactions == 1 ? "transaction" : "transactions", balances, balances == 1 ? "balance" : "balances",
           accounts, accounts == 1 ? "account" : "accounts");
  VELK_Dialog_SetWidgetText(dlg, "result", result);
  VELK_Dialog_SetWidgetText(dlg, "formatStatus", "");
  d.imported = std::move(ctx);
  return 0;
}

// Index of name among the combo's choices (case ignored), or -1.
int choiceIndex(VELK_DIALOG *dlg, const char *combo, const char *name) {
  for (int i = 0; name && i < VELK_Dialog_GetChoiceCount(dlg, combo); i++)
    if (zv::equalsIgnoreCase(VELK_Dialog_GetChoice(dlg, combo, i), name))
      return i;
  return -1;
}

// The profiles of the chosen importer; the one named wanted is chosen, else "default",
// else the first.
void fillProfiles(VELK_DIALOG *dlg, ZV_BANKING *banking, const char *wanted) {
  const char *importer = choiceText(dlg, "importer");
  VELK_Dialog_ClearWidgetChoices(dlg, "profile");
  if (importer != nullptr)
    for (const std::string &name : zv::profileNames(banking, importer, true))
      if (choiceIndex(dlg, "profile", name.c_str()) < 0)
        VELK_Dialog_AddWidgetChoice(dlg, "profile", name.c_str());
  int index = choiceIndex(dlg, "profile", wanted);
  if (index < 0)
    index = choiceIndex(dlg, "profile", "default");
  VELK_Dialog_SetWidgetValue(dlg, "profile", index < 0 ? 0 : index);
}

int onSignal(VELK_DIALOG *dlg, VELK_DIALOG_SIGNAL signal, const char *sender) {
  ImporterDialog *d = dataOf(dlg);
  if (d == nullptr)
    return VELK_ERROR_INVALID;
  std::string page = sender ? sender : "";
  switch (signal) {
  case VELK_DialogSignal_Next:
    if (page == "filePage") {
      std::string file = VELK_Dialog_GetWidgetText(dlg, "file") ? VELK_Dialog_GetWidgetText(dlg, "file") : "";
      if (!readableFile(file)) {
        VELK_Dialog_SetWidgetText(dlg, "fileStatus", format("The file \"%s\" cannot be read.", file).c_str());
        return VELK_ERROR_NOT_FOUND;
      }
      VELK_Dialog_SetWidgetText(dlg, "fileStatus", "");
    } else if (page == "formatPage") {
      d->imported.reset();
      return importFile(dlg, *d);
    }
    return 0;
  case VELK_DialogSignal_ValueChanged:
    if (page == "importer")
      fillProfiles(dlg, d->banking, nullptr);
    return 0;
  case VELK_DialogSignal_Finish:
    if (!d->imported)
      return VELK_ERROR_NO_DATA;
    ZV_ImExporterContext_AddContext(d->ctx, d->imported.get());
    d->imported.reset();
    return 0;
  default:
    return 0;
  }
}


void applyPresets(VELK_DIALOG *dlg, VELK_DB_NODE *presets) {
  if (presets == nullptr)
    return;
  const char *file = VELK_DB_GetCharValue(presets, "file", 0, nullptr);
  if (file != nullptr)
    VELK_Dialog_SetWidgetText(dlg, "file", file);
  const int importer = choiceIndex(dlg, "importer", VELK_DB_GetCharValue(presets, "importer", 0, nullptr));
  if (importer >= 0)
    VELK_Dialog_SetWidgetValue(dlg, "importer", importer);
}

}  // namespace

VELK_DIALOG *ZV_Banking_CreateImporterDialogWithPresets(ZV_BANKING *banking, ZV_IMEXPORTER_CONTEXT *ctx,
                                                        const char *finishText, VELK_DB_NODE *presets) {
  if (banking == nullptr || ctx == nullptr)
    return nullptr;
  auto data = std::make_unique<ImporterDialog>();
  data->banking = banking;
  data->ctx = ctx;
  velk::DialogPtr dlg(VELK_Dialog_new(dialogName));
  VELK_DIALOG *d = dlg.get();
  VELK_Dialog_SetFlags(d, VELK_DIALOG_FLAGS_WIZARD);
  VELK_Dialog_SetWidgetText(d, "", "Import");
  VELK_Dialog_AddWidget(d, nullptr, VELK_DialogWidget_Page, "filePage", "Statement File", 0);
  VELK_Dialog_AddWidget(d, "filePage", VELK_DialogWidget_Label, "fileHelp", "Path of the file to import:", 0);
  VELK_Dialog_AddWidget(d, "filePage", VELK_DialogWidget_TextField, "file", "", VELK_DIALOG_WIDGET_FLAGS_FILENAME);
  VELK_Dialog_AddWidget(d, "filePage", VELK_DialogWidget_Label, "fileStatus", "", 0);
  VELK_Dialog_AddWidget(d, nullptr, VELK_DialogWidget_Page, "formatPage", "File Format", 0);
  VELK_Dialog_AddWidget(d, "formatPage", VELK_DialogWidget_Label, "importerLabel", "Importer:", 0);
  VELK_Dialog_AddWidget(d, "formatPage", VELK_DialogWidget_ComboBox, "importer", nullptr, 0);
  for (const char *importer : importers)
    VELK_Dialog_AddWidgetChoice(d, "importer", importer);
  VELK_Dialog_AddWidget(d, "formatPage", VELK_DialogWidget_Label, "profileLabel", "Profile:", 0);
  // Only the chosen importer's profiles: another importer's would be refused on reading.
  VELK_Dialog_AddWidget(d, "formatPage", VELK_DialogWidget_ComboBox, "profile", nullptr, 0);
  VELK_Dialog_AddWidget(d, "formatPage", VELK_DialogWidget_Label, "formatStatus", "", 0);
  VELK_Dialog_AddWidget(d, nullptr, VELK_DialogWidget_Page, "finishPage", "Import", 0);
  VELK_Dialog_AddWidget(d, "finishPage", VELK_DialogWidget_Label, "result", "", 0);
  VELK_Dialog_AddWidget(d, "finishPage", VELK_DialogWidget_Label, "finishText", finishText ? finishText : "", 0);
  applyPresets(d, presets);
  fillProfiles(d, banking, presets ? VELK_DB_GetCharValue(presets, "profile", 0, nullptr) : nullptr);
  VELK_Dialog_SetSignalHandler(d, onSignal);
  VELK_Dialog_SetOwnedUserData(d, data.release(), freeData);
  return dlg.release();
}

int ZV_Banking_ImporterDialogGatherPresets(VELK_DIALOG *dlg, VELK_DB_NODE *presets) {
  if (dataOf(dlg) == nullptr || presets == nullptr)
    return VELK_ERROR_INVALID;
  const char *file = VELK_Dialog_GetWidgetText(dlg, "file");
  int rv = VELK_DB_SetCharValue(presets, VELK_DB_FLAGS_OVERWRITE_VARS, "file", file ? file : "");
  for (const char *combo : {"importer", "profile"}) {
    const char *choice = choiceText(dlg, combo);
    if (rv == 0)
      rv = VELK_DB_SetCharValue(presets, VELK_DB_FLAGS_OVERWRITE_VARS, combo, choice ? choice : "");
  }
  return rv;
}
