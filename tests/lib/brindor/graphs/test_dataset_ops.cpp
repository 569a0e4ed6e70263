// Data-set operations: adding, sorting, ranges, tick filling, running sums and means, cutting
// and distances between the points of one series.
#include <gtest/gtest.h>

#include <graphs/br_graph_dataset_fns.h>
#include <velkano/error.h>

#include "graph_test_support.h"

using namespace graphtest;

namespace {

// A data set holding points (x, y, level) in this order.
br::GraphDataSetPtr dataSet(std::initializer_list<std::tuple<double, double, int>> points) {
  // The points are handed over as bare pointers and stay in the order given, which the expected
  // results below depend on.
  br::GraphDataSetPtr ds(BR_Graph_DataSet_new());
  for (auto [x, y, level] : points)
    BR_Graph_DataSet_AddDataPair(ds.get(), point(x, y, level));
  return ds;
}

// One value of every point, in list order.
std::vector<double> values(const BR_GRAPH_DATASET *ds, double (*get)(const BR_GRAPH_DATAPAIR *)) {
  // The getter picks the coordinate, so one walk over the list serves both axes. Points of all
  // series are included.
  std::vector<double> v;
  for (const BR_GRAPH_DATAPAIR *p = BR_Graph_DataPair_List_First(BR_Graph_DataSet_GetDataPairList(ds));
       p; p = BR_Graph_DataPair_List_Next(p))
    v.push_back(get(p));
  return v;
}
std::vector<double> xs(const BR_GRAPH_DATASET *ds) { return values(ds, BR_Graph_DataPair_GetValueX); }
std::vector<double> ys(const BR_GRAPH_DATASET *ds) { return values(ds, BR_Graph_DataPair_GetValueY); }

}  // namespace

TEST(DataSetOps, AddingPointsAndSeriesCreatesMissingLists) {
  br::GraphDataSetPtr ds(BR_Graph_DataSet_new());
  // Takes the lists away, so the add functions have to create them, and the lookup by level has to
  // answer null without a list.
  BR_Graph_DataSet_SetDataPairList(ds.get(), nullptr);
  BR_Graph_DataSet_SetSubGraphList(ds.get(), nullptr);
  EXPECT_EQ(BR_Graph_DataSet_GetSubGraphByLevel(ds.get(), 1), nullptr);
  BR_Graph_DataSet_AddDataPair(ds.get(), point(1, 2));
  // The values differ from one another as far as possible, so that an argument stored in the wrong
  // field shows up in the checks below.
  BR_Graph_DataSet_AddSubGraph(ds.get(), "Giro", 1, BR_GRAPH_TYPE_BARS, 2, 0xff000000, 3, 1);
  BR_Graph_DataSet_AddSubGraph(ds.get(), "Savings", 2, BR_GRAPH_TYPE_LINE, 0, 0, 1, 0);
  EXPECT_EQ(xs(ds.get()), std::vector<double>{1});
  BR_GRAPH_SUBGRAPH *s = BR_Graph_DataSet_GetSubGraphByLevel(ds.get(), 1);
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(BR_Graph_SubGraph_GetLabel(s), "Giro");
  EXPECT_EQ(BR_Graph_SubGraph_GetGraphType(s), BR_GRAPH_TYPE_BARS);
  EXPECT_EQ(BR_Graph_SubGraph_GetDataMode(s), 2);
  EXPECT_EQ(BR_Graph_SubGraph_GetColour(s), 0xff000000u);
  EXPECT_EQ(BR_Graph_SubGraph_GetLineWidth(s), 3);
  EXPECT_EQ(BR_Graph_SubGraph_GetDashType(s), 1);
  // The pen id is not among the arguments; a new series starts with 0.
  EXPECT_EQ(BR_Graph_SubGraph_GetPenId(s), 0);
  EXPECT_STREQ(BR_Graph_SubGraph_GetLabel(BR_Graph_DataSet_GetSubGraphByLevel(ds.get(), 2)), "Savings");
  EXPECT_EQ(BR_Graph_DataSet_GetSubGraphByLevel(ds.get(), 3), nullptr);
}

// Ranges cover the points of all series: the lowest y, -3, comes from series 2 and the highest,
// 10, from series 1.
TEST(DataSetOps, SortAndAdjustRanges) {
  br::GraphDataSetPtr ds = dataSet({{5, 10, 1}, {2, -3, 2}, {9, 4, 1}});
  // A minimum far below the data. It must become 2, which shows that the range is computed afresh
  // from the points and not merely widened.
  BR_Graph_DataSet_SetMinValueX(ds.get(), -100);
  BR_Graph_DataSet_AdjustXRange(ds.get());
  BR_Graph_DataSet_AdjustYRange(ds.get());
  EXPECT_EQ(BR_Graph_DataSet_GetMinValueX(ds.get()), 2);
  EXPECT_EQ(BR_Graph_DataSet_GetMaxValueX(ds.get()), 9);
  EXPECT_EQ(BR_Graph_DataSet_GetMinValueY(ds.get()), -3);
  EXPECT_EQ(BR_Graph_DataSet_GetMaxValueY(ds.get()), 10);

  // The last argument chooses the direction: 1 sorts upwards, 0 downwards. The points of both
  // series are sorted together.
  BR_Graph_DataSet_SortDataPairsByX(ds.get(), 1);
  EXPECT_EQ(xs(ds.get()), (std::vector<double>{2, 5, 9}));
  BR_Graph_DataSet_SortDataPairsByY(ds.get(), 0);
  EXPECT_EQ(ys(ds.get()), (std::vector<double>{10, 4, -3}));

  // Without points there is nothing to take a range from, so the one set by hand must survive.
  br::GraphDataSetPtr empty(BR_Graph_DataSet_new());
  BR_Graph_DataSet_SetMinValueX(empty.get(), 3);
  BR_Graph_DataSet_SetMaxValueX(empty.get(), 7);
  BR_Graph_DataSet_AdjustXRange(empty.get());
  EXPECT_EQ(BR_Graph_DataSet_GetMinValueX(empty.get()), 3);
  EXPECT_EQ(BR_Graph_DataSet_GetMaxValueX(empty.get()), 7);
}

TEST(DataSetOps, AddTicksAppendsToBothAxes) {
  br::GraphDataSetPtr ds(BR_Graph_DataSet_new());
  BR_Graph_DataSet_SetDataTypeX(ds.get(), BR_Graph_DataSet_DataType_Integer);
  BR_Graph_DataSet_SetMaxValueX(ds.get(), 870);
  BR_Graph_DataSet_SetDataTypeY(ds.get(), BR_Graph_DataSet_DataType_Double);
  BR_Graph_DataSet_SetMaxValueY(ds.get(), 870);
  BR_Graph_DataSet_AddTicks(ds.get());
  size_t x = rows(BR_Graph_DataSet_GetXTickList(ds.get())).size();
  size_t y = rows(BR_Graph_DataSet_GetYTickList(ds.get())).size();
  EXPECT_GT(x, 0u);
  EXPECT_GT(y, x);  // five levels against three
  // A second call doesn't clear the first one's ticks, so both counts double. A caller wanting
  // fresh ticks has to empty the lists first.
  BR_Graph_DataSet_AddTicks(ds.get());
  EXPECT_EQ(rows(BR_Graph_DataSet_GetXTickList(ds.get())).size(), 2 * x);
  EXPECT_EQ(rows(BR_Graph_DataSet_GetYTickList(ds.get())).size(), 2 * y);
}

// These operations replace the y values in place and must pass over points of other series lying
// between. All x are 0 because only the list order matters.
TEST(DataSetOps, SumsAndMeansWorkOnOneSeries) {
  br::GraphDataSetPtr acc = dataSet({{0, 1, 1}, {0, 10, 2}, {0, 2, 1}, {0, 3, 1}});
  BR_Graph_DataSet_AccumulateDataPairs(acc.get(), 1);
  // Series 1 holds 1, 2, 3 and becomes 1, 1 + 2 = 3, 3 + 3 = 6. The 10 of series 2 is neither
  // changed nor added.
  EXPECT_EQ(ys(acc.get()), (std::vector<double>{1, 10, 3, 6}));

  br::GraphDataSetPtr avg = dataSet({{0, 1, 1}, {0, 10, 2}, {0, 5, 1}});
  BR_Graph_DataSet_AverageDataPairs(avg.get(), 1);
  // Each point of the series gets the mean of the whole series, (1 + 5) / 2 = 3.
  EXPECT_EQ(ys(avg.get()), (std::vector<double>{3, 10, 3}));
  // No point has level 7, so nothing may change, and no mean of zero points may be written.
  BR_Graph_DataSet_AverageDataPairs(avg.get(), 7);
  EXPECT_EQ(ys(avg.get()), (std::vector<double>{3, 10, 3}));

  struct Case {
    int n;
    std::vector<double> want;
  };
  // Each point becomes the mean of itself and up to n - 1 points before it. With n = 3, the values
  // 3, 6, 9, 12 give 3, 9 / 2 = 4.5, 18 / 3 = 6 and 27 / 3 = 9, so the sums must use the old
  // values, not means already written. With n = 10 the window never fills and the last mean is 30
  // / 4 = 7.5. A window of 1, 0 or less leaves the values alone.
  for (const Case &c : {Case{3, {3, 4.5, 6, 9}}, {1, {3, 6, 9, 12}}, {0, {3, 6, 9, 12}},
                        {-2, {3, 6, 9, 12}}, {10, {3, 4.5, 6, 7.5}}}) {
    br::GraphDataSetPtr ds = dataSet({{0, 3, 1}, {0, 100, 2}, {0, 6, 1}, {0, 9, 1}, {0, 12, 1}});
    BR_Graph_DataSet_FloatingAverageDataPairs(ds.get(), 1, c.n);
    std::vector<double> got = ys(ds.get());
    // The point of series 2 must be untouched. It is then taken out, so the rest can be compared
    // with the expected values of series 1.
    EXPECT_EQ(got[1], 100);
    got.erase(got.begin() + 1);
    EXPECT_EQ(got, c.want) << "n = " << c.n;
  }
}

// The limit counts points of all series together and cuts from the back. One point is kept even
// for 0 or a negative n, and a limit at or above the size removes nothing.
TEST(DataSetOps, KeepFirstNValues) {
  for (auto [n, kept] : {std::pair{2, 2u}, {10, 5u}, {5, 5u}, {0, 1u}, {-3, 1u}}) {
    br::GraphDataSetPtr ds = dataSet({{1, 0, 1}, {2, 0, 2}, {3, 0, 1}, {4, 0, 1}, {5, 0, 2}});
    BR_Graph_DataSet_KeepFirstNValues(ds.get(), n);
    std::vector<double> x = xs(ds.get());
    EXPECT_EQ(x.size(), kept) << "n = " << n;
    EXPECT_EQ(x.front(), 1);
  }
}

TEST(DataSetOps, DistancesBetweenNeighbours) {
  struct Case {
    std::vector<double> values;
    // Returns a status, while the distance goes to the int behind the last argument.
    int (*fn)(const BR_GRAPH_DATASET *, int, int *);
    int result, out;
  };
  // Distances are taken without sign, so falling values work too: 6, 4, 1 are 2 and 3 apart. The
  // least distance in 1, 1.5, 3 is 0.5 and arrives as 0 in the int. The average of 10, 20, 40 is
  // (10 + 20) / 2 = 15. A single point has no neighbour: the result is 1 and the output keeps its
  // -7.
  const Case cases[] = {
      {{1, 4, 6}, BR_Graph_DataSet_GetMinValueDistX, 0, 2},
      {{1, 1.5, 3}, BR_Graph_DataSet_GetMinValueDistX, 0, 0},
      {{6, 4, 1}, BR_Graph_DataSet_GetMinValueDistY, 0, 2},
      {{10, 20, 40}, BR_Graph_DataSet_GetAverageValueDistX, 0, 15},
      {{40, 20, 10}, BR_Graph_DataSet_GetAverageValueDistY, 0, 15},
      {{5}, BR_Graph_DataSet_GetMinValueDistX, 1, -7},
      {{5}, BR_Graph_DataSet_GetAverageValueDistY, 1, -7},
  };
  for (const Case &c : cases) {
    br::GraphDataSetPtr ds(BR_Graph_DataSet_new());
    // The function under test decides which coordinate carries the values. The other one is 0
    // throughout, so reading the wrong axis would give a distance of 0.
    bool onY = c.fn == BR_Graph_DataSet_GetMinValueDistY || c.fn == BR_Graph_DataSet_GetAverageValueDistY;
    for (double v : c.values) {
      BR_Graph_DataSet_AddDataPair(ds.get(), onY ? point(0, v) : point(v, 0));
      BR_Graph_DataSet_AddDataPair(ds.get(), point(1000, 1000, 2));  // another series between
    }
    // A value no distance can have, so an output left unwritten is recognised.
    int out = -7;
    EXPECT_EQ(c.fn(ds.get(), 1, &out), c.result);
    EXPECT_EQ(out, c.out);
  }
  br::GraphDataSetPtr none(BR_Graph_DataSet_new());
  // A missing list is an error with its own code, unlike a series that is merely too short, and it
  // too leaves the output alone.
  BR_Graph_DataSet_SetDataPairList(none.get(), nullptr);
  int out = -7;
  EXPECT_EQ(BR_Graph_DataSet_GetMinValueDistX(none.get(), 1, &out), VELK_ERROR_NO_DATA);
  EXPECT_EQ(out, -7);
}
