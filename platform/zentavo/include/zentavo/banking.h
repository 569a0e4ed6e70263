#pragma once
// The banking handle: one per process. It knows the layer's folder, the account specs
// shared by every application name, job ids, bank data and the file importers.
//
// Folder: the dataFolder given to ZV_Banking_new, else $ZENTAVO_HOME, else
// $HOME/.zentavo; created owner-only (0700) by ZV_Banking_Init. Its layout is in FORMATS.md.
#include <cstdint>

typedef struct ZV_BANKING ZV_BANKING;
typedef struct ZV_ACCOUNTSPEC ZV_ACCOUNTSPEC;
typedef struct ZV_ACCOUNTSPEC_LIST ZV_ACCOUNTSPEC_LIST;
typedef struct ZV_BANKINFO ZV_BANKINFO;
typedef struct ZV_BANKINFO_LIST ZV_BANKINFO_LIST;
typedef struct ZV_TRANSACTION ZV_TRANSACTION;
typedef struct ZV_TRANSACTION_LIST2 ZV_TRANSACTION_LIST2;
typedef struct ZV_IMEXPORTER_CONTEXT ZV_IMEXPORTER_CONTEXT;
typedef struct VELK_BUFFER VELK_BUFFER;
typedef struct VELK_GUI VELK_GUI;

// Environment variable that moves the layer's folder.
#define ZV_BANKING_HOME_ENV "ZENTAVO_HOME"

// appName names the program ("Brindor", "brindor-cli"); dataFolder NULL chooses the default
// folder; flags must be 0 → new handle, NULL for a missing or unsafe application name.
ZV_BANKING *ZV_Banking_new(const char *appName, const char *dataFolder, uint32_t flags);
// NULL is ignored; an initialised handle is finished first.
void ZV_Banking_free(ZV_BANKING *banking);

// Prepares the folder (owner-only, see FORMATS.md) → 0 or negative. Counted: each
// successful Init needs one Fini.
int ZV_Banking_Init(ZV_BANKING *banking);
// → 0, VELK_ERROR_NOT_OPEN when the handle is not initialised.
int ZV_Banking_Fini(ZV_BANKING *banking);

// Runtime settings (kept in memory for the process): any name, a value or NULL to remove
// → 0 or VELK_ERROR_INVALID. Read back with ZV_Banking_RuntimeConfig_GetCharValue (NULL when unset).
int ZV_Banking_RuntimeConfig_SetCharValue(ZV_BANKING *banking, const char *name, const char *value);
const char *ZV_Banking_RuntimeConfig_GetCharValue(const ZV_BANKING *banking, const char *name);

// Appends the layer's user data folder → 0 or negative.
int ZV_Banking_GetUserDataDir(const ZV_BANKING *banking, VELK_BUFFER *buf);
// Appends the shared data folder for name ("brindor"), creating it (0700) → 0, VELK_ERROR_NOT_OPEN when
// the handle is not initialised, VELK_ERROR_INVALID for a name that is not a plain folder name.
int ZV_Banking_GetSharedDataDir(const ZV_BANKING *banking, const char *name, VELK_BUFFER *buf);

// New list of all account specs → 0 or negative (VELK_ERROR_NOT_OPEN when not initialised).
int ZV_Banking_GetAccountSpecList(const ZV_BANKING *banking, ZV_ACCOUNTSPEC_LIST **list);
// A copy of the account spec with that unique id → 0, VELK_ERROR_NOT_FOUND when unknown,
// VELK_ERROR_NOT_OPEN when not initialised.
int ZV_Banking_GetAccountSpecByUniqueId(const ZV_BANKING *banking, uint32_t uniqueId,
                                        ZV_ACCOUNTSPEC **spec);
// Stores a copy of the account, replacing the stored account of the same unique id; one with
// id 0 first gets a fresh id (written back into the caller's record), and fresh ids never reach an id stored
// this way → 0 or negative.
int ZV_Banking_AddAccountSpec(ZV_BANKING *banking, ZV_ACCOUNTSPEC *spec);
// Removes the account spec with that id → 0, VELK_ERROR_NOT_FOUND when unknown.
int ZV_Banking_DeleteAccountSpec(ZV_BANKING *banking, uint32_t uniqueId);

// A fresh job id: persistent, shared between processes, never repeated; 0 on failure.
uint32_t ZV_Banking_ReserveJobId(ZV_BANKING *banking);
// Fills the job's local account data (country, bank code, account number, IBAN, BIC, owner
// name) and its unique account id from the account → 0, VELK_ERROR_INVALID for NULL arguments.
int ZV_Banking_FillTransactionFromAccountSpec(ZV_TRANSACTION *job, const ZV_ACCOUNTSPEC *spec);

// Runs one online session over jobs (see provider.h): each job goes, by its account spec
// and that spec's user, to the user's provider; one provider session per user. Jobs must
// have status 0 or 1; others are skipped (never sent twice). Fills ctx with the received
// account infos, statements, balances and the job results (transfers come back as type
// 256, standing-order jobs as 258, each with its id-for-application and status).
// → 0 when every user's session ran (each job's status tells its outcome); -4 when the
// user aborted: the session stops, ctx keeps what was received before, jobs not handed to
// the bank are back at 0; another negative code when a session failed (its jobs not handed
// to the bank are back at 0, or 11 when their account or user is unknown; other users'
// sessions still ran).
int ZV_Banking_SendCommands(ZV_BANKING *banking, ZV_TRANSACTION_LIST2 *jobs,
                            ZV_IMEXPORTER_CONTEXT *ctx);

// Bank information for a bank code of a country ("de" when NULL, any case; branchId is not
// used) from the bank directory (BANKDATA.md) → new bank info, NULL when unknown.
ZV_BANKINFO *ZV_Banking_GetBankInfo(const ZV_BANKING *banking, const char *country,
                                    const char *branchId, const char *bankCode);
// Appends to buf the path of the user's bank directory file of the country ("de" when NULL,
// any case), where a directory the layer does not ship goes → 1 when the country's
// directory (that file or the shipped data) knows at least one bank, 0 when it knows none,
// VELK_ERROR_INVALID without handle or buffer or for a country that is not two letters.
int ZV_Banking_GetBankDirectoryFile(const ZV_BANKING *banking, const char *country, VELK_BUFFER *buf);
// Appends to result a copy of every bank of the country's directory ("de" when NULL, any
// case) that matches the template's bank code and BIC, those of the two it sets (BICs ignore
// case, blanks and a branch "XXX") → 0 when at least one was appended, VELK_ERROR_NOT_FOUND
// when none matches, VELK_ERROR_INVALID without handle, template (or one of the two set),
// or list.
int ZV_Banking_GetBankInfoByTemplate(const ZV_BANKING *banking, const char *country,
                                     const ZV_BANKINFO *tmpl, ZV_BANKINFO_LIST *result);

// Results of ZV_Banking_CheckAccount.
enum {
  ZV_AccountCheck_Valid = 0,
  ZV_AccountCheck_Invalid = 1,      // the combination cannot be right
  ZV_AccountCheck_UnknownBank = 2,  // the bank code is malformed or not in the bank directory
  ZV_AccountCheck_Undetermined = 3, // nothing to check against
};
// Checks a bank code and account number of a country ("de" when NULL, any case; branchId is
// not used). German bank codes must be 8 digits and be in the bank directory (else unknown
// bank); account numbers must be 1 to 10 digits (else invalid) and pass the check-digit
// method the directory names for the bank. Undetermined: an empty code or number, another
// country, a bank without a method or with one the layer does not have. → a result above,
// VELK_ERROR_INVALID without a handle.
int ZV_Banking_CheckAccount(const ZV_BANKING *banking, const char *country, const char *branchId,
                            const char *bankCode, const char *accountNumber);

// Reads inFile (NULL: standard input) with the importer ("csv") and the named profile
// (NULL: "default"), looked for in profileFile when given, else among the user's and the
// shipped profiles; the transactions and balances are added to ctx → 0 or negative. On any
// failure ctx is left as it was.
int ZV_Banking_ImportFromFileLoadProfile(ZV_BANKING *banking, const char *importerName,
                                         ZV_IMEXPORTER_CONTEXT *ctx, const char *profileName,
                                         const char *profileFile, const char *inFile);
// Takes one part of a file read in parts (the function owns neither the part nor its
// transactions) → 0, or a negative code that ends the reading and is its result.
typedef int (*ZV_IMPORT_PART_FN)(ZV_IMEXPORTER_CONTEXT *part, void *userData);
// ZV_Banking_ImportFromFileLoadProfile for a file of any length: fn receives the file's
// transactions in parts, each in a context of its own freed once fn returned, the last part
// with the balances. The bookings are handed on in parts of a few thousand as they are read;
// csv and MT940 files are read piece by piece, never held whole (a camt document is parsed
// whole, as are files from standard input). A fault found after parts were handed on is
// returned all the same: the caller undoes what it did with them → 0 or negative.
int ZV_Banking_ImportFromFileInParts(ZV_BANKING *banking, const char *importerName, const char *profileName,
                                     const char *profileFile, const char *inFile, ZV_IMPORT_PART_FN fn,
                                     void *userData);
// Writes ctx to outFile (NULL: standard output) with the exporter and profile → 0 or negative.
int ZV_Banking_ExportToFileLoadProfile(ZV_BANKING *banking, const char *exporterName,
                                       ZV_IMEXPORTER_CONTEXT *ctx, const char *outFile,
                                       const char *profileName, const char *profileFile);

// Routes the layer's requests to the user (PINs, TANs, messages) through gui; Unextend
// before the handle or the GUI is freed → 0 or negative.
int ZV_Gui_Extend(VELK_GUI *gui, ZV_BANKING *banking);
int ZV_Gui_Unextend(VELK_GUI *gui);
// The GUI extended for the handle, or NULL.
VELK_GUI *ZV_Banking_GetGui(const ZV_BANKING *banking);
