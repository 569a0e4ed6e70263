// Tick generation: the numeric ladders for integer and decimal axes, date ticks, year numbers,
// the average tick distance, and the bounds on what one range can make.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <graphs/br_graph_tick_fns.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/holders.h>

#include "graph_test_support.h"

using namespace graphtest;

namespace {

br::GraphTickListPtr ticks(int dataType, int precision, double lo, double hi) {
  br::GraphTickListPtr list(BR_Graph_Tick_List_new());
  BR_Graph_Tick_AddTicks(list.get(), dataType, precision, lo, hi);
  return list;
}

// Values of a level compared within a small tolerance (steps are summed as doubles).
void expectValues(const BR_GRAPH_TICK_LIST *list, int level, const std::vector<double> &want) {
  std::vector<double> got = valuesOfLevel(list, level);
  ASSERT_EQ(got.size(), want.size()) << "level " << level;
  for (size_t i = 0; i < got.size(); i++)
    EXPECT_NEAR(got[i], want[i], 1e-6) << "level " << level << " tick " << i;
}

std::vector<double> concat(std::vector<double> a, const std::vector<double> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

int julian(const char *yyyymmdd) {
  velk::DatePtr d(VELK_Date_fromString(yyyymmdd));
  return VELK_Date_GetJulian(d.get());
}

}  // namespace

TEST(Ticks, DecimalLevelsFromZero) {
  br::GraphTickListPtr list = ticks(BR_Graph_DataSet_DataType_Double, 0, 0, 870);
  expectValues(list.get(), 1, {0, 500});
  EXPECT_EQ(labelsOfLevel(list.get(), 1), (std::vector<std::string>{"0.00", "500.00"}));
  expectValues(list.get(), 2, steps(0, 800, 100));
  EXPECT_EQ(labelsOfLevel(list.get(), 2), std::vector<std::string>(9, ""));
  expectValues(list.get(), 3, steps(0, 850, 50));
  EXPECT_EQ(labelsOfLevel(list.get(), 3)[3], "150.00");
  expectValues(list.get(), 4, steps(0, 870, 10));
  expectValues(list.get(), 5, steps(0, 870, 5));
  EXPECT_EQ(labelsOfLevel(list.get(), 5)[1], "5.00");
  // Made level by level, each from the smallest value up.
  EXPECT_EQ(rows(list.get()).front().level, 1);
  EXPECT_EQ(rows(list.get()).back().level, 5);
}

TEST(Ticks, DecimalLevelsAcrossAndBelowZero) {
  br::GraphTickListPtr across = ticks(BR_Graph_DataSet_DataType_Double, 3, -30, 870);
  expectValues(across.get(), 1, {0, 500});
  expectValues(across.get(), 4, concat({-30, -20, -10}, steps(0, 870, 10)));
  EXPECT_EQ(labelsOfLevel(across.get(), 1)[1], "500.000");

  br::GraphTickListPtr below = ticks(BR_Graph_DataSet_DataType_Double, 0, -500, -20);
  expectValues(below.get(), 1, {-500});
  expectValues(below.get(), 2, steps(-500, -100, 100));
  expectValues(below.get(), 5, steps(-500, -25, 5));  // a tick equal to max is not made
}

TEST(Ticks, IntegerLevelsTruncateTheirLabels) {
  br::GraphTickListPtr small = ticks(BR_Graph_DataSet_DataType_Integer, 0, 1, 30);
  expectValues(small.get(), 1, {});
  expectValues(small.get(), 2, steps(5, 30, 5));
  // Whole numbers step by 1 at least (half a unit apart they would read "1", "1", "2", "2").
  expectValues(small.get(), 3, steps(1, 30, 1));
  std::vector<std::string> labels = labelsOfLevel(small.get(), 3);
  EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 4),
            (std::vector<std::string>{"1", "2", "3", "4"}));

  br::GraphTickListPtr large = ticks(BR_Graph_DataSet_DataType_Integer, 0, 150, 870);
  expectValues(large.get(), 1, {500});
  expectValues(large.get(), 2, steps(150, 850, 50));
  expectValues(large.get(), 3, steps(150, 870, 5));
}

TEST(Ticks, EdgeRanges) {
  br::GraphTickListPtr zero = ticks(BR_Graph_DataSet_DataType_Double, 0, 0, 0);
  for (int level = 1; level <= 5; level++)
    expectValues(zero.get(), level, {0});

  // The ladder grows with the range: beyond 1e9 the coarse step is a power of ten too.
  br::GraphTickListPtr wide = ticks(BR_Graph_DataSet_DataType_Integer, 0, -5e9, 10);
  expectValues(wide.get(), 1, {-5e9, 0});
  EXPECT_EQ(labelsOfLevel(wide.get(), 1), (std::vector<std::string>{"-5 000 000 000", "0"}));

  EXPECT_TRUE(rows(ticks(7, 0, 0, 100).get()).empty());
  EXPECT_TRUE(rows(ticks(BR_Graph_DataSet_DataType_Double, 0, 10, -10).get()).empty());
}

// A range narrow against its distance from 0 steps by the power of ten of its width, so that
// labelled ticks lie inside it; values far beyond what a double tells apart step by what it
// can. Labels of a thousand and more have their thousands grouped, beyond 1e21 in exponent form.
TEST(Ticks, NarrowRangesFarFromZeroGetLabelsInside) {
  struct Case {
    double lo, hi;
    int dataType;
    std::vector<std::string> inside;  // labels of level 3 strictly inside the range, in order
  } cases[] = {
      {6000,
       6050,
       BR_Graph_DataSet_DataType_Double,
       {"6 005.00", "6 010.00", "6 015.00", "6 020.00", "6 025.00", "6 030.00", "6 035.00", "6 040.00", "6 045.00"}},
      {-6050,
       -6000,
       BR_Graph_DataSet_DataType_Double,
       {"-6 045.00", "-6 040.00", "-6 035.00", "-6 030.00", "-6 025.00", "-6 020.00", "-6 015.00", "-6 010.00", "-6 005.00"}},
      {1000, 1003, BR_Graph_DataSet_DataType_Integer, {"1 001", "1 002"}},
      {1e15,
       1e15 + 2,
       BR_Graph_DataSet_DataType_Double,
       {"1 000 000 000 000 000.5", "1 000 000 000 000 001.0", "1 000 000 000 000 001.5"}},
      {1e17, 1e17 + 32, BR_Graph_DataSet_DataType_Double, {"100 000 000 000 000 016"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.lo);
    br::GraphTickListPtr list = ticks(c.dataType, 0, c.lo, c.hi);
    std::vector<std::string> inside;
    for (const TickRow &r : rows(list.get()))
      if (r.level == 3 && r.value > c.lo && r.value < c.hi) inside.push_back(r.label);
    EXPECT_EQ(inside, c.inside);
    for (const TickRow &r : rows(list.get())) {
      EXPECT_GE(r.value, c.lo);
      EXPECT_LE(r.value, c.hi);
    }
  }
}

TEST(Ticks, LabelsOfHugeValuesReadWell) {
  br::GraphTickListPtr list = ticks(BR_Graph_DataSet_DataType_Double, 2, -1e30, 1e30);
  EXPECT_EQ(labelsOfLevel(list.get(), 1), (std::vector<std::string>{"-1e30", "-5e29", "0.00", "5e29", "1e30"}));
  std::vector<std::string> finer = labelsOfLevel(list.get(), 3);
  ASSERT_GE(finer.size(), 3u);
  EXPECT_EQ(finer[1], "-9.5e29");
  for (const std::string &label : finer) EXPECT_LE(label.size(), 8u) << label;
  // Up to 1e21 the digits are grouped in threes, with the decimals the step needs.
  br::GraphTickListPtr grouped = ticks(BR_Graph_DataSet_DataType_Double, 2, 0, 5e9);
  EXPECT_EQ(labelsOfLevel(grouped.get(), 1), (std::vector<std::string>{"0.00", "5 000 000 000"}));
  EXPECT_EQ(labelsOfLevel(grouped.get(), 3)[2], "1 000 000 000");
}

TEST(Ticks, RangesThatWouldMakeTooManyTicksAreBounded) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (auto [lo, hi] : {std::pair{0.0, inf}, {-inf, 0.0}, {nan, 1.0}, {0.0, nan}})
    EXPECT_TRUE(rows(ticks(BR_Graph_DataSet_DataType_Double, 0, lo, hi).get()).empty());

  // Huge ranges get the same few coarse ticks and every level as small ones, labelled in
  // full (amounts beyond 1e10 and 1e13 included).
  for (double top : {5e10, 1e12, 3e13, 8e17, 1e300}) {
    SCOPED_TRACE(top);
    br::GraphTickListPtr huge = ticks(BR_Graph_DataSet_DataType_Double, 0, 0, top);
    EXPECT_GE(valuesOfLevel(huge.get(), 1).size(), 1u);
    for (int level = 2; level <= 5; level++) {
      EXPECT_GE(valuesOfLevel(huge.get(), level).size(), 2u) << level;
      EXPECT_LE(valuesOfLevel(huge.get(), level).size(), 201u) << level;
    }
    EXPECT_NE("", labelsOfLevel(huge.get(), 3).back());
  }
  br::GraphTickListPtr both = ticks(BR_Graph_DataSet_DataType_Integer, 0, -1e15, 1e15);
  expectValues(both.get(), 1, {-1e15, -5e14, 0, 5e14, 1e15});
  EXPECT_EQ(labelsOfLevel(both.get(), 1).back(), "1 000 000 000 000 000");
  br::GraphTickListPtr beyondInt64 = ticks(BR_Graph_DataSet_DataType_Integer, 0, 0, 8e19);
  EXPECT_EQ(labelsOfLevel(beyondInt64.get(), 1).back(), "50 000 000 000 000 000 000");

  // Days of an unadjusted julian range from 0 are left out, coarser kinds stay.
  br::GraphTickListPtr days = ticks(BR_Graph_DataSet_DataType_Date, 0, 2400000, 2420000);
  EXPECT_TRUE(valuesOfLevel(days.get(), 4).empty());
  EXPECT_EQ(valuesOfLevel(days.get(), 1).size(), 55u);  // 1 January 1859 to 1913
}

TEST(Ticks, DateTicksOnMonthsMondaysAndDays) {
  int jan1 = julian("20200101"), mar1 = julian("20200301");
  br::GraphTickListPtr list = ticks(BR_Graph_DataSet_DataType_Date, 0, jan1, mar1);
  expectValues(list.get(), 1, {double(jan1), double(julian("20200201")), double(mar1)});
  EXPECT_EQ(labelsOfLevel(list.get(), 1), (std::vector<std::string>{"01/2020", "02/2020", "03/2020"}));
  std::vector<std::string> mondays = labelsOfLevel(list.get(), 2);
  ASSERT_EQ(mondays.size(), 8u);
  EXPECT_EQ(mondays.front(), "2020/01/06");  // never "20/01/06", a day of 2006
  EXPECT_EQ(mondays.back(), "2020/02/24");
  EXPECT_EQ(valuesOfLevel(list.get(), 3).size(), 61u);
  EXPECT_EQ(labelsOfLevel(list.get(), 3)[31], "2020/02/01");
  EXPECT_TRUE(valuesOfLevel(list.get(), 4).empty());
}

TEST(Ticks, DateSpansDecideTheKinds) {
  struct Case {
    int span;
    size_t levels;
  };
  int start = julian("20210101");  // 2021 has 365 days
  for (Case c : {Case{1, 0}, {2, 1}, {8, 2}, {31, 3}, {365, 3}, {366, 4}}) {
    br::GraphTickListPtr list = ticks(BR_Graph_DataSet_DataType_Date, 0, start, start + c.span);
    size_t levels = 0;
    for (int level = 1; level <= 5; level++)
      levels += valuesOfLevel(list.get(), level).empty() ? 0 : 1;
    EXPECT_EQ(levels, c.levels) << "span " << c.span;
  }
  br::GraphTickListPtr years = ticks(BR_Graph_DataSet_DataType_Date, 0, start, start + 366);
  EXPECT_EQ(labelsOfLevel(years.get(), 1), (std::vector<std::string>{"2021", "2022"}));
}

// Spans of many centuries get year ticks every decade, century or millennium, never none: the
// calendar's whole span still has labels.
TEST(Ticks, LongDateSpansTakeCoarserYearSteps) {
  const struct {
    const char *from, *to;
    size_t count;
    std::vector<std::string> firstLabels;
  } cases[] = {
      {"20000101", "29991231", 1000, {"2000", "2001", "2002"}},
      {"10000101", "29991231", 200, {"1000", "1010", "1020"}},
      {"00010101", "99991231", 999, {"0010", "0020", "0030"}},
  };
  for (const auto &c : cases) {
    br::GraphTickListPtr list = ticks(BR_Graph_DataSet_DataType_Date, 0, julian(c.from), julian(c.to));
    const std::vector<std::string> labels = labelsOfLevel(list.get(), 1);
    ASSERT_EQ(c.count, labels.size()) << c.from;
    EXPECT_EQ(c.firstLabels, std::vector<std::string>(labels.begin(), labels.begin() + 3)) << c.from;
  }
}

TEST(Ticks, YearNumbersAndAverageDistance) {
  br::GraphTickListPtr list(BR_Graph_Tick_List_new());
  BR_Graph_Tick_AddTicks_DateYearsNumValues(list.get(), 2, 2019.7, 2022.2);
  EXPECT_EQ(rows(list.get()), (std::vector<TickRow>{{2019, 2, "2019"}, {2020, 2, "2020"},
                                                     {2021, 2, "2021"}, {2022, 2, "2022"}}));

  br::GraphTickListPtr dist(BR_Graph_Tick_List_new());
  for (double v : {0.0, 5.0, 10.0})
    BR_Graph_Tick_List_Add(tick(v, 2), dist.get());
  BR_Graph_Tick_List_Add(tick(100, 1), dist.get());
  int out = -7;
  EXPECT_EQ(BR_Graph_Tick_List_GetAverageValueDist(dist.get(), 2, &out), 0);
  EXPECT_EQ(out, 5);
  out = -7;
  EXPECT_EQ(BR_Graph_Tick_List_GetAverageValueDist(dist.get(), 1, &out), 1);
  EXPECT_EQ(out, -7);
  EXPECT_EQ(BR_Graph_Tick_List_GetAverageValueDist(nullptr, 1, &out), VELK_ERROR_NO_DATA);
}
