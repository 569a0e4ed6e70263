#pragma once
// Sorting the values of a graph report.
#include <report2/br_report2_datapair.h>

// By date; ascending 0 puts the latest first and undated values last.
void BR_Report2_DataPair_List_SortByDate(BR_REPORT2_DATAPAIR_LIST *list, int ascending);
