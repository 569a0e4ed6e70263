// Display paths and lookups of taxes and items, the item unit converters, and the sums of an
// item line derived from one another by its tax.
#include <engine/lib/book/be_commodity_fns.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_tax.h>
#include <engine/lib/book/be_tax_fns.h>
#include <velkano/error.h>

#include <gtest/gtest.h>

#include "business_test_support.h"

using namespace biztest;

namespace {

struct TaxPathCase {
  const char *name;
  const char *code;
  uint32_t id;
  const char *path;
};

class TaxPath : public ::testing::TestWithParam<TaxPathCase> {};

// An empty name counts as no name, so the code takes its place. An id other than 0 follows in
// brackets, and its leading blank stays even when there is neither name nor code, as in " [7]".
TEST_P(TaxPath, NameElseCodeThenId) {
  const TaxPathCase &c = GetParam();
  be::TaxPtr tax(BE_Tax_new());
  BE_Tax_SetName(tax.get(), c.name);
  BE_Tax_SetCode(tax.get(), c.code);
  BE_Tax_SetId(tax.get(), c.id);
  // The text already in the buffer shows that the path is appended and does not replace what is
  // there.
  Buffer b = newBuffer("pre:");
  EXPECT_EQ(0, BE_Tax_PathToBuffer(tax.get(), b.get()));
  EXPECT_EQ(std::string("pre:") + c.path, text(b.get()));
}

INSTANTIATE_TEST_SUITE_P(Cases, TaxPath,
                         ::testing::Values(TaxPathCase{"VAT 19", "V19", 3, "VAT 19 [3]"},
                                           TaxPathCase{"VAT 19", nullptr, 0, "VAT 19"},
                                           TaxPathCase{"", "V19", 3, "V19 [3]"},
                                           TaxPathCase{nullptr, nullptr, 7, " [7]"},
                                           TaxPathCase{nullptr, "", 0, ""}));

// A unit above 0 and up to 1 rounds to its multiples: 1.025 / 0.05 = 20.5 goes up to 21, which is
// 1.05, while 1.024 / 0.05 = 20.48 goes down to 20, which is 1. With no unit, or one of 0, -1 or
// 100, the value is rounded to hundredths, so 19 with the unit 100 stays 19 instead of becoming 0.
TEST(TaxSums, RoundingGoesHalfAwayFromZero) {
  const struct {
    const char *value, *unit, *rounded;
  } cases[] = {{"0.125", nullptr, "0.13"}, {"-0.125", nullptr, "-0.13"}, {"0.124", "0", "0.12"},
               {"1.025", "0.05", "1.05"},  {"1.024", "0.05", "1"},       {"7.5", "1", "8"},
               {"0.125", "-1", "0.13"},    {"0.125", "100", "0.13"},   {"19", "100", "19"},
               {"7.5", "1.5", "7.5"}};
  for (const auto &c : cases) {
    Value v = value(c.value);
    // The value is rounded in place. The temporary unit lives until the end of this statement, so
    // its pointer holds for the call.
    BE_Tax_RoundToUnit(v.get(), value(c.unit).get());
    EXPECT_EQ(brindortest::valueText(c.rounded), text(v.get())) << c.value << " " << (c.unit ? c.unit : "-");
  }
}

// A smallest unit is a positive amount not above 1; none (NULL, zero) is no smallest unit.
TEST(TaxSums, SmallestUnitIsAnAmountNotAboveOne) {
  const struct {
    const char *unit;
    int valid;
  } cases[] = {{"0.01", 1}, {"1", 1},  {"0.05", 1},    {"0.001", 1}, {nullptr, 0},
               {"0", 0},    {"100", 0}, {"1.01", 0}, {"-0.01", 0},  {"10", 0}};
  for (const auto &c : cases)
    EXPECT_EQ(c.valid, BE_Commodity_IsValidSmallestUnit(value(c.unit).get())) << (c.unit ? c.unit : "none");
}

// One sum entered, the others derived: rounded to the unit, the tax sum taking the rest of a
// total, and what a tax cannot derive left as it was.
TEST(TaxSums, EachSumFollowsFromTheOthersByTheTax) {
  // Tells which sum a row enters, and so which of the three functions the loop calls.
  enum From { NET, TAX, TOTAL };
  // A total of 10 at 19 % gives 10 / 1.19 = 8.403, rounded to 8.40, and the tax sum takes the
  // rest, 1.60, so both add up to the total again. With the unit 0.05, a total of 33.33 gives a
  // net of 28.00 and a tax sum of 5.33, which is no multiple of the unit because it is the rest. A
  // rate of -100 makes the divisor 1 - 1 = 0, so the call fails and leaves both sums. A rate of 0
  // cannot give a net from a tax sum, so the net stays 40.
  const struct {
    int type;             // -2: no tax
    const char *amount;   // the tax's rate or fixed sum; NULL: none
    const char *unit;
    From from;
    const char *entered;
    const char *net, *taxSum;  // after the derivation (net and tax sum start at 40 and 7)
    int rv;
  } cases[] = {
      {BE_Tax_Type_PercentualAmount, "19", nullptr, NET, "100", "100", "19", 0},
      {BE_Tax_Type_PercentualAmount, "19", nullptr, TOTAL, "119", "100", "19", 0},
      {BE_Tax_Type_PercentualAmount, "19", nullptr, TAX, "19", "100", "19", 0},
      {BE_Tax_Type_PercentualAmount, "19", nullptr, TOTAL, "10", "8.4", "1.6", 0},
      {BE_Tax_Type_PercentualAmount, "19", "0.05", TOTAL, "33.33", "28", "5.33", 0},
      {BE_Tax_Type_PercentualAmount, "19", "0.05", NET, "10.10", "10.10", "1.9", 0},
      // A stored denominator 100 is no unit: the tax keeps its cents.
      {BE_Tax_Type_PercentualAmount, "19", "100", NET, "10.05", "10.05", "1.91", 0},
      {BE_Tax_Type_PercentualAmount, "19", "100", TOTAL, "119", "100", "19", 0},
      {BE_Tax_Type_PercentualAmount, "7", "100", TAX, "0.0049", "0.07", "0.0049", 0},
      {BE_Tax_Type_PercentualAmount, "19", "1", NET, "10.05", "10.05", "2", 0},
      {BE_Tax_Type_PercentualAmount, "0", nullptr, TAX, "3", "40", "3", 0},
      {BE_Tax_Type_PercentualAmount, nullptr, nullptr, NET, "50", "50", "7", 0},
      {BE_Tax_Type_PercentualAmount, "-100", nullptr, TOTAL, "50", "40", "7", VELK_ERROR_INVALID},
      {BE_Tax_Type_FixedAmount, "5", nullptr, NET, "100", "100", "5", 0},
      {BE_Tax_Type_FixedAmount, "5", nullptr, TOTAL, "100", "95", "5", 0},
      {BE_Tax_Type_FixedAmount, nullptr, nullptr, NET, "100", "100", "0", 0},
      {-2, nullptr, nullptr, NET, "40", "40", "0", 0},
      {-2, nullptr, nullptr, TOTAL, "50", "50", "0", 0},
  };
  // The rows have no names, so a failure prints this number, counted from 1.
  int row = 0;
  for (const auto &c : cases) {
    row++;
    // Type -2 leaves the pointer null, and the functions are called with that: the tax sum becomes
    // 0 and a total is all net.
    be::TaxPtr tax(c.type == -2 ? nullptr : BE_Tax_new());
    if (tax) {
      BE_Tax_SetType(tax.get(), c.type);
      BE_Tax_SetAmount(tax.get(), value(c.amount).get());
    }
    // 40 and 7 are start values no derivation in the table yields, so a row that expects one of
    // them shows that the sum was left alone.
    Value net = value("40");
    Value taxSum = value("7");
    Value entered = value(c.entered);
    Value unit = value(c.unit);
    int rv = 0;
    if (c.from == NET) {
      net = value(c.entered);
      // The net is the input here and the tax sum is written; the next branch works the other way
      // round.
      BE_Tax_CalcFromNetSum(tax.get(), unit.get(), net.get(), taxSum.get());
    } else if (c.from == TAX) {
      taxSum = value(c.entered);
      BE_Tax_CalcFromTaxSum(tax.get(), unit.get(), net.get(), taxSum.get());
    } else {
      // This is the one call of the three whose result is checked; for the others rv stays 0, as
      // their rows expect.
      rv = BE_Tax_CalcFromTotal(tax.get(), unit.get(), net.get(), taxSum.get(), entered.get());
    }
    EXPECT_EQ(c.rv, rv) << row;
    EXPECT_EQ(brindortest::valueText(c.net), text(net.get())) << row;
    EXPECT_EQ(brindortest::valueText(c.taxSum), text(taxSum.get())) << row;
  }
}

// The search text is compared with the start of each path, such as "VAT 19 [1]". An empty text
// therefore finds the first tax, or nothing in an empty list.
TEST(TaxLookup, PrefixIgnoringCaseFirstInListOrder) {
  be::TaxListPtr list(BE_Tax_List_new());
  EXPECT_EQ(nullptr, BE_Tax_List_GetByPath(list.get(), ""));
  BE_TAX *full = BE_Tax_new();
  BE_Tax_SetName(full, "VAT 19");
  BE_Tax_SetId(full, 1);
  BE_TAX *reduced = BE_Tax_new();
  BE_Tax_SetName(reduced, "VAT 7");
  BE_Tax_SetId(reduced, 2);
  BE_Tax_List_Add(full, list.get());
  BE_Tax_List_Add(reduced, list.get());
  EXPECT_EQ(full, BE_Tax_List_GetByPath(list.get(), ""));
  EXPECT_EQ(full, BE_Tax_List_GetByPath(list.get(), "vat"));
  EXPECT_EQ(reduced, BE_Tax_List_GetByPath(list.get(), "VAT 7 [2]"));
  // The id is part of the compared path, so a wrong id finds nothing although the name fits.
  EXPECT_EQ(nullptr, BE_Tax_List_GetByPath(list.get(), "VAT 7 [3]"));
}

struct ItemPathCase {
  const char *code;
  uint32_t id;
  const char *path;
};

class ItemPath : public ::testing::TestWithParam<ItemPathCase> {};

// An item shows its code and id. Unlike a tax, it does not fall back on another field: without a
// code the name is still left out.
TEST_P(ItemPath, CodeThenId) {
  const ItemPathCase &c = GetParam();
  be::ItemPtr item(BE_Item_new());
  BE_Item_SetCode(item.get(), c.code);
  BE_Item_SetName(item.get(), "never shown");
  BE_Item_SetId(item.get(), c.id);
  Buffer b = newBuffer("pre:");
  EXPECT_EQ(0, BE_Item_PathToBuffer(item.get(), b.get()));
  EXPECT_EQ(std::string("pre:") + c.path, text(b.get()));
}

INSTANTIATE_TEST_SUITE_P(Cases, ItemPath,
                         ::testing::Values(ItemPathCase{"A-100", 12, "A-100 [12]"},
                                           ItemPathCase{"A-100", 0, "A-100"},
                                           ItemPathCase{nullptr, 12, " [12]"},
                                           ItemPathCase{"", 0, ""}));

// "A-100" is added before "A-1" so that a short prefix fits both and the list order decides. One
// item has just an order number and the other just an EAN, which gives the null lookups a single
// match each.
class ItemLookup : public ::testing::Test {
protected:
  void SetUp() override {
    a100 = add("A-100", 12, "X1", nullptr);
    a1 = add("A-1", 3, nullptr, "4006381333931");
  }
  // The list holds the item; the returned pointer is for comparing identity and is good while the
  // list lives.
  BE_ITEM *add(const char *code, uint32_t id, const char *orderNumber, const char *ean) {
    BE_ITEM *item = BE_Item_new();
    BE_Item_SetCode(item, code);
    BE_Item_SetId(item, id);
    BE_Item_SetOrderNumber(item, orderNumber);
    BE_Item_SetEanCode(item, ean);
    BE_Item_List_Add(item, list.get());
    return item;
  }
  be::ItemListPtr list{BE_Item_List_new()};
  BE_ITEM *a100 = nullptr, *a1 = nullptr;
};

// "a-1" is the whole code of the second item, yet it finds "A-100", which also starts with it and
// stands first. Adding " [" ends the code and so reaches "A-1 [3]".
TEST_F(ItemLookup, ByPathTakesFirstPrefixMatch) {
  EXPECT_EQ(a100, BE_Item_List_GetByPath(list.get(), "a-1"));
  EXPECT_EQ(a100, BE_Item_List_GetByPath(list.get(), ""));
  EXPECT_EQ(a1, BE_Item_List_GetByPath(list.get(), "A-1 ["));
  EXPECT_EQ(nullptr, BE_Item_List_GetByPath(list.get(), "B"));
}

// Null finds the first item whose field is unset: a1 has no order number, a100 no EAN.
TEST_F(ItemLookup, ByOrderNumberAndEanIgnoringCaseWithNullMatchingNull) {
  EXPECT_EQ(a100, BE_Item_List_GetByOrderNumber(list.get(), "x1"));
  EXPECT_EQ(a1, BE_Item_List_GetByOrderNumber(list.get(), nullptr));
  EXPECT_EQ(nullptr, BE_Item_List_GetByOrderNumber(list.get(), "X2"));
  EXPECT_EQ(a1, BE_Item_List_GetByEanCode(list.get(), "4006381333931"));
  EXPECT_EQ(a100, BE_Item_List_GetByEanCode(list.get(), nullptr));
}

TEST(ItemLookupEmpty, EmptyListFindsNothing) {
  be::ItemListPtr list(BE_Item_List_new());
  EXPECT_EQ(nullptr, BE_Item_List_GetByPath(list.get(), ""));
}

// The position of a text is the number of its unit, so the loop pins the numbers 0 to 7 as well as
// the spelling. An unknown, empty or null text gives -1, and -1 turned back into text gives
// "unknown".
TEST(ItemUnits, EightTextsOnlyIgnoringCase) {
  const char *texts[] = {"none",         "liters",      "grammes", "meters",
                         "squareMeters", "cubicMeters", "minutes", "hours"};
  for (int v = 0; v < 8; v++) {
    EXPECT_STREQ(texts[v], BE_Item_Units_toString(v));
    EXPECT_EQ(v, BE_Item_Units_fromString(texts[v]));
  }
  EXPECT_EQ(4, BE_Item_Units_fromString("SQUAREMETERS"));
  EXPECT_EQ(-1, BE_Item_Units_fromString("square meters"));
  EXPECT_EQ(-1, BE_Item_Units_fromString(""));
  EXPECT_EQ(-1, BE_Item_Units_fromString(nullptr));
  EXPECT_EQ(-1, BE_Item_Units_fromString("km"));
  for (int v : {8, 9, -1}) EXPECT_STREQ("unknown", BE_Item_Units_toString(v));
}

}  // namespace
