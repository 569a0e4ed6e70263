#pragma once
// Sorting the year buckets of a graph report (ascending 0: largest first).
#include <report2/br_report2_yearinfo.h>

void BR_Report2_YearInfo_List_SortByTotalSum(BR_REPORT2_YEARINFO_LIST *list, int ascending);
void BR_Report2_YearInfo_List_SortByNegativeSum(BR_REPORT2_YEARINFO_LIST *list, int ascending);
void BR_Report2_YearInfo_List_SortByPositiveSum(BR_REPORT2_YEARINFO_LIST *list, int ascending);
