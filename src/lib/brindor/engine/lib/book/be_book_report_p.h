#pragma once
// Per-account sums of a part of a split list, for reports that show only the sums (no row
// per split is made, and no split is copied to pick the part).
#include <functional>

typedef struct BE_BOOK BE_BOOK;
typedef struct BE_SPLIT BE_SPLIT;
typedef struct BE_SPLIT_LIST BE_SPLIT_LIST;
typedef struct BR_REPORT_CFG BR_REPORT_CFG;
typedef struct BR_REPORT_DATA BR_REPORT_DATA;

namespace be_book_report_detail {

// Which splits of a list a report takes.
using SplitFilter = std::function<bool(const BE_SPLIT *)>;

// The category sums BE_Book_Report_AddSplitsToReportData files for the splits that pass
// keep (the same categories, labels and skipped splits), without their rows or calendar.
void sumSplitsPerAccount(BR_REPORT_DATA *reportData, const BR_REPORT_CFG *reportCfg,
                         const BE_SPLIT_LIST *splits, const SplitFilter &keep);
// BE_Book_Report_SumSplitsIntoReportData over the splits that pass keep.
int sumSplitsRolledUp(BE_BOOK *book, BR_REPORT_DATA *reportData, const BR_REPORT_CFG *reportCfg,
                      const BE_SPLIT_LIST *splits, const SplitFilter &keep);

}  // namespace be_book_report_detail
