// The graph report's working object: filing values into its category tree, folding the
// tree, and turning buckets or top-level categories into graph points.
#include <report2/br_report2.h>

#include <report2/br_report2_category_fns.h>
#include <report2/br_report2_dayinfo.h>
#include <report2/br_report2_monthinfo.h>
#include <report2/br_report2_yearinfo.h>

#include <graphs/br_graph_datapair.h>
#include <graphs/br_graph_dataset_fns.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/init.h>
#include <velkano/logger.h>

#include "br_report2_points_p.h"

using namespace br_report2_detail;

// Dated values are filed by category id into a tree whose categories group them in year, month and
// day buckets, and are later read back as points of a graph data set. Folding and pruning reshape
// the tree and belong between the two steps: they move values between categories by filing them
// again, while producing points leaves the tree as it is. A time series visits categories at every
// depth and emits one point per bucket, sorted at the end. The category graph gives a bar to
// top-level categories only. The object is reference counted and owns its tree.
struct BR_REPORT2 {
  int refCount = 1;
  BR_REPORT2_CATEGORY_TREE *tree = nullptr;
};

namespace {

// Number of bars a category graph keeps, and the X of the first.
constexpr int kMaxBars = 10;
constexpr int kFirstBarX = 2;

// Makes the tree on first need, so callers can use the result without a NULL check.
BR_REPORT2_CATEGORY_TREE *treeOf(BR_REPORT2 *report) {
  if (report->tree == nullptr) report->tree = BR_Report2_Category_Tree_new();
  return report->tree;
}

// Files every value of the day bucket again into the category, first to last; the day is left
// without values. Values in day buckets always carry a date; one that is refused is released.
void moveDayValues(BR_REPORT2_DAYINFO *day, BR_REPORT2_CATEGORY *to) {
  BR_REPORT2_DATAPAIR_LIST *values = BR_Report2_DayInfo_GetDataPairList(day);
  // Takes the first value again on each pass instead of stepping to a next one, because the value
  // just handled has left this list. The loop ends when the day is empty.
  while (BR_REPORT2_DATAPAIR *v = values ? BR_Report2_DataPair_List_First(values) : nullptr) {
    BR_Report2_DataPair_List_Del(v);
    // A negative code means the category did not take the value, which by then is in no list, so
    // it has to be released here or it would leak.
    if (BR_Report2_Category_AddDataPair(to, v) < 0) BR_Report2_DataPair_free(v);
  }
}

// Moves every value of from, in year, month, day and value order, into to.
void moveValues(BR_REPORT2_CATEGORY *from, BR_REPORT2_CATEGORY *to, bool trace) {
  // The year, month and day buckets of the source stay in place while they are walked; only their
  // values leave. Both callers discard the source category afterwards.
  BR_REPORT2_YEARINFO_LIST *years = BR_Report2_Category_GetYearInfoList(from);
  if (years == nullptr) return;
  for (BR_REPORT2_YEARINFO *y = BR_Report2_YearInfo_List_First(years); y; y = BR_Report2_YearInfo_List_Next(y)) {
    if (trace) VELK_LOG_DEBUG(nullptr, "  Handling year info");
    BR_REPORT2_MONTHINFO_LIST *months = BR_Report2_YearInfo_GetMonthInfoList(y);
    for (BR_REPORT2_MONTHINFO *m = months ? BR_Report2_MonthInfo_List_First(months) : nullptr; m;
         m = BR_Report2_MonthInfo_List_Next(m)) {
      if (trace) VELK_LOG_DEBUG(nullptr, "    Handling month info");
      BR_REPORT2_DAYINFO_LIST *days = BR_Report2_MonthInfo_GetDayInfoList(m);
      for (BR_REPORT2_DAYINFO *d = days ? BR_Report2_DayInfo_List_First(days) : nullptr; d;
           d = BR_Report2_DayInfo_List_Next(d)) {
        if (trace) VELK_LOG_DEBUG(nullptr, "      Handling day info");
        moveDayValues(d, to);
      }
    }
  }
}

// The level at which addBucketPoints stops descending and emits a point.
enum class Bucket { Day, Month, Year };

// Points of every bucket of the chosen level of one category.
void addBucketPoints(const BR_REPORT2_CATEGORY *c, Bucket bucket, BR_GRAPH_DATASET *ds, uint32_t flags, int level) {
  BR_REPORT2_YEARINFO_LIST *years = BR_Report2_Category_GetYearInfoList(c);
  for (BR_REPORT2_YEARINFO *y = years ? BR_Report2_YearInfo_List_First(years) : nullptr; y;
       y = BR_Report2_YearInfo_List_Next(y)) {
    // The year number itself serves as X. Skipping the months keeps it at one point per year
    // bucket.
    if (bucket == Bucket::Year) {
      addPoint(ds, level, BR_Report2_YearInfo_GetId(y),
               chosenSum(BR_Report2_YearInfo_GetTotalSum(y), BR_Report2_YearInfo_GetNegativeSum(y),
                         BR_Report2_YearInfo_GetPositiveSum(y), flags),
               nullptr);
      continue;
    }
    BR_REPORT2_MONTHINFO_LIST *months = BR_Report2_YearInfo_GetMonthInfoList(y);
    for (BR_REPORT2_MONTHINFO *m = months ? BR_Report2_MonthInfo_List_First(months) : nullptr; m;
         m = BR_Report2_MonthInfo_List_Next(m)) {
      if (bucket == Bucket::Month) {
        // The id holds the year above bit 16 and the month in bits 8 to 15: 0x07E80300 gives 2024
        // and 3, so the point stands at the julian day of 1 March 2024.
        const uint32_t id = BR_Report2_MonthInfo_GetId(m);
        velk::DatePtr first(VELK_Date_fromGregorian(static_cast<int>(id >> 16), static_cast<int>((id >> 8) & 0xFF), 1));
        // If no date can be made from the id, the point is still added, at X 0, so its sum is not
        // lost from an accumulated line.
        addPoint(ds, level, first ? VELK_Date_GetJulian(first.get()) : 0,
                 chosenSum(BR_Report2_MonthInfo_GetTotalSum(m), BR_Report2_MonthInfo_GetNegativeSum(m),
                           BR_Report2_MonthInfo_GetPositiveSum(m), flags),
                 nullptr);
        continue;
      }
      BR_REPORT2_DAYINFO_LIST *days = BR_Report2_MonthInfo_GetDayInfoList(m);
      for (BR_REPORT2_DAYINFO *d = days ? BR_Report2_DayInfo_List_First(days) : nullptr; d;
           d = BR_Report2_DayInfo_List_Next(d)) {
        const VELK_DATE *date = BR_Report2_DayInfo_GetDate(d);
        VELK_LOG_DEBUG(nullptr, "Adding value (total=%f, pos=%f, neg=%f)", BR_Report2_DayInfo_GetTotalSum(d),
                       BR_Report2_DayInfo_GetPositiveSum(d), BR_Report2_DayInfo_GetNegativeSum(d));
        addPoint(ds, level, date ? VELK_Date_GetJulian(date) : 0,
                 chosenSum(BR_Report2_DayInfo_GetTotalSum(d), BR_Report2_DayInfo_GetNegativeSum(d),
                           BR_Report2_DayInfo_GetPositiveSum(d), flags),
                 nullptr);
      }
    }
  }
}

// Shared body of the three time series. Two categories with a bucket for the same day each add a
// point of their own at the same X.
void addTimeData(BR_REPORT2 *report, Bucket bucket, BR_GRAPH_DATASET *ds, uint32_t flags, const char *label, int level,
                 int graphType, int dataMode, uint32_t colour, int lineWidth, int dashType) {
  VELK_ASSERT(report);
  VELK_ASSERT(ds);
  BR_Graph_DataSet_AddSubGraph(ds, label, level, graphType, dataMode, colour, lineWidth, dashType);
  BR_REPORT2_CATEGORY_TREE *tree = treeOf(report);
  for (BR_REPORT2_CATEGORY *c = BR_Report2_Category_Tree_GetFirst(tree); c; c = BR_Report2_Category_Tree_GetBelow(c))
    addBucketPoints(c, bucket, ds, flags, level);
  // Has to come after the whole walk: points arrive category by category, so dates jump back at
  // each new category, and accumulating needs them in X order.
  finishTimeLine(ds, flags, level, dataMode);
}

}  // namespace

BR_REPORT2 *BR_Report2_new(void) {
  BR_REPORT2 *report = new BR_REPORT2;
  report->tree = BR_Report2_Category_Tree_new();
  return report;
}

void BR_Report2_free(BR_REPORT2 *report) {
  if (report == nullptr) return;
  VELK_ASSERT(report->refCount > 0);
  // With two references the first call leaves one and returns; the second reaches zero and frees
  // the tree, then the report.
  if (--report->refCount > 0) return;
  BR_Report2_Category_Tree_free(report->tree);
  delete report;
}

BR_REPORT2_CATEGORY_TREE *BR_Report2_GetCategoryTree(BR_REPORT2 *report) {
  VELK_ASSERT(report);
  VELK_ASSERT(report->refCount > 0);
  return report->tree;
}

int BR_Report2_AddCategory(BR_REPORT2 *report, BR_REPORT2_CATEGORY *category, uint32_t parentId) {
  VELK_ASSERT(report);
  VELK_ASSERT(category);
  BR_REPORT2_CATEGORY_TREE *tree = treeOf(report);
  // An id of 0 is never looked up, so a category with id 0, such as the one made by
  // BR_Report2_CollapseAllCategories, cannot be given children through this call.
  if (parentId != 0) {
    if (BR_REPORT2_CATEGORY *parent = BR_Report2_Category_Tree_GetById(tree, parentId)) {
      BR_Report2_Category_Tree_AddChild(parent, category);
      return 0;
    }
    VELK_LOG_ERROR(nullptr, "Parent category not found, adding to root");
  }
  // Also reached when the parent is missing. The result is still 0, so only the log tells the
  // caller that the category ended up at the top level.
  BR_Report2_Category_Tree_Add(tree, category);
  return 0;
}

int BR_Report2_AddDataPair(BR_REPORT2 *report, BR_REPORT2_DATAPAIR *value) {
  VELK_ASSERT(report);
  VELK_ASSERT(value);
  BR_REPORT2_CATEGORY *c = BR_Report2_Category_Tree_GetById(treeOf(report), BR_Report2_DataPair_GetCategoryId(value));
  if (c == nullptr) {
    VELK_LOG_INFO(nullptr, "Ignoring datapair for non-existing category");
    return VELK_ERROR_NOT_FOUND;
  }
  // The category's code is passed on unchanged. Callers rely on it for ownership: only after 0 may
  // they let go of the value.
  return BR_Report2_Category_AddDataPair(c, value);
}

int BR_Report2_CollapseSubCategories(BR_REPORT2 *report, BR_REPORT2_CATEGORY *category) {
  VELK_ASSERT(category);
  while (BR_REPORT2_CATEGORY *child = BR_Report2_Category_Tree_GetFirstChild(category)) {
    // The child is folded before its own values move up. If A holds B with 2 values and B holds C
    // with 3, C's 3 go to B first, then B's 5 go to A. A value is thus filed again once per level.
    BR_Report2_CollapseSubCategories(report, child);
    moveValues(child, category, false);
    // Removing the child is what ends the loop, which asks for the first child each time. It must
    // follow the move, since freeing the child earlier would take its values along.
    BR_Report2_Category_Tree_Del(child);
    BR_Report2_Category_free(child);
  }
  return 0;
}

void BR_Report2_CollapseAllCategories(BR_REPORT2 *report) {
  VELK_ASSERT(report);
  BR_REPORT2_CATEGORY_TREE *tree = treeOf(report);
  // Kept outside the tree until the old categories are gone; added sooner, it would be met by the
  // loop below and removed by the clearing. An empty tree ends up with this one category, without
  // values.
  BR_REPORT2_CATEGORY *all = BR_Report2_Category_new();
  for (BR_REPORT2_CATEGORY *c = BR_Report2_Category_Tree_GetFirst(tree); c; c = BR_Report2_Category_Tree_GetNext(c)) {
    VELK_LOG_DEBUG(nullptr, "Handling category");
    BR_Report2_CollapseSubCategories(report, c);
    moveValues(c, all, true);
  }
  BR_Report2_Category_Tree_Clear(tree);
  BR_Report2_Category_Tree_Add(tree, all);
}

void BR_Report2_RemoveEmptySubCategories(BR_REPORT2 *report, BR_REPORT2_CATEGORY *category) {
  VELK_ASSERT(category);
  BR_REPORT2_CATEGORY *child = BR_Report2_Category_Tree_GetFirstChild(category);
  while (child) {
    // Fetched before the child may be freed, as its link to the next one goes with it.
    BR_REPORT2_CATEGORY *next = BR_Report2_Category_Tree_GetNext(child);
    // Going down first lets a chain of empty categories vanish in one call: once its last child is
    // removed, a parent without buckets qualifies too. The category passed in always stays.
    BR_Report2_RemoveEmptySubCategories(report, child);
    // Emptiness is judged by year buckets, not by sums. A category whose values add up to zero is
    // kept, while one that only received sums through addBookingToSums has no bucket and is
    // removed.
    BR_REPORT2_YEARINFO_LIST *years = BR_Report2_Category_GetYearInfoList(child);
    if (BR_Report2_Category_Tree_GetFirstChild(child) == nullptr &&
        (years == nullptr || BR_Report2_YearInfo_List_First(years) == nullptr)) {
      BR_Report2_Category_Tree_Del(child);
      BR_Report2_Category_free(child);
    }
    child = next;
  }
}

void BR_Report2_AddDayData2DataSet(BR_REPORT2 *report, BR_GRAPH_DATASET *dataSet, uint32_t flags, const char *label,
                                   int level, int graphType, int dataMode, uint32_t colour, int lineWidth,
                                   int dashType) {
  addTimeData(report, Bucket::Day, dataSet, flags, label, level, graphType, dataMode, colour, lineWidth, dashType);
}

void BR_Report2_AddMonthData2DataSet(BR_REPORT2 *report, BR_GRAPH_DATASET *dataSet, uint32_t flags, const char *label,
                                     int level, int graphType, int dataMode, uint32_t colour, int lineWidth,
                                     int dashType) {
  addTimeData(report, Bucket::Month, dataSet, flags, label, level, graphType, dataMode, colour, lineWidth, dashType);
}

// X is a plain year here but a julian day in the day and month series, so points of this series do
// not line up with theirs in one data set.
void BR_Report2_AddYearData2DataSet(BR_REPORT2 *report, BR_GRAPH_DATASET *dataSet, uint32_t flags, const char *label,
                                    int level, int graphType, int dataMode, uint32_t colour, int lineWidth,
                                    int dashType) {
  addTimeData(report, Bucket::Year, dataSet, flags, label, level, graphType, dataMode, colour, lineWidth, dashType);
}

void BR_Report2_AddCategoryData2DataSet(BR_REPORT2 *report, BR_GRAPH_DATASET *dataSet, uint32_t flags,
                                        const char *label, int level, int graphType, uint32_t colour, int lineWidth,
                                        int dashType) {
  VELK_ASSERT(report);
  VELK_ASSERT(dataSet);
  BR_Graph_DataSet_AddSubGraph(dataSet, label, level, graphType, 0, colour, lineWidth, dashType);
  // A provisional X in tree order; the points are renumbered once they are ranked.
  int number = 1;
  for (BR_REPORT2_CATEGORY *c = BR_Report2_Category_Tree_GetFirst(treeOf(report)); c;
       c = BR_Report2_Category_Tree_GetNext(c), number++) {
    const double y = chosenSum(BR_Report2_Category_GetTotalSum(c), BR_Report2_Category_GetNegativeSum(c),
                               BR_Report2_Category_GetPositiveSum(c), flags);
    const char *name = BR_Report2_Category_GetName(c);
    VELK_LOG_DEBUG(nullptr, "category [%s]: %f", name ? name : "", y);
    addPoint(dataSet, level, number, y, name);
  }
  // Ranking must precede the cut, or the first ten in tree order would survive instead of the
  // largest. Both steps work on the whole data set, so points from an earlier call compete with
  // the new ones.
  BR_Graph_DataSet_SortDataPairsByY(dataSet, 0);
  BR_Graph_DataSet_KeepFirstNValues(dataSet, kMaxBars);
  // Renumbering closes the gaps left by ranking and cutting: of 12 categories ten remain, at X 2
  // to 11; 3 categories stand at 2, 3 and 4.
  int x = kFirstBarX;
  const BR_GRAPH_DATAPAIR_LIST *points = BR_Graph_DataSet_GetDataPairList(dataSet);
  for (BR_GRAPH_DATAPAIR *p = points ? BR_Graph_DataPair_List_First(points) : nullptr; p;
       p = BR_Graph_DataPair_List_Next(p))
    BR_Graph_DataPair_SetValueX(p, x++);
}
