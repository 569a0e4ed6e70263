// The one reader of typed amounts and quantities: what a text reads as, and why a refused
// text is refused.
#include <app/ff_dialogdecimal.h>

#include <gtest/gtest.h>

#include <string>

#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/holders.h>

#include "brindor_test_support.h"

namespace {

using brindortest::LogCapture;

// Checks how typed amounts are read and how a refusal is explained. The first test sends texts
// through ffReadDecimalText and compares the result kind and, through exact, the value as text, so
// no rounding to a floating point number can hide a difference. The second takes each result kind
// on its own and checks the error code and message that belong to it.
std::string exact(const STV_VALUE *v) {
  velk::BufferPtr buf = velk::newBuffer(32);
  STV_Value_toString(v, buf.get());
  return VELK_Buffer_GetStart(buf.get());
}

// A single comma or point is the decimal mark, so "12,30" reads as 12.3. Both kinds together, or
// one kind repeated, are refused rather than guessed at. Letters and inner blanks count before the
// marks: "1.234,56 EUR" is NotANumber, not BothMarks.
TEST(DecimalTextTest, TypedQuantitiesReadByTheCommaRule) {
  using R = FF_DecimalText;
  const struct Case {
    const char *typed;
    FF_DecimalText result;
    const char *value;  // exact text when read
  } cases[] = {
      {"0,5", R::Read, "0.5"},
      {"0.5", R::Read, "0.5"},
      {"  0,001 ", R::Read, "0.001"},
      {"0", R::Read, "0"},
      {"-0.01", R::Read, "-0.01"},
      {"12,30", R::Read, "12.3"},
      {" 1.50 ", R::Read, "1.5"},
      {"-3", R::Read, "-3"},
      {"1.000,5", R::BothMarks, nullptr},
      {"1,000.5", R::BothMarks, nullptr},
      {"1,0,5", R::SeveralMarks, nullptr},
      {"1.234.567", R::SeveralMarks, nullptr},
      {"abc", R::NotANumber, nullptr},
      {"twelve", R::NotANumber, nullptr},
      {"1 000", R::NotANumber, nullptr},
      {"12 EUR", R::NotANumber, nullptr},
      {"1.234,56 EUR", R::NotANumber, nullptr},
      {"-", R::Unreadable, nullptr},
      {"1/0", R::Unreadable, nullptr},
      {"", R::Empty, nullptr},
      {"   ", R::Empty, nullptr},
  };
  for (const Case &c : cases) {
    // Made anew for each row, so the count below covers this text alone.
    LogCapture log;
    stv::ValuePtr value;
    EXPECT_EQ(c.result, ffReadDecimalText(c.typed, value)) << '"' << c.typed << '"';
    if (c.value) {
      ASSERT_NE(nullptr, value) << c.typed;
      EXPECT_EQ(c.value, exact(value.get())) << c.typed;
    } else {
      // A refusal must leave the holder empty, so a caller cannot take a leftover value for the
      // amount.
      EXPECT_EQ(nullptr, value) << c.typed;
    }
    // A refused text is the user's input: no failure of the program is logged.
    EXPECT_EQ(0, log.count(VELK_LoggerLevel_Error, "")) << c.typed;
  }
}

// Every refusal says why in words and carries the code a check returns.
TEST(DecimalTextTest, EachRefusalSaysWhyWithItsCode) {
  using R = FF_DecimalText;
  const struct Case {
    FF_DecimalText result;
    int code;
    const char *why;
  } cases[] = {
      {R::Read, 0, nullptr},
      {R::Empty, VELK_ERROR_NO_DATA, "Missing amount"},
      {R::NotANumber, VELK_ERROR_BAD_DATA,
       "Type the amount as a number alone, such as 1234.56: without a currency, unit, letters or blanks"},
      {R::BothMarks, VELK_ERROR_BAD_DATA, kFF_BothMarksMessage},
      {R::SeveralMarks, VELK_ERROR_BAD_DATA,
       "Type one decimal point at most and no separators of thousands, such as 1234567.89"},
      {R::Unreadable, VELK_ERROR_BAD_DATA, "The amount is no number: type digits with a decimal point, such as 12.50"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.code, ffDecimalTextCode(c.result)) << static_cast<int>(c.result);
    // Read is the one result without a message, and null stands for that.
    if (c.why)
      EXPECT_STREQ(c.why, ffDecimalTextWhy(c.result));
    else
      EXPECT_EQ(nullptr, ffDecimalTextWhy(c.result));
  }
}

}  // namespace
