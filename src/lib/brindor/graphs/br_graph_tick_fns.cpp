// Tick generation for numeric and date axes, and sorting of tick lists.
#include <graphs/br_graph_tick_fns.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <graphs/br_graph_dataset.h>
#include <velkano/date.h>
#include <velkano/decimal_text.h>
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

// Decimals (at most max) that a step of the axis needs: 0.5 needs one, 250 none.
int decimalsOfStep(double step, int max) {
  int d = 0;
  for (double scaled = step; d < max; d++, scaled *= 10)
    if (std::fabs(scaled - std::round(scaled)) <= 1e-9 * std::max(1.0, scaled)) break;
  return d;
}

// An exponent form with as many digits as tell values a step apart: 5e29, -1.5e29.
std::string exponentForm(double v, double step) {
  double ratio = step > 0 ? std::fabs(v) / step : 1;
  int digits = std::clamp(static_cast<int>(std::ceil(std::log10(std::max(ratio, 1.0)) - 1e-9)) + 1, 1, 17);
  char text[64];
  snprintf(text, sizeof(text), "%.*e", digits - 1, v);
  std::string mantissa(text, strchr(text, 'e'));
  if (mantissa.find('.') != std::string::npos) {
    mantissa.erase(mantissa.find_last_not_of('0') + 1);
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  int exponent = atoi(strchr(text, 'e') + 1);
  return mantissa + "e" + std::to_string(exponent);
}

// Values of a thousand and more have their thousands grouped ("-1 200 000.00"); from a
// thousand million on only the decimals the step needs are kept, the text would be too long
// to read; from 1e21 on an exponent.
constexpr double kGroupedFrom = 1e3;
constexpr double kShortDecimalsFrom = 1e9;
constexpr double kExponentFrom = 1e21;

std::string numberLabel(double v, double step, LabelKind kind, int precision) {
  char text[400];
  double a = std::fabs(v);
  if (a >= kExponentFrom) return exponentForm(v, step);
  int decimals = kind == LabelKind::Integer ? 0 : precision;
  if (a >= kShortDecimalsFrom && decimals > 0) decimals = decimalsOfStep(step, decimals);
  if (kind == LabelKind::Integer)
    snprintf(text, sizeof(text), "%.0f", std::trunc(v) + 0.0);  // + 0.0: no "-0"
  else
    snprintf(text, sizeof(text), "%.*f", decimals, v + 0.0);
  return a >= kGroupedFrom ? velk::groupDigits(text, " ") : std::string(text);
}

// Distance between a value and the next larger double: finer steps cannot be told apart.
double resolutionAt(double a) { return std::nextafter(a, HUGE_VAL) - a; }

// The tick values of one level of a range.
struct NumericSteps {
  double base;   // power of ten the level steps divide
  bool aligned;  // a range narrow against its distance from 0: values start next to min
};

// One level of numeric ticks. Values run from -base (or 0) by repeated addition of the step;
// a range narrow against its distance from 0 starts at the multiple of the step next below
// its minimum instead, with a step no finer than the values can tell apart.
void addNumericLevel(BR_GRAPH_TICK_LIST *list, double minValue, double maxValue, int level, int divisor,
                     LabelKind labels, int precision, NumericSteps steps) {
  if (minValue >= 0 && maxValue < 0)
    return;  // reversed range
  double base = steps.base;
  double step = base / divisor;
  // Whole numbers step by 1 at least: labels of finer steps would repeat ("1" at 1 and 1.5).
  if (labels == LabelKind::Integer && step < 1) step = 1;
  // Decimal labels finer than the precision would repeat or round ("0.03" for 0.025): none.
  if (labels == LabelKind::Decimal && step < std::pow(10.0, -precision) * (1 - 1e-9)) labels = LabelKind::None;
  double start = minValue < 0 ? -base : 0.0;
  if (steps.aligned) {
    // Values apart by less than a double tells apart at this size: whole resolutions (16 at
    // 1e17) still make true ticks; a level finer than a fractional one is left out.
    double resolution = resolutionAt(std::max(std::fabs(minValue), std::fabs(maxValue)));
    if (step < resolution) {
      if (resolution < 1)
        return;
      step = resolution;
    }
    start = std::floor(minValue / step) * step;
  }
  if ((maxValue - start) / step >= BR_GRAPH_TICK_MAX_PER_LEVEL) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Too many ticks on level %d (%f .. %f), level left out", level, minValue, maxValue);
    return;
  }
  auto add = [&](double v) {
    v = std::round(v / step) * step + 0.0;  // summing drifts; a tick is a multiple of its step
    std::string label;
    if (labels != LabelKind::None) label = numberLabel(v, step, labels, precision);
    addTick(list, v, level, labels == LabelKind::None ? nullptr : label.c_str());
  };
  if (steps.aligned) {
    for (long i = 0;; i++) {
      double v = start + static_cast<double>(i) * step;
      if (v > maxValue) break;
      if (v >= minValue) add(v);
    }
    return;
  }
  if (minValue < 0) {
    for (double v = -base; v < -step / 2 && v < maxValue; v += step)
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

// The power of ten the levels divide: that of the larger end, or that of the range's width
// when the range is narrow against its distance from 0 (6000 .. 6050 steps by 100, not by
// 10000, else no tick but 6000 would lie inside it).
NumericSteps stepsOf(double minValue, double maxValue) {
  double byEnds = std::max(powerOfTen(minValue), powerOfTen(maxValue));
  double byWidth = powerOfTen(maxValue - minValue);
  if (byWidth < byEnds) return {byWidth, true};
  return {byEnds, false};
}

void addNumericTicks(BR_GRAPH_TICK_LIST *list, const NumericLevel *levels, int count,
                     int precision, double minValue, double maxValue) {
  VELK_LOG_DEBUG(BE_LOGDOMAIN, "Creating ticks from minVal=%f to maxVal=%f", minValue, maxValue);
  NumericSteps steps = stepsOf(minValue, maxValue);
  for (int i = 0; i < count; i++)
    addNumericLevel(list, minValue, maxValue, i + 1, levels[i].divisor, levels[i].labels, precision, steps);
}

// Year ticks of one level beyond this many are made every decade, century or millennium.
constexpr int kMaxYearTicks = 1000;

// Julian days are whole numbers well inside int; anything else is no day span.
bool dayRange(double first, double last, int *from, int *to) {
  if (!std::isfinite(first) || !std::isfinite(last) || std::fabs(first) > 1e8 ||
      std::fabs(last) > 1e8)
    return false;
  *from = static_cast<int>(first);
  *to = static_cast<int>(last);
  return true;
}

// Adds a tick on the julian day d of date, labelled with the translated template; none when the
// label cannot be written.
void addDateTick(BR_GRAPH_TICK_LIST *list, const VELK_DATE *date, int d, int level, const char *translated) {
  velk::BufferPtr label = velk::newBuffer(256);
  if (int rv = VELK_Date_toStringWithTemplate(date, translated, label.get()); rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to write the date of a tick label (%d)", rv);
    return;
  }
  std::string text(VELK_Buffer_GetStart(label.get()), VELK_Buffer_GetUsedBytes(label.get()));
  addTick(list, d, level, text.c_str());
}

// Walks the days of the span and adds a tick labelled with tmpl on each day that passes.
template <typename Test>
void addDateTicks(BR_GRAPH_TICK_LIST *list, int level, double first, double last, int daysPerTick,
                  const char *tmpl, Test passes) {
  int from, to;
  if (!dayRange(first, last, &from, &to) || to < from)
    return;
  if ((static_cast<long>(to) - from + 1) / daysPerTick >= BR_GRAPH_TICK_MAX_PER_LEVEL) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Too many date ticks on level %d, level left out", level);
    return;
  }
  const char *translated = VELK_I18N_Translate("brindor", tmpl);
  for (int d = from; d <= to; d++) {
    velk::DatePtr date(VELK_Date_fromJulian(d));
    if (!date) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Invalid julian date %d", d);
      continue;
    }
    if (passes(date.get()))
      addDateTick(list, date.get(), d, level, translated);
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
  int from, to;
  if (!dayRange(firstJulianDay, lastJulianDay, &from, &to) || to < from)
    return;
  // The calendar's days only (years 1 to 9999).
  const velk::DatePtr firstDay(VELK_Date_fromGregorian(1, 1, 1)), lastDay(VELK_Date_fromGregorian(9999, 12, 31));
  from = std::max(from, VELK_Date_GetJulian(firstDay.get()));
  to = std::min(to, VELK_Date_GetJulian(lastDay.get()));
  if (to < from)
    return;
  const velk::DatePtr fromDate(VELK_Date_fromJulian(from)), toDate(VELK_Date_fromJulian(to));
  if (!fromDate || !toDate)
    return;
  const int firstYear = VELK_Date_GetYear(fromDate.get()), lastYear = VELK_Date_GetYear(toDate.get());
  // Every year, else every decade, century or millennium: the first step that gives at most
  // kMaxYearTicks, so that even the calendar's whole span has labelled ticks.
  int step = 1;
  while (step < 1000 && (lastYear - firstYear) / step + 1 > kMaxYearTicks)
    step *= 10;
  if (step > 1)
    VELK_LOG_INFO(BE_LOGDOMAIN, "Year ticks on level %d every %d years", level, step);
  const char *translated = VELK_I18N_Translate("brindor", "YYYY");
  for (int year = (firstYear + step - 1) / step * step; year <= lastYear; year += step) {
    velk::DatePtr date(VELK_Date_fromGregorian(year, 1, 1));
    if (!date)
      continue;
    const int day = VELK_Date_GetJulian(date.get());
    if (day >= from && day <= to)
      addDateTick(tickList, date.get(), day, level, translated);
  }
}

void BR_Graph_Tick_AddTicks_DateMonths(BR_GRAPH_TICK_LIST *tickList, int level,
                                       double firstJulianDay, double lastJulianDay) {
  // Month and full year: a two-digit pair such as "26/11" reads as a day.
  addDateTicks(tickList, level, firstJulianDay, lastJulianDay, 28, "MM/YYYY",
               [](const VELK_DATE *d) { return VELK_Date_GetDay(d) == 1; });
}

void BR_Graph_Tick_AddTicks_DateWeeks(BR_GRAPH_TICK_LIST *tickList, int level,
                                      double firstJulianDay, double lastJulianDay) {
  // The full year first, as every date of the program: "26/10/17" reads as a day of 2017.
  addDateTicks(tickList, level, firstJulianDay, lastJulianDay, 7, "YYYY/MM/DD",
               [](const VELK_DATE *d) { return VELK_Date_WeekDay(d) == 1; });
}

void BR_Graph_Tick_AddTicks_DateDays(BR_GRAPH_TICK_LIST *tickList, int level,
                                     double firstJulianDay, double lastJulianDay) {
  addDateTicks(tickList, level, firstJulianDay, lastJulianDay, 1, "YYYY/MM/DD",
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
