// Pictures of the bank accounts module, its dialogs and the import dialogs, for brindor-shots.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include <app/ff_app.h>
#include <dialogs/business/ff_edititem.h>
#include <dialogs/currency/ff_editcurrency.h>
#include <dialogs/currency/ff_unknowncurrencies.h>
#include <dialogs/ff_editbankaccount.h>
#include <dialogs/ff_edittransactions.h>
#include <dialogs/ff_selectbankaccount.h>
#include <dialogs/ff_selectcurrency.h>
#include <editors/ff_amountedit.h>
#include <editors/ff_valueedit.h>
#include <engine/be_utils.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_address.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_conflicts.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_counter_type.h>
#include <engine/lib/book/be_counter_value.h>
#include <engine/lib/book/be_data10k.h>
#include <engine/lib/book/be_dbconflict.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_recurrence.h>
#include <engine/lib/book/be_refueling.h>
#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_task.h>
#include <engine/lib/book/be_tax.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/book/be_vehicle.h>
#include <engine/lib/book/trade/be_share.h>
#include <engine/lib/book/trade/be_storage.h>
#include <engine/lib/book/trade/be_trade.h>
#include <engine/lib/business/trade/be_trade_import.h>
#include <engine/lib/statements/be_stm_book.h>
#include <flows/ff_import.h>
#include <flows/ff_outbox.h>
#include <graphs/br_graph_subgraph.h>
#include <modules/bankaccounts/fm_bankaccountpage.h>
#include <modules/bankaccounts/fm_bankaccounts.h>
#include <modules/bankaccounts/fm_bankaccountstmpage.h>
#include <modules/business/fm_bus_taskpage.h>
#include <modules/business/fm_businesspage.h>
#include <modules/ff_modulemanager.h>
#include <modules/partners/fm_partnerpage.h>
#include <modules/transfers/fm_transferlistpage.h>
#include <modules/transfers/fm_transfers.h>
#include <print/br_print_table_descr.h>
#include <report2/br_report2_settings.h>
#include <report2/br_report2_settings_graph.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <tables/ff_statementtable.h>
#include <tables/ff_transactiontable.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <velkgui/fox16_dialogs.h>
#include <zentavo/banking.h>
#include <zentavo/imexporter.h>
#include <zentavo/transaction.h>

#include "ff_textreport.h"
#include "foxfints.h"
#include "guitest.h"
#include "listview_shots.h"
#include "mainwindow.h"
#include "shots.h"

namespace shots {

// The check of the transactions made from imported statements: a row whose counter account
// one rule found (green), one that rules of several accounts matched (yellow) and one that
// nothing assigned (booked on the equity account, red);
// and the database check's report, which scrolls in a box that fits a small screen.
void shootImportDialogs(const std::string &dir, FF_App *app, MainWindow *win) {
  BE_BOOK *book = win->getBook();
  const FixtureLists lists(book);
  const BE_ACCOUNT *equity =
      lists.eur ? BE_Statement2Transaction_GetAutoEquityAccount(book, lists.accounts.get(), lists.eur, 1) : nullptr;
  const BE_ACCOUNT *giro = lists.account("Assets/Giro Account");
  if (!equity || !giro) {
    failures++;
    return;
  }
  const struct {
    const char *date, *remoteName, *purpose, *amount, *counter;
    uint32_t certainty;
  } rows[] = {
      {"20261201", "Example Employer Ltd", "Salary December", "2450.00", "Income/Salary",
       BE_SPLIT_RTFLAGS_ASSIGN_CERTAIN},
      {"20261202", "Home Rentals", "Rent December", "-780.00", "Expenses/Rent", BE_SPLIT_RTFLAGS_ASSIGN_GUESSED},
      {"20261203", "Corner Bakery", "Bread and rolls", "-6.40", nullptr, 0}};
  be::TransactionListPtr list(BE_Transaction_List_new());
  for (const auto &r : rows) {
    BE_TRANSACTION *t = BE_Transaction_new();
    BE_STATEMENT *st = BE_Statement_new();
    velk::DatePtr date(VELK_Date_fromString(r.date));
    stv::ValuePtr value(STV_Value_fromString(r.amount));
    BE_Statement_SetDate(st, date.get());
    BE_Statement_SetRemoteName(st, r.remoteName);
    BE_Statement_SetPurpose(st, r.purpose);
    BE_Statement_SetValue(st, value.get());
    BE_Transaction_SetStatement(t, st);
    BE_Transaction_SetDate(t, date.get());
    BE_Transaction_SetMemo(t, (std::string(r.remoteName) + "\n" + r.purpose).c_str());
    BE_Transaction_AddRuntimeFlags(t, BE_TRANSACTION_RTFLAGS_IMPORT);
    const BE_ACCOUNT *counter = r.counter ? lists.account(r.counter) : equity;
    for (const BE_ACCOUNT *a : {giro, counter}) {
      BE_SPLIT *s = BE_Split_new();
      BE_Split_SetAccountId(s, a ? BE_Account_GetId(a) : 0);
      stv::ValuePtr v(STV_Value_dup(value.get()));
      if (a != giro) STV_Value_Negate(v.get());
      BE_Split_SetAmount(s, v.get());
      BE_Split_SetRuntimeFlags(s, a == giro ? BE_SPLIT_RTFLAGS_FIXED | BE_SPLIT_RTFLAGS_ASSIGN_CERTAIN : r.certainty);
      BE_Transaction_AddSplit(t, s);
    }
    BE_Transaction_List_Add(t, list.get());
  }
  {
    FF_EditTransactions dialog(app, win, "Import Transactions");
    shootDialog(dialog, dir, "importcheck", [&] { return dialog.toGui(list.get()); });
    // The menu on the bakery's row (a name and a purpose, no IBAN, no account), with the
    // filter rules' cascade open.
    FF_TransactionTable *table = dialog.getTable();
    shootPopupMenu(dir, "importcheck-menu", &dialog, table, 200, table->rowY(2) + table->rowHeight(2) / 2,
                   "Create a Filter Rule");
  }
  {
    // An import of statements in two currencies the book lacks, beside three it can book.
    FF_UnknownCurrencies dialog(win, "Unknown Currency", "DEM, PLN", 2, 2, 3, false);
    shootDialog(dialog, dir, "unknowncurrencies", nullptr);
  }
  {
    velk::BufferPtr report = velk::newBuffer(256);
    if (win->checkDatabase(report.get()) < 0) failures++;
    FF_TextReport dialog(win, "Database Check", VELK_Buffer_GetStart(report.get()));
    shootDialog(dialog, dir, "checkdb", nullptr);
  }
  // The windows a large book's check and dump show while they run, half done (a small book's
  // end before they are due).
  auto shootProgress = [&](const MainWindow::ProgressLook &look, const char *name) {
    FOX16_ProgressDialog dialog(win, look.flags, look.title, look.text, look.steps);
    dialog.setProgress(look.steps / 2);
    showAndSave(&dialog, dir, name);
  };
  shootProgress(MainWindow::checkProgressLook(), "checkdb-progress");
  shootProgress(MainWindow::dumpProgressLook(win->getBook()), "writexml-progress");
  {
    // Write Database to XML: the box that says the dump is done, and where it went.
    const std::string dump = dir + "/household.xml";
    shootMessageBox(dir, "writexml-done", FXMessageBox::ID_CLICKED_OK, [&] {
      if (win->writeXml(dump.c_str()) < 0) failures++;
    });
    std::filesystem::remove(dump);
  }
}

// The bank-account dialogs on two invented bank accounts of the fixture book, one of them
// in a group: the selection with the pattern of an imported account, the editor with its
// group box, and the currency selection.
void shootBankAccountDialogs(const std::string &dir, FF_App *app, MainWindow *win) {
  BE_BOOK *book = win->getBook();
  be::GroupPtr group(BE_Group_new());
  BE_Group_SetName(group.get(), "Household");
  if (BE_Book_AddGroup(book, BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP, group.get(), 1) != 0) failures++;
  struct Fixture {
    const char *accountName, *accountNumber, *iban;
    uint32_t groupId;
  } fixtures[] = {
      {"Giro", "12345678", "DE04999999010012345678", BE_Group_GetId(group.get())},
      {"Savings", "87654321", nullptr, 0},
  };
  be::BankAccountPtr giro;
  for (const Fixture &f : fixtures) {
    be::BankAccountPtr ba(BE_BankAccount_new());
    BE_BankAccount_SetBankName(ba.get(), "Testbank Eins");
    BE_BankAccount_SetBankCode(ba.get(), "99999901");
    BE_BankAccount_SetBic(ba.get(), "TESTDE99XXX");
    BE_BankAccount_SetAccountName(ba.get(), f.accountName);
    BE_BankAccount_SetAccountNumber(ba.get(), f.accountNumber);
    BE_BankAccount_SetIban(ba.get(), f.iban);
    BE_BankAccount_SetOwnerName(ba.get(), "Erika Beispiel");
    BE_BankAccount_SetCurrency(ba.get(), "EUR");
    BE_BankAccount_SetGroupId(ba.get(), f.groupId);
    if (BE_Book_AddBankAccount(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba.get(), 1) != 0) failures++;
    if (!giro) giro = std::move(ba);
  }
  {
    be::BankAccountPtr pattern(BE_BankAccount_new());
    BE_BankAccount_SetBankName(pattern.get(), "Testbank Eins");
    BE_BankAccount_SetAccountNumber(pattern.get(), "55555555");
    // At the size a user gets on the first run: nothing widened for the picture.
    FF_SelectBankAccount dialog(app, win, "Select Account");
    shootDialog(dialog, dir, "selectbankaccount", [&] { return dialog.toGui(pattern.get(), 0); });
  }
  {
    shootEditor<FF_EditBankAccount>(dir, "editbankaccount", giro.get(), app, win, "Add Bank Account",
                                    DECOR_ALL | FF_EDITBANKACCOUNT_WITH_GROUP);
  }
  {
    be::CommodityPtr franc(BE_Commodity_new());
    BE_Commodity_SetCode(franc.get(), "XFR");
    BE_Commodity_SetName(franc.get(), "Test Franc");
    BE_Commodity_SetSymbol(franc.get(), "Fr");
    STV_VALUE *unit = STV_Value_fromString("0.05");
    BE_Commodity_SetSmallestUnit(franc.get(), unit);
    STV_Value_free(unit);
    if (BE_Book_AddCommodity(book, BE_BOOK_TABLE_TYPE_COMMODITY, franc.get(), 1) != 0) failures++;
    FF_SelectCurrency dialog(app, win, "Select a Currency", 0);
    be::CommodityListPtr currencies(BE_Commodity_List_new());
    BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, currencies.get());
    BE_COMMODITY *first = BE_Commodity_List_First(currencies.get());
    shootDialog(dialog, dir, "selectcurrency", [&] { return dialog.toGui(first ? BE_Commodity_GetId(first) : 0); });
  }
}

// The bank accounts module on the fixture book: the overview of two bank accounts (one with
// a download waiting in the outbox) and the statement tab of the giro account with a
// selection's statistics.
void shootBankAccountPages(const std::string &dir, FF_App *app, MainWindow *win) {
  BE_BOOK *book = win->getBook();
  const struct {
    const char *name, *bankName, *bankCode, *number, *iban, *bic;
    uint32_t bankingId;
  } accounts[] = {
      {"Giro Account", "Sample Savings Bank", "12030000", "1234567890", "DE45120300001234567890", "TESTDEFFXXX", 901},
      {"Holiday Savings", "Sample Savings Bank", "12030000", "1234567891", "DE18120300001234567891", "TESTDEFFXXX", 0}};
  uint32_t giroId = 0;
  for (const auto &a : accounts) {
    be::BankAccountPtr ba(BE_BankAccount_new());
    BE_BankAccount_SetAccountName(ba.get(), a.name);
    BE_BankAccount_SetBankName(ba.get(), a.bankName);
    BE_BankAccount_SetBankCode(ba.get(), a.bankCode);
    BE_BankAccount_SetAccountNumber(ba.get(), a.number);
    BE_BankAccount_SetIban(ba.get(), a.iban);
    BE_BankAccount_SetBic(ba.get(), a.bic);
    BE_BankAccount_SetCurrency(ba.get(), "EUR");
    BE_BankAccount_SetBankingId(ba.get(), a.bankingId);
    if (BE_Book_AddBankAccount(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba.get(), 1) < 0) failures++;
    if (giroId == 0) giroId = BE_BankAccount_GetId(ba.get());
  }
  const struct {
    const char *date, *value, *purpose, *remoteName;
  } statements[] = {{"20261101", "2450.00", "Salary November", "Example Employer Ltd"},
                    {"20261102", "-780.00", "Rent November", "Home Rentals"},
                    {"20261105", "-312.45", "Groceries", "Corner Market"},
                    {"20261110", "-150.00", "Cash withdrawal", nullptr},
                    {"20261115", "-96.20", "Insurance premium", "Safe Insurance"},
                    {"20261120", "-500.00", "Savings transfer", "Holiday Savings"},
                    {"20261125", "12.31", "Interest", nullptr},
                    {"20261128", "-48.90", "Pharmacy", "Health Corner"}};
  for (const auto &st : statements) {
    be::StatementPtr s(BE_Statement_new());
    BE_Statement_SetBankAccountId(s.get(), giroId);
    stv::ValuePtr v(STV_Value_fromString(st.value));
    BE_Statement_SetValue(s.get(), v.get());
    BE_Statement_SetCurrency(s.get(), "EUR");
    velk::DatePtr d(VELK_Date_fromString(st.date));
    BE_Statement_SetDate(s.get(), d.get());
    BE_Statement_SetPurpose(s.get(), st.purpose);
    BE_Statement_SetMemo(s.get(), st.purpose);
    BE_Statement_SetRemoteName(s.get(), st.remoteName);
    if (BE_Book_AddStatement(book, BE_BOOK_TABLE_TYPE_BANKSTATEMENT, s.get(), 1) < 0) failures++;
  }
  ZV_TRANSACTION *job = ZV_Transaction_new();
  ZV_Transaction_SetCommand(job, ZV_Transaction_CommandGetTransactions);
  ZV_Transaction_SetUniqueAccountId(job, 901);
  ZV_Transaction_SetUniqueId(job, 41);
  ffEnqueueTransaction(app, job);
  app->signalTableChanged(0);
  app->signalOutboxChanged();
  FM_BankAccountPage *accountsPage = modulePageAt<FM_BankAccounts>(win, 0);
  if (accountsPage == nullptr) return;
  win->getModuleManager()->selectModuleAt(0);
  // Nine columns with IBANs and balances: wider still than the outbox.
  const FXint width = win->getWidth();
  win->resize(1460, win->getHeight());
  guitest::flush();
  save(win, dir, "mainwindow-bankaccounts");
  win->resize(width, win->getHeight());
  guitest::flush();

  be::BankAccountPtr giro;
  {
    BE_BANKACCOUNT *read = nullptr;
    BE_Book_ReadBankAccount(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, giroId, &read);
    giro.reset(read);
  }
  // With the graph of the rows on screen below the table.
  const bool graphs = app->getShowBankAccountGraphs();
  app->setShowBankAccountGraphs(true);
  accountsPage->openBankAccount(giro.get());
  app->setShowBankAccountGraphs(graphs);
  guitest::flush();
  FM_BankAccountStmPage *page = accountsPage->findPage(giroId);
  if (page == nullptr) {
    failures++;
    return;
  }
  page->getTable()->selectRows(1, 3, true);
  guitest::flush();
  save(win, dir, "mainwindow-bankaccount-statements");
  // The context menu of the selected rows, "Book Statements" among its entries.
  {
    FF_StatementTable *table = page->getTable();
    shootPopupMenu(dir, "bankaccount-statements-menu", win, table, 200, table->rowY(2) + table->rowHeight(2) / 2);
  }
  // "Book Statements" on the selected rows: the check of the bookings, then cancelled (the
  // accounts made for it go again).
  {
    be::StatementList2Ptr selected(BE_Statement_List2_new());
    page->getTable()->getSelectedStatements(selected.get(), 1);
    be::StatementListPtr chosen(BE_Statement_List_new());
    while (BE_STATEMENT *st = BE_Statement_List2_GetFront(selected.get())) {
      BE_Statement_List2_Remove(selected.get(), st);
      BE_Statement_List_Add(st, chosen.get());
    }
    bool shown = false;
    guitest::laterWithModal<FF_EditTransactions>([&](FF_EditTransactions *dialog) {
      guitest::flush();
      save(dialog, dir, "bookstatements");
      shown = true;
      guitest::laterWithModal<FXMessageBox>([](FXMessageBox *box) { clickButton(box, FXMessageBox::ID_CLICKED_YES); });
      clickButton(dialog, FXDialogBox::ID_CANCEL);
    });
    ffBookStatements(app, win, chosen.get());
    if (!shown) failures++;
  }
  ZV_Transaction_List_Clear(app->getOutbox());
  app->signalOutboxChanged();
}

}  // namespace shots
