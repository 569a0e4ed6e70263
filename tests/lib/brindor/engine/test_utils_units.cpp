// Quantities with a unit, and the display texts of units and fuel types.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <engine/be_utils.h>
#include <strovia/value.h>
#include <velkano/error.h>

#include "brindor_test_support.h"

using namespace brindortest;

namespace {

using ParseFn = int (*)(const char *, STV_VALUE **, int *);

// Expected unit numbers of one text under both parsers: 0 means that no unit was given, -1 that
// the word is not known to that parser.
struct UnitCase {
  const char *text;
  int vehicleUnits;  // BE_Utils_ValueAndUnitsFromString
  int itemUnits;     // BE_Utils_ValueAndItemUnitsFromString
};

class UtilsUnitsFromString : public ::testing::TestWithParam<UnitCase> {};

// Shared by the table test and the read-back test. Each text must hold the number 5, since that
// value is fixed here. The ASSERT leaves just this helper, so the calling test goes on after a
// failure.
void expectUnits(ParseFn parse, const char *text, int expected) {
  STV_VALUE *raw = nullptr;
  // A number that is no unit, so that an output left unwritten cannot pass for the expected 0 or
  // -1.
  int units = 12345;
  ASSERT_EQ(parse(text, &raw, &units), 0);
  Value value(raw);
  EXPECT_EQ(STV_Value_GetValueAsDouble(value.get()), 5.0);
  EXPECT_EQ(units, expected);
}

TEST_P(UtilsUnitsFromString, ReadsValueAndUnitWord) {
  const UnitCase &c = GetParam();
  {
    // The trace lasts until the end of its block, so the braces keep the two labels from appearing
    // together in a failure message.
    SCOPED_TRACE("vehicle units");
    expectUnits(BE_Utils_ValueAndUnitsFromString, c.text, c.vehicleUnits);
  }
  {
    SCOPED_TRACE("item units");
    expectUnits(BE_Utils_ValueAndItemUnitsFromString, c.text, c.itemUnits);
  }
}

// An unknown unit is no error: "5 parsecs" returns 0 with the value 5 and the unit -1. Case is
// ignored except for the single letter "m" of vehicles, so "5 M2" and "5 m2" are both 4. The unit
// may also stand in front, as in "km 5".
INSTANTIATE_TEST_SUITE_P(
    Cases, UtilsUnitsFromString,
    ::testing::Values(UnitCase{"5", 0, 0}, UnitCase{"5 L", 1, 1}, UnitCase{"5 l", 1, 1}, UnitCase{"5 g", 2, 2},
                      UnitCase{"5 gramm", 2, 2}, UnitCase{"5 Grammes", 2, 2},
                      // "m" is meters and "M" miles for vehicles; items know only meters.
                      UnitCase{"5 m", 3, 3}, UnitCase{"5 M", 8, 3}, UnitCase{"5 Meters", 3, 3},
                      UnitCase{"5 miles", 8, -1}, UnitCase{"5 M2", 4, 4}, UnitCase{"5 m2", 4, 4},
                      UnitCase{"5 sqm", 4, 4}, UnitCase{"5 QM", 4, 4}, UnitCase{"5 square meters", 4, 4},
                      UnitCase{"5 m3", 5, 5}, UnitCase{"5 cubic meters", 5, 5}, UnitCase{"5 min", 6, 6},
                      UnitCase{"5 minutes", 6, 6}, UnitCase{"5 h", 7, 7}, UnitCase{"5 hours", 7, 7},
                      UnitCase{"5 km", 9, -1}, UnitCase{"km 5", 9, -1}, UnitCase{"5 parsecs", -1, -1}));

TEST(UtilsUnitsFromStringErrors, InvalidNumberGivesErrorAndSetsNothing) {
  for (ParseFn parse : {BE_Utils_ValueAndUnitsFromString, BE_Utils_ValueAndItemUnitsFromString}) {
    LogCapture log;
    STV_VALUE *value = nullptr;
    int units = 12345;
    // "x m" has no digits, so the number part is empty and the message shows empty brackets. Both
    // outputs must keep what they held before the call.
    EXPECT_EQ(parse("x m", &value, &units), VELK_ERROR_BAD_DATA);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(units, 12345);
    EXPECT_EQ(log.count(VELK_LoggerLevel_Error, "Invalid value []"), 1);
  }
}

TEST(UtilsValueAndUnitsToString, WritesValueAndUnitText) {
  Value value(STV_Value_fromString("2.5"));
  struct Case {
    const STV_VALUE *value;
    int units;
    int decimals;
    const char *expected;
  };
  // A null value is written as zero with the requested decimals, so unit 9 with 0 decimals gives
  // "0 km". Units without a text (0, -1 and 10) leave the number alone, without a trailing blank.
  for (const Case &c : {Case{nullptr, 0, 2, "0.00"}, Case{nullptr, 9, 0, "0 km"}, Case{value.get(), 9, 2, "2.50 km"},
                        Case{value.get(), 8, 1, "2.5 miles"}, Case{value.get(), 4, 2, "2.50 square meters"},
                        Case{value.get(), 1, 3, "2.500 L"}, Case{value.get(), 0, 2, "2.50"},
                        Case{value.get(), -1, 2, "2.50"}, Case{value.get(), 10, 2, "2.50"}}) {
    SCOPED_TRACE(c.expected);
    Buffer buf = newBuffer("=");
    BE_Utils_ValueAndUnitsToString(c.value, c.units, buf.get(), c.decimals);
    EXPECT_EQ(text(buf), std::string("=") + c.expected);
  }
}

// Ties the writer to the vehicle parser: changing a unit's text on one side alone breaks this.
// Unit 3 is written "5.00 m" and must stay lower-case, because "M" reads back as 8, the miles.
// Unit 0 is left out, as it has no text.
TEST(UtilsValueAndUnitsToString, TextOfEveryUnitReadsBackAsThatUnit) {
  Value value(STV_Value_fromString("5"));
  for (int units = 1; units <= 9; units++) {
    SCOPED_TRACE(units);
    Buffer buf = newBuffer();
    BE_Utils_ValueAndUnitsToString(value.get(), units, buf.get(), 2);
    expectUnits(BE_Utils_ValueAndUnitsFromString, text(buf).c_str(), units);
  }
}

TEST(UtilsUnitTexts, DisplayTextsByNumber) {
  struct Case {
    int units;
    const char *vehicle;
    const char *item;
  };
  // The two sets differ at 1, where only the case changes, and at 8 and 9, which items do not
  // have. A number without a text gives an empty string and not null, so callers can print the
  // result directly.
  for (const Case &c : {Case{-1, "", ""}, Case{0, "", ""}, Case{1, "L", "l"}, Case{2, "g", "g"}, Case{3, "m", "m"},
                        Case{4, "square meters", "square meters"}, Case{5, "cubic meters", "cubic meters"},
                        Case{6, "min", "min"}, Case{7, "h", "h"}, Case{8, "miles", ""}, Case{9, "km", ""},
                        Case{10, "", ""}}) {
    SCOPED_TRACE(c.units);
    EXPECT_STREQ(BE_Utils_UnitsToString(c.units), c.vehicle);
    EXPECT_STREQ(BE_Utils_ItemUnitsToString(c.units), c.item);
  }
}

TEST(UtilsUnitTexts, FuelTypeTexts) {
  // The position in this array is the fuel type number, so the order matters and the loop below
  // must end at the last index, 9.
  const char *expected[] = {"Regular (87 octane)", "Regular (88 octane)", "Regular (89 octane)",
                            "Regular (90 octane)", "Regular (91 octane)", "Super (95 octane)",
                            "Super E10 (95 octane)", "Other Gasoline", "Diesel", "Gas"};
  for (int type = 0; type <= 9; type++) EXPECT_STREQ(BE_Utils_FuelType_toString(type), expected[type]) << type;
  EXPECT_STREQ(BE_Utils_FuelType_toString(-1), "unknown");
  EXPECT_STREQ(BE_Utils_FuelType_toString(10), "unknown");
}

}  // namespace
