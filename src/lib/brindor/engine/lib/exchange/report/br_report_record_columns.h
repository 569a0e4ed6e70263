#pragma once
// The report columns of the records a report lists: splits and statements.
typedef struct BR_REPORT_CFG_COLUMN_LIST BR_REPORT_CFG_COLUMN_LIST;

// A new list of the twelve report columns of splits; the caller frees it.
BR_REPORT_CFG_COLUMN_LIST *BE_Split_CreateReportColumnList(void);
// A new list of the 27 report columns of statements; the caller frees it.
BR_REPORT_CFG_COLUMN_LIST *BE_Statement_CreateReportColumnList(void);
