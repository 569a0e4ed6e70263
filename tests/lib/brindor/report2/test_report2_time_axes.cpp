// Time graphs the way the account report draws a wizard's profile (monthly bars), drawn
// through a recording back end: at any span and number of points both axes carry labels
// at a step that fits, bars are a month wide and stand on 0, and values are to scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <graphs/br_graph.h>
#include <graphs/br_graph_dataset_fns.h>
#include <graphs/br_graph_settings_fns.h>
#include <velkano/logger.h>

#include "../graphs/recording_graphics.h"
#include "brindor_test_support.h"
#include "report2_test_support.h"

using namespace report2test;
using graphtest::Call;

namespace {

constexpr uint32_t kRed = 0xFF000000;

int julian(const char *day) {
  velk::DatePtr d(VELK_Date_fromString(day));
  return VELK_Date_GetJulian(d.get());
}

// What the graph drew.
struct Drawn {
  std::vector<Call> xLabels, yLabels;  // in drawing order
  std::vector<Call> bars;              // in point order
  Call plot;
  double minY = 0;
};

// Monthly bars of these (day, value) points over the span, drawn 800 x 600 with the default
// look.
Drawn drawMonthlyBars(const std::vector<std::pair<const char *, double>> &points, const char *first, const char *last) {
  DataSet ds(BR_Graph_DataSet_new());
  BR_Graph_DataSet_SetDataTypeX(ds.get(), BR_Graph_DataSet_DataType_Date);
  BR_Graph_DataSet_SetDataTypeY(ds.get(), BR_Graph_DataSet_DataType_Double);
  BR_Graph_DataSet_SetPrecisionY(ds.get(), 2);
  BR_Graph_DataSet_SetTitle(ds.get(), "Salary");
  BR_Graph_DataSet_AddSubGraph(ds.get(), nullptr, 1, BR_GRAPH_TYPE_BARS, 0, kRed, 1, 0);
  for (auto [day, v] : points) {
    BR_GRAPH_DATAPAIR *p = BR_Graph_DataPair_new();
    BR_Graph_DataPair_SetLevel(p, 1);
    BR_Graph_DataPair_SetValueX(p, julian(day));
    BR_Graph_DataPair_SetValueY(p, v);
    BR_Graph_DataSet_AddDataPair(ds.get(), p);
  }
  velk::DatePtr from(first ? VELK_Date_fromString(first) : nullptr);
  velk::DatePtr to(last ? VELK_Date_fromString(last) : nullptr);
  BR_Report2_SetTimeAxesForSpan(ds.get(), BR_Report2_DateUnits_Months, from.get(), to.get());

  br::GraphicsPtr graphics(graphtest::newRecordingGraphics());
  graphtest::Recording *rec = graphtest::recordingOf(graphics.get());
  br::GraphSettingsPtr look(BR_Graph_Settings_new());
  BR_Graph_Settings_SetDefaults(look.get());
  BR_Graphics_Attach(graphics.get());
  br::GraphPtr graph(BR_Graph_new(ds.get(), graphics.get(), 800, 600));
  EXPECT_EQ(0, BR_Graph_Init(graph.get(), look.get()));
  EXPECT_EQ(0, BR_Graph_Draw(graph.get()));

  // Pens in Init's order: the plot background is the sixth, the series the ninth; the tick
  // font the fourth.
  Drawn d;
  d.minY = BR_Graph_DataSet_GetMinValueY(ds.get());
  for (const Call &c : rec->calls) {
    if (c.op == "fill" && c.pen == 6) d.plot = c;
    if (c.op == "fill" && c.pen == 9) d.bars.push_back(c);
  }
  for (const Call &c : rec->of("text")) {
    if (c.font != 4) continue;
    (c.y > d.plot.y + d.plot.h ? d.xLabels : d.yLabels).push_back(c);
  }
  return d;
}

std::vector<std::string> texts(std::vector<Call> calls, bool byX) {
  std::sort(calls.begin(), calls.end(), [&](const Call &a, const Call &b) { return byX ? a.x < b.x : a.y > b.y; });
  std::vector<std::string> t;
  for (const Call &c : calls) t.push_back(c.text);
  return t;
}

// Monthly points from the first of this month on, count of them.
std::vector<std::pair<const char *, double>> months(int year, int month, int count, std::vector<std::string> *days) {
  days->clear();
  for (int i = 0; i < count; i++) {
    char day[16];
    snprintf(day, sizeof(day), "%04d%02d01", year + (month - 1 + i) / 12, (month - 1 + i) % 12 + 1);
    days->push_back(day);
  }
  std::vector<std::pair<const char *, double>> points;
  for (const std::string &d : *days) points.push_back({d.c_str(), 6000});
  return points;
}

}  // namespace

TEST(Report2TimeAxes, TwelveYearsOfMonthlyBars) {
  brindortest::LogCapture log;
  std::vector<std::string> days;
  Drawn d = drawMonthlyBars(months(2013, 1, 144, &days), "20130101", "20241231");
  // Every year has its label, in order; months are labelled between them at a regular step.
  std::vector<std::string> x = texts(d.xLabels, true);
  std::vector<std::string> years;
  for (const std::string &t : x)
    if (t.size() == 4) years.push_back(t);
  EXPECT_EQ(years, (std::vector<std::string>{"2013", "2014", "2015", "2016", "2017", "2018", "2019", "2020", "2021",
                                             "2022", "2023", "2024"}));
  EXPECT_GE(texts(d.yLabels, false).size(), 3u);
  EXPECT_EQ(0, d.minY);  // bars stand on 0, at the frame
  ASSERT_EQ(144u, d.bars.size());
  const double month = d.plot.w / (144 + 1.0);  // half a month on each side
  for (const Call &b : d.bars) {
    EXPECT_GE(b.w, 1);
    EXPECT_LE(b.w, month);
  }
  for (size_t i = 1; i < d.bars.size(); i++)
    EXPECT_GT(d.bars[i].x, d.bars[i - 1].x + d.bars[i - 1].w - 1) << i;  // bars do not overlap
  EXPECT_EQ(0, log.count(VELK_LoggerLevel_Error, ""));
}

TEST(Report2TimeAxes, OneMonthOfBookingsInSevenMonths) {
  Drawn d = drawMonthlyBars({{"20240301", 6000}}, "20240101", "20240731");
  ASSERT_EQ(1u, d.bars.size());
  const double month = d.plot.w / 7.0;
  EXPECT_GT(d.bars[0].w, month / 2);
  EXPECT_LE(d.bars[0].w, month);
  EXPECT_EQ(texts(d.xLabels, true),
            (std::vector<std::string>{"01/2024", "02/2024", "03/2024", "04/2024", "05/2024", "06/2024", "07/2024"}));
  EXPECT_GE(texts(d.yLabels, false).size(), 3u);
}

// 6,050 and 6,000 as bars: both stand on 0, their heights in the ratio of the values.
TEST(Report2TimeAxes, TwoCloseValuesAsBarsAreToScale) {
  Drawn d = drawMonthlyBars({{"20240101", 6050}, {"20240201", 6000}}, nullptr, nullptr);
  EXPECT_EQ(0, d.minY);
  ASSERT_EQ(2u, d.bars.size());
  const int bottom = d.plot.y + d.plot.h - 1;
  for (const Call &b : d.bars) {
    EXPECT_EQ(bottom, b.y);              // the X axis: the row of 0
    EXPECT_LT(b.h, -d.plot.h * 9 / 10);  // upward, nearly to the top
  }
  EXPECT_NEAR(-d.bars[1].h, -d.bars[0].h * 6000.0 / 6050.0, 1.5);
  std::vector<std::string> y = texts(d.yLabels, false);
  // Labels from the bottom up at one step that fits (a finer level fills in between the
  // coarser one's labels only at a step that falls in with them).
  ASSERT_GE(y.size(), 3u);
  // Labels of a thousand and more have their thousands grouped.
  auto number = [](std::string label) {
    label.erase(std::remove(label.begin(), label.end(), ' '), label.end());
    return std::stod(label);
  };
  const double step = number(y[1]) - number(y[0]);
  for (size_t i = 0; i < y.size(); i++) EXPECT_DOUBLE_EQ(step * (i + 1), number(y[i])) << testing::PrintToString(y);
  EXPECT_EQ("6 250.00", y.back());  // the room above the highest bar has its label
  EXPECT_EQ(texts(d.xLabels, true), (std::vector<std::string>{"01/2024", "02/2024"}));
}

TEST(Report2TimeAxes, AQuarterHasItsThreeMonthsLabelled) {
  Drawn d = drawMonthlyBars({{"20021001", 120}, {"20021101", -80}, {"20021201", 40}}, "20021001", "20021231");
  EXPECT_EQ(texts(d.xLabels, true), (std::vector<std::string>{"10/2002", "11/2002", "12/2002"}));
  ASSERT_EQ(3u, d.bars.size());
  EXPECT_LT(d.bars[0].h, 0);  // 120 upward
  EXPECT_GT(d.bars[1].h, 0);  // -80 downward
  EXPECT_NEAR(-d.bars[0].h, d.bars[1].h * 120.0 / 80.0, 2);
}

namespace {

// A constant series gets a Y axis with labels around its value, and every series room at the
// plot's edges: its highest and lowest bars end inside the plot, not on its frame.
TEST(Report2TimeAxes, ConstantAndExtremeSeriesHaveLabelsAndRoom) {
  const struct {
    const char *what;
    std::vector<std::pair<const char *, double>> points;
  } cases[] = {
      {"a cent a month", {{"20240101", 0.01}, {"20240201", 0.01}, {"20240301", 0.01}}},
      {"950 a month", {{"20240101", 950}, {"20240201", 950}, {"20240301", 950}}},
      {"a refund below 0", {{"20240101", -1200000}, {"20240201", 4062.72}, {"20240301", 300}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const Drawn d = drawMonthlyBars(c.points, "20240101", "20240331");
    EXPECT_GE(d.yLabels.size(), 2u);
    ASSERT_EQ(d.bars.size(), c.points.size());
    for (const Call &bar : d.bars) {
      const int end = bar.y + bar.h;  // the far end from the X axis
      EXPECT_GT(end, d.plot.y + 2);
      EXPECT_LT(end, d.plot.y + d.plot.h - 2);
    }
  }
  // Amounts of a thousand and more are grouped.
  const Drawn big = drawMonthlyBars(cases[2].points, "20240101", "20240331");
  bool grouped = false;
  for (const Call &label : big.yLabels) grouped = grouped || label.text.find("000 000") != std::string::npos;
  EXPECT_TRUE(grouped);
}

}  // namespace
