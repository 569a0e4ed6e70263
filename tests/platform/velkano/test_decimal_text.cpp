// Decimal texts: the one reader of amount texts that the object database and the banking
// layer share, and the placing of the decimal mark.
#include <gtest/gtest.h>
#include <velkano/decimal_text.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace {

struct SplitCase {
  const char *in;
  bool accepted;
  bool negative;
  // All digits of the text without the mark and with leading zeros kept: 0.01 gives 001.
  const char *numerator;
  // A 1 followed by one zero for each decimal, or the digits behind the slash, not reduced: 2/6
  // stays 2 over 6.
  const char *denominator;
};

// Shown in test names and failures instead of the bytes of the case.
void PrintTo(const SplitCase &c, std::ostream *os) {
  *os << (c.in == nullptr ? "<null>" : *c.in ? c.in : "<empty>");
}

// The fields after accepted are fillers; the test returns before it compares them.
constexpr SplitCase refused(const char *in) {
  return SplitCase{in, false, false, "", ""};
}

class DecimalTextSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(DecimalTextSplit, SplitsIntoFractionDigitsOrRefuses) {
  const SplitCase &c = GetParam();
  velk::DecimalText parts;
  // A marker that has to be still there after a refused text, which shows that a failed parse does
  // not write the numerator.
  parts.numerator = "untouched";
  ASSERT_EQ(velk::parseDecimalText(c.in, parts), c.accepted);
  if (!c.accepted) {
    EXPECT_EQ(parts.numerator, "untouched");
    return;
  }
  EXPECT_EQ(parts.negative, c.negative);
  EXPECT_EQ(parts.numerator, c.numerator);
  EXPECT_EQ(parts.denominator, c.denominator);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecimalTextSplit,
    ::testing::Values(
        SplitCase{"0", true, false, "0", "1"}, SplitCase{"00", true, false, "00", "1"},
        SplitCase{"10", true, false, "10", "1"}, SplitCase{"12.50", true, false, "1250", "100"},
        SplitCase{"12,50", true, false, "1250", "100"}, SplitCase{"-12.50", true, true, "1250", "100"},
        SplitCase{"0.01", true, false, "001", "100"}, SplitCase{"-0.01", true, true, "001", "100"},
        SplitCase{"+7", true, false, "7", "1"}, SplitCase{"-3", true, true, "3", "1"},
        SplitCase{"-0", true, true, "0", "1"}, SplitCase{"007.100", true, false, "007100", "1000"},
        SplitCase{".5", true, false, "5", "10"}, SplitCase{"5.", true, false, "5", "1"},
        SplitCase{"-0.5", true, true, "05", "10"}, SplitCase{"0.50", true, false, "050", "100"},
        SplitCase{"-10.25", true, true, "1025", "100"}, SplitCase{"1/3", true, false, "1", "3"},
        SplitCase{"-2/6", true, true, "2", "6"}, SplitCase{"3/4", true, false, "3", "4"},
        SplitCase{"4/8", true, false, "4", "8"}, SplitCase{"1/80", true, false, "1", "80"},
        SplitCase{"0/5", true, false, "0", "5"},
        SplitCase{"123456789012345678901234567890.123456789", true, false,
                  "123456789012345678901234567890123456789", "1000000000"},
        refused(nullptr), refused(""), refused("-"), refused("."), refused("--1"), refused("1.2.3"),
        refused("1,2,3"), refused("1,000.5"), refused("1,234.5"), refused("1.234,5"), refused(" 1"),
        refused("1 "), refused("1e5"), refused("0x10"), refused("12 EUR"), refused("1/0"),
        refused("1/000"), refused("1/"), refused("/2"), refused("1.5/2"), refused("1/-2"),
        refused("1/2/3")));

// Digits are filled up with zeros on the left until one stands before the mark: 5 with two
// decimals becomes 005 and then 0.05. Zero decimals give no mark at all.
TEST(DecimalText, PlacesTheMarkWithOneDigitBeforeIt) {
  struct {
    const char *digits;
    size_t decimals;
    const char *mark;
    const char *out;
  } cases[] = {{"1250", 2, ".", "12.50"}, {"5", 2, ".", "0.05"}, {"5", 1, ",", "0,5"},
               {"0", 3, ".", "0.000"},    {"12", 0, ".", "12"},  {"", 0, ".", "0"}};
  for (const auto &c : cases)
    EXPECT_EQ(velk::placeDecimalMark(c.digits, c.decimals, c.mark), c.out) << c.digits << " " << c.decimals;
}

}  // namespace

namespace {

// A quotient has finitely many decimals only if its reduced denominator has no prime factors but 2
// and 5. For 1/80 the smallest power of ten that 80 divides is 10000, which gives 125/10000, so
// 0.0125.
TEST(DecimalText, ExactTextInMachineWords) {
  // Its magnitude, 9223372036854775808, is one more than the highest int64_t, so negating it in
  // that type would overflow.
  const int64_t lowest = std::numeric_limits<int64_t>::min();
  struct {
    int64_t num;
    uint64_t den;
    bool fits;
    const char *out;
  } cases[] = {{-25, 2, true, "-12.5"},
               {41, 4, true, "10.25"},
               {0, 1, true, "0"},
               {1, 80, true, "0.0125"},
               {lowest, 1, true, "-9223372036854775808"},
               {-1, 1024, true, "-0.0009765625"},
               {1, 3, false, ""},                         // no finite expansion
               {1, uint64_t{1} << 63, false, ""},         // more decimals than a word holds
               {1, 0, false, ""}};
  for (const auto &c : cases) {
    std::string text;
    EXPECT_EQ(c.fits, velk::wordExactText(c.num, c.den, text)) << c.num << "/" << c.den;
    if (c.fits) EXPECT_EQ(c.out, text) << c.num << "/" << c.den;
  }
}

TEST(DecimalText, RoundedTextInMachineWords) {
  const uint64_t highest = std::numeric_limits<uint64_t>::max();
  struct {
    // The sign travels apart from the magnitude, which leaves all 64 bits for the number.
    bool negative;
    uint64_t magnitude, den;
    // Count of decimals; the cases accept up to 18 and refuse 19 and -1.
    int precision;
    const char *mark;
    bool fits;
    const char *out;
  } cases[] = {{false, 469, 200, 2, ".", true, "2.35"},   // 2.345 rounds away from zero
               {true, 469, 200, 2, ".", true, "-2.35"},
               {true, 1, 250, 2, ".", true, "0.00"},      // -0.004: no sign on zero
               {false, 1, 3, 4, ",", true, "0,3333"},
               {false, 2, 3, 0, ".", true, "1"},
               {false, highest, 1, 18, ".", true, "18446744073709551615.000000000000000000"},
               {false, highest, highest, 2, ".", true, "1.00"},
               {false, 1, 3, 19, ".", false, ""},
               {false, 1, 0, 2, ".", false, ""},
               {false, 1, 3, -1, ".", false, ""}};
  for (const auto &c : cases) {
    std::string text;
    EXPECT_EQ(c.fits, velk::wordRoundedText(c.negative, c.magnitude, c.den, c.precision, c.mark, text))
        << c.magnitude << "/" << c.den << " " << c.precision;
    if (c.fits) EXPECT_EQ(c.out, text) << c.magnitude << "/" << c.den << " " << c.precision;
  }
}

}  // namespace

// Digits are grouped in threes leftwards from the mark or the end, and the decimals are left
// alone. A text that is not a plain number, such as 1e21 or 1234.5.6, comes back unchanged.
TEST(DecimalText, GroupsTheThousandsOfPlainNumbers) {
  const struct {
    const char *number;
    const char *grouped;
  } cases[] = {
      {"-1200000.00", "-1 200 000.00"}, {"1234567", "1 234 567"}, {"999.99", "999.99"},
      {"1000,5", "1 000,5"},            {"+12345", "+12 345"},    {"0.00001", "0.00001"},
      {"", ""},                         {"12a345", "12a345"},     {"1e21", "1e21"},
      {"-", "-"},                       {"1234.5.6", "1234.5.6"},
  };
  for (const auto &c : cases) EXPECT_EQ(c.grouped, velk::groupDigits(c.number, " ")) << c.number;
  // The separator is a string, since this no-break space takes two bytes in UTF-8.
  EXPECT_EQ("12\u00a0345.00", velk::groupDigits("12345.00", "\u00a0"));
}
