#pragma once
// The graph object and the steps of drawing it, shared by br_graph.cpp, setup.cpp,
// layout.cpp and draw.cpp.
#include <graphs/br_graph.h>
#include <graphs/br_graph_subgraph.h>

#include <cstdint>
#include <vector>

namespace br_graph_detail {

// Roles of the look's pens and fonts, in their creation order.
enum PenRole {
  PenTitle,
  PenSubTitle,
  PenAxisLabel,
  PenAxis,
  PenGraph,
  PenGraphBackground,
  PenGrid,
  PenBackground,
  PenCount
};
enum FontRole { FontTitle, FontSubTitle, FontAxisLabel, FontTickLabel, FontCount };

// A measured text and where it goes; -1 while not present.
struct TextPlace {
  int width = -1, height = -1, x = -1, y = -1;
  bool present() const { return width > 0 && height > 0; }
};

// Largest extent of an axis's tick labels and the row (X) or column (Y) they are drawn at.
struct TickLabels {
  int width = -1, height = -1, pos = -1;
  bool present() const { return width > 0 && height > 0; }
};

struct Area {
  int width = -1, height = -1, left = -1, top = -1;
};

// An axis range that can be divided by: empty, reversed or unusable ranges are widened.
struct Range {
  double min = 0, max = 1;
};

// One entry of the legend: a swatch in its series' pen, then the series' label.
struct LegendEntry {
  const BR_GRAPH_SUBGRAPH *series;
  TextPlace text;
  int swatchX = 0;
};

}  // namespace br_graph_detail

struct BR_GRAPH {
  BR_GRAPH_DATASET *dataSet = nullptr;  // borrowed
  BR_GRAPHICS *graphics = nullptr;      // one reference owned
  int width = 0, height = 0;
  int pens[br_graph_detail::PenCount] = {};
  int fonts[br_graph_detail::FontCount] = {};
  br_graph_detail::TickLabels xTicks, yTicks;
  br_graph_detail::TextPlace title, subTitle, labelX, labelY;
  std::vector<br_graph_detail::LegendEntry> legend;  // empty when no series has a label
  br_graph_detail::Area plot;
  br_graph_detail::Range rangeX, rangeY;
  double xScale = 0, yScale = 0;
  double originX = 0, originY = 0;  // whole numbers; doubles so that no range overflows them
  int yAxisX = 0, xAxisY = 0;
  uint32_t flags = 0;
  uint32_t plotColour = 0xFFFFFF00u;  // the plot background's colour, 0xRRGGBBAA
};

namespace br_graph_detail {

// Measuring and placing texts, plot area, scales and axes (layout.cpp); false when the plot
// area has no room (under one unit), and nothing on it can be drawn.
bool layOut(BR_GRAPH *graph);
// Column and row of a value (layout.cpp).
int columnOf(const BR_GRAPH *graph, double x);
int rowOf(const BR_GRAPH *graph, double y);
// Drawing steps (draw.cpp).
void drawBackground(BR_GRAPH *graph);
void drawPlotBackground(BR_GRAPH *graph);
// The axis line with its ticks (when withAxis) and the axis label.
void drawXAxis(BR_GRAPH *graph, bool withAxis);
void drawYAxis(BR_GRAPH *graph, bool withAxis);
void drawTitles(BR_GRAPH *graph);
// The legend: every labelled series' swatch and label, in rows below the titles.
void drawLegend(BR_GRAPH *graph);
// A series colour that stands out from the plot's background: the colour itself, or, where
// it stands out less than 3 : 1 (a pale green on light yellow), the nearest shade towards black
// (on a light background) or white (on a dark one) that does (readable_colour.cpp). Colours
// are 0xRRGGBBAA; the alpha byte is kept.
uint32_t readableColour(uint32_t colour, uint32_t background);
// Measured width (height) of a text in a font, or a negative error.
int textWidth(const BR_GRAPH *graph, int font, const char *text);
int textHeight(const BR_GRAPH *graph, int font, const char *text);

}  // namespace br_graph_detail
