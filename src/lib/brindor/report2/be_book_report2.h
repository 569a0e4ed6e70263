#pragma once
// Moving book data into graph reports: the account tree as a category tree and splits as
// dated values per account.
#include <stddef.h>

#include <velkano/date.h>

typedef struct BE_BOOK BE_BOOK;
typedef struct BE_SPLIT_LIST BE_SPLIT_LIST;
typedef struct BR_REPORT2 BR_REPORT2;
typedef struct BR_REPORT2_CATEGORY_TREE BR_REPORT2_CATEGORY_TREE;
typedef struct BR_REPORT2_PERIODSUMS BR_REPORT2_PERIODSUMS;

// Adds one category per account (id and name of the account), with the account tree's
// structure and order → 0 or the code of reading the account tree.
int BR_Book_Report2_AccountTree2CategoryTree(BE_BOOK *book, BR_REPORT2_CATEGORY_TREE *categoryTree);
// Files one value per split that has a transaction, a date and an amount: category the
// split's account, the transaction's date, the amount (negated for reverse-sign accounts),
// label the split's memo or else the transaction's. Values the report refuses are dropped;
// the splits stay with the caller.
void BR_Book_Report2_SplitList2Report(BE_BOOK *book, BR_REPORT2 *report, const BE_SPLIT_LIST *splits);
// Reads the splits of the period and commodity whose account path matches the pattern (all
// without a pattern) and files each into the report as BR_Book_Report2_SplitList2Report files
// it, a value per split → 0 or the reader's code.
int BE_Book_Report2_ReadMatchingSplits(BE_BOOK *book, BR_REPORT2 *report, const VELK_DATE *fromDate,
                                       const VELK_DATE *toDate, const char *accountPathPattern,
                                       const char *commodityCode);
// Reads the splits of the period and commodity once and adds each, with the value
// BR_Book_Report2_SplitList2Report would file, to the sums of its period in sums[i] of every
// line i whose pattern its account path, or the path of an account above it, matches (NULL:
// every account of the book) → 0 or the
// reader's code; with count 0 nothing is read (0). The lines keep nothing per split or per
// day: their sums grow with the periods, not with the bookings.
int BE_Book_Report2_SumMatchingSplits(BE_BOOK *book, BR_REPORT2_PERIODSUMS *const *sums,
                                      const char *const *accountPathPatterns, size_t count, const VELK_DATE *fromDate,
                                      const VELK_DATE *toDate, const char *commodityCode);
