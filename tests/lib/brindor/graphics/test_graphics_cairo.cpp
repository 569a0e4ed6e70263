// The cairo back ends: pens, fonts, lines, rectangles and text drawn into PNG (decoded and
// checked at single pixels), PDF (page size read with pdfinfo) and PostScript, and the failures
// they report.
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>

#include <graphics/br_graphics.h>
#include <graphics/br_graphics_cairo.h>
#include <velkano/error.h>

#include "brindor_test_support.h"
#include "cairo_holders.h"

using namespace brindortest;

namespace {

using Graphics = br::GraphicsPtr;
using Surface = SurfacePtr;

constexpr uint32_t white = 0xffffff00, red = 0xff000000, blue = 0x0000ff00, black = 0x00000000;

// A decoded PNG whose pixels read as 0xRRGGBB.
class Png {
public:
  explicit Png(const std::string &path) : s_(cairo_image_surface_create_from_png(path.c_str())) {}
  bool ok() const { return cairo_surface_status(s_.get()) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(s_.get()); }
  int height() const { return cairo_image_surface_get_height(s_.get()); }
  uint32_t at(int x, int y) const {
    const unsigned char *row =
        cairo_image_surface_get_data(s_.get()) + y * cairo_image_surface_get_stride(s_.get());
    return reinterpret_cast<const uint32_t *>(row)[x] & 0xffffff;
  }

private:
  Surface s_;
};

// Pixel colour 0xRRGGBB of a pen colour 0xRRGGBBAA.
uint32_t rgb(uint32_t colour) { return colour >> 8; }

class GraphicsCairo : public ::testing::Test {
protected:
  testsupport::TempDir dir;
};

}  // namespace

TEST_F(GraphicsCairo, PngHoldsRectanglesLinesDashesAndText) {
  std::string path = dir.file("out.png");
  Graphics g(BR_GraphicsCairo_Png_new(path.c_str(), 200, 100));
  int background = BR_Graphics_PenCreate(g.get(), white, 1, 0);
  int redPen = BR_Graphics_PenCreate(g.get(), red | 0x7f, 1, 0);  // alpha is not drawn
  int redOpaque = BR_Graphics_PenCreate(g.get(), red | 0xff, 1, 0);
  int dotted = BR_Graphics_PenCreate(g.get(), blue, 2, 3);        // 1 on, 5 off
  int solidSeven = BR_Graphics_PenCreate(g.get(), blue, 2, 7);    // drawn solid
  int dashedRect = BR_Graphics_PenCreate(g.get(), black, 2, 1);   // rectangles ignore dashes
  int textPen = BR_Graphics_PenCreate(g.get(), black, 1, 0);
  int font = BR_Graphics_FontCreate(g.get(), nullptr, 20, 0, 1);  // no name: default family
  ASSERT_GT(font, 0);

  EXPECT_EQ(BR_Graphics_DrawFilledRect(g.get(), background, 0, 0, 200, 100), 0);
  EXPECT_EQ(BR_Graphics_DrawFilledRect(g.get(), redPen, 10, 10, 20, 10), 0);
  EXPECT_EQ(BR_Graphics_DrawFilledRect(g.get(), redOpaque, 40, 30, 10, -20), 0);  // upward
  EXPECT_EQ(BR_Graphics_DrawLine(g.get(), dotted, 10, 40, 60, 40), 0);
  EXPECT_EQ(BR_Graphics_DrawLine(g.get(), solidSeven, 10, 50, 60, 50), 0);
  EXPECT_EQ(BR_Graphics_DrawRect(g.get(), dashedRect, 70, 10, 20, 20), 0);
  EXPECT_EQ(BR_Graphics_DrawText(g.get(), textPen, font, 0, 100, 40, "Hg"), 0);
  EXPECT_EQ(BR_Graphics_Finish(g.get()), 0);

  Png png(path);
  ASSERT_TRUE(png.ok());
  EXPECT_EQ(png.width(), 200);
  EXPECT_EQ(png.height(), 100);
  EXPECT_EQ(png.at(5, 5), rgb(white));
  EXPECT_EQ(png.at(15, 15), rgb(red));
  EXPECT_EQ(png.at(45, 15), rgb(red));  // inside the rectangle above its corner
  EXPECT_EQ(png.at(45, 35), rgb(white));
  // 1 pixel on, 5 off, from x = 10, in both rows the 2-wide line covers.
  for (int x = 10; x < 40; x++)
    for (int y : {39, 40})
      EXPECT_EQ(png.at(x, y), (x - 10) % 6 == 0 ? rgb(blue) : rgb(white)) << x << "," << y;
  for (int x = 10; x < 60; x++)
    EXPECT_EQ(png.at(x, 50), rgb(blue)) << x;
  for (int x = 70; x < 90; x++)
    EXPECT_EQ(png.at(x, 10), rgb(black)) << x;  // solid top edge
  // The text's ink lies below its top at y = 40 and reaches down to the baseline.
  int inked = 0, above = 0;
  for (int y = 0; y < 100; y++)
    for (int x = 100; x < 200; x++)
      if (png.at(x, y) != rgb(white))
        (y < 38 ? above : inked)++;
  EXPECT_GT(inked, 20);
  EXPECT_EQ(above, 0);
}

namespace {

// Lines as the graphs draw them (grid and axis lines along rows and columns) and others: pen
// colour, width and dash type, then the ends.
struct LineCase {
  uint32_t colour;
  int width, dashType;
  int x1, y1, x2, y2;
};

const LineCase kLineCases[] = {
    {0xC0C0C000u, 1, 1, 20, 5, 20, 95},     // a grid column, even length
    {0x0000FF00u, 1, 0, 20, 90, 20, 99},    // a tick mark over its end
    {0xC0C0C000u, 1, 1, 5, 30, 150, 30},    // a grid row crossing the column
    {0xC0C0C000u, 1, 1, 40, 94, 40, 3},     // upwards, odd length: dashes start at the bottom
    {0xC0C0C000u, 1, 1, 140, 60, 7, 60},    // leftwards
    {0x00FF0000u, 1, 2, 60, 0, 60, 100},    // 1 on, 2 off, the picture's full height
    {0x00FF0000u, 1, 3, 0, 70, 160, 70},    // 1 on, 5 off, the picture's full width
    {0xFF000000u, 1, 4, 80, 10, 80, 77},    // 1 on, 10 off
    {0xFF000000u, 1, 5, 10, 80, 133, 80},   // 10 on, 2 off, ending inside a dash
    {0xFF000000u, 1, 5, 10, 80, 133, 80},   // the same again: blended twice
    {0x12345600u, 1, 1, 0, 10, 0, 50},      // on the left edge: half outside
    {0x12345600u, 1, 1, 160, 10, 160, 50},  // on the right edge
    {0x12345600u, 1, 1, 100, 40, 100, 140}, // beyond the bottom
    {0x12345600u, 1, 1, 100, 40, 100, 40},  // a point
    {0x65432100u, 2, 1, 110, 5, 110, 95},   // two units wide
    {0x65432100u, 1, 1, 115, 5, 135, 25},   // slanted
    {0x65432100u, 3, 0, 120, 20, 150, 20},  // solid
};

}  // namespace

// Every line is drawn with the pixels cairo gives it when stroked by itself, over a coloured
// picture: dashed lines one unit wide along rows and columns are written into the picture
// without cairo, which must not change a pixel.
TEST_F(GraphicsCairo, LinesHaveTheirOwnStrokesPixels) {
  constexpr int width = 160, height = 100;
  constexpr uint32_t yellow = 0xFFEC5B00u;
  std::string path = dir.file("lines.png");
  Graphics g(BR_GraphicsCairo_Png_new(path.c_str(), width, height));
  EXPECT_EQ(BR_Graphics_DrawFilledRect(g.get(), BR_Graphics_PenCreate(g.get(), yellow, 1, 0), 0, 0, width, height), 0);
  for (const LineCase &c : kLineCases)
    EXPECT_EQ(BR_Graphics_DrawLine(g.get(), BR_Graphics_PenCreate(g.get(), c.colour, c.width, c.dashType), c.x1, c.y1,
                                   c.x2, c.y2),
              0);
  EXPECT_EQ(BR_Graphics_Finish(g.get()), 0);

  Surface expected(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  cairo_t *cr = cairo_create(expected.get());
  auto source = [cr](uint32_t colour) {
    cairo_set_source_rgb(cr, (colour >> 24) / 255.0, ((colour >> 16) & 0xff) / 255.0, ((colour >> 8) & 0xff) / 255.0);
  };
  source(yellow);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  const double dashes[][2] = {{1, 1}, {1, 2}, {1, 5}, {1, 10}, {10, 2}};
  for (const LineCase &c : kLineCases) {
    source(c.colour);
    cairo_set_line_width(cr, c.width);
    cairo_set_dash(cr, c.dashType ? dashes[c.dashType - 1] : nullptr, c.dashType ? 2 : 0, 0);
    cairo_move_to(cr, c.x1, c.y1);
    cairo_line_to(cr, c.x2, c.y2);
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(expected.get());

  Png png(path);
  ASSERT_TRUE(png.ok());
  const unsigned char *data = cairo_image_surface_get_data(expected.get());
  int differing = 0;
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      uint32_t want = reinterpret_cast<const uint32_t *>(data + y * cairo_image_surface_get_stride(expected.get()))[x] &
                      0xffffff;
      if (png.at(x, y) != want && differing++ < 10)
        ADD_FAILURE() << x << "," << y << ": " << std::hex << png.at(x, y) << " instead of " << want;
    }
  EXPECT_EQ(differing, 0);
}

TEST_F(GraphicsCairo, IdsCountPensAndFontsSeparatelyAndNeverReuse) {
  Graphics g(BR_GraphicsCairo_Png_new(dir.file("ids.png").c_str(), 10, 10));
  EXPECT_EQ(BR_Graphics_PenCreate(g.get(), black, 1, 0), 1);
  EXPECT_EQ(BR_Graphics_FontCreate(g.get(), "", 12, 0, 0), 1);
  EXPECT_EQ(BR_Graphics_PenRelease(g.get(), 1), 0);
  EXPECT_EQ(BR_Graphics_PenCreate(g.get(), black, 1, 0), 2);
  EXPECT_EQ(BR_Graphics_PenRelease(g.get(), 1), VELK_ERROR_NOT_FOUND);
  EXPECT_EQ(BR_Graphics_PenRelease(g.get(), 99), VELK_ERROR_NOT_FOUND);
  EXPECT_EQ(BR_Graphics_FontRelease(g.get(), 5), VELK_ERROR_NOT_FOUND);
  EXPECT_EQ(BR_Graphics_DrawLine(g.get(), 1, 0, 0, 5, 5), VELK_ERROR_NOT_FOUND);
  EXPECT_EQ(BR_Graphics_DrawText(g.get(), 2, 7, 1, 0, 0, "x"), VELK_ERROR_NOT_FOUND);
  EXPECT_EQ(BR_Graphics_GetTextWidth(g.get(), 7, "x"), VELK_ERROR_NOT_FOUND);
  EXPECT_EQ(BR_Graphics_GetTextHeight(g.get(), 7, "x"), VELK_ERROR_NOT_FOUND);
  // Pens and fonts never released are freed with the object.
}

TEST_F(GraphicsCairo, TextIsMeasuredByItsInk) {
  Graphics g(BR_GraphicsCairo_Png_new(dir.file("m.png").c_str(), 10, 10));
  int small = BR_Graphics_FontCreate(g.get(), "", 10, 0, 0);
  int large = BR_Graphics_FontCreate(g.get(), "", 30, 1, 1);
  EXPECT_EQ(BR_Graphics_GetTextWidth(g.get(), small, ""), 0);
  EXPECT_EQ(BR_Graphics_GetTextHeight(g.get(), small, ""), 0);
  int w = BR_Graphics_GetTextWidth(g.get(), small, "2024/01");
  int h = BR_Graphics_GetTextHeight(g.get(), small, "2024/01");
  EXPECT_GT(w, 20);
  EXPECT_GT(h, 5);
  EXPECT_GT(BR_Graphics_GetTextWidth(g.get(), large, "2024/01"), 2 * w);
  EXPECT_GT(BR_Graphics_GetTextHeight(g.get(), large, "2024/01"), 2 * h);
}

TEST_F(GraphicsCairo, PdfAndPostScriptFilesHaveTheirPageSize) {
  std::string pdf = dir.file("out.pdf"), ps = dir.file("out.ps"), unfinished = dir.file("u.pdf");
  for (const std::string &path : {pdf, ps}) {
    Graphics g(path == pdf ? BR_GraphicsCairo_Pdf_new(path.c_str(), 400, 300)
                           : BR_GraphicsCairo_Ps_new(path.c_str(), 400, 300));
    int pen = BR_Graphics_PenCreate(g.get(), blue, 1, 0);
    int font = BR_Graphics_FontCreate(g.get(), "", 12, 0, 0);
    EXPECT_EQ(BR_Graphics_DrawLine(g.get(), pen, 0, 0, 400, 300), 0);
    EXPECT_EQ(BR_Graphics_DrawText(g.get(), pen, font, 1, 10, 10, "Title"), 0);
    EXPECT_EQ(BR_Graphics_Finish(g.get()), 0);
  }
  {
    // Dropping the last reference without Finish still completes the file.
    Graphics g(BR_GraphicsCairo_Pdf_new(unfinished.c_str(), 595, 842));
    BR_Graphics_DrawLine(g.get(), BR_Graphics_PenCreate(g.get(), red, 1, 0), 0, 0, 10, 10);
  }
  for (const auto &[path, size] : {std::pair{pdf, "400 x 300 pts"}, {unfinished, "595 x 842 pts"}}) {
    testsupport::RunResult r = testsupport::run({"/usr/bin/pdfinfo", path});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(std::string(" ") + size), std::string::npos) << r.out;
  }
  EXPECT_EQ(testsupport::readFile(ps).rfind("%!PS", 0), 0u);
  EXPECT_NE(testsupport::readFile(ps).find("%%BoundingBox: 0 0 400 300"), std::string::npos);
}

TEST_F(GraphicsCairo, OutputThatCannotBeWrittenIsReported) {
  std::string missing = dir.file("no/such/folder/out");
  {
    LogCapture log;
    Graphics g(BR_GraphicsCairo_Png_new((missing + ".png").c_str(), 20, 20));
    int pen = BR_Graphics_PenCreate(g.get(), red, 1, 0);
    EXPECT_EQ(BR_Graphics_DrawFilledRect(g.get(), pen, 0, 0, 20, 20), 0);
    EXPECT_EQ(BR_Graphics_Finish(g.get()), VELK_ERROR_IO);
    EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "Cairo Status:"));
  }
  {
    Graphics g(BR_GraphicsCairo_Png_new(nullptr, 20, 20));
    EXPECT_EQ(BR_Graphics_Finish(g.get()), VELK_ERROR_IO);
  }
  for (auto make : {BR_GraphicsCairo_Pdf_new, BR_GraphicsCairo_Ps_new}) {
    LogCapture log;
    Graphics g(make((missing + ".pdf").c_str(), 100, 100));
    EXPECT_EQ(BR_Graphics_PenCreate(g.get(), red, 1, 0), VELK_ERROR_IO);
    EXPECT_EQ(BR_Graphics_FontCreate(g.get(), "", 12, 0, 0), VELK_ERROR_IO);
    EXPECT_EQ(BR_Graphics_Finish(g.get()), VELK_ERROR_IO);
    EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "Unable to create surface"));
  }
  {
    // An impossible size is refused before any surface is made.
    Graphics g(BR_GraphicsCairo_Png_new(dir.file("neg.png").c_str(), -5, 10));
    EXPECT_EQ(BR_Graphics_PenCreate(g.get(), red, 1, 0), VELK_ERROR_INVALID);
    EXPECT_EQ(BR_Graphics_Finish(g.get()), VELK_ERROR_INVALID);
  }
}
