#pragma once
// Graph reports filled straight from the book, without a split list.
#include <cstddef>

typedef struct BE_ACCOUNT_TREE BE_ACCOUNT_TREE;
typedef struct BE_BOOK BE_BOOK;
typedef struct BR_REPORT2 BR_REPORT2;
typedef struct VELK_DATE VELK_DATE;

namespace be_book_detail {

// Files into report, as BR_Book_Report2_SplitList2Report does, the splits of the period and
// commodity whose accounts are marked selected in accounts (the book's account tree, with
// BE_ACCOUNT_RTFLAGS_SELECTED set where wanted): the splits
// BE_Book_ReadSplitListForSelectedAccounts selects. With sumsOnly each value goes to its
// category's sums alone (BR_Report2_Category_AddToSums), for reports that show only those.
// *selected is the number of those splits. → 0 or the reader's code.
int addSelectedSplitsToReport(BE_BOOK *book, BR_REPORT2 *report, const BE_ACCOUNT_TREE *accounts,
                              const VELK_DATE *fromDate, const VELK_DATE *toDate, const char *commodityCode,
                              bool sumsOnly, size_t *selected);

}  // namespace be_book_detail
