// Sorts of the graph-report values and of their day, month and year buckets.
#include <report2/br_report2_datapair.h>
#include <report2/br_report2_dayinfo.h>
#include <report2/br_report2_monthinfo.h>
#include <report2/br_report2_yearinfo.h>

#include "br_report2_sort_p.h"

using br_report2_detail::compareDates;
using br_report2_detail::compareSums;
using br_report2_detail::sortWith;

// One sort function per list family and member: installs a comparison of that member.
#define BR_REPORT2_SUM_SORT(Family, TYPE, Member)                                              \
  void BR_Report2_##Family##_List_SortBy##Member(TYPE##_LIST *list, int ascending) {           \
    sortWith(                                                                                  \
        list,                                                                                  \
        +[](const TYPE *a, const TYPE *b, int asc) {                                            \
          return compareSums(BR_Report2_##Family##_Get##Member(a),                             \
                             BR_Report2_##Family##_Get##Member(b), asc);                       \
        },                                                                                     \
        ascending, BR_Report2_##Family##_List_SetSortFn, BR_Report2_##Family##_List_Sort);     \
  }

// Gives a family its three sum sorts, so the family must offer Get accessors for the three sums
// and a List_SetSortFn and List_Sort under the same prefix.
#define BR_REPORT2_SUM_SORTS(Family, TYPE)          \
  BR_REPORT2_SUM_SORT(Family, TYPE, TotalSum)       \
  BR_REPORT2_SUM_SORT(Family, TYPE, NegativeSum)    \
  BR_REPORT2_SUM_SORT(Family, TYPE, PositiveSum)

// The preprocessor pastes these names together: DayInfo with TotalSum becomes
// BR_Report2_DayInfo_List_SortByTotalSum, comparing what BR_Report2_DayInfo_GetTotalSum returns. A
// text search for the full function name finds the header's declaration but not a definition here.
BR_REPORT2_SUM_SORTS(DayInfo, BR_REPORT2_DAYINFO)
BR_REPORT2_SUM_SORTS(MonthInfo, BR_REPORT2_MONTHINFO)
BR_REPORT2_SUM_SORTS(YearInfo, BR_REPORT2_YEARINFO)

void BR_Report2_DataPair_List_SortByDate(BR_REPORT2_DATAPAIR_LIST *list, int ascending) {
  // The lambda captures nothing, and the unary plus turns it into a plain function pointer. The
  // direction therefore has to reach it as the asc argument and cannot be captured from ascending.
  sortWith(
      list,
      +[](const BR_REPORT2_DATAPAIR *a, const BR_REPORT2_DATAPAIR *b, int asc) {
        // A value may have no date, so compareDates has to cope with a null on either side and
        // give undated values their place.
        return compareDates(BR_Report2_DataPair_GetDate(a), BR_Report2_DataPair_GetDate(b), asc);
      },
      ascending, BR_Report2_DataPair_List_SetSortFn, BR_Report2_DataPair_List_Sort);
}

void BR_Report2_DayInfo_List_SortByDate(BR_REPORT2_DAYINFO_LIST *list, int ascending) {
  // The date compared is the one fileIntoBuckets sets when it first files a value into the day
  // bucket.
  sortWith(
      list,
      +[](const BR_REPORT2_DAYINFO *a, const BR_REPORT2_DAYINFO *b, int asc) {
        return compareDates(BR_Report2_DayInfo_GetDate(a), BR_Report2_DayInfo_GetDate(b), asc);
      },
      ascending, BR_Report2_DayInfo_List_SetSortFn, BR_Report2_DayInfo_List_Sort);
}
