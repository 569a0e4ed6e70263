/*
 * Binds the entries of the dialog table to the static functions of the dialog classes, so that
 * callers can open a dialog through ffDialogs() without including its class. ffBuiltInDialogs()
 * builds a new table on each call, and the initializer of a constant at file scope assigns one
 * such table to ffDialogs() during static initialization. That constant exists for the assignment
 * in its comma expression; its own value is just true. C++ leaves the order of static initializers
 * in different source files open, so such an initializer elsewhere can't count on finding these
 * entries installed yet.
 */
#include <dialogs/ff_builtindialogs.h>

#include <velkano/logger.h>

#include <app/ff_tr.h>
#include <dialogs/accounts/ff_editaccount.h>
#include <dialogs/accounts/ff_selectaccount.h>
#include <dialogs/banking/ff_selectzvaccount.h>
#include <dialogs/banking/ff_selectzvaccounts.h>
#include <dialogs/bookkeeping/ff_editsimpletransaction.h>
#include <dialogs/bookkeeping/ff_edittransaction.h>
#include <dialogs/business/ff_editaddress.h>
#include <dialogs/business/ff_edititem.h>
#include <dialogs/business/ff_editjob.h>
#include <dialogs/business/ff_editpartner.h>
#include <dialogs/business/ff_editpayment.h>
#include <dialogs/business/ff_editprintdoc.h>
#include <dialogs/business/ff_edittax.h>
#include <dialogs/business/ff_selectitem.h>
#include <dialogs/business/ff_selectjob.h>
#include <dialogs/business/ff_selectpartner.h>
#include <dialogs/business/ff_selecttax.h>
#include <dialogs/currency/ff_editcurrency.h>
#include <dialogs/currency/ff_unknowncurrencies.h>
#include <dialogs/ff_conflicthandler.h>
#include <dialogs/ff_editbankaccount.h>
#include <dialogs/ff_edittransactions.h>
#include <dialogs/ff_opendb.h>
#include <dialogs/ff_pickstartdate.h>
#include <dialogs/ff_selectbankaccount.h>
#include <dialogs/ff_selectcurrency.h>
#include <dialogs/groups/ff_editbankaccountgroup.h>
#include <dialogs/groups/ff_editgroup.h>
#include <dialogs/groups/ff_edittransfergroup.h>
#include <dialogs/managers/ff_managecurrencies.h>
#include <dialogs/managers/ff_manageitems.h>
#include <dialogs/managers/ff_managetaxes.h>
#include <dialogs/managers/ff_managetransfers.h>
#include <dialogs/print/ff_edit_printtabledescr.h>
#include <dialogs/reports/ff_graphreportwiz.h>
#include <dialogs/reports/ff_report2settingsdialog.h>
#include <dialogs/rules/ff_editaccountstatementrule.h>
#include <dialogs/rules/ff_editstatementrule.h>
#include <dialogs/sessions/ff_sessiondlg.h>
#include <dialogs/settings/ff_settings.h>
#include <dialogs/tan/ff_flickerdialog.h>
#include <dialogs/tan/ff_tanimagedialog.h>
#include <dialogs/trade/ff_editshare.h>
#include <dialogs/trade/ff_edittrade.h>
#include <dialogs/transfers/ff_edittransfer.h>
#include <dialogs/transfers/ff_picktransfer.h>
#include <dialogs/vehicles/ff_editcountertype.h>
#include <dialogs/vehicles/ff_editcountervalue.h>
#include <dialogs/vehicles/ff_editrefueling.h>
#include <dialogs/vehicles/ff_editvehicle.h>
#include <dialogs/wizards/setup/ff_setupwiz.h>
#include <editors/ff_datepicker.h>

// Returns the table by value: changing an entry in the result leaves ffDialogs() as it is until
// the result, or one of its entries, is assigned there.
FF_DialogEntries ffBuiltInDialogs() {
  // An entry without a line below keeps whatever FF_DialogEntries gives it by default, so a new
  // dialog needs its assignment here as well as its field in the struct.
  FF_DialogEntries e;
  // The three rule entries bind methods that are all called editRule, so only the class name tells
  // them apart. Where two signatures match, the compiler would not notice a swap.
  e.editRule = &FF_EditRule::editRule;
  e.editStatementRule = &FF_EditStatementRule::editRule;
  e.editAccountStatementRule = &FF_EditAccountStatementRule::editRule;
  e.editBankAccountGroup = &FF_EditBankAccountGroup::editGroup;
  e.editTransferGroup = &FF_EditTransferGroup::editGroup;
  e.editGroup = &FF_EditGroup::editGroup;
  e.editCurrency = &FF_EditCurrency::editCurrency;
  e.selectCurrency = &FF_SelectCurrency::selectCurrency;
  e.editTransaction = &FF_EditTransaction::editTransaction;
  e.editAccount = &FF_EditAccount::editAccount;
  // Both account selections come from one class but are separate entries: replacing selectAccount,
  // in a test for instance, leaves selectAccountOnApp bound to the program's function.
  e.selectAccount = &FF_SelectAccount::selectAccount;
  e.selectAccountOnApp = &FF_SelectAccount::selectAccountOnApp;
  // The entry name differs from the method name here. FF_EditTransactions serves
  // editImportTransactions, while the equally named method of FF_EditSimpleTransaction serves
  // editSimpleTransactions on the next line.
  e.editImportTransactions = &FF_EditTransactions::editTransactions;
  e.editSimpleTransactions = &FF_EditSimpleTransaction::editTransactions;
  e.editBankAccount = &FF_EditBankAccount::editBankAccount;
  e.selectZvAccount = &FF_SelectZvAccount::selectAccount;
  e.selectZvAccounts = &FF_SelectZvAccounts::selectAccounts;
  e.pickStartDate = &FF_PickStartDate::pickStartDate;
  e.pickDate = &FF_DatePicker::pickDate;
  // Seven entries lead into FF_EditTransfer, one static function for each kind of transfer or
  // standing order. A change to that class therefore has to be checked against all seven.
  e.editTransfer = &FF_EditTransfer::editTransfer;
  e.editInternalTransfer = &FF_EditTransfer::editInternalTransfer;
  e.editNewStandingOrder = &FF_EditTransfer::editNewStandingOrder;
  e.editStandingOrder = &FF_EditTransfer::editStandingOrder;
  e.editSepaTransfer = &FF_EditTransfer::editSepaTransfer;
  e.editNewSepaStandingOrder = &FF_EditTransfer::editNewSepaStandingOrder;
  e.editSepaStandingOrder = &FF_EditTransfer::editSepaStandingOrder;
  e.pickTransfer = &FF_PickTransfer::pickTransfer;
  e.askUnknownCurrencies = &FF_UnknownCurrencies::askUnknownCurrencies;
  e.selectBankAccount = &FF_SelectBankAccount::selectBankAccount;
  // Both TAN entries bind a method named getTan, on two different classes; testFlickerTan goes to
  // the flicker class too, but to its runTest.
  e.getFlickerTan = &FF_FlickerDialog::getTan;
  e.getImageTan = &FF_TanImageDialog::getTan;
  e.testFlickerTan = &FF_FlickerDialog::runTest;
  e.editPartner = &FF_EditPartner::editPartner;
  e.editTax = &FF_EditTax::editTax;
  e.editItem = &FF_EditItem::editItem;
  e.editAddress = &FF_EditAddress::editAddress;
  e.editPrintDoc = &FF_EditPrintDoc::editPrintDoc;
  e.editPrintTableDescr = &FF_EditPrintTableDescr::editPrintTableDescr;
  e.selectPartner = &FF_SelectPartner::selectPartner;
  e.selectTax = &FF_SelectTax::selectTax;
  e.selectItem = &FF_SelectItem::selectItem;
  e.selectJob = &FF_SelectJob::selectJob;
  e.selectJobOnApp = &FF_SelectJob::selectJobOnApp;
  e.editPayment = &FF_EditPayment::editPayment;
  // The same method name on three settings classes again: each entry must keep the class that
  // matches its own settings type.
  e.editReport2Settings = &FF_Edit_Report2Settings::editSettings;
  e.editReport2CategorySettings = &FF_Edit_Report2CategorySettings::editSettings;
  e.editReport2CounterSettings = &FF_Edit_Report2CounterSettings::editSettings;
  e.runGraphReportWizard = &FF_GraphReportWiz::runWizard;
  e.editVehicle = &FF_EditVehicle::editVehicle;
  // The singular and the plural entry are two functions of one class; the counter values below
  // follow the same pattern.
  e.editRefueling = &FF_EditRefueling::editRefueling;
  e.editRefuelings = &FF_EditRefueling::editRefuelings;
  e.editCounterType = &FF_EditCounterType::editCounterType;
  e.editCounterValue = &FF_EditCounterValue::editCounterValue;
  e.editCounterValues = &FF_EditCounterValue::editCounterValues;
  e.editShare = &FF_EditShare::editShare;
  e.editTrade = &FF_EditTrade::editTrade;
  e.selectExistingDb = &FF_OpenDB::selectExistingDb;
  e.selectNewDb = &FF_OpenDB::selectNewDb;
  e.runSetupWizard = &FF_SetupWiz::runWizard;
  e.editSessions = &FF_SessionDlg::editSessions;
  e.editSettings = &FF_Settings::editSettings;
  e.manageCurrencies = &FF_ManageCurrencies::manageCurrencies;
  e.manageTaxes = &FF_ManageTaxes::manageTaxes;
  e.manageItems = &FF_ManageItems::manageItems;
  e.manageTransfers = &FF_ManageTransfers::manageTransfers;
  e.editJob = &FF_EditJob::editJob;
  // presentConflictList() is private. It can be named here because FF_ConflictHandler declares
  // ffBuiltInDialogs() a friend, so a rename of this function or a change of its signature has to
  // be repeated in that declaration.
  e.presentConflicts = &FF_ConflictHandler::presentConflictList;
  return e;
}

// Filled when the library is loaded, before any window can call an entry.
static const bool builtInDialogsInstalled = (ffDialogs() = ffBuiltInDialogs(), true);
