/*
 * Checks the calendar functions behind VELK_DATE: validation, Julian day numbers, text forms and
 * templates, day arithmetic, the current day and period bounds. Most tests walk a local table of
 * cases, build each date through day() or wrap(), and compare its eight-digit text through
 * textOf(). A constructor that refuses its input is expected to give null, which shows up as an
 * empty DatePtr. The tests of the current day change process-wide state, namely the fake now, TZ
 * and BRINDOR_NOW, so each has to put that state back before the next test runs.
 */
#include <gtest/gtest.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/vtime.h>

#include <ctime>
#include <memory>
#include <string>
#include <velkano/holders.h>

#include "testsupport.h"

namespace {

// Takes over the raw pointer, so each VELK_DATE result is wrapped at the call. Null is allowed and
// gives a holder that tests false.
velk::DatePtr wrap(VELK_DATE *d) { return velk::DatePtr(d); }
velk::DatePtr day(const char *yyyymmdd) { return wrap(VELK_Date_fromString(yyyymmdd)); }
// Copies the text into a std::string, so a temporary date may be passed. An empty holder gives
// "(null)", which makes a comparison fail instead of reading through null.
std::string textOf(const velk::DatePtr &d) { return d ? VELK_Date_GetString(d.get()) : "(null)"; }

// The return value is built from the buffer's text before buf goes away. EXPECT is used because a
// gtest ASSERT cannot stand in a function that returns a value.
std::string format(const VELK_DATE *d, const char *tmpl) {
  velk::BufferPtr buf(VELK_Buffer_new(nullptr, 64, 0, 1));
  EXPECT_EQ(0, VELK_Date_toStringWithTemplate(d, tmpl, buf.get()));
  return VELK_Buffer_GetStart(buf.get());
}

// Fixes "now" for one test and returns to the clock afterwards.
class FixedNow {
 public:
  // The stamp is read as local time. t is gone once the constructor ends, so the tests rely on the
  // fake now outlasting it.
  explicit FixedNow(const char *localStamp) {
    velk::TimePtr t(VELK_Time_fromString(localStamp, "YYYYMMDD-hhmmss"));
    EXPECT_TRUE(t);
    VELK_Time_SetFakeNow(t.get());
  }
  // Clears the fake now rather than bringing back an earlier one, so an inner FixedNow would also
  // end the effect of an outer one.
  ~FixedNow() { VELK_Time_SetFakeNow(nullptr); }
};

}  // namespace

// Covers the century rule: 1900 and 2100 divide by 100 but not by 400 and are common years, while
// 1600 and 2000 are leap years.
TEST(VelkDate, LeapYears) {
  const struct {
    int year;
    bool leap;
  } cases[] = {{1900, false}, {2000, true},  {2024, true},
               {2023, false}, {2100, false}, {1600, true}};
  for (const auto &c : cases) EXPECT_EQ(c.leap, VELK_Date_IsLeapYear(c.year) != 0) << c.year;
}

// Week days count Monday as 1 and Saturday as 6, which agrees with (julian + 1) % 7: for 2451545
// the remainder is 6, a Saturday. Each row is also turned back from its Julian number into year,
// month and day.
TEST(VelkDate, JulianNumbersAndWeekDaysOfKnownDays) {
  const struct {
    int year, month, day, julian, weekDay;
  } cases[] = {{2000, 1, 1, 2451545, 6},  {1970, 1, 1, 2440588, 4}, {2026, 2, 14, 2461086, 6},
               {2024, 2, 29, 2460370, 4}, {1900, 3, 1, 2415080, 4}, {1, 1, 1, 1721426, 1},
               {9999, 12, 31, 5373484, 5}};
  for (const auto &c : cases) {
    auto d = wrap(VELK_Date_fromGregorian(c.year, c.month, c.day));
    ASSERT_TRUE(d) << c.year;
    EXPECT_EQ(c.julian, VELK_Date_GetJulian(d.get())) << c.year;
    EXPECT_EQ(c.weekDay, VELK_Date_WeekDay(d.get())) << c.year;
    auto back = wrap(VELK_Date_fromJulian(c.julian));
    ASSERT_TRUE(back);
    EXPECT_EQ(c.year, VELK_Date_GetYear(back.get()));
    EXPECT_EQ(c.month, VELK_Date_GetMonth(back.get()));
    EXPECT_EQ(c.day, VELK_Date_GetDay(back.get()));
  }
  // These two numbers lie just outside the first and last rows of the table, 1721426 and 5373484.
  EXPECT_FALSE(wrap(VELK_Date_fromJulian(1721425)));  // before year 1
  EXPECT_FALSE(wrap(VELK_Date_fromJulian(5373485)));  // after year 9999
  EXPECT_FALSE(wrap(VELK_Date_fromJulian(-5)));
}

TEST(VelkDate, StoredTextFormAcceptsOnlyValidEightDigitDays) {
  EXPECT_EQ("20240229", textOf(day("20240229")));
  EXPECT_EQ("00010101", textOf(day("00010101")));
  // Rejected are days missing from the calendar (29 February 2023, month 13, day 0, 31 April),
  // year 0, lengths other than eight, and eight characters that are not all digits.
  for (const char *bad : {"20230229", "20241301", "20240100", "20240431", "00000101", "2024022",
                          "202402290", "2024-02-2", "abcdefgh", " 2024022", ""})
    EXPECT_FALSE(day(bad)) << bad;
  EXPECT_FALSE(wrap(VELK_Date_fromString(nullptr)));
}

TEST(VelkDate, GregorianConstructionValidatesTheDay) {
  EXPECT_EQ("20240229", textOf(wrap(VELK_Date_fromGregorian(2024, 2, 29))));
  // The failure message names only the year, so several of these rows look alike in a report.
  const int bad[][3] = {{2023, 2, 29}, {2024, 0, 1}, {2024, 13, 1}, {2024, 4, 31},
                        {2024, 1, 0},  {0, 1, 1},    {10000, 1, 1}, {2024, 1, -1}};
  for (const auto &b : bad) EXPECT_FALSE(wrap(VELK_Date_fromGregorian(b[0], b[1], b[2]))) << b[0];
}

// A two-digit year up to 69 falls in the 2000s and from 70 in the 1900s: "69" gives 2069, "70"
// gives 1970. Numbers may drop a leading zero, a month or day absent from the template becomes 1,
// and hh and mm are matched but leave the date alone.
TEST(VelkDate, ReadsTextWithTemplates) {
  const struct {
    const char *tmpl, *text, *expected;
  } cases[] = {
      {"YYYY/MM/DD", "2026/02/14", "20260214"},
      {"YYYY-MM-DD", "2026-02-14", "20260214"},
      {"DD.MM.YYYY", "14.02.2026", "20260214"},
      {"YYYYMMDD", "20260214", "20260214"},
      {"YY/MM/DD", "26/02/14", "20260214"},
      {"YY/MM/DD", "69/12/31", "20691231"},
      {"YY/MM/DD", "70/01/01", "19700101"},
      {"YYYY/MM/DD", "2026/2/4", "20260204"},
      {"YYYY", "2026", "20260101"},
      {"YY/MM", "26/07", "20260701"},
      {"YYYY/MM/DD-hh:mm", "2026/02/14-12:00", "20260214"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(c.expected, textOf(wrap(VELK_Date_fromStringWithTemplate(c.text, c.tmpl))))
        << c.tmpl << " " << c.text;
}

// Separators must match, nothing may follow the template's end, YYYY needs four digits, each field
// needs a digit, and the day must exist.
TEST(VelkDate, TemplateMismatchesGiveNoDate) {
  const struct {
    const char *tmpl, *text;
  } cases[] = {{"YYYY/MM/DD", "2026-02-14"}, {"YYYY/MM/DD", "2026/02/14x"},
               {"YYYY/MM/DD", "26/02/14"},   {"YYYY/MM/DD", "2026/02/30"},
               {"YYYY/MM/DD", "2026/02/"},   {"YYYY/MM/DD", ""},
               {"DD.MM.YYYY", "14.2.26"},    {"YYYY/MM/DD", "2026/123/1"}};
  for (const auto &c : cases)
    EXPECT_FALSE(wrap(VELK_Date_fromStringWithTemplate(c.text, c.tmpl))) << c.tmpl << " " << c.text;
  EXPECT_FALSE(wrap(VELK_Date_fromStringWithTemplate(nullptr, "YYYY")));
  EXPECT_FALSE(wrap(VELK_Date_fromStringWithTemplate("2026", nullptr)));
}

// Output is zero-padded, unlike the looser input. Single letters are no placeholders, so "Y-D"
// comes out unchanged.
TEST(VelkDate, WritesTextWithTemplates) {
  auto d = day("20260204");
  const struct {
    const char *tmpl, *expected;
  } cases[] = {{"YYYYMMDD", "20260204"},     {"YYYY/MM/DD", "2026/02/04"},
               {"YYYY-MM-DD", "2026-02-04"}, {"YYYY", "2026"},
               {"YY/MM", "26/02"},           {"YY/MM/DD", "26/02/04"},
               {"DD.MM.YYYY", "04.02.2026"}, {"Y-D", "Y-D"}};
  for (const auto &c : cases) EXPECT_EQ(c.expected, format(d.get(), c.tmpl)) << c.tmpl;
  auto early = day("00050309");
  EXPECT_EQ("0005/03/09 05", format(early.get(), "YYYY/MM/DD YY"));
}

TEST(VelkDate, WritingAppendsToTheBuffer) {
  auto d = day("20260214");
  velk::BufferPtr buf(VELK_Buffer_new(nullptr, 64, 0, 1));
  VELK_Buffer_AppendString(buf.get(), "on ");
  ASSERT_EQ(0, VELK_Date_toStringWithTemplate(d.get(), "YYYY/MM/DD", buf.get()));
  EXPECT_EQ(std::string("on 2026/02/14"), VELK_Buffer_GetStart(buf.get()));
  // Without a buffer the call must report a negative code.
  EXPECT_GT(0, VELK_Date_toStringWithTemplate(d.get(), "YYYY", nullptr));
}

// Each diff is a minus b in days: from 28 February to 1 March 2024 it is 2, because the 29th lies
// between. The same number must give the sign of Compare and lead AddDays from b back to a.
TEST(VelkDate, DifferencesAndDayArithmeticAcrossLeapYears) {
  const struct {
    const char *a, *b;
    int diff;
  } cases[] = {{"20240301", "20240228", 2},   {"20230301", "20230228", 1},
               {"20250101", "20240101", 366}, {"20240101", "20230101", 365},
               {"21000301", "21000228", 1},   {"20000301", "20000228", 2},
               {"20240228", "20240301", -2},  {"20260214", "20260214", 0}};
  for (const auto &c : cases) {
    auto a = day(c.a), b = day(c.b);
    EXPECT_EQ(c.diff, VELK_Date_Diff(a.get(), b.get())) << c.a << " " << c.b;
    EXPECT_EQ((c.diff > 0) - (c.diff < 0), VELK_Date_Compare(a.get(), b.get()));
    EXPECT_EQ(c.a, textOf(wrap(VELK_Date_AddDays(b.get(), c.diff))));
  }
  auto last = day("99991231");
  EXPECT_FALSE(wrap(VELK_Date_AddDays(last.get(), 1)));
  // 5373484 plus this offset does not fit in a 32-bit int, so the range check must not depend on a
  // wrapped sum.
  EXPECT_FALSE(wrap(VELK_Date_AddDays(last.get(), 0x7fffffff)));
  auto first = day("00010101");
  EXPECT_FALSE(wrap(VELK_Date_AddDays(first.get(), -1)));
}

// The index starts at 0 despite the function's name: 1 March 2024 has 31 + 29 = 60 days before it,
// in 2023 only 59.
TEST(VelkDate, DayIndexWithinTheYear) {
  const struct {
    const char *date;
    int index;
  } cases[] = {
      {"20240101", 0}, {"20240301", 60}, {"20241231", 365}, {"20231231", 364}, {"20230301", 59}};
  for (const auto &c : cases) EXPECT_EQ(c.index, VELK_Date_DaysInYear(day(c.date).get())) << c.date;
}

TEST(VelkDate, DupIsAnIndependentEqualCopy) {
  auto d = day("20260214");
  auto copy = wrap(VELK_Date_dup(d.get()));
  // The original is released first, so a copy sharing its memory would show here.
  d.reset();
  EXPECT_EQ("20260214", textOf(copy));
  VELK_Date_free(nullptr);
}

TEST(VelkDate, CurrentDateIsTheLocalDayOfTheFixedNow) {
  {
    testsupport::ScopedEnv tz("TZ", "Europe/Berlin");
    // Makes the C library take up the changed TZ before any local time is worked out.
    tzset();
    // Berlin is one hour ahead of UTC in February, so 23:30 UTC on the 14th is 00:30 on the 15th.
    velk::TimePtr lateUtc(VELK_Time_fromUtcString("20260214-23:30:00", "YYYYMMDD-hh:mm:ss"));
    VELK_Time_SetFakeNow(lateUtc.get());
    EXPECT_EQ("20260215", textOf(wrap(VELK_Date_CurrentDate())));  // already the next day
    // Must come before the variable is tried, since a fake now would hide it.
    VELK_Time_SetFakeNow(nullptr);
    {
      // One second past local midnight, when UTC is still on 30 December, so a day taken in UTC
      // would differ.
      testsupport::ScopedEnv env("BRINDOR_NOW", "20251231-000001");
      EXPECT_EQ("20251231", textOf(wrap(VELK_Date_CurrentDate())));
      FixedNow now("20260214-120000");  // the process-wide setting wins over the variable
      EXPECT_EQ("20260214", textOf(wrap(VELK_Date_CurrentDate())));
    }
    testsupport::ScopedEnv bad("BRINDOR_NOW", "tomorrow");
    EXPECT_TRUE(wrap(VELK_Date_CurrentDate()));  // falls back to the clock
  }
  // Runs after the block has ended and tz is destroyed, so the C library rereads TZ as it then
  // stands.
  tzset();
}

namespace {

using PeriodFn = VELK_DATE *(*)(const VELK_DATE *);

struct PeriodCase {
  const char *name;
  PeriodFn fn;
  const char *expected;
};

// The period functions share one signature, so a single loop can call them all on the same date.
void expectPeriods(const char *date, std::initializer_list<PeriodCase> cases) {
  auto d = day(date);
  for (const auto &c : cases)
    EXPECT_EQ(c.expected, textOf(wrap(c.fn(d.get())))) << date << " " << c.name;
}

// Takes the name without its VELK_Date_ prefix, and uses it both as the label in failure messages
// and to form the function pointer.
#define PERIOD(fn, expected) \
  PeriodCase { #fn, VELK_Date_##fn, expected }

}  // namespace

// "Last" means the whole period before the one holding the date: for February 2026 the last
// quarter is October to December 2025 and the last half year July to December 2025.
TEST(VelkDate, PeriodBoundsOfTodayFixedAt20260214) {
  FixedNow now("20260214-093000");
  auto today = wrap(VELK_Date_CurrentDate());
  ASSERT_EQ("20260214", textOf(today));
  expectPeriods(
      VELK_Date_GetString(today.get()),
      {PERIOD(GetThisMonthStart, "20260201"), PERIOD(GetThisMonthEnd, "20260228"),
       PERIOD(GetThisQuarterYearStart, "20260101"), PERIOD(GetThisQuarterYearEnd, "20260331"),
       PERIOD(GetThisHalfYearStart, "20260101"), PERIOD(GetThisHalfYearEnd, "20260630"),
       PERIOD(GetThisYearStart, "20260101"), PERIOD(GetThisYearEnd, "20261231"),
       PERIOD(GetLastMonthStart, "20260101"), PERIOD(GetLastMonthEnd, "20260131"),
       PERIOD(GetLastQuarterYearStart, "20251001"), PERIOD(GetLastQuarterYearEnd, "20251231"),
       PERIOD(GetLastHalfYearStart, "20250701"), PERIOD(GetLastHalfYearEnd, "20251231"),
       PERIOD(GetLastYearStart, "20250101"), PERIOD(GetLastYearEnd, "20251231")});
}

TEST(VelkDate, PeriodBoundsAtYearEndsAndLeapFebruary) {
  expectPeriods(
      "20260115",
      {PERIOD(GetLastMonthStart, "20251201"), PERIOD(GetLastMonthEnd, "20251231"),
       PERIOD(GetLastQuarterYearStart, "20251001"), PERIOD(GetLastHalfYearEnd, "20251231")});
  expectPeriods(
      "20261231",
      {PERIOD(GetThisQuarterYearStart, "20261001"), PERIOD(GetThisHalfYearStart, "20260701"),
       PERIOD(GetThisHalfYearEnd, "20261231"), PERIOD(GetLastQuarterYearStart, "20260701"),
       PERIOD(GetLastQuarterYearEnd, "20260930"), PERIOD(GetLastHalfYearStart, "20260101"),
       PERIOD(GetLastHalfYearEnd, "20260630")});
  // The 31st has no counterpart in February, so the end of last month must come from that month's
  // own length.
  expectPeriods("20240331",
                {PERIOD(GetLastMonthEnd, "20240229"), PERIOD(GetThisMonthEnd, "20240331")});
  expectPeriods("20240229",
                {PERIOD(GetThisMonthEnd, "20240229"), PERIOD(GetLastYearEnd, "20231231")});
  expectPeriods("20240815", {PERIOD(GetThisQuarterYearStart, "20240701"),
                             PERIOD(GetThisQuarterYearEnd, "20240930"),
                             PERIOD(GetLastQuarterYearEnd, "20240630")});
}
