// The decimal-comma rule of the dialogs: what a typed quantity reads as.
#include <app/ff_dialogdecimal.h>

#include <gtest/gtest.h>

#include <string>

#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/holders.h>

namespace {

std::string exact(const STV_VALUE *v) {
  velk::BufferPtr buf = velk::newBuffer(32);
  STV_Value_toString(v, buf.get());
  return VELK_Buffer_GetStart(buf.get());
}

TEST(DecimalTextTest, TypedQuantitiesReadByTheCommaRule) {
  const struct Case {
    const char *typed;
    FF_DecimalText result;
    const char *value;  // exact text when read
  } cases[] = {
      {"0,5", FF_DecimalText::Read, "0.5"},
      {"0.5", FF_DecimalText::Read, "0.5"},
      {"  0,001 ", FF_DecimalText::Read, "0.001"},
      {"0", FF_DecimalText::Read, "0"},
      {"-0.01", FF_DecimalText::Read, "-0.01"},
      {"1.000,5", FF_DecimalText::BothMarks, nullptr},
      {"1,000.5", FF_DecimalText::BothMarks, nullptr},
      {"1,0,5", FF_DecimalText::Unreadable, nullptr},
      {"abc", FF_DecimalText::Unreadable, nullptr},
      {"1 000", FF_DecimalText::Unreadable, nullptr},
      {"", FF_DecimalText::Empty, nullptr},
      {"   ", FF_DecimalText::Empty, nullptr},
  };
  for (const Case &c : cases) {
    stv::ValuePtr value;
    EXPECT_EQ(c.result, ffReadDecimalText(c.typed, value)) << '"' << c.typed << '"';
    if (c.value) {
      ASSERT_NE(nullptr, value) << c.typed;
      EXPECT_EQ(c.value, exact(value.get())) << c.typed;
    } else {
      EXPECT_EQ(nullptr, value) << c.typed;
    }
  }
}

}  // namespace
