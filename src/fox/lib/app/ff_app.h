#pragma once
// The GUI program's application object: the toolkit application and the hub through which
// windows, dialogs and module pages reach the open book, the banking handle, the settings,
// the external-application specs and the change broadcast to the modules.
#include <cstdint>

#include <fx.h>
#include <velkano/configmgr.h>
#include <velkano/dbnode.h>
#include <widgora/app.h>
#include <zentavo/banking.h>
#include <zentavo/holders.h>
#include <zentavo/transaction.h>

#include <app/ff_appspec.h>

typedef struct BE_BOOK BE_BOOK;
typedef struct BE_ACCOUNT BE_ACCOUNT;
typedef struct BE_ACCOUNT_TREE BE_ACCOUNT_TREE;
typedef struct BE_COMMODITY BE_COMMODITY;
typedef struct BE_COMMODITY_LIST BE_COMMODITY_LIST;
typedef struct BE_DBCONFLICT_LIST BE_DBCONFLICT_LIST;
typedef struct BE_PARTNER BE_PARTNER;
typedef struct BE_TRANSACTION BE_TRANSACTION;
class FF_AppListener;
class FF_TouchedRecords;

// One built-in external-application spec: name, candidate program files separated by TAB,
// argument template.
struct FF_AppSpecDefault {
  const char *name;
  const char *candidates;
  const char *arguments;
};

class FF_App : public FXXApp {
public:
  FF_App(const FXString &appName, const FXString &vendorKey);
  ~FF_App() override;

  // Opens the display (the toolkit takes its options out of argv) and registers the
  // resource folder of the extension widgets.
  void init(int &argc, char **argv, bool connect = true) override;
  // Clears the outbox: queued online-banking jobs never outlive the program.
  void fini() override;
  // The engine's settings store; logs and answers NULL when there is none.
  VELK_CONFIGMGR *getConfigManager() override;

  // Settings group "main"/"app".
  int loadSettings();
  int saveSettings();
  // A copy of a settings group that the caller frees, NULL on failure.
  VELK_DB_NODE *getConfigGroup(const char *group, const char *subGroup, bool lock, bool unlock);
  // Replaces a settings group by db (which stays the caller's) → 0 or negative.
  int setConfigGroup(const char *group, const char *subGroup, VELK_DB_NODE *db, bool lock, bool unlock);

  BE_BOOK *getBook() const { return book; }
  void setBook(BE_BOOK *b) {
    book = b;
    bookGeneration++;
  }
  // Counts the books opened and closed: an edit that began under one number and finds
  // another began on a book that is gone (its records belong to no open book).
  uint64_t getBookGeneration() const { return bookGeneration; }
  // Who hears the change broadcast below (the module manager); NULL for nobody.
  FF_AppListener *getListener() const { return listener; }
  void setListener(FF_AppListener *l) { listener = l; }
  ZV_BANKING *getBanking() const { return banking; }
  void setBanking(ZV_BANKING *b) { banking = b; }
  bool getRestartRequested() const { return restartRequested; }
  void setRestartRequested(bool b) { restartRequested = b; }

  FXColor getAssetColor() const { return assetColor; }
  FXColor getLiabilityColor() const { return liabilityColor; }
  FXColor getEquityColor() const { return equityColor; }
  FXColor getIncomeColor() const { return incomeColor; }
  FXColor getExpenseColor() const { return expenseColor; }
  // The colour of the account type's group; 0xffffffff for a type outside the five groups.
  FXColor getAccountTypeColor(uint32_t accountType) const;

  bool getUseAccountingTerms() const { return useAccountingTerms; }
  bool getShowBankAccountGraphs() const { return showBankAccountGraphs; }
  void setShowBankAccountGraphs(bool b) { showBankAccountGraphs = b; }
  FF_APPSPEC_LIST *getPdfViewerSpecs() const { return pdfViewerSpecs.get(); }
  const FXString &getPdfViewer() const { return pdfViewer; }
  void setPdfViewer(const FXString &s) { pdfViewer = s; }
  FF_APPSPEC_LIST *getEmailClientSpecs() const { return emailClientSpecs.get(); }
  const FXString &getEmailClient() const { return emailClient; }
  void setEmailClient(const FXString &s) { emailClient = s; }
  int getCacheMaxEntries() const { return cacheMaxEntries; }
  void setCacheMaxEntries(int i) { cacheMaxEntries = i; }
  int getCacheMaxSize() const { return cacheMaxSize; }
  void setCacheMaxSize(int i) { cacheMaxSize = i; }
  bool getUsePasswordStore() const { return usePasswordStore; }
  void setUsePasswordStore(bool b) { usePasswordStore = b; }
  int getAcceptedMaturity() const { return acceptedMaturity; }
  void setAcceptedMaturity(int i) { acceptedMaturity = i; }
  bool getEnableExperimentalModules() const { return enableExperimentalModules; }
  void setEnableExperimentalModules(bool b) { enableExperimentalModules = b; }
  // The online-banking outbox: the jobs queued for the next online session (flows/ff_outbox.h
  // queues, cancels and sends them).
  ZV_TRANSACTION_LIST *getOutbox() const { return outbox.get(); }

  // Change broadcast to the listener (the module manager hands it to every module, in
  // registration order); nothing happens while no listener is set.
  void signalBookOpened(BE_BOOK *book);
  void signalBookClosing();
  void signalBookClosed();
  // A BE_BOOK_TABLE_TYPE number, 0 for every table.
  void signalTableChanged(int tableType);
  // signalTableChanged(0) for a change whose records are known: while it is broadcast,
  // getTouchedRecords() names them, so that a page showing few of them may follow those alone.
  void signalRecordsChanged(const FF_TouchedRecords &touched);
  // The records of the change being broadcast; NULL when they are not known.
  const FF_TouchedRecords *getTouchedRecords() const { return touchedRecords; }
  void signalOutboxChanged();
  void signalBeforeOnlineSession();

  // External applications of a kind ("pdfViewer", "emailClient").
  // Adds the application entries of the entry files of a kind → 0, or VELK_ERROR_NOT_FOUND without files.
  int readAppSpecs(const char *kind, FF_APPSPEC_LIST *list);
  // Adds and writes the built-in defaults (ended by an entry with a NULL name) that are
  // missing from the list and whose program exists.
  void writeDefaultAppSpecs(FF_APPSPEC_LIST *list, const char *kind, const FF_AppSpecDefault *defaults);
  // Starts the program of the named spec on fileName with the variables of vars (may be
  // NULL) → 0 or negative; every failure is shown in a message box.
  int startApp(FF_APPSPEC_LIST *list, const FXString &name, const char *fileName, VELK_DB_NODE *vars);
  int startPdfViewer(const char *fileName, VELK_DB_NODE *vars);
  int startEmailClient(const char *fileName, VELK_DB_NODE *vars);

  // Account helpers (tree: the caller's current account tree of the open book; lock
  // true unless the caller holds the book's edit). Stores account in the table of
  // tableType with its opening balance → 0, VELK_ERROR_NOT_OPEN without a book, or negative.
  int addAccountWithOpeningBalance(FXWindow *owner, BE_ACCOUNT_TREE *tree, int tableType, BE_ACCOUNT *account,
                                   bool lock);
  // The book's main currency (the primary currency of its first top-level account that has
  // one, BE_Account_Tree_GetMainCommodityId); 0 without book, accounts or a readable tree.
  uint32_t getMainCommodityId() const;
  // The first account of the kind, created (and announced) when missing; it belongs to
  // tree. NULL on error.
  BE_ACCOUNT *getOrCreateCashAccount(FXWindow *owner, BE_ACCOUNT_TREE *tree, const BE_COMMODITY *commodity, bool lock);
  BE_ACCOUNT *getOrCreateReceivableAccount(FXWindow *owner, BE_ACCOUNT_TREE *tree, const BE_PARTNER *partner,
                                           bool lock);
  BE_ACCOUNT *getOrCreatePayableAccount(FXWindow *owner, BE_ACCOUNT_TREE *tree, const BE_PARTNER *partner, bool lock);

  // Transaction checks: every split has an account, and the splits of each commodity sum
  // to zero. quiet suppresses the "Input Error" boxes (read errors are always shown).
  bool checkSplits(FXWindow *owner, BE_ACCOUNT_TREE *tree, BE_COMMODITY_LIST *commodities, const BE_TRANSACTION *t,
                   bool quiet);
  bool checkTransaction(FXWindow *owner, const BE_TRANSACTION *t, bool quiet);

  // Deletion of a record with everything the user's conflict solutions touch, in one edit
  // → true when committed; false after an error (shown) or when the user aborted.
  // The tables whose records can be deleted so are listed in ff_app_delete.cpp.
  bool deleteRecord(int tableType, uint32_t id);
  bool deleteAccount(uint32_t id);
  bool deleteBankAccount(uint32_t id);
  bool deleteJob(uint32_t id);
  bool deleteTask(uint32_t id);
  // The same after the user answered the table's question "Delete ..." with Yes; after the
  // commit every table the deletion may have changed is broadcast.
  bool askAndDeleteRecord(FXWindow *owner, int tableType, uint32_t id);
  // The conflicts of an operation on a record, shown and resolved → 0,
  // VELK_ERROR_USER_ABORTED, or negative.
  int resolveDeleteConflicts(const FXString &title, const FXString &text, int operation, int tableType, uint32_t id);
  // Lets the user choose solutions pass by pass and carries them out; takes over conflicts
  // → 0, VELK_ERROR_USER_ABORTED, or the engine's code.
  int presentConflictList(const FXString &title, const FXString &text, BE_DBCONFLICT_LIST *conflicts);

  // The built-in defaults of each kind.
  static const FF_AppSpecDefault *defaultPdfViewers();
  static const FF_AppSpecDefault *defaultEmailClients();
  // The defaults loadSettings writes, the built-in ones unless others are handed in (a
  // test's own programs, so that the result does not depend on what the host has installed).
  void setDefaultAppSpecs(const FF_AppSpecDefault *pdfViewers, const FF_AppSpecDefault *emailClients) {
    pdfViewerDefaults = pdfViewers;
    emailClientDefaults = emailClients;
  }

private:
  BE_ACCOUNT *getOrCreateTopAccount(BE_ACCOUNT_TREE *tree, uint32_t type, const char *name, const char *description,
                                    uint32_t commodityId, bool lock);
  BE_ACCOUNT *getOrCreatePartnerAccount(FXWindow *owner, BE_ACCOUNT_TREE *tree, const BE_PARTNER *partner, bool payable,
                                        bool lock);

  bool restartRequested = false;
  BE_BOOK *book = nullptr;
  uint64_t bookGeneration = 0;
  FF_AppListener *listener = nullptr;
  const FF_TouchedRecords *touchedRecords = nullptr;
  ZV_BANKING *banking = nullptr;
  FXColor assetColor = 0xffa2ffa1;
  FXColor liabilityColor = 0xffa6a6ff;
  FXColor equityColor = 0xff98fffe;
  FXColor incomeColor = 0xffa2ffa1;
  FXColor expenseColor = 0xffa6a6ff;
  bool useAccountingTerms = false;
  bool showBankAccountGraphs = true;
  ff::AppSpecListPtr pdfViewerSpecs;
  const FF_AppSpecDefault *pdfViewerDefaults = defaultPdfViewers();
  const FF_AppSpecDefault *emailClientDefaults = defaultEmailClients();
  FXString pdfViewer;
  ff::AppSpecListPtr emailClientSpecs;
  FXString emailClient;
  int cacheMaxEntries = 10000;
  int cacheMaxSize = 10485760;
  bool usePasswordStore = true;
  int acceptedMaturity = 0;
  bool enableExperimentalModules = false;
  zv::TransactionListPtr outbox;
};
