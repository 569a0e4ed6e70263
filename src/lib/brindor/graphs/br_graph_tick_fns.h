#pragma once
// Hand-written functions of BR_Graph_Tick: sorting tick lists and generating the ticks of an
// axis range on several levels (level 1 the coarsest).
#include <graphs/br_graph_tick.h>

// At most this many ticks are made for one level of one range; a level that would need more
// is left out (logged), so a huge range cannot exhaust time or memory.
#define BR_GRAPH_TICK_MAX_PER_LEVEL 10000

// Sort in place by value (and, at equal value, by level); ascending 0 reverses both orders.
void BR_Graph_Tick_List_SortByValue(BR_GRAPH_TICK_LIST *list, int ascending);
void BR_Graph_Tick_List_SortByValueAndLevel(BR_GRAPH_TICK_LIST *list, int ascending);

// Appends the ticks of the range for a BR_Graph_DataSet_DataType: integer ticks on three
// levels, decimal ticks on five (precision decimals, 0 meaning 2), date ticks on years,
// months, weeks and days of a julian-day range. Other types, and ranges that are not finite,
// add nothing.
void BR_Graph_Tick_AddTicks(BR_GRAPH_TICK_LIST *tickList, int dataType, int precision,
                            double minValue, double maxValue);

// One tick per 1 January, first day of a month, Monday or day of the julian-day span (both
// ends included, truncated to whole days), labelled with the translated templates "YYYY",
// "MM/YYYY", "YYYY/MM/DD" and "YYYY/MM/DD" (every label with its four-digit year).
void BR_Graph_Tick_AddTicks_DateYears(BR_GRAPH_TICK_LIST *tickList, int level,
                                      double firstJulianDay, double lastJulianDay);
void BR_Graph_Tick_AddTicks_DateMonths(BR_GRAPH_TICK_LIST *tickList, int level,
                                       double firstJulianDay, double lastJulianDay);
void BR_Graph_Tick_AddTicks_DateWeeks(BR_GRAPH_TICK_LIST *tickList, int level,
                                      double firstJulianDay, double lastJulianDay);
void BR_Graph_Tick_AddTicks_DateDays(BR_GRAPH_TICK_LIST *tickList, int level,
                                     double firstJulianDay, double lastJulianDay);
// One tick labelled "%d" per whole year number from firstYear to lastYear.
void BR_Graph_Tick_AddTicks_DateYearsNumValues(BR_GRAPH_TICK_LIST *tickList, int level,
                                               double firstYear, double lastYear);

// Mean distance (whole units) between neighbouring ticks of a level into *out: 0; 1 with
// fewer than two ticks of the level, VELK_ERROR_NO_DATA without list (out unchanged).
int BR_Graph_Tick_List_GetAverageValueDist(const BR_GRAPH_TICK_LIST *tickList, int level,
                                           int *out);
