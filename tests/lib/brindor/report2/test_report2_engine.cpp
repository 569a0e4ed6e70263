// The graph report's working object: adding categories and values, folding, pruning, and
// the conversion of buckets and categories into graph points.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <graphs/br_graph_dataset_fns.h>
#include <report2/br_report2_settings_graph.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include "brindor_test_support.h"
#include "br_report2_render_p.h"
#include "report2_test_support.h"

using namespace report2test;

// Each node gives id, name and parent id. Parent 0 puts a category at the top level, and a parent
// id that is not in the tree does not lose the category: "Lost" with parent 99 lands beside
// "Home".
TEST(Report2Engine, AddCategoryByParentId) {
  brindortest::LogCapture log;
  Report r = reportOf({{1, "Home", 0}, {2, "Rent", 1}, {3, "Power", 1}, {4, "Lost", 99}});
  EXPECT_EQ((std::vector<std::string>{"Home", "Lost"}), topNames(r.get()));
  EXPECT_EQ((std::vector<std::string>{"Rent", "Power"}),
            names(BR_Report2_Category_Tree_GetFirstChild(byId(r.get(), 1))));
  // The count is exactly 1 because "Home", whose parent id is 0, must not be reported; only the
  // lookup of 99 fails.
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "Parent category not found, adding to root"));
}

// A pair is accepted only when its category exists and it carries a date. The two refusals have
// different codes, so a caller can tell an unknown category from bad data.
TEST(Report2Engine, AddDataPairRefusesUnknownCategoriesAndMissingDates) {
  Report r = reportOf({{1, "Home", 0}});
  struct Case {
    uint32_t category;
    const char *day;
    int result;
  } cases[] = {{1, "20240101", 0}, {2, "20240101", VELK_ERROR_NOT_FOUND}, {1, nullptr, VELK_ERROR_BAD_DATA}};
  for (const Case &c : cases) {
    Value p = value(c.category, c.day, 5.0);
    EXPECT_EQ(c.result, BR_Report2_AddDataPair(r.get(), p.get()));
    // Ownership follows the result: after 0 the report owns the pair and the holder must let go,
    // or the pair would be freed twice. A refused pair stays with the holder, which frees it at
    // the end of the round.
    if (c.result == 0)
      p.release();
  }
  // All three pairs carry 5.0, so a sum of 5.0 shows that neither refused pair was counted, not
  // even the undated one aimed at the existing category 1.
  EXPECT_EQ(5.0, BR_Report2_Category_GetTotalSum(byId(r.get(), 1)));
}

// The values sit on a parent, on two of its children and on two different days, so the fold has to
// gather across tree levels and merge equal days.
TEST(Report2Engine, FoldingMovesEveryValueIntoOneCategory) {
  Report r = reportOf({{1, "Home", 0}, {2, "Rent", 1}, {3, "Power", 1}, {4, "Other", 0}});
  ASSERT_TRUE(file(r.get(), 1, "20240105", 1.0));
  ASSERT_TRUE(file(r.get(), 2, "20240105", 2.0));
  ASSERT_TRUE(file(r.get(), 3, "20240301", 3.0));
  BR_Report2_CollapseAllCategories(r.get());
  BR_REPORT2_CATEGORY_TREE *tree = BR_Report2_GetCategoryTree(r.get());
  ASSERT_EQ(1u, BR_Report2_Category_Tree_GetCount(tree));
  BR_REPORT2_CATEGORY *all = BR_Report2_Category_Tree_GetFirst(tree);
  // The category that takes everything in has id 0, which is also how the other tests look it up
  // after a fold.
  EXPECT_EQ(0u, BR_Report2_Category_GetId(all));
  EXPECT_EQ(6.0, BR_Report2_Category_GetTotalSum(all));
  DataSet ds(BR_Graph_DataSet_new());
  BR_Report2_AddDayData2DataSet(r.get(), ds.get(), 0, nullptr, 1, 1, 0, 0, 1, 0);
  // 5 January held 1.0 in "Home" and 2.0 in "Rent", which merge to 3.0; 1 March keeps its single
  // 3.0. Folding therefore joins values of the same day but leaves the days apart.
  EXPECT_EQ((std::vector<Point>{{double(julian("20240105")), 3.0, 1}, {double(julian("20240301")), 3.0, 1}}),
            points(ds.get()));

  // Folding a report without categories still creates category 0, with a sum of 0, so code that
  // runs after a fold can rely on finding it.
  Report empty(BR_Report2_new());
  BR_Report2_CollapseAllCategories(empty.get());
  ASSERT_EQ(1u, BR_Report2_Category_Tree_GetCount(BR_Report2_GetCategoryTree(empty.get())));
  EXPECT_EQ(0.0, BR_Report2_Category_GetTotalSum(byId(empty.get(), 0)));
}

// "Parent" has no value of its own and stays because "Leaf" below it has one. "EmptyParent" has a
// child, but that child is empty too, so both go; this works only if children are pruned before
// their parent is judged.
TEST(Report2Engine, RemoveEmptySubCategoriesKeepsThoseWithBucketsOrChildren) {
  Report r = reportOf({{1, "Top", 0}, {2, "Empty", 1}, {3, "WithValue", 1}, {4, "Parent", 1}, {5, "Leaf", 4},
                       {6, "EmptyParent", 1}, {7, "EmptyChild", 6}});
  ASSERT_TRUE(file(r.get(), 3, "20240101", 1.0));
  ASSERT_TRUE(file(r.get(), 5, "20240101", 1.0));
  ASSERT_TRUE(file(r.get(), 1, "20240101", 1.0));
  BR_Report2_RemoveEmptySubCategories(r.get(), byId(r.get(), 1));
  EXPECT_EQ((std::vector<std::string>{"WithValue", "Parent"}),
            names(BR_Report2_Category_Tree_GetFirstChild(byId(r.get(), 1))));
  EXPECT_NE(nullptr, byId(r.get(), 5));
}

TEST(Report2Engine, TimePointsByBucketLevelAndSumType) {
  // Both March values fall into one bucket placed at the first of the month: 4 + 6 = 10. Year
  // points use the plain year number as X instead of a Julian day. A bucket whose chosen sum is
  // empty still yields a point, at 0. With the negative sum, 9 is left out and -4 is reversed to
  // 4. Days filed out of order come back in ascending X.
  struct Case {
    const char *name;
    int bucket;  // 0 day, 1 month, 2 year
    uint32_t flags;
    std::vector<std::pair<const char *, double>> values;
    std::vector<Point> expected;
  } cases[] = {
      {"month of 15 and 20 March", 1, 0, {{"20160315", 4.0}, {"20160320", 6.0}},
       {{double(julian("20160301")), 10.0, 1}}},
      {"year as X", 2, 0, {{"20160315", 4.0}, {"20170101", 1.0}}, {{2016, 4.0, 1}, {2017, 1.0, 1}}},
      {"positive sum of negatives", 1, BR_REPORT2_FLAGS_SUM_POSITIVE, {{"20160315", -4.0}},
       {{double(julian("20160301")), 0.0, 1}}},
      {"negative sum reversed", 1, BR_REPORT2_FLAGS_SUM_NEGATIVE | BR_REPORT2_FLAGS_REVERSESIGN,
       {{"20160315", -4.0}, {"20160316", 9.0}}, {{double(julian("20160301")), 4.0, 1}}},
      {"days sorted by X", 0, 0, {{"20160320", 1.0}, {"20160310", 2.0}},
       {{double(julian("20160310")), 2.0, 1}, {double(julian("20160320")), 1.0, 1}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Report r = reportOf({{1, "A", 0}});
    for (auto [day, v] : c.values)
      ASSERT_TRUE(file(r.get(), 1, day, v));
    DataSet ds(BR_Graph_DataSet_new());
    // The three functions share one signature, so the case can pick the bucket size through a
    // plain function pointer.
    auto add = c.bucket == 0 ? BR_Report2_AddDayData2DataSet
               : c.bucket == 1 ? BR_Report2_AddMonthData2DataSet
                               : BR_Report2_AddYearData2DataSet;
    add(r.get(), ds.get(), c.flags, nullptr, 1, 1, 0, 0x00FF0000, 1, 0);
    EXPECT_EQ(c.expected, points(ds.get()));
    // Besides its points, the data set must also have gained a sub graph at level 1.
    EXPECT_NE(nullptr, BR_Graph_DataSet_GetSubGraphByLevel(ds.get(), 1));
  }
}

TEST(Report2Engine, AccumulateAndAverages) {
  // Accumulating 1, 2, 3 gives 1, 3, 6. Mode 1 then replaces every Y by the mean of all points, (1
  // + 3 + 6) / 3, so the running sum has to come first. Mode 2 averages each point with those
  // before it, at most 20 in all: point 5 is 15 / 5 = 3, while point 25 is the mean of 6 to 25,
  // which is 15.5; without the limit it would be 13.
  struct Case {
    const char *name;
    int count;  // values 1 .. count on consecutive months
    uint32_t flags;
    int dataMode;
    std::vector<std::pair<int, double>> expectedAt;  // 1-based point, Y
  } cases[] = {
      {"accumulate", 3, BR_REPORT2_FLAGS_ACCUMULATE, 0, {{1, 1.0}, {2, 3.0}, {3, 6.0}}},
      {"accumulate then average", 3, BR_REPORT2_FLAGS_ACCUMULATE, 1, {{1, 10.0 / 3}, {2, 10.0 / 3}, {3, 10.0 / 3}}},
      {"floating average", 25, 0, 2, {{1, 1.0}, {5, 3.0}, {25, 15.5}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Report r = reportOf({{1, "A", 0}});
    for (int i = 1; i <= c.count; i++) {
      char day[16];
      // Integer division and remainder carry the months over the year end: i = 12 gives 20001201
      // and i = 13 gives 20010101.
      snprintf(day, sizeof day, "%04d%02d01", 2000 + (i - 1) / 12, (i - 1) % 12 + 1);
      ASSERT_TRUE(file(r.get(), 1, day, i));
    }
    DataSet ds(BR_Graph_DataSet_new());
    BR_Report2_AddMonthData2DataSet(r.get(), ds.get(), c.flags, nullptr, 1, 1, c.dataMode, 0, 1, 0);
    std::vector<Point> pts = points(ds.get());
    // The size has to be asserted before the loop, which indexes the points directly.
    ASSERT_EQ(size_t(c.count), pts.size());
    for (auto [index, y] : c.expectedAt)
      EXPECT_DOUBLE_EQ(y, pts[index - 1].y) << index;
  }
}

TEST(Report2Engine, CategoryBarsKeepTheTenLargestFromXTwo) {
  std::vector<Node> nodes;
  // The nodes go in without names: a pointer into a string built in this loop would dangle by the
  // time the report is made.
  for (uint32_t i = 1; i <= 12; i++)
    nodes.push_back({i, nullptr, 0});
  Report r = reportOf(nodes);
  for (uint32_t i = 1; i <= 12; i++) {
    // The string is a temporary that ends with this statement, so the label check at the end
    // relies on the category keeping its own text.
    BR_Report2_Category_SetName(byId(r.get(), i), ("c" + std::to_string(i)).c_str());
    ASSERT_TRUE(file(r.get(), i, "20240101", i * 10.0));
  }
  DataSet ds(BR_Graph_DataSet_new());
  BR_Report2_AddCategoryData2DataSet(r.get(), ds.get(), 0, nullptr, 1, 3, 0, 1, 0);
  std::vector<Point> pts = points(ds.get());
  ASSERT_EQ(10u, pts.size());
  for (size_t i = 0; i < pts.size(); i++) {
    EXPECT_EQ(double(i + 2), pts[i].x);
    // The first point is c12 at X 2 with 120 and the last is c3 at X 11 with 30. The two smallest
    // categories, with 10 and 20, are dropped.
    EXPECT_EQ((12 - double(i)) * 10.0, pts[i].y);
  }
  EXPECT_EQ(std::string("c12"),
            BR_Graph_DataPair_GetLabel(BR_Graph_DataPair_List_First(BR_Graph_DataSet_GetDataPairList(ds.get()))));
}

// Ranges that cannot be scaled are widened; time ranges reach half a day beyond their days;
// bar ranges always hold every bar.
TEST(Report2Ranges, TimeAndBarRangesHoldTheData) {
  // The Y range takes in 0 before it is widened. A lone time point of 5 spans 0 to 5, and a
  // twentieth, 0.25, goes on at both ends. Bars widen only away from 0: 100 becomes 105 and -40
  // becomes -42. When all bars are 0 the span is taken as 1, which gives 1.05. Bar X ranges reach
  // one whole step past the first and last bar.
  struct Case {
    const char *name;
    bool bars;
    std::vector<std::pair<double, double>> points;
    double minX, maxX, minY, maxY;
  } cases[] = {
      // A twentieth of the range beyond its ends; the base of bars at 0 stays.
      {"one time point", false, {{2460000, 5}}, 2459999.5, 2460000.5, -0.25, 5.25},
      {"equal negative values", false, {{2460000, -3}, {2460010, -3}}, 2459999.5, 2460010.5, -3.15, 0.15},
      {"bars of 100 and 40", true, {{2, 100}, {3, 40}}, 1, 4, 0, 105},
      {"negative bars", true, {{2, -40}, {3, -100}}, 1, 4, -105, 0},
      {"one negative bar", true, {{2, -40}}, 1, 3, -42, 0},
      {"zero bars", true, {{2, 0}, {3, 0}}, 1, 4, 0, 1.05},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    DataSet ds(BR_Graph_DataSet_new());
    BR_Graph_DataSet_SetDataTypeY(ds.get(), BR_Graph_DataSet_DataType_Double);
    for (auto [x, y] : c.points) {
      BR_GRAPH_DATAPAIR *p = BR_Graph_DataPair_new();
      BR_Graph_DataPair_SetValueX(p, x);
      BR_Graph_DataPair_SetValueY(p, y);
      // The pair is a raw pointer without a holder; from here on the data set is responsible for
      // it.
      BR_Graph_DataSet_AddDataPair(ds.get(), p);
    }
    if (c.bars)
      br_report2_detail::setBarRanges(ds.get());
    else
      BR_Report2_SetTimeAxes(ds.get(), BR_Report2_DateUnits_Days);
    EXPECT_DOUBLE_EQ(c.minX, BR_Graph_DataSet_GetMinValueX(ds.get()));
    EXPECT_DOUBLE_EQ(c.maxX, BR_Graph_DataSet_GetMaxValueX(ds.get()));
    EXPECT_DOUBLE_EQ(c.minY, BR_Graph_DataSet_GetMinValueY(ds.get()));
    EXPECT_DOUBLE_EQ(c.maxY, BR_Graph_DataSet_GetMaxValueY(ds.get()));
  }
  // Without points a date axis spans the month around today.
  DataSet empty(BR_Graph_DataSet_new());
  BR_Report2_SetTimeAxes(empty.get(), BR_Report2_DateUnits_Months);
  // An average month is 365.25 / 12 = 30.4375 days, so the width does not depend on the month in
  // which the test runs.
  EXPECT_DOUBLE_EQ(365.25 / 12,
                   BR_Graph_DataSet_GetMaxValueX(empty.get()) - BR_Graph_DataSet_GetMinValueX(empty.get()));
  // Julian days of present dates lie well above 2400000; a range that merely started at 0 would
  // have the right width and still fail here.
  EXPECT_GT(BR_Graph_DataSet_GetMinValueX(empty.get()), 2400000);
  EXPECT_EQ(1.05, BR_Graph_DataSet_GetMaxValueY(empty.get()));
}

// Values filed at every depth of the tree fold into one category whose day, month and year
// points are the values' sums per period, each sign apart, as worked out here from the values.
TEST(Report2Engine, FoldingKeepsTheSumsOfEveryPeriodEachSignApart) {
  const std::vector<Node> tree = {{1, "Home", 0}, {2, "Rent", 1}, {3, "Power", 2}, {4, "Other", 0}};
  // The fractions are all quarters or halves, which doubles hold exactly, so the sums can be
  // compared with plain equality. 5 January has a positive and a negative value in different
  // categories, so a fold that netted them would lose the separate sums.
  const struct {
    uint32_t id;
    const char *day;
    double v;
  } filed[] = {{1, "20240105", 1.5},  {3, "20240105", -4.25}, {2, "20240131", 2.0},
               {4, "20240201", 8.0},  {3, "20240229", -1.0},  {1, "20250101", 0.5}};
  Report r = reportOf(tree);
  for (const auto &f : filed) ASSERT_TRUE(file(r.get(), f.id, f.day, f.v));
  // This has to be read before the fold, which leaves no category 3 behind: -4.25 - 1.0 = -5.25.
  EXPECT_EQ(-5.25, BR_Report2_Category_GetNegativeSum(byId(r.get(), 3)));
  BR_Report2_CollapseAllCategories(r.get());
  struct Sums {
    double total = 0, negative = 0, positive = 0;
  };
  const struct {
    void (*add)(BR_REPORT2 *, BR_GRAPH_DATASET *, uint32_t, const char *, int, int, int, uint32_t, int, int);
    // Maps a day to the X of its period: its own Julian day, that of the first of its month, or
    // the year number.
    int (*x)(const std::string &day);
  } units[] = {
      {BR_Report2_AddDayData2DataSet, [](const std::string &day) { return julian(day.c_str()); }},
      {BR_Report2_AddMonthData2DataSet,
       [](const std::string &day) { return julian((day.substr(0, 6) + "01").c_str()); }},
      {BR_Report2_AddYearData2DataSet, [](const std::string &day) { return std::stoi(day.substr(0, 4)); }},
  };
  for (const auto &unit : units) {
    // The map keeps its keys sorted, which gives the expected points the ascending X order that
    // the data set delivers.
    std::map<int, Sums> periods;
    for (const auto &f : filed) {
      Sums &s = periods[unit.x(f.day)];
      s.total += f.v;
      (f.v < 0 ? s.negative : s.positive) += f.v;
    }
    for (uint32_t flags : {0u, unsigned(BR_REPORT2_FLAGS_SUM_POSITIVE), unsigned(BR_REPORT2_FLAGS_SUM_NEGATIVE),
                           unsigned(BR_REPORT2_FLAGS_SUM_TOTAL | BR_REPORT2_FLAGS_REVERSESIGN)}) {
      SCOPED_TRACE(flags);
      std::vector<Point> expected;
      for (const auto &[x, s] : periods) {
        // The mask cuts off the sign flag, so only the choice of sum is compared. Flags of 0 match
        // neither sign and fall through to the total, just as SUM_TOTAL does.
        const uint32_t sum = flags & BR_REPORT2_FLAGS_SUM_MASK;
        const double y = sum == BR_REPORT2_FLAGS_SUM_POSITIVE   ? s.positive
                         : sum == BR_REPORT2_FLAGS_SUM_NEGATIVE ? s.negative
                                                                : s.total;
        // A period without values of the chosen sign is still expected, with Y 0: February 5
        // aside, 1 February 2024 has no negative value, yet it keeps its point.
        expected.push_back({double(x), (flags & BR_REPORT2_FLAGS_REVERSESIGN) ? -y : y, 1});
      }
      DataSet ds(BR_Graph_DataSet_new());
      // The same folded report is read twelve times, for three units and four flag sets, so adding
      // points must not change the report's own sums.
      unit.add(r.get(), ds.get(), flags, nullptr, 1, 1, 0, 0, 1, 0);
      EXPECT_EQ(expected, points(ds.get()));
    }
  }
  BR_REPORT2_CATEGORY *all = byId(r.get(), 0);
  // 12.0 - 5.25 = 6.75: the total must agree with the two sums kept by sign.
  EXPECT_EQ(6.75, BR_Report2_Category_GetTotalSum(all));
  EXPECT_EQ(-5.25, BR_Report2_Category_GetNegativeSum(all));
  EXPECT_EQ(12.0, BR_Report2_Category_GetPositiveSum(all));
  EXPECT_EQ(1, BR_Report2_Category_HasDataPairs(all));
}
