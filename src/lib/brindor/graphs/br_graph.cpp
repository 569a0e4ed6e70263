// The graph object, the order of drawing, and the series as lines, points or bars.
#include <graphs/br_graph.h>

#include <algorithm>
#include <cmath>

#include <graphs/br_graph_datapair.h>
#include <graphs/br_graph_dataset_fns.h>
#include <graphs/br_graph_subgraph.h>
#include <graphs/br_graph_tick.h>
#include <velkano/init.h>
#include <velkano/logger.h>

#include "graphs/br_graph_p.h"

using namespace br_graph_detail;

namespace {

// A point of a series clamped into the axis ranges and mapped to the output.
struct Spot {
  int x, y;
};

// A value kept inside a range; a value that is no number counts as the range's minimum.
double clampTo(double v, const Range &r) {
  if (!(v >= r.min)) return r.min;
  return v > r.max ? r.max : v;
}

Spot spotOf(const BR_GRAPH *g, const BR_GRAPH_DATAPAIR *p) {
  return {columnOf(g, clampTo(BR_Graph_DataPair_GetValueX(p), g->rangeX)),
          rowOf(g, clampTo(BR_Graph_DataPair_GetValueY(p), g->rangeY))};
}

void drawMarker(BR_GRAPH *g, int pen, Spot s) {
  BR_GRAPHICS *gr = g->graphics;
  BR_Graphics_DrawLine(gr, pen, s.x - 3, s.y - 3, s.x + 3, s.y + 3);
  BR_Graphics_DrawLine(gr, pen, s.x - 3, s.y + 3, s.x + 3, s.y - 3);
  BR_Graphics_DrawLine(gr, pen, s.x, s.y - 3, s.x, s.y + 3);
  BR_Graphics_DrawLine(gr, pen, s.x - 3, s.y, s.x + 3, s.y);
}

// Calls fn(spot, point) for every point of the series' level, in list order.
template <typename Fn>
void forSpots(BR_GRAPH *g, int level, Fn fn) {
  const BR_GRAPH_DATAPAIR_LIST *list = BR_Graph_DataSet_GetDataPairList(g->dataSet);
  if (list == nullptr) return;
  for (const BR_GRAPH_DATAPAIR *p = BR_Graph_DataPair_List_First(list); p; p = BR_Graph_DataPair_List_Next(p))
    if (BR_Graph_DataPair_GetLevel(p) == level) fn(spotOf(g, p), p);
}

// Width in output units of a bar of a unit that is full units wide: the unit less a gap of
// 10, or of a third of the unit where the unit is narrow; at least 1.
int barWidth(double full) {
  double gap = std::clamp(std::floor(full / 3), 1.0, 10.0);
  double w = full - gap;
  return w < 1 ? 1 : static_cast<int>(std::min(w, 1e9));
}

// A bar of a value other than 0 is at least this tall, so that it reads as a bar and not as
// the axis it stands on.
constexpr int kMinBarHeight = 3;

// Where the bars of a series stand at their X: the bar series of a graph share each X side by
// side, in the order of the series (index of count).
struct BarSlot {
  int index = 0, count = 0;
};

BarSlot barSlotOf(const BR_GRAPH *g, const BR_GRAPH_SUBGRAPH *series) {
  BarSlot slot;
  const BR_GRAPH_SUBGRAPH_LIST *list = BR_Graph_DataSet_GetSubGraphList(g->dataSet);
  for (const BR_GRAPH_SUBGRAPH *s = list ? BR_Graph_SubGraph_List_First(list) : nullptr; s;
       s = BR_Graph_SubGraph_List_Next(s)) {
    if (BR_Graph_SubGraph_GetGraphType(s) != BR_GRAPH_TYPE_BARS) continue;
    if (s == series) slot.index = slot.count;
    slot.count++;
  }
  slot.count = std::max(slot.count, 1);
  return slot;
}

// The height from the X axis to a bar's end: at least kMinBarHeight for a value other than 0,
// in the value's direction.
int barHeight(const BR_GRAPH *g, Spot p, double value) {
  const int h = p.y - g->xAxisY;
  if (value == 0 || !std::isfinite(value) || std::abs(h) >= kMinBarHeight) return h;
  return value > 0 ? -kMinBarHeight : kMinBarHeight;
}

void drawBars(BR_GRAPH *g, const BR_GRAPH_SUBGRAPH *s) {
  const Area &plot = g->plot;
  int level = BR_Graph_SubGraph_GetLevel(s);
  int pen = BR_Graph_SubGraph_GetPenId(s);
  double unit = 0;
  int rv = BR_Graph_DataSet_GetBarUnitX(g->dataSet, level, &unit);
  if (rv < 0) {
    VELK_LOG_INFO(VELK_LOGDOMAIN, "Unable to find the bar width of the graph (%d)", rv);
    return;
  }
  // A single point without a unit stands alone: its bar spans the plot.
  int width = rv == 1 ? std::max(plot.width - 10, 1) : barWidth(std::trunc(unit * g->xScale));
  const BarSlot slot = barSlotOf(g, s);
  forSpots(g, level, [&](Spot p, const BR_GRAPH_DATAPAIR *point) {
    int left = p.x - width / 2, barWidth = width;
    if (left < plot.left) {
      left = p.x;
      barWidth = width / 2;
    }
    if (left + barWidth >= plot.left + plot.width) barWidth = width / 2;
    const int slotLeft = left + barWidth * slot.index / slot.count;
    const int slotWidth = std::max(left + barWidth * (slot.index + 1) / slot.count - slotLeft, 1);
    BR_Graphics_DrawFilledRect(g->graphics, pen, slotLeft, g->xAxisY, slotWidth,
                               barHeight(g, p, BR_Graph_DataPair_GetValueY(point)));
  });
}

void drawSeries(BR_GRAPH *g, const BR_GRAPH_SUBGRAPH *s) {
  int level = BR_Graph_SubGraph_GetLevel(s);
  int pen = BR_Graph_SubGraph_GetPenId(s);
  switch (BR_Graph_SubGraph_GetGraphType(s)) {
  case BR_GRAPH_TYPE_LINE: {
    bool first = true;
    Spot previous{};
    forSpots(g, level, [&](Spot p, const BR_GRAPH_DATAPAIR *) {
      drawMarker(g, pen, p);
      if (!first) BR_Graphics_DrawLine(g->graphics, pen, previous.x, previous.y, p.x, p.y);
      previous = p;
      first = false;
    });
    break;
  }
  case BR_GRAPH_TYPE_POINTS:
    forSpots(g, level, [&](Spot p, const BR_GRAPH_DATAPAIR *) { drawMarker(g, pen, p); });
    break;
  case BR_GRAPH_TYPE_BARS: drawBars(g, s); break;
  default: break;
  }
}

}  // namespace

BR_GRAPH *BR_Graph_new(BR_GRAPH_DATASET *dataSet, BR_GRAPHICS *graphics, int width, int height) {
  VELK_ASSERT(dataSet && graphics);
  BR_GRAPH *g = new BR_GRAPH;
  g->dataSet = dataSet;
  g->graphics = graphics;
  g->width = width;
  g->height = height;
  return g;
}

void BR_Graph_free(BR_GRAPH *graph) {
  if (graph == nullptr) return;
  BR_Graphics_free(graph->graphics);
  delete graph;
}

int BR_Graph_Draw(BR_GRAPH *g) {
  VELK_ASSERT(g);
  for (BR_GRAPH_TICK_LIST *list :
       {BR_Graph_DataSet_GetXTickList(g->dataSet), BR_Graph_DataSet_GetYTickList(g->dataSet)})
    if (list) BR_Graph_Tick_List_SortByValueAndLevel(list, 1);
  bool room = layOut(g);
  drawBackground(g);
  if (room) drawPlotBackground(g);
  drawXAxis(g, room);
  drawYAxis(g, room);
  drawTitles(g);
  const BR_GRAPH_SUBGRAPH_LIST *series = BR_Graph_DataSet_GetSubGraphList(g->dataSet);
  if (room && series)
    for (const BR_GRAPH_SUBGRAPH *s = BR_Graph_SubGraph_List_First(series); s; s = BR_Graph_SubGraph_List_Next(s))
      drawSeries(g, s);
  drawLegend(g);
  return 0;
}

int BR_Graph_Fini(BR_GRAPH *g) {
  VELK_ASSERT(g);
  for (int &pen : g->pens) {
    if (pen >= 0) BR_Graphics_PenRelease(g->graphics, pen);
    pen = -1;
  }
  for (int &font : g->fonts) {
    if (font >= 0) BR_Graphics_FontRelease(g->graphics, font);
    font = -1;
  }
  return 0;
}
