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
#include <utility>
#include <vector>

namespace {

// Builds a three-page import wizard and drives it through one signal handler. Leaving the file
// page checks the file and picks an importer from its content or extension; leaving the format
// page reads the file into a context the dialog holds; finishing adds that context to the
// caller's. The combo boxes yield only an index, so the lists they were filled from must keep the
// same order. Presets fill the widgets before the dialog is shown and can be gathered from them
// again for the next run.
const char *dialogName = "zv_importer";

// The combo boxes show what importers and profiles read; the dialog keeps their names.
struct ImporterDialog {
  ZV_BANKING *banking = nullptr;
  // Belongs to the caller and is written only on Finish, so it must live until then; a wizard that
  // is left earlier does not change it.
  ZV_IMEXPORTER_CONTEXT *ctx = nullptr;
  std::vector<zv::ImportChoice> profiles;  // those of the chosen importer, in list order
  zv::ContextPtr imported;                 // read on leaving the format page
};

void freeData(void *data) {
  delete static_cast<ImporterDialog *>(data);
}

ImporterDialog *dataOf(VELK_DIALOG *dlg) {
  // The name is compared before the cast, because the user data of any other dialog would be of
  // another type.
  if (dlg == nullptr || std::string(VELK_Dialog_GetName(dlg)) != dialogName)
    return nullptr;
  return static_cast<ImporterDialog *>(VELK_Dialog_GetUserData(dlg));
}

std::string format(const char *fmt, const std::string &a, int b = 0) {
  // The result is cut at 1023 characters. fmt takes a as its first argument and b as its second; a
  // fmt without a %d simply leaves b unused.
  char text[1024];
  snprintf(text, sizeof(text), fmt, a.c_str(), b);
  return text;
}

// The name of the chosen entry of choices, shown in the combo in that order; NULL for none.
const char *chosenName(VELK_DIALOG *dlg, const char *combo, const std::vector<zv::ImportChoice> &choices) {
  const int index = VELK_Dialog_GetWidgetValue(dlg, combo, 0);
  // The returned pointer is into choices, so it holds only while that list is unchanged; a
  // profile's name is gone after the next fillProfiles().
  return index >= 0 && index < int(choices.size()) ? choices[size_t(index)].name.c_str() : nullptr;
}

const char *chosenImporter(VELK_DIALOG *dlg) { return chosenName(dlg, "importer", zv::importerChoices()); }

// Index of the entry named name (case ignored) among choices, or -1.
int choiceIndex(const std::vector<zv::ImportChoice> &choices, const char *name) {
  // A NULL name ends the loop before its first step, so an absent preset or an unrecognised file
  // can be passed in directly and gives -1.
  for (size_t i = 0; name && i < choices.size(); i++)
    if (zv::equalsIgnoreCase(choices[i].name, name))
      return int(i);
  return -1;
}

bool readableFile(const std::string &path) {
  struct stat st;
  // stat() follows links, so a link to a regular file passes while a directory or a pipe does not.
  // The answer holds for this moment only, as the import opens the path again later.
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), R_OK) == 0;
}

// The importer a statement file asks for by its content, else by its name's extension:
// "camt" for XML, "swift" for MT940/MT942 fields (":20:", a "{1:" header), "csv" for a .csv
// name; NULL when neither tells.
const char *importerOfFile(const std::string &path) {
  std::string head(4096, '\0');
  if (FILE *f = fopen(path.c_str(), "rb")) {
    // Cut to the bytes really read, so that a file shorter than 4096 bytes leaves no zero bytes in
    // the text searched below.
    head.resize(fread(head.data(), 1, head.size(), f));
    fclose(f);
  } else {
    // A file that cannot be opened is still judged by its extension.
    head.clear();
  }
  // Skips blanks and the three bytes of a UTF-8 byte order mark, which would otherwise hide the
  // opening characters from the comparisons.
  const size_t start = head.find_first_not_of(" \t\r\n\xef\xbb\xbf");
  if (start != std::string::npos) {
    // Content goes before the name: a file called "x.csv" that begins with "<?xml" gives "camt".
    if (head.compare(start, 5, "<?xml") == 0 || head.compare(start, 9, "<Document") == 0) return "camt";
    // The search for a line starting with ":20:" also finds MT940 text behind other leading lines,
    // as in "ABC\r\n:20:X".
    if (head.compare(start, 4, ":20:") == 0 || head.compare(start, 3, "{1:") == 0 ||
        head.find("\n:20:") != std::string::npos)
      return "swift";
  }
  // The last dot counts only when no slash follows it: "/data.d/file" has no extension, while
  // "/data.d/file.STA" gives ".STA", which matches ".sta" since case is ignored.
  const size_t dot = path.find_last_of('.');
  const std::string ext = dot == std::string::npos || path.find('/', dot) != std::string::npos ? "" : path.substr(dot);
  for (const char *swift : {".sta", ".mt940", ".940", ".mt942", ".942"})
    if (zv::equalsIgnoreCase(ext, swift)) return "swift";
  if (zv::equalsIgnoreCase(ext, ".xml")) return "camt";
  if (zv::equalsIgnoreCase(ext, ".csv")) return "csv";
  return nullptr;
}

// Reads the file with the chosen importer and profile → 0, or negative with the reason
// shown on the format page.
int importFile(VELK_DIALOG *dlg, ImporterDialog &d) {
  const char *file = VELK_Dialog_GetWidgetText(dlg, "file");
  const char *importer = chosenImporter(dlg);
  const char *profile = chosenName(dlg, "profile", d.profiles);
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  std::string reason;
  int rv = zv::importFromFile(d.banking, importer, ctx.get(), profile, nullptr, file, &reason);
  if (rv < 0) {
    // The profile as the list shows it; the fault in the file, when known, tells the user
    // more than the code, which then follows the words.
    const int index = VELK_Dialog_GetWidgetValue(dlg, "profile", 0);
    const std::string shown = index >= 0 && index < int(d.profiles.size()) ? d.profiles[size_t(index)].description : "";
    // The reason is joined on after format() has run, so the limit of its buffer does not cut it.
    const std::string status =
        reason.empty()
            ? format("The file could not be read with the profile \"%s\": it does not have the form the profile "
                     "reads (error %d).",
                     shown, rv)
            : format("The file could not be read with the profile \"%s\": ", shown) + reason + ".";
    VELK_Dialog_SetWidgetText(dlg, "formatStatus", status.c_str());
    return rv;
  }
  int accounts = 0, transactions = 0, balances = 0;
  for (ZV_IMEXPORTER_ACCOUNTINFO *i = ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()); i;
       i = ZV_ImExporterAccountInfo_List_Next(i)) {
    accounts++;
    // Only these types add to the total. A type missing here would make a file that holds nothing
    // else count as empty.
    for (int type : {ZV_Transaction_TypeStatement, ZV_Transaction_TypeTransfer, ZV_Transaction_TypeStandingOrder,
                     ZV_Transaction_TypeSecurity})
      transactions += ZV_ImExporterAccountInfo_GetTransactionCount(i, type, 0);
    balances += int(ZV_Balance_List_GetCount(ZV_ImExporterAccountInfo_GetBalanceList(i)));
  }
  // Accounts alone are not enough: one account with no transactions and no balances is refused,
  // while a single balance without transactions passes.
  if (transactions == 0 && balances == 0) {
    VELK_Dialog_SetWidgetText(dlg, "formatStatus", "The file holds nothing to import with this profile.");
    return VELK_ERROR_NO_DATA;
  }
  char result[256];
  // Each noun follows its own number, as in "1 transaction and 2 balances of 1 account were read."
  snprintf(result, sizeof(result), "%d %s and %d %s of %d %s were read.", transactions,
           transactions == 1 ? "transaction" : "transactions", balances, balances == 1 ? "balance" : "balances",
           accounts, accounts == 1 ? "account" : "accounts");
  VELK_Dialog_SetWidgetText(dlg, "result", result);
  VELK_Dialog_SetWidgetText(dlg, "formatStatus", "");
  // Stored as the last step, so every earlier return leaves d.imported empty and Finish has
  // nothing to add.
  d.imported = std::move(ctx);
  return 0;
}

// The profiles of the chosen importer; the one named wanted is chosen, else "default",
// else the first.
void fillProfiles(VELK_DIALOG *dlg, ImporterDialog &d, const char *wanted) {
  const char *importer = chosenImporter(dlg);
  // The combo's entries and d.profiles are replaced together, because chosenName() uses the
  // combo's index to look up the name in d.profiles.
  VELK_Dialog_ClearWidgetChoices(dlg, "profile");
  d.profiles = importer ? zv::profileChoices(d.banking, importer, true) : std::vector<zv::ImportChoice>();
  for (const zv::ImportChoice &profile : d.profiles)
    VELK_Dialog_AddWidgetChoice(dlg, "profile", profile.description.c_str());
  // A NULL or unknown wanted gives -1 and falls back to "default", then to index 0. If the list is
  // empty, chosenName() turns whatever index the combo reports into NULL.
  int index = choiceIndex(d.profiles, wanted);
  if (index < 0)
    index = choiceIndex(d.profiles, "default");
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
      // Clears the message an earlier, refused path may have left.
      VELK_Dialog_SetWidgetText(dlg, "fileStatus", "");
      // The importer the file asks for is offered, whatever the last import used.
      const int wanted = choiceIndex(zv::importerChoices(), importerOfFile(file));
      // An unrecognised file gives -1 and keeps the current importer. The profiles are refilled
      // only when the importer changes, so coming back through this page with the same kind of
      // file keeps the profile the user picked.
      if (wanted >= 0 && wanted != VELK_Dialog_GetWidgetValue(dlg, "importer", -1)) {
        VELK_Dialog_SetWidgetValue(dlg, "importer", wanted);
        fillProfiles(dlg, *d, nullptr);
      }
    } else if (page == "formatPage") {
      // Dropped before the new attempt, so that a failed read cannot leave the bookings of an
      // earlier file for Finish to add.
      d->imported.reset();
      return importFile(dlg, *d);
    }
    return 0;
  case VELK_DialogSignal_ValueChanged:
    // For this signal the sender is a widget, so page holds the combo's name here. A new importer
    // makes the old profile list invalid.
    if (page == "importer")
      fillProfiles(dlg, *d, nullptr);
    return 0;
  case VELK_DialogSignal_Finish:
    // Nothing is held when no read has succeeded or when an earlier Finish has already passed it
    // on.
    if (!d->imported)
      return VELK_ERROR_NO_DATA;
    ZV_ImExporterContext_AddContext(d->ctx, d->imported.get());
    // Emptied at once, so a second Finish cannot add the same bookings again.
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
  // Only the importer is set here; the preset profile has to wait for fillProfiles(), since its
  // list depends on this choice. A missing or unknown name leaves the combo as it is.
  const int importer = choiceIndex(zv::importerChoices(), VELK_DB_GetCharValue(presets, "importer", 0, nullptr));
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
  // onSignal() compares the sender with these page names, and the other functions find the widgets
  // by theirs, so a name changed here must change there too.
  VELK_Dialog_AddWidget(d, nullptr, VELK_DialogWidget_Page, "filePage", "Statement File", 0);
  VELK_Dialog_AddWidget(d, "filePage", VELK_DialogWidget_Label, "fileHelp", "Path of the file to import:", 0);
  VELK_Dialog_AddWidget(d, "filePage", VELK_DialogWidget_TextField, "file", "", VELK_DIALOG_WIDGET_FLAGS_FILENAME);
  VELK_Dialog_AddWidget(d, "filePage", VELK_DialogWidget_Label, "fileStatus", "", 0);
  VELK_Dialog_AddWidget(d, nullptr, VELK_DialogWidget_Page, "formatPage", "File Format", 0);
  VELK_Dialog_AddWidget(d, "formatPage", VELK_DialogWidget_Label, "importerLabel", "Importer:", 0);
  VELK_Dialog_AddWidget(d, "formatPage", VELK_DialogWidget_ComboBox, "importer", nullptr, 0);
  // Added in the order of importerChoices(), since chosenImporter() and applyPresets() use the
  // index in that list as the combo's value.
  for (const zv::ImportChoice &importer : zv::importerChoices())
    VELK_Dialog_AddWidgetChoice(d, "importer", importer.description.c_str());
  VELK_Dialog_AddWidget(d, "formatPage", VELK_DialogWidget_Label, "profileLabel", "Profile:", 0);
  // Only the chosen importer's profiles: another importer's would be refused on reading.
  VELK_Dialog_AddWidget(d, "formatPage", VELK_DialogWidget_ComboBox, "profile", nullptr, 0);
  VELK_Dialog_AddWidget(d, "formatPage", VELK_DialogWidget_Label, "formatStatus", "", 0);
  VELK_Dialog_AddWidget(d, nullptr, VELK_DialogWidget_Page, "finishPage", "Import", 0);
  VELK_Dialog_AddWidget(d, "finishPage", VELK_DialogWidget_Label, "result", "", 0);
  VELK_Dialog_AddWidget(d, "finishPage", VELK_DialogWidget_Label, "finishText", finishText ? finishText : "", 0);
  // Must come before fillProfiles(), which reads the importer combo to decide which profiles to
  // list.
  applyPresets(d, presets);
  fillProfiles(d, *data, presets ? VELK_DB_GetCharValue(presets, "profile", 0, nullptr) : nullptr);
  // Set only after the combos have their values, so that changes made above do not reach
  // onSignal() while the dialog has no user data yet.
  VELK_Dialog_SetSignalHandler(d, onSignal);
  // Ownership passes from the unique_ptr to the dialog here, with freeData() to delete it; data
  // must not be used after this.
  VELK_Dialog_SetOwnedUserData(d, data.release(), freeData);
  return dlg.release();
}

int ZV_Banking_ImporterDialogGatherPresets(VELK_DIALOG *dlg, VELK_DB_NODE *presets) {
  if (dataOf(dlg) == nullptr || presets == nullptr)
    return VELK_ERROR_INVALID;
  const char *file = VELK_Dialog_GetWidgetText(dlg, "file");
  int rv = VELK_DB_SetCharValue(presets, VELK_DB_FLAGS_OVERWRITE_VARS, "file", file ? file : "");
  const ImporterDialog *d = dataOf(dlg);
  // The names are stored rather than the indexes, so presets still fit when a list changes its
  // order. After a failed write the rest is skipped, and values written before it stay in presets.
  for (auto [combo, choice] : {std::pair{"importer", chosenImporter(dlg)},
                               std::pair{"profile", chosenName(dlg, "profile", d->profiles)}})
    if (rv == 0)
      rv = VELK_DB_SetCharValue(presets, VELK_DB_FLAGS_OVERWRITE_VARS, combo, choice ? choice : "");
  return rv;
}
