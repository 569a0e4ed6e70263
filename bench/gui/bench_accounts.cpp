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
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <engine/be_engine.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>
#include <strovia/holders.h>
#include <strovia/strovia.h>
#include <velkano/date.h>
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
#include "bench_gui_session.h"
#include "bench_module_window.h"
#include "bench_pairs.h"
#include "raw_sqlite.h"

namespace {

constexpr int kAccounts = 1000;
// Account ids: 1 the bank account, 2 the cash account, the others income and expense
// categories.
constexpr uint32_t kLarge = 1, kSmall = 2;
// The transactions span these years, in date order.
constexpr int kFirstYear = 2005, kYears = 20;
constexpr double kJournalGoalRatio = 1.5;
// How the journal reads a large account: in 32 parts by up to 8 threads, one per processor.
constexpr int kJournalParts = 32;
constexpr unsigned kJournalThreads = 8;
const unsigned floorThreads = std::max(1u, std::min(kJournalThreads, std::thread::hardware_concurrency()));

void addAccounts(BE_BOOK *book) {
  be::CommodityPtr eur(BE_Commodity_new());
  BE_Commodity_SetCode(eur.get(), "EUR");
  bench::check(BE_Book_AddCommodity(book, BE_BOOK_TABLE_TYPE_COMMODITY, eur.get(), 0), "commodity");
  for (int i = 0; i < kAccounts; i++) {
    be::AccountPtr a(BE_Account_new());
    const std::string name = (i == 0   ? std::string("Giro")
                              : i == 1 ? std::string("Cash")
                                       : "Category " + std::to_string(i));
    BE_Account_SetName(a.get(), name.c_str());
    BE_Account_SetCode(a.get(), std::to_string(1000 + i).c_str());
    BE_Account_SetType(a.get(), i == 0        ? BE_AccountType_Bank
                                : i == 1      ? BE_AccountType_Cash
                                : i % 10 == 2 ? BE_AccountType_Income
                                              : BE_AccountType_Expense);
    BE_Account_SetPrimaryCommodityId(a.get(), BE_Commodity_GetId(eur.get()));
    // Ten top-level accounts with their sub-accounts below them.
    BE_Account_SetParentId(a.get(), i >= 10 ? 1 + (uint32_t)(i % 10) : 0);
    bench::check(BE_Book_AddAccount(book, BE_BOOK_TABLE_TYPE_ACCOUNT, a.get(), 0), "account");
  }
}

// Transaction i, dated in order over the book's years, moves money between the bank account
// and a category: four of five are on the bank account, every 10,000th (of the first
// million) on the cash account, the others between two categories.
void addTransactions(BE_BOOK *book, long count) {
  stv::ValuePtr minus(STV_Value_fromString("-12.50")), plus(STV_Value_fromString("12.50"));
  velk::DatePtr first(VELK_Date_fromGregorian(kFirstYear, 1, 1));
  velk::DatePtr end(VELK_Date_fromGregorian(kFirstYear + kYears, 1, 1));
  const long days = VELK_Date_Diff(end.get(), first.get());
  for (long i = 1; i <= count; i++) {
    be::TransactionPtr t(BE_Transaction_new());
    const std::string memo = "Payment " + std::to_string(i % 1000);
    BE_Transaction_SetMemo(t.get(), memo.c_str());
    velk::DatePtr date(VELK_Date_AddDays(first.get(), static_cast<int>((i - 1) * days / count)));
    BE_Transaction_SetDate(t.get(), date.get());
    BE_Transaction_SetValutaDate(t.get(), date.get());
    bench::check(BE_Book_AddTransaction(book, BE_BOOK_TABLE_TYPE_TRANSACTION, t.get(), 0), "transaction");
    const uint32_t category = 3 + (uint32_t)((i * 7) % (kAccounts - 2));
    const uint32_t from = i % 10000 == 1 ? kSmall : i % 5 != 0 ? kLarge : 3 + (uint32_t)(i % (kAccounts - 2));
    const uint32_t to = category;
    for (auto [account, value] : {std::pair{from, minus.get()}, std::pair{to, plus.get()}}) {
      be::SplitPtr s(BE_Split_new());
      BE_Split_SetTransactionId(s.get(), BE_Transaction_GetId(t.get()));
      BE_Split_SetAccountId(s.get(), account);
      BE_Split_SetCommodityId(s.get(), 1);
      BE_Split_SetAmount(s.get(), value);
      bench::check(BE_Book_AddSplit(book, BE_BOOK_TABLE_TYPE_SPLIT, s.get(), 0), "split");
    }
  }
}

// The book is made in a process of its own, so that the measured one starts with a heap
// like that of a program that opens the book.
void generateApart(const std::string &folder, long count) {
  bench::runApart("bench_accounts: making the book failed", [&] {
    be::BookPtr book(bench::createBook(folder));
    be::EditGuard edit(book.get(), 1);
    bench::check(edit.begin(), "begin");
    addAccounts(book.get());
    addTransactions(book.get(), count);
    bench::check(edit.finish(), "end");
    bench::storeBalances(book.get());
    bench::check(BE_Book_Close(book.get(), 0), "close");
  });
}

// The book's folder: the kept one of BENCH_ACCOUNTS_BOOK (made there when its mark for this
// number of transactions is missing), else a new one in the session's folder. → seconds spent
// making it (0 when reused).
double prepareBook(const bench::GuiBookSession &session, long count, std::string &folder) {
  const char *kept = getenv("BENCH_ACCOUNTS_BOOK");
  if (!kept || !*kept) {
    folder = session.home() + "/book";
    return bench::secondsOf([&] { generateApart(folder, count); });
  }
  folder = kept;
  const std::string mark = folder + ".household-" + std::to_string(count);
  if (std::filesystem::exists(mark)) return 0;
  std::error_code ignored;
  std::filesystem::remove(mark, ignored);
  std::filesystem::remove_all(folder, ignored);
  const double seconds = bench::secondsOf([&] { generateApart(folder, count); });
  std::ofstream(mark) << count << "\n";
  return seconds;
}

double msOf(const std::function<void()> &work) { return bench::secondsOf(work) * 1000.0; }

// "12.3, 45.6, ..." in milliseconds.
std::string inOrder(const std::vector<double> &ms) {
  std::string text;
  char figure[32];
  for (double m : ms) {
    std::snprintf(figure, sizeof(figure), "%s%.1f", text.empty() ? "" : ", ", m);
    text += figure;
  }
  return text;
}

// The process's resident memory in MB.
double residentMb() {
  long pages = 0, resident = 0;
  if (FILE *f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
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

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char **argv) {
  const double residentStart = residentMb();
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
    chart.push_back(msOf([&] {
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
        times.push_back(msOf([&] {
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
    residentBefore = residentMb();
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
            return bench::secondsOf([&] {
              bench::check(bench::raw::journalOfAccountInParts(raw, kLarge, kJournalParts) ? 0 : -1, "raw");
            });
          },
          bench::PairRule{5, 11, 60, 0.10});
      for (bench::raw::Reader *reader : raw) bench::raw::closeReader(reader);
    }
    FM_AccountStmPage *page = tabs->findPage(kLarge);
    FXTextField *filter = page->getFilterField();
    readsBeforeKeys = page->getBookReads();
    for (const char *text : {"p", "pa", "pay", "payment 4", "payment 42", "", "payment 7", ""}) {
      keys.push_back(msOf([&] {
        filter->setText(text);
        page->handle(filter, FXSEL(SEL_CHANGED, FM_AccountStmPage::ID_FILTER), (void *)text);
        bench::settle(&app);
      }));
    }
    readsAfterKeys = page->getBookReads();
    residentOpen = residentMb();
    poolsOpen = velk::RoomPool::reservedBytes();
    closeMs = msOf([&] {
      closeJournal(tabs, page);
      bench::settle(&app);
    });
    residentClosed = residentMb();
    poolsClosed = velk::RoomPool::reservedBytes();
    tabs->getTabBook()->setCurrent(0, TRUE);
    bench::settle(&app);
    for (int run = 0; run < 5; run++) {
      chart.push_back(msOf([&] {
        app.signalTableChanged(BE_BOOK_TABLE_TYPE_ACCOUNT);
        bench::settle(&app);
      }));
    }
    ui.close();
    bench::check(BE_Book_Close(book.get(), 0), "close");
  }
  const std::string made = generated > 0 ? "made in " + std::to_string(std::lround(generated)) + " s" : "kept book";
  std::printf("accounts module on a book of %ld transactions and %d accounts (%s):\n", count, kAccounts, made.c_str());
  const double floorMs = floorPairs.medianFloor() * 1000, openRatio = floorMs > 0 ? median(large) / floorMs : 0;
  char openGoal[48];
  std::snprintf(openGoal, sizeof(openGoal), "at most %.1f times the floor", kJournalGoalRatio);
  std::printf(
      "  journal of the bank account, %d rows, read, filled and painted: median %.1f ms of %zu (in the order taken: "
      "%s ms; the first opens also grow the record pools); %.2f times the floor below %s\n",
      largeRows, median(large), large.size(), inOrder(large).c_str(), openRatio,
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
              median(small), small.size(), bench::goalText("under 10 ms", median(small) < 10).c_str());
  const int queries = readsAfterKeys - readsBeforeKeys;
  std::printf(
      "  filter keystroke on the large journal: median %.1f ms, slowest %.1f ms of %zu; book queries during the "
      "keystrokes: %d %s\n",
      median(keys), *std::max_element(keys.begin(), keys.end()), keys.size(), queries,
      bench::goalText("under 50 ms, none", median(keys) < 50 && queries == 0).c_str());
  std::printf("  chart tab with %d accounts and balances rebuilt from the book: median %.1f ms of %zu %s\n", kAccounts,
              median(chart), chart.size(), bench::goalText("under 100 ms", median(chart) < 100).c_str());
  std::printf("  %s while measured\n", bench::loadText(loadFirst, bench::loadAverage()).c_str());
  return 0;
}
