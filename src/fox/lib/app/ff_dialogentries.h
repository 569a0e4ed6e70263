#pragma once
// The static entries of the program's edit, select and pick dialogs, reached through one
// table. Views, pages and field editors call a dialog as ffDialogs().editGroup(...), never
// the dialog class directly, so that a test can put its own entry in the table (a stub that
// accepts or cancels and records its arguments) and put the program's back afterwards.
//
// Each member has the arguments and result of the dialog's own static entry, named in its
// comment.
#include <cstdint>
#include <functional>

#include <fx.h>

// Option of editBankAccount, above the toolkit's decoration bits: show the "Account Group" box.
#define FF_EDITBANKACCOUNT_WITH_GROUP 0x80000000u

class FF_App;
class FXXApp;
class FF_PrintDocView;
struct FF_RuleField;
struct FF_SetupWizResult;

typedef struct BE_ACCOUNT BE_ACCOUNT;
typedef struct BE_ADDRESS BE_ADDRESS;
typedef struct BE_BANKACCOUNT BE_BANKACCOUNT;
typedef struct BE_BANKACCOUNT_LIST BE_BANKACCOUNT_LIST;
typedef struct BE_COMMODITY BE_COMMODITY;
typedef struct BE_COUNTER_TYPE BE_COUNTER_TYPE;
typedef struct BE_COUNTER_VALUE BE_COUNTER_VALUE;
typedef struct BE_DBCONFLICT_LIST BE_DBCONFLICT_LIST;
typedef struct BE_GROUP BE_GROUP;
typedef struct BE_ITEM BE_ITEM;
typedef struct BE_JOB BE_JOB;
typedef struct BE_PARTNER BE_PARTNER;
typedef struct BE_REFUELING BE_REFUELING;
typedef struct BE_RULE BE_RULE;
typedef struct BE_SHARE BE_SHARE;
typedef struct BE_STATEMENT BE_STATEMENT;
typedef struct BE_TAX BE_TAX;
typedef struct BE_TRADE BE_TRADE;
typedef struct BE_TRANSACTION BE_TRANSACTION;
typedef struct BE_TRANSACTION_LIST BE_TRANSACTION_LIST;
typedef struct BE_VEHICLE BE_VEHICLE;
typedef struct BR_PRINT_DOC BR_PRINT_DOC;
typedef struct BR_REPORT2_SETTINGS BR_REPORT2_SETTINGS;
typedef struct BR_PRINT_TABLEDESCR BR_PRINT_TABLEDESCR;
typedef struct VELK_DB_NODE VELK_DB_NODE;
typedef struct ZV_ACCOUNTSPEC_LIST ZV_ACCOUNTSPEC_LIST;

// The edit entries of the transfer editor share one shape: (app, form mode, owner, title,
// the transfer edited in place, extra dialog options).
using FF_EditTransferEntry =
    std::function<bool(FF_App *, int mode, FXWindow *, const FXString &, BE_STATEMENT *, FXuint opts)>;

// The direction of a payment for FF_EditPayment::editPayment: money received (the amount on
// the item's sell price) or paid out (on its buy price). A payment on the buy side of the
// business pays a received bill and goes out; one on the sell side comes in.
enum FF_PaymentDirection { FF_PAYMENT_INCOMING = 0, FF_PAYMENT_OUTGOING = 1 };

struct FF_DialogEntries {
  // Rule dialogs. FF_EditRule::editRule over a caller's field table (key and label pairs
  // ended by a pair of null pointers), without example values.
  std::function<bool(FF_App *, const FF_RuleField *fields, FXWindow *, const FXString &, BE_RULE *)> editRule;
  // FF_EditStatementRule::editRule; example (a statement's configuration group) may be NULL.
  std::function<bool(FF_App *, FXWindow *, const FXString &, BE_RULE *, const VELK_DB_NODE *example)> editStatementRule;
  // FF_EditAccountStatementRule::editRule: also the destination account (the rule's owner).
  std::function<bool(FF_App *, FXWindow *, const FXString &, BE_RULE *, const VELK_DB_NODE *example)>
      editAccountStatementRule;

  // Group dialogs: FF_EditBankAccountGroup::editGroup, FF_EditTransferGroup::editGroup and
  // FF_EditGroup::editGroup (groupTable: the BE_BOOK_TABLE_TYPE_ of a group table).
  std::function<bool(FF_App *, FXWindow *, const FXString &, BE_GROUP *)> editBankAccountGroup;
  std::function<bool(FF_App *, FXWindow *, const FXString &, BE_GROUP *)> editTransferGroup;
  std::function<bool(FF_App *, FXWindow *, const FXString &, int groupTable, BE_GROUP *)> editGroup;

  // Currency dialogs: FF_EditCurrency::editCurrency; FF_SelectCurrency::selectCurrency
  // (*commodityId preselected, the choice written back).
  std::function<bool(FF_App *, FXWindow *, const FXString &, BE_COMMODITY *)> editCurrency;
  std::function<bool(FF_App *, FXWindow *, const FXString &, uint32_t *commodityId)> selectCurrency;

  // FF_EditTransaction::editTransaction.
  std::function<bool(FF_App *, FXWindow *, const FXString &, BE_TRANSACTION *)> editTransaction;
  // FF_EditAccount::editAccount.
  std::function<bool(FF_App *, FXWindow *, const FXString &, BE_ACCOUNT *)> editAccount;
  // FF_SelectAccount::selectAccount and FF_SelectAccount::selectAccountOnApp (no owner window).
  std::function<bool(FF_App *, FXWindow *, const FXString &, uint32_t *accountId)> selectAccount;
  std::function<bool(FXApp *, const FXString &, uint32_t *accountId)> selectAccountOnApp;
  // FF_EditTransactions::editTransactions: the bookings proposed for imported statements,
  // changed in place (statementsStored: the statements are in the book already).
  std::function<bool(FF_App *, FXWindow *, const FXString &, BE_TRANSACTION_LIST *, bool statementsStored)>
      editImportTransactions;
  // FF_EditSimpleTransaction::editTransactions: tmpl fills the first pass and stays the caller's.
  std::function<bool(FF_App *, FXWindow *, const FXString &, const BE_TRANSACTION *tmpl)> editSimpleTransactions;
  // FF_EditBankAccount::editBankAccount.
  std::function<bool(FF_App *, FXWindow *, const FXString &, FXuint opts, BE_BANKACCOUNT *)> editBankAccount;
  // FF_SelectZvAccount::selectAccount (*uniqueId preselected, the choice written back) and
  // FF_SelectZvAccounts::selectAccounts (the ticked accounts as a new list the caller frees,
  // NULL on Cancel).
  std::function<bool(FF_App *, FXWindow *, const FXString &, uint32_t *uniqueId)> selectZvAccount;
  std::function<BE_BANKACCOUNT_LIST *(FF_App *, FXWindow *, const FXString &, const FXString &htmlText,
                                      const ZV_ACCOUNTSPEC_LIST *specs)>
      selectZvAccounts;

  // FF_PickStartDate::pickStartDate (choice 0 to 3; 1800-01-01 in *result: no start date)
  // and FF_DatePicker::pickDate (*date shown, the pick written back).
  std::function<bool(FXWindow *, const FXString &, const FXDate &firstPossibleDate, const FXDate &lastUpdateDate,
                     int choice, FXDate *result)>
      pickStartDate;
  std::function<bool(FXWindow *, const FXString &, FXDate *date)> pickDate;

  // FF_EditTransfer's entries, one per job type.
  FF_EditTransferEntry editTransfer;
  FF_EditTransferEntry editInternalTransfer;
  FF_EditTransferEntry editNewStandingOrder;
  FF_EditTransferEntry editStandingOrder;
  FF_EditTransferEntry editSepaTransfer;
  FF_EditTransferEntry editNewSepaStandingOrder;
  FF_EditTransferEntry editSepaStandingOrder;
  // FF_PickTransfer::pickTransfer: *result a new copy the caller frees.
  std::function<bool(FF_App *, FXWindow *, const FXString &, int tableType, BE_STATEMENT **result)> pickTransfer;

  // FF_UnknownCurrencies::askUnknownCurrencies → an FF_UnknownCurrencyChoice.
  std::function<int(FF_App *, FXWindow *, const FXString &currencies, int count, int unbookable, int others,
                    bool stored)>
      askUnknownCurrencies;

  // FF_SelectBankAccount::selectBankAccount (without a pattern *id is preselected).
  std::function<bool(FF_App *, FXWindow *, const FXString &, const BE_BANKACCOUNT *pattern, uint32_t *id)>
      selectBankAccount;

  // Business dialogs: FF_EditPartner::editPartner, FF_EditTax::editTax, FF_EditItem::editItem
  // (tableType: items or item templates), FF_EditAddress::editAddress and
  // FF_EditPrintDoc::editPrintDoc.
  std::function<bool(FF_App *, FXWindow *, const FXString &, BE_PARTNER *)> editPartner;
  std::function<bool(FF_App *, FXWindow *, const FXString &, BE_TAX *)> editTax;
  std::function<bool(FF_App *, FXWindow *, const FXString &, int tableType, BE_ITEM *)> editItem;
  std::function<bool(FF_App *, FXWindow *, const FXString &, BE_ADDRESS *)> editAddress;
  std::function<bool(FXApp *, FF_PrintDocView *owner, const FXString &, BR_PRINT_DOC *)> editPrintDoc;
  // FF_EditPrintTableDescr::editPrintTableDescr: the description edited in place.
  std::function<bool(FF_App *, FXWindow *, const FXString &, BR_PRINT_TABLEDESCR *)> editPrintTableDescr;
  // Business selections: FF_SelectPartner::selectPartner, FF_SelectTax::selectTax and
  // FF_SelectItem::selectItem → the chosen record with an added reference that the caller
  // releases; NULL on Cancel or when nothing was chosen.
  std::function<BE_PARTNER *(FF_App *, FXWindow *, const FXString &, FXuint opts)> selectPartner;
  std::function<BE_TAX *(FF_App *, FXWindow *, const FXString &, FXuint opts)> selectTax;
  std::function<BE_ITEM *(FF_App *, FXWindow *, const FXString &, FXuint opts)> selectItem;
  // Jobs of the open tasks: FF_SelectJob::selectJob (*jobId preselected, the chosen job's id
  // written back; flags 0x8000 the incoming tasks, else the outgoing ones),
  // FF_SelectJob::selectJobOnApp (the same without an owner window) and
  // FF_EditPayment::editPayment (direction: an FF_PaymentDirection; the payment edited in place).
  std::function<bool(FF_App *, FXWindow *, const FXString &title, const FXString &text, uint32_t *jobId, int flags)>
      selectJob;
  std::function<bool(FXApp *, const FXString &title, const FXString &text, uint32_t *jobId, int flags)> selectJobOnApp;
  std::function<bool(FF_App *, FXWindow *, const FXString &, BE_JOB *payment, int direction)> editPayment;

  // Graph-report profiles, edited in place: FF_Edit_Report2Settings::editSettings (account
  // graphs), FF_Edit_Report2CategorySettings::editSettings,
  // FF_Edit_Report2CounterSettings::editSettings and FF_GraphReportWiz::runWizard (opts: the
  // dialog's decoration plus FF_GRAPHREPORTWIZ_ADMINPAGE for the page with name and group).
  std::function<bool(FXWindow *, const FXString &, BR_REPORT2_SETTINGS *)> editReport2Settings;
  std::function<bool(FXWindow *, const FXString &, BR_REPORT2_SETTINGS *)> editReport2CategorySettings;
  std::function<bool(FXWindow *, const FXString &, BR_REPORT2_SETTINGS *)> editReport2CounterSettings;
  std::function<bool(FXWindow *, const FXString &, BR_REPORT2_SETTINGS *, FXuint opts)> runGraphReportWizard;

  // Vehicle log and meters: FF_EditVehicle::editVehicle, FF_EditRefueling::editRefueling,
  // FF_EditCounterType::editCounterType, FF_EditCounterValue::editCounterValue (each edits
  // the record in place), and the entry loops FF_EditRefueling::editRefuelings and
  // FF_EditCounterValue::editCounterValues (tmpl fills the first pass and stays the
  // caller's; each accepted entry is stored and broadcast by the dialog).
  std::function<bool(FF_App *, FXWindow *, const FXString &, BE_VEHICLE *)> editVehicle;
  std::function<bool(FF_App *, FXWindow *, const FXString &, BE_REFUELING *)> editRefueling;
  std::function<bool(FF_App *, FXWindow *, const FXString &, const BE_REFUELING *tmpl)> editRefuelings;
  std::function<bool(FF_App *, FXWindow *, const FXString &, BE_COUNTER_TYPE *)> editCounterType;
  std::function<bool(FF_App *, FXWindow *, const FXString &, BE_COUNTER_VALUE *)> editCounterValue;
  std::function<bool(FF_App *, FXWindow *, const FXString &, const BE_COUNTER_VALUE *tmpl)> editCounterValues;
  // FF_EditShare::editShare and FF_EditTrade::editTrade.
  std::function<bool(FF_App *, FXWindow *, const FXString &, BE_SHARE *)> editShare;
  std::function<bool(FF_App *, FXWindow *, const FXString &, BE_TRADE *)> editTrade;

  // The books of the main window's File menu: FF_OpenDB::selectExistingDb and
  // FF_OpenDB::selectNewDb (url preselected) → the URL of the book to open or to make, empty
  // after Cancel.
  std::function<FXString(FF_App *, FXWindow *, const FXString &, const FXString &url)> selectExistingDb;
  std::function<FXString(FF_App *, FXWindow *, const FXString &, const FXString &url)> selectNewDb;
  // FF_SetupWiz::runWizard: the setup wizard of a new book → true after Finish, what it
  // gathered moved into *result (app/ff_setupwizresult.h); false after Cancel, *result as it was.
  std::function<bool(FXWindow *, const FXString &, FF_SetupWizResult *result)> runSetupWizard;

  // General dialogs of the main window's menu: FF_SessionDlg::editSessions,
  // FF_Settings::editSettings and the managers FF_ManageCurrencies::manageCurrencies,
  // FF_ManageTaxes::manageTaxes, FF_ManageItems::manageItems and
  // FF_ManageTransfers::manageTransfers (tableType: the table of transfers it shows).
  std::function<bool(FXWindow *, const FXString &)> editSessions;
  std::function<bool(FF_App *, FXWindow *, const FXString &)> editSettings;
  std::function<void(FF_App *, FXWindow *, const FXString &)> manageCurrencies;
  std::function<void(FF_App *, FXWindow *, const FXString &)> manageTaxes;
  std::function<void(FF_App *, FXWindow *, const FXString &, FXuint opts)> manageItems;
  std::function<void(FF_App *, FXWindow *, const FXString &, int tableType)> manageTransfers;
  // FF_EditJob::editJob (direction: the task page's incoming flag; the job edited in place).
  std::function<bool(FF_App *, FXWindow *, const FXString &title, BE_JOB *job, int direction)> editJob;

  // FF_ConflictHandler::presentConflictList: the deletion conflicts dialog (the user's
  // choices written into the conflicts; true on Ok).
  std::function<bool(FF_App *, const FXString &title, const FXString &text, BE_DBCONFLICT_LIST *)> presentConflicts;

  // The TAN dialogs of an online session: FF_FlickerDialog::getTan (the flicker code of the
  // bank's challenge) and FF_TanImageDialog::getTan (its picture); the TAN typed in tan, true
  // when it was entered.
  std::function<bool(FXXApp *, FXWindow *, const FXString &title, const FXString &text, const FXString &flickerCode,
                     int minLen, int bound, FXString &tan)>
      getFlickerTan;
  std::function<bool(FXXApp *, FXWindow *, const FXString &title, const FXString &text, FXImage *image, int minLen,
                     int bound, FXString &tan)>
      getImageTan;
  // FF_FlickerDialog::runTest: the flicker dialog on a fixed code, for trying a TAN generator
  // (the main window's Extras menu); true when a TAN was entered.
  std::function<bool(FXXApp *, FXWindow *)> testFlickerTan;
};

// The table every caller goes through. The dialogs library puts the program's own entries
// in it when it is loaded (dialogs/ff_builtindialogs.h); below that layer it starts empty.
FF_DialogEntries &ffDialogs();

// For tests: keeps the table as it was and puts it back when it goes out of scope, so that
// entries replaced in between never outlive the test.
class FF_DialogEntriesScope {
public:
  FF_DialogEntriesScope() : saved(ffDialogs()) {}
  ~FF_DialogEntriesScope() { ffDialogs() = saved; }
  FF_DialogEntriesScope(const FF_DialogEntriesScope &) = delete;
  FF_DialogEntriesScope &operator=(const FF_DialogEntriesScope &) = delete;

private:
  FF_DialogEntries saved;
};
