#pragma once
// Moving book data into graph reports: the account tree as a category tree and splits as
// dated values per account.
#include <stddef.h>

#include <velkano/date.h>

typedef struct BE_BOOK BE_BOOK;
typedef struct BE_SPLIT_LIST BE_SPLIT_LIST;
typedef struct BR_REPORT2 BR_REPORT2;
typedef struct BR_REPORT2_CATEGORY_TREE BR_REPORT2_CATEGORY_TREE;

// Adds one category per account (id and name of the account), with the account tree's
// structure and order → 0 or the code of reading the account tree.
int BR_Book_Report2_AccountTree2CategoryTree(BE_BOOK *book, BR_REPORT2_CATEGORY_TREE *categoryTree);
// Files one value per split that has a transaction, a date and an amount: category the
// split's account, the transaction's date, the amount (negated for reverse-sign accounts),
// label the split's memo or else the transaction's. Values the report refuses are dropped;
// the splits stay with the caller.
void BR_Book_Report2_SplitList2Report(BE_BOOK *book, BR_REPORT2 *report, const BE_SPLIT_LIST *splits);
// Reads the splits of the period and commodity whose account path matches the pattern (all
// without a pattern) and adds each, as BR_Book_Report2_SplitList2Report would file it, to the
// sums of its category's buckets (BR_Report2_Category_AddToBuckets): the report keeps no
// value per split, only the buckets' sums → 0 or the reader's code.
int BE_Book_Report2_ReadMatchingSplits(BE_BOOK *book, BR_REPORT2 *report, const VELK_DATE *fromDate,
                                       const VELK_DATE *toDate, const char *accountPathPattern,
                                       const char *commodityCode);
// The same for several reports in one read of the splits: each split goes to every report
// whose pattern (NULL: every account) its account path matches, as the read of that report
// alone would file it → 0 or the reader's code; with count 0 nothing is read (0).
int BE_Book_Report2_ReadMatchingSplitsInto(BE_BOOK *book, BR_REPORT2 *const *reports,
                                           const char *const *accountPathPatterns, size_t count,
                                           const VELK_DATE *fromDate, const VELK_DATE *toDate,
                                           const char *commodityCode);
