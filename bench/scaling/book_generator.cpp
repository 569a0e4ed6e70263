// The synthetic book of the scaling benchmark.
#include "book_generator.h"

#include <string>
#include <vector>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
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

// Adds an account below parentId (0: top level) and returns its id.
uint32_t addAccount(BE_BOOK *book, const std::string &name, int type, uint32_t parentId) {
  // The primary commodity is set to the constant 1, which addTransactions also uses for its
  // splits. Both rely on the EUR commodity that addAccounts puts into the book before the first
  // account having that id.
  be::AccountPtr a(BE_Account_new());
  BE_Account_SetName(a.get(), name.c_str());
  BE_Account_SetType(a.get(), type);
  BE_Account_SetParentId(a.get(), parentId);
  BE_Account_SetPrimaryCommodityId(a.get(), 1);
  check(BE_Book_AddAccount(book, BE_BOOK_TABLE_TYPE_ACCOUNT, a.get(), 0), "account");
  // The id is read after the add. addAccounts needs it as the parent of further accounts or as the
  // target of splits.
  return BE_Account_GetId(a.get());
}

// Holds the ids of the leaf accounts only. The parents Assets, Expenses and Income are in neither
// list, so no split is booked on them. addTransactions takes indexes modulo the list sizes, so
// neither list may be empty.
struct Accounts {
  std::vector<uint32_t> banks;     // money comes from here
  std::vector<uint32_t> spending;  // and goes there (expenses and income)
};

// The commodity goes in first, then each parent before its children, because a child needs the
// parent's id. The result is 43 accounts: 3 parents, 4 banks and 36 spending accounts.
Accounts addAccounts(BE_BOOK *book) {
  be::CommodityPtr eur(BE_Commodity_new());
  BE_Commodity_SetCode(eur.get(), "EUR");
  check(BE_Book_AddCommodity(book, BE_BOOK_TABLE_TYPE_COMMODITY, eur.get(), 0), "commodity");
  Accounts accounts;
  uint32_t assets = addAccount(book, "Assets", BE_AccountType_Asset, 0);
  for (int i = 0; i < 4; i++)
    accounts.banks.push_back(addAccount(book, "Bank " + std::to_string(i + 1), BE_AccountType_Bank, assets));
  uint32_t expenses = addAccount(book, "Expenses", BE_AccountType_Expense, 0);
  for (int i = 0; i < 30; i++)
    accounts.spending.push_back(
        addAccount(book, "Expense " + std::to_string(i + 1), BE_AccountType_Expense, expenses));
  uint32_t income = addAccount(book, "Income", BE_AccountType_Income, 0);
  for (int i = 0; i < 6; i++)
    accounts.spending.push_back(
        addAccount(book, "Income " + std::to_string(i + 1), BE_AccountType_Income, income));
  return accounts;
}

void addTransactions(BE_BOOK *book, const Accounts &accounts, long count) {
  velk::DatePtr first(VELK_Date_fromGregorian(kFirstYear, 1, 1));
  velk::DatePtr end(VELK_Date_fromGregorian(kFirstYear + kYears, 1, 1));
  // The end date is the first day after the span, so the offsets from 0 to days - 1 stay inside
  // the book's years.
  const long days = VELK_Date_Diff(end.get(), first.get());
  for (long i = 0; i < count; i++) {
    be::TransactionPtr t(BE_Transaction_new());
    // Multiplying before dividing spreads the transactions evenly and keeps the dates in order.
    // With 3653 days and 1000 transactions, number 500 gets offset 1826. A count of 0 skips the
    // loop, so there is no division by zero.
    velk::DatePtr date(VELK_Date_AddDays(first.get(), static_cast<int>(i * days / count)));
    BE_Transaction_SetDate(t.get(), date.get());
    BE_Transaction_SetValutaDate(t.get(), date.get());
    BE_Transaction_SetMemo(t.get(), ("Payment " + std::to_string(i) + " to Remote & Co <ref>").c_str());
    // The transaction is added before its splits, which refer to it by its id.
    check(BE_Book_AddTransaction(book, BE_BOOK_TABLE_TYPE_TRANSACTION, t.get(), 0), "transaction");
    const uint32_t from = accounts.banks[static_cast<size_t>(i) % accounts.banks.size()];
    // 7 and the 36 spending accounts share no factor, so 36 transactions in a row reach each of
    // them once: indexes 0, 7, 14, 21, 28, 35, 6 and so on.
    const uint32_t to = accounts.spending[static_cast<size_t>(i * 7) % accounts.spending.size()];
    // The part after the point runs from 10 to 99 and so has two digits without padding. Number
    // 5000 gives "2.60".
    const std::string amount = std::to_string(1 + i % 4999) + "." + std::to_string(10 + i % 90);
    // Side 0 books the amount on the spending account and side 1 the same amount negated on the
    // bank, so the two splits add up to zero.
    for (int side = 0; side < 2; side++) {
      be::SplitPtr s(BE_Split_new());
      stv::ValuePtr value(STV_Value_fromString(((side ? "-" : "") + amount).c_str()));
      BE_Split_SetTransactionId(s.get(), BE_Transaction_GetId(t.get()));
      BE_Split_SetAccountId(s.get(), side ? from : to);
      BE_Split_SetAmount(s.get(), value.get());
      BE_Split_SetCommodityId(s.get(), 1);
      check(BE_Book_AddSplit(book, BE_BOOK_TABLE_TYPE_SPLIT, s.get(), 0), "split");
    }
  }
}

}  // namespace

// All additions share one edit, and the balances are stored after it has ended, when all splits
// are in the book.
void generateBook(const std::string &folder, long transactions) {
  be::BookPtr book(createBook(folder));
  check(BE_Book_BeginEdit(book.get(), 0), "begin");
  Accounts accounts = addAccounts(book.get());
  addTransactions(book.get(), accounts, transactions);
  check(BE_Book_EndEdit(book.get(), 0), "end");
  storeBalances(book.get());
}

}  // namespace bench
