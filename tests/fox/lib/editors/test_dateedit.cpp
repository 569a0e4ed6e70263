// The date field: the date keys (day, week, month steps and today) across year ends and
// February, keys typed as text when the field holds no date, conversions of the text to
// dates and times, and today's date from the utility library's "now".
#include <gtest/gtest.h>

#include <fxkeys.h>

#include <algorithm>
#include <string>
#include <vector>

#include <app/ff_datetext.h>
#include <editors/ff_dateedit.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <velkano/vtime.h>

#include "window_fixture.h"
#include "user_actions.h"

namespace {

using brindortest::LogCapture;

// The field writes and reads its dates with this template, and the expected texts below are in it,
// except where a test names a template of its own.
constexpr const char *kTemplate = "YYYY/MM/DD";

// Keeps the type of each message the field sends, not of commands alone, and answers 0, which
// tells the field that nobody handled it. The list grows over a whole test unless the test clears
// it, so count() gives the total since the last clear.
class DateeditReceiver : public FXObject {
public:
  std::vector<FXuint> types;
  long handle(FXObject *, FXSelector sel, void *) override {
    types.push_back(FXSELTYPE(sel));
    return 0;
  }
  int count(FXuint type) const { return int(std::count(types.begin(), types.end(), type)); }
};

class DateEditTest : public foxtest::OwnerWindowTest<foxtest::FoxTest> {
protected:
  DateEditTest() : OwnerWindowTest("date", 200, 60, foxtest::OWNER_HIDDEN) {}
  // The fake clock has to be set before the field is built, because the field already holds
  // today's date when a test begins.
  void SetUp() override {
    OwnerWindowTest::SetUp();
    // The month argument counts from 0, so 1 is February. FXDate and VELK_Date_fromGregorian count
    // months from 1.
    velk::TimePtr now(VELK_Time_new(2024, 1, 10, 9, 30, 0, 0));  // 2024-02-10
    VELK_Time_SetFakeNow(now.get());
    field = new FF_DateEdit(window_, &receiver, 5, kTemplate);
    guitest::showWindow(window_);
  }
  void TearDown() override {
    // The fake now belongs to the library and not to this fixture. Left set, it would reach tests
    // that run later in the same process.
    VELK_Time_SetFakeNow(nullptr);
    OwnerWindowTest::TearDown();
  }
  std::string shown() const { return field->getText().text(); }
  FF_DateEdit *field = nullptr;
  DateeditReceiver receiver;
};

TEST_F(DateEditTest, StartsWithTodayOfTheUtilityLibrarysNow) {
  EXPECT_EQ("2024/02/10", shown());
  EXPECT_EQ(FXDate(2024, 2, 10), FF_DateEdit::currentDate());
  EXPECT_EQ(0, receiver.count(SEL_COMMAND));
}

// A month step keeps the day number, and a day the next month lacks runs on into the month after.
// From 2024/01/31 it aims at February 31, two days past the 29th, hence 2024/03/02; in 2023, with
// 28 days, it is 03/03. Only the small letters are steps, the capitals are typed. A step also
// drops blanks around the date.
TEST_F(DateEditTest, DateKeysStepTheDateAndOtherKeysAreTyped) {
  const struct {
    const char *before;
    FXuint code;
    const char *text;
    const char *after;
  } cases[] = {
      {"2023/12/31", KEY_plus, "+", "2024/01/01"},
      {"2024/03/01", KEY_minus, "-", "2024/02/29"},
      {"2023/03/01", KEY_minus, "-", "2023/02/28"},
      {"2024/12/28", KEY_w, "w", "2025/01/04"},
      {"2024/01/31", KEY_m, "m", "2024/03/02"},
      {"2023/01/31", KEY_m, "m", "2023/03/03"},
      {"2024/02/10", KEY_m, "m", "2024/03/10"},
      {"2023/02/10", KEY_m, "m", "2023/03/10"},
      {"2024/04/30", KEY_m, "m", "2024/05/30"},
      {"1999/01/01", KEY_t, "t", "2024/02/10"},
      {" 2024/06/01  ", KEY_plus, "+", "2024/06/02"},
      {"2024/06/01", KEY_1, "1", "2024/06/011"},
      {"not a date", KEY_plus, "+", "not a date+"},
      {"not a date", KEY_m, "m", "not a datem"},
      {"2024/06/01", KEY_T, "T", "2024/06/01T"},
      {"2024/06/01", KEY_W, "W", "2024/06/01W"},
      {"2024/06/01", KEY_M, "M", "2024/06/01M"},
      // Century years: 1900 and 2100 are common years, 2000 a leap year.
      {"1900/02/10", KEY_m, "m", "1900/03/10"},
      {"2000/02/10", KEY_m, "m", "2000/03/10"},
      {"1900/01/31", KEY_m, "m", "1900/03/03"},
      {"2000/01/31", KEY_m, "m", "2000/03/02"},
      {"2100/03/01", KEY_minus, "-", "2100/02/28"},
      {"2000/03/01", KEY_minus, "-", "2000/02/29"},
      {"2024/02/26", KEY_w, "w", "2024/03/04"},
      {"2024/12/31", KEY_m, "m", "2025/01/31"},
      {"2024/12/31", KEY_plus, "+", "2025/01/01"},
      {"2025/01/01", KEY_minus, "-", "2024/12/31"},
  };
  usersteps::bringOnScreen(field);
  guitest::user::click(field);
  // The typed keys go to the window with the focus, so the loop must not start before the field
  // has it.
  ASSERT_TRUE(guitest::user::waitForFocus(field));
  for (const auto &c : cases) {
    field->setText(c.before);  // not a user's step: the case's text, the cursor at its end
    // Cleared after the text is set, so that only messages caused by the key are counted.
    receiver.types.clear();
    guitest::user::type(c.text);
    EXPECT_EQ(c.after, shown()) << c.before << " " << c.text;
    // A new date is announced as the toolkit's text fields announce a set text.
    const bool typed = std::string(c.after) == std::string(c.before) + c.text;
    // A typed key gives the old text with the key at its end, as "not a date+" does, and sends no
    // command. "2023/12/31" turning into "2024/01/01" is a step and sends exactly one.
    EXPECT_EQ(typed ? 0 : 1, receiver.count(SEL_COMMAND)) << c.before << " " << c.text;
  }
}

TEST_F(DateEditTest, GettersParseTheTextAndRefuseWhatIsNoDate) {
  // Blanks at the ends and a month without its leading zero are accepted, though the template says
  // MM.
  field->setText("  2024/2/29 ");
  FXDate date;
  ASSERT_TRUE(field->getFxDate(date));
  EXPECT_EQ(FXDate(2024, 2, 29), date);
  VELK_TIME *rawTime = nullptr;
  ASSERT_TRUE(field->getTime(&rawTime));
  // The getter hands out a new object through the raw pointer, and the holder frees it.
  velk::TimePtr time(rawTime);
  velk::BufferPtr text = velk::newBuffer(32);
  ASSERT_EQ(0, VELK_Time_toString(time.get(), "YYYYMMDD-hh:mm:ss", text.get()));
  // The field's own getTime gives noon of the day, while the static fxDateToTime further down
  // gives midnight.
  EXPECT_STREQ("20240229-12:00:00", VELK_Buffer_GetStart(text.get()));

  // A day missing in a common year, the wrong separators, no text at all, and a letter after a
  // valid date.
  for (const char *bad : {"2023/02/29", "2024-02-01", "", "2024/02/01x"}) {
    LogCapture log;
    field->setText(bad);
    // A date unlike all of the texts, so that a write to the result of a failed getter would show.
    FXDate untouched(2000, 1, 1);
    EXPECT_FALSE(field->getFxDate(untouched)) << bad;
    EXPECT_EQ(FXDate(2000, 1, 1), untouched);
    VELK_DATE *d = nullptr;
    EXPECT_FALSE(field->getDate(&d)) << bad;
    EXPECT_EQ(nullptr, d);
    // Text that is no date is logged for debugging and not as an error. The capture is new in each
    // pass, so each text has to bring its own message.
    EXPECT_TRUE(log.contains(VELK_LoggerLevel_Debug, "Bad date")) << bad;
    EXPECT_EQ(0, log.count(VELK_LoggerLevel_Error, "")) << bad;
  }
}

TEST_F(DateEditTest, SettersWriteWithTheTemplateAndNotifyOnlyWhenAsked) {
  field->setFxDate(FXDate(2025, 7, 4), false);
  EXPECT_EQ("2025/07/04", shown());
  EXPECT_EQ(0, receiver.count(SEL_COMMAND));
  velk::DatePtr date(VELK_Date_fromGregorian(1999, 12, 31));
  // The second argument decides about the command. The receiver is not cleared in this test, so
  // the count goes from 0 to 1 here.
  ASSERT_TRUE(field->setDate(date.get(), true));
  EXPECT_EQ("1999/12/31", shown());
  EXPECT_EQ(1, receiver.count(SEL_COMMAND));
  // Month 0 is January, and the time of day, one minute before midnight, must not move the date to
  // the next day.
  velk::TimePtr time(VELK_Time_new(2030, 0, 2, 23, 59, 0, 0));
  ASSERT_TRUE(field->setTime(time.get(), false));
  EXPECT_EQ("2030/01/02", shown());

  LogCapture log;
  EXPECT_FALSE(field->setDate(nullptr, false));
  EXPECT_FALSE(field->setTime(nullptr, false));
  EXPECT_EQ("2030/01/02", shown());
  // One error from each of the two refused calls, and neither touched the text.
  EXPECT_EQ(2, log.count(VELK_LoggerLevel_Error, "NULL pointer"));
}

// A date written with a template reads back as the same date, through every getter.
TEST_F(DateEditTest, TemplatesRoundTrip) {
  // YYYYMMDD has no separators, so its parts can only be told apart by their width.
  const struct {
    const char *tmpl;
    FXDate date;
    const char *text;
  } cases[] = {
      {"YYYY/MM/DD", FXDate(2024, 2, 29), "2024/02/29"}, {"DD.MM.YYYY", FXDate(1999, 12, 31), "31.12.1999"},
      {"MM/DD/YYYY", FXDate(2000, 1, 1), "01/01/2000"},  {"YYYYMMDD", FXDate(2100, 2, 28), "21000228"},
      {"YYYY-MM-DD", FXDate(1900, 3, 1), "1900-03-01"},
  };
  for (const auto &c : cases) {
    auto *other = new FF_DateEdit(window_, nullptr, 0, c.tmpl);
    ASSERT_TRUE(other->setFxDate(c.date, false)) << c.tmpl;
    EXPECT_EQ(c.text, std::string(other->getText().text())) << c.tmpl;
    FXDate back;
    ASSERT_TRUE(other->getFxDate(back)) << c.tmpl;
    EXPECT_EQ(c.date, back) << c.tmpl;

    VELK_DATE *rawDate = nullptr;
    ASSERT_TRUE(other->getDate(&rawDate)) << c.tmpl;
    velk::DatePtr date(rawDate);
    // Emptied first, since the text left from setFxDate would otherwise satisfy the next check
    // even if setDate wrote nothing.
    other->setText("");
    ASSERT_TRUE(other->setDate(date.get(), false)) << c.tmpl;
    EXPECT_EQ(c.text, std::string(other->getText().text())) << c.tmpl;

    VELK_TIME *rawTime = nullptr;
    ASSERT_TRUE(other->getTime(&rawTime)) << c.tmpl;
    velk::TimePtr noon(rawTime);
    other->setText("");
    ASSERT_TRUE(other->setTime(noon.get(), false)) << c.tmpl;
    EXPECT_EQ(c.text, std::string(other->getText().text())) << c.tmpl;
    // Each pass builds its own field, as the template is given to the constructor. If an ASSERT
    // leaves the loop early, the parent window deletes the field.
    delete other;
  }
}

TEST_F(DateEditTest, StaticConversionsAgree) {
  FXString text;
  ASSERT_TRUE(FF_DateEdit::fxDateToString(FXDate(2024, 2, 29), "DD.MM.YYYY", text));
  EXPECT_STREQ("29.02.2024", text.text());
  FXDate back;
  ASSERT_TRUE(FF_DateEdit::stringToFxDate(text, "DD.MM.YYYY", back));
  EXPECT_EQ(FXDate(2024, 2, 29), back);

  VELK_TIME *rawTime = nullptr;
  ASSERT_TRUE(FF_DateEdit::fxDateToTime(FXDate(2024, 3, 31), &rawTime));
  velk::TimePtr midnight(rawTime);
  ASSERT_TRUE(FF_DateEdit::timeToString(midnight.get(), "YYYY/MM/DD-hh:mm", text));
  // Midnight is the edge of the day: an error of an hour backwards would show here and also change
  // the date read below.
  EXPECT_STREQ("2024/03/31-00:00", text.text());
  FXDate day;
  FF_DateEdit::timeToFxDate(midnight.get(), day);
  EXPECT_EQ(FXDate(2024, 3, 31), day);

  VELK_DATE *rawDate = nullptr;
  ASSERT_TRUE(FF_DateEdit::fxDateToVelkDate(FXDate(1900, 1, 1), &rawDate));
  velk::DatePtr velkDate(rawDate);
  EXPECT_STREQ("19000101", VELK_Date_GetString(velkDate.get()));
  FF_DateEdit::velkDateToFxDate(velkDate.get(), day);
  EXPECT_EQ(FXDate(1900, 1, 1), day);
  // The text fits the template, but February has no 31st, so the parts are checked as a date too.
  EXPECT_FALSE(FF_DateEdit::stringToDate("31.02.2024", "DD.MM.YYYY", &rawDate));
}

// Every date of the GUI in the one template, which a date field reads back.
TEST(DateText, OneTemplateForCellsAndFields) {
  velk::DatePtr day(VELK_Date_fromString("20260204"));
  EXPECT_STREQ("2026/02/04", ffDateText(day.get()).text());
  EXPECT_STREQ("02/2026", ffMonthText(day.get()).text());
  VELK_DATE *raw = nullptr;
  ASSERT_TRUE(FF_DateEdit::stringToDate(ffDateText(day.get()), ffDateTemplate(), &raw));
  velk::DatePtr back(raw);
  EXPECT_EQ(0, VELK_Date_Compare(day.get(), back.get()));

  // Month 1 is February here as well, and the one-digit hour, minute and second must come out with
  // leading zeros.
  velk::TimePtr moment(VELK_Time_new(2026, 1, 4, 9, 5, 7, 0));
  EXPECT_STREQ("2026/02/04-09:05:07", ffDateTimeText(moment.get()).text());
  // The second argument stands between date and time, and an empty one joins them.
  EXPECT_STREQ("20260204-090507", ffFileStamp(moment.get(), "-").text());
  EXPECT_STREQ("20260204090507", ffFileStamp(moment.get(), "").text());

  // No date gives an empty text, so a caller can pass on a missing date without a test of its own.
  EXPECT_TRUE(ffDateText(nullptr).empty());
  EXPECT_TRUE(ffMonthText(nullptr).empty());
  EXPECT_TRUE(ffDateTimeText(nullptr).empty());
  EXPECT_TRUE(ffFileStamp(nullptr, "-").empty());
}

}  // namespace
