#pragma once
// Sorting a generated list by one member with a temporary comparator; the list's own
// comparator is put back afterwards.
#include "engine/be_sort_p.h"

namespace br_graph_detail {

// -1, 0 or 1 as a is below, equal to or above b; the sign inverted when ascending is 0.
inline int compareValues(double a, double b, int ascending) {
  int c = a < b ? -1 : (a > b ? 1 : 0);
  return ascending ? c : -c;
}

using be_sort::sortWith;

}  // namespace br_graph_detail
