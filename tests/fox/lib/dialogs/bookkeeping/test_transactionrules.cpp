// The split the transaction editor's new-split row starts with: the currency of the first
// split that has one and the amount that balances the transaction in that currency.
#include <gtest/gtest.h>

#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/book/be_transaction_fns.h>

#include <dialogs/bookkeeping/ff_transactionrules.h>

#include "brindor_test_support.h"

namespace {

using brindortest::text;
using brindortest::value;
using brindortest::valueText;

// Builds a transaction from each list of amounts and currencies, asks for the balancing split and
// compares its amount, currency and account. A commodity of 0 stands for no currency.
struct TransactionrulesSplitSpec {
  const char *amount;  // NULL: no amount
  uint32_t commodity;
};

TEST(TransactionRules, TheNewSplitBalancesTheFirstCurrency) {
  constexpr uint32_t EUR = 1, USD = 2;
  // Only splits in the chosen currency count. With 10 EUR, -10 USD and 5 EUR the result is -(10 +
  // 5) = -15 EUR. A leading split without currency is passed over, so 3 without and -7 USD give 7
  // USD; if no split has a currency, those without are balanced instead, 3 giving -3.
  const struct Case {
    const char *name;
    std::vector<TransactionrulesSplitSpec> splits;
    const char *amount;
    uint32_t commodity;
  } cases[] = {
      {"one split", {{"100", EUR}}, "-100", EUR},
      {"balanced", {{"100", EUR}, {"-100", EUR}}, "0", EUR},
      {"amounts unset", {{nullptr, USD}, {nullptr, EUR}}, "0", USD},
      {"one amount unset", {{"12.5", EUR}, {nullptr, EUR}}, "-12.5", EUR},
      {"two currencies", {{"10", EUR}, {"-10", USD}, {"5", EUR}}, "-15", EUR},
      {"first without currency", {{"3", 0}, {"-7", USD}}, "7", USD},
      {"none with currency", {{"3", 0}}, "-3", 0},
      {"no splits", {}, "0", 0},
  };
  for (const Case &c : cases) {
    be::TransactionPtr t(BE_Transaction_new());
    BE_Transaction_SetSplitList(t.get(), BE_Split_List_new());
    for (const TransactionrulesSplitSpec &s : c.splits) {
      BE_SPLIT *split = BE_Split_new();
      BE_Split_SetAmount(split, value(s.amount).get());
      BE_Split_SetCommodityId(split, s.commodity);
      // Any account other than 0 will do: it lets the last check show that the new split does not
      // take over an account.
      BE_Split_SetAccountId(split, 9);
      BE_Transaction_AddSplit(t.get(), split);
    }
    be::SplitPtr made(ffBalancingSplit(t.get()));
    EXPECT_EQ(valueText(c.amount), text(BE_Split_GetAmount(made.get()))) << c.name;
    EXPECT_EQ(c.commodity, BE_Split_GetCommodityId(made.get())) << c.name;
    EXPECT_EQ(0u, BE_Split_GetAccountId(made.get())) << c.name;
  }
}

}  // namespace
