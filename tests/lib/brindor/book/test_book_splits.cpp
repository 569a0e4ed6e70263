// Split selections by date, commodity, account id, account path pattern and selected
// accounts, the companions of a split list, the splits as reports read them straight from the
// book, and the split report made either way.
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/exchange/report/br_report.h>
#include <engine/lib/exchange/report/br_report_outfile.h>
#include <strovia/value.h>

#include "engine/lib/book/be_book_split_facts_p.h"

#include "book_test_support.h"

using booktest::AccountTree;
using booktest::Book;
using booktest::Owned;
using booktest::Split;
using booktest::date;

namespace {

using SplitList = be::SplitListPtr;

// Ids of the chart records, by their place in the lists fillBook passes on: EUR comes first and
// gets id 1, Giro is the second account and gets id 2. The expected results below rest on these
// numbers, so a new commodity or account belongs at the end of its list.
enum : uint32_t { kSplitsEur = 1, kSplitsUsd = 2, kSplitsNoCode = 3 };
enum : uint32_t { kAssets = 1, kGiro = 2, kIncome = 3, kSalary = 4, kDebts = 5 };

// A small book: three commodities (the third without code), five accounts, five dated
// transactions and their splits, a split of a missing account and one of a missing
// transaction.
class BookSplits : public booktest::FullBookTest {
protected:
  void fillBook() override {
    // The second value of an account row is its parent's id, 0 for a top account, so a parent
    // stands before its children. This call also begins the edit that the transactions and splits
    // below are added in.
    ASSERT_NO_FATAL_FAILURE(beginEditWithChart({"EUR", "USD", nullptr}, {{"Assets", 0, BE_AccountType_Asset, kSplitsEur},
                                                                         {"Giro", kAssets, BE_AccountType_Bank, kSplitsEur},
                                                                         {"Income", 0, BE_AccountType_Income, kSplitsEur},
                                                                         {"Salary", kIncome, BE_AccountType_Income, kSplitsEur},
                                                                         {"Debts", 0, BE_AccountType_Liability, kSplitsUsd}}));
    // The fifth transaction, entered last, lies between the first two by date and has no
    // splits: a range holding it and the first spans the ids of the others.
    for (const char *day : {"20240105", "20240215", "20240320", "20240401", "20240106"})
      ASSERT_NO_FATAL_FAILURE(addTransactionInEdit(day, nullptr));
    // A split's id is its place in this table, 1 to 8, and the expected id lists of the tests name
    // these places. Two rows dangle on purpose: split 6 names account 99 and split 8 names
    // transaction 77, neither of which exists. A row put in between would shift the ids in nearly
    // every test.
    struct SplitRow {
      uint32_t transaction;
      uint32_t account;
      uint32_t commodity;
      const char *amount;
    } splits[] = {{1, kGiro, kSplitsEur, "100"}, {1, kSalary, kSplitsEur, "-100"}, {2, kGiro, kSplitsEur, "-20"},
                  {2, kDebts, kSplitsUsd, "20"},  {3, kGiro, kSplitsEur, "5"},      {3, 99, kSplitsEur, "-5"},
                  {4, kSalary, kSplitsEur, "1"},  {77, kGiro, kSplitsEur, "3"}};
    for (const SplitRow &r : splits)
      ASSERT_NO_FATAL_FAILURE(addSplitInEdit(r.transaction, r.account, r.commodity, booktest::value(r.amount).get()));
    // Ends the edit begun with the chart; without the abort flag its records are kept for the
    // tests to read.
    ASSERT_EQ(0, BE_Book_EndEdit(book_.get(), 0));
  }

  // A transaction without date (id 6) with a memo, whose first split has a memo of its own; a
  // zero amount on a dated transaction and a split without amount.
  void addUndatedAndEmpty() {
    // Runs in an edit of its own after fillBook, so its splits follow the eight already there.
    // Tests with fixed id lists don't call it; the two that do compare two ways of reading the
    // same book and need no ids.
    ASSERT_EQ(0, BE_Book_BeginEdit(book_.get(), 0));
    uint32_t undated = 0;
    ASSERT_NO_FATAL_FAILURE(addTransactionInEdit(nullptr, "undated", &undated));
    // The rows below name transaction 6 as a literal, so a different id must stop here and not
    // attach the splits to some other transaction.
    ASSERT_EQ(6u, undated);
    struct SplitRow {
      uint32_t transaction;
      uint32_t account;
      const char *amount;
      const char *memo;
    } splits[] = {{6, kGiro, "7", "own"}, {6, kSalary, "-7", nullptr}, {4, kGiro, "0", nullptr},
                  {1, kGiro, nullptr, nullptr}};
    for (const SplitRow &r : splits)
      ASSERT_NO_FATAL_FAILURE(
          addSplitInEdit(r.transaction, r.account, kSplitsEur, booktest::value(r.amount).get(), r.memo));
    ASSERT_EQ(0, BE_Book_EndEdit(book_.get(), 0));
  }

  // The text of a report written through a stream into the home folder.
  std::string reportText(const std::function<int(VELK_SYNCIO *)> &build) {
    // Every call writes to the same path, so a later report replaces the earlier one; callers
    // compare the returned strings, not the files. The text is read back after commit. The checks
    // are EXPECT because the fatal ASSERT forms can't be used in a function that returns a value.
    const std::string path = home_.file("report.html");
    br_report::OutFile out(path);
    EXPECT_EQ(0, out.open());
    EXPECT_EQ(0, build(out.stream()));
    EXPECT_EQ(0, out.commit());
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

// Keeps the order of the list, so a comparison with an expected id list checks the order of the
// splits as well as which ones were selected.
std::vector<uint32_t> splitIds(const BE_SPLIT_LIST *list) {
  std::vector<uint32_t> ids;
  for (BE_SPLIT *s = BE_Split_List_First(list); s; s = BE_Split_List_Next(s))
    ids.push_back(BE_Split_GetId(s));
  return ids;
}

using Ids = std::vector<uint32_t>;

}  // namespace

// Split 8 is in no expected list because its transaction doesn't exist, while split 6 stays
// although its account is missing: this selection needs the transaction, not the account. Both
// bounds are inclusive, and the code is matched without regard to case, as "usd" finds split 4.
TEST_F(BookSplits, ByDateAndCommodity) {
  struct Case {
    const char *first;
    const char *last;
    const char *code;
    Ids ids;
  } cases[] = {
      {nullptr, nullptr, nullptr, {1, 2, 3, 4, 5, 6, 7}},  // every split of an existing transaction
      {nullptr, nullptr, "", {1, 2, 3, 4, 5, 6, 7}},      // empty code: no filter
      {"20240215", "20240320", nullptr, {3, 4, 5, 6}},
      {nullptr, "20240215", nullptr, {1, 2, 3, 4}},        // last day included
      {"20240320", nullptr, nullptr, {5, 6, 7}},
      {nullptr, nullptr, "EUR", {1, 2, 3, 5, 6, 7}},
      {nullptr, nullptr, "usd", {4}},
      {nullptr, nullptr, "XXX", {}},  // unknown code: nothing, currencies never mixed
      {"20240101", "20240215", "EUR", {1, 2, 3}},
      {"20250101", nullptr, nullptr, {}},
      {"20240105", "20240106", nullptr, {1, 2}},  // transactions 1 and 5, not those between
  };
  for (const Case &c : cases) {
    SplitList list(BE_Split_List_new());
    // A null bound leaves that side of the range open. With first null and last 20240215,
    // transactions 1, 2 and 5 are in range; 5 has no splits, which leaves splits 1 to 4.
    booktest::Date first = c.first ? date(c.first) : nullptr;
    booktest::Date last = c.last ? date(c.last) : nullptr;
    ASSERT_EQ(0, BE_Book_ReadSplitListByDateAndCommodity(book_.get(), first.get(), last.get(),
                                                         c.code, list.get()));
    EXPECT_EQ(c.ids, splitIds(list.get()))
        << (c.first ? c.first : "-") << " " << (c.last ? c.last : "-") << " "
        << (c.code ? c.code : "NULL");
  }
}

TEST_F(BookSplits, CompanionsAndReverseSign) {
  SplitList list(BE_Split_List_new());
  ASSERT_EQ(0, BE_Book_ReadSplitListByDateAndCommodity(book_.get(), nullptr, nullptr, nullptr, list.get()));
  // One row for each of the splits 1 to 7, in list order. The sign is reversed for the income
  // account Salary and the liability account Debts, not for the bank account Giro, nor for split
  // 6, which has no account to judge by.
  struct Expect {
    const char *path;  // nullptr: no account
    bool reverse;
    uint32_t commodity;
  } expected[] = {{"Assets/Giro", false, kSplitsEur}, {"Income/Salary", true, kSplitsEur},
                  {"Assets/Giro", false, kSplitsEur}, {"Debts", true, kSplitsUsd},
                  {"Assets/Giro", false, kSplitsEur}, {nullptr, false, kSplitsEur},
                  {"Income/Salary", true, kSplitsEur}};
  BE_SPLIT *s = BE_Split_List_First(list.get());
  for (const Expect &e : expected) {
    // Fatal, because a list shorter than the table would otherwise hand a null split to the
    // getters below.
    ASSERT_NE(nullptr, s);
    const char *path = BE_Split_GetTmpAccountPath(s);
    // A missing path is replaced by a marker on both sides, since a std::string must not be built
    // from a null pointer.
    EXPECT_EQ(std::string(e.path ? e.path : "<none>"), std::string(path ? path : "<none>"));
    EXPECT_EQ(e.reverse, (BE_Split_GetRuntimeFlags(s) & BE_SPLIT_RTFLAGS_REVERSESIGN) != 0);
    ASSERT_NE(nullptr, BE_Split_GetTmpTransaction(s));
    EXPECT_EQ(BE_Split_GetTransactionId(s), BE_Transaction_GetId(BE_Split_GetTmpTransaction(s)));
    ASSERT_NE(nullptr, BE_Split_GetTmpCommodity(s));
    EXPECT_EQ(e.commodity, BE_Commodity_GetId(BE_Split_GetTmpCommodity(s)));
    s = BE_Split_List_Next(s);
  }
  EXPECT_EQ(uint32_t(BE_AccountType_Income), BE_Split_GetTmpAccountType(BE_Split_List_Next(BE_Split_List_First(list.get()))));
}

// Account id 0 means no filter and keeps split 6 of the missing account. An id selects that
// account alone: Assets yields nothing, although its child Giro has splits.
TEST_F(BookSplits, ByAccountIdAndPattern) {
  struct IdCase {
    uint32_t account;
    const char *first;
    Ids ids;
  } idCases[] = {{0, nullptr, {1, 2, 3, 4, 5, 6, 7}}, {kGiro, nullptr, {1, 3, 5}},
                 {kGiro, "20240215", {3, 5}}, {kAssets, nullptr, {}}};
  for (const IdCase &c : idCases) {
    SplitList list(BE_Split_List_new());
    booktest::Date first = c.first ? date(c.first) : nullptr;
    ASSERT_EQ(0, BE_Book_ReadSplitListByDateAndAccountId(book_.get(), first.get(), nullptr,
                                                         c.account, nullptr, list.get()));
    EXPECT_EQ(c.ids, splitIds(list.get())) << c.account;
  }
  struct PatternCase {
    const char *pattern;
    const char *code;
    Ids ids;
  } patternCases[] = {{nullptr, nullptr, {1, 2, 3, 4, 5, 6, 7}},  // keeps the split without account
                      {"*", nullptr, {1, 2, 3, 4, 5, 7}},          // drops it
                      {"assets/*", nullptr, {1, 3, 5}},
                      {"*salary", nullptr, {2, 7}},
                      {"*", "USD", {4}},
                      {"*", "CHF", {}}};
  for (const PatternCase &c : patternCases) {
    SplitList list(BE_Split_List_new());
    ASSERT_EQ(0, BE_Book_ReadSplitListByDateAndAccount(book_.get(), nullptr, nullptr, c.pattern,
                                                       c.code, list.get()));
    EXPECT_EQ(c.ids, splitIds(list.get())) << (c.pattern ? c.pattern : "NULL");
  }
}

TEST_F(BookSplits, ForSelectedAccounts) {
  AccountTree tree(BE_Account_Tree_new());
  ASSERT_EQ(0, BE_Book_ReadAccountTree(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()));
  // The selection is passed as runtime flags on the accounts of the tree, not as a list of ids.
  // Salary holds splits 2 and 7 and Debts holds split 4; the last day 20240301 leaves out split 7,
  // whose transaction is dated 20240401.
  BE_Account_AddRuntimeFlags(BE_Account_Tree_GetById(tree.get(), kSalary), BE_ACCOUNT_RTFLAGS_SELECTED);
  BE_Account_AddRuntimeFlags(BE_Account_Tree_GetById(tree.get(), kDebts), BE_ACCOUNT_RTFLAGS_SELECTED);
  struct Case {
    const char *last;
    const char *code;
    Ids ids;
  } cases[] = {{nullptr, nullptr, {2, 4, 7}}, {"20240301", nullptr, {2, 4}}, {nullptr, "EUR", {2, 7}},
               {nullptr, "GBP", {}}};
  for (const Case &c : cases) {
    SplitList list(BE_Split_List_new());
    booktest::Date last = c.last ? date(c.last) : nullptr;
    ASSERT_EQ(0, BE_Book_ReadSplitListForSelectedAccounts(book_.get(), tree.get(), nullptr,
                                                          last.get(), c.code, list.get()));
    EXPECT_EQ(c.ids, splitIds(list.get()));
  }
}

TEST_F(BookSplits, CompanionsOfASplitListReadOtherwise) {
  SplitList list(BE_Split_List_new());
  // The plain reader returns the stored splits without a date or transaction filter, so split 8 is
  // in the list too. The companions come from the separate call that follows.
  ASSERT_EQ(0, BE_Book_ReadSplitList(book_.get(), BE_BOOK_TABLE_TYPE_SPLIT, list.get()));
  ASSERT_EQ(0, BE_Book_ReadSplitListSubObjects(book_.get(), list.get()));
  BE_SPLIT *salary = BE_Split_List_Next(BE_Split_List_First(list.get()));
  EXPECT_STREQ("Income/Salary", BE_Split_GetTmpAccountPath(salary));
  EXPECT_NE(nullptr, BE_Split_GetTmpTransaction(salary));
  EXPECT_NE(nullptr, BE_Split_GetTmpCommodity(salary));
  // Salary is an income account, yet the sign flag stays unset here, unlike in the selections by
  // date: filling in the companions doesn't mark the reversal.
  EXPECT_EQ(0u, BE_Split_GetRuntimeFlags(salary) & BE_SPLIT_RTFLAGS_REVERSESIGN);
  // Split 8, last in the list. A companion that can't be found stays null and doesn't make the
  // call fail, and the account is still resolved.
  BE_SPLIT *orphan = BE_Split_List_Last(list.get());  // its transaction does not exist
  EXPECT_EQ(nullptr, BE_Split_GetTmpTransaction(orphan));
  EXPECT_STREQ("Assets/Giro", BE_Split_GetTmpAccountPath(orphan));
}

TEST_F(BookSplits, TransactionsIntoListAndMap) {
  BE_TRANSACTION_LIST *list = BE_Transaction_List_new();
  BE_TRANSACTION_IDMAP *map = BE_Transaction_IdMap_new(0);
  // The condition matches transactions 3 (20240320) and 4 (20240401), which must turn up in the
  // list and in the map, where they are found by id.
  ASSERT_EQ(0, BE_Book_ReadTransactionsToListAndMap(book_.get(), 0, "$date>=\"20240301\"", list, map));
  EXPECT_EQ(2u, BE_Transaction_List_GetCount(list));
  EXPECT_NE(nullptr, BE_Transaction_IdMap_Find(map, 3));
  EXPECT_EQ(nullptr, BE_Transaction_IdMap_Find(map, 1));
  EXPECT_NE(0u, BE_Transaction_GetDbId(BE_Transaction_IdMap_Find(map, 4)));
  BE_Transaction_IdMap_free(map);
  BE_Transaction_List_free(list);
}

// Compares two readers of the same selection: the one that builds split records with companions,
// and the one that hands plain facts to a callback. The record reader supplies the expected
// values, so a change to its filtering or order must be made in both.
TEST_F(BookSplits, FactsAreWhatTheRecordReaderReads) {
  addUndatedAndEmpty();
  AccountTree tree(BE_Account_Tree_new());
  ASSERT_EQ(0, BE_Book_ReadAccountTree(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()));
  be_book_detail::AccountIndex accounts(tree.get());
  // Turns one split into a line of text, so that a vector comparison covers fields and order at
  // once. The sign after the account id tells whether the account was found: split 6 begins with
  // "99-", split 1 with "2+".
  auto describe = [](uint32_t accountId, bool hasAccount, const STV_VALUE *amount, const VELK_DATE *day,
                     const char *memo, const char *transactionMemo) {
    return std::to_string(accountId) + (hasAccount ? "+" : "-") + " " + (amount ? booktest::text(amount) : "<none>") +
           " " + booktest::text(day) + " " + booktest::text(memo) + " " + booktest::text(transactionMemo);
  };
  struct Case {
    const char *first;
    const char *last;
    const char *code;
  } cases[] = {{nullptr, nullptr, nullptr},    {nullptr, nullptr, ""},         {nullptr, nullptr, "EUR"},
               {nullptr, nullptr, "XXX"},      {"20240105", "20240106", nullptr}, {nullptr, "20240215", "USD"},
               {"20250101", nullptr, nullptr}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.first ? c.first : "-") + " " + (c.last ? c.last : "-") + " " + (c.code ? c.code : "NULL"));
    booktest::Date first = c.first ? date(c.first) : nullptr;
    booktest::Date last = c.last ? date(c.last) : nullptr;
    SplitList list(BE_Split_List_new());
    ASSERT_EQ(0, BE_Book_ReadSplitListByDateAndCommodity(book_.get(), first.get(), last.get(), c.code, list.get()));
    std::vector<std::string> expected;
    for (BE_SPLIT *s = BE_Split_List_First(list.get()); s; s = BE_Split_List_Next(s)) {
      const BE_TRANSACTION *t = BE_Split_GetTmpTransaction(s);
      expected.push_back(describe(BE_Split_GetAccountId(s), BE_Split_GetTmpAccountPath(s) != nullptr,
                                  BE_Split_GetAmount(s), BE_Transaction_GetDate(t), BE_Split_GetMemo(s),
                                  BE_Transaction_GetMemo(t)));
    }
    std::vector<std::string> read;
    ASSERT_EQ(0, be_book_detail::forEachSplitFacts(book_.get(), first.get(), last.get(), c.code, true, accounts,
                                                   [&](const be_book_detail::SplitFacts &f) {
                                                     // The line is built inside the callback, so nothing
                                                     // that f points to is used after the callback
                                                     // returns.
                                                     read.push_back(describe(f.accountId, f.account != nullptr,
                                                                             f.amount, f.date, f.memo, f.transactionMemo));
                                                   }));
    EXPECT_EQ(expected, read);
  }
}

// The line of a split report from the book that names its period and currency ("From … to …,
// amounts in …"), or "" when there is none.
static std::string periodLine(const std::string &report) {
  const size_t start = report.find("<p>From ");
  if (start == std::string::npos) return "";
  const size_t end = report.find("</p>", start);
  // The 3 is the length of "<p>". For "<p>From A</p>", start is 0 and end is 9, so six characters
  // from position 3 are taken: "From A".
  return end == std::string::npos ? "" : report.substr(start + 3, end - start - 3);
}

TEST_F(BookSplits, SplitReportFromTheBookIsThatOfTheReadSplits) {
  addUndatedAndEmpty();
  // The rows vary account kinds, parent sums, period, pattern and currency. The third has no
  // currency filter, so its range of 20240106 to 20240331 brings EUR and USD splits together;
  // "XXX" selects no splits, and the last row names no account kind.
  struct Case {
    uint32_t flags;
    const char *first;
    const char *last;
    const char *pattern;
    const char *code;
  } cases[] = {
      {BR_REPORT_SPLIT_ALL, nullptr, nullptr, nullptr, "EUR"},
      {BR_REPORT_SPLIT_ALL | BR_REPORT_SPLIT_SUMPARENTS, nullptr, nullptr, nullptr, "EUR"},
      {BR_REPORT_SPLIT_ALL, "20240106", "20240331", nullptr, nullptr},
      {BR_REPORT_SPLIT_ASSETS | BR_REPORT_SPLIT_INCOME | BR_REPORT_SPLIT_SUMPARENTS, nullptr, nullptr, "assets/*", ""},
      {BR_REPORT_SPLIT_LIABILITIES | BR_REPORT_SPLIT_SUMPARENTS, nullptr, "20240215", "*", nullptr},
      {BR_REPORT_SPLIT_ALL, nullptr, nullptr, nullptr, "XXX"},
      {BR_REPORT_SPLIT_SUMPARENTS, nullptr, nullptr, nullptr, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.flags) + " " + (c.first ? c.first : "-") + " " + (c.pattern ? c.pattern : "-") +
                 " " + (c.code ? c.code : "NULL"));
    booktest::Date first = c.first ? date(c.first) : nullptr;
    booktest::Date last = c.last ? date(c.last) : nullptr;
    SplitList list(BE_Split_List_new());
    // Takes the same bounds, pattern and code as the report from the book below; the two texts can
    // be compared only while both calls get the same selection.
    ASSERT_EQ(0, BE_Book_ReadSplitListByDateAndAccount(book_.get(), first.get(), last.get(), c.pattern, c.code,
                                                       list.get()));
    const std::string fromList = reportText([&](VELK_SYNCIO *io) {
      return BR_Report_BuildHtmlSplitReport(book_.get(), "Splits", list.get(), c.flags, io);
    });
    const std::string fromBook = reportText([&](VELK_SYNCIO *io) {
      return BR_Report_BuildHtmlSplitReportFromBook(book_.get(), "Splits", first.get(), last.get(), c.pattern, c.code,
                                                    c.flags, io);
    });
    // Shows that the report was written to its end; two reports cut off at the same point would
    // otherwise compare as equal.
    EXPECT_NE(std::string::npos, fromList.find("</html>"));
    // The report from the book names its period and currency, in the title and below the
    // heading; the rest is the report of the splits it read.
    const std::string period = periodLine(fromBook);
    // Also fails when periodLine found nothing, since an empty string doesn't contain the words;
    // the whole report is then printed.
    EXPECT_NE(std::string::npos, period.find(" amounts in ")) << fromBook;
    std::string withoutPeriod = fromBook;
    for (const std::string &named : {", " + period + "</title>", "<p>" + period + "</p>\n"}) {
      const size_t at = withoutPeriod.find(named);
      ASSERT_NE(std::string::npos, at) << named;
      // The closing title tag is in the search text only to pin the match to the title, and must
      // survive the erase. With the period "From A", the text ", From A</title>" has 16
      // characters, of which the first 8 go. The paragraph below the heading goes whole, with its
      // line break.
      withoutPeriod.erase(at, named.size() - (named[0] == ',' ? std::string("</title>").size() : 0));
    }
    EXPECT_EQ(fromList, withoutPeriod);
  }
}
