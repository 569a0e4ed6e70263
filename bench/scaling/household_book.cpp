// The household's book of the GUI benchmarks.
#include "household_book.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>
#include <strovia/holders.h>
#include <strovia/strovia.h>
#include <velkano/date.h>
#include <velkano/holders.h>

#include "bench_book_support.h"

namespace bench {

namespace {

// The transactions span these years, in date order.
constexpr int kFirstYear = 2005, kYears = 20;

// Accounts are added in index order because the rest of the code counts on account i having id i +
// 1: kHouseholdBank is index 0, kHouseholdCash index 1, and the categories start at id 3.
void addAccounts(BE_BOOK *book, int accounts) {
  be::CommodityPtr eur(BE_Commodity_new());
  BE_Commodity_SetCode(eur.get(), "EUR");
  stv::ValuePtr cent(STV_Value_fromString("0.01"));
  BE_Commodity_SetSmallestUnit(eur.get(), cent.get());
  check(BE_Book_AddCommodity(book, BE_BOOK_TABLE_TYPE_COMMODITY, eur.get(), 0), "commodity");
  for (int i = 0; i < accounts; i++) {
    be::AccountPtr a(BE_Account_new());
    const std::string name = (i == 0   ? std::string("Giro")
                              : i == 1 ? std::string("Cash")
                                       : "Category " + std::to_string(i));
    BE_Account_SetName(a.get(), name.c_str());
    BE_Account_SetCode(a.get(), std::to_string(1000 + i).c_str());
    // Index 2 and every tenth after it (12, 22, ...) is an income account. Since account 12 has
    // parent id 3, which is index 2, income accounts lie below an income account.
    BE_Account_SetType(a.get(), i == 0        ? BE_AccountType_Bank
                                : i == 1      ? BE_AccountType_Cash
                                : i % 10 == 2 ? BE_AccountType_Income
                                              : BE_AccountType_Expense);
    BE_Account_SetPrimaryCommodityId(a.get(), BE_Commodity_GetId(eur.get()));
    // Ten top-level accounts with their sub-accounts below them.
    BE_Account_SetParentId(a.get(), i >= 10 ? 1 + (uint32_t)(i % 10) : 0);
    // The parents, ids 1 to 10, come from the first ten passes, so they are in the book before an
    // account with i >= 10 names one of them.
    check(BE_Book_AddAccount(book, BE_BOOK_TABLE_TYPE_ACCOUNT, a.get(), 0), "account");
  }
}

// Transaction i, dated in order over the book's years, moves money between the bank account
// and a category: four of five are on the bank account, every 10,000th on the cash account,
// the others between two categories.
void addTransactions(BE_BOOK *book, long count, int accounts) {
  // Both values serve all transactions and must live until the loop ends, since the pairs below
  // carry plain pointers to them.
  stv::ValuePtr minus(STV_Value_fromString("-12.50")), plus(STV_Value_fromString("12.50"));
  velk::DatePtr first(VELK_Date_fromGregorian(kFirstYear, 1, 1));
  velk::DatePtr end(VELK_Date_fromGregorian(kFirstYear + kYears, 1, 1));
  const long days = VELK_Date_Diff(end.get(), first.get());
  // The accounts left after bank and cash. It is the divisor of the remainders below, so accounts
  // must be greater than 2. With 12 accounts there are 10 categories, ids 3 to 12.
  const uint32_t categories = static_cast<uint32_t>(accounts - 2);
  for (long i = 1; i <= count; i++) {
    be::TransactionPtr t(BE_Transaction_new());
    const std::string memo = "Payment " + std::to_string(i % 1000);
    BE_Transaction_SetMemo(t.get(), memo.c_str());
    // i counts from 1, so i - 1 puts the first transaction on the first day and keeps the last one
    // before the end date.
    velk::DatePtr date(VELK_Date_AddDays(first.get(), static_cast<int>((i - 1) * days / count)));
    BE_Transaction_SetDate(t.get(), date.get());
    BE_Transaction_SetValutaDate(t.get(), date.get());
    check(BE_Book_AddTransaction(book, BE_BOOK_TABLE_TYPE_TRANSACTION, t.get(), 0), "transaction");
    // The factor 7 makes neighbouring transactions jump between categories. With 10 categories,
    // transaction 7 goes to id 3 + 49 % 10 = 12.
    const uint32_t category = 3 + (uint32_t)((i * 7) % categories);
    // The cash test must come first: 1 and 10001 are not multiples of 5 and would otherwise go to
    // the bank account.
    const uint32_t from = i % 10000 == 1 ? kHouseholdCash
                          : i % 5 != 0   ? kHouseholdBank
                                         : 3 + (uint32_t)(i % categories);
    for (auto [account, value] : {std::pair{from, minus.get()}, std::pair{category, plus.get()}}) {
      be::SplitPtr s(BE_Split_new());
      BE_Split_SetTransactionId(s.get(), BE_Transaction_GetId(t.get()));
      BE_Split_SetAccountId(s.get(), account);
      BE_Split_SetCommodityId(s.get(), 1);
      BE_Split_SetAmount(s.get(), value);
      check(BE_Book_AddSplit(book, BE_BOOK_TABLE_TYPE_SPLIT, s.get(), 0), "split");
    }
  }
}

}  // namespace

// The lambda does all the work on the book, from creating to closing it, so the calling process
// holds no handle of it. The edit is finished before the balances are stored, and the result of
// closing is checked like that of the other steps.
void makeHouseholdBook(const std::string &folder, long count, int accounts) {
  runApart("benchmark: making the household's book failed", [&] {
    be::BookPtr book(createBook(folder));
    be::EditGuard edit(book.get(), 1);
    check(edit.begin(), "begin");
    addAccounts(book.get(), accounts);
    addTransactions(book.get(), count, accounts);
    check(edit.finish(), "end");
    storeBalances(book.get());
    check(BE_Book_Close(book.get(), 0), "close");
  });
}

double keptHouseholdBook(const std::string &keptFolder, long count, int accounts) {
  // The mark lies in the book's folder: a book of other numbers, or made before its currency
  // had a smallest unit, goes with its mark.
  const std::string mark =
      keptFolder + "/household-" + std::to_string(count) + "-" + std::to_string(accounts) + "-cent.made";
  // The mark is written last, so a run that broke off while making the book leaves none and the
  // next run starts afresh.
  if (std::filesystem::exists(mark)) return 0;
  std::error_code ignored;
  std::filesystem::remove_all(keptFolder, ignored);
  // Only the parent folder is made here. The book's own folder has just been removed and is left
  // to createBook.
  std::filesystem::create_directories(std::filesystem::path(keptFolder).parent_path(), ignored);
  const double seconds = secondsOf([&] { makeHouseholdBook(keptFolder, count, accounts); });
  // The temporary stream closes the mark file at the end of this statement.
  std::ofstream(mark) << count << " " << accounts << "\n";
  return seconds;
}

// Works on Linux, where /proc/self/exe leads to the running program. The time returned covers
// making the kept book but not copying it.
double copyOfKeptHouseholdBook(const std::string &copyFolder, long count, int accounts) {
  const std::filesystem::path bin = std::filesystem::canonical("/proc/self/exe").parent_path();
  // The folder name holds the count but not the number of accounts. Books with equal counts share
  // the folder, and the mark in it decides whether the book there fits or is made again.
  const std::string kept = (bin.parent_path() / "bench-books" / ("household-" + std::to_string(count))).string();
  const double made = keptHouseholdBook(kept, count, accounts);
  // The mark is copied along with the book. Without an overwrite option the copy throws when one
  // of the files already exists in copyFolder.
  std::filesystem::copy(kept, copyFolder, std::filesystem::copy_options::recursive);
  return made;
}

}  // namespace bench
