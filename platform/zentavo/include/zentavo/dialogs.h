#pragma once
// The layer's own dialogs, as dialog descriptions that the installed GUI runs with
// VELK_Gui_ExecDialog; the caller frees them with VELK_Dialog_free.
typedef struct ZV_BANKING ZV_BANKING;
typedef struct ZV_IMEXPORTER_CONTEXT ZV_IMEXPORTER_CONTEXT;
typedef struct VELK_DIALOG VELK_DIALOG;
typedef struct VELK_DB_NODE VELK_DB_NODE;

// Setup of banking users and their accounts: edit, add and delete users (provider, ids,
// bank code, server address, TAN method), list the TAN methods of a user's bank, fetch a
// user's accounts. Changes are stored at once. → dialog, NULL when the handle is not
// initialised. The scripted test bank (provider "testbank") is for tests and
// demonstrations: it is offered only when the environment variable ZV_BANKING_TESTBANK_ENV
// is set and not "0" (then new users start with it), or to a stored user that has it.
VELK_DIALOG *ZV_Banking_CreateSetupDialog(ZV_BANKING *banking);

#define ZV_BANKING_TESTBANK_ENV "ZENTAVO_TESTBANK"

// A wizard that imports a statement file: the file, then the importer and its profile,
// then a page with the result and finishText. presets (may be NULL) preselects the file,
// importer and profile ("file", "importer", "profile"). When the dialog ends with a
// non-zero result, ctx holds the imported data; otherwise ctx is unchanged. ctx must live
// as long as the dialog. → dialog, NULL for NULL arguments.
VELK_DIALOG *ZV_Banking_CreateImporterDialogWithPresets(ZV_BANKING *banking, ZV_IMEXPORTER_CONTEXT *ctx,
                                                        const char *finishText, VELK_DB_NODE *presets);
// Writes the dialog's current file, importer and profile into presets → 0 or negative
// (-6 for a dialog that is no importer dialog).
int ZV_Banking_ImporterDialogGatherPresets(VELK_DIALOG *dlg, VELK_DB_NODE *presets);
