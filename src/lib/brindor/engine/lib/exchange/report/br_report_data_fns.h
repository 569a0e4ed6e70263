#pragma once
// Hand-written operations of BR_Report_Data: rows, filing into the category buckets,
// axis ranges, sorting by a column and marks from the texts of a column.
#include <cstdint>

typedef struct BR_REPORT_DATA BR_REPORT_DATA;
typedef struct BR_REPORT_DATAPAIR BR_REPORT_DATAPAIR;
typedef struct STV_VALUE STV_VALUE;
typedef struct VELK_DATE VELK_DATE;

// Appends the row (in no list) to the rows; the report owns it.
void BR_Report_Data_AddDataPairToList(BR_REPORT_DATA *rd, BR_REPORT_DATAPAIR *dp);
// Files the row under category, year, month and day of date, creating missing buckets, and
// adds amount (when given) to the negative or positive sum of each. Takes the row over.
void BR_Report_Data_AddDataPairToCategories(BR_REPORT_DATA *rd, uint32_t category,
                                            const char *label, const VELK_DATE *date,
                                            const STV_VALUE *amount, BR_REPORT_DATAPAIR *dp);
// Sets the smallest and largest data value of axis idx from column idx.
void BR_Report_Data_AdjustAxisRange(BR_REPORT_DATA *rd, int idx);
void BR_Report_Data_SortIntByIdx(BR_REPORT_DATA *rd, int ascending, int idx);
void BR_Report_Data_SortValueByIdx(BR_REPORT_DATA *rd, int ascending, int idx);
void BR_Report_Data_SortDateByIdx(BR_REPORT_DATA *rd, int ascending, int idx);
void BR_Report_Data_SortStringByIdx(BR_REPORT_DATA *rd, int ascending, int idx);
// Appends one mark per distinct text of column idx to the marks of axis idx.
void BR_Report_Data_AddTicksForString(BR_REPORT_DATA *rd, int idx, uint32_t level,
                                      uint32_t flags, uint32_t color);
