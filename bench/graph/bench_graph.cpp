// Draws an 800 x 600 graph of 10 series of 3,650 daily points (ten years) to PNG and to PDF
// through the graph renderer, and the same polylines straight on a cairo surface of the same
// kind (bare, and bare with the graph's markers), in pairs taken in turn (graph, bare, graph,
// bare …) until the ratio settles; prints the median times and the ratio's median and range.
//
// bench_graph [pairs]   (at least that many pairs of each kind; default 5)
#include <unistd.h>

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <graphics/br_graphics_cairo.h>
#include <graphs/br_graph.h>
#include <graphs/br_graph_dataset_fns.h>
#include <graphs/br_graph_settings_fns.h>

#include "bench_book_support.h"

#include "bench_pairs.h"

namespace {

using bench::check;
using bench::secondsOf;

constexpr int width = 800, height = 600, seriesCount = 10, days = 3650;
constexpr double firstDay = 2455198;  // 2010-01-01

double valueOf(int series, int day) { return 1000.0 * series + 300.0 * ((day * 7 + series * 13) % 41) / 41.0; }

BR_GRAPH_DATASET *makeDataSet() {
  BR_GRAPH_DATASET *ds = BR_Graph_DataSet_new();
  BR_Graph_DataSet_SetTitle(ds, "Balances 2010 - 2019");
  BR_Graph_DataSet_SetDataTypeX(ds, BR_Graph_DataSet_DataType_Date);
  BR_Graph_DataSet_SetDataTypeY(ds, BR_Graph_DataSet_DataType_Double);
  for (int s = 0; s < seriesCount; s++) {
    BR_Graph_DataSet_AddSubGraph(ds, "account", s + 1, 1, 0, 0x10203000u * (s + 1), 1, 0);
    for (int d = 0; d < days; d++) {
      BR_GRAPH_DATAPAIR *p = BR_Graph_DataPair_new();
      BR_Graph_DataPair_SetValueX(p, firstDay + d);
      BR_Graph_DataPair_SetValueY(p, valueOf(s, d));
      BR_Graph_DataPair_SetLevel(p, s + 1);
      BR_Graph_DataSet_AddDataPair(ds, p);
    }
  }
  BR_Graph_DataSet_AdjustXRange(ds);
  BR_Graph_DataSet_AdjustYRange(ds);
  BR_Graph_DataSet_AddTicks(ds);
  return ds;
}

// The producers' road: graphics object, graph, look, draw, finish.
void drawThroughGraph(BR_GRAPHICS *g, BR_GRAPH_DATASET *ds) {
  BR_GRAPH_SETTINGS *look = BR_Graph_Settings_new();
  BR_Graph_Settings_SetDefaults(look);
  BR_Graphics_Attach(g);
  BR_GRAPH *graph = BR_Graph_new(ds, g, width, height);
  check(BR_Graph_Init(graph, look), "graph init");
  BR_Graph_Draw(graph);
  BR_Graph_Fini(graph);
  BR_Graph_free(graph);
  check(BR_Graphics_Finish(g), "finish");
  BR_Graphics_free(g);
  BR_Graph_Settings_free(look);
}

// The same series as plain polylines on a cairo surface, one stroke per series; with markers,
// also the four-line marker the renderer puts at every point of a line series.
void drawBare(cairo_surface_t *surface, const char *png, bool markers = false) {
  cairo_t *cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  double yMin = valueOf(0, 0), yMax = yMin;
  for (int s = 0; s < seriesCount; s++)
    for (int d = 0; d < days; d++) {
      yMin = std::min(yMin, valueOf(s, d));
      yMax = std::max(yMax, valueOf(s, d));
    }
  cairo_set_line_width(cr, 1);
  for (int s = 0; s < seriesCount; s++) {
    cairo_set_source_rgb(cr, 0.1 * s, 0.2, 0.3);
    for (int d = 0; d < days; d++) {
      double x = 12 + d * (width - 25.0) / (days - 1);
      double y = height - 13 - (valueOf(s, d) - yMin) * (height - 25.0) / (yMax - yMin);
      d == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    if (markers)
      for (int d = 0; d < days; d++) {
        double x = 12 + d * (width - 25.0) / (days - 1);
        double y = height - 13 - (valueOf(s, d) - yMin) * (height - 25.0) / (yMax - yMin);
        for (auto [dx1, dy1, dx2, dy2] : {std::array{-3, -3, 3, 3}, {-3, 3, 3, -3}, {0, -3, 0, 3}, {-3, 0, 3, 0}}) {
          cairo_move_to(cr, x + dx1, y + dy1);
          cairo_line_to(cr, x + dx2, y + dy2);
        }
      }
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  if (png)
    cairo_surface_write_to_png(surface, png);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
}

void report(const char *what, const bench::Pairs &bare, const bench::Pairs &withMarkers) {
  std::printf("%-5s graph %7.3f s   bare polylines %7.3f s (ratio %s)\n", what, bare.medianWork(), bare.medianFloor(),
              bare.ratioText().c_str());
  std::printf("%-5s graph %7.3f s   bare with markers %7.3f s (ratio %s)\n", what, withMarkers.medianWork(),
              withMarkers.medianFloor(), withMarkers.ratioText().c_str());
}

}  // namespace

int main(int argc, char **argv) {
  bench::PairRule rule;
  if (argc > 1)
    rule.minPairs = std::max(1, std::atoi(argv[1]));
  std::string dir = std::filesystem::temp_directory_path() / ("bench-graph-" + std::to_string(getpid()));
  std::filesystem::create_directory(dir);
  std::string png = dir + "/graph.png", pdf = dir + "/graph.pdf";
  BR_GRAPH_DATASET *ds = makeDataSet();

  auto graphPng = [&] { return secondsOf([&] { drawThroughGraph(BR_GraphicsCairo_Png_new(png.c_str(), width, height), ds); }); };
  auto graphPdf = [&] { return secondsOf([&] { drawThroughGraph(BR_GraphicsCairo_Pdf_new(pdf.c_str(), width, height), ds); }); };
  auto barePng = [&](bool markers) {
    return secondsOf([&] { drawBare(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), png.c_str(), markers); });
  };
  auto barePdf = [&](bool markers) {
    return secondsOf([&] { drawBare(cairo_pdf_surface_create(pdf.c_str(), width, height), nullptr, markers); });
  };
  std::printf("graph of %d series x %d daily points, %d x %d, medians of pairs taken in turn\n", seriesCount, days,
              width, height);
  report("PNG", bench::measurePairs(graphPng, [&] { return barePng(false); }, rule),
         bench::measurePairs(graphPng, [&] { return barePng(true); }, rule));
  report("PDF", bench::measurePairs(graphPdf, [&] { return barePdf(false); }, rule),
         bench::measurePairs(graphPdf, [&] { return barePdf(true); }, rule));
  BR_Graph_DataSet_free(ds);
  // BENCH_GRAPH_KEEP=file keeps the last graph PNG there, to look at.
  if (const char *keep = getenv("BENCH_GRAPH_KEEP")) {
    drawThroughGraph(BR_GraphicsCairo_Png_new(keep, width, height), ds = makeDataSet());
    BR_Graph_DataSet_free(ds);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
