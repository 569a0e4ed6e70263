// Operations that prepare a graph's data set for drawing.
#include <graphs/br_graph_dataset_fns.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <graphs/br_graph_datapair.h>
#include <graphs/br_graph_tick.h>
#include <velkano/error.h>
#include <velkano/init.h>

namespace {

// Calls fn(point) for every point of the series, in list order.
template <typename Fn>
void forSeries(const BR_GRAPH_DATASET *ds, int level, Fn fn) {
  // A missing list counts as an empty one. fn may change a point's values but must not free the
  // point, because the walk reads its successor after fn returns.
  const BR_GRAPH_DATAPAIR_LIST *list = BR_Graph_DataSet_GetDataPairList(ds);
  if (list == nullptr)
    return;
  for (BR_GRAPH_DATAPAIR *p = BR_Graph_DataPair_List_First(list); p;
       p = BR_Graph_DataPair_List_Next(p))
    if (BR_Graph_DataPair_GetLevel(p) == level)
      fn(p);
}

using GraphDatasetFnsGetter = double (*)(const BR_GRAPH_DATAPAIR *);

// Smallest and largest value of all points; false without points.
bool valueRange(const BR_GRAPH_DATASET *ds, GraphDatasetFnsGetter get, double *lo, double *hi) {
  // Levels are ignored, so the range covers the points of all series together. Starting from the
  // first point's value instead of 0 keeps the result right when all values are negative.
  const BR_GRAPH_DATAPAIR_LIST *list = BR_Graph_DataSet_GetDataPairList(ds);
  const BR_GRAPH_DATAPAIR *p = list ? BR_Graph_DataPair_List_First(list) : nullptr;
  if (p == nullptr)
    return false;
  *lo = *hi = get(p);
  for (p = BR_Graph_DataPair_List_Next(p); p; p = BR_Graph_DataPair_List_Next(p)) {
    *hi = std::max(*hi, get(p));
    *lo = std::min(*lo, get(p));
  }
  return true;
}

// Sets an axis range to the values of all points; leaves it alone without points.
void adjustRange(BR_GRAPH_DATASET *ds, GraphDatasetFnsGetter get, void (*setMin)(BR_GRAPH_DATASET *, double),
                 void (*setMax)(BR_GRAPH_DATASET *, double)) {
  double lo, hi;
  if (valueRange(ds, get, &lo, &hi)) {
    setMin(ds, lo);
    setMax(ds, hi);
  }
}

// Distances between neighbouring points of a series, each truncated to whole units.
int valueDist(const BR_GRAPH_DATASET *ds, int level, GraphDatasetFnsGetter get, bool average, int *out) {
  if (BR_Graph_DataSet_GetDataPairList(ds) == nullptr)
    return VELK_ERROR_NO_DATA;
  const BR_GRAPH_DATAPAIR *previous = nullptr;
  double minimum = 0, sum = 0;
  int points = 0;
  // Neighbours are taken in list order, so the list should be sorted by the measured value first.
  // For 1, 3.5 and 4.2 the distances are 2 and 0: the minimum is 0 and the mean 1.
  forSeries(ds, level, [&](const BR_GRAPH_DATAPAIR *p) {
    if (previous) {
      double d = std::fabs(std::trunc(get(p) - get(previous)));
      // With one point counted so far this is the first distance, which must replace the initial 0
      // or the minimum could never rise above it.
      minimum = points == 1 ? d : std::min(minimum, d);
      sum += d;
    }
    previous = p;
    points++;
  });
  if (points < 2)
    return 1;
  double result = average ? sum / (points - 1) : minimum;
  // Distances beyond the int range cannot be stored in out; clamp them.
  *out = static_cast<int>(std::min(result, 2147483647.0));
  return 0;
}

}  // namespace

void BR_Graph_DataSet_AddDataPair(BR_GRAPH_DATASET *ds, BR_GRAPH_DATAPAIR *dataPair) {
  VELK_ASSERT(ds);
  // The list is created with the first point, so until then readers meet a null list and have to
  // treat it as no points.
  if (BR_Graph_DataSet_GetDataPairList(ds) == nullptr)
    BR_Graph_DataSet_SetDataPairList(ds, BR_Graph_DataPair_List_new());
  BR_Graph_DataPair_List_Add(dataPair, BR_Graph_DataSet_GetDataPairList(ds));
}

void BR_Graph_DataSet_AddSubGraph(BR_GRAPH_DATASET *ds, const char *label, int level,
                                  int graphType, int dataMode, uint32_t colour, int lineWidth,
                                  int dashType) {
  if (BR_Graph_DataSet_GetSubGraphList(ds) == nullptr)
    BR_Graph_DataSet_SetSubGraphList(ds, BR_Graph_SubGraph_List_new());
  BR_GRAPH_SUBGRAPH *s = BR_Graph_SubGraph_new();
  BR_Graph_SubGraph_SetLabel(s, label);
  BR_Graph_SubGraph_SetLevel(s, level);
  BR_Graph_SubGraph_SetGraphType(s, graphType);
  BR_Graph_SubGraph_SetDataMode(s, dataMode);
  BR_Graph_SubGraph_SetColour(s, colour);
  BR_Graph_SubGraph_SetLineWidth(s, lineWidth);
  BR_Graph_SubGraph_SetDashType(s, dashType);
  BR_Graph_SubGraph_List_Add(s, BR_Graph_DataSet_GetSubGraphList(ds));
}

BR_GRAPH_SUBGRAPH *BR_Graph_DataSet_GetSubGraphByLevel(const BR_GRAPH_DATASET *ds, int level) {
  const BR_GRAPH_SUBGRAPH_LIST *list = BR_Graph_DataSet_GetSubGraphList(ds);
  return list ? BR_Graph_SubGraph_List_GetByLevel(list, level) : nullptr;
}

void BR_Graph_DataSet_SortDataPairsByX(BR_GRAPH_DATASET *ds, int ascending) {
  VELK_ASSERT(ds);
  if (BR_GRAPH_DATAPAIR_LIST *list = BR_Graph_DataSet_GetDataPairList(ds))
    BR_Graph_DataPair_List_SortByValueX(list, ascending);
}

void BR_Graph_DataSet_SortDataPairsByY(BR_GRAPH_DATASET *ds, int ascending) {
  VELK_ASSERT(ds);
  if (BR_GRAPH_DATAPAIR_LIST *list = BR_Graph_DataSet_GetDataPairList(ds))
    BR_Graph_DataPair_List_SortByValueY(list, ascending);
}

void BR_Graph_DataSet_AdjustXRange(BR_GRAPH_DATASET *ds) {
  VELK_ASSERT(ds);
  adjustRange(ds, BR_Graph_DataPair_GetValueX, BR_Graph_DataSet_SetMinValueX,
              BR_Graph_DataSet_SetMaxValueX);
}

void BR_Graph_DataSet_AdjustYRange(BR_GRAPH_DATASET *ds) {
  VELK_ASSERT(ds);
  adjustRange(ds, BR_Graph_DataPair_GetValueY, BR_Graph_DataSet_SetMinValueY,
              BR_Graph_DataSet_SetMaxValueY);
}

int BR_Graph_DataSet_GetBarUnitX(const BR_GRAPH_DATASET *ds, int level, double *out) {
  const double unit = BR_Graph_DataSet_GetUnitX(ds);
  // A unit that is zero, negative, infinite or not a number counts as unset, and the distance is
  // measured instead.
  if (unit > 0 && std::isfinite(unit)) {
    *out = unit;
    return 0;
  }
  int dist = 0;
  int rv = BR_Graph_DataSet_GetMinValueDistX(ds, level, &dist);
  // The distance can be 0 although the call succeeds, when neighbours share an X or lie less than
  // 1 apart; callers must cope with a zero unit.
  if (rv == 0) *out = dist;
  return rv;
}

bool BR_Graph_DataSet_HasBars(const BR_GRAPH_DATASET *ds) {
  const BR_GRAPH_SUBGRAPH_LIST *series = BR_Graph_DataSet_GetSubGraphList(ds);
  for (const BR_GRAPH_SUBGRAPH *s = series ? BR_Graph_SubGraph_List_First(series) : nullptr; s;
       s = BR_Graph_SubGraph_List_Next(s))
    if (BR_Graph_SubGraph_GetGraphType(s) == BR_GRAPH_TYPE_BARS) return true;
  return false;
}

void BR_Graph_DataSet_IncludeZeroInYRange(BR_GRAPH_DATASET *ds) {
  // A range of 5 to 20 becomes 0 to 20, and -8 to -3 becomes -8 to 0; one that already spans 0
  // stays as it is.
  BR_Graph_DataSet_SetMinValueY(ds, std::min(BR_Graph_DataSet_GetMinValueY(ds), 0.0));
  BR_Graph_DataSet_SetMaxValueY(ds, std::max(BR_Graph_DataSet_GetMaxValueY(ds), 0.0));
}

// Every call widens the range again, so call it once, after the range is set and, for bars, after
// 0 has been included: barBase only holds an end that is exactly 0.
void BR_Graph_DataSet_LeaveRoomInYRange(BR_GRAPH_DATASET *ds, bool barBase) {
  VELK_ASSERT(ds);
  double lo = BR_Graph_DataSet_GetMinValueY(ds), hi = BR_Graph_DataSet_GetMaxValueY(ds);
  if (!std::isfinite(lo) || !std::isfinite(hi) || hi < lo) return;
  const int precision = BR_Graph_DataSet_GetPrecisionY(ds) > 0 ? BR_Graph_DataSet_GetPrecisionY(ds) : 2;
  // A precision of 2, also used when none is set, gives 0.1.
  const double narrowest = 10 * std::pow(10.0, -std::min(precision, 15));
  if (hi - lo < narrowest) {
    // Halving before adding keeps two very large ends from overflowing. A constant 5 at precision
    // 2 becomes 4.95 to 5.05.
    const double middle = lo / 2 + hi / 2;
    lo = middle - narrowest / 2;
    hi = middle + narrowest / 2;
  }
  // For 0 to 100 the room is 5, giving -5 to 105, or 0 to 105 with barBase.
  const double room = (hi - lo) / 20;
  // Near the limits of double the added room could overflow to infinity; the stored range is then
  // left as it was.
  if (!std::isfinite(lo - room) || !std::isfinite(hi + room)) return;
  // Bars stand on 0: an end at 0 is their base and stays at the frame.
  BR_Graph_DataSet_SetMinValueY(ds, barBase && lo == 0 ? lo : lo - room);
  BR_Graph_DataSet_SetMaxValueY(ds, barBase && hi == 0 ? hi : hi + room);
}

void BR_Graph_DataSet_MakeRoomForBars(BR_GRAPH_DATASET *ds) {
  VELK_ASSERT(ds);
  // Besides skipping graphs without bars, this guarantees that the series list used below is not
  // null.
  if (!BR_Graph_DataSet_HasBars(ds)) return;
  const BR_GRAPH_SUBGRAPH_LIST *series = BR_Graph_DataSet_GetSubGraphList(ds);
  double unit = 0;
  for (const BR_GRAPH_SUBGRAPH *s = BR_Graph_SubGraph_List_First(series); s; s = BR_Graph_SubGraph_List_Next(s)) {
    double u = 0;
    // Series with a single point or without a usable distance are passed over. The largest unit of
    // the others wins, so the room suffices for the widest bars.
    if (BR_Graph_SubGraph_GetGraphType(s) == BR_GRAPH_TYPE_BARS &&
        BR_Graph_DataSet_GetBarUnitX(ds, BR_Graph_SubGraph_GetLevel(s), &u) == 0 && u > 0)
      unit = std::max(unit, u);
  }
  if (unit <= 0) unit = 1;
  // X values 1 to 12 with unit 1 become 0.5 to 12.5. The widening adds up over repeated calls, and
  // a later AdjustXRange would overwrite it.
  BR_Graph_DataSet_SetMinValueX(ds, BR_Graph_DataSet_GetMinValueX(ds) - unit / 2);
  BR_Graph_DataSet_SetMaxValueX(ds, BR_Graph_DataSet_GetMaxValueX(ds) + unit / 2);
  BR_Graph_DataSet_IncludeZeroInYRange(ds);
}

// Ticks are made from the ranges as they stand now, so all range changes have to come first. An
// axis without a tick list gets no ticks, as the list is not created here.
void BR_Graph_DataSet_AddTicks(BR_GRAPH_DATASET *ds) {
  if (BR_GRAPH_TICK_LIST *x = BR_Graph_DataSet_GetXTickList(ds))
    BR_Graph_Tick_AddTicks(x, BR_Graph_DataSet_GetDataTypeX(ds), BR_Graph_DataSet_GetPrecisionX(ds),
                           BR_Graph_DataSet_GetMinValueX(ds), BR_Graph_DataSet_GetMaxValueX(ds));
  if (BR_GRAPH_TICK_LIST *y = BR_Graph_DataSet_GetYTickList(ds))
    BR_Graph_Tick_AddTicks(y, BR_Graph_DataSet_GetDataTypeY(ds), BR_Graph_DataSet_GetPrecisionY(ds),
                           BR_Graph_DataSet_GetMinValueY(ds), BR_Graph_DataSet_GetMaxValueY(ds));
}

void BR_Graph_DataSet_AccumulateDataPairs(BR_GRAPH_DATASET *ds, int level) {
  VELK_ASSERT(ds);
  double sum = 0;
  // Values 3, -1, 4 become 3, 2, 6. The originals are overwritten, so a second call would sum the
  // sums.
  forSeries(ds, level, [&](BR_GRAPH_DATAPAIR *p) {
    sum += BR_Graph_DataPair_GetValueY(p);
    BR_Graph_DataPair_SetValueY(p, sum);
  });
}

void BR_Graph_DataSet_AverageDataPairs(BR_GRAPH_DATASET *ds, int level) {
  VELK_ASSERT(ds);
  double sum = 0;
  int count = 0;
  forSeries(ds, level, [&](BR_GRAPH_DATAPAIR *p) {
    sum += BR_Graph_DataPair_GetValueY(p);
    count++;
  });
  // The mean is known only after the whole series has been read, hence the second walk; the check
  // avoids dividing by zero for a series without points.
  if (count > 0)
    forSeries(ds, level, [&](BR_GRAPH_DATAPAIR *p) { BR_Graph_DataPair_SetValueY(p, sum / count); });
}

void BR_Graph_DataSet_FloatingAverageDataPairs(BR_GRAPH_DATASET *ds, int level, int n) {
  VELK_ASSERT(ds);
  n = std::max(n, 1);  // the window needs at least one slot
  // Points are overwritten with their means as the walk goes on, so the original values still
  // needed are kept here.
  std::vector<double> ring(static_cast<size_t>(n), 0.0);
  int pos = 0, count = 0;
  forSeries(ds, level, [&](BR_GRAPH_DATAPAIR *p) {
    // Wrapping round makes the next value replace the oldest one in the window.
    if (pos == n)
      pos = 0;
    ring[static_cast<size_t>(pos++)] = BR_Graph_DataPair_GetValueY(p);
    count++;
    // Until n values have been seen, only the filled slots count. With n = 3, the values 3, 6, 9,
    // 12 become 3, 4.5, 6, 9.
    int used = std::min(count, n);
    double sum = 0;
    for (int i = 0; i < used; i++)
      sum += ring[static_cast<size_t>(i)];
    BR_Graph_DataPair_SetValueY(p, sum / used);
  });
}

void BR_Graph_DataSet_KeepFirstNValues(BR_GRAPH_DATASET *ds, int n) {
  VELK_ASSERT(ds);
  BR_GRAPH_DATAPAIR_LIST *list = BR_Graph_DataSet_GetDataPairList(ds);
  if (list == nullptr)
    return;
  BR_GRAPH_DATAPAIR *p = BR_Graph_DataPair_List_First(list);
  // Counting starts at 1 because p already stands on the first point; n = 3 takes two steps. p
  // ends on the last point to keep, or null when the list is shorter than n and nothing has to go.
  for (int kept = 1; p && kept < n; kept++)
    p = BR_Graph_DataPair_List_Next(p);
  if (p == nullptr)
    return;
  // p itself stays in the list, so its successor is fetched anew after each removal and no freed
  // point is touched.
  while (BR_GRAPH_DATAPAIR *after = BR_Graph_DataPair_List_Next(p)) {
    BR_Graph_DataPair_List_Del(after);
    BR_Graph_DataPair_free(after);
  }
}

// The four distance functions differ only in the getter and the average flag they pass to
// valueDist, so its return codes and truncation hold for all of them.
int BR_Graph_DataSet_GetMinValueDistX(const BR_GRAPH_DATASET *ds, int level, int *out) {
  return valueDist(ds, level, BR_Graph_DataPair_GetValueX, false, out);
}

int BR_Graph_DataSet_GetMinValueDistY(const BR_GRAPH_DATASET *ds, int level, int *out) {
  return valueDist(ds, level, BR_Graph_DataPair_GetValueY, false, out);
}

int BR_Graph_DataSet_GetAverageValueDistX(const BR_GRAPH_DATASET *ds, int level, int *out) {
  return valueDist(ds, level, BR_Graph_DataPair_GetValueX, true, out);
}

int BR_Graph_DataSet_GetAverageValueDistY(const BR_GRAPH_DATASET *ds, int level, int *out) {
  return valueDist(ds, level, BR_Graph_DataPair_GetValueY, true, out);
}
