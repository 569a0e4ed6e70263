#include <gtest/gtest.h>
#include <velkano/buffer.h>
#include <velkano/vtime.h>

#include <ctime>
#include <memory>
#include <string>
#include <velkano/holders.h>

#include "testsupport.h"

namespace {

velk::TimePtr wrap(VELK_TIME *t) { return velk::TimePtr(t); }

std::string vtimeFormat(const VELK_TIME *t, const char *tmpl) {
  velk::BufferPtr buf(VELK_Buffer_new(nullptr, 64, 0, 1));
  EXPECT_EQ(0, VELK_Time_toString(t, tmpl, buf.get()));
  return VELK_Buffer_GetStart(buf.get());
}

// Every test runs in a zone with summer time, so local and UTC differ by 1 or 2 hours.
class VelkTime : public ::testing::Test {
 protected:
  void SetUp() override { tzset(); }
  void TearDown() override {
    VELK_Time_SetFakeNow(nullptr);
    tz_.reset();
    tzset();
  }
  std::unique_ptr<testsupport::ScopedEnv> tz_ =
      std::make_unique<testsupport::ScopedEnv>("TZ", "Europe/Berlin");
};

}  // namespace

TEST_F(VelkTime, UtcTextsAreShownInLocalTime) {
  const struct {
    const char *utc, *local;
  } cases[] = {{"20100101-00:00:00", "20100101-010000"},
               {"20260701-10:00:00", "20260701-120000"},
               {"20261231-23:30:00", "20270101-003000"}};
  for (const auto &c : cases) {
    auto t = wrap(VELK_Time_fromUtcString(c.utc, "YYYYMMDD-hh:mm:ss"));
    ASSERT_TRUE(t) << c.utc;
    EXPECT_EQ(c.local, vtimeFormat(t.get(), "YYYYMMDD-hhmmss"));
  }
}

TEST_F(VelkTime, LocalAndUtcConstructionNameTheSameInstant) {
  auto local = wrap(VELK_Time_new(2026, 6, 1, 12, 0, 0, 0));
  auto utc = wrap(VELK_Time_new(2026, 6, 1, 10, 0, 0, 1));
  ASSERT_TRUE(local && utc);
  EXPECT_EQ(0, VELK_Time_Compare(local.get(), utc.get()));
  EXPECT_EQ(0.0, VELK_Time_Diff(local.get(), utc.get()));
  auto winter = wrap(VELK_Time_new(2026, 0, 15, 0, 0, 0, 0));
  auto parsed = wrap(VELK_Time_fromString("20260115-000000", "YYYYMMDD-hhmmss"));
  EXPECT_EQ(0, VELK_Time_Compare(winter.get(), parsed.get()));
}

TEST_F(VelkTime, WritesEveryTemplateTheCallersUse) {
  auto t = wrap(VELK_Time_new(2026, 1, 4, 9, 5, 7, 0));
  const struct {
    const char *tmpl, *expected;
  } cases[] = {{"YYYYMMDDhhmmss", "20260204090507"},
               {"YYYYMMDD-hhmmss", "20260204-090507"},
               {"YYYYMMDD-hh:mm:ss", "20260204-09:05:07"},
               {"YYYY/MM/DD-hh:mm:ss", "2026/02/04-09:05:07"},
               {"YYYY/MM/DD", "2026/02/04"},
               {"hh:mm", "09:05"}};
  for (const auto &c : cases) EXPECT_EQ(c.expected, vtimeFormat(t.get(), c.tmpl)) << c.tmpl;
}

TEST_F(VelkTime, ReadsTemplatesAndRefusesMismatches) {
  const struct {
    const char *text, *tmpl, *backAs;
  } good[] = {{"20260214-093005", "YYYYMMDD-hhmmss", "20260214-093005"},
              {"20260214093005", "YYYYMMDDhhmmss", "20260214-093005"},
              {"2026/02/14-12:00", "YYYY/MM/DD-hh:mm", "20260214-120000"},
              {"2026/02/14-23:59:59", "YYYY/MM/DD-hh:mm:ss", "20260214-235959"}};
  for (const auto &c : good) {
    auto t = wrap(VELK_Time_fromString(c.text, c.tmpl));
    ASSERT_TRUE(t) << c.text;
    EXPECT_EQ(c.backAs, vtimeFormat(t.get(), "YYYYMMDD-hhmmss"));
  }
  const struct {
    const char *text, *tmpl;
  } bad[] = {{"20260214-0930", "YYYYMMDD-hhmmss"},   {"20260214 093005", "YYYYMMDD-hhmmss"},
             {"20260214-243000", "YYYYMMDD-hhmmss"}, {"20260214-096000", "YYYYMMDD-hhmmss"},
             {"20260230-090000", "YYYYMMDD-hhmmss"}, {"", "YYYYMMDD-hhmmss"}};
  for (const auto &c : bad) EXPECT_FALSE(wrap(VELK_Time_fromString(c.text, c.tmpl))) << c.text;
  EXPECT_FALSE(wrap(VELK_Time_fromUtcString("20260214", nullptr)));
}

TEST_F(VelkTime, ConstructionRefusesDaysAndTimesThatDoNotExist) {
  const int bad[][6] = {{2023, 1, 29, 0, 0, 0}, {2026, 12, 1, 0, 0, 0}, {2026, -1, 1, 0, 0, 0},
                        {2026, 0, 32, 0, 0, 0}, {2026, 0, 1, 24, 0, 0}, {2026, 0, 1, 0, 60, 0},
                        {2026, 0, 1, 0, 0, 60}, {2026, 0, 1, -1, 0, 0}};
  for (const auto &b : bad) {
    EXPECT_FALSE(wrap(VELK_Time_new(b[0], b[1], b[2], b[3], b[4], b[5], 0))) << b[1] << " " << b[2];
    EXPECT_FALSE(wrap(VELK_Time_new(b[0], b[1], b[2], b[3], b[4], b[5], 1)));
  }
  EXPECT_TRUE(wrap(VELK_Time_new(2024, 1, 29, 0, 0, 0, 0)));
}

TEST_F(VelkTime, DifferenceAndOrder) {
  auto epoch = wrap(VELK_Time_fromUtcString("20100101-00:00:00", "YYYYMMDD-hh:mm:ss"));
  auto later = wrap(VELK_Time_fromUtcString("20100102-00:01:40", "YYYYMMDD-hh:mm:ss"));
  EXPECT_EQ(86500.0, VELK_Time_Diff(later.get(), epoch.get()));
  EXPECT_EQ(-86500.0, VELK_Time_Diff(epoch.get(), later.get()));
  EXPECT_GT(0, VELK_Time_Compare(epoch.get(), later.get()));
  EXPECT_LT(0, VELK_Time_Compare(later.get(), epoch.get()));
  auto copy = wrap(VELK_Time_dup(later.get()));
  EXPECT_EQ(0, VELK_Time_Compare(copy.get(), later.get()));
  VELK_Time_free(nullptr);
}

TEST_F(VelkTime, BrokenDownDateIsTheLocalDay) {
  auto t = wrap(VELK_Time_fromUtcString("20260214-23:30:00", "YYYYMMDD-hh:mm:ss"));
  int day = 0, month = 0, year = 0;
  ASSERT_EQ(0, VELK_Time_GetBrokenDownDate(t.get(), &day, &month, &year));
  EXPECT_EQ(15, day);
  EXPECT_EQ(1, month);  // February, counted from 0
  EXPECT_EQ(2026, year);
  EXPECT_GT(0, VELK_Time_GetBrokenDownDate(t.get(), nullptr, &month, &year));
}

TEST_F(VelkTime, NowCanBeFixedByCallAndByEnvironment) {
  auto fixed = wrap(VELK_Time_fromString("20260214-093000", "YYYYMMDD-hhmmss"));
  VELK_Time_SetFakeNow(fixed.get());
  fixed.reset();  // the setting keeps its own copy
  EXPECT_EQ("20260214-093000", vtimeFormat(wrap(VELK_CurrentTime()).get(), "YYYYMMDD-hhmmss"));

  VELK_Time_SetFakeNow(nullptr);
  {
    testsupport::ScopedEnv env("BRINDOR_NOW", "20250101-000000");
    EXPECT_EQ("20250101-000000", vtimeFormat(wrap(VELK_CurrentTime()).get(), "YYYYMMDD-hhmmss"));
  }
  auto clock = wrap(VELK_CurrentTime());
  ASSERT_TRUE(clock);
  auto reference = wrap(VELK_Time_new(2026, 0, 1, 0, 0, 0, 1));
  EXPECT_LT(0, VELK_Time_Compare(clock.get(), reference.get()));
}
