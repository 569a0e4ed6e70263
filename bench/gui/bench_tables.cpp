// The journal of an account as the accounts module shows it: a transaction table of 100,000
// transactions of two splits (columns Date, Memo, Counter Account, Deposit, Withdrawal,
// Flags), its caches read from a book, the transactions handed in as one list (and, second,
// appended one at a time), then shown and first painted; beside it the bare extension table of the same columns and
// rows whose cells are formatted on the fly. Measured in pairs on a display (a private virtual X server when DISPLAY is
// not set), after untimed rounds of each. Goal: the journal within 1.5 times the bare table.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <engine/be_engine.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/book/be_transaction_fns.h>
#include <strovia/holders.h>
#include <strovia/strovia.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <widgora/app.h>
#include <widgora/table.h>

#include <app/ff_app.h>
#include <tables/ff_transactiontable.h>

#include "bench_book_support.h"
#include "bench_gui_session.h"
#include "bench_pairs.h"
#include "bench_settle.h"

namespace {

constexpr int kRows = 100000;
// Untimed rounds of each side before the pairs (see main).
constexpr int kWarmUpRounds = 3;
constexpr int kWindowWidth = 1000, kWindowHeight = 700;
const char *const kHeaders[] = {"Date", "Memo", "Counter Account", "Deposit", "Withdrawal", "Flags"};
const int kJournalColumns[] = {FF_TransactionTable::COLUMN_DATE,
                               FF_TransactionTable::COLUMN_MEMO,
                               FF_TransactionTable::COLUMN_COUNTER_ACCOUNT,
                               FF_TransactionTable::COLUMN_DEPOSIT,
                               FF_TransactionTable::COLUMN_WITHDRAWAL,
                               FF_TransactionTable::COLUMN_FLAGS};

struct Accounts {
  uint32_t bank = 0;
  uint32_t counters[4] = {};
  uint32_t eur = 0;
};

// The currency and a bank account with four counter accounts.
Accounts fillBook(BE_BOOK *book) {
  Accounts ids;
  be::CommodityPtr eur(BE_Commodity_new());
  BE_Commodity_SetCode(eur.get(), "EUR");
  BE_Commodity_SetSymbol(eur.get(), "€");
  bench::check(BE_Book_AddCommodity(book, BE_BOOK_TABLE_TYPE_COMMODITY, eur.get(), 1), "commodity");
  ids.eur = BE_Commodity_GetId(eur.get());
  const struct {
    const char *name;
    int type;
  } accounts[] = {{"Giro", BE_AccountType_Bank},
                  {"Salary", BE_AccountType_Income},
                  {"Rent", BE_AccountType_Expense},
                  {"Food", BE_AccountType_Expense},
                  {"Fuel", BE_AccountType_Expense}};
  for (int i = 0; i < 5; i++) {
    be::AccountPtr a(BE_Account_new());
    BE_Account_SetName(a.get(), accounts[i].name);
    BE_Account_SetType(a.get(), accounts[i].type);
    BE_Account_SetPrimaryCommodityId(a.get(), ids.eur);
    bench::check(BE_Book_AddAccount(book, BE_BOOK_TABLE_TYPE_ACCOUNT, a.get(), 1), "account");
    (i == 0 ? ids.bank : ids.counters[i - 1]) = BE_Account_GetId(a.get());
  }
  return ids;
}

// The journal's transactions, made before the clock runs (the page reads them from the book).
std::vector<BE_TRANSACTION *> makeTransactions(const Accounts &ids) {
  std::vector<BE_TRANSACTION *> list;
  list.reserve(kRows);
  for (int i = 0; i < kRows; i++) {
    BE_TRANSACTION *t = BE_Transaction_new();
    BE_Transaction_SetId(t, static_cast<uint32_t>(i + 1));
    velk::DatePtr day(VELK_Date_fromGregorian(2024 + i % 3, 1 + i % 12, 1 + i % 28));
    BE_Transaction_SetDate(t, day.get());
    BE_Transaction_SetMemo(t, i % 2 ? "Groceries" : "Monthly rent");
    stv::ValuePtr amount(STV_Value_fromString(i % 2 ? "-48.90" : "780.00"));
    for (uint32_t account : {ids.bank, ids.counters[i % 4]}) {
      BE_SPLIT *s = BE_Split_new();
      BE_Split_SetAccountId(s, account);
      BE_Split_SetCommodityId(s, ids.eur);
      BE_Split_SetAmount(s, amount.get());
      STV_Value_Negate(amount.get());
      BE_Transaction_AddSplit(t, s);
    }
    list.push_back(t);
  }
  return list;
}

BE_TRANSACTION_LIST2 *listOf(const std::vector<BE_TRANSACTION *> &transactions) {
  BE_TRANSACTION_LIST2 *list = BE_Transaction_List2_new();
  for (BE_TRANSACTION *t : transactions) BE_Transaction_List2_PushBack(list, t);
  return list;
}

// The bare table: the same columns, cells formatted as they are asked for.
class BareTable : public FXXTable {
  FXDECLARE(BareTable)
protected:
  BareTable() = default;

public:
  explicit BareTable(FXComposite *p) : FXXTable(p, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y) {}
  ColumnInfo *getColumnInfo(int row, int col) override {
    FXString s;
    switch (col) {
    case 0: s.format("%04d/%02d/%02d", 2024 + row % 3, 1 + row % 12, 1 + row % 28); break;
    case 1: s = row % 2 ? "Groceries" : "Monthly rent"; break;
    case 2: s.format("Expenses/Account %d", row % 4); break;
    case 3:
    case 4: s = (row % 2 == col % 2) ? FXString("<right>48.90 €</right>") : FXString(); break;
    default: break;
    }
    return new ColumnInfoText(this, row, col, s, 0);
  }
};
FXIMPLEMENT(BareTable, FXXTable, nullptr, 0)

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// byList: the transactions handed in as one list (the table makes room once), else one at a
// time as the journal page appends its filtered transactions.
double measureJournal(FF_App *app, const Accounts &ids, bool byList) {
  std::vector<BE_TRANSACTION *> transactions = makeTransactions(ids);
  be::TransactionList2Ptr list(listOf(transactions));
  auto *win = new FXMainWindow(app, "journal", nullptr, nullptr, DECOR_ALL, 0, 0, kWindowWidth, kWindowHeight);
  const auto start = std::chrono::steady_clock::now();
  auto *table = new FF_TransactionTable(win, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  for (int type : kJournalColumns) table->addColumn(type, 150);
  table->setAccountId(ids.bank);
  bench::check(table->readBookData(), "caches");
  if (byList)
    table->addTransactions(list.get(), 0);
  else
    for (BE_TRANSACTION *t : transactions) table->addTransaction(t);
  win->create();
  win->show(PLACEMENT_DEFAULT);
  bench::settle(app);
  const double ms = msSince(start);
  if (table->getNumberOfRows() != kRows) bench::check(-1, "journal rows");
  delete win;
  return ms;
}

// The journal's transactions and list are made before the clock and freed after it here too,
// although the bare table does not read them: both tables then fill on a heap in the same
// state. Otherwise the first fills of the process would grow the heap (page faults of tens of
// µs each on a virtual machine) for the journal alone, which allocates right after its
// transactions and frees them all afterwards, and the bare table would reuse what it freed.
double measureBare(FXApp *app, const Accounts &ids) {
  std::vector<BE_TRANSACTION *> transactions = makeTransactions(ids);
  be::TransactionList2Ptr list(listOf(transactions));
  auto *win = new FXMainWindow(app, "bare", nullptr, nullptr, DECOR_ALL, 0, 0, kWindowWidth, kWindowHeight);
  const auto start = std::chrono::steady_clock::now();
  auto *table = new BareTable(win);
  for (const char *h : kHeaders) table->addColumn(h, 150);
  table->setNumberOfRows(kRows);
  win->create();
  win->show(PLACEMENT_DEFAULT);
  bench::settle(app);
  const double ms = msSince(start);
  delete win;
  for (BE_TRANSACTION *t : transactions) BE_Transaction_free(t);
  return ms;
}

}  // namespace

int main() {
  bench::GuiBookSession session("tables");
  const std::string &home = session.home();
  {
    FF_App app("BrindorBench", "BrindorBench");
    bench::initApp(&app, "bench_tables");
    app.create();
    be::BookPtr book(bench::createBook(home + "/book"));
    const Accounts ids = fillBook(book.get());
    app.setBook(book.get());
    // A young process's heap is trimmed back after each round until the C library's thresholds
    // adapt, so the first fills fault in fresh pages again (the journal's row store, tens of µs
    // a page on a virtual machine); the pairs measure the settled process.
    double firstJournal = 0, firstBare = 0;
    for (int i = 0; i < kWarmUpRounds; i++) {
      const double journal = measureJournal(&app, ids, true), bare = measureBare(&app, ids);
      if (i == 0) firstJournal = journal, firstBare = bare;
    }
    std::printf("first fill of the process (untimed round): journal %.1f ms, bare table %.1f ms\n", firstJournal,
                firstBare);
    const bench::Pairs pairs =
        bench::measurePairs([&] { return measureJournal(&app, ids, true); }, [&] { return measureBare(&app, ids); });
    std::printf(
        "journal table, %d transactions handed in as a list: caches, fill and first paint %.1f ms; "
        "bare table %.1f ms; ratio %s %s\n",
        kRows, pairs.medianWork(), pairs.medianFloor(), pairs.ratioText().c_str(), pairs.ratioGoal(1.5).c_str());
    const bench::Pairs single =
        bench::measurePairs([&] { return measureJournal(&app, ids, false); }, [&] { return measureBare(&app, ids); });
    std::printf("the same, transactions appended one at a time: %.1f ms; bare table %.1f ms; ratio %s\n",
                single.medianWork(), single.medianFloor(), single.ratioText().c_str());
    app.setBook(nullptr);
    bench::check(BE_Book_Close(book.get(), 0), "close");
  }
  return 0;
}
