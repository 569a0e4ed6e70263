// The cairo back ends: one set of operations over a PDF, PostScript or image surface.
#include <graphics/br_graphics_cairo.h>

#include <graphics/br_graphics_font.h>
#include <graphics/br_graphics_pen.h>
#include <graphics/br_graphics_png.h>

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <velkano/error.h>
#include <velkano/hugeblock.h>
#include <velkano/init.h>
#include <velkano/logger.h>

#include "engine/be_engine_p.h"

namespace {

// Private data of a cairo graphics object.
struct CairoData {
  std::string fileName;
  bool hasFileName = false;
  cairo_surface_t *surface = nullptr;
  cairo_t *context = nullptr;
  BR_GRAPHICS_FONT_LIST *fonts = nullptr;
  BR_GRAPHICS_PEN_LIST *pens = nullptr;
  int lastFontId = 0;
  int lastPenId = 0;
  bool writesPng = false;
  // Lines of one pen are collected into one path and stroked together when another operation
  // comes or the path is full; stroking each line by itself costs more.
  int strokingPen = 0;
  int strokingLines = 0;
  // The font set on the context; selecting it again is skipped (ids are never reused).
  int selectedFont = 0;
};

// Strokes the lines collected so far.
void flushLines(CairoData *d) {
  if (d->strokingPen != 0) {
    cairo_stroke(d->context);
    d->strokingPen = 0;
    d->strokingLines = 0;
  }
}

// Lines stroked together at most: short paths stroke fastest on image surfaces, and PDF wants
// few strokes; 16 serves both (measured with bench/graph).
constexpr int linesPerStroke = 16;

const char *const keyName = "BR_GRAPHICS_CAIRO";

uint32_t dataKey() {
  static const uint32_t key = VELK_Inherit_MakeId(keyName);
  return key;
}

void releaseData(void *baseData, void *data) {
  (void)baseData;
  CairoData *d = static_cast<CairoData *>(data);
  if (d->context) {
    flushLines(d);
    cairo_destroy(d->context);
  }
  if (d->surface)
    cairo_surface_destroy(d->surface);
  BR_Graphics_Font_List_free(d->fonts);
  BR_Graphics_Pen_List_free(d->pens);
  delete d;
}

CairoData *dataOf(BR_GRAPHICS *g) {
  CairoData *d = static_cast<CairoData *>(BR_Graphics_FindBackendData(g, dataKey()));
  VELK_ASSERT(d);
  return d;
}

// 0 when the object can be drawn on (with a context when needContext), else the reason:
// VELK_ERROR_INVALID without surface or context, VELK_ERROR_IO when cairo reports an error.
int checkUsable(const CairoData *d, bool needContext) {
  if (d->surface == nullptr) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "No surface created");
    return VELK_ERROR_INVALID;
  }
  cairo_status_t status = cairo_surface_status(d->surface);
  if (status == CAIRO_STATUS_SUCCESS && needContext) {
    if (d->context == nullptr) {
      VELK_LOG_NOTICE(BE_LOGDOMAIN, "Graphics context not active");
      return VELK_ERROR_INVALID;
    }
    status = cairo_status(d->context);
  }
  if (status != CAIRO_STATUS_SUCCESS) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Cairo Status: %d (%s)", static_cast<int>(status),
                   cairo_status_to_string(status));
    return VELK_ERROR_IO;
  }
  return 0;
}

BR_GRAPHICS_PEN *findPen(const CairoData *d, int penId) {
  BR_GRAPHICS_PEN *pen = BR_Graphics_Pen_List_GetById(d->pens, static_cast<uint32_t>(penId));
  if (pen == nullptr)
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Pen %d not found", penId);
  return pen;
}

BR_GRAPHICS_FONT *findFont(const CairoData *d, int fontId) {
  BR_GRAPHICS_FONT *font = BR_Graphics_Font_List_GetById(d->fonts, static_cast<uint32_t>(fontId));
  if (font == nullptr)
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Font %d not found", fontId);
  return font;
}

// On and off lengths of the dash types 1 to 5.
constexpr int dashPatterns[][2] = {{1, 1}, {1, 2}, {1, 5}, {1, 10}, {10, 2}};

// The dash type's pattern, or nullptr for a solid line.
const int *dashPattern(int dashType) { return dashType >= 1 && dashType <= 5 ? dashPatterns[dashType - 1] : nullptr; }

// Colour, line width and dash of a pen; dashes only where the operation draws them.
void applyPen(cairo_t *cr, const BR_GRAPHICS_PEN *pen, bool withDash) {
  uint32_t c = BR_Graphics_Pen_GetFrontColour(pen);
  cairo_set_source_rgb(cr, (c >> 24) / 255.0, ((c >> 16) & 0xff) / 255.0,
                       ((c >> 8) & 0xff) / 255.0);
  cairo_set_line_width(cr, BR_Graphics_Pen_GetLineWidth(pen));
  if (const int *pattern = withDash ? dashPattern(BR_Graphics_Pen_GetDashType(pen)) : nullptr) {
    const double lengths[2] = {static_cast<double>(pattern[0]), static_cast<double>(pattern[1])};
    cairo_set_dash(cr, lengths, 2, 0.0);
  } else {
    cairo_set_dash(cr, nullptr, 0, 0.0);
  }
}

// 0x00RRGGBB blended over a pixel at half coverage, as cairo's image compositor blends an opaque
// colour into an RGB24 picture (two channels at a time, its rounding).
uint32_t blendHalf(uint32_t colour, uint32_t pixel) {
  constexpr uint32_t coverage = 128;
  auto times = [](uint32_t channels, uint32_t a) {
    uint32_t t = (channels & 0xff00ff) * a + 0x7f007f;
    return ((t + ((t >> 8) & 0xff00ff)) >> 8) & 0xff00ff;
  };
  auto plus = [](uint32_t a, uint32_t b) {
    uint32_t t = a + b;
    t |= 0x01000100 - ((t >> 8) & 0xff00ff);
    return t & 0xff00ff;
  };
  return plus(times(colour, coverage), times(pixel, 255 - coverage)) |
         plus(times(colour >> 8, coverage), times(pixel >> 8, 255 - coverage)) << 8;
}

// A dashed line one unit wide along a row or column of a picture, written straight into its
// pixels: cairo strokes such a line as one box per dash, which costs far more than the pixels
// (a graph's grid lines took half of its drawing). The pixels are those cairo gives the line
// stroked by itself: it straddles two rows (or columns) of pixels at half coverage, and its dashes
// start at its first end. Any other line, or one not wholly inside the picture, is left to cairo
// (false).
bool drawDashedHairline(CairoData *d, const BR_GRAPHICS_PEN *pen, int x1, int y1, int x2, int y2) {
  const int *pattern = dashPattern(BR_Graphics_Pen_GetDashType(pen));
  if (!d->writesPng || pattern == nullptr || BR_Graphics_Pen_GetLineWidth(pen) != 1 || (x1 == x2) == (y1 == y2))
    return false;
  const bool vertical = x1 == x2;
  const int across = vertical ? x1 : y1, from = vertical ? y1 : x1, to = vertical ? y2 : x2;
  const int acrossEnd = vertical ? cairo_image_surface_get_width(d->surface) : cairo_image_surface_get_height(d->surface);
  const int alongEnd = vertical ? cairo_image_surface_get_height(d->surface) : cairo_image_surface_get_width(d->surface);
  if (across < 1 || across >= acrossEnd || std::min(from, to) < 0 || std::max(from, to) > alongEnd)
    return false;
  flushLines(d);
  cairo_surface_flush(d->surface);
  unsigned char *data = cairo_image_surface_get_data(d->surface);
  const size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(d->surface));
  const uint32_t colour = BR_Graphics_Pen_GetFrontColour(pen) >> 8;
  const int period = pattern[0] + pattern[1], length = std::abs(to - from);
  // Most of a grid line lies on one background colour: its blend is reused.
  bool blended = false;
  uint32_t under = 0, over = 0;
  for (int t = 0; t < length; t++) {
    if (t % period >= pattern[0])
      continue;
    const int along = to > from ? from + t : from - t - 1;
    for (int side = across - 1; side <= across; side++) {
      const int x = vertical ? side : along, y = vertical ? along : side;
      uint32_t *p = reinterpret_cast<uint32_t *>(data + static_cast<size_t>(y) * stride) + x;
      if (!blended || *p != under) {
        blended = true;
        under = *p;
        over = blendHalf(colour, under);
      }
      *p = over;
    }
  }
  cairo_surface_mark_dirty(d->surface);
  return true;
}

void selectFont(CairoData *d, const BR_GRAPHICS_FONT *font) {
  int id = static_cast<int>(BR_Graphics_Font_GetId(font));
  if (d->selectedFont == id)
    return;
  d->selectedFont = id;
  cairo_t *cr = d->context;
  const char *name = BR_Graphics_Font_GetFontName(font);
  cairo_select_font_face(cr, name ? name : "",
                         BR_Graphics_Font_GetFontSlant(font) == 1 ? CAIRO_FONT_SLANT_ITALIC
                                                                  : CAIRO_FONT_SLANT_NORMAL,
                         BR_Graphics_Font_GetFontWeight(font) == 1 ? CAIRO_FONT_WEIGHT_BOLD
                                                                   : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, BR_Graphics_Font_GetFontSize(font));
}

// The result of a drawing call: VELK_ERROR_IO when cairo failed while drawing.
int drawResult(const CairoData *d) { return checkUsable(d, true); }

int BR_GraphicsCairo_PenCreate(BR_GRAPHICS *g, uint32_t frontColour, int lineWidth, int dashType) {
  CairoData *d = dataOf(g);
  if (int rv = checkUsable(d, false))
    return rv;
  BR_GRAPHICS_PEN *pen = BR_Graphics_Pen_new();
  BR_Graphics_Pen_SetId(pen, static_cast<uint32_t>(++d->lastPenId));
  BR_Graphics_Pen_SetFrontColour(pen, frontColour);
  BR_Graphics_Pen_SetLineWidth(pen, lineWidth);
  BR_Graphics_Pen_SetDashType(pen, dashType);
  BR_Graphics_Pen_List_Add(pen, d->pens);
  return d->lastPenId;
}

// The object's data and one of its pens or fonts, when the object can be drawn on (with a context
// when needContext) → 0, or the reason it cannot, or VELK_ERROR_NOT_FOUND without the record.
template <typename T>
int usableRecord(BR_GRAPHICS *g, int id, T *(*find)(const CairoData *, int), bool needContext, CairoData **d,
                 T **record) {
  *d = dataOf(g);
  if (int rv = checkUsable(*d, needContext))
    return rv;
  *record = find(*d, id);
  return *record ? 0 : VELK_ERROR_NOT_FOUND;
}

// Releases a pen or font handed out earlier: unlinks and frees it; 0 or the failure.
template <typename T>
int releaseRecord(BR_GRAPHICS *g, int id, T *(*find)(const CairoData *, int), void (*unlink)(T *),
                  void (*freeFn)(T *)) {
  CairoData *d;
  T *record;
  if (int rv = usableRecord(g, id, find, false, &d, &record))
    return rv;
  unlink(record);
  freeFn(record);
  return 0;
}

int BR_GraphicsCairo_PenRelease(BR_GRAPHICS *g, int penId) {
  return releaseRecord(g, penId, findPen, BR_Graphics_Pen_List_Del, BR_Graphics_Pen_free);
}

// Shared start of the drawing operations: the object is drawable and the pen exists.
int penForDrawing(BR_GRAPHICS *g, int penId, CairoData **d, BR_GRAPHICS_PEN **pen) {
  return usableRecord(g, penId, findPen, true, d, pen);
}

int BR_GraphicsCairo_DrawLine(BR_GRAPHICS *g, int penId, int x1, int y1, int x2, int y2) {
  CairoData *d;
  BR_GRAPHICS_PEN *pen;
  if (int rv = penForDrawing(g, penId, &d, &pen))
    return rv;
  if (drawDashedHairline(d, pen, x1, y1, x2, y2))
    return drawResult(d);
  if (d->strokingPen != penId || d->strokingLines >= linesPerStroke) {
    flushLines(d);
    applyPen(d->context, pen, true);
    d->strokingPen = penId;
  }
  cairo_move_to(d->context, x1, y1);
  cairo_line_to(d->context, x2, y2);
  d->strokingLines++;
  return drawResult(d);
}

int drawRectangle(BR_GRAPHICS *g, int penId, int x, int y, int width, int height, bool filled) {
  CairoData *d;
  BR_GRAPHICS_PEN *pen;
  if (int rv = penForDrawing(g, penId, &d, &pen))
    return rv;
  flushLines(d);
  applyPen(d->context, pen, false);
  cairo_rectangle(d->context, x, y, width, height);
  if (filled) {
    cairo_stroke_preserve(d->context);
    cairo_fill(d->context);
  } else {
    cairo_stroke(d->context);
  }
  return drawResult(d);
}

int BR_GraphicsCairo_DrawRect(BR_GRAPHICS *g, int penId, int x, int y, int width, int height) {
  return drawRectangle(g, penId, x, y, width, height, false);
}

int BR_GraphicsCairo_DrawFilledRect(BR_GRAPHICS *g, int penId, int x, int y, int width,
                                    int height) {
  return drawRectangle(g, penId, x, y, width, height, true);
}

int BR_GraphicsCairo_FontCreate(BR_GRAPHICS *g, const char *fontName, int fontSize, int fontSlant,
                                int fontWeight) {
  CairoData *d = dataOf(g);
  if (int rv = checkUsable(d, false))
    return rv;
  BR_GRAPHICS_FONT *font = BR_Graphics_Font_new();
  BR_Graphics_Font_SetId(font, static_cast<uint32_t>(++d->lastFontId));
  // No name means the default family, as an empty one does.
  BR_Graphics_Font_SetFontName(font, fontName ? fontName : "");
  BR_Graphics_Font_SetFontSize(font, fontSize);
  BR_Graphics_Font_SetFontSlant(font, fontSlant);
  BR_Graphics_Font_SetFontWeight(font, fontWeight);
  BR_Graphics_Font_List_Add(font, d->fonts);
  return d->lastFontId;
}

int BR_GraphicsCairo_FontRelease(BR_GRAPHICS *g, int fontId) {
  return releaseRecord(g, fontId, findFont, BR_Graphics_Font_List_Del, BR_Graphics_Font_free);
}

int BR_GraphicsCairo_DrawText(BR_GRAPHICS *g, int penId, int fontId, int direction, int x, int y,
                              const char *text) {
  (void)direction;  // text always runs horizontally
  CairoData *d;
  BR_GRAPHICS_PEN *pen;
  if (int rv = penForDrawing(g, penId, &d, &pen))
    return rv;
  BR_GRAPHICS_FONT *font;
  if (int rv = usableRecord(g, fontId, findFont, true, &d, &font))
    return rv;
  flushLines(d);
  applyPen(d->context, pen, false);
  selectFont(d, font);
  cairo_font_extents_t fe;
  cairo_font_extents(d->context, &fe);
  cairo_move_to(d->context, x, y + fe.ascent);
  cairo_show_text(d->context, text ? text : "");
  return drawResult(d);
}

// Inked extents of a text in a font; the result is 0 or a negative error.
int measure(BR_GRAPHICS *g, int fontId, const char *text, cairo_text_extents_t *te) {
  CairoData *d;
  BR_GRAPHICS_FONT *font;
  if (int rv = usableRecord(g, fontId, findFont, true, &d, &font))
    return rv;
  selectFont(d, font);
  cairo_text_extents(d->context, text ? text : "", te);
  return drawResult(d);
}

int BR_GraphicsCairo_GetTextWidth(BR_GRAPHICS *g, int fontId, const char *text) {
  cairo_text_extents_t te;
  int rv = measure(g, fontId, text, &te);
  return rv < 0 ? rv : static_cast<int>(te.width);
}

int BR_GraphicsCairo_GetTextHeight(BR_GRAPHICS *g, int fontId, const char *text) {
  cairo_text_extents_t te;
  int rv = measure(g, fontId, text, &te);
  return rv < 0 ? rv : static_cast<int>(te.height);
}

int BR_GraphicsCairo_Finish(BR_GRAPHICS *g) {
  CairoData *d = dataOf(g);
  if (int rv = checkUsable(d, true))
    return rv;
  flushLines(d);
  if (int rv = checkUsable(d, true))
    return rv;
  int result = 0;
  if (d->writesPng) {
    cairo_surface_flush(d->surface);
    cairo_status_t status =
        d->hasFileName ? brWriteSurfacePng(d->surface, d->fileName.c_str()) : CAIRO_STATUS_NULL_POINTER;
    if (status != CAIRO_STATUS_SUCCESS) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Cairo Status: %d (%s)", static_cast<int>(status),
                     cairo_status_to_string(status));
      result = VELK_ERROR_IO;
    }
  }
  cairo_surface_finish(d->surface);
  cairo_status_t status = cairo_surface_status(d->surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Cairo Status: %d (%s)", static_cast<int>(status),
                   cairo_status_to_string(status));
    result = VELK_ERROR_IO;
  }
  return result;
}

enum class SurfaceKind { None, Pdf, Ps, Png };

// The pixels of a picture, zeroed as cairo's own, in huge pages where the system gives them and
// made in one call: a fresh image whose pages are faulted in one by one as drawing first touches
// them (a page per row of a large picture) costs several times as much on a virtual machine.
struct PixelPages {
  void *block;
  size_t bytes;
};

void unmapPixels(void *data) {
  PixelPages *pages = static_cast<PixelPages *>(data);
  velk::releaseHugePageBlock(pages->block, pages->bytes);
  delete pages;
}

cairo_surface_t *newImageSurface(int width, int height) {
  static const cairo_user_data_key_t pagesKey{};
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
  if (stride <= 0)
    return cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(height);
  void *pixels = velk::reserveHugePageBlock(bytes);
  if (pixels == nullptr)
    return cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  velk::populatePages(pixels, bytes);
  PixelPages *pages = new PixelPages{pixels, bytes};
  cairo_surface_t *surface = cairo_image_surface_create_for_data(static_cast<unsigned char *>(pixels),
                                                                 CAIRO_FORMAT_RGB24, width, height, stride);
  if (cairo_surface_set_user_data(surface, &pagesKey, pages, unmapPixels) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    unmapPixels(pages);
    return cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  }
  return surface;
}

BR_GRAPHICS *newCairoGraphics(SurfaceKind kind, const char *fileName, int width, int height) {
  BR_GRAPHICS *g = BR_Graphics_new();
  CairoData *d = new CairoData;
  BR_Graphics_AttachBackendData(g, keyName, dataKey(), d, releaseData);
  d->fonts = BR_Graphics_Font_List_new();
  d->pens = BR_Graphics_Pen_List_new();
  if (fileName) {
    d->fileName = fileName;
    d->hasFileName = true;
  }
  // A picture without area is refused before any file is made: the object gets no surface.
  if (width < 1 || height < 1) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Invalid size %d x %d: both must be at least 1", width, height);
    kind = SurfaceKind::None;
  }
  switch (kind) {
  case SurfaceKind::None:
    break;
  case SurfaceKind::Pdf:
    d->surface = cairo_pdf_surface_create(fileName, width, height);
    break;
  case SurfaceKind::Ps:
    d->surface = cairo_ps_surface_create(fileName, width, height);
    break;
  case SurfaceKind::Png:
    d->writesPng = true;
    d->surface = newImageSurface(width, height);
    break;
  }
  // A surface in an error state is kept: every operation then reports the error.
  if (kind != SurfaceKind::None && (d->surface == nullptr || cairo_surface_status(d->surface) != CAIRO_STATUS_SUCCESS))
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Unable to create surface");
  if (d->surface) {
    d->context = cairo_create(d->surface);
    if (d->context == nullptr)
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Could not create cairo context");
  }
  BR_Graphics_SetPenCreateFn(g, BR_GraphicsCairo_PenCreate);
  BR_Graphics_SetPenReleaseFn(g, BR_GraphicsCairo_PenRelease);
  BR_Graphics_SetDrawLineFn(g, BR_GraphicsCairo_DrawLine);
  BR_Graphics_SetDrawRectFn(g, BR_GraphicsCairo_DrawRect);
  BR_Graphics_SetDrawFilledRectFn(g, BR_GraphicsCairo_DrawFilledRect);
  BR_Graphics_SetFontCreateFn(g, BR_GraphicsCairo_FontCreate);
  BR_Graphics_SetFontReleaseFn(g, BR_GraphicsCairo_FontRelease);
  BR_Graphics_SetDrawTextFn(g, BR_GraphicsCairo_DrawText);
  BR_Graphics_SetGetTextWidthFn(g, BR_GraphicsCairo_GetTextWidth);
  BR_Graphics_SetGetTextHeightFn(g, BR_GraphicsCairo_GetTextHeight);
  BR_Graphics_SetFinishFn(g, BR_GraphicsCairo_Finish);
  return g;
}

}  // namespace

BR_GRAPHICS *BR_GraphicsCairo_Pdf_new(const char *fileName, int width, int height) {
  return newCairoGraphics(SurfaceKind::Pdf, fileName, width, height);
}

BR_GRAPHICS *BR_GraphicsCairo_Ps_new(const char *fileName, int width, int height) {
  return newCairoGraphics(SurfaceKind::Ps, fileName, width, height);
}

BR_GRAPHICS *BR_GraphicsCairo_Png_new(const char *fileName, int width, int height) {
  return newCairoGraphics(SurfaceKind::Png, fileName, width, height);
}
