#pragma once
// The HTML split report: the sums of a list of splits per account, one table per account
// group, as one XHTML document.
#include <cstdint>

typedef struct BE_BOOK BE_BOOK;
typedef struct BE_SPLIT_LIST BE_SPLIT_LIST;
typedef struct VELK_DATE VELK_DATE;
typedef struct VELK_SYNCIO VELK_SYNCIO;

// Sections and options of BR_Report_BuildHtmlSplitReport.
#define BR_REPORT_SPLIT_ASSETS 0x01
#define BR_REPORT_SPLIT_LIABILITIES 0x02
#define BR_REPORT_SPLIT_INCOME 0x04
#define BR_REPORT_SPLIT_EXPENSE 0x08
#define BR_REPORT_SPLIT_EQUITY 0x10
#define BR_REPORT_SPLIT_ALL 0x1F
// Every split also counts for all ancestors of its account.
#define BR_REPORT_SPLIT_SUMPARENTS 0x20

// Writes the document into the open stream → 0, or the first negative code (reading the
// account tree, writing, or the final flush). splits is only read. The document is headed by
// title ("Splits per account" when NULL or empty); per section the accounts follow by path
// when the sums are rolled up to the parents (a parent above its children), else by balance;
// amounts have their thousands grouped; with income and expenses a result line (income -
// expenses) ends it.
int BR_Report_BuildHtmlSplitReport(BE_BOOK *book, const char *title, const BE_SPLIT_LIST *splits,
                                   uint32_t flags, VELK_SYNCIO *stream);

// The same document for the splits BE_Book_ReadSplitListByDateAndAccount selects with these
// arguments, read straight from the book (no split list is made): what the report commands use.
// Below its title it names the period and the currency.
// → 0, or the first negative code (reading the book, writing, or the final flush).
int BR_Report_BuildHtmlSplitReportFromBook(BE_BOOK *book, const char *title, const VELK_DATE *firstDate,
                                           const VELK_DATE *lastDate, const char *accountPattern,
                                           const char *commodityCode, uint32_t flags, VELK_SYNCIO *stream);
