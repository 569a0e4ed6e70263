#pragma once
// Sorting the day buckets of a graph report (ascending 0: largest or latest first).
#include <report2/br_report2_dayinfo.h>

void BR_Report2_DayInfo_List_SortByDate(BR_REPORT2_DAYINFO_LIST *list, int ascending);
void BR_Report2_DayInfo_List_SortByTotalSum(BR_REPORT2_DAYINFO_LIST *list, int ascending);
void BR_Report2_DayInfo_List_SortByNegativeSum(BR_REPORT2_DAYINFO_LIST *list, int ascending);
void BR_Report2_DayInfo_List_SortByPositiveSum(BR_REPORT2_DAYINFO_LIST *list, int ascending);
