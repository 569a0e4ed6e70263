// Pictures of the GUI program's windows with a fixture book, for reviewers:
//   brindor-shots --screenshots DIR   writes DIR/brindor-<window>.png
// The online-banking pictures come from a session with the local FinTS test server
// (127.0.0.1 only; the server ends with the program).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <dialogs/accounts/ff_editaccount.h>
#include <dialogs/accounts/ff_selectaccount.h>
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
#include <dialogs/ff_editbankaccount.h>
#include <dialogs/ff_edittransactions.h>
#include <dialogs/ff_selectbankaccount.h>
#include <dialogs/ff_selectcurrency.h>
#include <dialogs/print/ff_edit_printtabledescr.h>
#include <dialogs/tan/ff_flickerdialog.h>
#include <dialogs/tan/ff_flickerwidget.h>
#include <dialogs/tan/ff_tanimagedialog.h>
#include <dialogs/transfers/ff_edittransfer.h>
#include <dialogs/transfers/ff_picktransfer.h>
#include <engine/be_engine.h>
#include <engine/be_utils.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_address.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_conflicts.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_dbconflict.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_recurrence.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_tax.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/book/trade/be_share.h>
#include <engine/lib/book/trade/be_storage.h>
#include <engine/lib/book/trade/be_trade.h>
#include <engine/lib/statements/be_stm_book.h>
#include <flows/ff_gui.h>
#include <print/br_print.h>
#include <print/br_print_table_descr.h>
#include <strovia/db.h>
#include <strovia/holders.h>
#include <strovia/init.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <velkgui/fox16_dialogs.h>
#include <velkgui/fox16_runner.h>
#include <flows/ff_import.h>
#include <flows/ff_outbox.h>
#include <views/ff_bankaccounttree.h>
#include <views/ff_bankaccountview.h>
#include <views/ff_bankaccounttree2.h>
#include <widgora/app.h>
#include <widgora/checktree.h>
#include <widgora/comboedit.h>
#include <widgora/question.h>
#include <widgora/workarea.h>
#include <zentavo/accountspec.h>
#include <zentavo/banking.h>
#include <zentavo/dialogs.h>
#include <zentavo/holders.h>
#include <zentavo/imexporter.h>
#include <zentavo/transaction.h>
#include <zentavo/value.h>

#include <app/ff_app.h>
#include <app/ff_settings.h>
#include <app/ff_storeerror.h>
#include <flows/ff_outboxwaiting.h>
#include <velkano/error.h>
#include <dialogs/ff_conflicthandler.h>
#include <editors/ff_datepicker.h>
#include <dialogs/reports/ff_graphreportwiz.h>
#include <dialogs/reports/ff_report2options.h>
#include <dialogs/reports/ff_report2settingsdialog.h>
#include <dialogs/trade/ff_edittrade.h>
#include <editors/ff_accountedit.h>
#include <editors/ff_amountedit.h>
#include <editors/ff_commodityedit.h>
#include <editors/ff_dateedit.h>
#include <editors/ff_itemedit.h>
#include <editors/ff_partneredit.h>
#include <editors/ff_recurrenceedit.h>
#include <editors/ff_taxedit.h>
#include <editors/ff_transferedit.h>
#include <editors/ff_valueedit.h>
#include <engine/lib/book/be_data10k.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_task.h>
#include <graphs/br_graph_subgraph.h>
#include <modules/accounts/fm_accountpage.h>
#include <modules/accounts/fm_accounts.h>
#include <modules/accounts/fm_accountstmpage.h>
#include <modules/bankaccounts/fm_bankaccountaccpage.h>
#include <modules/bankaccounts/fm_bankaccountpage.h>
#include <modules/bankaccounts/fm_bankaccounts.h>
#include <modules/bankaccounts/fm_bankaccountstmpage.h>
#include <dialogs/currency/ff_unknowncurrencies.h>
#include <modules/business/fm_bus_taskpage.h>
#include <modules/business/fm_business.h>
#include <modules/business/fm_businesspage.h>
#include <modules/ff_modulemanager.h>
#include <modules/partners/fm_partnerpage.h>
#include <modules/partners/fm_partners.h>
#include <modules/reports/fm_reports.h>
#include <modules/reports/fm_reportspage.h>
#include <report2/br_report2_settings.h>
#include <report2/br_report2_settings_fns.h>
#include <report2/br_report2_settings_graph.h>
#include <report2/br_report2_settings_graph_fns.h>
#include <tables/ff_itemtable.h>
#include <tables/ff_splittable.h>
#include <tables/ff_statementtable.h>
#include <tables/ff_transactiontable.h>
#include <views/ff_jobtree.h>
#include <views/ff_partnertree.h>
#include <views/ff_partnerview.h>

#include <dialogs/currency/ff_editcurrency.h>
#include <dialogs/ff_pickstartdate.h>
#include <dialogs/groups/ff_editbankaccountgroup.h>
#include <dialogs/groups/ff_editgroup.h>
#include <dialogs/groups/ff_edittransfergroup.h>
#include <dialogs/rules/ff_editstatementrule.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_rule.h>
#include <velkano/dbnode.h>
#include <zentavo/hhd.h>

#include <dialogs/managers/ff_managecurrencies.h>
#include <dialogs/managers/ff_manageitems.h>
#include <dialogs/managers/ff_managetaxes.h>
#include <dialogs/managers/ff_managetransfers.h>
#include <dialogs/sessions/ff_sessiondlg.h>
#include <dialogs/settings/ff_settings.h>
#include <dialogs/trade/ff_editshare.h>
#include <dialogs/vehicles/ff_editcountertype.h>
#include <dialogs/vehicles/ff_editcountervalue.h>
#include <dialogs/vehicles/ff_editrefueling.h>
#include <dialogs/vehicles/ff_editvehicle.h>
#include <engine/lib/book/be_counter_type.h>
#include <engine/lib/book/be_counter_value.h>
#include <engine/lib/book/be_refueling.h>
#include <engine/lib/book/be_vehicle.h>
#include <engine/lib/business/trade/be_trade_import.h>
#include <modules/counters/fm_counters.h>
#include <modules/counters/fm_counterspage.h>
#include <modules/shares/fm_shares.h>
#include <modules/shares/fm_sharesmaintab.h>
#include <modules/shares/fm_sharespage.h>
#include <modules/transfers/fm_transferlistpage.h>
#include <modules/transfers/fm_transferpage.h>
#include <modules/transfers/fm_transfers.h>
#include <modules/vehicles/fm_vehicles.h>
#include <modules/vehicles/fm_vehiclespage.h>
#include <views/ff_tradetree.h>

#include "bank_server.h"
#include "cell_typing.h"
#include "ff_about.h"
#include "ff_askupdate.h"
#include "ff_textreport.h"
#include "foxfints.h"
#include "guitest.h"
#include "listview_shots.h"
#include "mainwindow.h"
#include "module_table.h"
#include "picture_file.h"
#include "session_answers.h"
#include "testsupport.h"

namespace {

int failures = 0;

FXXApp *makeApp(const FXString &name) { return new FF_App(name, name); }

void save(FXWindow *w, const std::string &dir, const std::string &name) {
  foxtest::savePictureFile(w, dir + "/brindor-" + name + ".png", failures);
}

// Shows a window, lets it draw, and saves it as name.
void showAndSave(FXTopWindow *w, const std::string &dir, const std::string &name) {
  guitest::showWindow(w);
  guitest::flush();
  save(w, dir, name);
}

// A dialog prepared by the runner's steps before its modal run (toGui: the filling step, NULL
// for none), shown and saved as name.
void shootDialog(FF_Dialog &dialog, const std::string &dir, const std::string &name,
                 const std::function<int()> &toGui) {
  ffPrepareDialog(dialog, toGui);
  guitest::showWindow(&dialog);
  save(&dialog, dir, name);
}

// The fixture book's chart of accounts and its currencies as read from the book, and its euro.
struct FixtureLists {
  explicit FixtureLists(BE_BOOK *book) {
    BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, accounts.get());
    BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, commodities.get());
    eur = BE_Commodity_List_GetByCode(commodities.get(), "EUR");
  }
  // The account of the path ("Assets/Giro Account"), NULL when the chart lacks it.
  const BE_ACCOUNT *account(const char *path) const {
    return BE_Account_Tree_GetByPath(accounts.get(), nullptr, path);
  }
  be::AccountTreePtr accounts{BE_Account_Tree_new()};
  be::CommodityListPtr commodities{BE_Commodity_List_new()};
  const BE_COMMODITY *eur = nullptr;
};

// An editor of class Dialog made of args, filled from record, shown and saved as name.
template <class Dialog, class Record, class... Args>
void shootEditor(const std::string &dir, const std::string &name, Record *record, Args &&...args) {
  Dialog dialog(std::forward<Args>(args)...);
  shootDialog(dialog, dir, name, [&] { return dialog.toGui(record); });
}

// The pop-up menu that a right click at (x, y) of widget opens, as target gets the click with
// the selector sel: saved as name from a picture of the screen where shown stands, with the
// cascade of that text opened first (NULL: none). A menu that does not open, or lacks the
// cascade, counts as a failure.
void shootPopupMenu(const std::string &dir, const std::string &name, FXWindow *shown, FXWindow *target,
                    FXWindow *widget, FXSelector sel, FXint x, FXint y, const char *cascade = nullptr) {
  FXint rx = 0, ry = 0;
  widget->translateCoordinatesTo(rx, ry, widget->getRoot(), x, y);
  const std::string path = dir + "/brindor-" + name + ".png";
  guitest::later(
      [shown, path, cascade] {
        auto *pane = dynamic_cast<FXMenuPane *>(guitest::findModal());
        FXMenuCascade *opened = pane && cascade
                                    ? guitest::findChild<FXMenuCascade>(
                                          pane, [cascade](FXMenuCascade *c) { return c->getText() == cascade; })
                                    : nullptr;
        if (opened) opened->handle(opened, FXSEL(SEL_COMMAND, FXWindow::ID_POST), nullptr);
        guitest::flush();
        if (pane && (opened || !cascade) && guitest::saveScreenPicture(shown, path))
          std::printf("%s\n", path.c_str());
        else
          failures++;
        if (pane) pane->handle(pane, FXSEL(SEL_COMMAND, FXWindow::ID_UNPOST), nullptr);
      },
      200);
  FXEvent ev{};
  ev.type = SEL_RIGHTBUTTONRELEASE;
  ev.root_x = rx;
  ev.root_y = ry;
  target->handle(widget, sel, &ev);
}

// A small household book: the main currency and a two-level chart of accounts.
FF_NewBookPlan fixturePlan(const std::string &url, BE_COMMODITY_LIST *commodities, BE_ACCOUNT_TREE *tree) {
  BE_COMMODITY *eur = BE_Commodity_new();
  BE_Commodity_SetCode(eur, "EUR");
  BE_Commodity_SetName(eur, "Euro");
  BE_Commodity_List_Add(eur, commodities);
  struct Entry {
    const char *name;
    const char *code;
    const char *description;
  };
  const struct {
    Entry top;
    int type;
    Entry children[3];
  } top[] = {
      {{"Assets", "1000", "What the household owns"},
       BE_AccountType_Asset,
       {{"Cash", "1010", "Wallet"}, {"Giro Account", "1200", "Sample Savings Bank"}, {"Savings", "1300", nullptr}}},
      {{"Liabilities", "2000", nullptr}, BE_AccountType_Liability, {{"Credit Card", "2100", "Monthly statement"}}},
      {{"Income", "3000", nullptr},
       BE_AccountType_Income,
       {{"Salary", "3100", nullptr}, {"Interest", "3200", nullptr}}},
      {{"Expenses", "4000", nullptr},
       BE_AccountType_Expense,
       {{"Rent", "4100", "Flat, monthly"}, {"Food", "4200", "Groceries and meals"}, {"Insurance", "4300", nullptr}}}};
  auto make = [](const Entry &e, int type) {
    BE_ACCOUNT *a = BE_Account_new();
    BE_Account_SetName(a, e.name);
    BE_Account_SetCode(a, e.code);
    BE_Account_SetDescription(a, e.description);
    BE_Account_SetType(a, type);
    return a;
  };
  for (const auto &t : top) {
    BE_ACCOUNT *a = make(t.top, t.type);
    BE_Account_Tree_Add(tree, a);
    for (const Entry &c : t.children)
      if (c.name) BE_Account_Tree_AddChild(a, make(c, t.type));
  }
  FF_NewBookPlan plan;
  plan.dbUrl = url.c_str();
  plan.currencyCode = "EUR";
  plan.commodities = commodities;
  plan.accounts = tree;
  return plan;
}

// A month of the household: salary, rent, food and a credit card bill, booked with balances.
void bookFixtureMonth(BE_BOOK *book) {
  be::AccountTreePtr accounts(BE_Account_Tree_new());
  if (BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, accounts.get()) < 0) {
    failures++;
    return;
  }
  const struct {
    const char *from, *to, *amount, *date, *memo;
  } bookings[] = {{"Income/Salary", "Assets/Giro Account", "2450.00", "20261201", "Salary December"},
                  {"Assets/Giro Account", "Expenses/Rent", "780.00", "20261202", "Rent December"},
                  {"Assets/Giro Account", "Expenses/Food", "312.45", "20261205", "Supermarket"},
                  {"Assets/Cash", "Expenses/Food", "48.90", "20261207", "Bakery and market"},
                  {"Assets/Giro Account", "Assets/Cash", "150.00", "20261209", "Cash machine"},
                  {"Liabilities/Credit Card", "Expenses/Insurance", "96.20", "20261210", "Household insurance"},
                  {"Income/Interest", "Assets/Savings", "12.31", "20261215", "Interest"},
                  {"Assets/Giro Account", "Assets/Savings", "500.00", "20261216", "Savings plan"}};
  for (const auto &b : bookings) {
    be::TransactionPtr t(BE_Transaction_new());
    velk::DatePtr when(VELK_Date_fromString(b.date));
    BE_Transaction_SetDate(t.get(), when.get());
    BE_Transaction_SetMemo(t.get(), b.memo);
    for (auto [path, negate] : {std::pair{b.from, true}, std::pair{b.to, false}}) {
      const BE_ACCOUNT *a = BE_Account_Tree_GetByPath(accounts.get(), nullptr, path);
      if (!a) {
        failures++;
        return;
      }
      BE_SPLIT *s = BE_Split_new();
      BE_Split_SetAccountId(s, BE_Account_GetId(a));
      BE_Split_SetCommodityId(s, BE_Account_GetPrimaryCommodityId(a));
      stv::ValuePtr v(STV_Value_fromString(b.amount));
      if (negate) STV_Value_Negate(v.get());
      BE_Split_SetAmount(s, v.get());
      BE_Transaction_AddSplit(t.get(), s);
    }
    if (BE_Book_ApplyTransaction(book, t.get(), nullptr, 1) < 0) failures++;
  }
}

// The main window as a user of a 1366 × 768 screen gets it the first time: filling the
// work area (the virtual server is larger; the work area set in main says what the user has).
MainWindow *userMainWindow(FF_App *app) {
  const FXRectangle area = widgora::fillArea(widgora::workArea(app));
  return new MainWindow(app, "Brindor", nullptr, nullptr, DECOR_ALL, area.x, area.y, area.w, area.h);
}

// The page of the module of class M at index of the main window's module list; NULL (counted as
// a failure) when that module is not there or has no page.
template <class M>
auto modulePageAt(MainWindow *win, size_t index) {
  auto *module = dynamic_cast<M *>(win->getModuleManager()->getModules().at(index));
  auto *page = module ? module->getPage() : nullptr;
  if (page == nullptr) failures++;
  return page;
}

// The outbox's six columns need more room than the usual 900 pixels: its pictures are taken
// of a wider window, which then gets its width back.
void saveWide(FXTopWindow *win, const std::string &dir, const std::string &name) {
  const FXint width = win->getWidth();
  win->resize(FXMAX(1260, width), win->getHeight());
  guitest::flush();
  save(win, dir, name);
  win->resize(width, win->getHeight());
  guitest::flush();
}

// Two queued online-banking jobs of the giro account: a transfer the bank accepted and a
// statement request not sent yet.
void queueJobs(FF_App *app) {
  const struct {
    uint32_t id;
    int command;
    const char *value;
    const char *remoteName;
    int status;
  } jobs[] = {{17, ZV_Transaction_CommandSepaTransfer, "450", "Home Rentals", ZV_Transaction_StatusAccepted},
              {18, ZV_Transaction_CommandGetTransactions, nullptr, nullptr, ZV_Transaction_StatusNone}};
  for (const auto &j : jobs) {
    ZV_TRANSACTION *job = ZV_Transaction_new();
    ZV_Transaction_SetUniqueId(job, j.id);
    ZV_Transaction_SetCommand(job, j.command);
    ZV_Transaction_SetLocalBankCode(job, "12030000");
    ZV_Transaction_SetLocalIban(job, "DE45120300001234567890");
    if (j.value) {
      zv::ValuePtr value(ZV_Value_fromString(j.value));
      ZV_Value_SetCurrency(value.get(), "EUR");
      ZV_Transaction_SetValue(job, value.get());
      ZV_Transaction_SetRemoteName(job, j.remoteName);
    }
    ffEnqueueTransaction(app, job);
    ZV_Transaction_SetStatus(job, j.status);
  }
  app->signalOutboxChanged();
}

// Three shares and two depots of the fixture book → the ids of the second share and the
// first depot.
std::pair<uint32_t, uint32_t> addDepotFixture(BE_BOOK *book) {
  const struct {
    const char *name, *isin;
  } shares[] = {
      {"Acme Industries", "DE000A0ACME1"}, {"Windmill Energy", "NL0000WNDML4"}, {"Global Index Fund", nullptr}};
  uint32_t shareId = 0;
  for (const auto &s : shares) {
    be::SharePtr share(BE_Share_new());
    BE_Share_SetName(share.get(), s.name);
    BE_Share_SetIsin(share.get(), s.isin);
    if (BE_Book_AddShare(book, BE_BOOK_TABLE_TYPE_SHARE, share.get(), 1) < 0) failures++;
    if (&s == &shares[1]) shareId = BE_Share_GetId(share.get());
  }
  uint32_t depotId = 0;
  for (const char *name : {"Savings Bank Depot", "Online Broker"}) {
    be::StoragePtr depot(BE_Storage_new());
    BE_Storage_SetName(depot.get(), name);
    if (BE_Book_AddStorage(book, BE_BOOK_TABLE_TYPE_STORAGE, depot.get(), 1) < 0) failures++;
    if (depotId == 0) depotId = BE_Storage_GetId(depot.get());
  }
  return {shareId, depotId};
}

// The trade dialog on a trade of the fixture book's depot, and the calendar it opens.
void shootTradeDialogs(const std::string &dir, FF_App *app, MainWindow *win) {
  const auto [shareId, depotId] = addDepotFixture(win->getBook());
  be::TradePtr trade(BE_Trade_new());
  BE_Trade_SetCommodityId(trade.get(), shareId);
  BE_Trade_SetTmpStorageId(trade.get(), depotId);
  velk::DatePtr date(VELK_Date_fromString("20261203"));
  BE_Trade_SetDate(trade.get(), date.get());
  {
    FF_EditTrade dialog(app, win, "Edit Trade");
    ffPrepareDialog(dialog, [&] {
      dialog.reloadLists();
      return dialog.toGui(trade.get());
    });
    // What a user types: the trade's figures are the dialog's fields only.
    if (auto *amount = guitest::findChild<FXTextField>(
            &dialog, [](FXTextField *f) { return f->getSelector() == FF_EditTrade::ID_AMOUNT; }))
      amount->setText("25");
    const char *figures[] = {"41.20", "1030.00", "9.90", "0.00"};
    int i = 0;
    guitest::findChild<FF_AmountEdit>(&dialog, [&](FF_AmountEdit *edit) {
      edit->getTextField()->setText(figures[i++ % 4]);
      edit->getCommodityCombo()->setCurrentItem(0);
      return false;
    });
    guitest::showWindow(&dialog);
    save(&dialog, dir, "edittrade");
  }
  {
    FF_DatePicker picker(win, "Date Picker");
    shootDialog(picker, dir, "datepicker", [&] {
      picker.setDate(FXDate(2026, 12, 3));
      return 0;
    });
  }
}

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
    table->setCurrentItem(2, 0);
    shootPopupMenu(dir, "importcheck-menu", &dialog, &dialog, table,
                   FXSEL(SEL_RIGHTBUTTONRELEASE, FF_EditTransactions::ID_TABLE), 200, 100, "Create a Filter Rule");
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
    dialog.create();
    showAndSave(&dialog, dir, "checkdb");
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

// The rule dialogs (one with an example statement), the three group dialogs on the fixture
// book's groups, the currency editor and the start date dialog.
void shootRuleGroupCurrencyDateDialogs(const std::string &dir, FF_App *app, MainWindow *win) {
  BE_BOOK *book = win->getBook();
  be::RulePtr rule(BE_Rule_new());
  BE_Rule_SetCombineMode(rule.get(), 1);
  BE_Rule_SetExpression(rule.get(), "remoteName\t?contains\tLandlord\namount\t<\t0\n");
  {
    FF_EditRule dialog(app, kFF_StatementRuleFields, win, "Edit Rule");
    dialog.prepareEntry();
    shootDialog(dialog, dir, "editrule", [&] { return dialog.toGui(rule.get()); });
  }
  {
    FF_EditStatementRule dialog(app, win, "Create A Matcher Rule");
    dialog.prepareEntry();
    be::RulePtr empty(BE_Rule_new());
    shootDialog(dialog, dir, "editstatementrule", [&] { return dialog.setup(empty.get(), nullptr); });
  }
  {
    be::StatementPtr st(BE_Statement_new());
    BE_Statement_SetRemoteName(st.get(), "Landlord Ltd.");
    BE_Statement_SetPurpose(st.get(), "Rent December");
    stv::ValuePtr value(STV_Value_fromString("-750"));
    BE_Statement_SetValue(st.get(), value.get());
    velk::DbNodePtr example(VELK_DB_Group_new("example"));
    if (BE_Statement_toDb(st.get(), example.get()) != 0) failures++;
    be::RulePtr filter(BE_Rule_new());
    BE_Rule_SetExpression(filter.get(),
                          "purpose\t?contains\tRent December\nremotename\t==\tLandlord Ltd.\n"
                          "amount\t<=\t-750\n");
    BE_Rule_SetCombineMode(filter.get(), 1);
    FF_EditStatementRule dialog(app, win, "Create a Filter Rule");
    dialog.prepareEntry();
    shootDialog(dialog, dir, "editstatementrule-example", [&] { return dialog.setup(filter.get(), example.get()); });
  }
  // Groups: a small tree per table; the edited group's own branch is not offered.
  const auto addGroup = [&](int table, const char *name, uint32_t parent, int type) {
    be::GroupPtr g(BE_Group_new());
    BE_Group_SetName(g.get(), name);
    BE_Group_SetParentId(g.get(), parent);
    BE_Group_SetType(g.get(), type);
    if (BE_Book_AddGroup(book, table, g.get(), 1) != 0) failures++;
    return g;
  };
  const auto shootGroup = [&](FF_GroupDialog &dialog, const BE_GROUP *group, const char *name) {
    shootDialog(dialog, dir, name, [&] { return dialog.toGui(group); });
  };
  {
    be::GroupPtr parent = addGroup(BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP, "Business", 0, 0);
    addGroup(BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP, "Closed", 0, 2);
    be::GroupPtr edited = addGroup(BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP, "Tax Reserve", BE_Group_GetId(parent.get()), 1);
    FF_EditBankAccountGroup dialog(app, win, "Edit Bank Account Group");
    shootGroup(dialog, edited.get(), "editbankaccountgroup");
  }
  {
    be::GroupPtr parent = addGroup(BE_BOOK_TABLE_TYPE_BANKTRANSFERGROUP, "Monthly", 0, 0);
    be::GroupPtr added(BE_Group_new());
    BE_Group_SetParentId(added.get(), BE_Group_GetId(parent.get()));
    FF_EditTransferGroup dialog(app, win, "Add Transfer Group");
    shootGroup(dialog, added.get(), "edittransfergroup");
  }
  {
    be::GroupPtr customers = addGroup(BE_BOOK_TABLE_TYPE_PARTNERGROUP, "Customers", 0, 0);
    addGroup(BE_BOOK_TABLE_TYPE_PARTNERGROUP, "Abroad", BE_Group_GetId(customers.get()), 0);
    addGroup(BE_BOOK_TABLE_TYPE_PARTNERGROUP, "Suppliers", 0, 1);
    be::GroupPtr edited = addGroup(BE_BOOK_TABLE_TYPE_PARTNERGROUP, "Regulars", BE_Group_GetId(customers.get()), 0);
    FF_EditGroup dialog(app, win, "Edit Partner Group", BE_BOOK_TABLE_TYPE_PARTNERGROUP);
    shootGroup(dialog, edited.get(), "editgroup");
    // Ok on a blank name: the box says why, over the dialog.
    dialog.getNameField()->setText("");
    guitest::laterWithModal<FXMessageBox>([&dir](FXMessageBox *box) {
      guitest::flush();
      const std::string path = dir + "/brindor-editgroup-emptyname.png";
      if (guitest::saveScreenPicture(box, path))
        std::printf("%s\n", path.c_str());
      else
        failures++;
      box->handle(box, FXSEL(SEL_COMMAND, FXMessageBox::ID_CLICKED_OK), nullptr);
    });
    if (dialog.checkInput(false) == 0) failures++;
  }
  {
    be::CommodityPtr gold(BE_Commodity_new());
    BE_Commodity_SetName(gold.get(), "Gold (troy ounce)");
    BE_Commodity_SetCode(gold.get(), "XAU");
    BE_Commodity_SetSymbol(gold.get(), "oz");
    BE_Commodity_SetDescription(gold.get(), "Precious metal held in the depot");
    stv::ValuePtr unit(STV_Value_fromString("0.001"));
    BE_Commodity_SetSmallestUnit(gold.get(), unit.get());
    shootEditor<FF_EditCurrency>(dir, "editcurrency", gold.get(), app, win, "Edit Currency");
  }
  {
    FF_PickStartDate dialog(win, "Start Date");
    dialog.setFirstPossibleDate(FXDate(1800, 1, 1));
    dialog.setLastUpdateDate(FXDate(2026, 11, 30));
    dialog.setChoice(FF_PickStartDate::CHOICE_LASTUPDATE);
    shootDialog(dialog, dir, "pickstartdate", [&] {
      dialog.toGui();
      return 0;
    });
  }
}

// Puts text into a field as typing would: its target hears of the change (the TAN
// dialogs enable Ok by the length of the TAN).
void typeText(FXTextField *field, const char *text) {
  field->setText(text);
  if (FXObject *target = field->getTarget())
    target->handle(field, FXSEL(SEL_CHANGED, field->getSelector()), (void *)field->getText().text());
}

// The TAN dialogs of an online transfer: the flicker code and the challenge picture.
void shootTanDialogs(const std::string &dir, FXWindow *owner) {
  {
    FF_FlickerDialog dlg(guitest::app(), owner, "Transfer: TAN Required");
    dlg.create();
    dlg.setTanBounds(6, 7);
    dlg.setText(
        "<p>Please hold your <b>TAN generator</b> in front of the flickering code and enter the TAN "
        "it shows for the transfer of <b>750.00 EUR</b> to Landlord Ltd.</p>");
    // The code of a bank's challenge: the TAN standard's own HHD 1.4 example.
    std::string challenge, error;
    if (!zv::hhdFlickerCode("0248A0120452019980812345678", &challenge, &error)) {
      std::fprintf(stderr, "flicker code: %s\n", error.c_str());
      failures++;
    }
    dlg.prepare(challenge.c_str());
    FF_FlickerWidget *code = dlg.getFlickerWidget();
    code->stop();
    for (int i = 0; i < 9; i++) code->handle(nullptr, FXSEL(SEL_TIMEOUT, FF_FlickerWidget::ID_TIMER), nullptr);
    code->stop();
    typeText(dlg.getTanField(), "48");
    dlg.move(20, 20);  // placed over the small owner it would reach past the screen's edge
    guitest::flush();
    save(&dlg, dir, "dialog-tan-flicker");
    dlg.hide();
  }
  {
    // A challenge picture: a pattern of dark squares, as banks send them.
    const int side = 150, cell = 10;
    std::vector<FXColor> pixels(side * side);
    for (int y = 0; y < side; y++)
      for (int x = 0; x < side; x++)
        pixels[y * side + x] =
            ((x / cell * 7 + y / cell * 13 + (x / cell) * (y / cell)) % 3 == 0 || (x < 3 * cell && y < 3 * cell))
                ? FXRGB(20, 20, 20)
                : FXRGB(255, 255, 255);
    FXImage picture(guitest::app(), pixels.data(), IMAGE_KEEP, side, side);
    FF_TanImageDialog dlg(guitest::app(), owner, "Transfer: TAN Required");
    dlg.create();
    dlg.setTanBounds(6, 7);
    dlg.setText("<p>Please scan the picture with your banking app and enter the TAN it shows.</p>");
    dlg.prepare(&picture);
    typeText(dlg.getTanField(), "915372");
    dlg.move(20, 20);
    guitest::flush();
    save(&dlg, dir, "dialog-tan-image");
    dlg.hide();
    dlg.finish();
  }
}

// The four editable tables, each in a small window of its own, with rows of the fixture
// book: a bank account's statements, the giro account's journal, the splits of a salary and
// the lines of an invoice (taxes and an item template added to the book for them).
void shootTables(const std::string &dir, MainWindow *win) {
  BE_BOOK *book = win->getBook();
  const FixtureLists lists(book);
  const uint32_t eur = lists.eur ? BE_Commodity_GetId(lists.eur) : 0;
  auto accountId = [&](const char *path) {
    const BE_ACCOUNT *a = lists.account(path);
    if (!a) failures++;
    return a ? BE_Account_GetId(a) : 0;
  };
  be::PartnerPtr landlord(BE_Partner_new());
  BE_Partner_SetLastName(landlord.get(), "Home Rentals");
  if (BE_Book_AddPartner(book, BE_BOOK_TABLE_TYPE_PARTNER, landlord.get(), 1) != 0) failures++;
  auto showTable = [&](FXMainWindow *view, FXXTable *table, const char *name) {
    table->setIntOption(3);
    showAndSave(view, dir, name);
    delete view;
  };
  auto amount = [](const char *text) { return stv::ValuePtr(STV_Value_fromString(text)); };
  auto day = [](const char *text) { return velk::DatePtr(VELK_Date_fromString(text)); };
  {
    auto *view = guitest::newWindow("Statements", 760, 240);
    auto *table = new FF_StatementTable(view, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    const int columns[][2] = {{FF_StatementTable::COLUMN_DATE, 90},     {FF_StatementTable::COLUMN_MEMO, 240},
                              {FF_StatementTable::COLUMN_TYPE, 120},    {FF_StatementTable::COLUMN_AMOUNT, 110},
                              {FF_StatementTable::COLUMN_PARTNER, 150}, {FF_StatementTable::COLUMN_FLAGS, 50}};
    for (const auto &c : columns) table->addColumn(c[0], c[1]);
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
      BE_Statement_SetTransactionId(st, r.booked ? r.id : 0);
      BE_Statement_SetPartnerId(st, r.partner ? BE_Partner_GetId(landlord.get()) : 0);
      table->addStatement(st);
    }
    table->setLastSeenId(2);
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
    table->setAccountId(giro);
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
    uint32_t taxIds[2] = {};
    for (int i = 0; i < 2; i++) {
      be::TaxPtr tax(BE_Tax_new());
      BE_Tax_SetName(tax.get(), taxes[i].name);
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
    table->readBookData();
    const struct {
      const char *code, *name, *quantity;
      int units, tax;
      const char *net;
    } rows[] = {{"CONS-1", "Consulting", "6", 7, 0, "540.00"},
                {"BOOK-7", "Handbook \"Bookkeeping\"", "2", 0, 1, "49.90"},
                {"TRAV", "Travel costs", "1", 0, 0, "85.00"}};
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
      table->recalcSums(table->getItemRow(table->getNumberOfRows() - 1));
    }
    showTable(view, table, "table-items");
  }
}

// The field editors and pickers in one form on the fixture book, filled as a user leaves
// them, and each picker again with its drop-down list open.
void addEditorFixtures(BE_BOOK *book) {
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

// Opens (or closes) the drop-down list of a combo box, as a click on its arrow does.
void postDropDown(FXComboBox *combo, bool open) {
  FXWindow *arrow = combo->getFirst()->getNext();  // after the text field
  // The list opens as a click on the arrow opens it: on the entry the box shows.
  if (auto *themed = dynamic_cast<ThemeComboBox *>(combo); themed && open) {
    themed->openList();
    guitest::flush();
    return;
  }
  arrow->handle(arrow, FXSEL(SEL_COMMAND, open ? FXWindow::ID_POST : FXWindow::ID_UNPOST), nullptr);
  guitest::flush();
}

// The reports module: a group and a profile of each kind stored in the fixture book, the page
// on each profiles tab, then on the report tab of the account profile.
void shootReports(const std::string &dir, FF_App *app, MainWindow *win) {
  BE_BOOK *book = win->getBook();
  const struct {
    int groupTable, settingsTable;
    const char *group, *name, *description, *line;
  } kinds[] = {{BE_BOOK_TABLE_TYPE_GRAPHICREPORTGROUP, BE_BOOK_TABLE_TYPE_GRAPHICREPORTSETTINGS, "Household",
                "Groceries", "Food bought in the last weeks, summed up", "Expenses/Food"},
               {BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTGRP, BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTSETTINGS, "Budget",
                "Where the money goes", "Largest expense accounts", "Expenses"},
               {BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTGRP, BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTSETTINGS, "House", "Water",
                "Water meter readings", nullptr}};
  // Groceries every week of the last two months, so that the graphs have points.
  velk::DatePtr today(VELK_Date_CurrentDate());
  velk::DatePtr first(VELK_Date_AddDays(today.get(), -63));
  const FixtureLists lists(book);
  const BE_ACCOUNT *giro = lists.account("Assets/Giro Account");
  const BE_ACCOUNT *food = lists.account("Expenses/Food");
  const char *amounts[] = {"64.10", "38.75", "82.30", "51.20", "47.95", "93.40", "58.60", "71.15", "44.80"};
  for (int week = 0; giro && food && week < 9; week++) {
    be::TransactionPtr t(BE_Transaction_new());
    velk::DatePtr day(VELK_Date_AddDays(today.get(), -7 * (8 - week)));
    BE_Transaction_SetDate(t.get(), day.get());
    for (auto [account, negate] : {std::pair{giro, true}, std::pair{food, false}}) {
      BE_SPLIT *sp = BE_Split_new();
      BE_Split_SetAccountId(sp, BE_Account_GetId(account));
      BE_Split_SetCommodityId(sp, BE_Account_GetPrimaryCommodityId(account));
      stv::ValuePtr v(STV_Value_fromString(amounts[week]));
      if (negate) STV_Value_Negate(v.get());
      BE_Split_SetAmount(sp, v.get());
      BE_Transaction_AddSplit(t.get(), sp);
    }
    if (BE_Book_ApplyTransaction(book, t.get(), nullptr, 1) < 0) failures++;
  }
  br::Report2SettingsPtr accountProfile;
  for (const auto &k : kinds) {
    be::GroupPtr group(BE_Group_new());
    BE_Group_SetName(group.get(), k.group);
    if (BE_Book_AddGroup(book, k.groupTable, group.get(), 1) < 0) failures++;
    br::Report2SettingsPtr s(BR_Report2_Settings_new());
    BR_Report2_Settings_SetDefaults(s.get());
    BR_Report2_Settings_SetName(s.get(), k.name);
    BR_Report2_Settings_SetDescription(s.get(), k.description);
    BR_Report2_Settings_SetTitle(s.get(), k.name);
    BR_Report2_Settings_SetGroupId(s.get(), BE_Group_GetId(group.get()));
    BR_Report2_Settings_SetWidth(s.get(), 700);
    BR_Report2_Settings_SetHeight(s.get(), 420);
    BR_Report2_Settings_SetCommodity(s.get(), "EUR");
    BR_Report2_Settings_SetDateSpanType(s.get(), BR_Report2_DateSpanType_UserDefined);
    BR_Report2_Settings_SetFirstDate(s.get(), first.get());
    BR_Report2_Settings_SetLastDate(s.get(), today.get());
    BR_Report2_Settings_SetDateUnits(s.get(), BR_Report2_DateUnits_Days);
    if (k.line) {
      BR_REPORT2_SETTINGS_GRAPH *g = BR_Report2_SettingsGraph_new();
      BR_Report2_SettingsGraph_SetGraphType(g, BR_GRAPH_TYPE_LINE);
      BR_Report2_SettingsGraph_SetLabel(g, k.line);
      BR_Report2_SettingsGraph_SetFlags(g, BR_REPORT2_FLAGS_ENABLED | BR_REPORT2_FLAGS_ACCUMULATE);
      BR_Report2_SettingsGraph_AddCategoryName(g, k.line);
      BR_Report2_SettingsGraph_List_Add(g, BR_Report2_Settings_GetGraphList(s.get()));
    }
    be::Data10kPtr record(BE_Data10k_new());
    if (BR_Report2_Settings_toData10k(s.get(), record.get()) < 0 ||
        BE_Book_AddData10k(book, k.settingsTable, record.get(), 1) < 0)
      failures++;
    if (!accountProfile) accountProfile = std::move(s);
  }
  app->signalTableChanged(0);
  FF_ModuleManager *manager = win->getModuleManager();
  const std::vector<FF_Module *> modules = manager->getModules();
  FM_Reports *reports = nullptr;
  for (size_t i = 0; i < modules.size() && !reports; i++)
    if ((reports = dynamic_cast<FM_Reports *>(modules[i]))) manager->selectModuleAt((int)i);
  FM_ReportsPage *page = reports ? reports->getPage() : nullptr;
  if (!page) {
    failures++;
    return;
  }
  const char *names[] = {"reports-accounts", "reports-categories", "reports-counters"};
  for (int i = 0; i < 3; i++) {
    page->setCurrentPage(page->getPageAt(i));
    guitest::flush();
    save(win, dir, names[i]);
  }
  page->openAccountReport(accountProfile.get());
  guitest::flush();
  save(win, dir, "reports-report");

  // The profile dialog of each kind on the account profile, one picture per tab.
  const FF_Report2DialogKind *dialogKinds[] = {&kFF_Report2AccountDialog, &kFF_Report2CounterDialog,
                                               &kFF_Report2CategoryDialog};
  const char *kindNames[] = {"account", "counter", "category"};
  for (int k = 0; k < 3; k++) {
    FF_Report2SettingsDialog dialog(*dialogKinds[k], win, "Edit Report Profile");
    ffPrepareDialog(dialog, [&] {
      dialog.toGui(accountProfile.get());
      return 0;
    });
    guitest::showWindow(&dialog);
    const char *tabNames[] = {"admin", "general", "graph1", "graph2", "graph3", "graph4"};
    for (int t = 0; t < 2 + (int)dialog.getGraphPages().size(); t++) {
      dialog.getTabBook()->setCurrent(t, true);
      // The tab book shows the page only after its layout.
      dialog.layout();
      dialog.getTabBook()->layout();
      guitest::flush();
      guitest::app()->repaint();
      save(&dialog, dir, std::string("report2-dialog-") + kindNames[k] + "-" + tabNames[t]);
    }
  }

  // The six pages of the wizard, filled as a user fills them; Cancel at the end.
  guitest::laterWithModal<FF_GraphReportWiz>([&dir](FF_GraphReportWiz *w) {
    const char *pageNames[] = {"intro", "admin", "timespan", "accounts", "graph", "extro"};
    for (int i = 0; i < w->getPageCount(); i++) {
      if (i == 1) w->getAdminPage()->getNameField()->setText("Groceries");
      if (i == 3) w->getAccountsPage()->getAccountEdit1()->setText("Expenses/Food");
      if (FF_WizardPage *page = w->getCurrentPage()) page->enterForward();
      guitest::flush();
      save(w, dir, std::string("graphreportwiz-") + pageNames[i]);
      w->handle(
          w,
          FXSEL(SEL_COMMAND, i + 1 < w->getPageCount() ? (FXuint)FF_Wizard::ID_NEXT : (FXuint)FXDialogBox::ID_CANCEL),
          nullptr);
    }
  });
  br::Report2SettingsPtr added(BR_Report2_Settings_new());
  FF_GraphReportWiz::runWizard(win, "Add Account Report Profile", added.get(),
                               DECOR_TITLE | DECOR_BORDER | DECOR_RESIZE | FF_GRAPHREPORTWIZ_ADMINPAGE);
}

// The account picker on the application over the book's chart of accounts, whole and
// narrowed by the filter "bank"; the simple transaction entry filled for a booking; the
// online accounts offered for the book, one checked.
void shootAccountDialogs(const std::string &dir, FF_App *app) {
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
    be::TransactionPtr t(BE_Transaction_new());
    ffPrepareDialog(dialog, [&] {
      dialog.reload();
      return dialog.toGui(t.get());
    });
    dialog.getFromField()->setText("Assets/Giro Account");
    dialog.getToField()->setText("Expenses/Food");
    dialog.getAmountField()->setText("12,50");
    dialog.getMemoField()->setText("Weekly groceries");
    showAndSave(&dialog, dir, "editsimpletransaction");
  }
  {
    zv::AccountSpecListPtr specs(ZV_AccountSpec_List_new());
    const char *rows[][4] = {{"Giro", "12345678", "DE04999999010012345678", "Erika Beispiel"},
                             {"Savings", "87654321", "DE58999999010087654321", "Erika Beispiel"}};
    uint32_t id = 1;
    for (const auto &r : rows) {
      ZV_ACCOUNTSPEC *spec = ZV_AccountSpec_new();
      ZV_AccountSpec_SetUniqueId(spec, id++);
      ZV_AccountSpec_SetAccountName(spec, r[0]);
      ZV_AccountSpec_SetAccountNumber(spec, r[1]);
      ZV_AccountSpec_SetIban(spec, r[2]);
      ZV_AccountSpec_SetOwnerName(spec, r[3]);
      ZV_AccountSpec_SetBankName(spec, "Testbank Eins");
      ZV_AccountSpec_SetBankCode(spec, "99999901");
      ZV_AccountSpec_SetBic(spec, "TESTDE99XXX");
      ZV_AccountSpec_List_Add(specs.get(), spec);
    }
    FF_SelectZvAccounts dialog(app, app->getRootWindow(), "Import Online Accounts",
                               "Please check the accounts to take over into the book.");
    ffPrepareDialog(dialog, [&] {
      dialog.setAccountSpecs(specs.get());
      return 0;
    });
    if (auto *first = dynamic_cast<FXXCheckTreeItem *>(dialog.getTree()->getFirstItem())) first->setChecked(true);
    showAndSave(&dialog, dir, "selectzvaccounts");
  }
}

void shootEditors(const std::string &dir, FF_App *app) {
  BE_BOOK *book = app->getBook();
  addEditorFixtures(book);
  auto *win = new FXMainWindow(app, "Field Editors", nullptr, nullptr, DECOR_ALL, 0, 0, 520, 470);
  auto *form = new FXMatrix(win, 2, MATRIX_BY_COLUMNS | LAYOUT_FILL_X, 0, 0, 0, 0, 12, 12, 12, 12, 8, 6);
  auto label = [&](const char *text) { new FXLabel(form, text, nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y); };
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
  win->create();

  date->setFxDate(FXDate(2026, 12, 15));
  stv::ValuePtr v(STV_Value_fromString("1234.5"));
  value->setValueAndUnits(v.get(), "km");
  amount->reloadList();
  stv::ValuePtr rent(STV_Value_fromString("780"));
  amount->setValue(rent.get());
  amount->setCommodityId(1);
  for (FF_PickerEdit *picker : std::initializer_list<FF_PickerEdit *>{account, partner, tax, item, currency})
    picker->reloadList();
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
  for (const auto &[combo, name] : combos) {
    postDropDown(combo, true);
    const std::string path = dir + "/brindor-" + name + ".png";
    if (guitest::saveScreenPicture(win, path))
      std::printf("%s\n", path.c_str());
    else
      failures++;
    postDropDown(combo, false);
  }
  delete win;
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
  accountsPage->openBankAccount(giro.get());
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
    table->setCurrentItem(2, 0);
    shootPopupMenu(dir, "bankaccount-statements-menu", win, page, table,
                   FXSEL(SEL_RIGHTBUTTONRELEASE, FM_BankAccountStmPage::ID_TABLE), 200, table->rowY(2) + 4);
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
      guitest::laterWithModal<FXMessageBox>([](FXMessageBox *box) {
        box->handle(box, FXSEL(SEL_COMMAND, FXMessageBox::ID_CLICKED_YES), nullptr);
      });
      dialog->handle(dialog, FXSEL(SEL_COMMAND, FXDialogBox::ID_CANCEL), nullptr);
    });
    ffBookStatements(app, win, chosen.get());
    if (!shown) failures++;
  }
  ZV_Transaction_List_Clear(app->getOutbox());
  app->signalOutboxChanged();
}

// The transfers module's three pages on the fixture book: sent transfers of two months and
// one from a statement, planned transfers due soon, later and overdue, and standing orders
// of the first bank account.
void shootTransferPages(const std::string &dir, FF_App *app, MainWindow *win) {
  BE_BOOK *book = win->getBook();
  be::BankAccountListPtr accounts(BE_BankAccount_List_new());
  BE_Book_ReadBankAccountList(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, accounts.get());
  BE_BANKACCOUNT *giro = BE_BankAccount_List_First(accounts.get());
  const uint32_t giroId = giro ? BE_BankAccount_GetId(giro) : 0;
  velk::DatePtr today(VELK_Date_CurrentDate());
  const struct {
    int table;
    uint32_t kind;
    int days;  // from today; 1000: no date
    const char *remoteName, *purpose, *value;
    int status;
  } records[] = {
      {BE_BOOK_TABLE_TYPE_BANKTRANSFER, 2, -40, "Home Rentals", "Rent October", "750", BE_Statement_Status_Accepted},
      {BE_BOOK_TABLE_TYPE_BANKTRANSFER, 2, -10, "Home Rentals", "Rent November", "750", BE_Statement_Status_Accepted},
      {BE_BOOK_TABLE_TYPE_BANKTRANSFER, 1, -9, "Savings", "Monthly savings", "200", BE_Statement_Status_Pending},
      {BE_BOOK_TABLE_TYPE_BANKTRANSFER, 2, 1000, "City Power", "Electricity", "84.60", BE_Statement_Status_Enqueued},
      {BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED, 2, -1, "Tax Office", "Income tax Q3", "1200", 0},
      {BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED, 2, 5, "Insurance Ltd", "Car insurance", "310.20", 0},
      {BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED, 1, 30, "Savings", "Holiday savings", "500", 0},
      {BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED, 2, 1000, "Sports Club", "Membership fee", "60", 0},
      {BE_BOOK_TABLE_TYPE_STANDINGORDER, 8, 1000, "Home Rentals", "Rent", "750", 0},
      {BE_BOOK_TABLE_TYPE_STANDINGORDER, 8, 1000, "Sports Club", "Membership", "15", 0},
  };
  for (const auto &r : records) {
    be::StatementPtr st(BE_Statement_new());
    BE_Statement_SetFlags(st.get(), r.kind);
    BE_Statement_SetBankAccountId(st.get(), giroId);
    BE_Statement_SetRemoteName(st.get(), r.remoteName);
    BE_Statement_SetRemoteIban(st.get(), "DE12500105170648489890");
    BE_Statement_SetPurpose(st.get(), r.purpose);
    stv::ValuePtr value(STV_Value_fromString(r.value));
    BE_Statement_SetValue(st.get(), value.get());
    BE_Statement_SetCurrency(st.get(), "EUR");
    velk::DatePtr date(r.days == 1000 ? nullptr : VELK_Date_AddDays(today.get(), r.days));
    BE_Statement_SetDate(st.get(), date.get());
    BE_Statement_SetStatus(st.get(), r.status);
    if (BE_Book_AddStatement(book, r.table, st.get(), 1) < 0) failures++;
    if (r.table != BE_BOOK_TABLE_TYPE_STANDINGORDER) continue;
    be::RecurrencePtr rec(BE_Recurrence_new());
    BE_Recurrence_SetOwnerType(rec.get(), BE_BOOK_TABLE_TYPE_STANDINGORDER);
    BE_Recurrence_SetOwnerId(rec.get(), BE_Statement_GetId(st.get()));
    BE_Recurrence_SetPeriod(rec.get(), BE_Recurrence_Period_Months);
    BE_Recurrence_SetEvery(rec.get(), 1);
    BE_Recurrence_SetOn(rec.get(), 15);
    velk::DatePtr updated(VELK_Date_AddDays(today.get(), -20));
    BE_Recurrence_SetLastUpdated(rec.get(), updated.get());
    if (BE_Book_AddRecurrence(book, BE_BOOK_TABLE_TYPE_STORECURRENCE, rec.get(), 1) < 0) failures++;
  }
  app->signalTableChanged(0);
  FF_ModuleManager *manager = win->getModuleManager();
  const std::vector<FF_Module *> modules = manager->getModules();
  for (size_t i = 0; i < modules.size(); i++)
    if (dynamic_cast<FM_Transfers *>(modules[i])) manager->selectModuleAt((int)i);
  auto *module = dynamic_cast<FM_Transfers *>(manager->getCurrentModule());
  if (module == nullptr || module->getPage() == nullptr) {
    failures++;
    return;
  }
  const char *names[] = {"transfers-planned", "transfers-sent", "transfers-standingorders"};
  for (int tab = 0; tab < 3; tab++) {
    module->getPage()->setCurrentPage(module->getPage()->getPageAt(tab));
    if (auto *page = dynamic_cast<FM_TransferListPage *>(module->getPage()->getPageAt(tab))) {
      page->refilter();
      // The due colours show unselected (the tree's own header clashes with the tables' here).
      if (auto *tree = guitest::findChild<FXFoldingList>(page)) {
        tree->killSelection(false);
        tree->setCurrentItem(nullptr, false);
      }
    }
    guitest::flush();
    saveWide(win, dir, names[tab]);
  }
}

// The general dialogs of the main window's menu on the fixture book: the change sessions
// that can be rolled back, the application settings and the four managers.
void shootGeneralDialogs(const std::string &dir, FF_App *app, MainWindow *win) {
  // A manager filled from the book as its run fills it.
  const auto shootManager = [&](FF_ManageDialog &dialog, const char *name) {
    shootDialog(dialog, dir, name, [&] {
      dialog.reload();
      return 0;
    });
  };
  {
    // File > Quit while jobs wait in the outbox; a book opened with transfers queued by a
    // former run but without a job.
    const struct {
      FOX16_MessageDialog *dialog;
      const char *name;
    } questions[] = {
        {ffNewWaitingJobsQuestion(win, 2), "question-waitingjobs"},
        {ffNewOrphanedTransfersQuestion(win, 2,
                                        "  2026/12/15  Home Rentals Ltd  750.00 EUR\n"
                                        "  2026/12/15  City Power + Water  84.60 EUR"),
         "question-orphanedtransfers"},
    };
    for (const auto &q : questions) {
      q.dialog->create();
      showAndSave(q.dialog, dir, q.name);
      delete q.dialog;
    }
  }
  {
    FF_SessionDlg dialog(win, "Manage Sessions");
    shootDialog(dialog, dir, "sessions", [&] {
      dialog.readSessions();
      return 0;
    });
  }
  {
    FF_Settings dialog(app, win, "Application Settings");
    shootDialog(dialog, dir, "settings", [&] { return dialog.toGui(); });
  }
  {
    be::StatementPtr tmpl(BE_Statement_new());
    BE_Statement_SetRemoteName(tmpl.get(), "Home Rentals");
    BE_Statement_SetPurpose(tmpl.get(), "Rent");
    stv::ValuePtr value(STV_Value_fromString("750"));
    BE_Statement_SetValue(tmpl.get(), value.get());
    BE_Statement_SetCurrency(tmpl.get(), "EUR");
    if (BE_Book_AddStatement(win->getBook(), BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE, tmpl.get(), 1) < 0) failures++;
    FF_ManageTransfers dialog(app, win, "Manage Transfer Templates", BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE);
    shootManager(dialog, "manage-transfers");
  }
  {
    FF_ManageCurrencies dialog(app, win, "Manage Currencies");
    shootManager(dialog, "manage-currencies");
  }
  {
    FF_ManageTaxes dialog(app, win, "Manage Taxes");
    shootManager(dialog, "manage-taxes");
  }
  {
    FF_ManageItems dialog(app, win, "Manage Item Templates");
    shootManager(dialog, "manage-items");
  }
}

// The transaction editor on a split booking of the fixture book (its new-split row prefilled
// to balance); the transfer editor by each of its five entries, with both template buttons,
// and the template picker over two stored templates.
void shootTransactionEditor(const std::string &dir, FF_App *app) {
  const FixtureLists lists(app->getBook());
  const BE_COMMODITY *eur = lists.eur;
  be::TransactionPtr t(BE_Transaction_new());
  BE_Transaction_SetDate(t.get(), velk::DatePtr(VELK_Date_fromString("20261205")).get());
  BE_Transaction_SetReceipt(t.get(), "R-2026-117");
  BE_Transaction_SetMemo(t.get(), "Weekly shopping");
  const struct {
    const char *path, *amount, *memo;
  } splits[] = {{"Assets/Giro Account", "-84.60", "Card payment"},
                {"Expenses/Food", "62.10", "Groceries"},
                {"Assets/Cash", "12.00", "Cash back"}};
  for (const auto &sp : splits) {
    const BE_ACCOUNT *a = lists.account(sp.path);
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

// A memo of two lines as a bank sends it, in the transaction editor's memo field and the
// split table's memo cell; and a question whose safe answer, No, is the default button.
void shootMemoLinesAndSafeQuestion(const std::string &dir, FF_App *app) {
  const char *memo = "MUELLER\nMiete November";
  be::TransactionPtr t(BE_Transaction_new());
  BE_Transaction_SetDate(t.get(), velk::DatePtr(VELK_Date_fromString("20261101")).get());
  BE_Transaction_SetMemo(t.get(), memo);
  BE_SPLIT *s = BE_Split_new();
  BE_Split_SetMemo(s, memo);
  BE_Split_SetAmount(s, stv::ValuePtr(STV_Value_fromString("-750")).get());
  BE_Transaction_AddSplit(t.get(), s);
  {
    shootEditor<FF_EditTransaction>(dir, "edittransaction-memolines", t.get(), app, app->getRootWindow(),
                                    "Edit Splits");
  }
  FXMessageBox box(app->getRootWindow(), "Delete Account", "Are you sure you want to delete the selected account?",
                   nullptr, MBOX_YES_NO | DECOR_TITLE | DECOR_BORDER);
  FXXMakeSafeAnswerDefault(&box);
  showAndSave(&box, dir, "question-safedefault");
}

// The boxes of two programs on one book and of settings that cannot be kept, with the texts
// the user gets: a store refused because another program changed the record, a store while
// the book is busy, the book open in another program, the settings folder not writable.
void shootSharingMessages(const std::string &dir, FF_App *app) {
  struct Box {
    const char *name;
    const char *title;
    FXString text;
    FXuint opts;
  } const boxes[] = {
      {"store-changed", "Changed in Another Program", FF_StoreErrorText("Unable to write partner (%d)", STV_ERROR_CHANGED),
       MBOX_YES_NO},
      {"open-elsewhere", "Book Open in Another Program", MainWindow::openElsewhereText(), MBOX_OK},
      {"settings-not-kept", "Settings Not Kept", FF_SettingsFolderProblem(""), MBOX_OK},
  };
  for (const Box &b : boxes) {
    FXMessageBox box(app->getRootWindow(), b.title, b.text, nullptr, b.opts | DECOR_TITLE | DECOR_BORDER);
    FXXMakeSafeAnswerDefault(&box);
    showAndSave(&box, dir, b.name);
  }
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
  for (const char *expression : {"$remoteName ?contains \"Corner Bakery\"", "$purpose ?contains groceries"}) {
    be::RulePtr rule(BE_Rule_new());
    BE_Rule_SetOwnerType(rule.get(), BE_BOOK_TABLE_TYPE_ACCOUNT);
    BE_Rule_SetOwnerId(rule.get(), BE_Account_GetId(food));
    BE_Rule_SetTypeId(rule.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT);
    BE_Rule_SetExpression(rule.get(), expression);
    if (BE_Book_AddRule(book, BE_BOOK_TABLE_TYPE_RULE, rule.get(), 1) != 0) failures++;
  }
  for (int tab : {0, 1}) {
    FF_EditAccount dialog(app, app->getRootWindow(), "Edit Account");
    ffPrepareDialog(dialog, [&] { return dialog.toGui(food); });
    if (auto *book = guitest::findChild<FXTabBook>(&dialog)) book->setCurrent(tab);
    showAndSave(&dialog, dir, tab ? "editaccount-rules" : "editaccount");
  }
}

void shootTransferDialogs(const std::string &dir, FF_App *app, const BE_BANKACCOUNT *giro, const BE_PARTNER *partner) {
  auto order = [&](const char *remoteName, const char *purpose, int jobType) {
    be::StatementPtr st(BE_Statement_new());
    BE_Statement_SetBankAccountId(st.get(), BE_BankAccount_GetId(giro));
    BE_Statement_SetPartnerId(st.get(), BE_Partner_GetId(partner));
    BE_Statement_SetRemoteName(st.get(), remoteName);
    if (jobType == FF_TransferEdit::JobTypeSepaTransfer || jobType == FF_TransferEdit::JobTypeSepaCreateStandingOrder ||
        jobType == FF_TransferEdit::JobTypeSepaModifyStandingOrder) {
      BE_Statement_SetRemoteIban(st.get(), "DE50120300001234567897");
      BE_Statement_SetRemoteBic(st.get(), "TESTDEFFXXX");
    } else {
      BE_Statement_SetRemoteBankCode(st.get(), "12030000");
      BE_Statement_SetRemoteAccountNumber(st.get(), "1234567897");
    }
    BE_Statement_SetPurpose(st.get(), purpose);
    BE_Statement_SetValue(st.get(), stv::ValuePtr(STV_Value_fromString("750")).get());
    BE_Statement_SetCurrency(st.get(), "EUR");
    BE_Statement_SetDate(st.get(), velk::DatePtr(VELK_Date_fromString("20261215")).get());
    if (FF_TransferEdit::isStandingOrderJob(jobType)) {
      BE_RECURRENCE *r = BE_Recurrence_new();
      BE_Recurrence_SetPeriod(r, BE_Recurrence_Period_Months);
      BE_Recurrence_SetEvery(r, 1);
      BE_Recurrence_SetOn(r, 1);
      BE_Statement_SetRecurrence(st.get(), r);
    }
    return st;
  };
  const struct {
    FF_TransferEntry entry;
    const char *name, *title;
  } entries[] = {{FF_TRANSFER_ENTRY_TRANSFER, "edittransfer-transfer", "New Transfer"},
                 {FF_TRANSFER_ENTRY_INTERNAL, "edittransfer-internal", "New Internal Transfer"},
                 {FF_TRANSFER_ENTRY_NEW_STANDING_ORDER, "edittransfer-newstandingorder", "New Standing Order"},
                 {FF_TRANSFER_ENTRY_STANDING_ORDER, "edittransfer-standingorder", "Edit Standing Order"},
                 {FF_TRANSFER_ENTRY_SEPA, "edittransfer-sepa", "New SEPA Transfer"},
                 {FF_TRANSFER_ENTRY_NEW_SEPA_STANDING_ORDER, "edittransfer-newsepastandingorder",
                  "Create SEPA Standing Order"},
                 {FF_TRANSFER_ENTRY_SEPA_STANDING_ORDER, "edittransfer-sepastandingorder",
                  "Modify SEPA Standing Order"}};
  for (const auto &e : entries) {
    const FF_TransferEntrySpec &spec = ffTransferEntrySpec(e.entry);
    be::StatementPtr st = order("Home Rentals Ltd", "Rent December", spec.jobType);
    FF_EditTransfer dialog(app, 0, spec.jobType, app->getRootWindow(), e.title,
                           DECOR_ALL | FF_EDITTRANSFER_LOAD_TEMPLATE | FF_EDITTRANSFER_SAVE_TEMPLATE | spec.addedOpts);
    dialog.setText(FF_Tr(spec.text));
    shootDialog(dialog, dir, e.name, [&] { return dialog.toGui(st.get()); });
  }
  {
    // Current Job > Create Transfer on a received invoice of a partner whose account has an
    // IBAN: the SEPA form filled from the partner, the payee name in the order's characters.
    be::PartnerPtr baker(BE_Partner_new());
    BE_Partner_SetLastName(baker.get(), "Müller");
    BE_Partner_SetAddressList(baker.get(), BE_Address_List_new());
    BE_ADDRESS *address = BE_Address_new();
    BE_Address_SetName(address, "Bäckerei Müller");
    BE_Address_List_Add(address, BE_Partner_GetAddressList(baker.get()));
    BE_Partner_SetBankAccountList(baker.get(), BE_BankAccount_List_new());
    BE_BANKACCOUNT *account = BE_BankAccount_new();
    BE_BankAccount_SetCountry(account, "de");
    BE_BankAccount_SetBankName(account, "Example Bank");
    BE_BankAccount_SetIban(account, "DE89370400440532013000");
    BE_BankAccount_SetBic(account, "COBADEFFXXX");
    BE_BankAccount_List_Add(account, BE_Partner_GetBankAccountList(baker.get()));
    if (BE_Book_ApplyPartner(app->getBook(), baker.get(), nullptr, 1) != 0) failures++;
    be::StatementPtr st(BE_Statement_new());
    BE_Statement_SetTextKey(st.get(), 51);
    BE_Statement_SetValue(st.get(), stv::ValuePtr(STV_Value_fromString("119")).get());
    BE_Statement_SetCurrency(st.get(), "EUR");
    BE_Statement_SetPartnerId(st.get(), BE_Partner_GetId(baker.get()));
    BE_Statement_SetPurpose(st.get(), "Invoice R-2026-118");
    const FF_TransferEntrySpec &spec = ffTransferEntrySpec(FF_TRANSFER_ENTRY_SEPA);
    FF_EditTransfer dialog(app, 0, spec.jobType, app->getRootWindow(), "Create SEPA Transfer",
                           DECOR_ALL | FF_EDITTRANSFER_LOAD_TEMPLATE | FF_EDITTRANSFER_SAVE_TEMPLATE | spec.addedOpts);
    dialog.setText(FF_Tr(spec.text));
    shootDialog(dialog, dir, "edittransfer-sepa-invoice", [&] { return dialog.toGui(st.get()); });
  }
  {
    FF_EditTransfer saver(app, 2, FF_TransferEdit::JobTypeSepaTransfer, app->getRootWindow(), "Templates");
    const char *templates[][2] = {{"Home Rentals Ltd", "Rent"}, {"City Power & Water", "Utilities <monthly>"}};
    for (const auto &tmpl : templates)
      if (saver.saveStatement(order(tmpl[0], tmpl[1], FF_TransferEdit::JobTypeSepaTransfer).get(),
                              BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE) != 0)
        failures++;
    FF_PickTransfer dialog(app, app->getRootWindow(), "Select Transfer", BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE);
    shootDialog(dialog, dir, "picktransfer", [&] {
      dialog.reload();
      return 0;
    });
  }
}

// The accounts module: the chart tab, and journal tabs in the words of deposits and
// withdrawals and, with the application's accounting terms, of debits and credits.
void setAccountingTerms(FF_App *app, bool on) {
  velk::DbNodePtr settings(app->getConfigGroup("main", "app", true, false));
  if (!settings) settings.reset(VELK_DB_Group_new("app"));
  VELK_DB_SetIntValue(settings.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "useAccountingTerms", on ? 1 : 0);
  app->setConfigGroup("main", "app", settings.get(), false, true);
  app->loadSettings();
}

void shootAccountsModule(const std::string &dir, FF_App *app, MainWindow *win) {
  FM_AccountPage *tabs = modulePageAt<FM_Accounts>(win, 1);
  if (tabs == nullptr) return;
  win->getModuleManager()->selectModuleAt(1);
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
    setAccountingTerms(app, j.accountingTerms);
    const BE_ACCOUNT *a = lists.account(j.path);
    if (a == nullptr) {
      failures++;
      continue;
    }
    tabs->openAccount(a);
    FM_AccountStmPage *journal = tabs->findPage(BE_Account_GetId(a));
    if (journal) {
      FF_TransactionTable *table = journal->getTable();
      const int widths[] = {90, 180, 190, 110, 110, 60};
      for (int i = 0; i < table->getNumHeaders() && i < 6; i++) table->setHeaderSize(i, widths[i]);
    }
    saveWide(win, dir, j.name);
  }
  setAccountingTerms(app, false);
  tabs->getTabBook()->setCurrent(0, TRUE);
}

// The partners module on the partners and groups the fixture book holds by now.
void shootPartnersModule(const std::string &dir, MainWindow *win) {
  FM_PartnerPage *page = modulePageAt<FM_Partners>(win, 2);
  if (page == nullptr) return;
  win->getModuleManager()->selectModuleAt(2);
  page->reload();  // the fixtures were written straight into the book
  FF_PartnerTree *tree = page->getView()->getPartnerTree();
  tree->setHeaderSize(0, 220);
  tree->setHeaderSize(1, 160);
  saveWide(win, dir, "partners-page");
}

// The dialogs of business jobs: the payment dialog on an incoming payment of 119.00 EUR.
void shootJobDialogs(const std::string &dir, FF_App *app, MainWindow *win) {
  be::JobPtr payment(BE_Job_new());
  BE_Job_SetType(payment.get(), BE_Job_Type_Payment);
  velk::DatePtr date(VELK_Date_fromString("20261203"));
  BE_Job_SetEnterDate(payment.get(), date.get());
  be::CommodityListPtr currencies(BE_Commodity_List_new());
  BE_Book_ReadCommodityList(win->getBook(), BE_BOOK_TABLE_TYPE_COMMODITY, currencies.get());
  const BE_COMMODITY *first = BE_Commodity_List_First(currencies.get());
  BE_ITEM *item = BE_Item_new();
  stv::ValuePtr paid(STV_Value_fromString("119"));
  BE_Item_SetSellPriceValue(item, paid.get());
  BE_Item_SetCommodityId(item, first ? BE_Commodity_GetId(first) : 0);
  BE_Job_SetItems(payment.get(), BE_Item_List_new());
  BE_Item_List_Add(item, BE_Job_GetItems(payment.get()));
  shootEditor<FF_EditPayment>(dir, "editpayment", payment.get(), false, app, win, "Incoming Payment");
}

// The job editor on the fixture book, each tab in turn: an invoice of three lines to the
// partner with an address (taken from the partner) and the bank data stored with the job,
// and a delivery of two lines to the same partner, whose address it takes likewise.
void shootJobEditor(const std::string &dir, FF_App *app, MainWindow *win) {
  BE_BOOK *book = win->getBook();
  be::PartnerListPtr partners(BE_Partner_List_new());
  be::TaxListPtr taxes(BE_Tax_List_new());
  be::CommodityListPtr currencies(BE_Commodity_List_new());
  BE_Book_ReadPartnerList(book, BE_BOOK_TABLE_TYPE_PARTNER, partners.get());
  BE_Book_ReadTaxList(book, BE_BOOK_TABLE_TYPE_TAX, taxes.get());
  BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, currencies.get());
  const BE_PARTNER *customer = nullptr;
  for (const BE_PARTNER *p = BE_Partner_List_First(partners.get()); p; p = BE_Partner_List_Next(p))
    if (BE_Partner_GetTitle(p)) customer = p;
  const BE_TAX *vat = BE_Tax_List_First(taxes.get());
  const BE_COMMODITY *eur = BE_Commodity_List_First(currencies.get());
  if (!customer || !vat || !eur) {
    failures++;
    return;
  }
  struct Line {
    const char *code, *memo, *quantity, *net, *tax;
  };
  const struct {
    int type;
    const char *name, *title, *code, *memo;
    std::vector<Line> lines;
  } jobs[] = {{BE_Job_Type_Invoice,
               "editjob-invoice",
               "Edit Invoice",
               "R-2026-0117",
               "Garden furniture, December",
               {{"BENCH-OAK", "Garden bench, oak", "2", "640.00", "121.60"},
                {"DELIVERY", "Delivery to the door", "1", "45.00", "8.55"},
                {"ASSEMBLY", "Assembly (hours)", "3", "135.00", "25.65"}}},
              {BE_Job_Type_Delivery,
               "editjob-delivery",
               "Edit Delivery",
               "F-2026-0042",
               "Two benches",
               {{"BENCH-OAK", "Garden bench, oak", "2", nullptr, nullptr},
                {"MANUAL", "Assembly instructions", "1", nullptr, nullptr}}}};
  for (const auto &j : jobs) {
    be::JobPtr job(BE_Job_new());
    BE_Job_SetType(job.get(), j.type);
    BE_Job_SetCode(job.get(), j.code);
    BE_Job_SetMemo(job.get(), j.memo);
    BE_Job_SetPriority(job.get(), 3);
    BE_Job_SetPartnerId(job.get(), BE_Partner_GetId(customer));
    velk::DatePtr entered(VELK_Date_fromString("20261210"));
    velk::DatePtr due(VELK_Date_fromString("20261224"));
    BE_Job_SetEnterDate(job.get(), entered.get());
    BE_Job_SetDueDate(job.get(), due.get());
    BE_Job_SetAccountBankName(job.get(), "Sparkasse Musterstadt");
    BE_Job_SetAccountName(job.get(), "Anna Hannover");
    BE_Job_SetAccountIban(job.get(), "DE02120300000000202051");
    BE_Job_SetAccountBic(job.get(), "BYLADEM1001");
    // A purpose of two lines, as the field of several lines shows it.
    BE_Job_SetPurpose(job.get(), (std::string(j.code) + "\nThank you for your order").c_str());
    BE_Job_SetItems(job.get(), BE_Item_List_new());
    for (const Line &l : j.lines) {
      BE_ITEM *item = BE_Item_new();
      BE_Item_SetCode(item, l.code);
      BE_Item_SetMemo(item, l.memo);
      BE_Item_SetValue(item, stv::ValuePtr(STV_Value_fromString(l.quantity)).get());
      if (l.net) {
        BE_Item_SetCommodityId(item, BE_Commodity_GetId(eur));
        BE_Item_SetSellTaxId(item, BE_Tax_GetId(vat));
        BE_Item_SetSellPriceValue(item, stv::ValuePtr(STV_Value_fromString(l.net)).get());
        BE_Item_SetSellTaxSumValue(item, stv::ValuePtr(STV_Value_fromString(l.tax)).get());
      }
      BE_Item_List_Add(item, BE_Job_GetItems(job.get()));
    }
    FF_EditJob dialog(j.type, false, app, win, j.title);
    ffPrepareDialog(dialog, [&] { return dialog.toGui(job.get()); });
    guitest::showWindow(&dialog);
    const char *tabs[] = {"items", "address", "account"};
    for (int tab = 0; tab < 3; tab++) {
      dialog.getTabBook()->setCurrent(tab, TRUE);
      guitest::flush();
      save(&dialog, dir, std::string(j.name) + "-" + tabs[tab]);
    }
  }
}
// Business tasks straight in the book: a buy task with an invoice due tomorrow and a booked
// payment, a sell task with an order, a printed delivery and a mailed invoice.
void addBusinessFixtures(BE_BOOK *book) {
  struct Line {
    const char *code;
    const char *name;
    const char *price;
    const char *tax;
  };
  auto task = [book](uint32_t flags, const char *code, const char *memo) {
    be::TaskPtr t(BE_Task_new());
    BE_Task_SetFlags(t.get(), flags);
    BE_Task_SetCode(t.get(), code);
    BE_Task_SetMemo(t.get(), memo);
    velk::DatePtr today(VELK_Date_CurrentDate());
    BE_Task_SetEnterDate(t.get(), today.get());
    if (BE_Book_AddTask(book, BE_BOOK_TABLE_TYPE_TASK, t.get(), 1) < 0) failures++;
    return BE_Task_GetId(t.get());
  };
  auto job = [book](uint32_t taskId, int type, const char *code, int dueInDays, uint32_t flags, uint32_t txId,
                    std::initializer_list<Line> lines) {
    be::JobPtr j(BE_Job_new());
    BE_Job_SetTaskId(j.get(), taskId);
    BE_Job_SetType(j.get(), type);
    BE_Job_SetCode(j.get(), code);
    BE_Job_SetFlags(j.get(), flags);
    BE_Job_SetTransactionId(j.get(), txId);
    BE_Job_SetCommodityId(j.get(), 1);
    velk::DatePtr today(VELK_Date_CurrentDate());
    BE_Job_SetEnterDate(j.get(), today.get());
    if (dueInDays) {
      velk::DatePtr due(VELK_Date_AddDays(today.get(), dueInDays));
      BE_Job_SetDueDate(j.get(), due.get());
    }
    if (BE_Book_AddJob(book, BE_BOOK_TABLE_TYPE_JOB, j.get(), 1) < 0) failures++;
    for (const Line &l : lines) {
      be::ItemPtr item(BE_Item_new());
      BE_Item_SetJobId(item.get(), BE_Job_GetId(j.get()));
      BE_Item_SetCode(item.get(), l.code);
      BE_Item_SetName(item.get(), l.name);
      BE_Item_SetCommodityId(item.get(), 1);
      stv::ValuePtr one(STV_Value_fromString("1")), price(STV_Value_fromString(l.price)),
          tax(STV_Value_fromString(l.tax));
      BE_Item_SetValue(item.get(), one.get());
      BE_Item_SetBuyPriceValue(item.get(), price.get());
      BE_Item_SetBuyTaxSumValue(item.get(), tax.get());
      BE_Item_SetSellPriceValue(item.get(), price.get());
      BE_Item_SetSellTaxSumValue(item.get(), tax.get());
      if (BE_Book_AddItem(book, BE_BOOK_TABLE_TYPE_ITEM, item.get(), 1) < 0) failures++;
    }
  };
  const uint32_t buy = task(BE_TASK_FLAGS_OPEN | BE_TASK_FLAGS_INCOMING, "B-2026-01", "Office chairs");
  job(buy, BE_Job_Type_Invoice, "INV-4711", 1, 0, 0, {{"CH-10", "Office chair", "100", "19"}});
  job(buy, BE_Job_Type_Payment, "", 0, 0, 1, {{"", "Payment", "50", "0"}});
  const uint32_t sell = task(BE_TASK_FLAGS_OPEN, "S-2026-07", "Consulting, December");
  job(sell, BE_Job_Type_Order, "ORD-7", 0, 0, 0, {{"C-1", "Consulting day", "800", "152"}});
  job(sell, BE_Job_Type_Delivery, "DEL-7", 0, BE_JOB_FLAGS_PRINTED, 0, {{"C-1", "Consulting day", "800", "152"}});
  job(sell, BE_Job_Type_Invoice, "INV-7", 14, BE_JOB_FLAGS_MAILED, 0, {{"C-1", "Consulting day", "800", "152"}});
}

// The business module: both task pages on the fixture tasks, and the page's menu on a job.
void shootBusinessModule(const std::string &dir, MainWindow *win) {
  FM_BusinessPage *page = modulePageAt<FM_Business>(win, 4);
  if (page == nullptr) return;
  addBusinessFixtures(win->getBook());
  win->getModuleManager()->selectModuleAt(4);
  const struct {
    int tab;
    const char *name;
  } tabs[] = {{0, "business-buys"}, {1, "business-sells"}};
  for (const auto &t : tabs) {
    page->getTabBook()->setCurrent(t.tab, TRUE);
    FM_BusinessTaskPage *tp = t.tab == 0 ? page->getBuysPage() : page->getSellsPage();
    tp->reload();
    FF_JobTree *tree = tp->getJobTree();
    tree->expandTree(tree->getFirstItem(), TRUE);
    const int widths[] = {135, 85, 85, 80, 60, 100, 140, 105, 105, 185};
    for (int i = 0; i < tree->getNumHeaders() && i < 10; i++) tree->setHeaderSize(i, widths[i]);
    saveWide(win, dir, t.name);
  }
  // The menu on the sell page's invoice, with the job's cascade open.
  FM_BusinessTaskPage *sells = page->getSellsPage();
  FF_JobTree *tree = sells->getJobTree();
  FXFoldingItem *row = tree->getFirstItem() ? tree->getFirstItem()->getLast() : nullptr;
  if (row == nullptr) {
    failures++;
    return;
  }
  tree->setCurrentItem(row, FALSE);
  shootPopupMenu(dir, "business-menu", win, sells, tree, FXSEL(SEL_RIGHTBUTTONRELEASE, FM_BusinessTaskPage::ID_TREE),
                 200, 80, "Current Job");
  page->getTabBook()->setCurrent(0, TRUE);
}

// The job picker on the buy side of the business fixtures, the invoice chosen.
void shootJobPicker(const std::string &dir, FF_App *app, MainWindow *win) {
  FF_SelectJob dialog(app, win, "Select Outgoing Payment",
                      "Please select the outgoing payment to which you want to assign this transaction",
                      FF_SelectJob::FLAG_INCOMING);
  ffPrepareDialog(dialog, [&] {
    dialog.reloadJobs();
    return 0;
  });
  FF_JobTree *tree = dialog.getJobTree();
  FXFoldingItem *invoice = tree->getFirstItem() ? tree->getFirstItem()->getFirst() : nullptr;
  if (invoice == nullptr) failures++;
  if (invoice) {
    tree->setCurrentItem(invoice, FALSE);
    tree->selectItem(invoice, FALSE);
  }
  showAndSave(&dialog, dir, "selectjob");
}

// A picker of the business records filled from the fixture book.
template <class Picker>
void shootPicker(const std::string &dir, FF_App *app, const char *title, const char *name) {
  Picker picker(app, app->getRootWindow(), title, DECOR_TITLE | DECOR_BORDER | DECOR_RESIZE);
  shootDialog(picker, dir, name, [&] {
    picker.reloadList();
    return 0;
  });
}

// The taxes of the business pictures and their groups, stored once in the fixture book →
// the taxes' ids.
std::vector<uint32_t> businessTaxes(BE_BOOK *book) {
  std::vector<uint32_t> ids;
  uint32_t groupId = 0;
  for (const char *name : {"Domestic", "Foreign"}) {
    be::GroupPtr group(BE_Group_new());
    BE_Group_SetName(group.get(), name);
    if (BE_Book_AddGroup(book, BE_BOOK_TABLE_TYPE_TAXGROUP, group.get(), 1) != 0) failures++;
    if (!groupId) groupId = BE_Group_GetId(group.get());
  }
  const struct { const char *name, *code, *value; } taxes[] = {{"VAT 19%", "V19", "19"}, {"VAT 7%", "V7", "7"}};
  for (const auto &t : taxes) {
    be::TaxPtr tax(BE_Tax_new());
    BE_Tax_SetName(tax.get(), t.name);
    BE_Tax_SetCode(tax.get(), t.code);
    stv::ValuePtr v(STV_Value_fromString(t.value));
    BE_Tax_SetAmount(tax.get(), v.get());
    BE_Tax_SetGroupId(tax.get(), groupId);
    if (BE_Book_AddTax(book, BE_BOOK_TABLE_TYPE_TAX, tax.get(), 1) != 0) failures++;
    ids.push_back(BE_Tax_GetId(tax.get()));
  }
  return ids;
}

// The business dialogs with fixture data: the tax dialog on a rate, the item dialog on a
// priced article, the address dialog on a billing address, the partner, tax and item
// pickers, the partner editor, and the print-document template editor on the A4 letter template with its
// content box current.
void shootBusinessDialogs(const std::string &dir, FF_App *app) {
  BE_BOOK *book = app->getBook();
  const std::vector<uint32_t> taxes = businessTaxes(book);
  be::CommodityListPtr currencies(BE_Commodity_List_new());
  BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, currencies.get());
  const BE_COMMODITY *eur = BE_Commodity_List_First(currencies.get());
  {
    be::TaxPtr tax;
    BE_TAX *raw = nullptr;
    if (BE_Book_ReadTax(book, BE_BOOK_TABLE_TYPE_TAX, taxes[0], &raw) != 0) failures++;
    tax.reset(raw);
    FF_EditTax dialog(app, app->getRootWindow(), "Edit Tax");
    ffPrepareDialog(dialog, [&] { return tax ? dialog.toGui(tax.get()) : -1; });
    dialog.getAccount()->setText("Liabilities/Credit Card");
    showAndSave(&dialog, dir, "edittax");
  }
  {
    be::ItemPtr item(BE_Item_new());
    BE_Item_SetCode(item.get(), "W-100");
    BE_Item_SetName(item.get(), "Garden bench, oak");
    stv::ValuePtr quantity(STV_Value_fromString("1")), buy(STV_Value_fromString("149.875")),
        sell(STV_Value_fromString("249"));
    BE_Item_SetValue(item.get(), quantity.get());
    BE_Item_SetCommodityId(item.get(), eur ? BE_Commodity_GetId(eur) : 0);
    BE_Item_SetBuyPriceValue(item.get(), buy.get());
    BE_Item_SetSellPriceValue(item.get(), sell.get());
    BE_Item_SetBuyTaxId(item.get(), taxes[0]);
    BE_Item_SetSellTaxId(item.get(), taxes[0]);
    BE_Item_SetMemo(item.get(), "Delivered assembled.");
    FF_EditItem dialog(app, app->getRootWindow(), "Edit Item");
    ffPrepareDialog(dialog, [&] { return dialog.toGui(item.get()); });
    dialog.getBuyAccount()->setText("Assets/Cash");
    dialog.getSellAccount()->setText("Income/Salary");
    showAndSave(&dialog, dir, "edititem");
  }
  {
    // Edit > Item Templates > Add Item: a new item, its prices empty.
    be::ItemPtr fresh(BE_Item_new());
    shootEditor<FF_EditItem>(dir, "edititem-new", fresh.get(), app, app->getRootWindow(), "Add Item");
  }
  {
    be::AddressPtr address(BE_Address_new());
    BE_Address_SetName(address.get(), "Anna Beispiel");
    BE_Address_SetDepartment(address.get(), "Einkauf");
    BE_Address_SetStreetNum(address.get(), "Hauptstr. 1");
    BE_Address_SetZipCode(address.get(), "12345");
    BE_Address_SetCity(address.get(), "Musterstadt");
    BE_Address_SetCountry(address.get(), "Deutschland");
    BE_Address_SetOfficePhone(address.get(), "+49 30 1234567");
    BE_Address_SetEmail(address.get(), "anna@example.org");
    BE_Address_SetFlags(address.get(), BE_ADDRESS_FLAGS_BILLING);
    shootEditor<FF_EditAddress>(dir, "editaddress", address.get(), app, app->getRootWindow(), "Edit Address");
  }
  for (const char *name : {"Garden bench, oak", "Delivery", "Assembly (hour)"}) {
    be::ItemPtr item(BE_Item_new());
    BE_Item_SetCode(item.get(), name);
    BE_Item_SetName(item.get(), name);
    BE_Item_SetCommodityId(item.get(), eur ? BE_Commodity_GetId(eur) : 0);
    BE_Item_SetSellTaxId(item.get(), taxes[0]);
    if (BE_Book_AddItem(book, BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, item.get(), 1) != 0) failures++;
  }
  const struct {
    const char *first, *last, *note;
    uint32_t flags;
  } partners[] = {{"Anna", "Hannover", nullptr, BE_PARTNER_FLAGS_CUSTOMER},
                  {"Paul", "Zeppelin", "Pays within a week", BE_PARTNER_FLAGS_CUSTOMER},
                  {"Erika", "Holzhandel", "Oak and beech", BE_PARTNER_FLAGS_VENDOR}};
  for (const auto &f : partners) {
    be::PartnerPtr partner(BE_Partner_new());
    BE_Partner_SetFirstName(partner.get(), f.first);
    BE_Partner_SetLastName(partner.get(), f.last);
    BE_Partner_SetNote(partner.get(), f.note);
    BE_Partner_SetFlags(partner.get(), f.flags);
    if (BE_Book_ApplyPartner(book, partner.get(), nullptr, 1) != 0) failures++;
  }
  shootPicker<FF_SelectPartner>(dir, app, "Select a Partner", "selectpartner");
  {
    be::PartnerPtr partner(BE_Partner_new());
    BE_Partner_SetTitle(partner.get(), "Dr.");
    BE_Partner_SetFirstName(partner.get(), "Anna");
    BE_Partner_SetLastName(partner.get(), "Hannover");
    BE_Partner_SetCommodityId(partner.get(), eur ? BE_Commodity_GetId(eur) : 0);
    BE_Partner_SetFlags(partner.get(), BE_PARTNER_FLAGS_CUSTOMER);
    BE_ADDRESS *address = BE_Address_new();
    BE_Address_SetName(address, "Anna Hannover");
    BE_Address_SetStreetNum(address, "Hauptstr. 1");
    BE_Address_SetZipCode(address, "12345");
    BE_Address_SetCity(address, "Musterstadt");
    BE_Address_List_Add(address, BE_Partner_GetAddressList(partner.get()));
    // Two accounts: one with bank code and number, one with an IBAN alone.
    for (const char *iban : {"", "DE89370400440532013000"}) {
      BE_BANKACCOUNT *ba = BE_BankAccount_new();
      BE_BankAccount_SetBankName(ba, *iban ? "Sparkasse Musterstadt" : "Volksbank Musterstadt");
      BE_BankAccount_SetAccountName(ba, "Anna Hannover");
      if (*iban) {
        BE_BankAccount_SetBic(ba, "SPKMDE2MXXX");
        BE_BankAccount_SetIban(ba, iban);
      } else {
        BE_BankAccount_SetBankCode(ba, "99999901");
        BE_BankAccount_SetAccountNumber(ba, "1234567890");
      }
      BE_BankAccount_List_Add(ba, BE_Partner_GetBankAccountList(partner.get()));
    }
    if (BE_Book_ApplyPartner(book, partner.get(), nullptr, 1) != 0) failures++;
    FF_EditPartner dialog(app, app->getRootWindow(), "Edit Partner");
    shootDialog(dialog, dir, "editpartner", [&] { return dialog.toGui(partner.get()); });
    // The bank accounts' tab, and the same paged right by its scroll bar.
    auto *tabs = guitest::findChild<FXTabBook>(&dialog);
    if (!tabs) failures++;
    if (tabs) {
      tabs->setCurrent(1);
      guitest::flush();
      save(&dialog, dir, "editpartner-bankaccounts");
      FF_BankAccountTree *accounts = dialog.getBankAccountView()->getBankAccountTree();
      if (accounts->horizontalScrollBar()->shown()) {
        accounts->setPosition(-accounts->getContentWidth(), 0);
        guitest::flush();
        save(&dialog, dir, "editpartner-bankaccounts-scrolled");
      }
    }
  }
  shootPicker<FF_SelectTax>(dir, app, "Select a Tax", "selecttax");
  shootPicker<FF_SelectItem>(dir, app, "Select an Item", "selectitem");
  br::PrintDocPtr letter(BR_Print_GenerateTemplate_A4Letter(300));
  FF_EditPrintDoc dialog(app, "Edit Template");
  ffPrepareDialog(dialog, [&] { return dialog.setDoc(letter.get()); });
  dialog.setCurrentBox(4);
  showAndSave(&dialog, dir, "editprintdoc");
}

// --- The print table description editor: one picture per tab, on the A4 and letter
// templates written to the user data folder and an invoice description. ---

void shootPrintTableDescr(const std::string &dir, FF_App *app) {
  const std::string folder = std::string(BE_GetUserDataFolder()) + "/templates/printdocs";
  std::filesystem::create_directories(folder + "/letters");
  const std::pair<BR_PRINT_DOC *, std::string> docs[] = {
      {BR_Print_GenerateTemplate_A4(300), folder + "/a4.db"},
      {BR_Print_GenerateTemplate_A4Letter(300), folder + "/letters/letter.db"}};
  BR_PrintDoc_SetName(docs[0].first, "Plain A4 Page");
  BR_PrintDoc_SetCategory(docs[0].first, "General");
  for (const auto &[raw, path] : docs) {
    br::PrintDocPtr doc(raw);
    velk::DbNodePtr group(VELK_DB_Group_new("doc"));
    if (!doc || BR_PrintDoc_toDb(doc.get(), group.get()) < 0 ||
        VELK_DB_WriteFile(group.get(), path.c_str(), VELK_DB_FLAGS_DEFAULT) < 0)
      failures++;
  }
  br::PrintTableDescrPtr descr(BR_PrintTableDescr_new());
  BR_PrintTableDescr_SetDocTemplateName(descr.get(), "Standard Letter");
  BR_PrintTableDescr_SetColumnList(descr.get(), "code\tname\tvalue\tsellPriceValue\tvalue_units");
  BR_PrintTableDescr_SetPrologue(descr.get(), "<p>Dear $(recipientName),</p>\n<p>we invoice you as follows:</p>");
  BR_PrintTableDescr_SetEpilogue(descr.get(), "<p>Please pay within 14 days.</p>\n<p>Kind regards</p>");
  BR_PrintTableDescr_SetEmailBody(descr.get(), "Dear $(recipientName),\n\nplease find our invoice attached.");
  const BE_UTILS_FIELDDESCRIPTION *fields = BE_Utils_GetItemFieldDescriptions();
  int fieldCount = 0;
  while (fields[fieldCount].name) fieldCount++;
  FF_EditPrintTableDescr dialog(app->getRootWindow(), "Template for Invoices", fields, fieldCount);
  ffPrepareDialog(dialog, [&] { return dialog.toGui(descr.get()); });
  guitest::showWindow(&dialog);
  const char *const tabs[] = {"template", "prologue", "columns", "epilogue", "email"};
  for (int i = 0; i < 5; i++) {
    dialog.getTabBook()->setCurrent(i);
    guitest::flush();
    save(&dialog, dir, std::string("editprinttabledescr-") + tabs[i]);
  }
}

// --- Vehicles, meters and shares: their modules with fixture data and their dialogs. ---

// Selects the module of type M in the main window → the module, NULL when it is missing.
template <class M>
M *selectModule(MainWindow *win) {
  const std::vector<FF_Module *> modules = win->getModuleManager()->getModules();
  for (size_t i = 0; i < modules.size(); i++) {
    if (auto *m = dynamic_cast<M *>(modules[i])) {
      win->getModuleManager()->selectModuleAt((int)i);
      guitest::flush();
      return m;
    }
  }
  failures++;
  return nullptr;
}

// The shell module M (its page of class Page) on the fixture book's records: the group tab
// saved as name, the detail tab that open opens saved as detailName (wide: in a wider window),
// then the group tab again → the page, NULL when the module is missing.
template <class M, class Page>
Page *shootShellModule(const std::string &dir, FF_App *app, MainWindow *win, const char *name,
                       const char *detailName, bool wide, const std::function<void(Page *)> &open) {
  app->signalTableChanged(0);
  auto *module = selectModule<M>(win);
  if (module == nullptr) return nullptr;
  auto *page = static_cast<Page *>(module->getPage());
  save(win, dir, name);
  open(page);
  guitest::flush();
  if (wide)
    saveWide(win, dir, detailName);
  else
    save(win, dir, detailName);
  page->setCurrentPage(page->getPageAt(0));
  return page;
}

// Two vehicles, one in a group, and three refuelings of the first → the first vehicle.
be::VehiclePtr addVehicleFixture(BE_BOOK *book) {
  be::GroupPtr group(BE_Group_new());
  BE_Group_SetName(group.get(), "Family");
  BE_Book_AddGroup(book, BE_BOOK_TABLE_TYPE_VEHICLEGROUP, group.get(), 1);
  auto vehicle = [&](const char *name, const char *make, const char *plate, uint32_t groupId, const char *capacity) {
    be::VehiclePtr v(BE_Vehicle_new());
    BE_Vehicle_SetName(v.get(), name);
    BE_Vehicle_SetMake(v.get(), make);
    BE_Vehicle_SetModel(v.get(), "Estate");
    BE_Vehicle_SetLicensePlate(v.get(), plate);
    BE_Vehicle_SetGroupId(v.get(), groupId);
    stv::ValuePtr c(STV_Value_fromString(capacity));
    BE_Vehicle_SetFuelCapacity(v.get(), c.get());
    BE_Vehicle_SetFuelCapacityUnits(v.get(), 1);
    BE_Vehicle_SetFuelType(v.get(), 8);
    velk::DatePtr bought(VELK_Date_fromString("20190415"));
    BE_Vehicle_SetBuyDate(v.get(), bought.get());
    if (BE_Book_AddVehicle(book, BE_BOOK_TABLE_TYPE_VEHICLE, v.get(), 1) < 0) failures++;
    return v;
  };
  be::VehiclePtr first = vehicle("Family car", "Volta", "B-FC 2019", BE_Group_GetId(group.get()), "55");
  vehicle("Van", "Lastro", "B-VN 77", 0, "80.5");
  be::CommodityListPtr commodities(BE_Commodity_List_new());
  BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, commodities.get());
  const BE_COMMODITY *currency = BE_Commodity_List_First(commodities.get());
  const struct {
    const char *date, *mileage, *amount, *price, *station;
  } rows[] = {{"20260105", "41230", "48.20", "1.659", "Ring Road"},
              {"20260201", "41910", "51.75", "1.709", "Harbour"},
              {"20260302", "42555", "49.10", "1.689", "Ring Road"}};
  for (const auto &r : rows) {
    be::RefuelingPtr f(BE_Refueling_new());
    BE_Refueling_SetVehicleId(f.get(), BE_Vehicle_GetId(first.get()));
    velk::DatePtr date(VELK_Date_fromString(r.date));
    BE_Refueling_SetDate(f.get(), date.get());
    stv::ValuePtr mileage(STV_Value_fromString(r.mileage)), amount(STV_Value_fromString(r.amount)),
        price(STV_Value_fromString(r.price));
    BE_Refueling_SetMileage(f.get(), mileage.get());
    BE_Refueling_SetMileageUnits(f.get(), 9);
    BE_Refueling_SetFuelAmount(f.get(), amount.get());
    BE_Refueling_SetFuelAmountUnits(f.get(), 1);
    BE_Refueling_SetFuelPrice(f.get(), price.get());
    BE_Refueling_SetCommodityId(f.get(), currency ? BE_Commodity_GetId(currency) : 0);
    BE_Refueling_SetFuelType(f.get(), 8);
    BE_Refueling_SetFlags(f.get(), BE_REFUELING_FLAGS_FULLYFUELED);
    BE_Refueling_SetPetrolStation(f.get(), r.station);
    if (BE_Book_AddRefueling(book, BE_BOOK_TABLE_TYPE_REFUELING, f.get(), 1) < 0) failures++;
  }
  return first;
}

// The conflicts dialog for deleting the record of tableType and id, as the deletion shows it
// for a noun ("account", "vehicle", ...).
void shootConflicts(const std::string &dir, FF_App *app, BE_BOOK *book, int tableType, uint32_t id, const char *noun,
                    const std::string &name) {
  be::DbConflictListPtr conflicts(BE_DbConflict_List_new());
  if (BE_Book_GetConflicts(book, BE_BOOK_CONFLICT_OPERATION_DELETE, tableType, id, conflicts.get()) < 0 ||
      BE_DbConflict_List_GetCount(conflicts.get()) == 0)
    failures++;
  const std::string text = std::string("<p>Deleting this ") + noun +
                           " leads to the following conflicts. Please select appropriate solutions.</p><p>Click "
                           "<i>Ok</i> when finished or <i>Cancel</i> to abort the whole operation.</p>";
  FF_ConflictHandler dialog(conflicts.get(), app, "Data Conflicts", text.c_str());
  shootDialog(dialog, dir, name, nullptr);
}

void shootVehicles(const std::string &dir, FF_App *app, MainWindow *win) {
  be::VehiclePtr car = addVehicleFixture(win->getBook());
  if (!shootShellModule<FM_Vehicles, FM_VehiclesPage>(dir, app, win, "vehicles", "vehicles-refuelings", false,
                                                      [&](FM_VehiclesPage *page) { page->openRefuelingTab(car.get()); }))
    return;
  shootEditor<FF_EditVehicle>(dir, "editvehicle", car.get(), app, win, "Edit Vehicle");
  {
    be::RefuelingListPtr list(BE_Refueling_List_new());
    BE_Book_ReadRefuelingList(win->getBook(), BE_BOOK_TABLE_TYPE_REFUELING, list.get());
    shootEditor<FF_EditRefueling>(dir, "editrefueling", BE_Refueling_List_First(list.get()), app, win, "Add Refueling",
                                  DECOR_ALL | EDITREFUELING_CREATE_ANOTHER);
  }
  // Deleting the vehicle takes its refuelings along.
  shootConflicts(dir, app, win->getBook(), BE_BOOK_TABLE_TYPE_VEHICLE, BE_Vehicle_GetId(car.get()), "vehicle",
                 "conflicts-vehicle");
}

// A power meter with a quarter of monthly readings → the meter.
be::CounterTypePtr addMeterFixture(BE_BOOK *book) {
  be::GroupPtr group(BE_Group_new());
  BE_Group_SetName(group.get(), "House");
  BE_Book_AddGroup(book, BE_BOOK_TABLE_TYPE_COUNTERTYPEGROUP, group.get(), 1);
  be::CounterTypePtr meter(BE_CounterType_new());
  BE_CounterType_SetName(meter.get(), "Power");
  BE_CounterType_SetDescription(meter.get(), "Main meter in the cellar");
  BE_CounterType_SetXLabel(meter.get(), "Day");
  BE_CounterType_SetYLabel(meter.get(), "Night");
  BE_CounterType_SetGroupId(meter.get(), BE_Group_GetId(group.get()));
  if (BE_Book_AddCounterType(book, BE_BOOK_TABLE_TYPE_COUNTERTYPE, meter.get(), 1) < 0) failures++;
  const struct {
    const char *date, *day, *night;
  } rows[] = {{"20260101", "10230", "4120"}, {"20260131", "10490", "4231.5"}, {"20260302", "10745", "4350"}};
  for (const auto &r : rows) {
    be::CounterValuePtr cv(BE_CounterValue_new());
    BE_CounterValue_SetCounterId(cv.get(), BE_CounterType_GetId(meter.get()));
    velk::DatePtr date(VELK_Date_fromString(r.date));
    BE_CounterValue_SetDate(cv.get(), date.get());
    stv::ValuePtr x(STV_Value_fromString(r.day)), y(STV_Value_fromString(r.night));
    BE_CounterValue_SetValueX(cv.get(), x.get());
    BE_CounterValue_SetValueY(cv.get(), y.get());
    if (BE_Book_AddCounterValue(book, BE_BOOK_TABLE_TYPE_COUNTERVALUE, cv.get(), 1) < 0) failures++;
  }
  return meter;
}

void shootCounters(const std::string &dir, FF_App *app, MainWindow *win) {
  be::CounterTypePtr meter = addMeterFixture(win->getBook());
  if (!shootShellModule<FM_Counters, FM_CountersPage>(dir, app, win, "counters", "counters-values", true,
                                                      [&](FM_CountersPage *page) { page->openValueTab(meter.get()); }))
    return;
  shootEditor<FF_EditCounterType>(dir, "editcountertype", meter.get(), app, win, "Edit Counter Type");
  {
    be::CounterValueListPtr list(BE_CounterValue_List_new());
    BE_Book_ReadCounterValueList(win->getBook(), BE_BOOK_TABLE_TYPE_COUNTERVALUE, list.get());
    shootEditor<FF_EditCounterValue>(dir, "editcountervalue", BE_CounterValue_List_First(list.get()), app, win,
                                     "Add Value", DECOR_ALL | EDITCOUNTERVALUE_CREATE_ANOTHER);
  }
  // Deleting the meter's group: its meter moves up or goes with it.
  shootConflicts(dir, app, win->getBook(), BE_BOOK_TABLE_TYPE_COUNTERTYPEGROUP, BE_CounterType_GetGroupId(meter.get()),
                 "counter group", "conflicts-countergroup");
}

void shootShareDialog(const std::string &dir, FF_App *app, MainWindow *win) {
  be::SharePtr share(BE_Share_new());
  BE_Share_SetName(share.get(), "Acme Industries");
  BE_Share_SetIsin(share.get(), "DE000A0ACME1");
  BE_Share_SetNote(share.get(), "Bought for the pension plan");
  shootEditor<FF_EditShare>(dir, "editshare", share.get(), app, win, "Add Share");
}

// A depot with two shares: one bought, partly sold and bought again, one bought once, each
// with a later price, imported as from a file; and a share group beside them.
void addShareFixture(BE_BOOK *book) {
  be::StoragePtr depot(BE_Storage_new());
  BE_Storage_SetName(depot.get(), "Main Depot");
  if (BE_Book_AddStorage(book, BE_BOOK_TABLE_TYPE_STORAGE, depot.get(), 1) < 0) failures++;
  be::GroupPtr group(BE_Group_new());
  BE_Group_SetName(group.get(), "Pension Plan");
  if (BE_Book_AddGroup(book, BE_BOOK_TABLE_TYPE_SHAREGROUP, group.get(), 1) < 0) failures++;
  const struct {
    const char *date, *isin, *name, *units, *price, *fees;
  } rows[] = {{"20260110", "DE000A0ACME1", "Acme Industries", "100", "10.00", "5.00"},
              {"20260120", "NO0010BOREA", "Borealis Energy", "30", "45.00", "6.50"},
              {"20260210", "DE000A0ACME1", "Acme Industries", "-40", "12.00", "3.00"},
              {"20260302", "DE000A0ACME1", "Acme Industries", "50", "11.20", "4.90"},
              {"20260310", "DE000A0ACME1", "Acme Industries", nullptr, "11.00", nullptr},
              {"20260310", "NO0010BOREA", "Borealis Energy", nullptr, "42.10", nullptr}};
  zv::ContextPtr trades(ZV_ImExporterContext_new()), prices(ZV_ImExporterContext_new());
  for (const auto &r : rows) {
    ZV_IMEXPORTER_CONTEXT *ctx = r.units ? trades.get() : prices.get();
    ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetOrAddAccountInfo(ctx, 0, nullptr, nullptr, "1", 0);
    ZV_TRANSACTION *t = ZV_Transaction_new();
    ZV_Transaction_SetType(t, ZV_Transaction_TypeSecurity);
    ZV_Transaction_SetUnitId(t, r.isin);
    ZV_Transaction_SetRemoteName(t, r.name);
    velk::DatePtr date(VELK_Date_fromString(r.date));
    ZV_Transaction_SetDate(t, date.get());
    zv::ValuePtr price(ZV_Value_fromString(r.price));
    ZV_Value_SetCurrency(price.get(), "EUR");
    ZV_Transaction_SetUnitPriceValue(t, price.get());
    if (r.units) {
      zv::ValuePtr units(ZV_Value_fromString(r.units)), fees(ZV_Value_fromString(r.fees));
      ZV_Value_SetCurrency(fees.get(), "EUR");
      ZV_Transaction_SetUnits(t, units.get());
      ZV_Transaction_SetFees(t, fees.get());
    }
    ZV_ImExporterAccountInfo_AddTransaction(info, t);
  }
  if (BE_TradeImport_ImportTradesFromCtx(book, trades.get(), BE_Storage_GetId(depot.get())) < 0) failures++;
  if (BE_TradeImport_ImportPricesFromCtx(book, prices.get()) < 0) failures++;
}

// The shares module exists only with the experimental modules: it is added here, after
// every other picture of the main window.
void shootShares(const std::string &dir, MainWindow *win) {
  addShareFixture(win->getBook());
  auto *module = new FM_Shares(win->getModuleManager());
  win->getModuleManager()->addModule(module);
  module->bookOpened(win->getBook());
  if (selectModule<FM_Shares>(win) == nullptr) return;
  // The user opens the shares to their lots and trades.
  FF_TradeTree *tree = static_cast<FM_SharesPage *>(module->getPage())->getMainTab()->getTree();
  tree->expandItems();
  saveWide(win, dir, "shares");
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
  if (!eur || !giro || !food) {
    failures++;
    return;
  }
  // Opens the cell's editor by a double click, types, takes the picture, and leaves by Escape.
  auto typed = [&](FXTopWindow *shown, FXXTable *table, int row, int col, const char *text, const char *name) {
    if (!table || row >= table->getNumberOfRows() ||
        !foxtest::userOpenCell(table, row, col, foxtest::CellOpening::DoubleClick)) {
      std::fprintf(stderr, "no editor for %s\n", name);
      failures++;
      return;
    }
    guitest::user::type(text);
    save(shown, dir, name);
    guitest::user::key(KEY_Escape);
  };
  FF_ModuleManager *manager = win->getModuleManager();
  if (auto *accountsModule = dynamic_cast<FM_Accounts *>(manager->getModules().at(1))) {
    manager->selectModuleAt(1);
    accountsModule->getPage()->openAccount(giro);
    guitest::flush();
    FM_AccountStmPage *journal = accountsModule->getPage()->findPage(BE_Account_GetId(giro));
    typed(win, journal ? journal->getTable() : nullptr, 0, 1, "Lunch with the team", "typing-journal");
  }
  if (auto *banking = dynamic_cast<FM_BankAccounts *>(manager->getModules().front())) {
    manager->selectModuleAt(0);
    be::BankAccountListPtr bankAccounts(BE_BankAccount_List_new());
    BE_Book_ReadBankAccountList(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, bankAccounts.get());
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
      BE_Split_SetAmount(s, stv::ValuePtr(STV_Value_fromString(a == giro ? "-6.40" : "6.40")).get());
      BE_Transaction_AddSplit(t.get(), s);
    }
    return t;
  };
  {
    be::TransactionPtr t = transaction(false);
    FF_EditTransaction dialog(app, app->getRootWindow(), "Edit Splits");
    ffPrepareDialog(dialog, [&] { return dialog.toGui(t.get()); });
    guitest::showWindow(&dialog);
    typed(&dialog, dialog.getSplitTable(), 1, 0, "rolls for the office", "typing-splits");
  }
  {
    be::TransactionListPtr list(BE_Transaction_List_new());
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
    BE_Job_SetItems(job.get(), BE_Item_List_new());
    FF_EditJob dialog(BE_Job_Type_Invoice, false, app, win, "Edit Invoice");
    ffPrepareDialog(dialog, [&] { return dialog.toGui(job.get()); });
    guitest::showWindow(&dialog);
    typed(&dialog, dialog.getItemTable(), 0, 1, "Garden chair, teak", "typing-jobitems");
  }
}

void shoot(const std::string &dir, const testsupport::TempHome &home) {
  FF_App *app = dynamic_cast<FF_App *>(guitest::app());
  auto *win = userMainWindow(app);
  registerModules(app, win->getModuleManager());
  guitest::showWindow(win);
  save(win, dir, "mainwindow-welcome");

  be::CommodityListPtr commodities(BE_Commodity_List_new());
  be::AccountTreePtr tree(BE_Account_Tree_new());
  if (win->createBookFromPlan(fixturePlan("dir://" + home.file("book"), commodities.get(), tree.get())) != 0)
    failures++;
  bookFixtureMonth(win->getBook());
  app->signalTableChanged(BE_BOOK_TABLE_TYPE_SPLIT);
  win->getModuleManager()->selectModuleAt(1);
  guitest::flush();
  save(win, dir, "mainwindow-book");

  queueJobs(app);
  win->getModuleManager()->selectModuleAt((int)win->getModuleManager()->getModules().size() - 1);
  saveWide(win, dir, "mainwindow-outbox");

  {
    FF_About about(app, win, "About");
    guitest::showWindow(&about);
    about.init();
    guitest::flush();
    save(&about, dir, "about");
  }
  {
    FF_AskUpdate ask(app, win, "Check for Update",
                     "A newer release is available:\n\n  1.2.0 (stable), 2026-12-01\n\nInstall it now?");
    guitest::showWindow(&ask);
    ask.init();
    guitest::flush();
    save(&ask, dir, "askupdate");
  }
  {
    // The conflicts of deleting the top account "Assets" of the fixture book.
    be::AccountTreePtr stored(BE_Account_Tree_new());
    BE_Book_ReadAccountTree(win->getBook(), BE_BOOK_TABLE_TYPE_ACCOUNT, stored.get());
    BE_ACCOUNT *assets = BE_Account_Tree_GetFirst(stored.get());
    if (!assets) failures++;
    shootConflicts(dir, app, win->getBook(), BE_BOOK_TABLE_TYPE_ACCOUNT, assets ? BE_Account_GetId(assets) : 0,
                   "account", "conflicts");
  }
  shootTradeDialogs(dir, app, win);
  shootBankAccountDialogs(dir, app, win);
  shootTanDialogs(dir, win);
  shootImportDialogs(dir, app, win);
  shootRuleGroupCurrencyDateDialogs(dir, app, win);
  shootTables(dir, win);
  shootEditors(dir, app);
  shootAccountDialogs(dir, app);
  shootTransactionEditor(dir, app);
  shootMemoLinesAndSafeQuestion(dir, app);
  shootSharingMessages(dir, app);
  shootAccountEditor(dir, app);
  shootAccountsModule(dir, app, win);
  shootPartnersModule(dir, win);
  shootReports(dir, app, win);
  shootListViews(dir, app, win, win->getBook(), failures);
  shootBusinessDialogs(dir, app);
  shootPrintTableDescr(dir, app);
  shootVehicles(dir, app, win);
  shootCounters(dir, app, win);
  shootShareDialog(dir, app, win);
  shootTransferPages(dir, app, win);
  shootGeneralDialogs(dir, app, win);
  shootBankAccountPages(dir, app, win);
  shootBusinessModule(dir, win);
  shootJobPicker(dir, app, win);
  shootJobDialogs(dir, app, win);
  shootJobEditor(dir, app, win);
  shootShares(dir, win);
  shootTypedCells(dir, app, win);
  win->close(false);
}

// The online banking with the FinTS test server: the setup dialog with the new user and
// with its fetched accounts, the flicker TAN dialog of a transfer, the outbox after sending,
// and the book's bank accounts with the balances the update brought.
void shootOnlineBanking(const std::string &dir, const testsupport::TempHome &home) {
  fintstest::BankServer bank;
  if (bank.url().empty()) {
    std::fprintf(stderr, "the FinTS test server did not start\n");
    failures++;
    return;
  }
  FF_App *app = dynamic_cast<FF_App *>(guitest::app());
  app->setBanking(ZV_Banking_new("Brindor", home.file("zentavo").c_str(), 0));
  if (ZV_Banking_Init(app->getBanking()) != 0) {
    failures++;
    return;
  }
  {
    // An account of a country without bank directory: the editor says where one goes.
    be::BankAccountPtr foreign(BE_BankAccount_new());
    BE_BankAccount_SetCountry(foreign.get(), "at");
    BE_BankAccount_SetOwnerName(foreign.get(), "Erika Beispiel");
    BE_BankAccount_SetIban(foreign.get(), "AT611904300234573201");
    BE_BankAccount_SetCurrency(foreign.get(), "EUR");
    shootEditor<FF_EditBankAccount>(dir, "editbankaccount-nodirectory", foreign.get(), app, app->getRootWindow(),
                                    "Edit Bank Account", DECOR_ALL);
  }
  auto gui = std::make_unique<FF_Gui>(app, BE_GetUserDataFolder());
  gui->setPasswordDb(VELK_DB_Group_new("TempPasswords"), 0);
  VELK_GUI *previousGui = VELK_Gui_GetGui();
  VELK_Gui_SetGui(gui->getCInterface());
  {
    auto *win = userMainWindow(app);
    registerModules(app, win->getModuleManager());
    guitest::showWindow(win);
    be::CommodityListPtr commodities(BE_Commodity_List_new());
    be::AccountTreePtr tree(BE_Account_Tree_new());
    if (win->createBookFromPlan(fixturePlan("dir://" + home.file("setup"), commodities.get(), tree.get())) != 0)
      failures++;

    foxtest::SessionAnswers answers;
    const std::vector<std::string> statuses =
        foxfints::setUpUser(win, bank.url(), bank.caFile(), [&](FOX16_DialogRunner *runner, const char *step) {
          runner->resize(FXMAX(runner->getDefaultWidth(), 640), runner->getDefaultHeight());
          guitest::flush();
          save(runner, dir, std::string("fints-") + step);
        });
    {
      // The statement file importer: a file chooser beside the file field.
      zv::ContextPtr ctx(ZV_ImExporterContext_new());
      velk::DialogPtr importer(ZV_Banking_CreateImporterDialogWithPresets(app->getBanking(), ctx.get(), "", nullptr));
      VELK_Dialog_SetWidgetText(importer.get(), "", "Import Transactions");
      FOX16_DialogRunner runner(win, importer.get());
      runner.create();
      runner.resize(runner.getDefaultWidth(), runner.getDefaultHeight());
      showAndSave(&runner, dir, "importer");
    }
    if (statuses.size() != 3 || foxfints::createBookWithOnlineAccounts(win, home.file("home")) != 2) {
      std::fprintf(stderr, "the online banking setup did not go through\n");
      failures++;
    } else {
      for (const char *iban : {foxfints::kGiroIban, foxfints::kSavingsIban})
        for (int command : {ZV_Transaction_CommandGetTransactions, ZV_Transaction_CommandGetBalance})
          failures += !foxfints::queueRequest(win, iban, command);
      foxfints::sendAll(win);
      bool flickerShown = false;
      answers.state().onShown = [&](FXDialogBox *dialog) {
        if (auto *flicker = dynamic_cast<FF_FlickerDialog *>(dialog); flicker && !flickerShown) {
          flickerShown = true;
          // A frame inside the code (the first ones are the all-white start).
          FF_FlickerWidget *bars = flicker->getFlickerWidget();
          for (int i = 0; i < 9; i++) bars->handle(bars, FXSEL(SEL_TIMEOUT, FF_FlickerWidget::ID_TIMER), nullptr);
          guitest::flush();
          save(dialog, dir, "fints-flicker-tan");
        }
      };
      failures += foxfints::queueTransfer(win) == 0;
      foxfints::sendAll(win);
      failures += !flickerShown;
      saveWide(win, dir, "fints-outbox");

      auto *view = guitest::newWindow("Bank Accounts", 1000, 200);
      auto *banks = new FF_BankAccountTree(view, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
      be::BankAccountListPtr list(foxfints::bankAccountsWithBalances(win));
      for (const BE_BANKACCOUNT *ba = BE_BankAccount_List_First(list.get()); ba; ba = BE_BankAccount_List_Next(ba))
        banks->addBankAccount(ba, BE_BankAccount_GetBookedBalance(ba), BE_BankAccount_GetNotedBalance(ba));
      guitest::showWindow(view);
      banks->growColumnsToContents();
      guitest::flush();
      save(view, dir, "fints-bankaccounts");
      delete view;
    }
    ZV_Transaction_List_Clear(app->getOutbox());
    win->close(false);
  }
  VELK_Gui_SetGui(previousGui);
  gui.reset();
  ZV_Banking_Fini(app->getBanking());
  ZV_Banking_free(app->getBanking());
  app->setBanking(nullptr);
}

// The transfer form on a book with the test bank's giro account (its limits for transfers,
// SEPA transfers and standing orders) and a partner: a SEPA transfer whose payee the bank
// directory knows (green line), a transfer whose account number fails the bank's check
// (red), a new standing order to a bank the directory lacks (blue), and the schedule of a
// weekly order.
void shootTransferForms(const std::string &dir, const testsupport::TempHome &home) {
  FF_App *app = dynamic_cast<FF_App *>(guitest::app());
  const std::string folder = home.file("zentavo-forms");
  std::filesystem::create_directories(folder + "/bankinfo");
  testsupport::writeFile(folder + "/bankinfo/de.conf",
                         "bank {\n  bankId = \"12030000\"\n  bic = \"TESTDEFFXXX\"\n  bankName = \"Testbank\"\n"
                         "  location = \"Musterstadt\"\n  checkMethod = \"00\"\n}\n");
  app->setBanking(ZV_Banking_new("Brindor", folder.c_str(), 0));
  if (ZV_Banking_Init(app->getBanking()) != 0) {
    failures++;
    return;
  }
  auto *win = userMainWindow(app);
  be::CommodityListPtr commodities(BE_Commodity_List_new());
  be::AccountTreePtr tree(BE_Account_Tree_new());
  win->create();
  if (win->createBookFromPlan(fixturePlan("dir://" + home.file("transferbook"), commodities.get(), tree.get())) != 0)
    failures++;
  BE_BOOK *book = win->getBook();

  zv::AccountSpecPtr spec(ZV_AccountSpec_new());
  ZV_AccountSpec_SetCountry(spec.get(), "de");
  ZV_AccountSpec_SetBankCode(spec.get(), "12030000");
  ZV_AccountSpec_SetAccountNumber(spec.get(), "1234567897");
  ZV_AccountSpec_SetIban(spec.get(), "DE50120300001234567897");
  ZV_AccountSpec_SetBic(spec.get(), "TESTDEFFXXX");
  ZV_AccountSpec_SetOwnerName(spec.get(), "Erika Muster");
  for (int command : {ZV_Transaction_CommandTransfer, ZV_Transaction_CommandSepaTransfer,
                      ZV_Transaction_CommandCreateStandingOrder}) {
    zv::TransactionLimitsPtr limits(ZV_TransactionLimits_new());
    ZV_TransactionLimits_SetMaxLinesPurpose(limits.get(), 4);
    ZV_TransactionLimits_SetMaxLenPurpose(limits.get(), 35);
    ZV_TransactionLimits_SetMaxLenRemoteName(limits.get(), 70);
    const uint8_t cycleWeek[] = {1, 2}, cycleMonth[] = {1, 3, 6}, dayWeek[] = {0}, dayMonth[] = {1, 15, 99};
    ZV_TransactionLimits_SetValuesCycleWeek(limits.get(), cycleWeek, 2);
    ZV_TransactionLimits_SetValuesCycleMonth(limits.get(), cycleMonth, 3);
    ZV_TransactionLimits_SetValuesExecutionDayWeek(limits.get(), dayWeek, 1);
    ZV_TransactionLimits_SetValuesExecutionDayMonth(limits.get(), dayMonth, 3);
    ZV_AccountSpec_SetTransactionLimitsForCommand(spec.get(), command, limits.get());
  }
  if (ZV_Banking_AddAccountSpec(app->getBanking(), spec.get()) != 0) failures++;
  be::BankAccountPtr giro(BE_BankAccount_new());
  BE_BankAccount_SetBankName(giro.get(), "Testbank");
  BE_BankAccount_SetAccountName(giro.get(), "Giro");
  BE_BankAccount_SetBankCode(giro.get(), "12030000");
  BE_BankAccount_SetAccountNumber(giro.get(), "1234567897");
  BE_BankAccount_SetIban(giro.get(), "DE50120300001234567897");
  BE_BankAccount_SetBic(giro.get(), "TESTDEFFXXX");
  BE_BankAccount_SetOwnerName(giro.get(), "Erika Muster");
  BE_BankAccount_SetBankingId(giro.get(), ZV_AccountSpec_GetUniqueId(spec.get()));
  if (BE_Book_AddBankAccount(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, giro.get(), 1) != 0) failures++;

  be::PartnerPtr partner(BE_Partner_new());
  BE_Partner_SetLastName(partner.get(), "Home Rentals");
  BE_Partner_SetBankAccountList(partner.get(), BE_BankAccount_List_new());
  BE_BANKACCOUNT *rent = BE_BankAccount_new();
  BE_BankAccount_SetAccountName(rent, "Rent");
  BE_BankAccount_SetBankName(rent, "Testbank");
  BE_BankAccount_SetBankCode(rent, "12030000");
  BE_BankAccount_SetAccountNumber(rent, "1234567897");
  BE_BankAccount_List_Add(rent, BE_Partner_GetBankAccountList(partner.get()));
  if (BE_Book_ApplyPartner(book, partner.get(), nullptr, 1) != 0) failures++;

  struct Shot {
    const char *name;
    int jobType;
    const char *remoteBank, *remoteAccount, *purpose;
    bool monthly;
  } shots[] = {
      {"transferform-sepa", FF_TransferEdit::JobTypeSepaTransfer, "TESTDEFFXXX", "DE50120300001234567897",
       "Rent December\nFlat 3, Garden Street 12", false},
      {"transferform-transfer", FF_TransferEdit::JobTypeTransfer, "12030000", "1234567890", "Invoice 2026-0815", false},
      {"transferform-standingorder", FF_TransferEdit::JobTypeCreateStandingOrder, "99999999", "1234567890",
       "Monthly rent", true},
  };
  for (const Shot &shot : shots) {
    auto *window = new FXMainWindow(app, "Transfer", nullptr, nullptr, DECOR_ALL, 0, 0, 10, 10);
    auto *form =
        new FF_TransferEdit(app, 0, shot.jobType, window, FF_TRANSFEREDIT_WITH_DATE | LAYOUT_FILL_X | LAYOUT_FILL_Y);
    be::StatementPtr st(BE_Statement_new());
    BE_Statement_SetBankAccountId(st.get(), BE_BankAccount_GetId(giro.get()));
    BE_Statement_SetPartnerId(st.get(), BE_Partner_GetId(partner.get()));
    BE_Statement_SetRemoteName(st.get(), "Home Rentals Ltd");
    BE_Statement_SetPurpose(st.get(), shot.purpose);
    BE_Statement_SetValue(st.get(), stv::ValuePtr(STV_Value_fromString("750")).get());
    BE_Statement_SetCurrency(st.get(), "EUR");
    BE_Statement_SetDate(st.get(), velk::DatePtr(VELK_Date_fromString("20261215")).get());
    if (shot.monthly) {
      BE_RECURRENCE *r = BE_Recurrence_new();
      BE_Recurrence_SetPeriod(r, BE_Recurrence_Period_Months);
      BE_Recurrence_SetEvery(r, 1);
      BE_Recurrence_SetOn(r, 1);
      BE_Statement_SetRecurrence(st.get(), r);
    }
    window->create();
    if (form->toGui(st.get()) != 0) failures++;
    form->getRemoteBankField()->setText(shot.remoteBank);
    form->getRemoteAccountField()->setText(shot.remoteAccount);
    form->updateBankInfo();
    window->resize(window->getDefaultWidth(), window->getDefaultHeight());
    showAndSave(window, dir, shot.name);
    delete window;
  }
  shootTransferDialogs(dir, app, giro.get(), partner.get());
  {
    // The schedule of a weekly order, without the bank's limits.
    auto *window = new FXMainWindow(app, "Recurrence", nullptr, nullptr, DECOR_ALL, 0, 0, 10, 10);
    auto *edit = new FF_RecurrenceEdit(window, nullptr, 0, LAYOUT_FILL_X);
    be::RecurrencePtr weekly(BE_Recurrence_new());
    BE_Recurrence_SetPeriod(weekly.get(), BE_Recurrence_Period_Weeks);
    BE_Recurrence_SetEvery(weekly.get(), 2);
    BE_Recurrence_SetOn(weekly.get(), 5);
    window->create();
    edit->toGui(weekly.get());
    window->resize(FXMAX(window->getDefaultWidth(), 480), window->getDefaultHeight());
    showAndSave(window, dir, "recurrenceedit-weekly");
    delete window;
  }
  win->close(false);
  ZV_Banking_Fini(app->getBanking());
  ZV_Banking_free(app->getBanking());
  app->setBanking(nullptr);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3 || strcmp(argv[1], "--screenshots") != 0) {
    std::fprintf(stderr, "usage: %s --screenshots DIR\n", argv[0]);
    return 1;
  }
  testsupport::TempHome home;
  guitest::setAppFactory(makeApp);
  if (STV_Init() != 0 || BE_Init(nullptr) != 0) {
    std::fprintf(stderr, "the engine did not start\n");
    return 1;
  }
  // Windows are fitted into the work area of a 1366 × 768 screen, as a user's are.
  guitest::setServerWorkArea(0, 0, 1366, 768);
  shoot(argv[2], home);
  shootOnlineBanking(argv[2], home);
  shootTransferForms(argv[2], home);
  BE_Fini();
  STV_Fini();
  return failures ? 1 : 0;
}
