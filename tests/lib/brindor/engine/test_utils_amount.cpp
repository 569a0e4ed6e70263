// Amounts typed with a currency: splitting, reading and writing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <engine/be_utils.h>
#include <engine/lib/book/be_commodity.h>
#include <strovia/value.h>
#include <velkano/error.h>

#include "brindor_test_support.h"

using namespace brindortest;

namespace {

using CommodityListPtr = be::CommodityListPtr;

// Writes the value into a fresh buffer with STV_Value_toString and returns its text, so that
// expected values in the tables can be plain strings. They must use the form this yields: a
// decimal point and no padding, so "12.50" is expected as "12.5" and "0,25" as "0.25".
std::string valueText(const STV_VALUE *value) {
  Buffer buf = newBuffer();
  STV_Value_toString(value, buf.get());
  return text(buf);
}

// Input and the two expected parts. An empty number or unit means that nothing is appended to that
// buffer.
struct SplitCase {
  const char *text;
  const char *number;
  const char *unit;
};

class UtilsParseValueAndUnits : public ::testing::TestWithParam<SplitCase> {};

TEST_P(UtilsParseValueAndUnits, SplitsNumberAndUnitAndAppendsThem) {
  const SplitCase &c = GetParam();
  // The buffers start with different marks, so the comparison shows that the call appends instead
  // of overwriting and does not swap the two parts. For "EUR" the number buffer must still hold
  // just "n:" while the other ends as "u:EUR".
  Buffer number = newBuffer("n:");
  Buffer unit = newBuffer("u:");
  EXPECT_EQ(BE_Utils_ParseValueAndUnits(c.text, number.get(), unit.get()), 0);
  EXPECT_EQ(text(number), std::string("n:") + c.number);
  EXPECT_EQ(text(unit), std::string("u:") + c.unit);
}

// The unit may stand on either side of the number, with or without a blank. Outer blanks go and
// inner runs shrink to one: "  -3.5 \t US   Dollar  " gives "-3.5" and "US Dollar". When the unit
// came first, text after the number is dropped, as in "EUR 12,50 and more". A missing part, or
// both, is still a success here.
INSTANTIATE_TEST_SUITE_P(
    Cases, UtilsParseValueAndUnits,
    ::testing::Values(SplitCase{"12,50 EUR", "12,50", "EUR"}, SplitCase{"EUR 12,50", "12,50", "EUR"},
                      SplitCase{"EUR12,50", "12,50", "EUR"}, SplitCase{"  -3.5 \t US   Dollar  ", "-3.5", "US Dollar"},
                      SplitCase{"+7", "+7", ""}, SplitCase{"EUR 12,50 and more", "12,50", "EUR"},
                      SplitCase{"EUR", "", "EUR"}, SplitCase{"", "", ""},
                      // A number beginning with its decimal mark stays one number.
                      SplitCase{".5 EUR", ".5", "EUR"}, SplitCase{",5EUR", ",5", "EUR"}));

// Gives each test its own list of commodities. Googletest builds a new fixture object per test, so
// what one test adds or changes in the list is not seen by the next.
class UtilsAmount : public ::testing::Test {
protected:
  // The entries differ in which texts they have: 1 has just a lower-case code, 2 has symbol, code
  // and name, 3 has just a name and 4 has none. The lookup and label tests below depend on these
  // gaps.
  void SetUp() override {
    add(1, "", "eur", "Euro");
    add(2, "$", "USD", "US Dollar");
    add(3, "", "", "Gold");
    add(4, "", "", "");
  }
  // The commodity is not freed here once it is in the list; tests reach it through the list by its
  // id.
  void add(uint32_t id, const char *symbol, const char *code, const char *name) {
    BE_COMMODITY *c = BE_Commodity_new();
    BE_Commodity_SetId(c, id);
    BE_Commodity_SetSymbol(c, symbol);
    BE_Commodity_SetCode(c, code);
    BE_Commodity_SetName(c, name);
    BE_Commodity_List_Add(c, list.get());
  }
  CommodityListPtr list{BE_Commodity_List_new()};
};

struct AmountCase {
  const char *text;
  const char *value;
  uint32_t commodityId;  // 0: none
  bool notFoundLogged;
};

// Joins the shared list with the case parameter. WithParamInterface is used because UtilsAmount
// already derives from testing::Test, and TestWithParam would bring in that base a second time.
class UtilsAmountFromString : public UtilsAmount, public ::testing::WithParamInterface<AmountCase> {};

TEST_P(UtilsAmountFromString, ReadsValueAndFindsCommodity) {
  const AmountCase &c = GetParam();
  LogCapture log;
  STV_VALUE *raw = nullptr;
  BE_COMMODITY *commodity = nullptr;
  ASSERT_EQ(BE_Utils_AmountFromString(c.text, list.get(), &raw, &commodity), 0);
  // The caller owns the value it receives. It is wrapped right after the ASSERT, so a failing
  // check further down does not leak it.
  Value value(raw);
  EXPECT_EQ(valueText(value.get()), c.value);
  // A null commodity is mapped to 0, the "none" of AmountCase, so no commodity of the fixture may
  // have the id 0.
  EXPECT_EQ(commodity ? BE_Commodity_GetId(commodity) : 0u, c.commodityId);
  EXPECT_EQ(log.count(VELK_LoggerLevel_Error, "Commodity ["), c.notFoundLogged ? 1 : 0);
  if (!c.notFoundLogged) {
    EXPECT_TRUE(log.empty());
  }
}

// Symbol, code and name all lead to a commodity, ignoring case: "EUR" finds the code "eur", and "3
// us   dollar" is reduced to "us dollar" and finds the name of 2. "12.50 XYZ" still succeeds with
// its value, but with a null commodity and a log message.
INSTANTIATE_TEST_SUITE_P(
    Cases, UtilsAmountFromString,
    ::testing::Values(AmountCase{"EUR 12.50", "12.5", 1, false}, AmountCase{"12.50", "12.5", 0, false},
                      AmountCase{"12.50 XYZ", "12.5", 0, true}, AmountCase{"$ -3", "-3", 2, false},
                      AmountCase{"3 us   dollar", "3", 2, false}, AmountCase{"0,25 gold", "0.25", 3, false},
                      AmountCase{"1 usd", "1", 2, false},
                      // A leading decimal mark belongs to the number: never read as 5.
                      AmountCase{",5 EUR", "0.5", 1, false}));

TEST_F(UtilsAmount, UnknownCommodityIsLoggedWithItsText) {
  LogCapture log;
  STV_VALUE *raw = nullptr;
  BE_COMMODITY *commodity = nullptr;
  ASSERT_EQ(BE_Utils_AmountFromString("12.50 XYZ", list.get(), &raw, &commodity), 0);
  STV_Value_free(raw);
  EXPECT_EQ(log.count(VELK_LoggerLevel_Error, "Commodity [XYZ] not found"), 1);
}

TEST_F(UtilsAmount, InvalidNumberGivesErrorAndLeavesOutputsAlone) {
  // Each text lacks a usable number: there is none, there is a sign alone, point and comma are
  // mixed, or a sign stands inside the digits.
  for (const char *text : {"EUR", "EUR -", "1.000,50 EUR", "1-2 EUR", ""}) {
    SCOPED_TRACE(text);
    LogCapture log;
    STV_VALUE *value = nullptr;
    // Starts as a real entry instead of null, so that a call which resets the output to null
    // before failing would be noticed.
    BE_COMMODITY *commodity = BE_Commodity_List_First(list.get());
    EXPECT_EQ(BE_Utils_AmountFromString(text, list.get(), &value, &commodity), VELK_ERROR_BAD_DATA);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(commodity, BE_Commodity_List_First(list.get()));
    EXPECT_EQ(log.count(VELK_LoggerLevel_Error, "Invalid value ["), 1);
  }
}

TEST_F(UtilsAmount, ToStringWritesTwoDecimalsAndCommodityLabel) {
  Value value(STV_Value_fromString("12.5"));
  struct Case {
    uint32_t id;
    const char *withSymbol;
    const char *noSymbol;
  };
  // The label is the symbol, else the code, else the name; the NoSymbol variant starts at the
  // code, so 2 gives "$" in one and "USD" in the other. Without any label (4) or with an unknown
  // id (99) the number stands alone, without a trailing blank.
  for (const Case &c : {Case{1, "12.50 eur", "12.50 eur"}, Case{2, "12.50 $", "12.50 USD"},
                        Case{3, "12.50 Gold", "12.50 Gold"}, Case{4, "12.50", "12.50"}, Case{99, "12.50", "12.50"}}) {
    SCOPED_TRACE(c.id);
    Buffer buf = newBuffer("=");
    EXPECT_EQ(BE_Utils_AmountToString(value.get(), c.id, list.get(), buf.get()), 0);
    EXPECT_EQ(text(buf), std::string("=") + c.withSymbol);
    Buffer plain = newBuffer("=");
    EXPECT_EQ(BE_Utils_AmountToStringNoSymbol(value.get(), c.id, list.get(), plain.get()), 0);
    EXPECT_EQ(text(plain), std::string("=") + c.noSymbol);
  }
}

TEST_F(UtilsAmount, ToStringRoundsAndReadsBack) {
  Value value(STV_Value_fromString("-1234.565"));
  Buffer buf = newBuffer();
  ASSERT_EQ(BE_Utils_AmountToString(value.get(), 2, list.get(), buf.get()), 0);
  // The half is rounded away from zero: -1234.565 becomes -1234.57, not -1234.56.
  EXPECT_EQ(text(buf), "-1234.57 $");

  STV_VALUE *raw = nullptr;
  BE_COMMODITY *commodity = nullptr;
  // The written text must be valid input again: "$" leads back to commodity 2, and the value read
  // is the rounded one, not the original.
  ASSERT_EQ(BE_Utils_AmountFromString(text(buf).c_str(), list.get(), &raw, &commodity), 0);
  Value back(raw);
  EXPECT_EQ(valueText(back.get()), "-1234.57");
  EXPECT_EQ(BE_Commodity_GetId(commodity), 2u);
}

TEST_F(UtilsAmount, ToStringWithoutValueFailsAndAppendsNothing) {
  Buffer buf = newBuffer();
  // The id 1 exists in the list, so the missing value alone causes the failure.
  EXPECT_LT(BE_Utils_AmountToString(nullptr, 1, list.get(), buf.get()), 0);
  EXPECT_EQ(text(buf), "");
}

}  // namespace

// Amounts in the decimals of their currency's smallest unit (none for the yen), more up to
// four where the value has them (a unit price); without a valid smallest unit two.
TEST_F(UtilsAmount, InUnitWritesTheDecimalsOfTheSmallestUnit) {
  add(5, "¥", "JPY", "Yen");
  BE_Commodity_SetSmallestUnit(BE_Commodity_List_GetById(list.get(), 5), Value(STV_Value_fromString("1")).get());
  BE_Commodity_SetSmallestUnit(BE_Commodity_List_GetById(list.get(), 1), Value(STV_Value_fromString("0.01")).get());
  struct Case {
    const char *value;
    uint32_t id;
    const char *text;
  };
  // 1333/3 has no finite decimal form and stops at four places even for the yen, while 1003 gets
  // none. 12.5 is padded to two places and -2.125 keeps its three. Commodity 3 has no smallest
  // unit set, so it shows the default of two.
  for (const Case &c : {Case{"1003", 5, "1003 ¥"}, Case{"1333/3", 5, "444.3333 ¥"}, Case{"12.5", 1, "12.50 eur"},
                        Case{"3.3333", 1, "3.3333 eur"}, Case{"-2.125", 1, "-2.125 eur"}, Case{"12.5", 3, "12.50 Gold"},
                        Case{"1/3", 3, "0.3333 Gold"}}) {
    SCOPED_TRACE(c.value);
    Value value(STV_Value_fromString(c.value));
    Buffer buf = newBuffer();
    ASSERT_EQ(BE_Utils_AmountToStringInUnit(value.get(), c.id, list.get(), buf.get()), 0);
    EXPECT_EQ(text(buf), c.text);
  }
}
