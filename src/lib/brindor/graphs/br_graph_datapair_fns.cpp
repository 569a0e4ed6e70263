// Sorting point lists by X or Y value.
#include <graphs/br_graph_datapair_fns.h>

#include <velkano/init.h>

#include "graphs/br_graph_sort_p.h"

using br_graph_detail::compareValues;

namespace {

// Takes the direction as an argument and passes it on to compareValues, so one comparator serves
// both orders.
int byX(const BR_GRAPH_DATAPAIR *a, const BR_GRAPH_DATAPAIR *b, int ascending) {
  return compareValues(BR_Graph_DataPair_GetValueX(a), BR_Graph_DataPair_GetValueX(b), ascending);
}

int byY(const BR_GRAPH_DATAPAIR *a, const BR_GRAPH_DATAPAIR *b, int ascending) {
  return compareValues(BR_Graph_DataPair_GetValueY(a), BR_Graph_DataPair_GetValueY(b), ascending);
}

// Both public sorts go through here, which keeps the list check in one place. The list type's own
// set-comparator and sort functions are handed over as arguments, so sortWith gets them from its
// caller.
void sortPairs(BR_GRAPH_DATAPAIR_LIST *list, BR_GRAPH_DATAPAIR_LIST_SORT_FN cmp, int ascending) {
  VELK_ASSERT(list);
  br_graph_detail::sortWith(list, cmp, ascending, BR_Graph_DataPair_List_SetSortFn,
                            BR_Graph_DataPair_List_Sort);
}

}  // namespace

void BR_Graph_DataPair_List_SortByValueX(BR_GRAPH_DATAPAIR_LIST *list, int ascending) {
  sortPairs(list, byX, ascending);
}

void BR_Graph_DataPair_List_SortByValueY(BR_GRAPH_DATAPAIR_LIST *list, int ascending) {
  sortPairs(list, byY, ascending);
}
