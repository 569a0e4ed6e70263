#pragma once
// Hand-written tick functions of BR_Report_Axis: marks from the axis range, appended to the
// axis's mark list.
#include <cstdint>

typedef struct BR_REPORT_AXIS BR_REPORT_AXIS;

// At most this many marks are made by one call; a call that would make more makes none
// (logged), so a fine step over a wide range cannot exhaust time or memory.
#define BR_REPORT_AXIS_MAX_MARKS 10000

void BR_Report_Axis_AddTicksForDays(BR_REPORT_AXIS *ax, int level, uint32_t flags,
                                    const char *dateTemplate, int weekdayColor, int weekendColor);
void BR_Report_Axis_AddTicksForWeeks(BR_REPORT_AXIS *ax, int level, uint32_t flags, int color,
                                     int startOnSunday);
void BR_Report_Axis_AddTicksForMonths(BR_REPORT_AXIS *ax, int level, uint32_t flags, int color,
                                      const char *label);
void BR_Report_Axis_AddTicksForYears(BR_REPORT_AXIS *ax, int level, uint32_t flags, int color,
                                     const char *dateTemplate);
// A step of zero or less makes a single mark at the lower bound.
void BR_Report_Axis_AddTicksForInt(BR_REPORT_AXIS *ax, int level, uint32_t flags, int color,
                                   int step);
// A precision of 0 means 2 decimals in the labels.
void BR_Report_Axis_AddTicksForDouble(BR_REPORT_AXIS *ax, int level, uint32_t flags, int color,
                                      double step, int precision);
