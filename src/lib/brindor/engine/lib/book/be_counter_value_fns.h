#pragma once
// Hand-written functions of BE_CounterValue: sorting readings, the differences and rates
// between readings and the look-up of a figure by its field name.
#include <engine/lib/book/be_counter_value.h>

// Sort in place by the key; readings without the key come first ascending, last descending
// (ascending 0). The list's own sort function is the same afterwards.
void BE_CounterValue_List_SortByDate(BE_COUNTER_VALUE_LIST *p_list, int ascending);
void BE_CounterValue_List_SortByValueX(BE_COUNTER_VALUE_LIST *p_list, int ascending);
void BE_CounterValue_List_SortByValueY(BE_COUNTER_VALUE_LIST *p_list, int ascending);
void BE_CounterValue_List_SortByValueZ(BE_COUNTER_VALUE_LIST *p_list, int ascending);

// Days since the previous reading (diffDays), the differences of X, Y and Z and their rates
// per day, month (30 days) and year (365 days). Nothing happens without a previous reading;
// a day count of 0 (same day, or a date missing) leaves the figures as they were.
void BE_CounterValues_CalculateDiffValues(BE_COUNTER_VALUE *p_value, const BE_COUNTER_VALUE *p_previous);
// The rates per day, month and year counted from the first reading (the total figures).
void BE_CounterValues_CalculateTotalValues(BE_COUNTER_VALUE *p_value, const BE_COUNTER_VALUE *p_first);

// Both list forms first sort the list by date, ascending, then compute: the differences of
// every reading against its predecessor, the totals of every later reading against the first.
void BE_CounterValue_List_CalculateDiffValues(BE_COUNTER_VALUE_LIST *p_list);
void BE_CounterValue_List_CalculateTotalValues(BE_COUNTER_VALUE_LIST *p_list);

// The reading's own value of one of the 24 figure names ("valueX" … "totalZPerYear", ignoring
// case), NULL when it holds none; an empty or unknown name logs an error and gives NULL.
const STV_VALUE *BE_CounterValues_GetFieldValueByName(const BE_COUNTER_VALUE *p_value, const char *name);
