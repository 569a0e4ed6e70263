// The value field: a value shown with two decimals (and units) and read back from its text;
// blank and unreadable texts give no value.
#include <gtest/gtest.h>

#include <string>

#include <editors/ff_valueedit.h>

#include "window_fixture.h"

namespace {

using brindortest::text;
using brindortest::value;
using brindortest::valueText;

class ValueEditTest : public foxtest::OwnerWindowTest<foxtest::FoxTest> {
protected:
  ValueEditTest() : OwnerWindowTest("value", 200, 60, foxtest::OWNER_HIDDEN) {}
  void SetUp() override {
    OwnerWindowTest::SetUp();
    field = new FF_ValueEdit(window_, 12);
    guitest::showWindow(window_);
  }
  std::string shown() const { return field->getText().text(); }
  FF_ValueEdit *field = nullptr;
};

TEST_F(ValueEditTest, ShowsTwoDecimalsAndReadsTheSameValueBack) {
  const struct {
    const char *value, *text;
  } cases[] = {{"12.5", "12.50"},
               {"-0.01", "-0.01"},
               {"0", "0.00"},
               {"1234567.891", "1234567.89"},
               {"-1234567.891", "-1234567.89"},
               // Halves round away from zero; what rounds to zero has no sign.
               {"0.125", "0.13"},
               {"-0.125", "-0.13"},
               {"0.005", "0.01"},
               {"-0.005", "-0.01"},
               {"0.0049", "0.00"},
               {"-0.004", "0.00"},
               {"2.675", "2.68"},
               {"1/3", "0.33"}};
  for (const auto &c : cases) {
    field->setValue(value(c.value).get());
    EXPECT_EQ(c.text, shown()) << c.value;
    stv::ValuePtr back(field->getValue());
    EXPECT_EQ(valueText(c.text), text(back.get())) << c.value;
  }
  field->setValue(nullptr);
  EXPECT_EQ("", shown());
}

TEST_F(ValueEditTest, UnitsFollowAfterOneBlankOnlyWhenGivenAndAValue) {
  const struct {
    const char *value, *units, *text;
  } cases[] = {{"3", "km", "3.00 km"}, {"3", "", "3.00"}, {"3", nullptr, "3.00"}, {nullptr, "km", ""}};
  for (const auto &c : cases) {
    field->setText("old");
    field->setValueAndUnits(value(c.value).get(), c.units);
    EXPECT_EQ(c.text, shown()) << text(c.value) << " " << text(c.units);
  }
}

// Either mark is the decimal point; a text holding both is refused rather than guessed.
TEST_F(ValueEditTest, BlankOrUnreadableTextGivesNoValue) {
  const struct {
    const char *text, *value;  // NULL: no value
  } cases[] = {{"  12.50 ", "12.50"}, {"\t-3\t", "-3"},   {"12,5", "12.5"},      {"-12,5", "-12.5"},
               {"-0.5", "-0.5"},      {",5", "0.5"},      {"", nullptr},         {"   ", nullptr},
               {"abc", nullptr},      {"1.2.3", nullptr}, {"1,000.50", nullptr}, {"1.000,50", nullptr},
               {"1 000", nullptr},    {"--1", nullptr},   {"12,5 EUR", nullptr}};
  for (const auto &c : cases) {
    field->setText(c.text);
    stv::ValuePtr v(field->getValue());
    EXPECT_EQ(c.value ? valueText(c.value) : "<null>", text(v.get())) << "'" << c.text << "'";
  }
}

}  // namespace
