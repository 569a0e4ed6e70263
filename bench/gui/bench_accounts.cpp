// The accounts module on a household's book of 1,000,000 dated transactions and 1,000 accounts:
// the journal tab of the bank account most transactions are on (about 800,000 rows) opened
// (read from the book, filled and painted), the same for a cash account with 100 rows, a
// filter keystroke on the large journal (which reads nothing from the book: the count of the
// page's book queries is printed), the chart tab rebuilt from the book with its 1,000
// accounts and their balances, and the process's resident memory at its start, before the
// large journal opens, while it is open and after its tab is closed, beside the bytes the
// record pools hold from the system while it is open and after.
// The large journal's read is measured beside its floor in pairs: raw SQLite reading the same
// columns of the same rows on the book's file in the same parts on as many threads. The read
// is timed alone: the floor keeps nothing, and the program frees a journal apart from its
// read (on several threads, timed with the tab's close).
// Goals: the large journal's read at most 1.5 times its floor; under 10 ms, under 50 ms,
// under 100 ms; the memory of the closed journal given back.
//
// bench_accounts [transactions]   (default 1000000)
// BENCH_ACCOUNTS_BOOK=folder keeps the book there between runs: made once per number of
// transactions (a mark file says it is complete), reused by every later run.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <engine/be_engine.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_transaction.h>
#include <strovia/holders.h>
#include <strovia/strovia.h>
#include <velkano/holders.h>
#include <velkano/roompool.h>
#include <widgora/app.h>

#include <app/ff_app.h>
#include <modules/accounts/fm_accountaccpage.h>
#include <modules/accounts/fm_accountpage.h>
#include <modules/accounts/fm_accounts.h>
#include <modules/accounts/fm_accountstmpage.h>
#include <modules/accounts/fm_journalread.h>
#include <modules/ff_modulemanager.h>
#include <tables/ff_transactiontable.h>

#include "bench_book_support.h"
#include "bench_figures.h"
#include "bench_gui_session.h"
#include "bench_module_window.h"
#include "bench_pairs.h"
#include "household_book.h"
#include "raw_sqlite.h"

namespace {

constexpr int kAccounts = 1000;
// The bank account most transactions are on, and the cash account.
constexpr uint32_t kLarge = bench::kHouseholdBank, kSmall = bench::kHouseholdCash;
constexpr double kJournalGoalRatio = 1.5;
// How the journal reads a large account: in 32 parts by up to 8 threads, one per processor.
constexpr int kJournalParts = 32;
constexpr unsigned kJournalThreads = 8;
const unsigned floorThreads = std::max(1u, std::min(kJournalThreads, std::thread::hardware_concurrency()));

// The book's folder: the kept one of BENCH_ACCOUNTS_BOOK (made there when its mark for this
// number of transactions is missing), else a new one in the session's folder. → seconds spent
// making it (0 when reused).
double prepareBook(const bench::GuiBookSession &session, long count, std::string &folder) {
  const char *kept = getenv("BENCH_ACCOUNTS_BOOK");
  if (!kept || !*kept) {
    folder = session.home() + "/book";
    return bench::secondsOf([&] { bench::makeHouseholdBook(folder, count, kAccounts); });
  }
  folder = kept;
  return bench::keptHouseholdBook(folder, count, kAccounts);
}

// Closes the journal's tab as a user does: a press on the close icon at the right end of its
// tab item.
void closeJournal(FM_AccountPage *tabs, FM_AccountStmPage *page) {
  auto *item = dynamic_cast<FXTabItem *>(page->getPrev());
  if (!item) {
    std::fprintf(stderr, "bench_accounts: the journal has no tab item\n");
    std::exit(1);
  }
  FXEvent press{};
  press.type = SEL_LEFTBUTTONPRESS;
  press.code = LEFTBUTTON;
  press.win_x = item->getWidth() - 2;
  press.win_y = item->getHeight() / 2;
  tabs->handle(item, FXSEL(SEL_LEFTBUTTONPRESS, FF_ModTabBook::ID_TABITEM), &press);
}

}  // namespace

int main(int argc, char **argv) {
  const double residentStart = bench::residentMb();
  const long count = argc > 1 ? std::atol(argv[1]) : 1000000;
  bench::GuiBookSession session("accounts");
  std::string folder;
  const double generated = prepareBook(session, count, folder);
  const double loadFirst = bench::loadAverage();
  std::vector<double> large, small, keys, chart;
  bench::Pairs floorPairs, mappedPairs;
  double residentBefore = 0, residentOpen = 0, residentClosed = 0, closeMs = 0;
  std::size_t poolsOpen = 0, poolsClosed = 0;
  int largeRows = 0, smallRows = 0, readsBeforeKeys = 0, readsAfterKeys = 0;
  {
    be::BookPtr book(bench::openBook(folder));
    bench::ModuleWindow ui("bench_accounts");
    FF_App &app = ui.app();
    auto *module = ui.open<FM_Accounts>("accounts");
    // The page cache the program gives an opened book (its settings' default).
    STV_DB_SetCache(BE_Book_GetDataBase(book.get()), app.getCacheMaxEntries(), app.getCacheMaxSize());
    app.setBook(book.get());
    chart.push_back(bench::msOf([&] {
      app.signalBookOpened(book.get());
      bench::settle(&app);
    }));
    FM_AccountPage *tabs = module->getPage();
    be::AccountPtr largeAccount, smallAccount;
    {
      BE_ACCOUNT *raw = nullptr;
      bench::check(BE_Book_ReadAccount(book.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, kLarge, &raw), "large account");
      largeAccount.reset(raw);
      raw = nullptr;
      bench::check(BE_Book_ReadAccount(book.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, kSmall, &raw), "small account");
      smallAccount.reset(raw);
    }
    // Each open reads the journal anew: the hidden tab is marked for a reload, which its
    // activation then runs.
    // Opens the account's tab runs times (milliseconds into times, its rows into rows); after
    // each open but a kept last one the tab is hidden again and marked for a reload.
    auto openRuns = [&](auto *account, auto id, int runs, bool keepLast, auto &times, auto &rows) {
      for (int run = 0; run < runs; run++) {
        times.push_back(bench::msOf([&] {
          tabs->openAccount(account);
          bench::settle(&app);
        }));
        FM_AccountStmPage *page = tabs->findPage(id);
        rows = page->getTable()->getNumberOfRows();
        if (!keepLast || run < runs - 1) {
          tabs->getTabBook()->setCurrent(0, TRUE);
          page->tableChanged(BE_BOOK_TABLE_TYPE_SPLIT);
        }
      }
    };
    openRuns(smallAccount.get(), kSmall, 5, false, small, smallRows);
    residentBefore = bench::residentMb();
    openRuns(largeAccount.get(), kLarge, 3, true, large, largeRows);
    // The read alone, as the floor reads: the list is freed after the clock, as the program
    // frees a journal (on several threads, when its tab closes or reloads; the close is
    // measured below).
    auto journalRead = [&] {
      be::TransactionListPtr list(BE_Transaction_List_new());
      const double seconds = bench::secondsOf(
          [&] { bench::check(fmReadAccountJournal(book.get(), kLarge, list.get(), nullptr), "journal read"); });
      fmFreeJournal(list);
      return seconds;
    };
    // The floor: raw SQLite reading the same columns of the same rows on the book's file in
    // the journal's parts, on as many threads each with a connection of its own (sharing the
    // book's page cache), and the same with the file memory-mapped.
    const std::string file = folder + "/" STV_DB_DIR_FILENAME;
    for (auto [pairs, mapped] : {std::pair{&floorPairs, 0LL}, std::pair{&mappedPairs, 1LL << 40}}) {
      std::vector<bench::raw::Reader *> raw;
      for (unsigned i = 0; i < floorThreads; i++)
        raw.push_back(bench::raw::openReader(file, (app.getCacheMaxSize() >> 10) / kJournalThreads, mapped));
      *pairs = bench::measurePairs(
          journalRead,
          [&] {
            return bench::secondsOf(
                [&] { bench::check(bench::raw::journalOfAccountInParts(raw, kLarge, kJournalParts) ? 0 : -1, "raw"); });
          },
          bench::PairRule{5, 11, 60, 0.10});
      for (bench::raw::Reader *reader : raw) bench::raw::closeReader(reader);
    }
    FM_AccountStmPage *page = tabs->findPage(kLarge);
    FXTextField *filter = page->getFilterField();
    readsBeforeKeys = page->getBookReads();
    for (const char *text : {"p", "pa", "pay", "payment 4", "payment 42", "", "payment 7", ""}) {
      keys.push_back(bench::msOf([&] {
        filter->setText(text);
        page->handle(filter, FXSEL(SEL_CHANGED, FM_AccountStmPage::ID_FILTER), (void *)text);
        bench::settle(&app);
      }));
    }
    readsAfterKeys = page->getBookReads();
    residentOpen = bench::residentMb();
    poolsOpen = velk::RoomPool::reservedBytes();
    closeMs = bench::msOf([&] {
      closeJournal(tabs, page);
      bench::settle(&app);
    });
    residentClosed = bench::residentMb();
    poolsClosed = velk::RoomPool::reservedBytes();
    tabs->getTabBook()->setCurrent(0, TRUE);
    bench::settle(&app);
    for (int run = 0; run < 5; run++) {
      chart.push_back(bench::msOf([&] {
        app.signalTableChanged(BE_BOOK_TABLE_TYPE_ACCOUNT);
        bench::settle(&app);
      }));
    }
    ui.close();
    bench::check(BE_Book_Close(book.get(), 0), "close");
  }
  const std::string made = generated > 0 ? "made in " + std::to_string(std::lround(generated)) + " s" : "kept book";
  std::printf("accounts module on a book of %ld transactions and %d accounts (%s):\n", count, kAccounts, made.c_str());
  const double floorMs = floorPairs.medianFloor() * 1000, openRatio = floorMs > 0 ? bench::median(large) / floorMs : 0;
  char openGoal[48];
  std::snprintf(openGoal, sizeof(openGoal), "at most %.1f times the floor", kJournalGoalRatio);
  std::printf(
      "  journal of the bank account, %d rows, read, filled and painted: median %.1f ms of %zu (in the order taken: "
      "%s ms; the first opens also grow the record pools); %.2f times the floor below %s\n",
      largeRows, bench::median(large), large.size(), bench::inOrder(large).c_str(), openRatio,
      bench::goalText(openGoal, openRatio <= kJournalGoalRatio).c_str());
  for (auto [pairs, how] :
       {std::pair{&floorPairs, "the book's page cache"}, std::pair{&mappedPairs, "the file memory-mapped"}})
    std::printf(
        "    its read beside the floor, raw SQLite reading the same columns of the same rows in the same %d parts on "
        "%u threads, %s: floor median %.1f ms (%.1f-%.1f); the journal read median %.1f ms (%.1f-%.1f); ratio %s "
        "%s\n",
        kJournalParts, floorThreads, how, pairs->medianFloor() * 1000,
        *std::min_element(pairs->floor.begin(), pairs->floor.end()) * 1000,
        *std::max_element(pairs->floor.begin(), pairs->floor.end()) * 1000, pairs->medianWork() * 1000,
        *std::min_element(pairs->work.begin(), pairs->work.end()) * 1000,
        *std::max_element(pairs->work.begin(), pairs->work.end()) * 1000, pairs->ratioText().c_str(),
        pairs->ratioGoal(kJournalGoalRatio).c_str());
  // Given back: at most a tenth of what the open journal held stays after its tab closed.
  const double held = residentOpen - residentBefore, kept = residentClosed - residentBefore;
  std::printf(
      "  resident memory: %.0f MB before the bank account's journal opened, %.0f MB while open, %.0f MB after its tab "
      "closed %s\n",
      residentBefore, residentOpen, residentClosed,
      bench::goalText("the closed journal's memory given back", kept <= held / 10).c_str());
  std::printf(
      "    %.0f MB at the process's start, %.0f MB after the journal's tab closed (in %.1f ms); the record pools' "
      "blocks %.0f MB while open, %.0f MB after\n",
      residentStart, residentClosed, closeMs, static_cast<double>(poolsOpen) / 1e6,
      static_cast<double>(poolsClosed) / 1e6);
  std::printf("  journal of the cash account, %d rows, read, filled and painted: median %.1f ms of %zu %s\n", smallRows,
              bench::median(small), small.size(), bench::goalText("under 10 ms", bench::median(small) < 10).c_str());
  const int queries = readsAfterKeys - readsBeforeKeys;
  std::printf(
      "  filter keystroke on the large journal: median %.1f ms, slowest %.1f ms of %zu; book queries during the "
      "keystrokes: %d %s\n",
      bench::median(keys), *std::max_element(keys.begin(), keys.end()), keys.size(), queries,
      bench::goalText("under 50 ms, none", bench::median(keys) < 50 && queries == 0).c_str());
  std::printf("  chart tab with %d accounts and balances rebuilt from the book: median %.1f ms of %zu %s\n", kAccounts,
              bench::median(chart), chart.size(), bench::goalText("under 100 ms", bench::median(chart) < 100).c_str());
  std::printf("  %s while measured\n", bench::loadText(loadFirst, bench::loadAverage()).c_str());
  return 0;
}
