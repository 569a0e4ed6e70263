// Tick marks of a report axis: per day, week, month or year of a date range, or per step of
// an integer or decimal scale.
#include <engine/lib/exchange/report/br_report_axis.h>
#include <engine/lib/exchange/report/br_report_axis_fns.h>

#include <climits>
#include <cstdio>
#include <functional>

#include <engine/lib/exchange/report/br_report_mark.h>
#include <engine/lib/exchange/report/br_report_marks.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <velkano/init.h>
#include <velkano/logger.h>

#include "engine/be_engine_p.h"

namespace {

BR_REPORT_MARK_LIST *markListOf(BR_REPORT_AXIS *ax) {
  VELK_ASSERT(ax);
  BR_REPORT_MARKS *rm = BR_Report_Axis_GetMarks(ax);
  VELK_ASSERT(rm);
  BR_REPORT_MARK_LIST *ml = BR_Report_Marks_GetMarkList(rm);
  VELK_ASSERT(ml);
  return ml;
}

void addMark(BR_REPORT_MARK_LIST *ml, int level, uint32_t flags, int color, const char *value,
             const char *label) {
  BR_REPORT_MARK *mark = BR_Report_Mark_new();
  BR_Report_Mark_SetValue(mark, value);
  BR_Report_Mark_SetLabel(mark, label);
  BR_Report_Mark_SetColor(mark, color);
  BR_Report_Mark_SetLevel(mark, level);
  BR_Report_Mark_SetFlags(mark, flags);
  BR_Report_Mark_List_Add(mark, ml);
}

void warnBadBound(bool isMin, const char *text) {
  if (isMin)
    VELK_LOG_WARN(BE_LOGDOMAIN, "Bad date value for minValue [%s]", text);
  else
    VELK_LOG_WARN(BE_LOGDOMAIN, "Bad date value for maxValue [%s]", text);
}

velk::DatePtr boundDate(const char *text, bool isMin) {
  if (text == nullptr || *text == 0)
    return nullptr;
  velk::DatePtr d(VELK_Date_fromString(text));
  if (!d)
    warnBadBound(isMin, text);
  return d;
}

// Whether count marks may be made by one call; false (logged) when they are too many.
bool marksFit(double count) {
  if (count < BR_REPORT_AXIS_MAX_MARKS) return true;
  VELK_LOG_INFO(BE_LOGDOMAIN, "An axis step would make %.0f marks (at most %d), no marks made", count,
                BR_REPORT_AXIS_MAX_MARKS);
  return false;
}

// Calls each(date) for every day of the axis's date range, in ascending order, unless the
// range is too long for marks at most one per daysPerMark days.
void forEachDay(BR_REPORT_AXIS *ax, int daysPerMark, const std::function<void(const VELK_DATE *)> &each) {
  velk::DatePtr lo = boundDate(BR_Report_Axis_GetMinValue(ax), true);
  velk::DatePtr hi = boundDate(BR_Report_Axis_GetMaxValue(ax), false);
  if (!lo && !hi) {
    lo.reset(VELK_Date_CurrentDate());
    hi.reset(VELK_Date_dup(lo.get()));
  } else if (!lo) {
    lo.reset(VELK_Date_dup(hi.get()));
  } else if (!hi) {
    hi.reset(VELK_Date_dup(lo.get()));
  }
  const int last = VELK_Date_GetJulian(hi.get());
  if (!marksFit((static_cast<double>(last) - VELK_Date_GetJulian(lo.get()) + 1) / daysPerMark))
    return;
  for (int j = VELK_Date_GetJulian(lo.get()); j <= last; j++) {
    velk::DatePtr d(VELK_Date_fromJulian(j));
    if (!d) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Invalid julian date %d", j);
      continue;
    }
    each(d.get());
  }
}

// The day written with the template, or false (logged) when it cannot be.
bool dateLabel(const VELK_DATE *d, const char *tmpl, VELK_BUFFER *buf) {
  VELK_Buffer_Reset(buf);
  int rv = VELK_Date_toStringWithTemplate(d, tmpl, buf);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to write the date of an axis label (%d)", rv);
    return false;
  }
  return true;
}

// Reads a bound as scanf reads it with fmt; logs and reports false when it does not read.
template <typename T>
bool readBound(const char *text, const char *fmt, bool isMin, T *out) {
  if (sscanf(text, fmt, out) == 1)
    return true;
  warnBadBound(isMin, text);
  return false;
}

// Lower and upper bound of a number scale: unreadable lower 0, unreadable upper = lower,
// absent upper 0.
template <typename T>
void numberRange(BR_REPORT_AXIS *ax, const char *fmt, T *lo, T *hi) {
  *lo = 0;
  *hi = 0;
  const char *minText = BR_Report_Axis_GetMinValue(ax);
  const char *maxText = BR_Report_Axis_GetMaxValue(ax);
  if (minText && *minText && !readBound(minText, fmt, true, lo))
    *lo = 0;
  if (maxText && *maxText && !readBound(maxText, fmt, false, hi))
    *hi = *lo;
}

}  // namespace

void BR_Report_Axis_AddTicksForDays(BR_REPORT_AXIS *ax, int level, uint32_t flags,
                                    const char *dateTemplate, int weekdayColor, int weekendColor) {
  BR_REPORT_MARK_LIST *ml = markListOf(ax);
  velk::BufferPtr buf = velk::newBuffer(256);
  forEachDay(ax, 1, [&](const VELK_DATE *d) {
    if (!dateLabel(d, dateTemplate, buf.get()))
      return;
    const int wd = VELK_Date_WeekDay(d);
    addMark(ml, level, flags, (wd == 0 || wd == 6) ? weekendColor : weekdayColor,
            VELK_Date_GetString(d), VELK_Buffer_GetStart(buf.get()));
  });
}

void BR_Report_Axis_AddTicksForWeeks(BR_REPORT_AXIS *ax, int level, uint32_t flags, int color,
                                     int startOnSunday) {
  BR_REPORT_MARK_LIST *ml = markListOf(ax);
  const int firstDay = startOnSunday ? 0 : 1;
  forEachDay(ax, 7, [&](const VELK_DATE *d) {
    if (VELK_Date_WeekDay(d) == firstDay)
      addMark(ml, level, flags, color, VELK_Date_GetString(d), nullptr);
  });
}

void BR_Report_Axis_AddTicksForMonths(BR_REPORT_AXIS *ax, int level, uint32_t flags, int color,
                                      const char *label) {
  BR_REPORT_MARK_LIST *ml = markListOf(ax);
  forEachDay(ax, 28, [&](const VELK_DATE *d) {
    if (VELK_Date_GetDay(d) == 1)
      addMark(ml, level, flags, color, VELK_Date_GetString(d), label);
  });
}

void BR_Report_Axis_AddTicksForYears(BR_REPORT_AXIS *ax, int level, uint32_t flags, int color,
                                     const char *dateTemplate) {
  BR_REPORT_MARK_LIST *ml = markListOf(ax);
  velk::BufferPtr buf = velk::newBuffer(256);
  forEachDay(ax, 365, [&](const VELK_DATE *d) {
    if (VELK_Date_DaysInYear(d) == 0 && dateLabel(d, dateTemplate, buf.get()))
      addMark(ml, level, flags, color, VELK_Date_GetString(d), VELK_Buffer_GetStart(buf.get()));
  });
}

void BR_Report_Axis_AddTicksForInt(BR_REPORT_AXIS *ax, int level, uint32_t flags, int color,
                                   int step) {
  BR_REPORT_MARK_LIST *ml = markListOf(ax);
  int lo, hi;
  numberRange(ax, "%i", &lo, &hi);
  if (step > 0 && !marksFit((static_cast<double>(hi) - lo) / step + 1))
    return;
  char text[32];
  // Counted in 64 bits so that the last step near the integer maximum cannot wrap around.
  for (long long v = lo; v <= hi; v += step) {
    snprintf(text, sizeof(text), "%d", (int)v);
    addMark(ml, level, flags, color, text, text);
    if (step <= 0)
      break;
  }
}

void BR_Report_Axis_AddTicksForDouble(BR_REPORT_AXIS *ax, int level, uint32_t flags, int color,
                                      double step, int precision) {
  BR_REPORT_MARK_LIST *ml = markListOf(ax);
  double lo, hi;
  numberRange(ax, "%lf", &lo, &hi);
  if (precision == 0)
    precision = 2;
  if (step > 0 && !marksFit((hi - lo) / step + 1))
    return;
  char label[63], value[63];
  for (double v = lo; v <= hi; v += step) {
    snprintf(label, sizeof(label), "%.*f", precision, v);
    snprintf(value, sizeof(value), "%f", v);
    addMark(ml, level, flags, color, value, label);
    if (!(step > 0) || v + step == v)
      break;
  }
}
