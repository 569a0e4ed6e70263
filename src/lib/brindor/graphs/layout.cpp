// Laying out a graph: measuring its texts, placing them and the plot area, and computing the
// scales, the origin and where the axes run.
#include <algorithm>
#include <cmath>
#include <limits>

#include <graphics/br_graphics.h>
#include <graphs/br_graph_subgraph.h>
#include <graphs/br_graph_tick.h>
#include <velkano/logger.h>

#include "engine/be_engine_p.h"
#include "graphs/br_graph_p.h"

namespace br_graph_detail {

namespace {

// Measures a text when it is not empty.
TextPlace measureText(const BR_GRAPH *g, int font, const char *text) {
  TextPlace t;
  if (text && *text) {
    t.width = textWidth(g, font, text);
    t.height = textHeight(g, font, text);
  }
  return t;
}

// Largest width and height of the labels of all ticks; -1 without list.
TickLabels measureTickLabels(const BR_GRAPH *g, const BR_GRAPH_TICK_LIST *list) {
  TickLabels t;
  if (list == nullptr)
    return t;
  t.width = t.height = 0;
  for (const BR_GRAPH_TICK *tick = BR_Graph_Tick_List_First(list); tick;
       tick = BR_Graph_Tick_List_Next(tick)) {
    const char *label = BR_Graph_Tick_GetLabel(tick);
    if (label == nullptr || *label == 0) {
      VELK_LOG_DEBUG(BE_LOGDOMAIN, "No tick label");
      continue;
    }
    int w = textWidth(g, g->fonts[FontTickLabel], label);
    int h = textHeight(g, g->fonts[FontTickLabel], label);
    if (w < 0)
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Invalid text width (%d)", w);
    else if (h < 0)
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Invalid text height (%d)", h);
    else {
      t.width = std::max(t.width, w);
      t.height = std::max(t.height, h);
    }
  }
  return t;
}

// A range that can be divided by: ends that are not finite count as 0, a reversed range is
// turned round, an empty one is widened on both sides and one too wide for a double halved.
Range usableRange(double lo, double hi) {
  if (!std::isfinite(lo))
    lo = 0;
  if (!std::isfinite(hi))
    hi = lo;
  if (hi < lo)
    std::swap(lo, hi);
  if (!std::isfinite(hi - lo)) {
    // Too wide to divide by: halve both ends.
    lo /= 2;
    hi /= 2;
  } else if (!(hi > lo)) {
    double d = std::max(1.0, std::fabs(lo) * 1e-9);
    lo -= d;
    hi += d;
  }
  return {lo, hi};
}

// A whole number kept within the range that int can hold.
int clampToInt(double v) {
  if (!(v == v))
    return 0;
  v = std::clamp(v, static_cast<double>(std::numeric_limits<int>::min()),
                 static_cast<double>(std::numeric_limits<int>::max()));
  return static_cast<int>(v);
}

// The axis position: the origin kept inside [start, start + size - 1].
int keepInside(double origin, int start, int size) {
  if (origin < start)
    return start;
  if (origin >= static_cast<double>(start) + size)
    return start + size - 1;
  return static_cast<int>(origin);
}

void measure(BR_GRAPH *g) {
  const BR_GRAPH_DATASET *ds = g->dataSet;
  g->title = measureText(g, g->fonts[FontTitle], BR_Graph_DataSet_GetTitle(ds));
  g->subTitle = measureText(g, g->fonts[FontSubTitle], BR_Graph_DataSet_GetSubTitle(ds));
  g->labelX = measureText(g, g->fonts[FontAxisLabel], BR_Graph_DataSet_GetLabelX(ds));
  g->labelY = measureText(g, g->fonts[FontAxisLabel], BR_Graph_DataSet_GetLabelY(ds));
  g->xTicks = measureTickLabels(g, BR_Graph_DataSet_GetXTickList(ds));
  g->yTicks = measureTickLabels(g, BR_Graph_DataSet_GetYTickList(ds));
}

// The legend's entries in rows of the picture's width, from top → the row below the last.
int placeLegend(BR_GRAPH *g, int top) {
  g->legend.clear();
  const BR_GRAPH_SUBGRAPH_LIST *series = BR_Graph_DataSet_GetSubGraphList(g->dataSet);
  const int font = g->fonts[FontAxisLabel];
  int x = 12, rowHeight = 0;
  for (const BR_GRAPH_SUBGRAPH *s = series ? BR_Graph_SubGraph_List_First(series) : nullptr; s;
       s = BR_Graph_SubGraph_List_Next(s)) {
    LegendEntry entry{s, measureText(g, font, BR_Graph_SubGraph_GetLabel(s))};
    if (!entry.text.present())
      continue;
    const int swatch = entry.text.height;
    const int width = swatch + 6 + entry.text.width;
    if (x > 12 && x + width > g->width - 13) {
      top += rowHeight + 4;
      x = 12;
      rowHeight = 0;
    }
    entry.swatchX = x;
    entry.text.x = x + swatch + 6;
    entry.text.y = top;
    x += width + 24;
    rowHeight = std::max(rowHeight, entry.text.height);
    g->legend.push_back(entry);
  }
  return g->legend.empty() ? top : top + rowHeight + 8;
}

void place(BR_GRAPH *g) {
  const int W = g->width, H = g->height;
  int left = 12, top = 12, right = W - 13, bottom = H - 13;
  for (TextPlace *t : {&g->title, &g->subTitle}) {
    if (t->present()) {
      t->x = (W - t->width) / 2;
      t->y = top;
      top += t->height + 8;
    }
  }
  top = placeLegend(g, top);
  if (g->labelY.present()) {
    g->labelY.x = 12;
    g->labelY.y = top;
    top += g->labelY.height + 12;
  }
  if (g->labelX.present()) {
    g->labelX.x = right - g->labelX.width;
    g->labelX.y = H - g->labelX.height - 12;
    right = g->labelX.x - 12;
  }
  if (g->yTicks.present()) {
    g->yTicks.pos = 12;
    left += g->yTicks.width + 12;
  }
  if (g->xTicks.present()) {
    g->xTicks.pos = H - g->xTicks.height - 12;
    bottom = g->xTicks.pos - 12;
  }
  g->plot = {right - left, bottom - top, left, top};
}

void computeScales(BR_GRAPH *g) {
  const BR_GRAPH_DATASET *ds = g->dataSet;
  g->rangeX = usableRange(BR_Graph_DataSet_GetMinValueX(ds), BR_Graph_DataSet_GetMaxValueX(ds));
  g->rangeY = usableRange(BR_Graph_DataSet_GetMinValueY(ds), BR_Graph_DataSet_GetMaxValueY(ds));
  g->xScale = g->plot.width / (g->rangeX.max - g->rangeX.min);
  g->yScale = g->plot.height / (g->rangeY.max - g->rangeY.min);
  g->originX = std::trunc(g->plot.left - g->rangeX.min * g->xScale);
  g->originY = std::trunc(g->plot.top + g->rangeY.max * g->yScale);
  g->yAxisX = keepInside(g->originX, g->plot.left, g->plot.width);
  g->xAxisY = keepInside(g->originY, g->plot.top, g->plot.height);
  VELK_LOG_DEBUG(BE_LOGDOMAIN, "Origin: %d / %d (Axis: x-axis y=%d / y-axis x=%d)", clampToInt(g->originX),
                 clampToInt(g->originY), g->xAxisY, g->yAxisX);
}

}  // namespace

// Positions are measured from the range's ends, not from the value 0: values far from 0 but
// close together keep their distances (the origin of 1e17 lies 1e18 units away).
int columnOf(const BR_GRAPH *g, double x) {
  return clampToInt(std::trunc(g->plot.left + (x - g->rangeX.min) * g->xScale));
}

int rowOf(const BR_GRAPH *g, double y) { return clampToInt(std::trunc(g->plot.top + (g->rangeY.max - y) * g->yScale)); }

bool layOut(BR_GRAPH *g) {
  measure(g);
  place(g);
  if (g->plot.width < 1 || g->plot.height < 1) {
    VELK_LOG_WARN(BE_LOGDOMAIN, "No room for the plot area (%d x %d)", g->plot.width,
                  g->plot.height);
    return false;
  }
  computeScales(g);
  return true;
}

}  // namespace br_graph_detail
