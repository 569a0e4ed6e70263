// Drawing a laid-out graph: backgrounds, axes with ticks on five levels, grid lines, tick
// labels kept apart by a mask per axis, and the titles.
#include <algorithm>
#include <vector>

#include <graphics/br_graphics.h>
#include <graphs/br_graph_tick.h>
#include <velkano/logger.h>

#include "engine/be_engine_p.h"
#include "graphs/br_graph_p.h"

namespace br_graph_detail {

namespace {

constexpr int horizontal = 1;  // every text runs horizontally
constexpr int levels = 5;
// Half-length of a tick mark per level.
constexpr int markHalf[levels + 1] = {0, 9, 5, 1, 1, 1};

// One byte per output unit along the plot area; labels claim their extent plus four units
// on each side, so that labels on one axis keep apart.
class LabelMask {
public:
  explicit LabelMask(int size) : used_(static_cast<size_t>(std::max(size, 0)), 0) {}
  // Claims [start, end) (offsets from the plot area's start) when all of it exists and is free.
  bool claim(int start, int end) {
    int size = static_cast<int>(used_.size());
    if (start < 0 || end > size)
      return false;
    for (int i = start; i < end; i++)
      if (used_[static_cast<size_t>(i)])
        return false;
    // The last byte itself stays free.
    for (int i = std::max(start - 4, 0); i < std::min(end + 4, size - 1); i++)
      used_[static_cast<size_t>(i)] = 1;
    return true;
  }

private:
  std::vector<char> used_;
};

// The ticks of one level in list order.
std::vector<const BR_GRAPH_TICK *> ticksOfLevel(const BR_GRAPH_TICK_LIST *list, int level) {
  std::vector<const BR_GRAPH_TICK *> ticks;
  for (const BR_GRAPH_TICK *t = BR_Graph_Tick_List_First(list); t; t = BR_Graph_Tick_List_Next(t))
    if (BR_Graph_Tick_GetLevel(t) == level)
      ticks.push_back(t);
  return ticks;
}

// Distance in output units between the first two ticks of a level; 0 with fewer than two.
int levelDistance(const std::vector<const BR_GRAPH_TICK *> &ticks, double scale) {
  if (ticks.size() < 2)
    return 0;
  double d = (BR_Graph_Tick_GetValue(ticks[1]) - BR_Graph_Tick_GetValue(ticks[0])) * scale;
  return static_cast<int>(std::clamp(d, -2147483648.0, 2147483647.0));
}

bool inRange(double v, const Range &r) { return v >= r.min && v <= r.max; }

const char *labelOf(const BR_GRAPH_TICK *t) {
  const char *label = BR_Graph_Tick_GetLabel(t);
  return label && *label ? label : nullptr;
}

void drawXTicks(BR_GRAPH *g) {
  const BR_GRAPH_TICK_LIST *list = BR_Graph_DataSet_GetXTickList(g->dataSet);
  if (list == nullptr)
    return;
  const Area &p = g->plot;
  LabelMask mask(p.width);
  for (int level = 1; level <= levels; level++) {
    std::vector<const BR_GRAPH_TICK *> ticks = ticksOfLevel(list, level);
    if (ticks.empty())
      continue;
    // A level with one tick counts as spread over the plot; ticks less than one unit apart
    // are too close for marks (they would cover the plot).
    int dist = ticks.size() < 2 ? p.width : levelDistance(ticks, g->xScale);
    bool marks = dist > 5;
    int m = markHalf[level];
    for (const BR_GRAPH_TICK *t : ticks) {
      double value = BR_Graph_Tick_GetValue(t);
      if (!inRange(value, g->rangeX))
        continue;
      int x = columnOf(g, value);
      if (marks && (g->flags & BR_GRAPH_FLAGS_GRID))
        BR_Graphics_DrawLine(g->graphics, g->pens[PenGrid], x, p.top, x, p.top + p.height);
      if (marks)
        BR_Graphics_DrawLine(g->graphics, g->pens[PenAxis], x, g->xAxisY - m, x, g->xAxisY + m);
      const char *label = labelOf(t);
      if (label == nullptr)
        continue;
      int w = textWidth(g, g->fonts[FontTickLabel], label);
      if (w < 0)
        continue;
      int half = w / 2;
      if (x + half < p.left + p.width && x - half > p.left &&
          mask.claim(x - half - p.left, x + half - p.left))
        BR_Graphics_DrawText(g->graphics, g->pens[PenAxisLabel], g->fonts[FontTickLabel],
                             horizontal, x - half, g->xTicks.pos, label);
    }
  }
}

void drawYTicks(BR_GRAPH *g) {
  const BR_GRAPH_TICK_LIST *list = BR_Graph_DataSet_GetYTickList(g->dataSet);
  if (list == nullptr)
    return;
  const Area &p = g->plot;
  LabelMask mask(p.height);
  for (int level = 1; level <= levels; level++) {
    std::vector<const BR_GRAPH_TICK *> ticks = ticksOfLevel(list, level);
    if (ticks.empty())
      continue;
    int labelHeight = 0;
    for (const BR_GRAPH_TICK *t : ticks) {
      const char *label = labelOf(t);
      if (label == nullptr) {
        VELK_LOG_ERROR(BE_LOGDOMAIN, "No tick label");
        continue;
      }
      int h = textHeight(g, g->fonts[FontTickLabel], label);
      if (h < 0)
        VELK_LOG_ERROR(BE_LOGDOMAIN, "Invalid text width (%d)", h);
      else
        labelHeight = std::max(labelHeight, h);
    }
    int dist = levelDistance(ticks, g->yScale);
    bool single = ticks.size() == 1;
    bool marks = (single ? p.height : dist) > 5;
    bool labels = single ? labelHeight + 2 < p.height : labelHeight + 5 < dist;
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Y-Level %d: dist=%d (flags=%02x)", level, dist,
                   (marks ? 1 : 0) | (labels ? 2 : 0));
    int m = markHalf[level];
    for (const BR_GRAPH_TICK *t : ticks) {
      double value = BR_Graph_Tick_GetValue(t);
      if (!inRange(value, g->rangeY))
        continue;
      int y = rowOf(g, value);
      if (marks && (g->flags & BR_GRAPH_FLAGS_GRID))
        BR_Graphics_DrawLine(g->graphics, g->pens[PenGrid], p.left, y, p.left + p.width, y);
      if (marks)
        BR_Graphics_DrawLine(g->graphics, g->pens[PenAxis], g->yAxisX - m, y, g->yAxisX + m, y);
      const char *label = labelOf(t);
      if (!labels || label == nullptr)
        continue;
      int h = textHeight(g, g->fonts[FontTickLabel], label);
      if (h < 0)
        continue;
      int half = h / 2;
      if (y + half < p.top + p.height && y - half >= p.top &&
          mask.claim(y - half - p.top, y + half - p.top))
        BR_Graphics_DrawText(g->graphics, g->pens[PenAxisLabel], g->fonts[FontTickLabel],
                             horizontal, g->yTicks.pos, y - half, label);
    }
  }
}

void drawText(BR_GRAPH *g, const TextPlace &place, int pen, int font, const char *text) {
  if (text && *text && place.present())
    BR_Graphics_DrawText(g->graphics, pen, font, horizontal, place.x, place.y, text);
}

}  // namespace

int textWidth(const BR_GRAPH *g, int font, const char *text) {
  return BR_Graphics_GetTextWidth(g->graphics, font, text);
}

int textHeight(const BR_GRAPH *g, int font, const char *text) {
  return BR_Graphics_GetTextHeight(g->graphics, font, text);
}

void drawBackground(BR_GRAPH *g) {
  BR_Graphics_DrawFilledRect(g->graphics, g->pens[PenBackground], 0, 0, g->width, g->height);
}

void drawPlotBackground(BR_GRAPH *g) {
  const Area &p = g->plot;
  BR_Graphics_DrawFilledRect(g->graphics, g->pens[PenGraphBackground], p.left, p.top, p.width,
                             p.height);
}

void drawXAxis(BR_GRAPH *g, bool withAxis) {
  const Area &p = g->plot;
  if (withAxis) {
    drawXTicks(g);
    BR_Graphics_DrawLine(g->graphics, g->pens[PenAxis], p.left, g->xAxisY, p.left + p.width,
                         g->xAxisY);
  }
  drawText(g, g->labelX, g->pens[PenAxisLabel], g->fonts[FontAxisLabel],
           BR_Graph_DataSet_GetLabelX(g->dataSet));
}

void drawYAxis(BR_GRAPH *g, bool withAxis) {
  const Area &p = g->plot;
  if (withAxis) {
    drawYTicks(g);
    BR_Graphics_DrawLine(g->graphics, g->pens[PenAxis], g->yAxisX, p.top, g->yAxisX,
                         p.top + p.height);
  }
  drawText(g, g->labelY, g->pens[PenAxisLabel], g->fonts[FontAxisLabel],
           BR_Graph_DataSet_GetLabelY(g->dataSet));
}

void drawTitles(BR_GRAPH *g) {
  drawText(g, g->title, g->pens[PenTitle], g->fonts[FontTitle], BR_Graph_DataSet_GetTitle(g->dataSet));
  drawText(g, g->subTitle, g->pens[PenSubTitle], g->fonts[FontSubTitle],
           BR_Graph_DataSet_GetSubTitle(g->dataSet));
}

}  // namespace br_graph_detail
