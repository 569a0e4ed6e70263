/*
 * Builds the points and ticks that graph tests feed in, and turns tick lists back into plain
 * vectors that can be compared with ==. The builders return bare pointers which the caller must
 * add to a list or free. The readers go through one walk over the list that copies values and
 * labels, so their results stay valid after the list is gone.
 */
#pragma once
// Holders and small builders shared by the graph tests.
#include <string>
#include <utility>
#include <vector>

#include <graphics/br_graphics.h>
#include <graphs/br_graph.h>
#include <graphs/br_graph_datapair.h>
#include <graphs/br_graph_dataset.h>
#include <graphs/br_graph_settings.h>
#include <graphs/br_graph_subgraph.h>
#include <graphs/br_graph_tick.h>
#include <velkano/holders.h>

namespace graphtest {

using velk::Owned;

// The level says which series of a data set the point belongs to; most tests need only series 1.
inline BR_GRAPH_DATAPAIR *point(double x, double y, int level = 1) {
  BR_GRAPH_DATAPAIR *p = BR_Graph_DataPair_new();
  BR_Graph_DataPair_SetValueX(p, x);
  BR_Graph_DataPair_SetValueY(p, y);
  BR_Graph_DataPair_SetLevel(p, level);
  return p;
}

// Without a label the setter is not called at all, so the tick keeps the state it was created
// with.
inline BR_GRAPH_TICK *tick(double value, int level, const char *label = nullptr) {
  BR_GRAPH_TICK *t = BR_Graph_Tick_new();
  BR_Graph_Tick_SetValue(t, value);
  BR_Graph_Tick_SetLevel(t, level);
  if (label) BR_Graph_Tick_SetLabel(t, label);
  return t;
}

// (value, level, label) of every tick, in list order; label "" when there is none.
struct TickRow {
  double value;
  int level;
  std::string label;
  // Doubles are compared exactly, so expected values must be computed to the same bits or be
  // exactly representable.
  bool operator==(const TickRow &o) const {
    return value == o.value && level == o.level && label == o.label;
  }
};
inline std::vector<TickRow> rows(const BR_GRAPH_TICK_LIST *list) {
  std::vector<TickRow> r;
  for (const BR_GRAPH_TICK *t = BR_Graph_Tick_List_First(list); t; t = BR_Graph_Tick_List_Next(t)) {
    const char *l = BR_Graph_Tick_GetLabel(t);
    // A std::string must not be built from null, so a missing label becomes "" and can't be told
    // from an empty one.
    r.push_back({BR_Graph_Tick_GetValue(t), BR_Graph_Tick_GetLevel(t), l ? l : ""});
  }
  return r;
}
inline std::vector<double> valuesOfLevel(const BR_GRAPH_TICK_LIST *list, int level) {
  std::vector<double> v;
  for (const TickRow &r : rows(list))
    if (r.level == level) v.push_back(r.value);
  return v;
}
inline std::vector<std::string> labelsOfLevel(const BR_GRAPH_TICK_LIST *list, int level) {
  std::vector<std::string> v;
  for (const TickRow &r : rows(list))
    if (r.level == level) v.push_back(r.label);
  return v;
}
// from, from + step, ... up to and including to.
inline std::vector<double> steps(double from, double to, double step) {
  // Multiplies instead of adding up, so rounding errors don't pile up. The small tolerance keeps
  // the end value: for steps(0, 0.3, 0.1) the last product is slightly above 0.3 and would
  // otherwise be lost. The step must be positive, and from > to gives an empty vector.
  std::vector<double> v;
  for (int i = 0; from + i * step <= to + 1e-9; i++) v.push_back(from + i * step);
  return v;
}

}  // namespace graphtest
