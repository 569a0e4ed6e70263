// Pictures of the editable tables and the cell editors, for brindor-shots.
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include <app/ff_app.h>
#include <dialogs/bookkeeping/ff_edittransaction.h>
#include <dialogs/business/ff_editaddress.h>
#include <dialogs/business/ff_edititem.h>
#include <dialogs/business/ff_editjob.h>
#include <dialogs/business/ff_selectitem.h>
#include <dialogs/currency/ff_editcurrency.h>
#include <dialogs/ff_editbankaccount.h>
#include <dialogs/ff_edittransactions.h>
#include <editors/ff_accountedit.h>
#include <editors/ff_amountedit.h>
#include <editors/ff_commodityedit.h>
#include <editors/ff_dateedit.h>
#include <editors/ff_itemedit.h>
#include <editors/ff_partneredit.h>
#include <editors/ff_taxedit.h>
#include <editors/ff_valueedit.h>
#include <engine/be_utils.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_conflicts.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_dbconflict.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_task.h>
#include <engine/lib/book/be_tax.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/business/trade/be_trade_import.h>
#include <engine/lib/statements/be_stm_book.h>
#include <flows/ff_outbox.h>
#include <modules/accounts/fm_accountpage.h>
#include <modules/accounts/fm_accounts.h>
#include <modules/accounts/fm_accountstmpage.h>
#include <modules/bankaccounts/fm_bankaccountpage.h>
#include <modules/bankaccounts/fm_bankaccounts.h>
#include <modules/bankaccounts/fm_bankaccountstmpage.h>
#include <modules/business/fm_bus_taskpage.h>
#include <modules/business/fm_businesspage.h>
#include <modules/ff_modulemanager.h>
#include <modules/partners/fm_partnerpage.h>
#include <modules/transfers/fm_transferlistpage.h>
#include <modules/transfers/fm_transfers.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <tables/ff_itemtable.h>
#include <tables/ff_splittable.h>
#include <tables/ff_statementtable.h>
#include <tables/ff_transactiontable.h>
#include <velkano/date.h>
#include <velkano/holders.h>

#include <fxkeys.h>

#include "cell_typing.h"
#include "foxfints.h"
#include "guitest.h"
#include "listview_shots.h"
#include "mainwindow.h"
#include "shots.h"

namespace shots {

// The four editable tables, each in a small window of its own, with rows of the fixture
// book: a bank account's statements, the giro account's journal, the splits of a salary and
// the lines of an invoice (taxes and an item template added to the book for them).
void shootTables(const std::string &dir, MainWindow *win) {
  BE_BOOK *book = win->getBook();
  const FixtureLists lists(book);
  // Without a euro in the book the id falls back to 0, and the tables are still built and
  // photographed.
  const uint32_t eur = lists.eur ? BE_Commodity_GetId(lists.eur) : 0;
  // Turns an account path into its id. An unknown path counts as a failure and yields 0, so one
  // missing account does not stop the remaining pictures.
  auto accountId = [&](const char *path) {
    const BE_ACCOUNT *a = lists.account(path);
    if (!a) failures++;
    return a ? BE_Account_GetId(a) : 0;
  };
  // The landlord is added to the book before the statement table reads its data, because the rent
  // row below refers to this partner by id.
  be::PartnerPtr landlord(BE_Partner_new());
  BE_Partner_SetLastName(landlord.get(), "Home Rentals");
  if (BE_Book_AddPartner(book, BE_BOOK_TABLE_TYPE_PARTNER, landlord.get(), 1) != 0) failures++;
  // Takes the picture and then deletes the window, which in FOX deletes its child widgets too.
  // Neither the view nor its table may be used after this call.
  auto showTable = [&](FXMainWindow *view, FXXTable *table, const char *name) {
    table->setIntOption(3);
    showAndSave(view, dir, name);
    delete view;
  };
  // Both helpers return an owning holder. Where get() is called on the temporary, the pointer is
  // good only until the end of that statement, so it must not be stored by the caller.
  auto amount = [](const char *text) { return stv::ValuePtr(STV_Value_fromString(text)); };
  auto day = [](const char *text) { return velk::DatePtr(VELK_Date_fromString(text)); };
  {
    auto *view = guitest::newWindow("Statements", 760, 240);
    auto *table = new FF_StatementTable(view, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    const int columns[][2] = {{FF_StatementTable::COLUMN_DATE, 90},     {FF_StatementTable::COLUMN_MEMO, 240},
                              {FF_StatementTable::COLUMN_TYPE, 120},    {FF_StatementTable::COLUMN_AMOUNT, 110},
                              {FF_StatementTable::COLUMN_PARTNER, 150}, {FF_StatementTable::COLUMN_FLAGS, 50}};
    for (const auto &c : columns) table->addColumn(c[0], c[1]);
    // The three rows cover different states: the salary is booked but has no partner, the rent has
    // both, and the bakery payment has neither. The rent also has no memo and a purpose of two
    // lines, so the table has to cope with a missing and with a longer text.
    const struct {
      uint32_t id;
      const char *date, *memo, *remote, *purpose, *info, *value;
      bool booked, partner;
    } rows[] = {{1, "20261201", "Salary", "Example Employer Ltd", "Salary December", "Credit", "2450.00", true, false},
                {2, "20261202", nullptr, "Home Rentals", "Rent December\nFlat 3, Mill Lane", "Standing order",
                 "-780.00", true, true},
                {3, "20261203", "Bread & rolls", "Corner Bakery", "Card payment 4711", "Card", "-6.40", false, false}};
    for (const auto &r : rows) {
      BE_STATEMENT *st = BE_Statement_new();
      BE_Statement_SetId(st, r.id);
      BE_Statement_SetDate(st, day(r.date).get());
      BE_Statement_SetMemo(st, r.memo);
      BE_Statement_SetRemoteName(st, r.remote);
      BE_Statement_SetPurpose(st, r.purpose);
      BE_Statement_SetInfoText(st, r.info);
      BE_Statement_SetValue(st, amount(r.value).get());
      BE_Statement_SetCurrency(st, "EUR");
      // A booked statement needs a transaction id other than 0, and its own id serves for that.
      // Row 2 gets transaction 2, while the unbooked row 3 gets 0.
      BE_Statement_SetTransactionId(st, r.booked ? r.id : 0);
      BE_Statement_SetPartnerId(st, r.partner ? BE_Partner_GetId(landlord.get()) : 0);
      table->addStatement(st);
    }
    // With 2 as the last seen id, statement 3 is the only row beyond it, so seen and unseen rows
    // stand side by side in one picture.
    table->setLastSeenId(2);
    // Here the rows are added first, then the book data is read and the table is sorted. The
    // journal below reads the book data before its rows are added.
    table->readBookData();
    table->sort();
    showTable(view, table, "table-statements");
  }
  const uint32_t giro = accountId("Assets/Giro Account");
  {
    auto *view = guitest::newWindow("Journal", 760, 220);
    auto *table = new FF_TransactionTable(view, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    const int columns[][2] = {{FF_TransactionTable::COLUMN_DATE, 90},
                              {FF_TransactionTable::COLUMN_MEMO, 180},
                              {FF_TransactionTable::COLUMN_COUNTER_ACCOUNT, 170},
                              {FF_TransactionTable::COLUMN_DEPOSIT, 100},
                              {FF_TransactionTable::COLUMN_WITHDRAWAL, 100},
                              {FF_TransactionTable::COLUMN_FLAGS, 90}};
    for (const auto &c : columns) table->addColumn(c[0], c[1]);
    // The table is told its own account before any transaction arrives, since a journal row
    // depends on which of the two splits belongs to that account.
    table->setAccountId(giro);
    // Rows 1 to 3 count as seen, and only transaction 4 lies beyond the mark.
    table->setLastSeenId(3);
    table->readBookData();
    const struct {
      uint32_t id;
      const char *date, *memo, *counter, *value;
    } rows[] = {{1, "20261201", "Salary December", "Income/Salary", "2450.00"},
                {2, "20261202", "Rent December", "Expenses/Rent", "-780.00"},
                {3, "20261203", "Groceries", "Expenses/Food", "-312.45"},
                {4, "20261205", "Cash for the week", "Assets/Cash", "-150.00"}};
    for (const auto &r : rows) {
      BE_TRANSACTION *t = BE_Transaction_new();
      BE_Transaction_SetId(t, r.id);
      BE_Transaction_SetDate(t, day(r.date).get());
      BE_Transaction_SetMemo(t, r.memo);
      stv::ValuePtr v = amount(r.value);
      // The value is negated after each split, so the pair sums to zero. For the salary the giro
      // account gets 2450.00 and Income/Salary gets -2450.00; for the rent it is -780.00 and
      // 780.00. The giro account has to come first, or the signs would be swapped.
      for (uint32_t account : {giro, accountId(r.counter)}) {
        BE_SPLIT *s = BE_Split_new();
        BE_Split_SetAccountId(s, account);
        BE_Split_SetCommodityId(s, eur);
        BE_Split_SetAmount(s, v.get());
        STV_Value_Negate(v.get());
        BE_Transaction_AddSplit(t, s);
      }
      table->addTransaction(t);
    }
    showTable(view, table, "table-journal");
  }
  {
    auto *view = guitest::newWindow("Splits", 640, 160);
    auto *table = new FF_SplitTable(view, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    const int columns[][2] = {{FF_SplitTable::COLUMN_MEMO, 180},
                              {FF_SplitTable::COLUMN_ACCOUNT, 180},
                              {FF_SplitTable::COLUMN_DEBIT_AMOUNT, 120},
                              {FF_SplitTable::COLUMN_CREDIT_AMOUNT, 120}};
    for (const auto &c : columns) table->addColumn(c[0], c[1]);
    // The three amounts balance: -2450.00 + 1950.00 + 500.00 = 0. The middle split has a null
    // memo, so the picture includes an empty cell.
    const struct {
      const char *memo, *account, *value;
    } rows[] = {{"Salary December", "Income/Salary", "-2450.00"},
                {nullptr, "Assets/Giro Account", "1950.00"},
                {"Put aside", "Assets/Savings", "500.00"}};
    for (const auto &r : rows) {
      BE_SPLIT *s = BE_Split_new();
      BE_Split_SetMemo(s, r.memo);
      BE_Split_SetAccountId(s, accountId(r.account));
      BE_Split_SetCommodityId(s, eur);
      BE_Split_SetAmount(s, amount(r.value).get());
      table->addSplit(s);
    }
    table->readBookData();
    showTable(view, table, "table-splits");
  }
  {
    const struct {
      const char *name;
      const char *rate;
    } taxes[] = {{"VAT 19 %", "19"}, {"VAT 7 %", "7"}};
    // The ids are stored in the order of the taxes array, because the item rows below name their
    // tax by index: 0 is the 19 % rate and 1 the 7 % rate. The two arrays have to stay in step.
    uint32_t taxIds[2] = {};
    for (int i = 0; i < 2; i++) {
      be::TaxPtr tax(BE_Tax_new());
      BE_Tax_SetName(tax.get(), taxes[i].name);
      // The rate is stored in percent, as 19 and not as 0.19.
      BE_Tax_SetAmount(tax.get(), amount(taxes[i].rate).get());
      if (BE_Book_AddTax(book, BE_BOOK_TABLE_TYPE_TAX, tax.get(), 1) != 0) failures++;
      taxIds[i] = BE_Tax_GetId(tax.get());
    }
    auto *view = guitest::newWindow("Invoice Items", 820, 170);
    auto *table =
        new FF_ItemTable(view, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y | FF_ItemTable::ITEMTABLE_ITEM_PICKER);
    const int columns[][2] = {{FF_ItemTable::COLUMN_CODE, 80},          {FF_ItemTable::COLUMN_NAME, 190},
                              {FF_ItemTable::COLUMN_AMOUNT, 80},        {FF_ItemTable::COLUMN_SELL_TAX, 110},
                              {FF_ItemTable::COLUMN_SELL_NET_SUM, 110}, {FF_ItemTable::COLUMN_SELL_TAX_SUM, 110},
                              {FF_ItemTable::COLUMN_SELL_TOTAL, 110}};
    for (const auto &c : columns) table->addColumn(c[0], c[1]);
    // The taxes are already in the book when the table reads its data, so the rows added
    // afterwards can refer to them by id.
    table->readBookData();
    const struct {
      const char *code, *name, *quantity;
      int units, tax;
      const char *net;
    } rows[] = {{"CONS-1", "Consulting", "6", 7, 0, "540.00"},
                {"BOOK-7", "Handbook \"Bookkeeping\"", "2", 0, 1, "49.90"},
                {"TRAV", "Travel costs", "1", 0, 0, "85.00"}};
    // The handbook is the one row with the 7 % tax, and its name holds quotation marks, which the
    // cell has to show as they are.
    for (const auto &r : rows) {
      BE_ITEM *item = BE_Item_new();
      BE_Item_SetCode(item, r.code);
      BE_Item_SetName(item, r.name);
      BE_Item_SetValue(item, amount(r.quantity).get());
      BE_Item_SetUnits(item, r.units);
      BE_Item_SetCommodityId(item, eur);
      BE_Item_SetSellTaxId(item, taxIds[r.tax]);
      BE_Item_SetSellPriceValue(item, amount(r.net).get());
      table->addItem(item);
      // The sums are worked out for the last row, which is the item just added as long as the
      // table appends and is not sorted within this loop. The price and tax have to be set before
      // this.
      table->recalcSums(table->getItemRow(table->getNumberOfRows() - 1));
    }
    showTable(view, table, "table-items");
  }
}

namespace {

// The field editors and pickers in one form on the fixture book, filled as a user leaves
// them, and each picker again with its drop-down list open.
void addEditorFixtures(BE_BOOK *book) {
  // Companies and the person Gardner carry their name in the last-name field, with null for the
  // parts they lack. Smith has all three parts, so the list shows short and full names. Two of the
  // names begin with the same letters, "Gard".
  const struct {
    const char *title, *last, *first;
  } partners[] = {{nullptr, "Garden Supplies", nullptr},
                  {"Dr.", "Smith", "John"},
                  {nullptr, "Gardner", "Anna"},
                  {nullptr, "Hoffmann Bakery", nullptr},
                  {nullptr, "Landlord Ltd.", nullptr}};
  for (const auto &p : partners) {
    be::PartnerPtr partner(BE_Partner_new());
    BE_Partner_SetTitle(partner.get(), p.title);
    BE_Partner_SetLastName(partner.get(), p.last);
    BE_Partner_SetFirstName(partner.get(), p.first);
    if (BE_Book_AddPartner(book, BE_BOOK_TABLE_TYPE_PARTNER, partner.get(), 1) != 0) failures++;
  }
  // These taxes have only a name, as the picker is shown with names and no sum is worked out from
  // them here.
  for (const char *name : {"VAT 19 %", "VAT 7 %", "Fixed fee"}) {
    be::TaxPtr tax(BE_Tax_new());
    BE_Tax_SetName(tax.get(), name);
    if (BE_Book_AddTax(book, BE_BOOK_TABLE_TYPE_TAX, tax.get(), 1) != 0) failures++;
  }
  for (const char *code : {"BOLT-10", "NUT-M8", "SERVICE-H", "WASHER-8"}) {
    be::ItemPtr item(BE_Item_new());
    BE_Item_SetCode(item.get(), code);
    if (BE_Book_AddItem(book, BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, item.get(), 1) != 0) failures++;
  }
}

// Opens the drop-down list of a combo box by a click on its arrow, or closes it by Escape, as
// a user does.
void postDropDown(FXComboBox *combo, bool open) {
  // Opening waits until the pane is really on the screen, as a picture taken right after the click
  // could miss it. If it does not appear, a failure is counted and the caller goes on. Closing
  // sends the key to no particular window, so the list has to be open at that point.
  if (open) {
    guitest::user::click(combo->getFirst()->getNext());  // the arrow, after the text field
    if (!guitest::user::waitUntil([combo] { return combo->isPaneShown() != 0; })) failures++;
  } else {
    guitest::user::key(KEY_Escape);
  }
}

}  // namespace

// Builds a form of eight editors, fills them and saves it once as a whole, then once more for each
// of the six combo boxes with its list open. The fixtures go into the book first, so that the
// lists loaded later contain the names chosen below.
void shootEditors(const std::string &dir, FF_App *app) {
  BE_BOOK *book = app->getBook();
  addEditorFixtures(book);
  auto *win = new FXMainWindow(app, "Field Editors", nullptr, nullptr, DECOR_ALL, 0, 0, 520, 470);
  // With two columns the matrix places its children row by row in the order they are created. Each
  // label therefore has to be made just before its editor; one widget more or less would shift the
  // rest of the form.
  auto *form = new FXMatrix(win, 2, MATRIX_BY_COLUMNS | LAYOUT_FILL_X, 0, 0, 0, 0, 12, 12, 12, 12, 8, 6);
  auto label = [&](const char *text) { new FXLabel(form, text, nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y); };
  // FOX stretches a matrix column only if the children in it ask for it, so the editors all pass
  // these flags and the labels do not.
  const FXuint fill = LAYOUT_FILL_X | LAYOUT_FILL_COLUMN;
  label("Date:");
  auto *date = new FF_DateEdit(form, nullptr, 0, "YYYY/MM/DD", TEXTFIELD_NORMAL | fill);
  label("Value:");
  auto *value = new FF_ValueEdit(form, 12, nullptr, 0, TEXTFIELD_NORMAL | fill);
  label("Amount:");
  auto *amount = new FF_AmountEdit(form, nullptr, 0, fill, 0, 0, 0, 0, 0, 0, 0, 0);
  label("Account:");
  auto *account = new FF_AccountEdit(form, nullptr, 0, fill);
  label("Partner:");
  auto *partner = new FF_PartnerEdit(form, nullptr, 0, fill);
  label("Tax:");
  auto *tax = new FF_TaxEdit(form, nullptr, 0, fill);
  label("Item:");
  auto *item = new FF_ItemEdit(BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, form, nullptr, 0, fill);
  label("Currency:");
  auto *currency = new FF_CommodityEdit(form, nullptr, 0, fill);
  // The widgets are created before they are filled, and the window is shown only once its values
  // are in place.
  win->create();

  date->setFxDate(FXDate(2026, 12, 15));
  stv::ValuePtr v(STV_Value_fromString("1234.5"));
  value->setValueAndUnits(v.get(), "km");
  // The currency list is loaded before a commodity id is chosen, so that there are entries to
  // choose from.
  amount->reloadList();
  stv::ValuePtr rent(STV_Value_fromString("780"));
  amount->setValue(rent.get());
  amount->setCommodityId(1);
  // The pickers have different classes, so the list has to name their common base type; a plain
  // braced list could not deduce one.
  for (FF_PickerEdit *picker : std::initializer_list<FF_PickerEdit *>{account, partner, tax, item, currency})
    picker->reloadList();
  // The partner, tax and item texts repeat names from addEditorFixtures exactly. A name changed
  // there has to be changed here too.
  account->setText("Expenses/Food");
  partner->setText("Garden Supplies");
  tax->setText("VAT 19 %");
  item->setText("BOLT-10");
  currency->setCommodityCode("EUR");
  guitest::showWindow(win);
  save(win, dir, "editors");

  const std::pair<FXComboBox *, const char *> combos[] = {{amount->getCommodityCombo(), "editors-amount-dropdown"},
                                                          {account->getCombo(), "editors-account-dropdown"},
                                                          {partner->getCombo(), "editors-partner-dropdown"},
                                                          {tax->getCombo(), "editors-tax-dropdown"},
                                                          {item->getCombo(), "editors-item-dropdown"},
                                                          {currency->getCombo(), "editors-currency-dropdown"}};
  // The lists are opened one at a time, and each is closed before the next click, since an open
  // pane would take that click. An open list is a popup window of its own in FOX, which is why
  // these pictures use saveScreen in place of save.
  for (const auto &[combo, name] : combos) {
    postDropDown(combo, true);
    saveScreen(win, dir, name);
    postDropDown(combo, false);
  }
  // Deleting the window also deletes the form and its editors, so the pointers collected above end
  // here.
  delete win;
}

// Each editable table with a cell's editor open and text typed into it through the X server,
// as a user leaves it before pressing Return: the journal, the statements tab, the split
// editor, the job editor's item lines and the import check.
void shootTypedCells(const std::string &dir, FF_App *app, MainWindow *win) {
  BE_BOOK *book = win->getBook();
  const FixtureLists lists(book);
  const BE_COMMODITY *eur = lists.eur;
  const BE_ACCOUNT *giro = lists.account("Assets/Giro Account");
  const BE_ACCOUNT *food = lists.account("Expenses/Food");
  // Every picture below depends on the book's accounts or currency being found, so one missing
  // entry counts as a single failure and ends the whole function.
  if (!eur || !giro || !food) {
    failures++;
    return;
  }
  // Opens the cell's editor by a double click, types, takes the picture, and leaves by Escape.
  auto typed = [&](FXTopWindow *shown, FXXTable *table, int row, int col, const char *text, const char *name) {
    // The order of the tests matters: a null table is caught before it is asked for its rows, and
    // the double click comes last because it acts on the screen. A failed cell is named on stderr,
    // as the count alone does not tell which picture is missing.
    if (!table || row >= table->getNumberOfRows() ||
        !foxtest::userOpenCell(table, row, col, foxtest::CellOpening::DoubleClick)) {
      std::fprintf(stderr, "no editor for %s\n", name);
      failures++;
      return;
    }
    // Typing names no target widget, so it relies on the cell editor opened above having the
    // focus. Escape comes after the picture, to leave the table ready for the next one.
    guitest::user::type(text);
    save(shown, dir, name);
    guitest::user::key(KEY_Escape);
  };
  FF_ModuleManager *manager = win->getModuleManager();
  // The index used for the cast and the one passed to selectModuleAt have to stay the same, so
  // that the page worked on is the one in view.
  if (auto *accountsModule = dynamic_cast<FM_Accounts *>(manager->getModules().at(1))) {
    manager->selectModuleAt(1);
    accountsModule->getPage()->openAccount(giro);
    // Pending events are handled before the new page is looked up and clicked on. If there is no
    // such page, typed receives a null table and counts the failure.
    guitest::flush();
    FM_AccountStmPage *journal = accountsModule->getPage()->findPage(BE_Account_GetId(giro));
    typed(win, journal ? journal->getTable() : nullptr, 0, 1, "Lunch with the team", "typing-journal");
  }
  if (auto *banking = dynamic_cast<FM_BankAccounts *>(manager->getModules().front())) {
    manager->selectModuleAt(0);
    be::BankAccountListPtr bankAccounts(BE_BankAccount_List_new());
    BE_Book_ReadBankAccountList(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, bankAccounts.get());
    // This points into the list held by bankAccounts, so it stays valid only while that list
    // lives. The loop does not stop at a match, so the last account of that name is used. The name
    // is tested for null before it is made into a string.
    const BE_BANKACCOUNT *withStatements = nullptr;  // the giro account of the bank account pages' shots
    for (const BE_BANKACCOUNT *ba = BE_BankAccount_List_First(bankAccounts.get()); ba;
         ba = BE_BankAccount_List_Next(ba))
      if (const char *name = BE_BankAccount_GetAccountName(ba); name && std::string(name) == "Giro Account")
        withStatements = ba;
    if (withStatements) {
      banking->getPage()->openBankAccount(withStatements);
      guitest::flush();
      FM_BankAccountStmPage *page = banking->getPage()->findPage(BE_BankAccount_GetId(withStatements));
      typed(win, page ? page->getTable() : nullptr, 0, 1, "paid twice?", "typing-statements");
    }
  }
  // A transaction of two splits for the split editor and the import check.
  auto transaction = [&](bool imported) {
    be::TransactionPtr t(BE_Transaction_new());
    BE_Transaction_SetDate(t.get(), velk::DatePtr(VELK_Date_fromString("20261205")).get());
    BE_Transaction_SetMemo(t.get(), "Corner Bakery\nBread and rolls");
    if (imported) {
      BE_STATEMENT *st = BE_Statement_new();
      BE_Statement_SetPurpose(st, "Bread and rolls");
      BE_Statement_SetValue(st, stv::ValuePtr(STV_Value_fromString("-6.40")).get());
      BE_Transaction_SetStatement(t.get(), st);
      BE_Transaction_AddRuntimeFlags(t.get(), BE_TRANSACTION_RTFLAGS_IMPORT);
    }
    for (const BE_ACCOUNT *a : {giro, food}) {
      BE_SPLIT *s = BE_Split_new();
      BE_Split_SetAccountId(s, BE_Account_GetId(a));
      BE_Split_SetCommodityId(s, BE_Commodity_GetId(eur));
      // The sign follows from comparing pointers: giro gets -6.40 and food 6.40, so the two splits
      // sum to zero. The loop runs over the very pointers looked up above, so the comparison
      // holds.
      BE_Split_SetAmount(s, stv::ValuePtr(STV_Value_fromString(a == giro ? "-6.40" : "6.40")).get());
      BE_Transaction_AddSplit(t.get(), s);
    }
    return t;
  };
  {
    // The transaction is declared before the dialog and so is destroyed after it, which keeps it
    // alive for as long as the dialog may refer to it. The two blocks below keep the same order.
    be::TransactionPtr t = transaction(false);
    FF_EditTransaction dialog(app, app->getRootWindow(), "Edit Splits");
    ffPrepareDialog(dialog, [&] { return dialog.toGui(t.get()); });
    guitest::showWindow(&dialog);
    // Row 1 is the second row, so the transaction needs its two splits for this cell to exist.
    typed(&dialog, dialog.getSplitTable(), 1, 0, "rolls for the office", "typing-splits");
  }
  {
    be::TransactionListPtr list(BE_Transaction_List_new());
    // release() stops the temporary holder from freeing the transaction at the end of this
    // statement, while the list still contains it.
    BE_Transaction_List_Add(transaction(true).release(), list.get());
    FF_EditTransactions dialog(app, win, "Import Transactions");
    ffPrepareDialog(dialog, [&] { return dialog.toGui(list.get()); });
    guitest::showWindow(&dialog);
    typed(&dialog, dialog.getTable(), 0, 1, "Bakery, office breakfast", "typing-importcheck");
  }
  {
    be::JobPtr job(BE_Job_new());
    BE_Job_SetType(job.get(), BE_Job_Type_Invoice);
    BE_Job_SetCode(job.get(), "R-2026-0118");
    // The job starts with an empty item list, so the row typed into below has to be one that the
    // dialog provides itself. If it provided none, typed would report the missing editor.
    BE_Job_SetItems(job.get(), BE_Item_List_new());
    // The dialog is opened for the same job type that was set on the job above; the two have to
    // agree.
    FF_EditJob dialog(BE_Job_Type_Invoice, false, app, win, "Edit Invoice");
    ffPrepareDialog(dialog, [&] { return dialog.toGui(job.get()); });
    guitest::showWindow(&dialog);
    typed(&dialog, dialog.getItemTable(), 0, 1, "Garden chair, teak", "typing-jobitems");
  }
}

}  // namespace shots
