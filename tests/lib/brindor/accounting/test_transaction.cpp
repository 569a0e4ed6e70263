// Transactions and their splits: sums, commodities, debit and credit splits, counter splits,
// the text search, and the report form of splits.
#include <engine/lib/book/be_transaction.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <engine/lib/exchange/report/br_report_cfg_column.h>
#include <engine/lib/exchange/report/br_report_record_columns.h>

#include "accounting_test_support.h"

using namespace acctest;

namespace {

// A split in the form "amount@commodity#account", amount "-" for none, "!" suffix for fixed.
struct SplitSpec {
  // A null pointer stands for a split without an amount, which is something else than "0".
  const char *amount;
  uint32_t commodity;
  uint32_t account;
  bool fixed = false;
};

// Adds the splits in the order given, so that the positions expected by the tests are positions in
// the list of specs.
Transaction makeTransaction(const std::vector<SplitSpec> &splits) {
  Transaction t(BE_Transaction_new());
  for (const SplitSpec &s : splits) {
    BE_SPLIT *split = BE_Split_new();
    // The NULL is set explicitly because a new split already has an amount. The temporary made by
    // value() lives until the end of the full expression, so the pointer is valid during the call.
    BE_Split_SetAmount(split, s.amount ? value(s.amount).get() : nullptr);
    BE_Split_SetCommodityId(split, s.commodity);
    BE_Split_SetAccountId(split, s.account);
    if (s.fixed) BE_Split_AddRuntimeFlags(split, BE_SPLIT_RTFLAGS_FIXED | BE_SPLIT_RTFLAGS_ASSIGN_CERTAIN);
    BE_Transaction_AddSplit(t.get(), split);
  }
  return t;
}

// Position of a split in its transaction, -1 for NULL.
int indexOf(const BE_TRANSACTION *t, const BE_SPLIT *split) {
  // A split that belongs to another transaction also gives -1, since the walk compares pointers
  // and not contents.
  int i = 0;
  for (BE_SPLIT *s = BE_Transaction_GetFirstSplit(t); s; s = BE_Split_List_Next(s), i++)
    if (s == split) return i;
  return -1;
}

// For results the caller has to release: the holder takes over the value, and the text is built
// before the holder goes. NULL becomes "<null>", which lets tables expect it as text.
std::string owned(STV_VALUE *v) {
  Value holder(v);
  return text(holder.get());
}

struct AmountCase {
  const char *name;
  std::vector<SplitSpec> splits;
  uint32_t commodity;
  const char *amount;
  const char *sum;
};

class TransactionAmount : public ::testing::TestWithParam<AmountCase> {};

// The amount is half the sum of the absolute values, the sum keeps the signs, and both look only
// at splits of the given commodity. For 100 and -50 the amount is (100 + 50) / 2 = 75 and the sum
// is 50. In a balanced transaction the amount is what one side moves and the sum is 0.
TEST_P(TransactionAmount, AmountAndSumOfOneCommodity) {
  const AmountCase &c = GetParam();
  Transaction t = makeTransaction(c.splits);
  EXPECT_EQ(c.amount, owned(BE_Transaction_CalculateAmount(t.get(), c.commodity)));
  EXPECT_EQ(c.sum, owned(BE_Transaction_CalculateSum(t.get(), c.commodity)));
}

// Halving is exact and not rounded to cents: 0.01 gives 0.005. Commodity 0 is no wildcard; it
// selects only the splits that carry 0, here the 3 and not the -3. An empty split list gives
// zeros, not NULL.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransactionAmount,
    ::testing::Values(
        AmountCase{"empty", {}, 1, "0", "0"},
        AmountCase{"balancedPair", {{"100", 1, 1}, {"-100", 1, 2}}, 1, "100", "0"},
        AmountCase{"otherCommodity", {{"100", 1, 1}, {"-100", 1, 2}}, 2, "0", "0"},
        AmountCase{"threeSplits", {{"100", 1, 1}, {"-60", 1, 2}, {"-40", 1, 3}}, 1, "100", "0"},
        AmountCase{"unbalanced", {{"100", 1, 1}, {"-50", 1, 2}}, 1, "75", "50"},
        AmountCase{"missingAmountPassedOver", {{"10", 1, 1}, {nullptr, 1, 2}, {"-10", 1, 3}}, 1, "10", "0"},
        AmountCase{"exactHalving", {{"0.01", 1, 1}}, 1, "0.005", "0.01"},
        AmountCase{"commodityZeroLikeAnyOther", {{"3", 0, 1}, {"-3", 1, 2}}, 0, "1.5", "3"},
        AmountCase{"mixed", {{"5", 1, 1}, {"-7", 2, 2}, {"-5", 1, 3}, {"7", 2, 4}}, 2, "7", "0"}),
    [](const auto &info) { return std::string(info.param.name); });

// What a journal row of account 7 shows: its splits summed in the commodity of the first.
TEST(Transaction, SumOnAccountAddsItsSplitsInTheFirstOnesCommodity) {
  // The first split on account 7 decides the commodity. In "other commodity left out" that is 2,
  // so 10 and 3 make 13 and the 5 is skipped. A first split without an amount still decides it. If
  // no split has an amount the sum is NULL, but the commodity is reported all the same.
  const struct {
    const char *name;
    std::vector<SplitSpec> splits;
    const char *sum;
    uint32_t commodity;
  } cases[] = {
      {"one split", {{"100", 1, 7}, {"-100", 1, 2}}, "100", 1},
      {"one per item", {{"109", 1, 7}, {"59.5", 1, 7}, {"-168.5", 1, 2}}, "168.5", 1},
      {"in and out", {{"-50", 1, 7}, {"50", 1, 7}}, "0", 1},
      {"other commodity left out", {{"10", 2, 7}, {"5", 1, 7}, {"3", 2, 7}, {"-18", 2, 2}}, "13", 2},
      {"no amount", {{nullptr, 1, 7}, {"4", 1, 7}}, "4", 1},
      {"only without amount", {{nullptr, 3, 7}}, "<null>", 3},
      {"not on the account", {{"1", 1, 2}}, "<null>", 0},
  };
  for (const auto &c : cases) {
    Transaction t = makeTransaction(c.splits);
    // Starts at a number no case expects, so the 0 for a transaction without a split on the
    // account must have been written by the call.
    uint32_t commodity = 99;
    EXPECT_EQ(c.sum, owned(BE_Transaction_SumOnAccount(t.get(), 7, &commodity))) << c.name;
    EXPECT_EQ(c.commodity, commodity) << c.name;
  }
}

// A new transaction has a list without splits; setting NULL takes the list itself away. The
// calculations then give NULL, where an empty list gave "0", so callers must check for it.
TEST(Transaction, WithoutSplitListTheCalculationsGiveNull) {
  Transaction t(BE_Transaction_new());
  EXPECT_EQ(nullptr, BE_Transaction_GetFirstSplit(t.get()));
  BE_Transaction_SetSplitList(t.get(), nullptr);
  EXPECT_EQ(nullptr, BE_Transaction_CalculateAmount(t.get(), 1));
  EXPECT_EQ(nullptr, BE_Transaction_CalculateSum(t.get(), 1));
  EXPECT_EQ(nullptr, BE_Transaction_GetMaxDebitSplit(t.get()));
  EXPECT_EQ(nullptr, BE_Transaction_GetCounterSplit(t.get(), 1));
  EXPECT_EQ(nullptr, BE_Transaction_GetFirstSplit(t.get()));
  // Has to exist before the call whose messages it should catch.
  LogCapture log;
  uint32_t ids[2] = {0, 0};
  EXPECT_EQ(0, BE_Transaction_SampleCommodities(t.get(), ids, 2));
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "No splits"));
  // AddSplit makes a new list.
  BE_Transaction_AddSplit(t.get(), BE_Split_new());
  EXPECT_NE(nullptr, BE_Transaction_GetFirstSplit(t.get()));
}

// Of 3, 0, 5, 3 and 7 the result is 3, 5, 7: the 0 is left out with a debug message and the second
// 3 adds nothing. The last element keeps its 99, as places beyond the returned count are not
// written.
TEST(Transaction, SampleCommoditiesInOrderOfFirstAppearance) {
  Transaction t = makeTransaction({{"1", 3, 1}, {"1", 0, 1}, {"1", 5, 1}, {"1", 3, 1}, {"1", 7, 1}});
  LogCapture log;
  uint32_t ids[4] = {99, 99, 99, 99};
  EXPECT_EQ(3, BE_Transaction_SampleCommodities(t.get(), ids, 4));
  EXPECT_EQ(3u, ids[0]);
  EXPECT_EQ(5u, ids[1]);
  EXPECT_EQ(7u, ids[2]);
  EXPECT_EQ(99u, ids[3]);
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Debug, "No commodity id in amount"));

  // With room for only two, the third commodity is reported as an error and the count stays at 2,
  // so the array is never overrun. Room for none, even with a NULL array, gives 0.
  uint32_t two[2] = {0, 0};
  EXPECT_EQ(2, BE_Transaction_SampleCommodities(t.get(), two, 2));
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "Too many different commodities in this transaction"));
  EXPECT_EQ(0, BE_Transaction_SampleCommodities(t.get(), nullptr, 0));
}

// Debit means a positive amount, credit a negative one, and the largest credit is the one furthest
// below zero. Positions 0 and 2 tie at 50 and positions 3 and 5 at -100; the earlier one is taken
// each time.
TEST(Transaction, LargestDebitAndCreditTakeTheFirstOfEquals) {
  Transaction t = makeTransaction(
      {{"50", 1, 1}, {nullptr, 1, 9}, {"50", 1, 2}, {"-100", 1, 3}, {"0", 1, 4}, {"-100", 2, 5}});
  EXPECT_EQ(0, indexOf(t.get(), BE_Transaction_GetMaxDebitSplit(t.get())));
  EXPECT_EQ(3, indexOf(t.get(), BE_Transaction_GetMaxCreditSplit(t.get())));
  // Zero is neither debit nor credit, and a split without an amount is passed over, so nothing
  // remains to be found.
  Transaction onlyZero = makeTransaction({{"0", 1, 1}, {nullptr, 1, 2}});
  EXPECT_EQ(nullptr, BE_Transaction_GetMaxDebitSplit(onlyZero.get()));
  EXPECT_EQ(nullptr, BE_Transaction_GetMaxCreditSplit(onlyZero.get()));
  // Amounts compare as numbers, whatever their commodity.
  Transaction mixed = makeTransaction({{"-5", 1, 1}, {"-6", 2, 2}, {"9", 2, 3}, {"10", 1, 4}});
  EXPECT_EQ(1, indexOf(mixed.get(), BE_Transaction_GetMaxCreditSplit(mixed.get())));
  EXPECT_EQ(3, indexOf(mixed.get(), BE_Transaction_GetMaxDebitSplit(mixed.get())));
}

struct CounterCase {
  const char *name;
  std::vector<SplitSpec> splits;
  uint32_t account;
  int expected;  // index of the counter split, -1 for none
};

class TransactionCounterSplit : public ::testing::TestWithParam<CounterCase> {};

// The first split on the given account is the reference. If it is negative, the largest debit of
// the transaction is its counter split; if positive, the largest credit. The search covers all
// splits, so the counter split may lie on the same account: with 5 and -9 both on account 1, the
// -9 is found.
TEST_P(TransactionCounterSplit, FindsTheOtherSide) {
  const CounterCase &c = GetParam();
  Transaction t = makeTransaction(c.splits);
  EXPECT_EQ(c.expected, indexOf(t.get(), BE_Transaction_GetCounterSplit(t.get(), c.account)));
}

// Special references: one without an amount is returned itself, and one with amount 0 gives the
// first split on a different account, or none. Account 0 means that the fixed split is the
// reference, and without a fixed split there is no result. There a zero amount is treated
// otherwise: for 0, -1 and -2 the answer is position 2, the largest credit, and not the first
// split on another account.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransactionCounterSplit,
    ::testing::Values(
        CounterCase{"creditSideGetsLargestDebit", {{"50", 1, 1}, {"50", 1, 2}, {"-100", 1, 3}}, 3, 0},
        CounterCase{"debitSideGetsLargestCredit", {{"50", 1, 1}, {"-20", 1, 2}, {"-30", 1, 3}}, 1, 2},
        CounterCase{"firstSplitOfTheAccountIsTheReference", {{"-5", 1, 2}, {"5", 1, 1}, {"-9", 1, 1}}, 1, 2},
        CounterCase{"unknownAccount", {{"5", 1, 1}, {"-5", 1, 2}}, 3, -1},
        CounterCase{"referenceWithoutAmountIsItsOwn", {{"5", 1, 1}, {nullptr, 1, 2}}, 2, 1},
        CounterCase{"zeroAmountGivesFirstOtherAccount", {{"0", 1, 1}, {"0", 1, 1}, {"3", 1, 4}, {"-3", 1, 5}}, 1, 2},
        CounterCase{"zeroAmountAllOnTheAccount", {{"0", 1, 1}, {"4", 1, 1}}, 1, -1},
        CounterCase{"accountZeroTakesTheFixedSplit", {{"-30", 1, 7}, {"30", 1, 8, true}, {"-30", 1, 9}}, 0, 0},
        CounterCase{"accountZeroWithoutFixedSplit", {{"-30", 1, 7}, {"30", 1, 8}}, 0, -1},
        CounterCase{"accountZeroFixedZeroAmount", {{"0", 1, 7, true}, {"-1", 1, 8}, {"-2", 1, 9}}, 0, 2},
        CounterCase{"onlySplitHasNoCounter", {{"10", 1, 1}}, 1, -1}),
    [](const auto &info) { return std::string(info.param.name); });

// An empty or NULL search matches even a transaction without any text. Once the fields are filled,
// "rent" is found in the memo and "r-2024" in the receipt.
TEST(TransactionSearch, MemoCheckNumberAndReceiptIgnoringCase) {
  Transaction t(BE_Transaction_new());
  EXPECT_EQ(1, BE_Transaction_Matches(t.get(), nullptr));
  EXPECT_EQ(1, BE_Transaction_Matches(t.get(), ""));
  EXPECT_EQ(0, BE_Transaction_Matches(t.get(), "x"));
  BE_Transaction_SetMemo(t.get(), "Rent May");
  BE_Transaction_SetCheckNumber(t.get(), "");
  BE_Transaction_SetReceipt(t.get(), "R-2024-17");
  EXPECT_EQ(1, BE_Transaction_Matches(t.get(), "rent"));
  EXPECT_EQ(1, BE_Transaction_Matches(t.get(), "r-2024"));
  EXPECT_EQ(0, BE_Transaction_Matches(t.get(), "June"));

  TransactionListPtr list(BE_Transaction_List_new());
  for (const char *memo : {"Rent", "Food", "rent again"}) {
    BE_TRANSACTION *x = BE_Transaction_new();
    BE_Transaction_SetMemo(x, memo);
    // Two other bits are set beforehand to show that selecting touches the match bit only.
    BE_Transaction_SetRuntimeFlags(x, BE_TRANSACTION_RTFLAGS_IMPORTED | BE_TRANSACTION_RTFLAGS_NEW);
    BE_Transaction_List_Add(x, list.get());
  }
  auto flags = [&] {
    std::vector<uint32_t> f;
    for (BE_TRANSACTION *x = BE_Transaction_List_First(list.get()); x; x = BE_Transaction_List_Next(x))
      f.push_back(BE_Transaction_GetRuntimeFlags(x));
    return f;
  };
  // Written as a number, not built from the two flags set above, so that a change in their values
  // shows up here.
  const uint32_t base = 0x0C000000;
  const uint32_t hit = base | BE_TRANSACTION_RTFLAGS_MATCHES;
  BE_Transaction_List_SelectMatching(list.get(), "RENT");
  EXPECT_EQ((std::vector<uint32_t>{hit, base, hit}), flags());
  // NULL selects everything, including "Food", which the search before had left out.
  BE_Transaction_List_SelectMatching(list.get(), nullptr);
  EXPECT_EQ((std::vector<uint32_t>{hit, hit, hit}), flags());
  BE_Transaction_List_SelectMatching(nullptr, "x");
  // The two names stand for one bit. Changing its value stops the build instead of failing at run
  // time.
  static_assert(BE_TRANSACTION_RTFLAGS_IMPORTED == 0x08000000u);
  static_assert(BE_TRANSACTION_RTFLAGS_IMPORT == 0x08000000u);
}

// The copy's first split is set to 6 and the original still has 5, so no split is shared.
TEST(Transaction, CopyHoldsItsOwnSplits) {
  Transaction t = makeTransaction({{"5", 1, 1}, {"-5", 1, 2}});
  Transaction copy(BE_Transaction_dup(t.get()));
  BE_Split_SetAmount(BE_Transaction_GetFirstSplit(copy.get()), value("6").get());
  EXPECT_EQ("5", text(BE_Split_GetAmount(BE_Transaction_GetFirstSplit(t.get()))));
}

// Names of the variables of a group, in order.
std::string variables(VELK_DB_NODE *group) {
  // Collects variables only; subgroups do not appear and have to be counted separately.
  std::string s;
  for (VELK_DB_NODE *v = VELK_DB_GetFirstVar(group); v; v = VELK_DB_GetNextVar(v))
    s += std::string(VELK_DB_VariableName(v)) + " ";
  return s;
}

// The amount of a new split is written, but after setting it to NULL its variable is missing
// altogether instead of being empty. The memo, never set, is left out in the same way.
TEST(SplitReport, SplitWithoutLinksWritesOnlyItsOwnVariables) {
  Split split(BE_Split_new());
  DbNode group(VELK_DB_Group_new("row"));
  ASSERT_EQ(0, BE_Split_toReportDb(split.get(), group.get()));
  EXPECT_EQ("id transactionId accountId amount commodityId flags ", variables(group.get()));
  EXPECT_EQ(0, VELK_DB_Groups_Count(group.get()));
  BE_Split_SetAmount(split.get(), nullptr);
  DbNode bare(VELK_DB_Group_new("row"));
  ASSERT_EQ(0, BE_Split_toReportDb(split.get(), bare.get()));
  EXPECT_EQ("id transactionId accountId commodityId flags ", variables(bare.get()));
}

// Fills all three links that the report turns into subgroups. Commodity and transaction are handed
// to the split and not released here.
Split linkedSplit(const char *code, const char *memo, const char *path) {
  Split split(BE_Split_new());
  BE_COMMODITY *commodity = BE_Commodity_new();
  BE_Commodity_SetCode(commodity, code);
  BE_Split_SetTmpCommodity(split.get(), commodity);
  BE_TRANSACTION *t = BE_Transaction_new();
  BE_Transaction_SetMemo(t, memo);
  // The linked transaction gets a split of its own, so that the tests can tell whether the report
  // goes down into it and whether a copy includes it.
  BE_Transaction_AddSplit(t, BE_Split_new());
  BE_Split_SetTmpTransaction(split.get(), t);
  BE_Split_SetTmpAccountPath(split.get(), path);
  return split;
}

// Both splits write to one group. There are still three subgroups, not six, and each path has a
// single value, that of the second split. A group reused for several rows therefore does not
// collect old values in them.
TEST(SplitReport, LinksGoIntoOneSubgroupEachAndTheLastWriteWins) {
  Split first = linkedSplit("EUR", "first", "Assets/Giro");
  Split second = linkedSplit("USD", "second", "Assets/Depot");
  DbNode group(VELK_DB_Group_new("row"));
  ASSERT_EQ(0, BE_Split_toReportDb(first.get(), group.get()));
  ASSERT_EQ(0, BE_Split_toReportDb(second.get(), group.get()));
  EXPECT_EQ(3, VELK_DB_Groups_Count(group.get()));  // commodity, transaction, account
  EXPECT_EQ("USD", text(VELK_DB_GetCharValue(group.get(), "commodity/code", 0, nullptr)));
  EXPECT_EQ("second", text(VELK_DB_GetCharValue(group.get(), "transaction/memo", 0, nullptr)));
  EXPECT_EQ("Assets/Depot", text(VELK_DB_GetCharValue(group.get(), "account/path", 0, nullptr)));
  EXPECT_EQ(1, VELK_DB_ValueCount(group.get(), "account/path"));
  // The transaction's own split is not written: a split's row contains its transaction, but not
  // that transaction's splits in turn.
  EXPECT_EQ(0, VELK_DB_Groups_Count(VELK_DB_GetGroup(group.get(), VELK_DB_FLAGS_PATHMUSTEXIST, "transaction")));
}

TEST(SplitReport, TwelveColumnsInOrder) {
  using ColumnList = br::ReportCfgColumnListPtr;
  ColumnList columns(BE_Split_CreateReportColumnList());
  std::string vars, types;
  for (BR_REPORT_CFG_COLUMN *c = BR_Report_Cfg_Column_List_First(columns.get()); c;
       c = BR_Report_Cfg_Column_List_Next(c)) {
    vars += std::string(BR_Report_Cfg_Column_GetVarName(c)) + " ";
    // One digit for each column, as for statements: the 6 is the amount, the 4s are the two dates.
    // Variable names with a slash lead into the subgroups that the split's report writes.
    types += std::to_string(BR_Report_Cfg_Column_GetDataType(c));
  }
  EXPECT_EQ("memo amount commodity/nameSpace commodity/name commodity/symbol commodity/code "
            "account/path transaction/memo transaction/date transaction/valutaDate "
            "transaction/checkNumber transaction/receipt ",
            vars);
  EXPECT_EQ("262222224422", types);
  EXPECT_EQ("Memo", text(BR_Report_Cfg_Column_GetHeader(BR_Report_Cfg_Column_List_First(columns.get()))));
}

// The copy has a transaction and a commodity of its own, and the copied transaction brings its
// splits along.
TEST(SplitLinks, CopyOfASplitHoldsItsOwnTransactionAndCommodity) {
  Split split = linkedSplit("EUR", "memo", "Assets");
  Split copy(BE_Split_dup(split.get()));
  BE_TRANSACTION *copied = BE_Split_GetTmpTransaction(copy.get());
  ASSERT_NE(nullptr, copied);
  EXPECT_NE(BE_Split_GetTmpTransaction(split.get()), copied);
  EXPECT_NE(nullptr, BE_Transaction_GetFirstSplit(copied));
  EXPECT_NE(BE_Split_GetTmpCommodity(split.get()), BE_Split_GetTmpCommodity(copy.get()));
  // The original goes first, with everything linked to it. The texts read afterwards can then only
  // come from the copy's own objects.
  split.reset();
  EXPECT_EQ("memo", text(BE_Transaction_GetMemo(copied)));
  EXPECT_EQ("EUR", text(BE_Commodity_GetCode(BE_Split_GetTmpCommodity(copy.get()))));
}

// The kind of assignment takes up several bits, so a new kind must not simply be added: bits of
// the old one would remain. Clear the whole mask first, then add, as here on the way from
// 0x90000000 to 0xD0000000.
TEST(SplitFlags, AssignmentFieldIsReplacedAsAWhole) {
  Split split(BE_Split_new());
  BE_Split_SetRuntimeFlags(split.get(), BE_SPLIT_RTFLAGS_FIXED | BE_SPLIT_RTFLAGS_ASSIGN_CERTAIN);
  EXPECT_EQ(0x90000000u, BE_Split_GetRuntimeFlags(split.get()));
  BE_Split_SubRuntimeFlags(split.get(), BE_SPLIT_RTFLAGS_ASSIGN_MASK);
  BE_Split_AddRuntimeFlags(split.get(), BE_SPLIT_RTFLAGS_ASSIGN_USER);
  EXPECT_EQ(0xD0000000u, BE_Split_GetRuntimeFlags(split.get()));
}

}  // namespace
