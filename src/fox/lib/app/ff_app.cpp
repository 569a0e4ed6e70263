/*
 * Holds the program-wide state: it loads and saves the settings, gives access to single
 * configuration groups under a lock, and passes changes of the book and the outbox on to one
 * listener. saveSettings writes through setConfigGroup, the same path offered for other groups.
 * The signal methods call the listener directly and do nothing when there is none.
 */
#include <app/ff_app.h>

#include <engine/be_engine.h>
#include <engine/lib/book/be_account.h>
#include <update/br_update_release.h>
#include <velkano/directory.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include <app/ff_applistener.h>
#include <app/ff_logdomain.h>
#include <app/ff_settings.h>

namespace {

constexpr const char *kSettingsGroup = "main";
constexpr const char *kSettingsId = "app";

}  // namespace

// The three lists exist from here on, so loadSettings and fini can use them without a test.
FF_App::FF_App(const FXString &appName, const FXString &vendorKey)
    : FXXApp(appName, vendorKey),
      pdfViewerSpecs(FF_AppSpec_List_new()),
      emailClientSpecs(FF_AppSpec_List_new()),
      outbox(ZV_Transaction_List_new()) {}

FF_App::~FF_App() = default;

void FF_App::init(int &argc, char **argv, bool connect) {
  FXXApp::init(argc, argv, connect);
  VELK_PathManager_AddRelPath(WIDGORA_PM_LIBNAME, WIDGORA_PM_LIBNAME, WIDGORA_PM_RESSOURCES, "share/brindor",
                              VELK_PATHMANAGER_RELMODE_PREFIX);
}

void FF_App::fini() {
  FXXApp::fini();
  // Empties the outbox at shutdown, while the list itself stays until the application object is
  // destroyed.
  ZV_Transaction_List_Clear(outbox.get());
}

// May return null, which is logged here; callers still have to test for it.
VELK_CONFIGMGR *FF_App::getConfigManager() {
  VELK_CONFIGMGR *mgr = BE_GetConfigManager();
  if (mgr == nullptr) VELK_LOG_ERROR(FF_LOG_DOMAIN, "No config manager??");
  return mgr;
}

// The two program lists are handled before the first early return. If the manager or the group is
// then missing, the members set further down keep the values they had.
int FF_App::loadSettings() {
  readAppSpecs("pdfViewer", pdfViewerSpecs.get());
  writeDefaultAppSpecs(pdfViewerSpecs.get(), "pdfViewer", pdfViewerDefaults);
  readAppSpecs("emailClient", emailClientSpecs.get());
  writeDefaultAppSpecs(emailClientSpecs.get(), "emailClient", emailClientDefaults);

  VELK_CONFIGMGR *mgr = getConfigManager();
  if (mgr == nullptr) return VELK_ERROR_NOT_AVAILABLE;
  velk::DbNodePtr db = FF_ReadSettings(mgr, kSettingsGroup, kSettingsId);
  if (!db) return VELK_ERROR_GENERIC;

  const char *s = VELK_DB_GetCharValue(db.get(), "pdfViewer", 0, nullptr);
  // A missing or empty entry leaves the member alone, which matches saveSettings: it writes no
  // entry for an empty name.
  if (s && *s) pdfViewer = s;
  s = VELK_DB_GetCharValue(db.get(), "emailClient", 0, nullptr);
  if (s && *s) emailClient = s;
  cacheMaxEntries = VELK_DB_GetIntValue(db.get(), "cacheMaxEntries", 0, 10000);
  cacheMaxSize = VELK_DB_GetIntValue(db.get(), "cacheMaxSize", 0, 10485760);
  showBankAccountGraphs = VELK_DB_GetIntValue(db.get(), "showBankAccountGraphs", 0, 0) != 0;
  useAccountingTerms = VELK_DB_GetIntValue(db.get(), "useAccountingTerms", 0, 0) != 0;
  // Defaults to on, unlike the other switches here: without a stored value the password store is
  // used.
  usePasswordStore = VELK_DB_GetIntValue(db.get(), "usePasswordStore", 0, 1) != 0;
  // Reset first, so a missing entry gives 0 and not the value from before the load. A word that is
  // not recognised gives a negative number and ends as 0 too.
  acceptedMaturity = 0;
  s = VELK_DB_GetCharValue(db.get(), "acceptedMaturity", 0, nullptr);
  if (s && *s) {
    int m = BR_UpdateRelease_Maturity_fromString(s);
    acceptedMaturity = m < 0 ? 0 : m;
  }
  enableExperimentalModules = VELK_DB_GetIntValue(db.get(), "enableExperimentalModules", 0, 0) != 0;
  return 0;
}

// Builds a new group from the members and writes it in one locked step. An entry added here needs
// its counterpart in loadSettings under the same name, or it will not be read back.
int FF_App::saveSettings() {
  velk::DbNodePtr db(VELK_DB_Group_new("config"));
  const uint32_t ow = VELK_DB_FLAGS_OVERWRITE_VARS;
  if (!pdfViewer.empty()) VELK_DB_SetCharValue(db.get(), ow, "pdfViewer", pdfViewer.text());
  if (!emailClient.empty()) VELK_DB_SetCharValue(db.get(), ow, "emailClient", emailClient.text());
  VELK_DB_SetIntValue(db.get(), ow, "cacheMaxEntries", cacheMaxEntries);
  VELK_DB_SetIntValue(db.get(), ow, "cacheMaxSize", cacheMaxSize);
  VELK_DB_SetIntValue(db.get(), ow, "showBankAccountGraphs", showBankAccountGraphs ? 1 : 0);
  VELK_DB_SetIntValue(db.get(), ow, "useAccountingTerms", useAccountingTerms ? 1 : 0);
  VELK_DB_SetIntValue(db.get(), ow, "usePasswordStore", usePasswordStore ? 1 : 0);
  const char *maturity = BR_UpdateRelease_Maturity_toString(acceptedMaturity);
  // A level that has no word is stored as "stable", so the entry always has a text.
  VELK_DB_SetCharValue(db.get(), ow, "acceptedMaturity", maturity ? maturity : "stable");
  VELK_DB_SetIntValue(db.get(), ow, "enableExperimentalModules", enableExperimentalModules ? 1 : 0);

  return setConfigGroup(kSettingsGroup, kSettingsId, db.get(), true, true);
}

// The caller owns the returned node. With lock but not unlock, a successful call leaves the group
// locked, so that the caller can change the node and finish with setConfigGroup, lock false and
// unlock true. Null means failure.
VELK_DB_NODE *FF_App::getConfigGroup(const char *group, const char *subGroup, bool lock, bool unlock) {
  VELK_CONFIGMGR *mgr = getConfigManager();
  if (mgr == nullptr) return nullptr;
  if (lock && FF_LockSettings(mgr, group, subGroup) < 0) return nullptr;
  velk::DbNodePtr db = FF_ReadSettings(mgr, group, subGroup);
  if (!db) {
    // The caller gets only null and could not tell that a lock was held, so it is given back here
    // whatever unlock says.
    if (lock) FF_UnlockSettings(mgr, group, subGroup);
    return nullptr;
  }
  // If unlocking fails, the holder frees the node that was read and the caller gets null.
  if (unlock && FF_UnlockSettings(mgr, group, subGroup) < 0) return nullptr;
  return db.release();
}

// With both flags set the whole write is left to FF_WriteSettings. Otherwise the steps run singly,
// so that a lock can span several calls.
int FF_App::setConfigGroup(const char *group, const char *subGroup, VELK_DB_NODE *db, bool lock, bool unlock) {
  VELK_CONFIGMGR *mgr = getConfigManager();
  if (lock && unlock) return FF_WriteSettings(mgr, group, subGroup, db);
  int rv = lock ? FF_LockSettings(mgr, group, subGroup) : 0;
  if (rv < 0) return rv;
  rv = FF_ReplaceSettings(mgr, group, subGroup, db);
  if (rv < 0) {
    // Gives back only a lock taken in this call. One held since an earlier getConfigGroup remains,
    // and the caller has to release it.
    if (lock) FF_UnlockSettings(mgr, group, subGroup);
    return rv;
  }
  return unlock ? FF_UnlockSettings(mgr, group, subGroup) : 0;
}

FXColor FF_App::getAccountTypeColor(uint32_t accountType) const {
  switch (BE_AccountType_GetGroup((int)accountType)) {
  case 0: return assetColor;
  case 1: return liabilityColor;
  case 2: return equityColor;
  case 3: return incomeColor;
  case 4: return expenseColor;
  // A type outside the five groups gets opaque white.
  default: return 0xffffffff;
  }
}

void FF_App::signalBookOpened(BE_BOOK *b) {
  if (listener) listener->bookOpened(b);
}

void FF_App::signalBookClosing() {
  if (listener) listener->bookClosing();
}

void FF_App::signalBookClosed() {
  if (listener) listener->bookClosed();
}

void FF_App::signalTableChanged(int tableType) {
  if (listener) listener->tableChanged(tableType);
}

// Lends the listener the touched records for the length of one notification. The pointer refers to
// the caller's object, which needs to live only until this returns.
void FF_App::signalRecordsChanged(const FF_TouchedRecords &touched) {
  const FF_TouchedRecords *former = touchedRecords;
  touchedRecords = &touched;
  signalTableChanged(0);
  // Puts back the former pointer, not null, so calls can nest: if a listener handling A signals B,
  // A is current again once B is done.
  touchedRecords = former;
}

void FF_App::signalOutboxChanged() {
  if (listener) listener->outboxChanged();
}

// Returns only when the listener has finished, so a caller that signals first can rely on its
// preparations being done.
void FF_App::signalBeforeOnlineSession() {
  if (listener) listener->beforeOnlineSession();
}
