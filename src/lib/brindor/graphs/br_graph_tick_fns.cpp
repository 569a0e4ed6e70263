// Tick generation for numeric and date axes, and sorting of tick lists.
#include <graphs/br_graph_tick_fns.h>

#include <cmath>
#include <cstdio>

#include <graphs/br_graph_dataset.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/i18n.h>
#include <velkano/init.h>
#include <velkano/logger.h>

#include "engine/be_engine_p.h"
#include "graphs/br_graph_sort_p.h"

using br_graph_detail::compareValues;

namespace {

int byValue(const BR_GRAPH_TICK *a, const BR_GRAPH_TICK *b, int ascending) {
  return compareValues(BR_Graph_Tick_GetValue(a), BR_Graph_Tick_GetValue(b), ascending);
}

int byValueAndLevel(const BR_GRAPH_TICK *a, const BR_GRAPH_TICK *b, int ascending) {
  int c = byValue(a, b, ascending);
  return c ? c : compareValues(BR_Graph_Tick_GetLevel(a), BR_Graph_Tick_GetLevel(b), ascending);
}

void sortTicks(BR_GRAPH_TICK_LIST *list, BR_GRAPH_TICK_LIST_SORT_FN cmp, int ascending) {
  VELK_ASSERT(list);
  br_graph_detail::sortWith(list, cmp, ascending, BR_Graph_Tick_List_SetSortFn,
                            BR_Graph_Tick_List_Sort);
}

void addTick(BR_GRAPH_TICK_LIST *list, double value, int level, const char *label) {
  BR_GRAPH_TICK *tick = BR_Graph_Tick_new();
  BR_Graph_Tick_SetValue(tick, value);
  BR_Graph_Tick_SetLevel(tick, level);
  if (label)
    BR_Graph_Tick_SetLabel(tick, label);
  BR_Graph_Tick_List_Add(tick, list);
}

// The power of ten of a magnitude: exact powers map to themselves, others to the next one up;
// 1e-6 at least. The ladder grows with the range, so that a range of any size gets a few
// coarse ticks rather than too many fine ones.
double powerOfTen(double x) {
  double a = std::fabs(x);
  if (!(a > 1e-6))
    return 1e-6;
  int k = static_cast<int>(std::ceil(std::log10(a)));
  // log10 may round across an exact power; the neighbours settle it.
  if (std::pow(10.0, k) < a)
    k++;
  else if (std::pow(10.0, k - 1) >= a)
    k--;
  return std::pow(10.0, k);
}

enum class LabelKind { None, Integer, Decimal };

// One level of numeric ticks: values run from -base (or 0) by repeated addition of the step.
void addNumericLevel(BR_GRAPH_TICK_LIST *list, double minValue, double maxValue, int level,
                     int divisor, LabelKind labels, int precision) {
  if (minValue >= 0 && maxValue < 0)
    return;  // reversed range
  double base = std::max(powerOfTen(minValue), powerOfTen(maxValue));
  double step = base / divisor;
  double start = minValue < 0 ? -base : 0.0;
  if ((maxValue - start) / step >= BR_GRAPH_TICK_MAX_PER_LEVEL) {
    VELK_LOG_WARN(BE_LOGDOMAIN, "Too many ticks on level %d (%f .. %f), level left out", level,
                  minValue, maxValue);
    return;
  }
  auto add = [&](double v) {
    char label[64];
    if (labels == LabelKind::Integer)
      snprintf(label, sizeof(label), "%.0f", std::trunc(v) + 0.0);  // + 0.0: no "-0"
    else if (labels == LabelKind::Decimal)
      snprintf(label, sizeof(label), "%.*f", precision, v);
    addTick(list, v, level, labels == LabelKind::None ? nullptr : label);
  };
  if (minValue < 0) {
    for (double v = -base; v < 0 && v < maxValue; v += step)
      if (v >= minValue)
        add(v);
    if (maxValue < 0)
      return;
  }
  for (double v = 0.0; v <= maxValue; v += step)
    if (v >= minValue)
      add(v);
}

struct NumericLevel {
  int divisor;
  LabelKind labels;
};

void addNumericTicks(BR_GRAPH_TICK_LIST *list, const NumericLevel *levels, int count,
                     int precision, double minValue, double maxValue) {
  VELK_LOG_DEBUG(BE_LOGDOMAIN, "Creating ticks from minVal=%f to maxVal=%f", minValue, maxValue);
  for (int i = 0; i < count; i++)
    addNumericLevel(list, minValue, maxValue, i + 1, levels[i].divisor, levels[i].labels,
                    precision);
}

// Julian days are whole numbers well inside int; anything else is no day span.
bool dayRange(double first, double last, int *from, int *to) {
  if (!std::isfinite(first) || !std::isfinite(last) || std::fabs(first) > 1e8 ||
      std::fabs(last) > 1e8)
    return false;
  *from = static_cast<int>(first);
  *to = static_cast<int>(last);
  return true;
}

// Walks the days of the span and adds a tick labelled with tmpl on each day that passes.
template <typename Test>
void addDateTicks(BR_GRAPH_TICK_LIST *list, int level, double first, double last, int daysPerTick,
                  const char *tmpl, Test passes) {
  int from, to;
  if (!dayRange(first, last, &from, &to) || to < from)
    return;
  if ((static_cast<long>(to) - from + 1) / daysPerTick >= BR_GRAPH_TICK_MAX_PER_LEVEL) {
    VELK_LOG_WARN(BE_LOGDOMAIN, "Too many date ticks on level %d, level left out", level);
    return;
  }
  const char *translated = VELK_I18N_Translate("brindor", tmpl);
  for (int d = from; d <= to; d++) {
    velk::DatePtr date(VELK_Date_fromJulian(d));
    if (!date) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Invalid julian date %d", d);
      continue;
    }
    if (!passes(date.get()))
      continue;
    velk::BufferPtr label = velk::newBuffer(256);
    if (int rv = VELK_Date_toStringWithTemplate(date.get(), translated, label.get()); rv < 0) {
      VELK_LOG_INFO(BE_LOGDOMAIN, "here (%d)", rv);
      continue;
    }
    std::string text(VELK_Buffer_GetStart(label.get()), VELK_Buffer_GetUsedBytes(label.get()));
    addTick(list, d, level, text.c_str());
  }
}

}  // namespace

void BR_Graph_Tick_List_SortByValue(BR_GRAPH_TICK_LIST *list, int ascending) {
  sortTicks(list, byValue, ascending);
}

void BR_Graph_Tick_List_SortByValueAndLevel(BR_GRAPH_TICK_LIST *list, int ascending) {
  sortTicks(list, byValueAndLevel, ascending);
}

void BR_Graph_Tick_AddTicks_DateYears(BR_GRAPH_TICK_LIST *tickList, int level,
                                      double firstJulianDay, double lastJulianDay) {
  addDateTicks(tickList, level, firstJulianDay, lastJulianDay, 365, "YYYY",
               [](const VELK_DATE *d) { return VELK_Date_DaysInYear(d) == 0; });
}

void BR_Graph_Tick_AddTicks_DateMonths(BR_GRAPH_TICK_LIST *tickList, int level,
                                       double firstJulianDay, double lastJulianDay) {
  addDateTicks(tickList, level, firstJulianDay, lastJulianDay, 28, "YY/MM",
               [](const VELK_DATE *d) { return VELK_Date_GetDay(d) == 1; });
}

void BR_Graph_Tick_AddTicks_DateWeeks(BR_GRAPH_TICK_LIST *tickList, int level,
                                      double firstJulianDay, double lastJulianDay) {
  addDateTicks(tickList, level, firstJulianDay, lastJulianDay, 7, "YY/MM/DD",
               [](const VELK_DATE *d) { return VELK_Date_WeekDay(d) == 1; });
}

void BR_Graph_Tick_AddTicks_DateDays(BR_GRAPH_TICK_LIST *tickList, int level,
                                     double firstJulianDay, double lastJulianDay) {
  addDateTicks(tickList, level, firstJulianDay, lastJulianDay, 1, "YY/MM/DD",
               [](const VELK_DATE *) { return true; });
}

void BR_Graph_Tick_AddTicks_DateYearsNumValues(BR_GRAPH_TICK_LIST *tickList, int level,
                                               double firstYear, double lastYear) {
  int from, to;
  if (!dayRange(firstYear, lastYear, &from, &to) ||
      static_cast<long>(to) - from >= BR_GRAPH_TICK_MAX_PER_LEVEL)
    return;
  for (int y = from; y <= to; y++) {
    char label[32];
    snprintf(label, sizeof(label), "%d", y);
    addTick(tickList, y, level, label);
  }
}

void BR_Graph_Tick_AddTicks(BR_GRAPH_TICK_LIST *tickList, int dataType, int precision,
                            double minValue, double maxValue) {
  VELK_ASSERT(tickList);
  if (!std::isfinite(minValue) || !std::isfinite(maxValue)) {
    VELK_LOG_WARN(BE_LOGDOMAIN, "No ticks for a range that is not finite");
    return;
  }
  if (precision == 0)
    precision = 2;
  static const NumericLevel integerLevels[] = {
      {2, LabelKind::Integer}, {20, LabelKind::Integer}, {200, LabelKind::Integer}};
  static const NumericLevel decimalLevels[] = {{2, LabelKind::Decimal},
                                               {10, LabelKind::None},
                                               {20, LabelKind::Decimal},
                                               {100, LabelKind::None},
                                               {200, LabelKind::Decimal}};
  switch (dataType) {
  case BR_Graph_DataSet_DataType_Integer:
    addNumericTicks(tickList, integerLevels, 3, precision, minValue, maxValue);
    break;
  case BR_Graph_DataSet_DataType_Double:
    addNumericTicks(tickList, decimalLevels, 5, precision, minValue, maxValue);
    break;
  case BR_Graph_DataSet_DataType_Date: {
    double span = std::trunc(maxValue - minValue);
    int level = 1;
    if (span > 365)
      BR_Graph_Tick_AddTicks_DateYears(tickList, level++, minValue, maxValue);
    if (span > 30)
      BR_Graph_Tick_AddTicks_DateMonths(tickList, level++, minValue, maxValue);
    if (span > 7)
      BR_Graph_Tick_AddTicks_DateWeeks(tickList, level++, minValue, maxValue);
    if (span > 1)
      BR_Graph_Tick_AddTicks_DateDays(tickList, level, minValue, maxValue);
    break;
  }
  default:
    break;
  }
}

int BR_Graph_Tick_List_GetAverageValueDist(const BR_GRAPH_TICK_LIST *tickList, int level,
                                           int *out) {
  if (tickList == nullptr)
    return VELK_ERROR_NO_DATA;
  double sum = 0;
  int count = 0;
  const BR_GRAPH_TICK *previous = nullptr;
  for (const BR_GRAPH_TICK *t = BR_Graph_Tick_List_First(tickList); t; t = BR_Graph_Tick_List_Next(t)) {
    if (BR_Graph_Tick_GetLevel(t) != level)
      continue;
    if (previous)
      sum += std::fabs(std::trunc(BR_Graph_Tick_GetValue(t) - BR_Graph_Tick_GetValue(previous)));
    previous = t;
    count++;
  }
  if (count < 2)
    return 1;
  *out = static_cast<int>(sum / (count - 1));
  return 0;
}
