// Graphs drawn through the cairo back ends the way producers draw them: a PNG decoded and
// checked at the background and plot colours, a PDF of the output's page size.
#include <gtest/gtest.h>

#include <cairo.h>

#include <graphics/br_graphics_cairo.h>
#include <graphs/br_graph_dataset_fns.h>
#include <graphs/br_graph_settings_fns.h>
#include <velkano/error.h>

#include "brindor_test_support.h"
#include "cairo_holders.h"
#include "graph_test_support.h"

using namespace graphtest;

namespace {

// A quarter of daily balances in two series, with ranges and ticks set.
br::GraphDataSetPtr yearOfBalances() {
  br::GraphDataSetPtr ds(BR_Graph_DataSet_new());
  BR_Graph_DataSet_SetTitle(ds.get(), "Balance 2024");
  BR_Graph_DataSet_SetSubTitle(ds.get(), "Giro and savings");
  BR_Graph_DataSet_SetLabelX(ds.get(), "Date");
  BR_Graph_DataSet_SetLabelY(ds.get(), "EUR");
  BR_Graph_DataSet_SetDataTypeX(ds.get(), BR_Graph_DataSet_DataType_Date);
  BR_Graph_DataSet_SetDataTypeY(ds.get(), BR_Graph_DataSet_DataType_Double);
  BR_Graph_DataSet_AddSubGraph(ds.get(), "Giro", 1, BR_GRAPH_TYPE_LINE, 0, 0x0000ff00, 1, 0);
  BR_Graph_DataSet_AddSubGraph(ds.get(), "Savings", 2, BR_GRAPH_TYPE_BARS, 0, 0xff000000, 1, 0);
  for (int day = 0; day < 92; day++) {
    BR_Graph_DataSet_AddDataPair(ds.get(), point(2460311 + day, 500 + (day % 40) * 10, 1));
    if (day % 10 == 0)
      BR_Graph_DataSet_AddDataPair(ds.get(), point(2460311 + day, -200 + day, 2));
  }
  BR_Graph_DataSet_AdjustXRange(ds.get());
  BR_Graph_DataSet_AdjustYRange(ds.get());
  BR_Graph_DataSet_AddTicks(ds.get());
  return ds;
}

// Draws the data set in the producers' order; the result of Finish.
int drawGraph(BR_GRAPHICS *g, BR_GRAPH_DATASET *ds, int width, int height) {
  br::GraphSettingsPtr look(BR_Graph_Settings_new());
  BR_Graph_Settings_SetDefaults(look.get());
  BR_Graphics_Attach(g);
  BR_GRAPH *graph = BR_Graph_new(ds, g, width, height);
  EXPECT_EQ(BR_Graph_Init(graph, look.get()), 0);
  EXPECT_EQ(BR_Graph_Draw(graph), 0);
  BR_Graph_Fini(graph);
  BR_Graph_free(graph);
  return BR_Graphics_Finish(g);
}

// A back end's constructor: file path, width, height.
using Make = BR_GRAPHICS *(*)(const char *, int, int);

// Draws the quarter of balances at 800 x 600 into the file at path through the back end.
void drawBalancesInto(const std::string &path, Make make) {
  br::GraphDataSetPtr ds = yearOfBalances();
  br::GraphicsPtr g(make(path.c_str(), 800, 600));
  ASSERT_EQ(drawGraph(g.get(), ds.get(), 800, 600), 0);
}

}  // namespace

TEST(GraphOutput, PngShowsBackgroundPlotAreaAndSeries) {
  testsupport::TempDir dir;
  std::string path = dir.file("graph.png");
  ASSERT_NO_FATAL_FAILURE(drawBalancesInto(path, BR_GraphicsCairo_Png_new));

  brindortest::SurfacePtr png(cairo_image_surface_create_from_png(path.c_str()));
  ASSERT_EQ(cairo_surface_status(png.get()), CAIRO_STATUS_SUCCESS);
  const unsigned char *data = cairo_image_surface_get_data(png.get());
  int stride = cairo_image_surface_get_stride(png.get());
  auto at = [&](int x, int y) {
    return reinterpret_cast<const uint32_t *>(data + y * stride)[x] & 0xffffff;
  };
  EXPECT_EQ(at(2, 2), 0xffffffu);  // background
  int plot = 0, blue = 0, red = 0;
  for (int y = 0; y < 600; y++)
    for (int x = 0; x < 800; x++) {
      uint32_t c = at(x, y);
      int r = c >> 16, b = c & 0xff;
      plot += c == 0xffec5b;
      blue += b > r + 30;  // blue lines, smoothed into the plot's yellow
      red += c == 0xff0000;
    }
  EXPECT_GT(plot, 100000);
  EXPECT_GT(blue, 1000);  // the line series and the axes
  EXPECT_GT(red, 1000);   // the bars and the subtitle
}

TEST(GraphOutput, PdfHasTheGraphsPageSize) {
  testsupport::TempDir dir;
  std::string path = dir.file("graph.pdf");
  ASSERT_NO_FATAL_FAILURE(drawBalancesInto(path, BR_GraphicsCairo_Pdf_new));
  testsupport::RunResult r = testsupport::run({"/usr/bin/pdfinfo", path});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(" 800 x 600 pts"), std::string::npos) << r.out;
}

TEST(GraphOutput, EmptyAndExtremeDataSetsDraw) {
  testsupport::TempDir dir;
  for (int variant = 0; variant < 3; variant++) {
    br::GraphDataSetPtr ds(BR_Graph_DataSet_new());
    BR_Graph_DataSet_AddSubGraph(ds.get(), "s", 1, BR_GRAPH_TYPE_LINE, 0, 0, 1, 0);
    if (variant == 1)
      BR_Graph_DataSet_AddDataPair(ds.get(), point(2460311, 42));
    if (variant == 2) {
      BR_Graph_DataSet_AddDataPair(ds.get(), point(-1e300, -1e300));
      BR_Graph_DataSet_AddDataPair(ds.get(), point(1e300, 1e300));
    }
    BR_Graph_DataSet_SetDataTypeY(ds.get(), BR_Graph_DataSet_DataType_Double);
    BR_Graph_DataSet_AdjustXRange(ds.get());
    BR_Graph_DataSet_AdjustYRange(ds.get());
    BR_Graph_DataSet_AddTicks(ds.get());
    std::string path = dir.file("g" + std::to_string(variant) + ".png");
    br::GraphicsPtr g(BR_GraphicsCairo_Png_new(path.c_str(), 400, 300));
    EXPECT_EQ(drawGraph(g.get(), ds.get(), 400, 300), 0) << variant;
  }
}

// A picture without area is refused before any file is made, in every format.
TEST(GraphOutput, SizesBelowOneMakeNoFile) {
  testsupport::TempDir dir;
  const struct {
    const char *name;
    Make make;
  } kKinds[] = {{"g.png", BR_GraphicsCairo_Png_new}, {"g.pdf", BR_GraphicsCairo_Pdf_new}, {"g.ps", BR_GraphicsCairo_Ps_new}};
  for (const auto &kind : kKinds) {
    for (auto [w, h] : {std::pair{0, 0}, {0, 300}, {400, 0}, {-5, 300}}) {
      SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(w) + "x" + std::to_string(h));
      std::string path = dir.file(kind.name);
      {
        br::GraphicsPtr g(kind.make(path.c_str(), w, h));
        EXPECT_TRUE(testsupport::listFolder(dir.path()).empty());
        EXPECT_LT(BR_Graphics_Finish(g.get()), 0);
      }
      EXPECT_TRUE(testsupport::listFolder(dir.path()).empty());
    }
  }
}
