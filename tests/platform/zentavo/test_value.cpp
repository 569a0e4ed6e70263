// Amounts: reading and writing the exact text, rounding for display, stored form.
#include "zvtest.h"

#include <gtest/gtest.h>

using namespace zvtest;

// One row of the table: in goes to the reader, and exact is the text the value must write back,
// which differs from in where reading normalises it.
struct TextCase {
  const char *in;
  const char *exact;  // nullptr: refused
};

// Shown in test names and failures instead of the bytes of the case.
inline void PrintTo(const TextCase &c, std::ostream *os) {
  *os << (*c.in ? c.in : "<empty>");
}

class ValueText : public ::testing::TestWithParam<TextCase> {};

// A refused row ends after the null check. An accepted row is read, written, and its expected text
// read again; the two values must compare equal, so the written form stands for the same amount.
TEST_P(ValueText, ReadsAndWritesExactText) {
  const TextCase &c = GetParam();
  zv::ValuePtr v(ZV_Value_fromString(c.in));
  if (c.exact == nullptr) {
    EXPECT_EQ(v, nullptr) << c.in;
    return;
  }
  ASSERT_NE(v, nullptr) << c.in;
  EXPECT_EQ(text(v.get()), c.exact);
  zv::ValuePtr again(ZV_Value_fromString(c.exact));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(ZV_Value_Compare(v.get(), again.get()), 0);
}

// A comma works as the decimal sign, but not together with a point. Fractions are reduced, so -2/6
// gives -1/3, and 3/4 becomes 0.75 because it has a finite decimal form, while 1/3 stays a
// fraction.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueText,
    ::testing::Values(TextCase{"-12.50", "-12.5"}, TextCase{"12,50", "12.5"}, TextCase{"0.01", "0.01"},
                      TextCase{"-0.01", "-0.01"}, TextCase{"+7", "7"}, TextCase{"-0", "0"},
                      TextCase{"1/3", "1/3"}, TextCase{"-2/6", "-1/3"}, TextCase{"3/4", "0.75"},
                      TextCase{".5", "0.5"}, TextCase{"5.", "5"},
                      TextCase{"123456789012345678901234567890.123456789", "123456789012345678901234567890.123456789"},
                      TextCase{"", nullptr}, TextCase{"-", nullptr}, TextCase{"1.2.3", nullptr},
                      TextCase{"1,000.5", nullptr}, TextCase{" 1", nullptr}, TextCase{"1e5", nullptr},
                      TextCase{"1/0", nullptr}, TextCase{"/2", nullptr}, TextCase{"12 EUR", nullptr}));

// At two places 2.345 becomes 2.35 and -2.345 becomes -2.35. An amount that rounds to zero loses
// its sign, as -0.004 shows, and short decimals are padded, so 12.5 gives 12.50.
TEST(Value, HumanReadableRoundsHalfAwayFromZero) {
  struct {
    const char *in;
    int precision;
    int withCurrency;
    const char *out;
  } cases[] = {{"2.345", 2, 0, "2.35"},  {"-2.345", 2, 0, "-2.35"}, {"-0.004", 2, 0, "0.00"},
               {"1/3", 4, 0, "0.3333"},  {"12", 0, 0, "12"},       {"12.5", 2, 1, "12.50 EUR"}};
  for (const auto &c : cases) {
    zv::ValuePtr v = value(c.in, "EUR");
    velk::BufferPtr buf = newBuffer();
    ASSERT_EQ(ZV_Value_toHumanReadableString(v.get(), buf.get(), c.precision, c.withCurrency), 0);
    EXPECT_STREQ(VELK_Buffer_GetStart(buf.get()), c.out) << c.in;
  }
}

TEST(Value, CurrencyIsCopiedAndCleared) {
  zv::ValuePtr v = value("10", "EUR");
  zv::ValuePtr copy(ZV_Value_dup(v.get()));
  EXPECT_STREQ(ZV_Value_GetCurrency(copy.get()), "EUR");
  ZV_Value_SetCurrency(copy.get(), nullptr);
  EXPECT_EQ(ZV_Value_GetCurrency(copy.get()), nullptr);
  EXPECT_STREQ(ZV_Value_GetCurrency(v.get()), "EUR");
}

// -1/7 has no finite decimal form, so it would come back changed if the stored text were a rounded
// decimal.
TEST(Value, DbRoundTripKeepsAmountAndCurrency) {
  zv::ValuePtr v = value("-1/7", "USD");
  velk::DbNodePtr group(VELK_DB_Group_new("value"));
  ASSERT_EQ(ZV_Value_toDb(v.get(), group.get()), 0);
  zv::ValuePtr back(ZV_Value_fromDb(group.get()));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(text(back.get()), "-1/7");
  EXPECT_STREQ(ZV_Value_GetCurrency(back.get()), "USD");

  // A group whose amount is not a number and a null group both give null instead of a zero amount.
  velk::DbNodePtr broken(VELK_DB_Group_new("value"));
  VELK_DB_SetCharValue(broken.get(), 0, "value", "ten");
  EXPECT_EQ(ZV_Value_fromDb(broken.get()), nullptr);
  EXPECT_EQ(ZV_Value_fromDb(nullptr), nullptr);
}
