#pragma once
// Moving book data into first-generation reports: report columns, rows filed into the
// category calendar, per-account sums rolled up to the ancestors, and flat tables.
// The report configuration's flags (BR_REPORT_CFG_FLAGS_NEGATE: file and sum the negated split
// amounts) come with its generated header.
#include <engine/lib/exchange/report/br_report_cfg.h>

typedef struct BE_BOOK BE_BOOK;
typedef struct BE_SPLIT_LIST BE_SPLIT_LIST;
typedef struct BE_STATEMENT_LIST BE_STATEMENT_LIST;
typedef struct BR_REPORT_DATA BR_REPORT_DATA;
typedef struct BR_REPORT_DATAPAIR BR_REPORT_DATAPAIR;
typedef struct VELK_DB_NODE VELK_DB_NODE;

// Columns of the flat tables.
#define BE_BOOK_REPORT_FLAT_DEPOSIT 0x01
#define BE_BOOK_REPORT_FLAT_WITHDRAWAL 0x02
#define BE_BOOK_REPORT_FLAT_BALANCE 0x04

// One axis per configured column, in column order.
void BE_Book_Report_CreateColumns(BE_BOOK *book, const BR_REPORT_CFG *reportCfg,
                                  BR_REPORT_DATA *reportData);
// One cell per configured column from the report form dbGroup → 0.
int BE_Book_Report_DbToDataPair(BE_BOOK *book, const BR_REPORT_CFG *reportCfg,
                                BR_REPORT_DATAPAIR *dataPair, VELK_DB_NODE *dbGroup);
// One row per statement filed under category 0; statements without date or value are skipped.
void BE_Book_Report_AddStatementsToReportData(BE_BOOK *book, BR_REPORT_DATA *reportData,
                                              const BR_REPORT_CFG *reportCfg,
                                              const BE_STATEMENT_LIST *statements);
// One row per split filed under its account; splits without transaction, date or amount are
// skipped.
void BE_Book_Report_AddSplitsToReportData(BE_BOOK *book, BR_REPORT_DATA *reportData,
                                          const BR_REPORT_CFG *reportCfg,
                                          const BE_SPLIT_LIST *splits);
// Adds every split's amount to the category of its account and of each ancestor → 0 or the
// code of reading the account tree.
int BE_Book_Report_SumSplitsIntoReportData(BE_BOOK *book, BR_REPORT_DATA *reportData,
                                           const BR_REPORT_CFG *reportCfg,
                                           const BE_SPLIT_LIST *splits);
// Flat tables from the buckets; flags choose the sum columns (BE_BOOK_REPORT_FLAT_*).
void BE_Book_Report_ToFlatCategoryList(BE_BOOK *book, BR_REPORT_DATA *reportData, int flags);
// Appends its rows after the rows already there.
void BE_Book_Report_ToFlatMonthList(BE_BOOK *book, BR_REPORT_DATA *reportData, int flags);
void BE_Book_Report_ToFlatDayList(BE_BOOK *book, BR_REPORT_DATA *reportData, int flags);
// Appends a copy of every filed row.
void BE_Book_Report_ToFlatList(BE_BOOK *book, BR_REPORT_DATA *reportData);
