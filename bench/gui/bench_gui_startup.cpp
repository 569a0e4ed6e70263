// Start-up of the GUI program to a shown main window on a book of 100,000 transactions:
// application object and display, main window and modules, settings, the book opened with
// every table, the accounts module's chart of accounts read with balances and shown, and
// the first paint. Each run is a fresh process (one toolkit application per process); prints
// every run and the medians of wall and processor time (the X server's work is in the wall
// time only). Goal: under 300 ms.
//
// bench_gui_startup [transactions]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <engine/be_engine.h>
#include <engine/be_holders.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>
#include <strovia/strovia.h>
#include <velkano/date.h>
#include <widgora/app.h>

#include <app/ff_app.h>
#include <modules/accounts/fm_accountaccpage.h>
#include <modules/accounts/fm_accountpage.h>
#include <modules/accounts/fm_accounts.h>
#include <modules/ff_modulemanager.h>
#include <views/ff_accounttree.h>

#include "bench_book_support.h"
#include "bench_display.h"
#include "mainwindow.h"
#include "module_table.h"

namespace {

constexpr int kRuns = 5;
constexpr int kAccountsModule = 4;

// A household chart of accounts and count transactions of two splits between them, with
// the balances of every account stored.
void fillBook(const std::string &folder, int count) {
  be::BookPtr book(bench::createBook(folder));
  BE_COMMODITY *eur = BE_Commodity_new();
  BE_Commodity_SetCode(eur, "EUR");
  bench::check(BE_Book_AddCommodity(book.get(), BE_BOOK_TABLE_TYPE_COMMODITY, eur, 1), "commodity");
  BE_Commodity_free(eur);
  const struct {
    const char *name;
    int type;
  } accounts[] = {{"Giro", BE_AccountType_Bank}, {"Cash", BE_AccountType_Cash}, {"Salary", BE_AccountType_Income},
                  {"Rent", BE_AccountType_Expense}, {"Food", BE_AccountType_Expense}, {"Fuel", BE_AccountType_Expense}};
  for (const auto &a : accounts) {
    BE_ACCOUNT *acc = BE_Account_new();
    BE_Account_SetName(acc, a.name);
    BE_Account_SetType(acc, a.type);
    BE_Account_SetPrimaryCommodityId(acc, 1);
    bench::check(BE_Book_AddAccount(book.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, acc, 1), "account");
    BE_Account_free(acc);
  }
  be::EditGuard edit(book.get(), 1);
  bench::check(edit.begin(), "begin");
  for (int i = 1; i <= count; i++) {
    BE_TRANSACTION *t = BE_Transaction_new();
    VELK_DATE *d = VELK_Date_fromGregorian(2024, 1 + (i % 12), 1 + (i % 28));
    BE_Transaction_SetDate(t, d);
    VELK_Date_free(d);
    BE_Transaction_SetMemo(t, "bench");
    bench::check(BE_Book_AddTransaction(book.get(), BE_BOOK_TABLE_TYPE_TRANSACTION, t, 0), "transaction");
    const uint32_t from = 1 + (uint32_t)(i % 2), to = 3 + (uint32_t)(i % 4);
    for (auto [account, amount] : {std::pair{from, "-12.50"}, std::pair{to, "12.50"}}) {
      BE_SPLIT *s = BE_Split_new();
      BE_Split_SetTransactionId(s, BE_Transaction_GetId(t));
      BE_Split_SetAccountId(s, account);
      BE_Split_SetCommodityId(s, 1);
      STV_VALUE *v = STV_Value_fromString(amount);
      BE_Split_SetAmount(s, v);
      STV_Value_free(v);
      bench::check(BE_Book_AddSplit(book.get(), BE_BOOK_TABLE_TYPE_SPLIT, s, 0), "split");
      BE_Split_free(s);
    }
    BE_Transaction_free(t);
  }
  bench::check(edit.finish(), "end");
  be::AccountTreePtr tree(BE_Account_Tree_new());
  bench::check(BE_Book_ReadAccountTree(book.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()), "tree");
  bench::check(BE_Book_CalcAccountTreeBalances(book.get(), tree.get()), "balances");
  bench::check(BE_Book_WriteAccountTreeBalances(book.get(), tree.get(), 1), "store balances");
  bench::check(BE_Book_Close(book.get(), 0), "close");
}

// The last lines the start-up runs wrote to their error output.
std::string testLogTail(const std::string &path) {
  FILE *f = std::fopen(path.c_str(), "r");
  std::string text;
  char buf[4096];
  size_t n;
  while (f && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
    text.append(buf, n);
  if (f)
    std::fclose(f);
  return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

// One start of the program's GUI on the book; prints the milliseconds of wall and of
// processor time to standard output.
int measure(const std::string &url) {
  const auto start = std::chrono::steady_clock::now();
  const std::clock_t cpuStart = std::clock();
  bench::check(STV_Init(), "strovia");
  bench::check(BE_Init(nullptr), "engine");
  double ms = 0, cpuMs = 0;
  {
    FF_App app("Brindor", "Fenholt");
    static char arg0[] = "brindor";
    static char *argv[] = {arg0, nullptr};
    int argc = 1;
    app.init(argc, argv, true);
    init_theme(&app);
    auto *win = new MainWindow(&app, "Brindor", nullptr, nullptr, DECOR_ALL, 0, 0, 900, 600);
    app.create();
    win->readConfig();
    app.loadSettings();
    registerModules(&app, win->getModuleManager());
    win->getModuleManager()->selectModule(kAccountsModule);
    win->show(PLACEMENT_SCREEN);
    bench::check(win->openDb(url.c_str()), "open");  // the accounts page reads its tree here
    app.flush(true);
    app.runWhileEvents();
    app.repaint();
    app.flush(true);
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    auto *accounts = dynamic_cast<FM_Accounts *>(win->getModuleManager()->getCurrentModule());
    bench::check(accounts && accounts->getPage()->getAccountsPage()->getTree()->getNumItems() > 0 ? 0 : -1,
                 "accounts shown");
    win->closeDb();
    delete win;  // while the application object is whole
  }
  BE_Fini();
  STV_Fini();
  std::printf("%.1f %.1f\n", ms, cpuMs);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 3 && strcmp(argv[1], "--measure") == 0)
    return measure(argv[2]);
  const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  char tmpl[] = "/tmp/bench-gui-startup-XXXXXX";
  if (!mkdtemp(tmpl))
    return 1;
  const std::string home = tmpl;
  setenv("BRINDOR_HOME", home.c_str(), 1);
  setenv("ZENTAVO_HOME", (home + "/zentavo").c_str(), 1);
  pid_t server = 0;
  if (!getenv("DISPLAY") || !*getenv("DISPLAY"))
    server = bench::startServer();

  bench::check(STV_Init(), "strovia");
  bench::check(BE_Init(nullptr), "engine");
  const double fill = bench::secondsOf([&] { fillBook(home + "/book", count); });
  BE_Fini();
  STV_Fini();
  std::printf("book of %d transactions made in %.1f s\n", count, fill);

  std::vector<double> runs, cpuRuns;
  const std::string url = "dir://" + home + "/book";
  for (int i = 0; i < kRuns; i++) {
    std::string cmd = std::string("'") + argv[0] + "' --measure '" + url + "' 2>>'" + home + "/measure.log'";
    FILE *p = popen(cmd.c_str(), "r");
    double ms = -1, cpuMs = -1;
    if (p && std::fscanf(p, "%lf %lf", &ms, &cpuMs) == 2) {
      runs.push_back(ms);
      cpuRuns.push_back(cpuMs);
    }
    if (p)
      pclose(p);
  }
  bench::stopServer(server);
  const bool failed = runs.size() != (size_t)kRuns;
  if (failed) {
    std::fprintf(stderr, "a start-up run failed:\n%s", testLogTail(home + "/measure.log").c_str());
  }
  std::filesystem::remove_all(home);
  if (failed)
    return 1;
  for (size_t i = 0; i < runs.size(); i++)
    std::printf("start-up to shown main window with the book: %.1f ms (processor %.1f ms)\n", runs[i], cpuRuns[i]);
  std::sort(runs.begin(), runs.end());
  std::sort(cpuRuns.begin(), cpuRuns.end());
  std::printf("median %.1f ms, processor %.1f ms (goal: under 300 ms)\n", runs[runs.size() / 2],
              cpuRuns[cpuRuns.size() / 2]);
  return 0;
}
