#pragma once
// What a graph-report category does beyond its record: filing values into its year, month
// and day buckets, rolling sums up the tree, marking the branches that hold values, finding
// where those branches part and cutting the tree down to that level.
#include <report2/br_report2_category.h>
#include <report2/br_report2_datapair.h>
#include <velkano/date.h>

// Sorts by one of the three sums; ascending 0 puts the largest first.
void BR_Report2_Category_List_SortByTotalSum(BR_REPORT2_CATEGORY_LIST *list, int ascending);
void BR_Report2_Category_List_SortByNegativeSum(BR_REPORT2_CATEGORY_LIST *list, int ascending);
void BR_Report2_Category_List_SortByPositiveSum(BR_REPORT2_CATEGORY_LIST *list, int ascending);

// Adds the value to the category's sums and to its year, month and day buckets (made on
// demand) and hands it to the day bucket → 0; VELK_ERROR_BAD_DATA without a date (nothing
// changed, the caller keeps the value).
int BR_Report2_Category_AddDataPair(BR_REPORT2_CATEGORY *category, BR_REPORT2_DATAPAIR *value);
// Adds the value to the category's sums alone (no bucket, no data pair kept), for reports
// that show only the sums; the category then counts as holding values.
void BR_Report2_Category_AddToSums(BR_REPORT2_CATEGORY *category, double value);
// Adds the sums of every child's subtree to the category's sums (buckets untouched). Running
// it twice counts the subtree twice.
void BR_Report2_Category_SumUpSubCategories(BR_REPORT2_CATEGORY *category);
void BR_Report2_Category_Tree_SumUpCategories(BR_REPORT2_CATEGORY_TREE *tree);
// 1 when the category itself holds a day bucket or values added to its sums alone, else 0.
int BR_Report2_Category_HasDataPairs(const BR_REPORT2_CATEGORY *category);
// Sets BR_REPORT2_CATEGORY_RTFLAGS_HASDATA on every category that holds values itself or
// below it (flags are only added).
void BR_Report2_Category_MarkCategoriesWithDataPairs(BR_REPORT2_CATEGORY *category);
void BR_Report2_Category_Tree_MarkCategoriesWithDataPairs(BR_REPORT2_CATEGORY_TREE *tree);
// Removes the mask bits from the runtime flags of every category of the tree.
void BR_Report2_Category_Tree_SubRuntimeFlags(BR_REPORT2_CATEGORY_TREE *tree, uint32_t mask);
// The first category, down the single chain of marked categories, below which two or more
// marked branches part; NULL when the marked categories already part at the top or all lie
// on one chain. The tree keeps the category.
BR_REPORT2_CATEGORY *BR_Report2_Category_Tree_FindHighestCommonRoot(const BR_REPORT2_CATEGORY_TREE *tree);
// Makes the children of category (a category of the tree) the top level of the tree; every
// other category and the category itself are released.
void BR_Report2_Category_Tree_MakeElementNewRoot(BR_REPORT2_CATEGORY_TREE *tree, BR_REPORT2_CATEGORY *category);
// One line per category on standard error: indentation, name and "(+)" or "(-)" for the mark.
void BR_Report2_Category_Tree_Dump(const BR_REPORT2_CATEGORY_TREE *tree);
