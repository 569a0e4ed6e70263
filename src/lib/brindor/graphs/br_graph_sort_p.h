#pragma once
// Sorting a generated list by one member with a temporary comparator; the list's own
// comparator is put back afterwards.

namespace br_graph_detail {

// -1, 0 or 1 as a is below, equal to or above b; the sign inverted when ascending is 0.
inline int compareValues(double a, double b, int ascending) {
  int c = a < b ? -1 : (a > b ? 1 : 0);
  return ascending ? c : -c;
}

// Sorts with cmp through the list family's sort and restores the previous comparator.
template <typename List, typename Fn, typename SetFn, typename SortFn>
void sortWith(List *list, Fn cmp, int ascending, SetFn setSortFn, SortFn sort) {
  Fn previous = setSortFn(list, cmp);
  sort(list, ascending);
  setSortFn(list, previous);
}

}  // namespace br_graph_detail
