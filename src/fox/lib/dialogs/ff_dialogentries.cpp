#include <dialogs/ff_dialogentries.h>

#include <velkano/logger.h>

#include <app/ff_tr.h>
#include <dialogs/accounts/ff_editaccount.h>
#include <dialogs/accounts/ff_selectaccount.h>
#include <dialogs/banking/ff_selectzvaccount.h>
#include <dialogs/banking/ff_selectzvaccounts.h>
#include <dialogs/bookkeeping/ff_editsimpletransaction.h>
#include <dialogs/bookkeeping/ff_edittransaction.h>
#include <dialogs/business/ff_editpayment.h>
#include <dialogs/currency/ff_editcurrency.h>
#include <dialogs/ff_datepicker.h>
#include <dialogs/ff_editbankaccount.h>
#include <dialogs/ff_pickstartdate.h>
#include <dialogs/ff_selectbankaccount.h>
#include <dialogs/ff_selectcurrency.h>
#include <dialogs/groups/ff_editbankaccountgroup.h>
#include <dialogs/groups/ff_editgroup.h>
#include <dialogs/groups/ff_edittransfergroup.h>
#include <dialogs/rules/ff_editaccountstatementrule.h>
#include <dialogs/rules/ff_editstatementrule.h>
#include <dialogs/transfers/ff_edittransfer.h>
#include <dialogs/transfers/ff_picktransfer.h>

namespace {

void logUnavailable(const char *name) { VELK_LOG_ERROR(FF_LOG_DOMAIN, "Dialog not available: %s", name); }

// The entry of a dialog the program does not have yet: says so in the log, chooses nothing
// (false, or NULL for an entry that returns a record).
template <class Result = bool>
auto unavailable(const char *name) {
  // The lambda takes any arguments, so one helper fits entries of different signatures. It keeps
  // only the pointer to name, which must stay valid as long as the entry does; the string literals
  // used below do. Because it captures, an entry has to be able to hold a callable with state, not
  // just a plain function pointer.
  return [name](auto &&...) -> Result {
    logUnavailable(name);
    return Result{};
  };
}

}  // namespace

FF_DialogEntries ffBuiltInDialogs() {
  FF_DialogEntries e;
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
  e.selectAccount = &FF_SelectAccount::selectAccount;
  e.selectAccountOnApp = &FF_SelectAccount::selectAccountOnApp;
  e.editSimpleTransactions = &FF_EditSimpleTransaction::editTransactions;
  e.editBankAccount = &FF_EditBankAccount::editBankAccount;
  e.selectZvAccount = &FF_SelectZvAccount::selectAccount;
  e.selectZvAccounts = &FF_SelectZvAccounts::selectAccounts;
  e.pickStartDate = &FF_PickStartDate::pickStartDate;
  e.pickDate = &FF_DatePicker::pickDate;
  e.editTransfer = &FF_EditTransfer::editTransfer;
  e.editInternalTransfer = &FF_EditTransfer::editInternalTransfer;
  e.editNewStandingOrder = &FF_EditTransfer::editNewStandingOrder;
  e.editStandingOrder = &FF_EditTransfer::editStandingOrder;
  e.editSepaTransfer = &FF_EditTransfer::editSepaTransfer;
  e.pickTransfer = &FF_PickTransfer::pickTransfer;
  e.selectBankAccount = &FF_SelectBankAccount::selectBankAccount;
  // A caller of these entries gets false and *no window appears*; the log line is the only sign of
  // the reason.
  e.editPartner = unavailable("FF_EditPartner");
  e.editTax = unavailable("FF_EditTax");
  e.editItem = unavailable("FF_EditItem");
  e.editAddress = unavailable("FF_EditAddress");
  e.editPrintDoc = unavailable("FF_EditPrintDoc");
  // These three entries return a record, so the result type is given explicitly and Result{}
  // becomes a null pointer. selectJob below uses the default bool instead.
  e.selectPartner = unavailable<BE_PARTNER *>("FF_SelectPartner");
  e.selectTax = unavailable<BE_TAX *>("FF_SelectTax");
  e.selectItem = unavailable<BE_ITEM *>("FF_SelectItem");
  e.selectJob = unavailable("FF_SelectJob");
  e.editPayment = &FF_EditPayment::editPayment;
  return e;
}

FF_DialogEntries &ffDialogs() {
  // Being local to the function, the table is built on the first call, even when that call comes
  // from a static initializer in another source file. The reference lets callers assign entries,
  // and such a change is seen by every later call.
  static FF_DialogEntries entries = ffBuiltInDialogs();
  return entries;
}
