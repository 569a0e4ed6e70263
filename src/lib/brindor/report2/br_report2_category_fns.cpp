// Filing values into a category's calendar buckets, roll-up of sums, marking of the branches
// that hold values, the search for the category where they part, and re-rooting the tree.
#include <report2/br_report2_category.h>
#include <report2/br_report2_category_p.h>
#include <report2/br_report2_dayinfo_p.h>
#include <report2/br_report2_monthinfo_p.h>
#include <report2/br_report2_yearinfo_p.h>

#include <cstdio>
#include <string>

#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/init.h>
#include <velkano/logger.h>

#include "br_report2_sort_p.h"

namespace {

// The sum rule shared by a category and its buckets: the total always, and the negative or
// the other side by the value's sign (zero counts as not negative).
template <typename R>
void addToSums(R *r, double v) {
  // Apart from rounding, the total stays the sum of the other two, and the negative side keeps its
  // sign: after -30 and 50 the total is 20, the negative sum -30 and the positive sum 50.
  r->totalSum += v;
  if (v < 0)
    r->negativeSum += v;
  else
    r->positiveSum += v;
}

// The bucket with this id in *list (the list made when missing), appended when new. Ids are
// unique in a list (buckets are only made here), and values mostly come in date order, so the
// last bucket is tried before the list is searched.
template <typename Bucket, typename List, typename NewList, typename NewBucket, typename Last, typename GetById,
          typename Add>
Bucket *bucketOf(List *&list, uint32_t id, NewList newList, NewBucket newBucket, Last last, GetById getById,
                 Add add) {
  // The list is taken by reference to the pointer, so a list made here lands in the owner's own
  // field and is found again by the next value.
  if (list == nullptr)
    list = newList();
  // A list just made is empty, hence the null test before the id is read.
  Bucket *b = last(list);
  if (b != nullptr && b->id == id)
    return b;
  // Values out of date order end here: with ids arriving as 5, 7, 5 the last bucket is 7, and the
  // search finds the first 5 instead of making a second one. The list stays in order of first
  // arrival, not of date.
  b = getById(list, id);
  if (b == nullptr) {
    b = newBucket();
    // The id must be set, since both the shortcut above and the search recognise a bucket by it.
    // Once appended, the bucket is the last one and serves the next value of the same period
    // directly.
    b->id = id;
    add(b, list);
  }
  return b;
}

// Tests for any runtime flag, not just BR_REPORT2_CATEGORY_RTFLAGS_HASDATA. A category flagged for
// sums alone counts as marked, and so does one that still carries flags set for another purpose.
bool isMarked(const BR_REPORT2_CATEGORY *c) { return BR_Report2_Category_GetRuntimeFlags(c) != 0; }

// Number of marked children of c, and the first of them.
int markedChildren(const BR_REPORT2_CATEGORY *c, BR_REPORT2_CATEGORY **first) {
  int n = 0;
  *first = nullptr;
  // Looks at direct children alone; a marked category deeper down counts here if its mark has been
  // carried up to the child.
  for (BR_REPORT2_CATEGORY *k = BR_Report2_Category_Tree_GetFirstChild(c); k; k = BR_Report2_Category_Tree_GetNext(k))
    if (isMarked(k)) {
      if (n++ == 0)
        *first = k;
    }
  return n;
}

// Follows the first marked child from level to level until a category with two marked children
// turns up. If A has one marked child B, and B has marked children C and D, the result is B. A
// null start gives null.
BR_REPORT2_CATEGORY *descent(BR_REPORT2_CATEGORY *k) {
  while (k) {
    BR_REPORT2_CATEGORY *firstMarked;
    if (markedChildren(k, &firstMarked) >= 2)
      return k;
    // Looks one level ahead through all children, whether marked themselves or not, and returns
    // the first that has two marked children.
    for (BR_REPORT2_CATEGORY *c = BR_Report2_Category_Tree_GetFirstChild(k); c; c = BR_Report2_Category_Tree_GetNext(c)) {
      BR_REPORT2_CATEGORY *ignored;
      if (markedChildren(c, &ignored) >= 2)
        return c;
    }
    // At most one child is marked here, so there is a single way down. With none marked this
    // becomes null and ends the loop.
    k = firstMarked;
  }
  return nullptr;
}

void dumpLevel(const BR_REPORT2_CATEGORY *c, int indent) {
  // Siblings are handled by the loop and children by the recursion, which stops by itself because
  // a null first child gives the loop nothing to do.
  for (; c; c = BR_Report2_Category_Tree_GetNext(c)) {
    const char *name = BR_Report2_Category_GetName(c);
    // The sign shows the HASDATA bit alone, so a category with some other flag prints "-" although
    // isMarked accepts it.
    fprintf(stderr, "%s%s (%s)\n", std::string(indent, ' ').c_str(), name ? name : "",
            (BR_Report2_Category_GetRuntimeFlags(c) & BR_REPORT2_CATEGORY_RTFLAGS_HASDATA) ? "+" : "-");
    dumpLevel(BR_Report2_Category_Tree_GetFirstChild(c), indent + 2);
  }
}

}  // namespace

#define BR_REPORT2_CATEGORY_SUM_SORT(Member)                                                       \
  void BR_Report2_Category_List_SortBy##Member(BR_REPORT2_CATEGORY_LIST *list, int ascending) {   \
    br_report2_detail::sortWith(                                                                   \
        list,                                                                                      \
        +[](const BR_REPORT2_CATEGORY *a, const BR_REPORT2_CATEGORY *b, int asc) {                  \
          return br_report2_detail::compareSums(BR_Report2_Category_Get##Member(a),                \
                                                BR_Report2_Category_Get##Member(b), asc);          \
        },                                                                                         \
        ascending, BR_Report2_Category_List_SetSortFn, BR_Report2_Category_List_Sort);             \
  }

BR_REPORT2_CATEGORY_SUM_SORT(TotalSum)
BR_REPORT2_CATEGORY_SUM_SORT(NegativeSum)
BR_REPORT2_CATEGORY_SUM_SORT(PositiveSum)

namespace {

// Adds the value to the sums of the category and of its year, month and day buckets of date
// (made on demand) → the day bucket.
BR_REPORT2_DAYINFO *fileIntoBuckets(BR_REPORT2_CATEGORY *category, const VELK_DATE *date, double v) {
  const uint32_t year = static_cast<uint32_t>(VELK_Date_GetYear(date));
  // The ids pack the date so that they are unique across years: year 2024, month 3 and day 15 give
  // month id 0x07E80300 and day id 0x07E8030F, while the year id is the plain 0x7E8.
  const uint32_t monthId = (year << 16) + (static_cast<uint32_t>(VELK_Date_GetMonth(date)) << 8);
  const uint32_t dayId = monthId + static_cast<uint32_t>(VELK_Date_GetDay(date));

  addToSums(category, v);
  // The buckets nest: the category owns the years, a year its months and a month its days. The
  // value is added at every level on the way down, so no later roll-up from days to the category
  // is needed.
  BR_REPORT2_YEARINFO *y = bucketOf<BR_REPORT2_YEARINFO>(
      category->yearInfoList, year, BR_Report2_YearInfo_List_new, BR_Report2_YearInfo_new,
      BR_Report2_YearInfo_List_Last, BR_Report2_YearInfo_List_GetById, BR_Report2_YearInfo_List_Add);
  addToSums(y, v);
  BR_REPORT2_MONTHINFO *m = bucketOf<BR_REPORT2_MONTHINFO>(
      y->monthInfoList, monthId, BR_Report2_MonthInfo_List_new, BR_Report2_MonthInfo_new,
      BR_Report2_MonthInfo_List_Last, BR_Report2_MonthInfo_List_GetById, BR_Report2_MonthInfo_List_Add);
  addToSums(m, v);
  BR_REPORT2_DAYINFO *d = bucketOf<BR_REPORT2_DAYINFO>(
      m->dayInfoList, dayId, BR_Report2_DayInfo_List_new, BR_Report2_DayInfo_new,
      BR_Report2_DayInfo_List_Last, BR_Report2_DayInfo_List_GetById, BR_Report2_DayInfo_List_Add);
  // Null means the bucket is new; later values of the same day leave its date alone. Year and
  // month buckets get an id but no date here.
  if (d->date == nullptr)
    BR_Report2_DayInfo_SetDate(d, date);
  addToSums(d, v);
  return d;
}

}  // namespace

int BR_Report2_Category_AddDataPair(BR_REPORT2_CATEGORY *category, BR_REPORT2_DATAPAIR *value) {
  VELK_ASSERT(category);
  VELK_ASSERT(value);
  const VELK_DATE *date = BR_Report2_DataPair_GetDate(value);
  // Tested before anything is added, which is what lets the caller treat the error as "nothing
  // happened".
  if (date == nullptr) {
    VELK_LOG_ERROR(nullptr, "No date in data pair");
    return VELK_ERROR_BAD_DATA;
  }
  const double v = BR_Report2_DataPair_GetValue(value);
  BR_REPORT2_DAYINFO *d = fileIntoBuckets(category, date, v);
  // The list is made here and not with the bucket, so a day bucket can exist without one.
  if (d->dataPairList == nullptr)
    d->dataPairList = BR_Report2_DataPair_List_new();
  BR_Report2_DataPair_List_Add(value, d->dataPairList);
  return 0;
}

void BR_Report2_Category_AddToSums(BR_REPORT2_CATEGORY *category, double value) {
  VELK_ASSERT(category);
  addToSums(category, value);
  // These values leave no bucket behind, so this flag is the one sign by which
  // BR_Report2_Category_HasDataPairs can see them. It is set even when the value is zero.
  BR_Report2_Category_AddRuntimeFlags(category, BR_REPORT2_CATEGORY_RTFLAGS_HASSUMS);
}

void BR_Report2_Category_SumUpSubCategories(BR_REPORT2_CATEGORY *category) {
  VELK_ASSERT(category);
  for (BR_REPORT2_CATEGORY *c = BR_Report2_Category_Tree_GetFirstChild(category); c; c = BR_Report2_Category_Tree_GetNext(c)) {
    // The child must be complete before its sums are taken. With sums of 0 at the top, 5 in the
    // middle and 10 in the leaf, the middle becomes 15 and then the top 15; in the opposite order
    // the top would get just 5.
    BR_Report2_Category_SumUpSubCategories(c);
    category->totalSum += c->totalSum;
    category->negativeSum += c->negativeSum;
    category->positiveSum += c->positiveSum;
  }
}

void BR_Report2_Category_Tree_SumUpCategories(BR_REPORT2_CATEGORY_TREE *tree) {
  VELK_ASSERT(tree);
  for (BR_REPORT2_CATEGORY *c = BR_Report2_Category_Tree_GetFirst(tree); c; c = BR_Report2_Category_Tree_GetNext(c))
    BR_Report2_Category_SumUpSubCategories(c);
}

int BR_Report2_Category_HasDataPairs(const BR_REPORT2_CATEGORY *category) {
  VELK_ASSERT(category);
  // Checked first, because a category filled by BR_Report2_Category_AddToSums has no year list to
  // search.
  if (BR_Report2_Category_GetRuntimeFlags(category) & BR_REPORT2_CATEGORY_RTFLAGS_HASSUMS)
    return 1;
  if (category->yearInfoList == nullptr)
    return 0;
  for (BR_REPORT2_YEARINFO *y = BR_Report2_YearInfo_List_First(category->yearInfoList); y; y = BR_Report2_YearInfo_List_Next(y)) {
    if (y->monthInfoList == nullptr)
      continue;
    // The first day bucket found settles it. Year and month buckets with no day below them do not
    // count as holding values.
    for (BR_REPORT2_MONTHINFO *m = BR_Report2_MonthInfo_List_First(y->monthInfoList); m; m = BR_Report2_MonthInfo_List_Next(m))
      if (m->dayInfoList && BR_Report2_DayInfo_List_First(m->dayInfoList))
        return 1;
  }
  return 0;
}

void BR_Report2_Category_MarkCategoriesWithDataPairs(BR_REPORT2_CATEGORY *category) {
  VELK_ASSERT(category);
  if (BR_Report2_Category_HasDataPairs(category))
    BR_Report2_Category_AddRuntimeFlags(category, BR_REPORT2_CATEGORY_RTFLAGS_HASDATA);
  for (BR_REPORT2_CATEGORY *c = BR_Report2_Category_Tree_GetFirstChild(category); c; c = BR_Report2_Category_Tree_GetNext(c)) {
    // The recursion comes before the test of the child, so that a mark deep in the tree has
    // reached the child and can climb one level further.
    BR_Report2_Category_MarkCategoriesWithDataPairs(c);
    if (isMarked(c))
      BR_Report2_Category_AddRuntimeFlags(category, BR_REPORT2_CATEGORY_RTFLAGS_HASDATA);
  }
}

void BR_Report2_Category_Tree_MarkCategoriesWithDataPairs(BR_REPORT2_CATEGORY_TREE *tree) {
  VELK_ASSERT(tree);
  for (BR_REPORT2_CATEGORY *c = BR_Report2_Category_Tree_GetFirst(tree); c; c = BR_Report2_Category_Tree_GetNext(c))
    BR_Report2_Category_MarkCategoriesWithDataPairs(c);
}

void BR_Report2_Category_Tree_SubRuntimeFlags(BR_REPORT2_CATEGORY_TREE *tree, uint32_t mask) {
  VELK_ASSERT(tree);
  // Steps with GetBelow instead of GetNext, as the flags have to go from categories at all depths
  // and not just from the top level.
  for (BR_REPORT2_CATEGORY *c = BR_Report2_Category_Tree_GetFirst(tree); c; c = BR_Report2_Category_Tree_GetBelow(c))
    BR_Report2_Category_SubRuntimeFlags(c, mask);
}

BR_REPORT2_CATEGORY *BR_Report2_Category_Tree_FindHighestCommonRoot(const BR_REPORT2_CATEGORY_TREE *tree) {
  VELK_ASSERT(tree);
  BR_REPORT2_CATEGORY *first = nullptr;
  int marked = 0;
  // The top level has no common parent category, so its marked entries are counted here, as
  // markedChildren does for the levels below.
  for (BR_REPORT2_CATEGORY *c = BR_Report2_Category_Tree_GetFirst(tree); c; c = BR_Report2_Category_Tree_GetNext(c))
    if (isMarked(c) && marked++ == 0)
      first = c;
  if (marked >= 2)
    return nullptr;
  // With no marked category at the top, first is still null and so is the result.
  return descent(first);
}

void BR_Report2_Category_Tree_MakeElementNewRoot(BR_REPORT2_CATEGORY_TREE *tree, BR_REPORT2_CATEGORY *category) {
  VELK_ASSERT(tree);
  VELK_ASSERT(category);
  // Must come before the tree is cleared: once detached, category and everything below it survive
  // the release of the rest.
  BR_Report2_Category_Tree_Del(category);
  BR_Report2_Category_Tree_Clear(tree);
  // Asks for the first child anew each time, because moving a child to the tree takes it out of
  // the sibling chain that a GetNext loop would follow.
  while (BR_REPORT2_CATEGORY *child = BR_Report2_Category_Tree_GetFirstChild(category)) {
    BR_Report2_Category_Tree_Del(child);
    BR_Report2_Category_Tree_Add(tree, child);
  }
  // By now category has no children left, so freeing it cannot take the new top level with it.
  BR_Report2_Category_free(category);
}

void BR_Report2_Category_Tree_Dump(const BR_REPORT2_CATEGORY_TREE *tree) {
  VELK_ASSERT(tree);
  dumpLevel(BR_Report2_Category_Tree_GetFirst(tree), 2);
}
