// Pictures of the GUI program's windows with a fixture book, for reviewers:
//   brindor-shots --screenshots DIR   writes DIR/brindor-<window>.png
// The online-banking pictures come from a session with the local FinTS test server
// (127.0.0.1 only; the server ends with the program).
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include <app/ff_app.h>
#include <dialogs/business/ff_edititem.h>
#include <editors/ff_amountedit.h>
#include <engine/be_engine.h>
#include <engine/be_utils.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_conflicts.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_dbconflict.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/business/trade/be_trade_import.h>
#include <engine/lib/statements/be_stm_book.h>
#include <flows/ff_outbox.h>
#include <modules/business/fm_bus_taskpage.h>
#include <modules/business/fm_businesspage.h>
#include <modules/ff_modulemanager.h>
#include <modules/partners/fm_partnerpage.h>
#include <strovia/holders.h>
#include <strovia/init.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <widgora/app.h>
#include <zentavo/banking.h>
#include <zentavo/holders.h>
#include <zentavo/imexporter.h>
#include <zentavo/transaction.h>
#include <zentavo/value.h>

#include "ff_about.h"
#include "ff_askupdate.h"
#include "guitest.h"
#include "listview_shots.h"
#include "mainwindow.h"
#include "module_table.h"
#include "shots.h"
#include "testsupport.h"

namespace {

using namespace shots;

// Takes its pictures in one run of a single application: main starts the engine libraries, then
// shoot creates a book in a temporary home, fills it with bookings and queued jobs, and leads the
// main window through a fixed list of picture functions. Records that one step stores stay in the
// book for the steps after it, so moving a step can change other pictures. Trouble raises the
// shared failures counter, which main turns into the exit status. The application factory has to
// be set before shoot first asks for the application.
FXXApp *makeApp(const FXString &name) { return new FF_App(name, name); }

// A month of the household: salary, rent, food and a credit card bill, booked with balances.
void bookFixtureMonth(BE_BOOK *book) {
  // The tree is read back from the book because the splits below need the account ids stored
  // there. Without it no path resolves, so a failed read ends the step.
  be::AccountTreePtr accounts(BE_Account_Tree_new());
  if (BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, accounts.get()) < 0) {
    failures++;
    return;
  }
  // Amounts are positive and from/to gives the direction; the paths must match the names in
  // fixturePlan. The giro account ends at 2450.00 - 780.00 - 312.45 - 150.00 - 500.00 = 707.55.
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
    // A booking becomes two splits that cancel out: the salary puts -2450.00 on Income/Salary and
    // +2450.00 on Assets/Giro Account.
    for (auto [path, negate] : {std::pair{b.from, true}, std::pair{b.to, false}}) {
      const BE_ACCOUNT *a = BE_Account_Tree_GetByPath(accounts.get(), nullptr, path);
      // An unknown path gives up the remaining bookings too; the half-built transaction is
      // released by its holder and does not reach the book.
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
    // The statement request has neither amount nor payee, so a null value skips both.
    if (j.value) {
      zv::ValuePtr value(ZV_Value_fromString(j.value));
      ZV_Value_SetCurrency(value.get(), "EUR");
      ZV_Transaction_SetValue(job, value.get());
      ZV_Transaction_SetRemoteName(job, j.remoteName);
    }
    // The status is set after queueing, so the one from the table stands whatever queueing does to
    // it. This relies on the job staying valid once the outbox has it.
    ffEnqueueTransaction(app, job);
    ZV_Transaction_SetStatus(job, j.status);
  }
  app->signalOutboxChanged();
}

void shoot(const std::string &dir, const testsupport::TempHome &home) {
  // The cast gives null for another application class, so it depends on main having installed
  // makeApp.
  FF_App *app = dynamic_cast<FF_App *>(guitest::app());
  auto *win = userMainWindow(app);
  registerModules(app, win->getModuleManager());
  guitest::showWindow(win);
  save(win, dir, "mainwindow-welcome");

  be::CommodityListPtr commodities(BE_Commodity_List_new());
  be::AccountTreePtr tree(BE_Account_Tree_new());
  // The plan keeps a plain pointer into the temporary URL string, which lives until the end of
  // this statement. Storing the plan in a variable first would leave dbUrl dangling. The two
  // holders above must outlive the call for the same reason.
  if (win->createBookFromPlan(fixturePlan("dir://" + home.file("book"), commodities.get(), tree.get())) != 0)
    failures++;
  bookFixtureMonth(win->getBook());
  // The bookings went straight into the book, past the window, so the views have to be told before
  // the picture.
  app->signalTableChanged(BE_BOOK_TABLE_TYPE_SPLIT);
  win->getModuleManager()->selectModuleAt(1);
  guitest::flush();
  save(win, dir, "mainwindow-book");

  queueJobs(app);
  // The outbox is picked as the last module in the list, so this has to run before shootShares
  // adds another module.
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
    // Without an account the id 0 goes on to shootConflicts, which counts a further failure if it
    // finds no conflicts.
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
  shootRefusalMessages(dir, app);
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
  shootJobDocuments(dir, win);
  shootJobPicker(dir, app, win);
  shootJobDialogs(dir, app, win);
  shootJobEditor(dir, app, win);
  shootShares(dir, win);
  shootTypedCells(dir, app, win);
  win->close(false);
}

}  // namespace
int main(int argc, char **argv) {
  if (argc != 3 || strcmp(argv[1], "--screenshots") != 0) {
    std::fprintf(stderr, "usage: %s --screenshots DIR\n", argv[0]);
    return 1;
  }
  // Declared first, the home outlives the engine that works on the book inside it, on the early
  // return as well.
  testsupport::TempHome home;
  guitest::setAppFactory(makeApp);
  // The order matters: BE_Init is not tried when STV_Init fails, and the shutdown below runs in
  // reverse.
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
  // The count is reduced to 0 or 1 because a POSIX exit status keeps eight bits: 256 failures
  // would otherwise read as success.
  return failures ? 1 : 0;
}

