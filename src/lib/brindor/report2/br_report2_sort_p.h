#pragma once
// Comparisons shared by the sorts of the graph-report records: sums and optional dates.
#include <graphs/br_graph_sort_p.h>
#include <velkano/date.h>

namespace br_report2_detail {

// 0 when equal, -1 when a is below b, else +1 (an unordered pair counts as +1); the sign is
// inverted when ascending is 0.
inline int compareSums(double a, double b, int ascending) {
  int c = a == b ? 0 : (a < b ? -1 : 1);
  return ascending ? c : -c;
}

// Undated before dated; dated by the calendar; the sign inverted when ascending is 0.
inline int compareDates(const VELK_DATE *a, const VELK_DATE *b, int ascending) {
  return be_sort::compareOptional(a, b, ascending, VELK_Date_Compare);
}

using br_graph_detail::sortWith;

}  // namespace br_report2_detail
