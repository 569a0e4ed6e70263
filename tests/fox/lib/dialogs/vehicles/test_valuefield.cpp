// The quantity fields of the vehicle, refueling and meter-reading dialogs, without a
// display: what typed texts parse to, which the checks refuse with which message, and that
// a stored value shown in a field reads back as the same value.
#include <gtest/gtest.h>

#include <string>

#include <engine/be_utils.h>
#include <engine/lib/book/be_commodity.h>
#include <strovia/value.h>
#include <velkano/error.h>

#include <app/ff_amounttext.h>
#include <app/ff_dialogdecimal.h>
#include <dialogs/vehicles/ff_valuefield.h>

namespace {

// Checks the conversions between a quantity field's text and its value, in both directions and
// without opening a window. Typed texts go through ffParseValue and ffParseAmount, the input rules
// through ffValueInputProblem, and values become text again through ffAmountText and
// ffFullAmountText. The tests walk tables of cases and name the text or value at fault when one
// fails. This helper gives them a value's unrounded text, with "(none)" for NULL, so that a
// missing value and 0 stay distinct.
std::string exact(const STV_VALUE *v) {
  if (v == nullptr) return "(none)";
  velk::BufferPtr buf = velk::newBuffer(32);
  STV_Value_toString(v, buf.get());
  // The conversion to std::string copies the characters before buf is released on return.
  return VELK_Buffer_GetStart(buf.get());
}

TEST(ValueFieldParse, TypedTextsGiveValueAndUnitCode) {
  // needed matters for blank input: it turns an empty text from a success without value into
  // VELK_ERROR_NO_DATA. units is 0 when no unit was typed and -1 when the word is unknown, which
  // is no parse error: "13,5 gal" gives 13.5, -1 and rv 0. Case counts in units, as "3 m" is code
  // 3 and "3 M" code 8.
  struct Case {
    bool needed;
    const char *text;
    int rv;
    const char *value;
    int units;
  } cases[] = {
      {true, "12,5", 0, "12.5", 0},
      {true, "12.5", 0, "12.5", 0},
      {true, "1.234,5", VELK_ERROR_BAD_DATA, "(none)", 0},
      // Only the first comma becomes the decimal point: "1.234,5" then reaches the parser.
      {true, "1,234,5", VELK_ERROR_BAD_DATA, "(none)", 0},
      {true, "  7   L ", 0, "7", 1},
      {true, "50", 0, "50", 0},
      {true, "50 L", 0, "50", 1},
      {true, "13,5 gal", 0, "13.5", -1},
      {true, "12345 km", 0, "12345", 9},
      {true, "3 m", 0, "3", 3},
      {true, "3 M", 0, "3", 8},
      {true, "3 miles", 0, "3", 8},
      {true, "abc", VELK_ERROR_BAD_DATA, "(none)", 0},
      {true, "", VELK_ERROR_NO_DATA, "(none)", 0},
      {true, "   ", VELK_ERROR_NO_DATA, "(none)", 0},
      {false, "", 0, "(none)", 0},
  };
  for (const Case &c : cases) {
    // A fresh result for each case, so a refused text is seen to leave no value and unit 0 rather
    // than those of the row before.
    FF_ParsedValue out;
    EXPECT_EQ(c.rv, ffParseValue(c.needed, c.text, out)) << c.text;
    EXPECT_EQ(c.value, exact(out.value.get())) << c.text;
    EXPECT_EQ(c.units, out.units) << c.text;
  }
}

TEST(ValueFieldCheck, EachRuleRefusesWithItsMessage) {
  const std::string units = "Please enter units (like in \"123,45 km\" or in \"12,34 L\")";
  const std::string unknown = "Unknown unit. Please use one of these units: L, g, m, km, M or miles, m2, m3, min, h";
  // Required refuses a missing and an unknown unit with the same message, KnownOrNone refuses only
  // an unknown one, and Any lets both pass. An empty text that is not needed passes before its
  // unit is asked for, even under Required.
  struct Case {
    const char *text;
    bool needed;
    FF_UnitRule rule;
    std::string problem;  // empty: accepted
  } cases[] = {
      {"", false, FF_UnitRule::Required, ""},
      {"", true, FF_UnitRule::Any, "Missing input."},
      {"1.234,5", false, FF_UnitRule::Any, kFF_BothMarksMessage},
      {"x", false, FF_UnitRule::Any, "Invalid value in input"},
      {"50", false, FF_UnitRule::Required, units},
      {"13,5 gal", false, FF_UnitRule::Required, units},
      {"50 L", false, FF_UnitRule::Required, ""},
      {"12345 km", true, FF_UnitRule::KnownOrNone, ""},
      {"40", true, FF_UnitRule::KnownOrNone, ""},
      {"40 gal", true, FF_UnitRule::KnownOrNone, unknown},
      {"40 gal", true, FF_UnitRule::Any, ""},
  };
  for (const Case &c : cases) {
    // NULL means accepted; it is turned into "" because a std::string cannot be compared with a
    // null pointer.
    const char *problem = ffValueInputProblem(c.needed, c.text, c.rule);
    EXPECT_EQ(c.problem, problem ? problem : "") << c.text;
  }
}

TEST(ValueFieldText, StoredValuesShowAllTheirDecimalsAndReadBack) {
  // Fields show at least two decimals and more where the value has them: 50 becomes "50.00 L",
  // 1.459 stays as it is. A NULL in shown skips the comparison of the text and leaves only the way
  // back to be checked.
  struct Case {
    const char *stored;
    int units;
    const char *shown;
  } cases[] = {
      {"1.459", 0, "1.459"}, {"123.456", 9, "123.456 km"}, {"50", 1, "50.00 L"},
      {"0.5", 0, "0.50"},    {"-3.25", 3, "-3.25 m"},      {"7.1234567", 8, nullptr},
  };
  for (const Case &c : cases) {
    stv::ValuePtr stored(STV_Value_fromString(c.stored));
    const FXString shown = ffFullAmountText(stored.get(), BE_Utils_UnitsToString(c.units));
    if (c.shown) {
      EXPECT_STREQ(c.shown, shown.text()) << c.stored;
    }
    FF_ParsedValue back;
    // Asserted, since the comparison below needs the parsed value.
    ASSERT_EQ(0, ffParseValue(true, shown, back)) << shown.text();
    // Compares the numbers, not their texts: "50.00" read back equals the stored 50.
    EXPECT_EQ(0, STV_Value_Compare(stored.get(), back.value.get())) << shown.text();
    EXPECT_EQ(c.units, back.units) << shown.text();
  }
}

TEST(ValueFieldAmount, CurrencyWordsMustNameACommodityOfTheBook) {
  be::CommodityListPtr list(BE_Commodity_List_new());
  BE_COMMODITY *eur = BE_Commodity_new();
  BE_Commodity_SetId(eur, 4);
  BE_Commodity_SetCode(eur, "EUR");
  BE_Commodity_SetSymbol(eur, "\xe2\x82\xac");
  BE_Commodity_List_Add(eur, list.get());
  // commodityId 0 stands for no commodity found. That is fine for a bare "1,459", but a word that
  // names none in the list, like "USD", refuses the whole text and leaves no value although the
  // number is readable.
  struct Case {
    const char *text;
    int rv;
    const char *value;
    uint32_t commodityId;
  } cases[] = {
      {"1,459 EUR", 0, "1.459", 4},
      {"1.459 eur", 0, "1.459", 4},
      {"1,459 \xe2\x82\xac", 0, "1.459", 4},
      {"1,459", 0, "1.459", 0},
      {"1,459 USD", VELK_ERROR_NOT_FOUND, "(none)", 0},
      {"1.234,5 EUR", VELK_ERROR_BAD_DATA, "(none)", 0},
  };
  for (const Case &c : cases) {
    stv::ValuePtr value;
    // Reset for each case, so that an id seen below comes from this call.
    BE_COMMODITY *found = nullptr;
    EXPECT_EQ(c.rv, ffParseAmount(c.text, list.get(), value, &found)) << c.text;
    EXPECT_EQ(c.value, exact(value.get())) << c.text;
    EXPECT_EQ(c.commodityId, found ? BE_Commodity_GetId(found) : 0u) << c.text;
  }
  stv::ValuePtr price(STV_Value_fromString("1.459"));
  // The label is the symbol when the commodity has one, not its code. Id 9 is not in the list, so
  // the number stands alone.
  EXPECT_STREQ("1.459 \xe2\x82\xac", ffFullAmountText(price.get(), 4, list.get()).text());
  EXPECT_STREQ("1.459", ffFullAmountText(price.get(), 9, list.get()).text());
}

// Cells round to two decimals, half away from zero; fields keep every decimal (a value
// without finite decimals as its fraction), so that an unchanged field writes back the same
// value. Both with "." as the decimal mark and a blank before a unit or a commodity's label.
TEST(AmountText, CellsRoundAndFieldsKeepEveryDecimal) {
  be::CommodityListPtr list(BE_Commodity_List_new());
  BE_COMMODITY *usd = BE_Commodity_new();
  BE_Commodity_SetId(usd, 2);
  BE_Commodity_SetCode(usd, "USD");
  BE_Commodity_List_Add(usd, list.get());
  // An empty unit counts like NULL and adds no trailing blank. Without a value both texts are
  // empty, even when a unit is given. In a cell -0.005 becomes "-0.01", away from zero, while the
  // field keeps "-0.005".
  struct Case {
    const char *value;  // NULL: no value
    const char *unit;
    const char *cell, *field;
  } cases[] = {
      {"8.875", nullptr, "8.88", "8.875"},    {"10", "L", "10.00 L", "10.00 L"}, {"-5.5", "", "-5.50", "-5.50"},
      {"-0.005", nullptr, "-0.01", "-0.005"}, {"1/3", nullptr, "0.33", "1/3"},   {nullptr, "L", "", ""},
  };
  for (const Case &c : cases) {
    stv::ValuePtr value(c.value ? STV_Value_fromString(c.value) : nullptr);
    EXPECT_STREQ(c.cell, ffAmountText(value.get(), c.unit).text()) << c.value;
    EXPECT_STREQ(c.field, ffFullAmountText(value.get(), c.unit).text()) << c.value;
    // Written without the unit this time, as the text goes straight to the number parser. "1/3"
    // comes back as the same fraction, which "0.33" would not.
    stv::ValuePtr back(c.value ? STV_Value_fromString(ffFullAmountText(value.get()).text()) : nullptr);
    EXPECT_EQ(0, STV_Value_Compare(value.get(), back.get())) << c.value;
  }
  stv::ValuePtr price(STV_Value_fromString("1234.5"));
  EXPECT_STREQ("1234.50 USD", ffAmountText(price.get(), 2, list.get()).text());
  // Id 3 is not in the list, and the next line passes no list at all: both give the bare number.
  EXPECT_STREQ("1234.50", ffAmountText(price.get(), 3, list.get()).text());
  EXPECT_STREQ("1234.50", ffAmountText(price.get(), 2, nullptr).text());
  // This commodity has no symbol, so its code serves as the label.
  EXPECT_STREQ("USD", ffCommodityLabel(2, list.get()));
}

}  // namespace
