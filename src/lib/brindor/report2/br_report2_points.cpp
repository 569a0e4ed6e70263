// Points of a graph line over time.
#include "br_report2_points_p.h"

#include <graphs/br_graph_datapair.h>
#include <graphs/br_graph_dataset_fns.h>
#include <report2/br_report2_settings_graph.h>

namespace br_report2_detail {

namespace {

// Number of points whose mean a floating average takes.
constexpr int kFloatingAverageWindow = 20;

}  // namespace

double chosenSum(double total, double negative, double positive, uint32_t flags) {
  double y;
  // Only the sum-type bits decide here, so a value other than positive or negative falls back to
  // the total.
  switch (flags & BR_REPORT2_FLAGS_SUM_MASK) {
  case BR_REPORT2_FLAGS_SUM_POSITIVE: y = positive; break;
  case BR_REPORT2_FLAGS_SUM_NEGATIVE: y = negative; break;
  default: y = total;
  }
  // The sign turns after the choice: a negative sum of -30 with the reverse-sign flag gives 30.
  return (flags & BR_REPORT2_FLAGS_REVERSESIGN) ? -y : y;
}

void addPoint(BR_GRAPH_DATASET *ds, int level, double x, double y, const char *label) {
  BR_GRAPH_DATAPAIR *p = BR_Graph_DataPair_new();
  BR_Graph_DataPair_SetLevel(p, level);
  BR_Graph_DataPair_SetValueX(p, x);
  BR_Graph_DataPair_SetValueY(p, y);
  if (label) BR_Graph_DataPair_SetLabel(p, label);
  BR_Graph_DataSet_AddDataPair(ds, p);
}

void finishTimeLine(BR_GRAPH_DATASET *ds, uint32_t flags, int level, int dataMode) {
  // Accumulating depends on order, so sorting comes first: Y values 5, 1, 2 at X 3, 1, 2 become 1,
  // 3, 8.
  BR_Graph_DataSet_SortDataPairsByX(ds, 1);
  if (flags & BR_REPORT2_FLAGS_ACCUMULATE) BR_Graph_DataSet_AccumulateDataPairs(ds, level);
  // Averages work on the points as accumulated above when both are asked for; another data mode
  // leaves them as they are.
  if (dataMode == BR_Report2_DataMode_Average)
    BR_Graph_DataSet_AverageDataPairs(ds, level);
  else if (dataMode == BR_Report2_DataMode_FloatingAverage)
    BR_Graph_DataSet_FloatingAverageDataPairs(ds, level, kFloatingAverageWindow);
}

}  // namespace br_report2_detail
