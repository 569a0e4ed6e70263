// Splits of invoice and payment transactions made from jobs.
#include "engine/lib/business/be_invoice.h"

#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include <string>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_ratesums.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>

#include "business_book_support.h"

using namespace biztest;

namespace {


// The accounts are bare numbers, as the books made here have no account table. They differ from
// one another, so the account of a split shows which role it was booked for.
constexpr uint32_t kReceivable = 10, kPayable = 20, kSellAccount = 30, kBuyAccount = 40,
                   kCostOfSales = 50, kPaymentAccount = 60, kVat19Account = 500,
                   kVat7Account = 501;
// The first two ids depend on the order in which the set-up adds the rates to a fresh book. 9 is
// not added, so looking it up has to fail.
constexpr uint32_t kVat19 = 1, kVat7 = 2, kMissingTax = 9;
constexpr uint32_t kEur = 1, kUsd = 2;
// The memo expected on a split that carries a tax sum but has no tax record to name its account.
// Such a split is booked on account 0.
constexpr const char *kUnknownTax = "Split for unknown tax";

// One item line as the tables below give it; NULL leaves a value absent.
struct Line {
  // The fields are filled by position in the case tables, so their order matters: sell comes
  // before buy, and the three accounts follow. An account of 0 means that the line has none.
  uint32_t commodity;
  SideAmounts sell;
  SideAmounts buy;
  uint32_t sellAccount = kSellAccount;
  uint32_t buyAccount = 0;
  uint32_t costOfSales = 0;
};

// Holds only pointers to the texts. A caller that builds amounts at run time has to keep the
// strings alive until the check is done.
struct ExpectedSplit {
  uint32_t account;
  uint32_t commodity;
  const char *amount;  // NULL: no amount
  const char *memo;    // NULL: no memo
};

enum class Kind { SellInvoice, BuyInvoice };

// The name becomes the end of the test's name, so it has to be unique in the table and consist of
// letters, digits or underscores.
struct InvoiceCase {
  const char *name;
  Kind kind;
  std::vector<Line> lines;
  std::vector<ExpectedSplit> splits;
};

// GoogleTest finds this by argument type and prints the case name. Without it, a failure would
// show the raw bytes of the structure.
void PrintTo(const InvoiceCase &c, std::ostream *os) { *os << c.name; }

Job jobWith(const std::vector<Line> &lines, uint32_t commodity = kEur) {
  Job job(BE_Job_new());
  BE_Job_SetCommodityId(job.get(), commodity);
  for (const Line &l : lines) {
    // newItem takes the buy side first, while Line lists the sell side first. Both have the same
    // type, so swapped arguments would compile and book the wrong amounts.
    BE_ITEM *item = newItem(l.buy, l.sell);
    BE_Item_SetCommodityId(item, l.commodity);
    BE_Item_SetSellAccountId(item, l.sellAccount);
    BE_Item_SetBuyAccountId(item, l.buyAccount);
    BE_Item_SetCostOfSalesAccountId(item, l.costOfSales);
    BE_Job_AddItem(job.get(), item);
  }
  return job;
}

// The id is set up front because each split has to carry the id of its transaction, which
// expectSplits compares.
Transaction newTransaction(uint32_t id) {
  Transaction t(BE_Transaction_new());
  BE_Transaction_SetId(t.get(), id);
  return t;
}

// The order of the splits is part of the expectation. The list must exist even when no split is
// expected, as for a job without items. The count is asserted before the walk, so the loop does
// not run past the end of the list.
void expectSplits(const BE_TRANSACTION *t, const std::vector<ExpectedSplit> &expected) {
  const BE_SPLIT_LIST *splits = BE_Transaction_GetSplitList(t);
  ASSERT_NE(nullptr, splits);
  ASSERT_EQ(expected.size(), BE_Split_List_GetCount(splits));
  const BE_SPLIT *split = BE_Split_List_First(splits);
  for (size_t i = 0; i < expected.size(); i++, split = BE_Split_List_Next(split)) {
    const ExpectedSplit &e = expected[i];
    EXPECT_EQ(e.account, BE_Split_GetAccountId(split)) << "split " << i + 1;
    EXPECT_EQ(e.commodity, BE_Split_GetCommodityId(split)) << "split " << i + 1;
    // Amounts are compared as numbers, so "3.50" matches 3.5. A null expectation demands that the
    // amount is absent, which is not the same as "0".
    EXPECT_TRUE(equals(BE_Split_GetAmount(split), e.amount))
        << "split " << i + 1 << ": " << text(BE_Split_GetAmount(split));
    EXPECT_STREQ(e.memo, BE_Split_GetMemo(split)) << "split " << i + 1;
    EXPECT_EQ(BE_Transaction_GetId(t), BE_Split_GetTransactionId(split));
  }
}

// Every commodity's amounts add up to zero.
void expectBalanced(const BE_TRANSACTION *t) {
  // Sums are taken per commodity because amounts in different currencies cannot offset each other.
  // In SellTwoCurrencies that gives 119 - 100 - 19 = 0 and 53.50 - 50 - 3.50 = 0.
  uint32_t commodities[8];
  const int n = BE_Transaction_SampleCommodities(t, commodities, 8);
  for (int i = 0; i < n; i++) {
    Value sum(BE_Transaction_CalculateSum(t, commodities[i]));
    ASSERT_NE(nullptr, sum);
    EXPECT_TRUE(STV_Value_IsZero(sum.get())) << "commodity " << commodities[i] << ": " << text(sum.get());
  }
}

// A book whose tax table holds VAT 19 (id 1) and VAT 7 (id 2) with their accounts.
class InvoiceBook : public BookTest {
protected:
  // VAT 19 has to be added first so that the ids match kVat19 and kVat7. The base set-up starts
  // the engine that createBook needs.
  void SetUp() override {
    BookTest::SetUp();
    createBook({BE_BOOK_TABLE_TYPE_TAX});
    addTax("VAT 19", "19", kVat19Account);
    addTax("VAT 7", "7", kVat7Account);
  }
  void addTax(const char *name, const char *rate, uint32_t accountId) {
    be::TaxPtr tax(BE_Tax_new());
    BE_Tax_SetName(tax.get(), name);
    Value amount = value(rate);
    BE_Tax_SetAmount(tax.get(), amount.get());
    BE_Tax_SetAccountId(tax.get(), accountId);
    ASSERT_EQ(0, BE_Book_AddTax(book(), BE_BOOK_TABLE_TYPE_TAX, tax.get(), 1));
  }
};

class InvoiceSplits : public InvoiceBook, public ::testing::WithParamInterface<InvoiceCase> {};

TEST_P(InvoiceSplits, SplitsPerCurrencyItemAndRateBalanceInEveryCommodity) {
  const InvoiceCase &c = GetParam();
  Job job = jobWith(c.lines);
  Transaction t = newTransaction(77);
  // The kind selects both the function and the account for the gross: receivable when selling,
  // payable when buying. The signs are opposite as well, with 119 booked on the receivable but
  // -119 on the payable.
  const int rv = c.kind == Kind::SellInvoice
                     ? BE_Transaction4SellInvoice(book(), job.get(), t.get(), kReceivable)
                     : BE_Transaction4BuyInvoice(book(), job.get(), t.get(), kPayable);
  EXPECT_EQ(0, rv);
  expectSplits(t.get(), c.splits);
  expectBalanced(t.get());
}

// Splits are expected in a fixed order: the gross per currency, then the item accounts, then the
// taxes. A net of 100 with 19 tax gives 119 on the receivable, -100 on the sell account and -19 on
// the tax account. Cost of sales takes the buy price, 60 on account 50 and -60 on account 40, and
// is left out when the line has no buy account. A missing price still gives a gross of 0, but a
// sell split without an amount.
const InvoiceCase kInvoiceCases[] = {
    {"SellPriceWithTax",
     Kind::SellInvoice,
     {{kEur, {kVat19, "100", "19"}, {}}},
     {{kReceivable, kEur, "119", nullptr}, {kSellAccount, kEur, "-100", nullptr},
      {kVat19Account, kEur, "-19", nullptr}}},
    {"SellWithoutTax",
     Kind::SellInvoice,
     {{kEur, {0, "100", nullptr}, {}}},
     {{kReceivable, kEur, "100", nullptr}, {kSellAccount, kEur, "-100", nullptr}}},
    {"SellMovesCostOfSales",
     Kind::SellInvoice,
     {{kEur, {0, "100", nullptr}, {0, "60", nullptr}, kSellAccount, kBuyAccount, kCostOfSales}},
     {{kReceivable, kEur, "100", nullptr}, {kSellAccount, kEur, "-100", nullptr},
      {kCostOfSales, kEur, "60", nullptr}, {kBuyAccount, kEur, "-60", nullptr}}},
    {"SellCostOfSalesNeedsBuyAccount",
     Kind::SellInvoice,
     {{kEur, {0, "100", nullptr}, {0, "60", nullptr}, kSellAccount, 0, kCostOfSales}},
     {{kReceivable, kEur, "100", nullptr}, {kSellAccount, kEur, "-100", nullptr}}},
    {"SellUnknownTax",
     Kind::SellInvoice,
     {{kEur, {kMissingTax, "100", "19"}, {}}},
     {{kReceivable, kEur, "119", nullptr}, {kSellAccount, kEur, "-100", nullptr},
      {0, kEur, "-19", kUnknownTax}}},
    // The tax sum is in the receivable split, so it gets its counter split without tax id.
    {"SellTaxSumWithoutTaxId",
     Kind::SellInvoice,
     {{kEur, {0, "100", "19"}, {}}},
     {{kReceivable, kEur, "119", nullptr}, {kSellAccount, kEur, "-100", nullptr},
      {0, kEur, "-19", kUnknownTax}}},
    {"SellZeroTaxSumWithoutTaxId",
     Kind::SellInvoice,
     {{kEur, {0, "100", "0"}, {}}},
     {{kReceivable, kEur, "100", nullptr}, {kSellAccount, kEur, "-100", nullptr}}},
    {"SellAbsentValues",
     Kind::SellInvoice,
     {{kEur, {kVat19, nullptr, nullptr}, {}}},
     // A tax of nothing books no split of 0.00.
     {{kReceivable, kEur, "0", nullptr}, {kSellAccount, kEur, nullptr, nullptr}}},
    {"SellTwoCurrencies",
     Kind::SellInvoice,
     {{kEur, {kVat19, "100", "19"}, {}}, {kUsd, {kVat7, "50", "3.50"}, {}}},
     {{kReceivable, kEur, "119", nullptr}, {kReceivable, kUsd, "53.50", nullptr},
      {kSellAccount, kEur, "-100", nullptr}, {kSellAccount, kUsd, "-50", nullptr},
      {kVat19Account, kEur, "-19", nullptr}, {kVat7Account, kUsd, "-3.50", nullptr}}},
    {"SellTwoCurrenciesMissingTaxId",
     Kind::SellInvoice,
     {{kEur, {0, "100", "19"}, {}}, {kUsd, {kVat7, "50", "3.50"}, {}}},
     {{kReceivable, kEur, "119", nullptr}, {kReceivable, kUsd, "53.50", nullptr},
      {kSellAccount, kEur, "-100", nullptr}, {kSellAccount, kUsd, "-50", nullptr},
      {0, kEur, "-19", kUnknownTax}, {kVat7Account, kUsd, "-3.50", nullptr}}},
    {"SellEmptyJob", Kind::SellInvoice, {}, {}},
    {"BuyPriceWithTax",
     Kind::BuyInvoice,
     {{kEur, {}, {kVat19, "100", "19"}, 0, kBuyAccount}},
     {{kPayable, kEur, "-119", nullptr}, {kBuyAccount, kEur, "100", nullptr},
      {kVat19Account, kEur, "19", nullptr}}},
    {"BuyNeverMovesCostOfSales",
     Kind::BuyInvoice,
     {{kEur, {}, {0, "100", nullptr}, 0, kBuyAccount, kCostOfSales}},
     {{kPayable, kEur, "-100", nullptr}, {kBuyAccount, kEur, "100", nullptr}}},
    {"BuyUnknownTax",
     Kind::BuyInvoice,
     {{kEur, {}, {kMissingTax, "100", "19"}, 0, kBuyAccount}},
     {{kPayable, kEur, "-119", nullptr}, {kBuyAccount, kEur, "100", nullptr},
      {0, kEur, "19", kUnknownTax}}},
    {"BuyTaxSumWithoutTaxId",
     Kind::BuyInvoice,
     {{kEur, {}, {0, "100", "19"}, 0, kBuyAccount}},
     {{kPayable, kEur, "-119", nullptr}, {kBuyAccount, kEur, "100", nullptr},
      {0, kEur, "19", kUnknownTax}}},
    {"BuyTwoCurrencies",
     Kind::BuyInvoice,
     {{kUsd, {}, {kVat7, "10", "0.70"}, 0, kBuyAccount}, {kEur, {}, {0, "5", "1"}, 0, kBuyAccount}},
     {{kPayable, kUsd, "-10.70", nullptr}, {kPayable, kEur, "-6", nullptr},
      {kBuyAccount, kUsd, "10", nullptr}, {kBuyAccount, kEur, "5", nullptr},
      {kVat7Account, kUsd, "0.70", nullptr}, {0, kEur, "1", kUnknownTax}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, InvoiceSplits, ::testing::ValuesIn(kInvoiceCases),
                         [](const auto &info) { return std::string(info.param.name); });

// An unknown tax is not a failure: the call returns 0 and the split goes to account 0. The log
// entry is what makes the case visible, and it must appear exactly once for the one affected line.
TEST_F(InvoiceBook, UnknownTaxIsLogged) {
  Job job = jobWith({{kEur, {kMissingTax, "100", "19"}, {}}});
  Transaction t = newTransaction(1);
  LogCapture log;
  EXPECT_EQ(0, BE_Transaction4SellInvoice(book(), job.get(), t.get(), kReceivable));
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "Tax not found"));
}

// Unlike the invoice, the payment is not divided by currency. The lines add up as plain numbers,
// 119 + 59.50 = 178.50, and the total is booked in the job's own commodity even though the second
// line is in another.
TEST_F(InvoiceBook, SellPaymentMovesTheTotalFromReceivableToPayment) {
  Job job = jobWith({{kEur, {kVat19, "100", "19"}, {}}, {kUsd, {kVat19, "50", "9.50"}, {}}}, kEur);
  Transaction t = newTransaction(5);
  EXPECT_EQ(0, BE_Transaction4SellPayment(book(), job.get(), t.get(), kReceivable, kPaymentAccount));
  expectSplits(t.get(), {{kPaymentAccount, kEur, "178.50", nullptr}, {kReceivable, kEur, "-178.50", nullptr}});
  expectBalanced(t.get());
}

// The payment reverses the sign the invoice put on the payable. An invoice over 100 plus 19 tax
// books -119 there, and 119 here brings the account back to zero.
TEST_F(InvoiceBook, BuyPaymentMovesTheTotalFromPaymentToPayable) {
  Job job = jobWith({{kUsd, {}, {0, "100", "19"}, 0, kBuyAccount}}, kUsd);
  Transaction t = newTransaction(6);
  EXPECT_EQ(0, BE_Transaction4BuyPayment(book(), job.get(), t.get(), kPayable, kPaymentAccount));
  expectSplits(t.get(), {{kPayable, kUsd, "119", nullptr}, {kPaymentAccount, kUsd, "-119", nullptr}});
}

// A job without items still yields two splits with an amount of 0, whereas an invoice for such a
// job yields none. The commodity comes from the job, which jobWith sets to kEur by default.
TEST_F(InvoiceBook, PaymentOfEmptyJobIsZero) {
  Job job = jobWith({});
  Transaction t = newTransaction(6);
  EXPECT_EQ(0, BE_Transaction4BuyPayment(book(), job.get(), t.get(), kPayable, kPaymentAccount));
  expectSplits(t.get(), {{kPayable, kEur, "0", nullptr}, {kPaymentAccount, kEur, "0", nullptr}});
}

// Tax per rate, rounded once: 19 % lines of net 10.05, 84.03 (typed as gross 100) and
// 3 × 0.03, 7 % lines of 0.07 and 33.33. Each line's own tax sum (1.91, 15.97, 0.01 each,
// 0.00, 2.33) adds up to 20.24; per rate 19 % of 94.17 = 17.8923 gives 17.89 and 7 % of
// 33.40 = 2.338 gives 2.34: tax 20.23, gross 127.57 + 20.23 = 147.80. In a currency whose
// smallest unit is 1 the lines are 1005, 8403, 3 × 3, 7 and 3333: 19 % of 9417 = 1789.23
// gives 1789, 7 % of 3340 = 233.8 gives 234 (the lines' own taxes 191, 1597, 1 each, 0 and
// 233 would add up to 2024). A stored unit of 100 is no unit: the cents are kept.
class InvoiceRates : public InvoiceBook {
protected:
  // Calls the set-up of BookTest rather than that of InvoiceBook, which would already have created
  // a book without the commodity table. The rates therefore have to be added again here, in the
  // same order, to get the ids 1 and 2.
  void SetUp() override {
    BookTest::SetUp();
    createBook({BE_BOOK_TABLE_TYPE_TAX, BE_BOOK_TABLE_TYPE_COMMODITY});
    addTax("VAT 19", "19", kVat19Account);
    addTax("VAT 7", "7", kVat7Account);
  }
  // The unit is the step that amounts in this currency are rounded to. The book assigns the id
  // while adding, so it can only be read afterwards.
  uint32_t addCurrency(const char *code, const char *unit) {
    be::CommodityPtr c(BE_Commodity_new());
    BE_Commodity_SetCode(c.get(), code);
    Value v = value(unit);
    BE_Commodity_SetSmallestUnit(c.get(), v.get());
    EXPECT_EQ(0, BE_Book_AddCommodity(book(), BE_BOOK_TABLE_TYPE_COMMODITY, c.get(), 1));
    return BE_Commodity_GetId(c.get());
  }
};

TEST_F(InvoiceRates, TaxIsComputedPerRateOnceAndBookedSo) {
  // The lines in the last case carry tax sums of 0, yet tax is expected. It therefore has to come
  // from the net and the rate, not from the lines: 19 % of 94.08 = 17.8752 gives 17.88 and 7 % of
  // 33.40 = 2.338 gives 2.34, together 20.22. With the net of 127.48 the gross is 147.70.
  const struct {
    const char *unit;
    std::vector<SideAmounts> lines;
    const char *net19, *tax19, *net7, *tax7, *tax, *gross;
  } cases[] = {
      {"0.01",
       {{kVat19, "10.05", "1.91"}, {kVat19, "84.03", "15.97"}, {kVat19, "0.03", "0.01"}, {kVat19, "0.03", "0.01"},
        {kVat19, "0.03", "0.01"}, {kVat7, "0.07", "0"}, {kVat7, "33.33", "2.33"}},
       "94.17", "17.89", "33.40", "2.34", "20.23", "147.80"},
      {"1",
       {{kVat19, "1005", "191"}, {kVat19, "8403", "1597"}, {kVat19, "3", "1"}, {kVat19, "3", "1"},
        {kVat19, "3", "1"}, {kVat7, "7", "0"}, {kVat7, "3333", "233"}},
       "9417", "1789", "3340", "234", "2023", "14780"},
      {"100",
       {{kVat19, "10.05", "0"}, {kVat19, "84.03", "0"}, {kVat7, "33.40", "0"}},
       "94.08", "17.88", "33.40", "2.34", "20.22", "147.70"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.unit);
    // The cases share one book, so each adds a currency of its own, using the unit's text as its
    // code.
    const uint32_t currency = addCurrency(c.unit, c.unit);
    Job job(BE_Job_new());
    // The items get no commodity of their own, yet the splits are expected in this currency. The
    // job's commodity, and with it the rounding step, has to apply to them.
    BE_Job_SetCommodityId(job.get(), currency);
    for (const SideAmounts &line : c.lines) {
      BE_ITEM *item = newItem({}, line);
      BE_Item_SetSellAccountId(item, kSellAccount);
      BE_Job_AddItem(job.get(), item);
    }
    be::RateSumsPtr sums(BE_RateSums_new());
    ASSERT_EQ(0, BE_Book_CalcJobRateSums(book(), job.get(), 0, sums.get()));
    // Lines with the same tax id are merged, so the seven lines of the first case leave two
    // entries. The checks below rely on 19 % being at index 0 and 7 % at index 1.
    ASSERT_EQ(2, BE_RateSums_GetCount(sums.get()));
    EXPECT_EQ(kVat19, BE_RateSums_GetTaxId(sums.get(), 0));
    EXPECT_TRUE(equals(BE_RateSums_GetNet(sums.get(), 0), c.net19)) << text(BE_RateSums_GetNet(sums.get(), 0));
    EXPECT_TRUE(equals(BE_RateSums_GetTax(sums.get(), 0), c.tax19)) << text(BE_RateSums_GetTax(sums.get(), 0));
    EXPECT_EQ(kVat7, BE_RateSums_GetTaxId(sums.get(), 1));
    EXPECT_TRUE(equals(BE_RateSums_GetNet(sums.get(), 1), c.net7)) << text(BE_RateSums_GetNet(sums.get(), 1));
    EXPECT_TRUE(equals(BE_RateSums_GetTax(sums.get(), 1), c.tax7)) << text(BE_RateSums_GetTax(sums.get(), 1));
    EXPECT_TRUE(equals(BE_RateSums_GetTotalTax(sums.get()), c.tax)) << text(BE_RateSums_GetTotalTax(sums.get()));
    EXPECT_TRUE(equals(BE_RateSums_GetTotalGross(sums.get()), c.gross))
        << text(BE_RateSums_GetTotalGross(sums.get()));

    // The booked invoice: the gross on the receivable, each line's net, each rate's tax once.
    Transaction invoice = newTransaction(80);
    ASSERT_EQ(0, BE_Transaction4SellInvoice(book(), job.get(), invoice.get(), kReceivable));
    // For the first case this makes ten splits: the gross, seven nets and two taxes. They balance
    // because the rounded tax is used on both sides: 147.80 - 127.57 - 17.89 - 2.34 = 0.
    std::vector<ExpectedSplit> splits{{kReceivable, currency, c.gross, nullptr}};
    // The negated texts are complete before any pointer to them is taken. Adding to the vector
    // later could move the strings and leave the pointers in splits dangling, and so would looping
    // over copies instead of references.
    std::vector<std::string> negated;
    for (const SideAmounts &line : c.lines) negated.push_back(std::string("-") + line.price);
    for (const std::string &net : negated) splits.push_back({kSellAccount, currency, net.c_str(), nullptr});
    const std::string tax19 = std::string("-") + c.tax19, tax7 = std::string("-") + c.tax7;
    splits.push_back({kVat19Account, currency, tax19.c_str(), nullptr});
    splits.push_back({kVat7Account, currency, tax7.c_str(), nullptr});
    expectSplits(invoice.get(), splits);
    expectBalanced(invoice.get());

    // Its payment moves the same gross.
    Transaction payment = newTransaction(81);
    ASSERT_EQ(0, BE_Transaction4SellPayment(book(), job.get(), payment.get(), kReceivable, kPaymentAccount));
    // Kept in a named string, because the expectation stores only a pointer to the text.
    const std::string paid = std::string("-") + c.gross;
    expectSplits(payment.get(), {{kPaymentAccount, currency, c.gross, nullptr}, {kReceivable, currency, paid.c_str(), nullptr}});
  }
}

class InvoiceWithoutTaxTable : public BookTest {};

TEST_F(InvoiceWithoutTaxTable, UnreadableTaxesFailBeforeAnySplit) {
  // Only the table of id counters is created, so the taxes cannot be read at all. That differs
  // from an unknown tax id, which is merely logged.
  createBook({});
  Job job = jobWith({{kEur, {kVat19, "100", "19"}, {}}});
  Transaction t = newTransaction(1);
  // Both calls have to return a negative code. They share one transaction, so the check below
  // shows that neither left a split behind before failing.
  EXPECT_GT(0, BE_Transaction4SellInvoice(book(), job.get(), t.get(), kReceivable));
  EXPECT_GT(0, BE_Transaction4BuyInvoice(book(), job.get(), t.get(), kPayable));
  const BE_SPLIT_LIST *splits = BE_Transaction_GetSplitList(t.get());
  EXPECT_TRUE(splits == nullptr || BE_Split_List_GetCount(splits) == 0);
}

}  // namespace
