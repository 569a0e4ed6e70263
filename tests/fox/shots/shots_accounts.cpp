// Pictures of the accounts module, the account dialogs and the transaction editor, for brindor-shots.
#include <initializer_list>
#include <string>

#include <app/ff_app.h>
#include <dialogs/accounts/ff_editaccount.h>
#include <dialogs/accounts/ff_selectaccount.h>
#include <dialogs/banking/ff_selectzvaccounts.h>
#include <dialogs/bookkeeping/ff_editsimpletransaction.h>
#include <dialogs/bookkeeping/ff_edittransaction.h>
#include <dialogs/currency/ff_editcurrency.h>
#include <editors/ff_accountedit.h>
#include <engine/be_utils.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_conflicts.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_dbconflict.h>
#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/business/trade/be_trade_import.h>
#include <engine/lib/statements/be_stm_book.h>
#include <modules/accounts/fm_accountpage.h>
#include <modules/accounts/fm_accounts.h>
#include <modules/accounts/fm_accountstmpage.h>
#include <modules/business/fm_bus_taskpage.h>
#include <modules/business/fm_businesspage.h>
#include <modules/ff_modulemanager.h>
#include <modules/partners/fm_partnerpage.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <tables/ff_transactiontable.h>
#include <velkano/date.h>
#include <velkano/dbnode.h>
#include <velkano/holders.h>
#include <views/ff_bankaccounttree.h>
#include <widgora/checktree.h>
#include <zentavo/accountspec.h>
#include <zentavo/banking.h>
#include <zentavo/holders.h>

#include "guitest.h"
#include "listview_shots.h"
#include "mainwindow.h"
#include "shots.h"

namespace shots {

// The account picker on the application over the book's chart of accounts, whole and
// narrowed by the filter "bank"; the simple transaction entry filled for a booking; the
// online accounts offered for the book, one checked.
void shootAccountDialogs(const std::string &dir, FF_App *app) {
  // Each pass builds its own dialog, so the text typed into the filter for one picture can't carry
  // over into the next.
  for (const char *filter : {"", "bank"}) {
    FF_SelectAccount dialog(static_cast<FXApp *>(app), "Select an Account", 0);
    shootDialog(dialog, dir, *filter ? "selectaccount-filtered" : "selectaccount", [&] {
      dialog.getFilterField()->setText(filter);
      return dialog.setPreselectedAccountId(0);
    });
  }
  {
    FF_EditSimpleTransaction dialog(app, app->getRootWindow(), "Enter Transaction(s)",
                                    DECOR_ALL | EDITSIMPLETRANSACTION_CREATE_ANOTHER);
    // A blank transaction only serves to load the form. The fields are typed after ffPrepareDialog
    // has run toGui, so loading can't overwrite them.
    be::TransactionPtr t(BE_Transaction_new());
    ffPrepareDialog(dialog, [&] {
      dialog.reload();
      return dialog.toGui(t.get());
    });
    dialog.getFromField()->setText("Assets/Giro Account");
    dialog.getToField()->setText("Expenses/Food");
    // The amount is typed as field text with a decimal comma, unlike the strings given to
    // STV_Value_fromString further down, which use a point.
    dialog.getAmountField()->setText("12,50");
    dialog.getMemoField()->setText("Weekly groceries");
    showAndSave(&dialog, dir, "editsimpletransaction");
  }
  {
    // The list is declared before the dialog, so it is destroyed after it, and the specs stay
    // valid for as long as the dialog exists.
    zv::AccountSpecListPtr specs(ZV_AccountSpec_List_new());
    const char *rows[][4] = {{"Giro", "12345678", "DE04999999010012345678", "Erika Beispiel"},
                             {"Savings", "87654321", "DE58999999010087654321", "Erika Beispiel"}};
    uint32_t id = 1;
    for (const auto &r : rows) {
      ZV_ACCOUNTSPEC *spec = ZV_AccountSpec_new();
      // The counter moves on after each use: Giro gets 1 and Savings 2, so the two rows have
      // distinct ids.
      ZV_AccountSpec_SetUniqueId(spec, id++);
      ZV_AccountSpec_SetAccountName(spec, r[0]);
      ZV_AccountSpec_SetAccountNumber(spec, r[1]);
      ZV_AccountSpec_SetIban(spec, r[2]);
      ZV_AccountSpec_SetOwnerName(spec, r[3]);
      ZV_AccountSpec_SetBankName(spec, "Testbank Eins");
      ZV_AccountSpec_SetBankCode(spec, "99999901");
      ZV_AccountSpec_SetBic(spec, "TESTDE99XXX");
      // The spec goes into the list as a plain pointer and isn't freed here; from now on the list
      // is what holds it.
      ZV_AccountSpec_List_Add(specs.get(), spec);
    }
    FF_SelectZvAccounts dialog(app, app->getRootWindow(), "Import Online Accounts",
                               "Please check the accounts to take over into the book.");
    ffPrepareDialog(dialog, [&] {
      dialog.setAccountSpecs(specs.get());
      return 0;
    });
    // This has to follow ffPrepareDialog, which hands the accounts to the dialog. With no first
    // item, or one of another type, the cast gives null and no box is checked.
    if (auto *first = dynamic_cast<FXXCheckTreeItem *>(dialog.getTree()->getFirstItem())) first->setChecked(true);
    showAndSave(&dialog, dir, "selectzvaccounts");
  }
}

// The transaction editor on a split booking of the fixture book (its new-split row prefilled
// to balance); the transfer editor by each of its five entries, with both template buttons,
// and the template picker over two stored templates.
void shootTransactionEditor(const std::string &dir, FF_App *app) {
  const FixtureLists lists(app->getBook());
  const BE_COMMODITY *eur = lists.eur;
  be::TransactionPtr t(BE_Transaction_new());
  // The holder is a temporary, so the date object is released at the end of this statement. The
  // amounts of the splits below are passed in the same way.
  BE_Transaction_SetDate(t.get(), velk::DatePtr(VELK_Date_fromString("20261205")).get());
  BE_Transaction_SetReceipt(t.get(), "R-2026-117");
  BE_Transaction_SetMemo(t.get(), "Weekly shopping");
  // The amounts deliberately leave a rest: -84.60 + 62.10 + 12.00 = -10.50, so 10.50 is still open
  // for the new-split row.
  const struct {
    const char *path, *amount, *memo;
  } splits[] = {{"Assets/Giro Account", "-84.60", "Card payment"},
                {"Expenses/Food", "62.10", "Groceries"},
                {"Assets/Cash", "12.00", "Cash back"}};
  for (const auto &sp : splits) {
    const BE_ACCOUNT *a = lists.account(sp.path);
    // The check comes before the split is created, so returning here leaves no loose split behind;
    // the holder frees the transaction. One failure is counted and no picture is made.
    if (!a || !eur) {
      failures++;
      return;
    }
    BE_SPLIT *s = BE_Split_new();
    BE_Split_SetAccountId(s, BE_Account_GetId(a));
    BE_Split_SetCommodityId(s, BE_Commodity_GetId(eur));
    BE_Split_SetAmount(s, stv::ValuePtr(STV_Value_fromString(sp.amount)).get());
    BE_Split_SetMemo(s, sp.memo);
    BE_Transaction_AddSplit(t.get(), s);
  }
  shootEditor<FF_EditTransaction>(dir, "edittransaction", t.get(), app, app->getRootWindow(), "Edit Splits");
}

// The account editor on "Expenses/Food" of the fixture book with two matching rules: the
// parent tab and the rules tab.
void shootAccountEditor(const std::string &dir, FF_App *app) {
  BE_BOOK *book = app->getBook();
  const FixtureLists lists(book);
  const BE_ACCOUNT *food = lists.account("Expenses/Food");
  if (!food) {
    failures++;
    return;
  }
  // An expression is one line of three parts separated by tabs, such as "purpose", "?contains" and
  // "groceries", and it ends with a newline.
  for (const char *expression : {"remotename\t?contains\tCorner Bakery\n", "purpose\t?contains\tgroceries\n"}) {
    be::RulePtr rule(BE_Rule_new());
    // The owner is given as a pair, a table type and an id, which together point to the
    // "Expenses/Food" account. The type id set below names bank statements instead.
    BE_Rule_SetOwnerType(rule.get(), BE_BOOK_TABLE_TYPE_ACCOUNT);
    BE_Rule_SetOwnerId(rule.get(), BE_Account_GetId(food));
    BE_Rule_SetTypeId(rule.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT);
    BE_Rule_SetExpression(rule.get(), expression);
    // Both rules go into the book before the first dialog is built. A rule that can't be added
    // counts as a failure, but the loop goes on.
    if (BE_Book_AddRule(book, BE_BOOK_TABLE_TYPE_RULE, rule.get(), 1) != 0) failures++;
  }
  for (int tab : {0, 1}) {
    FF_EditAccount dialog(app, app->getRootWindow(), "Edit Account");
    ffPrepareDialog(dialog, [&] { return dialog.toGui(food); });
    // Inside this statement "book" is the dialog's tab book and hides the BE_BOOK of the same
    // name. Tab 0 gives the plain picture, tab 1 the one with the rules.
    if (auto *book = guitest::findChild<FXTabBook>(&dialog)) book->setCurrent(tab);
    showAndSave(&dialog, dir, tab ? "editaccount-rules" : "editaccount");
  }
}

namespace {

// The accounts module: the chart tab, and journal tabs in the words of deposits and
// withdrawals and, with the application's accounting terms, of debits and credits.
void setAccountingTerms(FF_App *app, bool on) {
  // The whole group is fetched, changed in one value and written back, so the other settings in it
  // are kept.
  velk::DbNodePtr settings(app->getConfigGroup("main", "app", true, false));
  // Without a stored group there is nothing to change, so a new one takes its place.
  if (!settings) settings.reset(VELK_DB_Group_new("app"));
  VELK_DB_SetIntValue(settings.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "useAccountingTerms", on ? 1 : 0);
  app->setConfigGroup("main", "app", settings.get(), false, true);
  // The settings are loaded only after the group is stored; in the reverse order the application
  // would still work with the old terms.
  app->loadSettings();
}

}  // namespace

void shootAccountsModule(const std::string &dir, FF_App *app, MainWindow *win) {
  FM_AccountPage *tabs = modulePageAt<FM_Accounts>(win, 1);
  if (tabs == nullptr) return;
  // The index must match the one given to modulePageAt above, or the pictures would show a
  // different module than the one being driven.
  win->getModuleManager()->selectModuleAt(1);
  // TRUE makes FOX notify the tab book's target of the switch, which a plain setCurrent would not
  // do.
  tabs->getTabBook()->setCurrent(0, TRUE);
  saveWide(win, dir, "accounts-chart");
  const FixtureLists lists(win->getBook());
  const struct {
    const char *path;
    bool accountingTerms;
    const char *name;
  } journals[] = {{"Assets/Giro Account", false, "accounts-journal-deposit"},
                  {"Expenses/Food", true, "accounts-journal-debit"}};
  for (const auto &j : journals) {
    // The terms are switched before openAccount, so the journal is opened under the wording its
    // picture is meant to show.
    setAccountingTerms(app, j.accountingTerms);
    const BE_ACCOUNT *a = lists.account(j.path);
    if (a == nullptr) {
      failures++;
      // A missing account costs one failure and its own picture; the other journal is still taken.
      continue;
    }
    tabs->openAccount(a);
    saveWide(win, dir, j.name);
  }
  // The accounting terms are turned off and the chart is brought back to the front, so pictures
  // taken later don't inherit the debit and credit wording from the last journal.
  setAccountingTerms(app, false);
  tabs->getTabBook()->setCurrent(0, TRUE);
}

}  // namespace shots
