// The graph renderer through a recording back end: layout, scales and axes, ticks with their
// label masks, series, set-up from a look or from configuration groups, and release.
#include <graphs/br_graph.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <graphs/br_graph_dataset_fns.h>
#include <graphs/br_graph_settings_fns.h>
#include <graphs/br_graph_settings_font.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>

#include "graph_test_support.h"
#include "recording_graphics.h"

using namespace graphtest;

namespace {

// Pen and font ids as Init hands them out in its order.
enum { Title = 1, SubTitle, AxisLabel, Axis, GraphPen, PlotBackground, Grid, Background, Series1 };
enum { FontTitle = 1, FontSubTitle, FontAxisLabel, FontTickLabel };

// A graph on a recording back end; the look is the default one with a tick font of size 10.
struct Rig {
  br::GraphDataSetPtr ds{BR_Graph_DataSet_new()};
  br::GraphicsPtr graphics{newRecordingGraphics()};
  Recording *rec = recordingOf(graphics.get());
  br::GraphPtr graph;
  int width, height;

  Rig(int w, int h) : width(w), height(h) {}
  void range(double x0, double x1, double y0, double y1) {
    BR_Graph_DataSet_SetMinValueX(ds.get(), x0);
    BR_Graph_DataSet_SetMaxValueX(ds.get(), x1);
    BR_Graph_DataSet_SetMinValueY(ds.get(), y0);
    BR_Graph_DataSet_SetMaxValueY(ds.get(), y1);
  }
  void xTick(double v, int level, const char *label) {
    BR_Graph_Tick_List_Add(tick(v, level, label), BR_Graph_DataSet_GetXTickList(ds.get()));
  }
  void yTick(double v, int level, const char *label) {
    BR_Graph_Tick_List_Add(tick(v, level, label), BR_Graph_DataSet_GetYTickList(ds.get()));
  }
  int init() {
    br::GraphSettingsPtr look(BR_Graph_Settings_new());
    BR_Graph_Settings_SetDefaults(look.get());
    BR_Graph_SettingsFont_SetFontSize(BR_Graph_Settings_GetFontTickLabel(look.get()), 10);
    BR_Graphics_Attach(graphics.get());
    graph.reset(BR_Graph_new(ds.get(), graphics.get(), width, height));
    return BR_Graph_Init(graph.get(), look.get());
  }
  void draw() {
    if (!graph) {
      ASSERT_EQ(init(), 0);
    }
    rec->calls.clear();
    EXPECT_EQ(BR_Graph_Draw(graph.get()), 0);
  }
  std::vector<Call> withPen(int pen, const std::string &op) const {
    std::vector<Call> r;
    for (const Call &c : rec->of(op))
      if (c.pen == pen) r.push_back(c);
    return r;
  }
  // The plot area as filled with the plot background pen.
  Call plot() const {
    std::vector<Call> f = withPen(PlotBackground, "fill");
    return f.size() == 1 ? f[0] : Call{};
  }
};

bool hasLine(const std::vector<Call> &lines, int x1, int y1, int x2, int y2) {
  for (const Call &c : lines)
    if (c.x == x1 && c.y == y1 && c.w == x2 && c.h == y2) return true;
  return false;
}

}  // namespace

TEST(GraphLayout, TitleTicksAndPlotAreaOf800By600) {
  Rig rig(800, 600);
  BR_Graph_DataSet_SetTitle(rig.ds.get(), "Monthly balance 2024");  // 200 x 20
  rig.range(0, 100000, 0, 10000);
  for (auto [v, label] : {std::pair{0.0, "0.00"}, {5000.0, "5000.00"}, {10000.0, "10000.00"}})
    rig.yTick(v, 1, label);  // at most 40 x 10
  for (auto [v, label] : {std::pair{0.0, "0"}, {50000.0, "50000"}, {100000.0, "100000"}})
    rig.xTick(v, 1, label);  // at most 30 x 10
  rig.draw();

  std::vector<Call> fills = rig.rec->of("fill");
  ASSERT_GE(fills.size(), 2u);
  EXPECT_EQ(fills[0].pen, Background);
  EXPECT_EQ(std::vector<int>({fills[0].x, fills[0].y, fills[0].w, fills[0].h}),
            std::vector<int>({0, 0, 800, 600}));
  Call plot = rig.plot();
  EXPECT_EQ(std::vector<int>({plot.x, plot.y, plot.w, plot.h}), std::vector<int>({64, 40, 723, 526}));

  std::vector<Call> title = rig.rec->texts("Monthly balance 2024");
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(std::vector<int>({title[0].x, title[0].y, title[0].pen, title[0].font, title[0].direction}),
            std::vector<int>({300, 12, Title, FontTitle, 1}));

  // Y labels stand at x 12; those at the plot's bottom and top edge stick out and are left out.
  std::vector<Call> y = rig.rec->texts("5000.00");
  ASSERT_EQ(y.size(), 1u);
  EXPECT_EQ(y[0].x, 12);
  EXPECT_EQ(y[0].y, 303 - 5);  // row 566 - trunc(5000 * 526 / 10000), minus half the height
  EXPECT_EQ(y[0].pen, AxisLabel);
  EXPECT_EQ(y[0].font, FontTickLabel);
  EXPECT_TRUE(rig.rec->texts("0.00").empty());
  EXPECT_TRUE(rig.rec->texts("10000.00").empty());
  // X labels stand at y 578, centred on their column.
  std::vector<Call> x = rig.rec->texts("50000");
  ASSERT_EQ(x.size(), 1u);
  EXPECT_EQ(x[0].x, 425 - 12);
  EXPECT_EQ(x[0].y, 578);
  EXPECT_TRUE(rig.rec->texts("0").empty());
  EXPECT_TRUE(rig.rec->texts("100000").empty());
  // Level 1 marks are 9 long on each side of the axes; the grid runs across the plot.
  std::vector<Call> axis = rig.withPen(Axis, "line");
  EXPECT_TRUE(hasLine(axis, 425, 565 - 9, 425, 565 + 9));
  EXPECT_TRUE(hasLine(axis, 64, 565, 787, 565));  // X axis along the bottom row
  EXPECT_TRUE(hasLine(axis, 64, 40, 64, 566));    // Y axis along the left edge
  EXPECT_TRUE(hasLine(rig.withPen(Grid, "line"), 425, 40, 425, 566));
}

TEST(GraphLayout, WithoutTicksAndTextsThePlotFillsTheOutput) {
  Rig rig(800, 600);
  rig.range(0, 1, 0, 1);
  rig.draw();
  Call plot = rig.plot();
  EXPECT_EQ(std::vector<int>({plot.x, plot.y, plot.w, plot.h}), std::vector<int>({12, 12, 775, 575}));
}

TEST(GraphLayout, AxesRunThroughZeroOrAlongTheNearestEdge) {
  struct Case {
    double y0, y1;
    int xAxisRow;  // relative to the plot top 60 of height 300
  };
  for (Case c : {Case{-10, 90, 330 - 60}, {20, 90, 299}, {-90, -20, 0}}) {
    Rig rig(400, 373);
    BR_Graph_DataSet_SetTitle(rig.ds.get(), "T");
    rig.rec->sizes["T"] = {10, 40};  // plot top 12 + 40 + 8 = 60, height 373 - 13 - 60 = 300
    rig.range(0, 10, c.y0, c.y1);
    rig.draw();
    ASSERT_EQ(rig.plot().y, 60);
    ASSERT_EQ(rig.plot().h, 300);
    EXPECT_TRUE(hasLine(rig.withPen(Axis, "line"), 12, 60 + c.xAxisRow, 12 + 375, 60 + c.xAxisRow))
        << c.y0 << " .. " << c.y1;
  }
  Rig days(400, 300);
  days.range(2451545, 2451545 + 3650, -5, 5);
  days.draw();
  EXPECT_TRUE(hasLine(days.withPen(Axis, "line"), 12, 12, 12, 12 + 275));
}

TEST(GraphLayout, BarsStandOnTheXAxis) {
  Rig rig(400, 373);
  BR_Graph_DataSet_SetTitle(rig.ds.get(), "T");
  rig.rec->sizes["T"] = {10, 40};
  rig.range(0, 375, -10, 90);  // xScale 1, yScale 3, X axis at row 330
  BR_Graph_DataSet_AddSubGraph(rig.ds.get(), nullptr, 1, BR_GRAPH_TYPE_BARS, 0, 0xff000000, 1, 0);
  BR_Graph_DataSet_AddDataPair(rig.ds.get(), point(100, 50));
  BR_Graph_DataSet_AddDataPair(rig.ds.get(), point(130, -5));
  rig.draw();
  std::vector<Call> bars = rig.withPen(Series1, "fill");
  ASSERT_EQ(bars.size(), 2u);
  // width = distance 30 - 10 = 20; left = x - 10.
  EXPECT_EQ(std::vector<int>({bars[0].x, bars[0].y, bars[0].w, bars[0].h}),
            std::vector<int>({112 - 10, 330, 20, 180 - 330}));
  EXPECT_EQ(std::vector<int>({bars[1].x, bars[1].y, bars[1].w, bars[1].h}),
            std::vector<int>({142 - 10, 330, 20, 345 - 330}));

  Rig one(400, 300);
  one.range(0, 100, 0, 10);
  BR_Graph_DataSet_AddSubGraph(one.ds.get(), nullptr, 1, BR_GRAPH_TYPE_BARS, 0, 0, 1, 0);
  BR_Graph_DataSet_AddDataPair(one.ds.get(), point(10, 5));
  one.draw();
  bars = one.withPen(Series1, "fill");
  ASSERT_EQ(bars.size(), 1u);
  int plotWidth = one.plot().w, x = 12 + 10 * plotWidth / 100;
  // The full bar (plot width - 10) would cross the left edge: it starts at x, half as wide.
  EXPECT_EQ(bars[0].x, x);
  EXPECT_EQ(bars[0].w, (plotWidth - 10) / 2);
}

TEST(GraphLayout, LinesPointsAndOtherSeriesTypes) {
  Rig rig(400, 300);
  rig.range(0, 10, 0, 10);
  int type = 0;
  for (int t : {BR_GRAPH_TYPE_LINE, BR_GRAPH_TYPE_POINTS, 0, 4})
    BR_Graph_DataSet_AddSubGraph(rig.ds.get(), nullptr, ++type, t, 0, 0, 1, 0);
  for (int level = 1; level <= 4; level++) {
    BR_Graph_DataSet_AddDataPair(rig.ds.get(), point(0, 0, level));
    BR_Graph_DataSet_AddDataPair(rig.ds.get(), point(10, 50, level));  // above the range
  }
  rig.draw();
  int left = 12, top = 12, bottom = 12 + 275;
  std::vector<Call> line = rig.withPen(Series1, "line");
  ASSERT_EQ(line.size(), 4u + 4u + 1u);
  EXPECT_TRUE(hasLine(line, left - 3, bottom - 3, left + 3, bottom + 3));
  EXPECT_TRUE(hasLine(line, left + 375 - 3, top, left + 375 + 3, top));  // clamped to the top row
  EXPECT_TRUE(hasLine(line, left, bottom, left + 375, top));
  EXPECT_EQ(rig.withPen(Series1 + 1, "line").size(), 8u);
  EXPECT_TRUE(rig.withPen(Series1 + 2, "line").empty());
  EXPECT_TRUE(rig.withPen(Series1 + 3, "line").empty());
}

TEST(GraphLayout, CloseTicksAndCloseLabels) {
  // X: a level whose ticks are 5 units apart gets no marks, but its labels are still tried.
  Rig x(800, 600);
  x.range(0, 775, -1, 1);
  x.rec->sizes["a"] = x.rec->sizes["b"] = {2, 10};
  x.xTick(100, 3, "a");
  x.xTick(105, 3, "b");
  // Ticks less than one unit apart get no marks or grid lines either.
  x.xTick(300, 4, nullptr);
  x.xTick(300.5, 4, nullptr);
  x.draw();
  EXPECT_FALSE(x.rec->texts("a").empty());
  for (const Call &c : x.withPen(Axis, "line"))
    EXPECT_FALSE(c.x == 112 || c.x == 117 || c.x == 312) << c.x;
  EXPECT_TRUE(x.withPen(Grid, "line").empty());

  // Y: such a level labels only every second tick (2 high and 5 apart between them).
  Rig y(800, 600);
  y.range(0, 1, 0, 575);
  y.rec->sizes["a"] = y.rec->sizes["b"] = {2, 2};
  y.yTick(100, 2, "a");
  y.yTick(105, 2, "b");
  y.draw();
  EXPECT_EQ(y.rec->texts("a").size(), 1u);
  EXPECT_TRUE(y.rec->texts("b").empty());

  // Two labels closer than 4 units: the coarser level's wins, whatever its value.
  Rig both(800, 600);
  both.range(0, 775, -1, 1);
  both.rec->sizes["L1"] = both.rec->sizes["L2"] = {10, 10};
  both.xTick(100, 2, "L2");
  both.xTick(112, 1, "L1");
  both.xTick(300, 2, "far");
  both.draw();
  EXPECT_EQ(both.rec->texts("L1").size(), 1u);
  EXPECT_TRUE(both.rec->texts("L2").empty());
  EXPECT_EQ(both.rec->texts("far").size(), 1u);
}

TEST(GraphLayout, DegenerateDataDrawsWithoutFault) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char *what;
    double x0, x1, y0, y1;
    int width, height;
    bool plotted;
  };
  const Case cases[] = {
      {"one point: empty ranges", 5, 5, 7, 7, 400, 300, true},
      {"reversed ranges", 10, 0, 10, 0, 400, 300, true},
      {"huge range", -1e300, 1e300, -1e308, 1e308, 400, 300, true},
      {"not finite", nan, 1, 0, nan, 400, 300, true},
      {"no room for the plot", 0, 10, 0, 10, 20, 30, false},
  };
  for (const Case &c : cases) {
    Rig rig(c.width, c.height);
    BR_Graph_DataSet_SetTitle(rig.ds.get(), "Title");
    rig.range(c.x0, c.x1, c.y0, c.y1);
    rig.xTick(5, 1, "5");
    rig.yTick(7, 1, "7");
    BR_Graph_DataSet_AddSubGraph(rig.ds.get(), nullptr, 1, BR_GRAPH_TYPE_LINE, 0, 0, 1, 0);
    BR_Graph_DataSet_AddSubGraph(rig.ds.get(), nullptr, 2, BR_GRAPH_TYPE_BARS, 0, 0, 1, 0);
    BR_Graph_DataSet_AddDataPair(rig.ds.get(), point(5, 7));
    BR_Graph_DataSet_AddDataPair(rig.ds.get(), point(nan, 1e300));
    rig.draw();
    std::vector<Call> series = rig.withPen(Series1, "line");
    EXPECT_TRUE(rig.withPen(Series1 + 1, "fill").empty()) << c.what;
    if (!c.plotted) {
      EXPECT_TRUE(series.empty()) << c.what;
      EXPECT_TRUE(rig.withPen(Axis, "line").empty()) << c.what;
      EXPECT_TRUE(rig.rec->texts("5").empty()) << c.what;
      continue;
    }
    Call plot = rig.plot();
    EXPECT_FALSE(series.empty()) << c.what;
    for (const Call &l : series) {
      EXPECT_GE(std::min(l.x, l.w), plot.x - 3) << c.what;
      EXPECT_LE(std::max(l.x, l.w), plot.x + plot.w + 3) << c.what;
      EXPECT_GE(std::min(l.y, l.h), plot.y - 3) << c.what;
      EXPECT_LE(std::max(l.y, l.h), plot.y + plot.h + 3) << c.what;
    }
  }
}

TEST(GraphLayout, InitFromConfigurationGroups) {
  struct Case {
    std::vector<const char *> words;
    bool grid;
  };
  for (const Case &c : {Case{{"none", "GRID"}, true}, {{"", "grid"}, false}, {{}, false}}) {
    Rig rig(400, 300);
    BR_Graph_DataSet_AddSubGraph(rig.ds.get(), nullptr, 1, BR_GRAPH_TYPE_LINE, 0, 0x11223300, 2, 0);
    velk::DbNodePtr group(VELK_DB_Group_new("graph"));
    for (const char *w : c.words)
      VELK_DB_SetCharValue(group.get(), 0, "flags", w);
    VELK_DB_NODE *title = VELK_DB_GetGroup(group.get(), VELK_DB_FLAGS_CREATE_GROUP, "fontTitle");
    VELK_DB_SetCharValue(title, 0, "fontName", "Serif");
    VELK_DB_SetCharValue(title, 0, "fontSlant", "italic");
    VELK_DB_SetCharValue(title, 0, "fontWeight", "heavy");
    VELK_DB_NODE *axis = VELK_DB_GetGroup(group.get(), VELK_DB_FLAGS_CREATE_GROUP, "penAxis");
    VELK_DB_SetIntValue(axis, 0, "frontColour", 0x0000ff00);

    BR_Graphics_Attach(rig.graphics.get());
    rig.graph.reset(BR_Graph_new(rig.ds.get(), rig.graphics.get(), 400, 300));
    ASSERT_EQ(BR_Graph_Init_fromDb(rig.graph.get(), group.get()), 0);
    EXPECT_EQ(rig.rec->pens[Title], 255u);  // missing group: opaque black
    EXPECT_EQ(rig.rec->pens[Axis], 0x0000ff00u);
    EXPECT_EQ(rig.rec->pens[Series1], 0x11223300u);
    FontArgs t = rig.rec->fonts[FontTitle], tick = rig.rec->fonts[FontTickLabel];
    EXPECT_EQ(t.name, "Serif");
    EXPECT_EQ(std::vector<int>({t.size, t.slant, t.weight}), std::vector<int>({16, 1, -1}));
    EXPECT_EQ(tick.name, "");
    EXPECT_EQ(std::vector<int>({tick.size, tick.slant, tick.weight}), std::vector<int>({10, 0, 0}));

    rig.range(0, 10, 0, 10);
    rig.xTick(5, 1, "5");
    rig.draw();
    EXPECT_EQ(rig.withPen(Grid, "line").empty(), !c.grid);
  }
}

TEST(GraphLayout, InitFailureAndRelease) {
  Rig failing(400, 300);
  failing.rec->failPenCreate = VELK_ERROR_INVALID;
  EXPECT_EQ(failing.init(), VELK_ERROR_INVALID);

  Rig rig(400, 300);
  BR_Graph_DataSet_AddSubGraph(rig.ds.get(), nullptr, 1, BR_GRAPH_TYPE_LINE, 0, 0, 1, 0);
  BR_Graph_DataSet_AddSubGraph(rig.ds.get(), nullptr, 2, BR_GRAPH_TYPE_LINE, 0, 0, 1, 0);
  ASSERT_EQ(rig.init(), 0);
  EXPECT_EQ(BR_Graph_SubGraph_GetPenId(BR_Graph_DataSet_GetSubGraphByLevel(rig.ds.get(), 2)), Series1 + 1);
  EXPECT_EQ(rig.rec->pens.size(), 10u);
  EXPECT_EQ(rig.rec->fonts.size(), 4u);
  EXPECT_EQ(BR_Graph_Fini(rig.graph.get()), 0);
  EXPECT_EQ(rig.rec->pens.size(), 2u);  // the series pens stay
  EXPECT_TRUE(rig.rec->fonts.empty());
  EXPECT_EQ(BR_Graph_Fini(rig.graph.get()), 0);
  EXPECT_EQ(rig.rec->pens.size(), 2u);
}

// A level whose labels would crowd each other labels every k-th tick, k the smallest of 1,
// 2, 3, 4, 5, 6, 10, 12 that gives them room, counted from multiples of the level's step.
TEST(GraphLayout, DenseLevelsAreLabelledAtARegularStep) {
  Rig rig(800, 600);
  rig.range(0, 775, 0, 575);  // one unit per value on both axes
  for (int v = 0; v <= 770; v += 10) {
    std::string x = "x" + std::to_string(v), y = "y" + std::to_string(v);
    rig.rec->sizes[x] = {25, 10};  // needs 25 + 4: every third tick (30 apart)
    rig.rec->sizes[y] = {10, 12};  // needs 12 + 5: every second tick (20 apart)
    rig.xTick(v, 1, x.c_str());
    if (v <= 570) rig.yTick(v, 1, y.c_str());
  }
  rig.draw();
  for (int v = 10; v < 770; v += 10) {
    SCOPED_TRACE(v);
    EXPECT_EQ(rig.rec->texts("x" + std::to_string(v)).size(), v % 30 == 0 ? 1u : 0u);
    if (v < 570) {
      EXPECT_EQ(rig.rec->texts("y" + std::to_string(v)).size(), v % 20 == 0 ? 1u : 0u);
    }
  }
  // Ticks too close for any of those steps get no labels; their marks are left out too.
  Rig dense(800, 600);
  dense.range(0, 775, -1, 1);
  dense.rec->sizes["wide label"] = {200, 10};  // wider than a hundred ticks
  for (int v = 0; v <= 775; v++) dense.xTick(v, 1, "wide label");
  dense.draw();
  EXPECT_TRUE(dense.rec->texts("wide label").empty());
}

// Values far from 0 but close together are drawn inside the plot area, and their axis
// carries labels.
TEST(GraphLayout, HugeButCloseValuesStayInThePlotWithLabels) {
  struct Case {
    double lo, hi;
    size_t labels;  // at least
  } cases[] = {{1e15, 1e15 + 2, 2}, {1e17, 1e17 + 32, 1}, {6000, 6050, 5}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.lo);
    Rig rig(800, 600);
    BR_Graph_DataSet_SetTitle(rig.ds.get(), "Title");
    BR_Graph_DataSet_SetDataTypeY(rig.ds.get(), BR_Graph_DataSet_DataType_Double);
    BR_Graph_DataSet_AddSubGraph(rig.ds.get(), nullptr, 1, BR_GRAPH_TYPE_LINE, 0, 0, 1, 0);
    BR_Graph_DataSet_AddDataPair(rig.ds.get(), point(0, c.lo));
    BR_Graph_DataSet_AddDataPair(rig.ds.get(), point(10, c.hi));
    BR_Graph_DataSet_AddDataPair(rig.ds.get(), point(20, c.lo));
    BR_Graph_DataSet_AdjustXRange(rig.ds.get());
    BR_Graph_DataSet_AdjustYRange(rig.ds.get());
    BR_Graph_DataSet_AddTicks(rig.ds.get());
    rig.draw();
    Call plot = rig.plot();
    size_t labels = 0;
    for (const Call &t : rig.rec->of("text")) labels += t.font == FontTickLabel && t.x == 12;
    EXPECT_GE(labels, c.labels);
    std::vector<Call> series = rig.withPen(Series1, "line");
    ASSERT_FALSE(series.empty());
    // Markers reach 3 beyond their points.
    int top = plot.y + plot.h, bottom = plot.y;
    for (const Call &l : series) {
      top = std::min({top, l.y + 3, l.h + 3});
      bottom = std::max({bottom, l.y - 3, l.h - 3});
    }
    EXPECT_EQ(top, plot.y);  // the highest value on the top row, the lowest on the bottom one
    EXPECT_NEAR(bottom, plot.y + plot.h, 1);
  }
}

// Bars are as wide as the unit their points stand for (less a gap), also a single one; a
// unit narrower than a few units keeps a gap of one.
TEST(GraphLayout, BarsAreTheWidthOfTheirUnit) {
  struct Case {
    double unit;
    std::vector<double> xs;
    int width;
  } cases[] = {
      {10, {20, 60}, 37 - 10},  // xScale 3.75: a unit is 37 wide
      {10, {50}, 37 - 10},      // alone, still one unit
      {1, {20, 21, 22}, 3 - 1},
      {0, {20, 40}, 75 - 10},  // no unit: the smallest distance
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.unit);
    Rig rig(400, 300);
    rig.range(0, 100, 0, 10);
    BR_Graph_DataSet_SetUnitX(rig.ds.get(), c.unit);
    BR_Graph_DataSet_AddSubGraph(rig.ds.get(), nullptr, 1, BR_GRAPH_TYPE_BARS, 0, 0, 1, 0);
    for (double x : c.xs) BR_Graph_DataSet_AddDataPair(rig.ds.get(), point(x, 5));
    rig.draw();
    ASSERT_EQ(rig.plot().w, 375);
    std::vector<Call> bars = rig.withPen(Series1, "fill");
    ASSERT_EQ(bars.size(), c.xs.size());
    for (const Call &b : bars) EXPECT_EQ(b.w, c.width);
  }
}

namespace {

// The legend names each labelled series above the plot: a swatch in the series' pen, then the
// label in the axis label font; the plot starts below it. Series without a label have none,
// and a graph without labelled series no legend row.
TEST(GraphLayout, LegendNamesTheLabelledSeriesAboveThePlot) {
  Rig plain(400, 300);
  plain.range(0, 10, 0, 10);
  BR_Graph_DataSet_AddSubGraph(plain.ds.get(), nullptr, 1, BR_GRAPH_TYPE_LINE, 0, 0, 1, 0);
  plain.draw();
  EXPECT_TRUE(plain.withPen(Series1, "fill").empty());

  Rig rig(400, 300);
  rig.range(0, 10, 0, 10);
  BR_Graph_DataSet_AddSubGraph(rig.ds.get(), "Income: Income*", 1, BR_GRAPH_TYPE_LINE, 0, 0x00802000, 1, 0);
  BR_Graph_DataSet_AddSubGraph(rig.ds.get(), nullptr, 2, BR_GRAPH_TYPE_LINE, 0, 0, 1, 0);
  BR_Graph_DataSet_AddSubGraph(rig.ds.get(), "Expenses: Expenses*", 3, BR_GRAPH_TYPE_BARS, 0, 0xC0000000, 1, 0);
  rig.draw();
  const Call plot = rig.plot();
  EXPECT_GT(plot.y, plain.plot().y);
  for (const char *label : {"Income: Income*", "Expenses: Expenses*"}) {
    std::vector<Call> text = rig.rec->texts(label);
    ASSERT_EQ(text.size(), 1u) << label;
    EXPECT_EQ(text[0].font, FontAxisLabel) << label;
    EXPECT_LT(text[0].y, plot.y) << label;
  }
  for (int pen : {int(Series1), Series1 + 2}) {
    std::vector<Call> swatches = rig.withPen(pen, "fill");
    ASSERT_EQ(swatches.size(), 1u) << pen;
    EXPECT_LT(swatches[0].y + swatches[0].h, plot.y) << pen;
  }
  EXPECT_TRUE(rig.withPen(Series1 + 1, "fill").empty());
}

}  // namespace
