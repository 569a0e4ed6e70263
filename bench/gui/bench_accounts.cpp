// The accounts module on a book of 1,000,000 transactions and 1,000 accounts: a journal tab of
// an account with 100,000 splits opened (read from the book, filled and painted), the same
// for an account with 100 splits (the large journal's read also beside the same rows read record
// by record through the engine, and beside its floor: raw SQLite reading the same columns of the
// same rows on the book's file in the same parts on as many threads, in pairs), a filter keystroke on the large
// journal (which reads nothing from the book: the count of the page's book queries is printed),
// and the chart tab rebuilt from the book with its 1,000 accounts and their balances.
// Goals: under 200 ms, under 10 ms, under 50 ms, under 100 ms.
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
#include <engine/be_holders.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>
#include <strovia/holders.h>
#include <strovia/strovia.h>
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
// Account ids: 1 the large account, 2 the small one, the others share the rest.
constexpr uint32_t kLarge = 1, kSmall = 2;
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
    const std::string name = (i == 0   ? std::string("Large")
                              : i == 1 ? std::string("Small")
                                       : "Account " + std::to_string(i));
    BE_Account_SetName(a.get(), name.c_str());
    BE_Account_SetCode(a.get(), std::to_string(1000 + i).c_str());
    BE_Account_SetType(a.get(), i < 2 ? BE_AccountType_Bank : BE_AccountType_Expense);
    BE_Account_SetPrimaryCommodityId(a.get(), BE_Commodity_GetId(eur.get()));
    // Ten top-level accounts with their sub-accounts below them.
    BE_Account_SetParentId(a.get(), i >= 10 ? 1 + (uint32_t)(i % 10) : 0);
    bench::check(BE_Book_AddAccount(book, BE_BOOK_TABLE_TYPE_ACCOUNT, a.get(), 0), "account");
  }
}

// Transaction i moves money from one account to another: every 10th from the large account,
// every 10,000th (of the first million) from the small one.
void addTransactions(BE_BOOK *book, long count) {
  stv::ValuePtr minus(STV_Value_fromString("-12.50")), plus(STV_Value_fromString("12.50"));
  for (long i = 1; i <= count; i++) {
    be::TransactionPtr t(BE_Transaction_new());
    const std::string memo = "Payment " + std::to_string(i % 1000);
    BE_Transaction_SetMemo(t.get(), memo.c_str());
    bench::check(BE_Book_AddTransaction(book, BE_BOOK_TABLE_TYPE_TRANSACTION, t.get(), 0), "transaction");
    const uint32_t from = i % 10 == 0 ? kLarge : i % 10000 == 1 ? kSmall : 3 + (uint32_t)(i % (kAccounts - 2));
    const uint32_t to = 3 + (uint32_t)((i * 7) % (kAccounts - 2));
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
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    be::BookPtr book(bench::createBook(folder));
    be::EditGuard edit(book.get(), 1);
    bench::check(edit.begin(), "begin");
    addAccounts(book.get());
    addTransactions(book.get(), count);
    bench::check(edit.finish(), "end");
    be::AccountTreePtr tree(BE_Account_Tree_new());
    bench::check(BE_Book_ReadAccountTree(book.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()), "tree");
    bench::check(BE_Book_CalcAccountTreeBalances(book.get(), tree.get()), "balances");
    bench::check(BE_Book_WriteAccountTreeBalances(book.get(), tree.get(), 1), "store balances");
    bench::check(BE_Book_Close(book.get(), 0), "close");
    std::fflush(nullptr);
    _exit(0);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "bench_accounts: making the book failed\n");
    std::exit(1);
  }
}

// The same journal read record by record through the engine's list readers: the account's
// splits, then per batch of 500 transaction ids the transactions and their splits.
void readRecordByRecord(BE_BOOK *book, uint32_t accountId) {
  be::SplitListPtr own(BE_Split_List_new());
  const std::string query = "$accountId==" + std::to_string(accountId);
  bench::check(BE_Book_QuerySplitList(book, BE_BOOK_TABLE_TYPE_SPLIT, 0, query.c_str(), own.get()), "splits");
  std::vector<uint32_t> ids;
  for (const BE_SPLIT *s = BE_Split_List_First(own.get()); s; s = BE_Split_List_Next(s))
    ids.push_back(BE_Split_GetTransactionId(s));
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  be::TransactionListPtr out(BE_Transaction_List_new());
  for (size_t first = 0; first < ids.size(); first += 500) {
    std::string byId, byTransaction;
    for (size_t i = first; i < std::min(ids.size(), first + 500); i++) {
      const std::string id = std::to_string(ids[i]);
      byId.append(i == first ? "$id==" : "||$id==").append(id);
      byTransaction.append(i == first ? "$transactionId==" : "||$transactionId==").append(id);
    }
    be::TransactionIdMapPtr map(BE_Transaction_IdMap_new(500));
    bench::check(BE_Book_ReadTransactionsToListAndMap(book, 0, byId.c_str(), out.get(), map.get()), "transactions");
    be::SplitListPtr splits(BE_Split_List_new());
    bench::check(BE_Book_QuerySplitList(book, BE_BOOK_TABLE_TYPE_SPLIT, 0, byTransaction.c_str(), splits.get()),
                 "splits of transactions");
    while (BE_SPLIT *s = BE_Split_List_First(splits.get())) {
      BE_Split_List_Del(s);
      if (BE_TRANSACTION *t = BE_Transaction_IdMap_Find(map.get(), BE_Split_GetTransactionId(s)))
        BE_Transaction_AddSplit(t, s);
      else
        BE_Split_free(s);
    }
  }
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
  const std::string mark = folder + ".made-" + std::to_string(count);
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

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char **argv) {
  const long count = argc > 1 ? std::atol(argv[1]) : 1000000;
  bench::GuiBookSession session("accounts");
  std::string folder;
  const double generated = prepareBook(session, count, folder);
  std::vector<double> large, small, keys, chart;
  bench::Pairs readPairs, floorPairs, mappedPairs;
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
    for (int run = 0; run < 5; run++) {
      small.push_back(msOf([&] {
        tabs->openAccount(smallAccount.get());
        bench::settle(&app);
      }));
      FM_AccountStmPage *page = tabs->findPage(kSmall);
      smallRows = page->getTable()->getNumberOfRows();
      tabs->getTabBook()->setCurrent(0, TRUE);
      page->tableChanged(BE_BOOK_TABLE_TYPE_SPLIT);
    }
    for (int run = 0; run < 3; run++) {
      large.push_back(msOf([&] {
        tabs->openAccount(largeAccount.get());
        bench::settle(&app);
      }));
      FM_AccountStmPage *page = tabs->findPage(kLarge);
      largeRows = page->getTable()->getNumberOfRows();
      if (run < 2) {
        tabs->getTabBook()->setCurrent(0, TRUE);
        page->tableChanged(BE_BOOK_TABLE_TYPE_SPLIT);
      }
    }
    auto journalRead = [&] {
      return bench::secondsOf([&] {
        be::TransactionListPtr list(BE_Transaction_List_new());
        bench::check(fmReadAccountJournal(book.get(), kLarge, list.get(), nullptr), "journal read");
      });
    };
    readPairs = bench::measurePairs(
        journalRead, [&] { return bench::secondsOf([&] { readRecordByRecord(book.get(), kLarge); }); },
        bench::PairRule{3, 7, 60, 0.10});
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
  std::printf(
      "  journal of an account with %d rows read, filled and painted: median %.1f ms of %zu (in the order taken: %s "
      "ms; the first opens also grow the record pools) (goal: under 200 ms)\n",
      largeRows, median(large), large.size(), inOrder(large).c_str());
  std::printf(
      "    of which the read of its transactions with their splits: median %.1f ms; the same rows read record by "
      "record through the engine median %.1f ms; ratio %s\n",
      readPairs.medianWork() * 1000, readPairs.medianFloor() * 1000, readPairs.ratioText().c_str());
  for (auto [pairs, how] :
       {std::pair{&floorPairs, "the book's page cache"}, std::pair{&mappedPairs, "the file memory-mapped"}})
    std::printf(
        "    floor: raw SQLite reading the same columns of the same rows in the same %d parts on %u threads, %s: "
        "median %.1f ms (%.1f-%.1f); the journal read beside it median %.1f ms (%.1f-%.1f); ratio %s\n",
        kJournalParts, floorThreads, how, pairs->medianFloor() * 1000, *std::min_element(pairs->floor.begin(), pairs->floor.end()) * 1000,
        *std::max_element(pairs->floor.begin(), pairs->floor.end()) * 1000, pairs->medianWork() * 1000,
        *std::min_element(pairs->work.begin(), pairs->work.end()) * 1000,
        *std::max_element(pairs->work.begin(), pairs->work.end()) * 1000, pairs->ratioText().c_str());
  std::printf(
      "  journal of an account with %d rows read, filled and painted: median %.1f ms of %zu (goal: under 10 ms)\n",
      smallRows, median(small), small.size());
  std::printf(
      "  filter keystroke on the large journal: median %.1f ms, slowest %.1f ms of %zu; book queries during the "
      "keystrokes: %d (goal: under 50 ms, none)\n",
      median(keys), *std::max_element(keys.begin(), keys.end()), keys.size(), readsAfterKeys - readsBeforeKeys);
  std::printf(
      "  chart tab with %d accounts and balances rebuilt from the book: median %.1f ms of %zu (goal: under 100 ms)\n",
      kAccounts, median(chart), chart.size());
  return 0;
}
