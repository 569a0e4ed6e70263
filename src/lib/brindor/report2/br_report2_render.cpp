// Steps shared by the graph-report builders.
#include "br_report2_render_p.h"

#include <algorithm>
#include <report2/br_report2.h>
#include <cmath>

#include <graphics/br_graphics_cairo.h>
#include <graphs/br_graph.h>
#include <graphs/br_graph_dataset_fns.h>
#include <graphs/br_graph_tick_fns.h>
#include <report2/br_report2_settings_fns.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/i18n.h>
#include <velkano/init.h>
#include <velkano/logger.h>

namespace br_report2_detail {

namespace {

constexpr const char *kDefaultCurrency = "EUR";

// Tick spans of day graphs: a kind of tick is added when the X range is longer than this
// many days.
constexpr int kYearTicksAfter = 365;
constexpr int kMonthTicksAfter = 30;
constexpr int kWeekTicksAfter = 7;

BR_GRAPH_TICK_LIST *xTicks(BR_GRAPH_DATASET *ds) {
  if (BR_Graph_DataSet_GetXTickList(ds) == nullptr) BR_Graph_DataSet_SetXTickList(ds, BR_Graph_Tick_List_new());
  return BR_Graph_DataSet_GetXTickList(ds);
}

bool hasPoints(const BR_GRAPH_DATASET *ds) {
  const BR_GRAPH_DATAPAIR_LIST *points = BR_Graph_DataSet_GetDataPairList(ds);
  return points != nullptr && BR_Graph_DataPair_List_First(points) != nullptr;
}

// X width of a point's unit: a day, an average month in days, a year (whose points are year
// numbers).
double unitWidth(int dateUnits) {
  switch (dateUnits) {
  case BR_Report2_DateUnits_Days:
  case BR_Report2_DateUnits_Years: return 1;
  default: return 365.25 / 12;
  }
}

// X value of the bucket a date falls in: its julian day, that of the first of its month, or
// its year.
double bucketX(const VELK_DATE *d, int dateUnits) {
  switch (dateUnits) {
  case BR_Report2_DateUnits_Days: return VELK_Date_GetJulian(d);
  case BR_Report2_DateUnits_Years: return VELK_Date_GetYear(d);
  default: {
    velk::DatePtr first(VELK_Date_fromGregorian(VELK_Date_GetYear(d), VELK_Date_GetMonth(d), 1));
    return first ? VELK_Date_GetJulian(first.get()) : VELK_Date_GetJulian(d);
  }
  }
}

// The X range of a time graph: its points and the buckets of the span's ends (an open end
// does not count), today's bucket when there is neither, and half a unit on each side.
void setXRange(BR_GRAPH_DATASET *ds, int dateUnits, const VELK_DATE *first, const VELK_DATE *last) {
  bool any = hasPoints(ds);
  double lo = 0, hi = 0;
  if (any) {
    BR_Graph_DataSet_AdjustXRange(ds);
    lo = BR_Graph_DataSet_GetMinValueX(ds);
    hi = BR_Graph_DataSet_GetMaxValueX(ds);
  }
  for (const VELK_DATE *end : {first, last}) {
    if (end == nullptr) continue;
    double x = bucketX(end, dateUnits);
    lo = any ? std::min(lo, x) : x;
    hi = any ? std::max(hi, x) : x;
    any = true;
  }
  if (!any) {
    velk::DatePtr today(VELK_Date_CurrentDate());
    lo = hi = bucketX(today.get(), dateUnits);
  }
  // Half a unit beyond the first and last bucket: their bars, and the labels of their dates,
  // stay whole.
  BR_Graph_DataSet_SetMinValueX(ds, lo - unitWidth(dateUnits) / 2);
  BR_Graph_DataSet_SetMaxValueX(ds, hi + unitWidth(dateUnits) / 2);
}

// A Y range without width is widened to include 0, or to 0..1 when all values are 0.
void widenY(BR_GRAPH_DATASET *ds) {
  double lo = BR_Graph_DataSet_GetMinValueY(ds), hi = BR_Graph_DataSet_GetMaxValueY(ds);
  if (hi > lo) return;
  lo = std::min(lo, 0.0);
  hi = std::max(hi, 0.0);
  if (hi == lo) hi = lo + 1;
  BR_Graph_DataSet_SetMinValueY(ds, lo);
  BR_Graph_DataSet_SetMaxValueY(ds, hi);
}

// Date ticks of the X range: the unit's own kind always (the renderer labels as many as
// fit), coarser kinds when the range is longer than one of them.
void addDateTicks(BR_GRAPH_DATASET *ds, int dateUnits) {
  BR_GRAPH_TICK_LIST *ticks = xTicks(ds);
  const double lo = BR_Graph_DataSet_GetMinValueX(ds), hi = BR_Graph_DataSet_GetMaxValueX(ds);
  const int d = static_cast<int>(std::trunc(hi - lo));
  if (dateUnits == BR_Report2_DateUnits_Years) {
    BR_Graph_Tick_AddTicks_DateYearsNumValues(ticks, 1, std::ceil(lo), std::floor(hi));
    return;
  }
  const bool days = dateUnits == BR_Report2_DateUnits_Days;
  int level = 1;
  if (d > kYearTicksAfter) BR_Graph_Tick_AddTicks_DateYears(ticks, level++, lo, hi);
  if (d > kMonthTicksAfter || !days) BR_Graph_Tick_AddTicks_DateMonths(ticks, level++, lo, hi);
  if (!days) return;
  if (d > kWeekTicksAfter) BR_Graph_Tick_AddTicks_DateWeeks(ticks, level++, lo, hi);
  BR_Graph_Tick_AddTicks_DateDays(ticks, level++, lo, hi);
}

}  // namespace

Span timeSpanOf(const BR_REPORT2_SETTINGS *settings) {
  VELK_DATE *first = nullptr, *last = nullptr;
  BR_Report2_Settings_GetTimeSpan(settings, &first, &last);
  return Span{velk::DatePtr(first), velk::DatePtr(last)};
}

const char *currencyOf(const BR_REPORT2_SETTINGS *settings) {
  const char *code = BR_Report2_Settings_GetCommodity(settings);
  return code && *code ? code : kDefaultCurrency;
}

br::GraphDataSetPtr newDataSet(const BR_REPORT2_SETTINGS *settings, int dataTypeX, const char *labelX) {
  br::GraphDataSetPtr ds(BR_Graph_DataSet_new());
  BR_Graph_DataSet_SetTitle(ds.get(), BR_Report2_Settings_GetTitle(settings));
  BR_Graph_DataSet_SetSubTitle(ds.get(), BR_Report2_Settings_GetSubTitle(settings));
  BR_Graph_DataSet_SetDataTypeX(ds.get(), dataTypeX);
  BR_Graph_DataSet_SetLabelX(ds.get(), labelX);
  BR_Graph_DataSet_SetDataTypeY(ds.get(), BR_Graph_DataSet_DataType_Double);
  BR_Graph_DataSet_SetLabelY(ds.get(), BR_Report2_Settings_GetLabelY(settings));
  BR_Graph_DataSet_SetPrecisionY(ds.get(), BR_Report2_Settings_GetPrecisionY(settings));
  return ds;
}

bool isEnabled(const BR_REPORT2_SETTINGS_GRAPH *line) {
  return (BR_Report2_SettingsGraph_GetFlags(line) & BR_REPORT2_FLAGS_ENABLED) != 0;
}

TimeSeriesPicture::TimeSeriesPicture(const BR_REPORT2_SETTINGS *settings)
    : settings_(settings),
      ds_(newDataSet(settings, BR_Graph_DataSet_DataType_Date, VELK_I18N_Translate("brindor", "Date"))),
      dateUnits_(BR_Report2_Settings_GetDateUnits(settings)),
      span_(timeSpanOf(settings)) {}

void TimeSeriesPicture::add(const PeriodSums &sums, const BR_REPORT2_SETTINGS_GRAPH *line) {
  // The line's label names it in the legend.
  sums.addTo(ds_.get(), BR_Report2_SettingsGraph_GetFlags(line), BR_Report2_SettingsGraph_GetLabel(line), level_++,
             BR_Report2_SettingsGraph_GetGraphType(line), BR_Report2_SettingsGraph_GetDataMode(line),
             BR_Report2_SettingsGraph_GetColour(line), BR_Report2_SettingsGraph_GetLineWidth(line),
             BR_Report2_SettingsGraph_GetDashType(line));
}

int TimeSeriesPicture::draw(const char *pngFileName) {
  // Without a point in the span there is nothing to draw: an empty graph would read as a sum
  // of 0 (and the widened Y range as values up to 1). A profile without a look is refused
  // as such by drawPicture.
  if (!hasPoints(ds_.get()) && BR_Report2_Settings_GetGraphSettings(settings_) != nullptr) {
    VELK_LOG_INFO(nullptr, "No data in the report's span");
    return VELK_ERROR_NO_DATA;
  }
  BR_Report2_SetTimeAxesForSpan(ds_.get(), dateUnits_, span_.first.get(), span_.last.get());
  return drawPicture(settings_, ds_.get(), pngFileName);
}

void addYTicks(BR_GRAPH_DATASET *ds) {
  if (BR_Graph_DataSet_GetYTickList(ds) == nullptr) BR_Graph_DataSet_SetYTickList(ds, BR_Graph_Tick_List_new());
  BR_Graph_Tick_AddTicks(BR_Graph_DataSet_GetYTickList(ds), BR_Graph_DataSet_GetDataTypeY(ds),
                         BR_Graph_DataSet_GetPrecisionY(ds), BR_Graph_DataSet_GetMinValueY(ds),
                         BR_Graph_DataSet_GetMaxValueY(ds));
}

}  // namespace br_report2_detail

using namespace br_report2_detail;

void BR_Report2_SetTimeAxes(BR_GRAPH_DATASET *ds, int dateUnits) {
  BR_Report2_SetTimeAxesForSpan(ds, dateUnits, nullptr, nullptr);
}

void BR_Report2_SetTimeAxesForSpan(BR_GRAPH_DATASET *ds, int dateUnits, const VELK_DATE *first, const VELK_DATE *last) {
  VELK_ASSERT(ds);
  BR_Graph_DataSet_SetUnitX(ds, unitWidth(dateUnits));
  setXRange(ds, dateUnits, first, last);
  BR_Graph_DataSet_AdjustYRange(ds);
  if (BR_Graph_DataSet_HasBars(ds)) BR_Graph_DataSet_IncludeZeroInYRange(ds);
  widenY(ds);
  BR_Graph_DataSet_LeaveRoomInYRange(ds, BR_Graph_DataSet_HasBars(ds));
  addYTicks(ds);
  addDateTicks(ds, dateUnits);
}

namespace br_report2_detail {

void setBarRanges(BR_GRAPH_DATASET *ds) {
  BR_Graph_DataSet_SetUnitX(ds, 1);  // one position per bar
  BR_Graph_DataSet_AdjustXRange(ds);
  BR_Graph_DataSet_AdjustYRange(ds);
  BR_Graph_DataSet_SetMinValueX(ds, BR_Graph_DataSet_GetMinValueX(ds) - 1);
  BR_Graph_DataSet_SetMaxValueX(ds, BR_Graph_DataSet_GetMaxValueX(ds) + 1);
  double lo = std::min(BR_Graph_DataSet_GetMinValueY(ds), 0.0);
  double hi = std::max(BR_Graph_DataSet_GetMaxValueY(ds), 0.0);
  if (hi == lo) hi = 1;
  BR_Graph_DataSet_SetMinValueY(ds, lo);
  BR_Graph_DataSet_SetMaxValueY(ds, hi);
  // Room beyond the highest and lowest bar; their base at 0 stays at the frame.
  BR_Graph_DataSet_LeaveRoomInYRange(ds, true);
}

int drawPicture(const BR_REPORT2_SETTINGS *settings, BR_GRAPH_DATASET *ds, const char *pngFileName) {
  const int width = BR_Report2_Settings_GetWidth(settings);
  const int height = BR_Report2_Settings_GetHeight(settings);
  const BR_GRAPH_SETTINGS *look = BR_Report2_Settings_GetGraphSettings(settings);
  if (look == nullptr) {
    VELK_LOG_ERROR(nullptr, "No graph settings");
    return VELK_ERROR_INVALID;
  }
  br::GraphicsPtr graphics(BR_GraphicsCairo_Png_new(pngFileName, width, height));
  BR_Graphics_Attach(graphics.get());
  br::GraphPtr graph(BR_Graph_new(ds, graphics.get(), width, height));
  int rv = BR_Graph_Init(graph.get(), look);
  if (rv >= 0) rv = BR_Graph_Draw(graph.get());
  BR_Graph_Fini(graph.get());
  graph.reset();
  if (rv >= 0) rv = BR_Graphics_Finish(graphics.get());
  if (rv < 0) VELK_LOG_INFO(nullptr, "Unable to finish the report's graph (%d)", rv);
  return rv;
}

}  // namespace br_report2_detail
