// Exact values: text forms, arithmetic, comparison and display rounding.
#include <strovia/object.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/error.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <memory>
#include <string>
#include <strovia/holders.h>
#include <velkano/holders.h>

namespace {

// Refused text gives an empty holder, so callers either test for that or assert the holder before
// using it.
stv::ValuePtr value(const char *text) {
  return stv::ValuePtr(STV_Value_fromString(text));
}

// The text is copied into the returned string while buf still owns the bytes; returning the
// pointer itself would leave it dangling once the holder frees the buffer.
std::string exactText(const STV_VALUE *v) {
  velk::BufferPtr buf(VELK_Buffer_new(nullptr, 256, 0, 1));
  EXPECT_EQ(0, STV_Value_toString(v, buf.get()));
  return VELK_Buffer_GetStart(buf.get());
}

// Same copying as in exactText, for the rounded form. The precision counts the digits after the
// decimal mark, and 0 drops the mark as well: 2.5 becomes "3".
std::string humanText(const STV_VALUE *v, int precision) {
  velk::BufferPtr buf(VELK_Buffer_new(nullptr, 256, 0, 1));
  EXPECT_EQ(0, STV_Value_toHumanReadableString(v, buf.get(), precision));
  return VELK_Buffer_GetStart(buf.get());
}

// One row drives all three ValueText tests, so a new row must hold for storing in a field, for
// reading a new value and for reading into an existing one.
struct ValueTextCase {
  const char *input;
  const char *exact;  // nullptr: refused
};

class ValueText : public ::testing::TestWithParam<ValueTextCase> {};

// A value field set from text stores the exact text; only the exact text itself counts as
// exact (it is then stored and written as it stands).
TEST_P(ValueText, FieldSetFromTextStoresTheExactText) {
  const ValueTextCase &c = GetParam();
  // The null test has to come first, since comparing a string with a null pointer is undefined.
  // The expected result is 1 for "-0.5", which is its own exact text, and 0 for "0.50", which is
  // stored as "0.5".
  EXPECT_EQ(c.exact != nullptr && std::string(c.input) == c.exact ? 1 : 0, STV_Value_IsExactText(c.input))
      << c.input;
  stv::ObjectPtr object(STV_Object_new(1, 0, 1));
  int rc = STV_Object_SetFieldValueText(object.get(), 0, c.input);
  if (c.exact == nullptr) {
    EXPECT_EQ(VELK_ERROR_BAD_DATA, rc) << c.input;
    return;
  }
  ASSERT_EQ(0, rc) << c.input;
  const char *stored = nullptr;
  // Read as a string, not as a value, so the check sees the characters stored in the field.
  ASSERT_EQ(0, STV_Object_GetFieldString(object.get(), 0, &stored));
  EXPECT_STREQ(c.exact, stored);
}

TEST_P(ValueText, ReadsAndWritesExactText) {
  const ValueTextCase &c = GetParam();
  stv::ValuePtr v = value(c.input);
  if (c.exact == nullptr) {
    EXPECT_EQ(nullptr, v.get()) << c.input;
    return;
  }
  ASSERT_NE(nullptr, v.get()) << c.input;
  std::string text = exactText(v.get());
  EXPECT_EQ(c.exact, text);
  // The written text must itself be readable and name the same number, so repeated writing and
  // reading cannot drift.
  stv::ValuePtr back = value(text.c_str());
  ASSERT_NE(nullptr, back.get());
  EXPECT_EQ(0, STV_Value_Compare(v.get(), back.get()));
}

// Reading into an existing value gives what a new value reads; a refused text leaves it as
// it was.
TEST_P(ValueText, ReadsIntoAnExistingValue) {
  const ValueTextCase &c = GetParam();
  // A negative fraction is the starting point because leftovers would show: reading "5." over it
  // must give 5, not -5 or 5/3.
  stv::ValuePtr v = value("-7/3");
  if (c.exact == nullptr) {
    EXPECT_EQ(VELK_ERROR_BAD_DATA, STV_Value_SetFromString(v.get(), c.input)) << c.input;
    EXPECT_EQ("-7/3", exactText(v.get())) << c.input;
    return;
  }
  ASSERT_EQ(0, STV_Value_SetFromString(v.get(), c.input)) << c.input;
  EXPECT_EQ(c.exact, exactText(v.get()));
}

// The rows pin the exact form. Fractions are reduced, then written as a decimal if that ends, else
// as a fraction: 4/8 is 1/2 and gives "0.5", while -2/6 stays "-1/3". Extra zeros, a plus sign and
// the sign of zero are dropped. One point or one comma may serve as decimal mark; a second mark of
// either kind is refused, as are spaces, exponents, a zero or signed denominator and a decimal
// inside a fraction.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueText,
    ::testing::Values(ValueTextCase{"0", "0"}, ValueTextCase{"12.50", "12.5"}, ValueTextCase{"12,50", "12.5"},
                      ValueTextCase{"-0.01", "-0.01"}, ValueTextCase{"+3", "3"}, ValueTextCase{"-3", "-3"},
                      ValueTextCase{"007.100", "7.1"}, ValueTextCase{".5", "0.5"}, ValueTextCase{"5.", "5"},
                      ValueTextCase{"-0", "0"}, ValueTextCase{"1/3", "1/3"}, ValueTextCase{"-2/6", "-1/3"},
                      ValueTextCase{"4/8", "0.5"}, ValueTextCase{"1/80", "0.0125"},
                      ValueTextCase{"123456789012345678901234567890.123456789",
                               "123456789012345678901234567890.123456789"},
                      ValueTextCase{"1,234.5", nullptr}, ValueTextCase{"1.234,5", nullptr},
                      ValueTextCase{"1.2.3", nullptr}, ValueTextCase{"1,2,3", nullptr},
                      ValueTextCase{"", nullptr}, ValueTextCase{"-", nullptr}, ValueTextCase{".", nullptr},
                      ValueTextCase{" 1", nullptr}, ValueTextCase{"1 ", nullptr}, ValueTextCase{"1e5", nullptr},
                      ValueTextCase{"12 EUR", nullptr}, ValueTextCase{"--1", nullptr},
                      ValueTextCase{"1/0", nullptr}, ValueTextCase{"1/", nullptr}, ValueTextCase{"/2", nullptr},
                      ValueTextCase{"1.5/2", nullptr}, ValueTextCase{"1/-2", nullptr},
                      ValueTextCase{"0x10", nullptr}, ValueTextCase{"-0.5", "-0.5"}, ValueTextCase{"0.50", "0.5"},
                      ValueTextCase{"10", "10"}, ValueTextCase{"-10.25", "-10.25"}, ValueTextCase{"00", "0"},
                      // Around the limits of 64-bit words (19 and 20 digits, 2^63).
                      ValueTextCase{"9999999999999999999", "9999999999999999999"},
                      ValueTextCase{"99999999999999999999", "99999999999999999999"},
                      ValueTextCase{"-999999999.9999999999", "-999999999.9999999999"},
                      ValueTextCase{"9223372036854775808", "9223372036854775808"},
                      ValueTextCase{"-9223372036854775808", "-9223372036854775808"},
                      ValueTextCase{"0.0000000000000000001", "0.0000000000000000001"},
                      ValueTextCase{"1/1024", "0.0009765625"}, ValueTextCase{"-7/40", "-0.175"},
                      ValueTextCase{"1.10000000000000000000", "1.1"},
                      // Around the limits of the word form (|n| and d up to 2^63 - 1).
                      ValueTextCase{"9223372036854775807", "9223372036854775807"},
                      ValueTextCase{"-9223372036854775807", "-9223372036854775807"},
                      ValueTextCase{"1/9223372036854775807", "1/9223372036854775807"},
                      ValueTextCase{"-9223372036854775807/9223372036854775806",
                               "-9223372036854775807/9223372036854775806"},
                      ValueTextCase{"9223372036854775807/2", "4611686018427387903.5"},
                      ValueTextCase{"18446744073709551614/9223372036854775807", "2"},
                      ValueTextCase{"1/4611686018427387904",
                               "0.00000000000000000021684043449710088680149056017398834228515625"}));

TEST(Value, NullTextIsRefused) {
  EXPECT_EQ(nullptr, STV_Value_fromString(nullptr));
}

enum class Op { Add, Sub, Mult, Div };

// The result is the exact text expected in a after the operation; b is the right-hand operand.
struct ArithCase {
  const char *a;
  Op op;
  const char *b;
  const char *result;
};

class ValueArith : public ::testing::TestWithParam<ArithCase> {};

TEST_P(ValueArith, ComputesExactly) {
  const ArithCase &c = GetParam();
  stv::ValuePtr a = value(c.a), b = value(c.b);
  ASSERT_TRUE(a && b);
  int rv = 0;
  // Each operation writes its result into a, so the order of operands matters for Sub and Div: a
  // is reduced or divided by b.
  switch (c.op) {
  case Op::Add: rv = STV_Value_AddValue(a.get(), b.get()); break;
  case Op::Sub: rv = STV_Value_SubValue(a.get(), b.get()); break;
  case Op::Mult: rv = STV_Value_MultValue(a.get(), b.get()); break;
  case Op::Div: rv = STV_Value_DivValue(a.get(), b.get()); break;
  }
  ASSERT_EQ(0, rv);
  EXPECT_EQ(c.result, exactText(a.get()));
  // A result is equal to the same number read from its text, whichever way it was computed.
  EXPECT_EQ(0, STV_Value_Compare(a.get(), value(c.result).get())) << c.result;
}

// Ordinary sums that binary floating point would miss, such as 0.1 + 0.2 giving exactly 0.3, and
// results that change form: 1/3 + 2/3 must come out as "1", and 10 / 4 as "2.5".
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueArith,
    ::testing::Values(ArithCase{"0.1", Op::Add, "0.2", "0.3"},
                      ArithCase{"100", Op::Sub, "100.01", "-0.01"},
                      ArithCase{"19.99", Op::Mult, "3", "59.97"},
                      ArithCase{"1", Op::Div, "3", "1/3"},
                      ArithCase{"1/3", Op::Mult, "3", "1"},
                      ArithCase{"10", Op::Div, "4", "2.5"},
                      ArithCase{"-7", Op::Div, "2", "-3.5"},
                      ArithCase{"1/3", Op::Add, "2/3", "1"}));

// Results just inside and beyond 64-bit words, operands on either side of them, and the
// reduction of signs and common factors.
INSTANTIATE_TEST_SUITE_P(
    WordLimits, ValueArith,
    ::testing::Values(
        ArithCase{"9223372036854775807", Op::Add, "1", "9223372036854775808"},
        ArithCase{"-9223372036854775807", Op::Sub, "1", "-9223372036854775808"},
        ArithCase{"-9223372036854775808", Op::Add, "1", "-9223372036854775807"},
        ArithCase{"-9223372036854775807", Op::Sub, "9223372036854775807", "-18446744073709551614"},
        ArithCase{"9223372036854775807", Op::Mult, "2", "18446744073709551614"},
        ArithCase{"4294967296", Op::Mult, "4294967296", "18446744073709551616"},
        ArithCase{"3037000499", Op::Mult, "3037000499", "9223372030926249001"},
        ArithCase{"-9223372036854775807", Op::Mult, "-1", "9223372036854775807"},
        ArithCase{"1/9223372036854775807", Op::Add, "1/9223372036854775806",
                  "18446744073709551613/85070591730234615838173535747377725442"},
        ArithCase{"1/9223372036854775807", Op::Div, "2", "1/18446744073709551614"},
        ArithCase{"2", Op::Div, "1/9223372036854775807", "18446744073709551614"},
        ArithCase{"9223372036854775807", Op::Div, "9223372036854775807", "1"},
        ArithCase{"1/4611686018427387904", Op::Mult, "1/4",
                  "0.0000000000000000000542101086242752217003726400434970855712890625"},
        ArithCase{"1", Op::Div, "-3", "-1/3"}, ArithCase{"-6", Op::Div, "-4", "1.5"},
        ArithCase{"-1", Op::Div, "-1/3", "3"}, ArithCase{"-12.5", Op::Div, "0.25", "-50"},
        ArithCase{"1/6", Op::Add, "1/10", "4/15"}, ArithCase{"5/6", Op::Add, "1/6", "1"},
        ArithCase{"1/6", Op::Sub, "1/6", "0"}, ArithCase{"0.1", Op::Mult, "10", "1"},
        ArithCase{"6/35", Op::Mult, "-7/6", "-0.2"},
        ArithCase{"99999999999999999999", Op::Sub, "99999999999999999998", "1"},
        ArithCase{"99999999999999999999", Op::Mult, "0", "0"},
        ArithCase{"0.5", Op::Add, "123456789012345678901234567890.5", "123456789012345678901234567891"},
        ArithCase{"1/3", Op::Mult, "99999999999999999999", "33333333333333333333"}));

// A value may be both operands of one operation, in either form.
TEST(Value, OperandMayBeTheResult) {
  // Traced for -2.5: the sum is -5, the product 25, the quotient 1 and the difference 0. An
  // operation that overwrote part of its target before it had finished reading the other operand
  // would go wrong here. The second text does the same with a number too large for a 64-bit word.
  for (const char *text : {"-2.5", "99999999999999999999.5"}) {
    stv::ValuePtr v = value(text);
    ASSERT_EQ(0, STV_Value_AddValue(v.get(), v.get()));
    ASSERT_EQ(0, STV_Value_MultValue(v.get(), v.get()));
    ASSERT_EQ(0, STV_Value_DivValue(v.get(), v.get()));
    EXPECT_EQ("1", exactText(v.get())) << text;
    ASSERT_EQ(0, STV_Value_SubValue(v.get(), v.get()));
    EXPECT_TRUE(STV_Value_IsZero(v.get())) << text;
  }
}

TEST(Value, CompareAcrossTheWordLimits) {
  // Pairs that lie too close for doubles. 1/3 exceeds the long run of threes by only 1/(3·10^21),
  // and -1/9223372036854775807 is the greater of its pair because it lies nearer to zero. The last
  // pair is equal only after 18446744073709551614/2 is worked out.
  const struct {
    const char *a, *b;
    int sign;
  } cases[] = {{"9223372036854775807", "9223372036854775808", -1},
               {"-9223372036854775808", "-9223372036854775807", -1},
               {"-1/9223372036854775807", "-1/9223372036854775806", 1},
               {"1/3", "333333333333333333333/1000000000000000000000", 1},
               {"9223372036854775807/9223372036854775806", "9223372036854775806/9223372036854775805", -1},
               {"18446744073709551614/2", "9223372036854775807", 0}};
  for (const auto &c : cases) {
    stv::ValuePtr a = value(c.a), b = value(c.b);
    ASSERT_TRUE(a && b) << c.a << " " << c.b;
    // Compared with exactly -1, 0 or 1, not just by sign, and then with the operands swapped to
    // show that the order is symmetric.
    EXPECT_EQ(c.sign, STV_Value_Compare(a.get(), b.get())) << c.a << " " << c.b;
    EXPECT_EQ(-c.sign, STV_Value_Compare(b.get(), a.get())) << c.a << " " << c.b;
  }
}

TEST(Value, OneThirdTimesThreeThroughDivisionIsOne) {
  stv::ValuePtr v = value("1");
  stv::ValuePtr three = value("3");
  // After this v holds the fraction 1/3 itself. Cut to any finite number of decimals, it would
  // give 0.999... when multiplied back, and the comparison with 1 would fail.
  ASSERT_EQ(0, STV_Value_DivValue(v.get(), three.get()));
  ASSERT_EQ(0, STV_Value_MultValue(v.get(), three.get()));
  stv::ValuePtr one = value("1");
  EXPECT_EQ(0, STV_Value_Compare(v.get(), one.get()));
}

TEST(Value, DivisionByZeroFailsAndKeepsTheValue) {
  stv::ValuePtr v = value("5");
  stv::ValuePtr zero(STV_Value_new());
  // A new value starts at zero. The refused division must leave the dividend as it was, which is
  // checked for a small number and again below for one beyond 64 bits.
  EXPECT_EQ(VELK_ERROR_INVALID, STV_Value_DivValue(v.get(), zero.get()));
  EXPECT_EQ("5", exactText(v.get()));
  EXPECT_EQ(VELK_ERROR_INVALID, STV_Value_AddValue(v.get(), nullptr));
  EXPECT_EQ(VELK_ERROR_INVALID, STV_Value_AddValue(nullptr, v.get()));
  stv::ValuePtr big = value("99999999999999999999");
  EXPECT_EQ(VELK_ERROR_INVALID, STV_Value_DivValue(big.get(), zero.get()));
  EXPECT_EQ("99999999999999999999", exactText(big.get()));
}

TEST(Value, SignTestsAndInPlaceOperations) {
  stv::ValuePtr zero(STV_Value_new());
  // Small enough to display as 0.00 at two digits, yet the sign tests look at the exact number and
  // do not call it zero.
  stv::ValuePtr tiny = value("-1/1000000000000");
  EXPECT_TRUE(STV_Value_IsZero(zero.get()));
  EXPECT_FALSE(STV_Value_IsZero(tiny.get()));
  EXPECT_TRUE(STV_Value_IsNegative(tiny.get()));
  EXPECT_FALSE(STV_Value_IsPositive(tiny.get()));
  // Zero is neither positive nor negative, so the negation of one sign test is not the other.
  EXPECT_FALSE(STV_Value_IsPositive(zero.get()));
  EXPECT_FALSE(STV_Value_IsNegative(zero.get()));
  STV_Value_Negate(tiny.get());
  EXPECT_TRUE(STV_Value_IsPositive(tiny.get()));
  stv::ValuePtr negative = value("-2.5");
  STV_Value_Abs(negative.get());
  EXPECT_EQ("2.5", exactText(negative.get()));
  // A second call on a value that is already positive must change nothing; an Abs that merely
  // flipped the sign would fail here.
  STV_Value_Abs(negative.get());
  EXPECT_EQ("2.5", exactText(negative.get()));
}

TEST(Value, AbsentIsNotZero) {
  stv::ValuePtr zero(STV_Value_new());
  // A null value means absent, not zero. It sorts below zero and equals only another null in the
  // comparisons here, and duplicating it gives null again.
  EXPECT_FALSE(STV_Value_IsZero(nullptr));
  EXPECT_LT(STV_Value_Compare(nullptr, zero.get()), 0);
  EXPECT_GT(STV_Value_Compare(zero.get(), nullptr), 0);
  EXPECT_EQ(0, STV_Value_Compare(nullptr, nullptr));
  EXPECT_EQ(nullptr, STV_Value_dup(nullptr));
  // Freeing null has to be harmless; the test passes simply by getting through this call.
  STV_Value_free(nullptr);
}

TEST(Value, CompareOrdersExactly) {
  stv::ValuePtr a = value("0.3");
  stv::ValuePtr b = value("0.1");
  stv::ValuePtr c = value("0.2");
  // The sum replaces b, so b is compared below as 0.1 + 0.2 and must equal 0.3 exactly.
  ASSERT_EQ(0, STV_Value_AddValue(b.get(), c.get()));
  EXPECT_EQ(0, STV_Value_Compare(a.get(), b.get()));
  stv::ValuePtr third = value("1/3");
  // A finite run of threes is always below 1/3. The gap here is too small for a double, which
  // would round both to the same number.
  stv::ValuePtr approx = value("0.3333333333333333333333");
  EXPECT_GT(STV_Value_Compare(third.get(), approx.get()), 0);
  EXPECT_LT(STV_Value_Compare(approx.get(), third.get()), 0);
  stv::ValuePtr copy(STV_Value_dup(third.get()));
  EXPECT_EQ(0, STV_Value_Compare(copy.get(), third.get()));
}

// The expected text keeps trailing zeros up to the precision, unlike the exact form: 100 at two
// digits is "100.00".
struct HumanCase {
  const char *input;
  int precision;
  const char *expected;
};

class ValueHuman : public ::testing::TestWithParam<HumanCase> {};

TEST_P(ValueHuman, RoundsHalfAwayFromZero) {
  const HumanCase &c = GetParam();
  stv::ValuePtr v = value(c.input);
  ASSERT_NE(nullptr, v.get());
  std::string text = humanText(v.get(), c.precision);
  EXPECT_EQ(c.expected, text);
  // Display text has to be valid input as well, which rules out digit grouping. Only readability
  // is checked, since rounding may have changed the number.
  EXPECT_NE(nullptr, value(text.c_str()).get()) << "reads back: " << text;
}

// Halves are judged on the exact value: 2.675 gives 2.68, although the nearest double lies
// slightly below and would give 2.67. A negative number that rounds to nothing loses its sign, so
// -0.0049 shows as "0.00". In -99999999999999999999.995 the rounding carries through all the nines
// and adds a digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueHuman,
    ::testing::Values(HumanCase{"0.005", 2, "0.01"}, HumanCase{"-0.005", 2, "-0.01"},
                      HumanCase{"0.0049", 2, "0.00"}, HumanCase{"-0.0049", 2, "0.00"},
                      HumanCase{"2.675", 2, "2.68"}, HumanCase{"-2.675", 2, "-2.68"},
                      HumanCase{"1.005", 2, "1.01"}, HumanCase{"100", 2, "100.00"},
                      HumanCase{"1/3", 2, "0.33"}, HumanCase{"2/3", 2, "0.67"},
                      HumanCase{"-2/3", 4, "-0.6667"}, HumanCase{"2.5", 0, "3"},
                      HumanCase{"-2.5", 0, "-3"}, HumanCase{"2.4999", 0, "2"},
                      HumanCase{"1234567.891", 2, "1234567.89"}, HumanCase{"0", 3, "0.000"},
                      HumanCase{"12.5", 1, "12.5"},
                      HumanCase{"9223372036854775807/2", 0, "4611686018427387904"},
                      HumanCase{"-9223372036854775807", 2, "-9223372036854775807.00"},
                      HumanCase{"-99999999999999999999.995", 2, "-100000000000000000000.00"},
                      HumanCase{"1/3", 20, "0.33333333333333333333"}));

TEST(Value, ReadingIntoNoValueIsRefused) {
  // A missing target is an invalid argument, a different error from the VELK_ERROR_BAD_DATA given
  // for unreadable text.
  EXPECT_EQ(VELK_ERROR_INVALID, STV_Value_SetFromString(nullptr, "1"));
}

TEST(Value, HumanReadableRefusesBadArguments) {
  stv::ValuePtr v = value("1");
  velk::BufferPtr buf(VELK_Buffer_new(nullptr, 256, 0, 1));
  EXPECT_EQ(VELK_ERROR_INVALID, STV_Value_toHumanReadableString(nullptr, buf.get(), 2));
  EXPECT_EQ(VELK_ERROR_INVALID, STV_Value_toHumanReadableString(v.get(), buf.get(), -1));
  EXPECT_EQ(VELK_ERROR_INVALID, STV_Value_toString(nullptr, buf.get()));
  // All three refused calls that precede were made on this one buffer, or had it as their target,
  // so zero used bytes shows that none left partial text behind.
  EXPECT_EQ(0u, VELK_Buffer_GetUsedBytes(buf.get()));
}

TEST(Value, LocalHumanReadableUsesTheLocaleMark) {
  stv::ValuePtr v = value("-1234.565");
  velk::BufferPtr buf(VELK_Buffer_new(nullptr, 256, 0, 1));
  ASSERT_EQ(0, STV_Value_toLocalHumanReadableString(v.get(), buf.get(), 2));
  // Taken from the running locale, so the test does not depend on which one is set. The digits
  // still round half away from zero: -1234.565 ends in 57.
  std::string mark = std::localeconv()->decimal_point;
  EXPECT_EQ("-1234" + mark + "57", std::string(VELK_Buffer_GetStart(buf.get())));
}

// The double nearest to 0.1 is not exactly one tenth. The conversion picks the shortest decimal
// that reads back as the same double, so the value becomes 0.1 and not the long binary expansion.
TEST(Value, FromDoubleGivesTheShortestDecimal) {
  const struct {
    double d;
    const char *exact;
  } cases[] = {{0.1, "0.1"}, {30.0, "30"}, {365.0, "365"}, {-2.675, "-2.675"},
               {1e-7, "0.0000001"}, {1e21, "1000000000000000000000"}, {-0.0, "0"}};
  for (const auto &c : cases) {
    stv::ValuePtr v(STV_Value_fromDouble(c.d));
    ASSERT_NE(nullptr, v.get()) << c.d;
    EXPECT_EQ(c.exact, exactText(v.get()));
    // The way back must restore the double. For -0.0 the exact text has lost the sign, but the
    // check still holds because -0.0 == 0.0.
    EXPECT_EQ(c.d, STV_Value_GetValueAsDouble(v.get()));
  }
  // Infinity and NaN have no exact value, so both give null.
  EXPECT_EQ(nullptr, STV_Value_fromDouble(1.0 / 0.0));
  EXPECT_EQ(nullptr, STV_Value_fromDouble(std::nan("")));
  // The smallest positive double, checked in both directions because a conversion that underflowed
  // would turn it into zero.
  stv::ValuePtr smallest(STV_Value_fromDouble(5e-324));
  ASSERT_NE(nullptr, smallest.get());
  EXPECT_EQ(5e-324, STV_Value_GetValueAsDouble(smallest.get()));
}

TEST(Value, AsDoubleIsTheNearestDouble) {
  EXPECT_EQ(0.1, STV_Value_GetValueAsDouble(value("0.1").get()));
  EXPECT_EQ(1.0 / 3.0, STV_Value_GetValueAsDouble(value("1/3").get()));
  EXPECT_EQ(-2.0 / 3.0, STV_Value_GetValueAsDouble(value("-2/3").get()));
  EXPECT_EQ(12.5, STV_Value_GetValueAsDouble(value("12,5").get()));
  // The literal on the left is itself rounded to 2^63, the nearest double, so both sides name that
  // number.
  EXPECT_EQ(9223372036854775807.0, STV_Value_GetValueAsDouble(value("9223372036854775807").get()));
  EXPECT_EQ(1e20, STV_Value_GetValueAsDouble(value("100000000000000000000").get()));
  EXPECT_EQ(-0.5, STV_Value_GetValueAsDouble(value("-9223372036854775807/18446744073709551614").get()));
  // Null reads as 0.0 here even though STV_Value_IsZero(nullptr) is false, so a caller who must
  // tell absent from zero has to test before converting.
  EXPECT_EQ(0.0, STV_Value_GetValueAsDouble(nullptr));
  // Either side of the largest numerator a double holds exactly (2^53).
  EXPECT_EQ(3002399751580330.5, STV_Value_GetValueAsDouble(value("9007199254740992/3").get()));
  // The quotient is exactly 3002399751580331. Rounding the numerator to a double first would make
  // it 9007199254740992 and give 3002399751580330.5, half a unit too low.
  EXPECT_EQ(3002399751580331.0, STV_Value_GetValueAsDouble(value("9007199254740993/3").get()));
  // The true quotient ends in .428..., and doubles of this size are 0.25 apart, so .5 is the
  // nearest.
  EXPECT_EQ(-1286742750677284.5, STV_Value_GetValueAsDouble(value("-9007199254740991/7").get()));
}

// Rounded once: exact midpoints go to the even neighbour, and a value a hair above a
// midpoint goes up even when the hair lies far below the 25th digit.
TEST(Value, AsDoubleRoundsOnceToTheNearest) {
  // Three neighbouring doubles: 1, 1 + 2^-52 and 1 + 2^-51. The midpoints in the table lie halfway
  // between two of them.
  const double one = 1.0, up1 = std::nextafter(1.0, 2.0), up2 = std::nextafter(up1, 2.0);
  const struct {
    const char *text;
    double expected;
  } cases[] = {
      {"9007199254740993/9007199254740992", one},  // 1 + 2^-53: midpoint, even is 1
      {"9007199254740995/9007199254740992", up2},  // 1 + 3·2^-53: midpoint, even is 1 + 2^-51
      {"-9007199254740995/9007199254740992", -up2},
      {"1.000000000000000111022302462515654042363166809082031250001", up1},
      {"1.000000000000000111022302462515654042363166809082031249999", one},
      {"3/1099511627776", 3.0 / 1099511627776.0},
  };
  // The two long decimals differ from the midpoint 1 + 2^-53 only in their last digits, one just
  // above and one just below. A conversion that shortened them first would see a tie and return 1
  // for both.
  for (const auto &c : cases)
    EXPECT_EQ(c.expected, STV_Value_GetValueAsDouble(value(c.text).get())) << c.text;
  // Around half the smallest subnormal, 2^-1075 = 2.47032822920623272088...e-324.
  const std::string tiny = "0." + std::string(323, '0');
  // With 323 zeros in front, these digits mean 2.4703282292062327e-324, just under half the
  // smallest subnormal, so the result is 0. One more in the last digit passes the half and rounds
  // up to 5e-324.
  EXPECT_EQ(0.0, STV_Value_GetValueAsDouble(value((tiny + "24703282292062327").c_str()).get()));
  EXPECT_EQ(5e-324, STV_Value_GetValueAsDouble(value((tiny + "24703282292062328").c_str()).get()));
}

}  // namespace
