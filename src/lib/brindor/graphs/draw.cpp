// Drawing a laid-out graph: backgrounds, axes with ticks on five levels, grid lines, tick
// labels kept apart by a mask per axis, and the titles.
#include <algorithm>
#include <cmath>
#include <vector>

#include <graphics/br_graphics.h>
#include <graphs/br_graph_subgraph.h>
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

// The level's ticks inside the range and their values, each value once.
struct LevelTicks {
  std::vector<const BR_GRAPH_TICK *> ticks;
  std::vector<double> values;
};

LevelTicks inRangeOf(const std::vector<const BR_GRAPH_TICK *> &ticks, const Range &r) {
  LevelTicks in;
  for (const BR_GRAPH_TICK *t : ticks) {
    double v = BR_Graph_Tick_GetValue(t);
    if (inRange(v, r) && (in.values.empty() || v != in.values.back())) {
      in.ticks.push_back(t);
      in.values.push_back(v);
    }
  }
  return in;
}

// Which ticks of a level carry their label: every k-th one, k the smallest of kThinning that
// leaves the labels room, so that the labels of a level too dense for all of them still
// come at a regular step (every second month, every 250 units). Below a labelled coarser
// level, k must also make the finer labels fall in with the coarser ones (months every 3 or
// 6 between years, not every 5), counted from a coarser label. None when no k fits: a
// coarser level speaks for that stretch.
constexpr int kThinning[] = {1, 2, 3, 4, 5, 6, 10, 12, 20, 25, 50, 100};

struct LabelStep {
  int k = 0;  // 0: no label on the level
  long phase = 0;
  bool at(size_t i) const { return k > 0 && (phase + static_cast<long>(i)) % k == 0; }
};

// The labels of the coarser levels drawn so far on an axis.
struct Coarser {
  double step = 0;      // value distance of their labels; 0: none yet
  double anchor = NAN;  // the value of one of them
};

// in: the level's ticks inside the range, ascending; scale: output units per value
// unit; need: the room one label takes with its gap to the next.
LabelStep labelStep(const LevelTicks &in, double scale, int need, Coarser *coarser) {
  LabelStep step;
  const std::vector<double> &values = in.values;
  if (std::none_of(in.ticks.begin(), in.ticks.end(), [](const BR_GRAPH_TICK *t) { return labelOf(t); }))
    return step;  // nothing to label: no say over finer levels either
  if (values.size() < 2) {
    step.k = 1;
    return step;
  }
  double spacing = HUGE_VAL;
  for (size_t i = 1; i < values.size(); i++) spacing = std::min(spacing, (values[i] - values[i - 1]) * scale);
  const double average = (values.back() - values.front()) / static_cast<double>(values.size() - 1);
  for (int k : kThinning) {
    if (!(need < k * spacing)) continue;
    if (coarser->step > 0) {
      double ratio = coarser->step / (k * average);
      if (ratio < 1.5 || std::fabs(ratio - std::round(ratio)) > 0.1) continue;
    }
    step.k = k;
    break;
  }
  if (step.k == 0) return step;
  // The phase: a labelled tick at the coarser label nearest to the level's start, else at a
  // multiple of the level's step.
  double index = std::round(values[0] / (values[1] - values[0]));
  if (std::isfinite(coarser->anchor)) {
    size_t nearest = 0;
    for (size_t i = 1; i < values.size(); i++)
      if (std::fabs(values[i] - coarser->anchor) < std::fabs(values[nearest] - coarser->anchor)) nearest = i;
    index = -static_cast<double>(nearest);
  }
  if (step.k > 1 && std::isfinite(index))
    step.phase = static_cast<long>(std::fmod(std::fmod(index, step.k) + step.k, step.k));
  coarser->step = step.k * average;
  for (size_t i = 0; i < values.size(); i++)
    if (step.at(i)) {
      coarser->anchor = values[i];
      break;
    }
  return step;
}

// Largest width (or height) of the labels of some ticks in the tick font.
int largestLabel(const BR_GRAPH *g, const std::vector<const BR_GRAPH_TICK *> &ticks, bool width) {
  int largest = 0;
  for (const BR_GRAPH_TICK *t : ticks) {
    const char *label = labelOf(t);
    if (label == nullptr) {
      VELK_LOG_DEBUG(BE_LOGDOMAIN, "No tick label");
      continue;
    }
    int size = width ? textWidth(g, g->fonts[FontTickLabel], label) : textHeight(g, g->fonts[FontTickLabel], label);
    if (size < 0)
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Invalid text width (%d)", size);
    else
      largest = std::max(largest, size);
  }
  return largest;
}

void drawXTicks(BR_GRAPH *g) {
  const BR_GRAPH_TICK_LIST *list = BR_Graph_DataSet_GetXTickList(g->dataSet);
  if (list == nullptr)
    return;
  const Area &p = g->plot;
  LabelMask mask(p.width);
  Coarser coarser;
  for (int level = 1; level <= levels; level++) {
    std::vector<const BR_GRAPH_TICK *> ticks = ticksOfLevel(list, level);
    if (ticks.empty())
      continue;
    // A level with one tick counts as spread over the plot; ticks less than one unit apart
    // are too close for marks (they would cover the plot).
    int dist = ticks.size() < 2 ? p.width : levelDistance(ticks, g->xScale);
    bool marks = dist > 5;
    int m = markHalf[level];
    LevelTicks in = inRangeOf(ticks, g->rangeX);
    // Labels keep four units apart (the mask's gap).
    LabelStep labels = labelStep(in, g->xScale, largestLabel(g, in.ticks, true) + 4, &coarser);
    for (size_t i = 0; i < in.ticks.size(); i++) {
      const BR_GRAPH_TICK *t = in.ticks[i];
      int x = columnOf(g, in.values[i]);
      if (marks && (g->flags & BR_GRAPH_FLAGS_GRID))
        BR_Graphics_DrawLine(g->graphics, g->pens[PenGrid], x, p.top, x, p.top + p.height);
      if (marks)
        BR_Graphics_DrawLine(g->graphics, g->pens[PenAxis], x, g->xAxisY - m, x, g->xAxisY + m);
      const char *label = labelOf(t);
      if (label == nullptr || !labels.at(i)) continue;
      int w = textWidth(g, g->fonts[FontTickLabel], label);
      if (w < 0)
        continue;
      // Centred on its tick; near an end of the axis moved inwards, as long as it still
      // stands over its tick (the first year of a long span keeps its label).
      if (w >= p.width - 2)
        continue;
      const int left = std::clamp(x - w / 2, p.left + 1, p.left + p.width - 1 - w);
      if (x >= left && x <= left + w && mask.claim(left - p.left, left + w - p.left))
        BR_Graphics_DrawText(g->graphics, g->pens[PenAxisLabel], g->fonts[FontTickLabel],
                             horizontal, left, g->xTicks.pos, label);
    }
  }
}

void drawYTicks(BR_GRAPH *g) {
  const BR_GRAPH_TICK_LIST *list = BR_Graph_DataSet_GetYTickList(g->dataSet);
  if (list == nullptr)
    return;
  const Area &p = g->plot;
  LabelMask mask(p.height);
  Coarser coarser;
  for (int level = 1; level <= levels; level++) {
    std::vector<const BR_GRAPH_TICK *> ticks = ticksOfLevel(list, level);
    if (ticks.empty())
      continue;
    int labelHeight = largestLabel(g, ticks, false);
    int dist = levelDistance(ticks, g->yScale);
    bool single = ticks.size() == 1;
    bool marks = (single ? p.height : dist) > 5;
    LevelTicks in = inRangeOf(ticks, g->rangeY);
    // Labels need their height and five units between them.
    LabelStep labels =
        single ? LabelStep{labelHeight + 2 < p.height ? 1 : 0, 0} : labelStep(in, g->yScale, labelHeight + 5, &coarser);
    VELK_LOG_DEBUG(BE_LOGDOMAIN, "Y-Level %d: dist=%d (flags=%02x, every %d. label)", level, dist,
                   (marks ? 1 : 0) | (labels.k > 0 ? 2 : 0), labels.k);
    int m = markHalf[level];
    for (size_t i = 0; i < in.ticks.size(); i++) {
      const BR_GRAPH_TICK *t = in.ticks[i];
      int y = rowOf(g, in.values[i]);
      if (marks && (g->flags & BR_GRAPH_FLAGS_GRID))
        BR_Graphics_DrawLine(g->graphics, g->pens[PenGrid], p.left, y, p.left + p.width, y);
      if (marks)
        BR_Graphics_DrawLine(g->graphics, g->pens[PenAxis], g->yAxisX - m, y, g->yAxisX + m, y);
      const char *label = labelOf(t);
      if (label == nullptr || !labels.at(i)) continue;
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

void drawLegend(BR_GRAPH *g) {
  for (const LegendEntry &e : g->legend) {
    const int swatch = e.text.height;
    BR_Graphics_DrawFilledRect(g->graphics, BR_Graph_SubGraph_GetPenId(e.series), e.swatchX, e.text.y + swatch / 4,
                               swatch, swatch / 2);
    drawText(g, e.text, g->pens[PenAxisLabel], g->fonts[FontAxisLabel], BR_Graph_SubGraph_GetLabel(e.series));
  }
}

}  // namespace br_graph_detail
