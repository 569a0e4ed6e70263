#pragma once
// Sorting the month buckets of a graph report (ascending 0: largest first).
#include <report2/br_report2_monthinfo.h>

void BR_Report2_MonthInfo_List_SortByTotalSum(BR_REPORT2_MONTHINFO_LIST *list, int ascending);
void BR_Report2_MonthInfo_List_SortByNegativeSum(BR_REPORT2_MONTHINFO_LIST *list, int ascending);
void BR_Report2_MonthInfo_List_SortByPositiveSum(BR_REPORT2_MONTHINFO_LIST *list, int ascending);
