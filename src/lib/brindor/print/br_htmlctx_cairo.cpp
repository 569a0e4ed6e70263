// The cairo owner of the HTML layout context: private data attached to the context (the
// surface, its drawing context and the font cache), the five callbacks and painting.
#include <print/br_htmlctx_cairo.h>

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo.h>
#include <string.h>
#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <velkano/outfile.h>
#include <velkano/regular_file.h>

namespace {

struct BR_HTMLCTX_CAIRO {
  // The output, written beside its target and put in its place only by a finish without
  // failure: a failed print-out leaves the target as it was.
  VELK_OUTFILE *file = nullptr;
  bool writeFailed = false;
  bool drawFailed = false;  // cairo refused a drawing step (its context is in an error state)
  cairo_surface_t *surface = nullptr;
  cairo_t *context = nullptr;
  HTML_FONT_LIST *fontList = nullptr;
};

uint32_t cairoKey() {
  static const uint32_t key = VELK_Inherit_MakeId("BR_HTMLCTX_CAIRO");
  return key;
}

uint32_t surfaceKey() {
  static const uint32_t key = VELK_Inherit_MakeId("cairo_surface_t");
  return key;
}

void freeData(void *, void *data) {
  auto *xc = static_cast<BR_HTMLCTX_CAIRO *>(data);
  if (xc->context) cairo_destroy(xc->context);
  if (xc->surface) cairo_surface_destroy(xc->surface);
  VELK_OutFile_free(xc->file);
  HtmlFont_List_free(xc->fontList);
  delete xc;
}

void freeImageSurface(void *, void *data) { cairo_surface_destroy(static_cast<cairo_surface_t *>(data)); }

BR_HTMLCTX_CAIRO *privateData(VELK_XML_CONTEXT *ctx) {
  VELK_ASSERT(ctx);
  auto *xc = static_cast<BR_HTMLCTX_CAIRO *>(
      VELK_Inherit_FindData(VELK_XML_CONTEXT__INHERIT_GETLIST(ctx), cairoKey(), 0));
  VELK_ASSERT(xc);
  VELK_ASSERT(xc->fontList);
  return xc;
}

// Pictures larger than this a side are not loaded (as in the GUI's HTML views): decoded,
// one costs four bytes a pixel.
constexpr uint32_t kMaxImageSide = 4096;

// text as cairo takes it: valid UTF-8, every byte that starts no valid character (a
// Latin-1 "ß") shown as U+FFFD. Cairo refuses invalid UTF-8 by putting its context into an
// error state that blanks everything drawn afterwards.
std::string drawableText(const char *text) {
  std::string out;
  if (!text) return out;
  const auto *p = reinterpret_cast<const unsigned char *>(text);
  while (*p) {
    const unsigned char c = *p;
    int len = 0;
    uint32_t cp = 0, least = 0;
    if (c < 0x80) {
      out += static_cast<char>(c);
      p++;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      len = 2, cp = c & 0x1F, least = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3, cp = c & 0x0F, least = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4, cp = c & 0x07, least = 0x10000;
    }
    int i = 1;
    for (; len && i < len && (p[i] & 0xC0) == 0x80; i++) cp = (cp << 6) | (p[i] & 0x3F);
    if (len == 0 || i < len || cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out += "\xEF\xBF\xBD";
      p++;
      continue;
    }
    out.append(reinterpret_cast<const char *>(p), static_cast<size_t>(len));
    p += len;
  }
  return out;
}

// Notes a drawing step cairo refused (its drawing context or surface is in an error
// state); the file is then reported as failed.
void checkDrawn(BR_HTMLCTX_CAIRO *xc) {
  cairo_status_t status = cairo_status(xc->context);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(xc->surface);
  if (status != CAIRO_STATUS_SUCCESS && !xc->drawFailed) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Could not draw the print-out: %s", cairo_status_to_string(status));
    xc->drawFailed = true;
  }
}

// Width and height of an open PNG file's picture from its header, without decoding it; the
// file is left at its start → false when the file is no PNG.
bool pngSize(FILE *file, uint32_t &width, uint32_t &height) {
  unsigned char head[24];
  const bool read = fread(head, 1, sizeof(head), file) == sizeof(head);
  rewind(file);
  if (!read) return false;
  static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (memcmp(head, signature, sizeof(signature)) != 0 || memcmp(head + 12, "IHDR", 4) != 0) return false;
  auto be32 = [&](int at) {
    return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) | (uint32_t{head[at + 2]} << 8) | head[at + 3];
  };
  width = be32(16);
  height = be32(20);
  return true;
}

// cairo's reader of a PNG stream from an open file.
cairo_status_t readFromFile(void *closure, unsigned char *data, unsigned int length) {
  return fread(data, 1, length, static_cast<FILE *>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                         : CAIRO_STATUS_READ_ERROR;
}

void selectFont(BR_HTMLCTX_CAIRO *xc, const HTML_FONT *font) {
  const uint32_t flags = HtmlFont_GetFontFlags(font);
  cairo_select_font_face(xc->context, HtmlFont_GetFontName(font),
                         (flags & HTML_FONT_FLAGS_ITALIC) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         (flags & HTML_FONT_FLAGS_STRONG) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(xc->context, static_cast<double>(HtmlFont_GetFontSize(font)));
}

using SurfaceCreateFn = cairo_surface_t *(*)(cairo_write_func_t, void *, double, double);

cairo_status_t writeToFile(void *closure, const unsigned char *data, unsigned int length) {
  auto *xc = static_cast<BR_HTMLCTX_CAIRO *>(closure);
  if (VELK_OutFile_Write(xc->file, data, length) != 0) {
    xc->writeFailed = true;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

VELK_XML_CONTEXT *newContext(uint32_t flags, const char *fileName, double width, double height,
                             SurfaceCreateFn create, bool pdf) {
  // Words wider than their line or column are broken, so that nothing runs off the page.
  velk::XmlContextPtr ctx(HtmlCtx_new(flags | HTMLCTX_FLAGS_BREAK_WORDS));
  auto *xc = new BR_HTMLCTX_CAIRO;
  xc->fontList = HtmlFont_List_new();
  VELK_XML_CONTEXT__INHERIT_SETDATA(ctx.get(), "BR_HTMLCTX_CAIRO", cairoKey(), xc, freeData);

  xc->file = fileName ? VELK_OutFile_Open(fileName) : nullptr;
  if (!xc->file) return nullptr;
  xc->surface = create(writeToFile, xc, width, height);
  if (cairo_surface_status(xc->surface) != CAIRO_STATUS_SUCCESS) return nullptr;
  xc->context = cairo_create(xc->surface);
  if (cairo_status(xc->context) != CAIRO_STATUS_SUCCESS) return nullptr;

  HtmlCtx_SetGetTextWidthFn(ctx.get(), BR_HtmlCtxCairo_GetTextWidth);
  HtmlCtx_SetGetTextHeightFn(ctx.get(), BR_HtmlCtxCairo_GetTextHeight);
  HtmlCtx_SetGetColorFromNameFn(ctx.get(), BR_HtmlCtxCairo_GetColorFromName);
  HtmlCtx_SetGetFontFn(ctx.get(), BR_HtmlCtxCairo_GetFont);
  if (pdf) {
    HtmlCtx_SetGetImageFn(ctx.get(), BR_HtmlCtxCairo_GetImage);
    HtmlCtx_SetResolutionX(ctx.get(), 300);
    HtmlCtx_SetResolutionY(ctx.get(), 300);
  }

  HTML_PROPS *props = HtmlProps_new();
  HtmlProps_SetFont(props, BR_HtmlCtxCairo_GetFont(ctx.get(), "", 48, 0));
  HtmlProps_SetForegroundColor(props, 0x000000);
  HtmlProps_SetBackgroundColor(props, 0xFFFFFF);
  HtmlCtx_SetStandardProps(ctx.get(), props);
  HtmlProps_free(props);
  return ctx.release();
}

// The part of a layout painted: words and images whose top lies in [top, end) of the
// layout, drawn moved up by top below originY.
struct PaintWindow {
  long originY, top, end;
};

// Paints o and its children; x is on the page, y counted from the layout's top.
void paintObject(VELK_XML_CONTEXT *ctx, BR_HTMLCTX_CAIRO *xc, const HTML_OBJECT *o, long x, long y,
                 const PaintWindow &window) {
  x += HtmlObject_GetX(o);
  y += HtmlObject_GetY(o);
  const int type = HtmlObject_GetObjectType(o);
  const bool shown = y >= window.top && y < window.end;
  const double drawY = static_cast<double>(window.originY + y - window.top);
  if (type == HtmlObjectType_Word && shown) {
    const HTML_PROPS *props = HtmlObject_GetProperties(o);
    selectFont(xc, HtmlProps_GetFont(props));
    cairo_font_extents_t extents;
    cairo_font_extents(xc->context, &extents);
    const int ascent = static_cast<int>(extents.ascent);
    int32_t color = HtmlProps_GetForegroundColor(props);
    if (color == -1) color = HtmlProps_GetForegroundColor(HtmlCtx_GetStandardProps(ctx));
    cairo_set_source_rgb(xc->context, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                         (color & 0xFF) / 255.0);
    cairo_move_to(xc->context, static_cast<double>(x), drawY + ascent);
    cairo_show_text(xc->context, drawableText(HtmlObject_GetText(o)).c_str());
    checkDrawn(xc);
  } else if (type == HtmlObjectType_Image && shown) {
    HTML_IMAGE *image = HtmlObject_Image_GetImage(o);
    auto *surface = image ? static_cast<cairo_surface_t *>(VELK_Inherit_FindData(
                                HTML_IMAGE__INHERIT_GETLIST(image), surfaceKey(), 0))
                          : nullptr;
    if (surface) {
      cairo_set_source_surface(xc->context, surface, static_cast<double>(x), drawY);
      cairo_paint(xc->context);
      checkDrawn(xc);
    }
  }
  for (const HTML_OBJECT *c = HtmlObject_Tree_GetFirstChild(o); c; c = HtmlObject_Tree_GetNext(c))
    paintObject(ctx, xc, c, x, y, window);
}

// A word or image of a layout: its vertical extent [top, bottom) and its right edge.
struct Piece {
  long top, bottom, right;
};

// Collects every word and image of the layout.
void collectPieces(const HTML_OBJECT *o, long x, long y, std::vector<Piece> &pieces) {
  x += HtmlObject_GetX(o);
  y += HtmlObject_GetY(o);
  const int type = HtmlObject_GetObjectType(o);
  if (type == HtmlObjectType_Word || type == HtmlObjectType_Image)
    pieces.push_back(Piece{y, y + HtmlObject_GetHeight(o), x + HtmlObject_GetWidth(o)});
  for (const HTML_OBJECT *c = HtmlObject_Tree_GetFirstChild(o); c; c = HtmlObject_Tree_GetNext(c))
    collectPieces(c, x, y, pieces);
}

std::vector<Piece> piecesOf(VELK_XML_CONTEXT *ctx) {
  std::vector<Piece> pieces;
  if (const HTML_OBJECT *root = HtmlCtx_GetRootObject(ctx)) collectPieces(root, 0, 0, pieces);
  return pieces;
}

}  // namespace

VELK_XML_CONTEXT *BR_HtmlCtxCairo_Pdf_new(uint32_t flags, const char *fileName, double width,
                                          double height) {
  return newContext(flags, fileName, width, height, cairo_pdf_surface_create_for_stream, true);
}

VELK_XML_CONTEXT *BR_HtmlCtxCairo_Ps_new(uint32_t flags, const char *fileName, double width,
                                         double height) {
  return newContext(flags, fileName, width, height, cairo_ps_surface_create_for_stream, false);
}

void BR_HtmlCtxCairo_SetFontSize(VELK_XML_CONTEXT *ctx, int size) {
  HTML_PROPS *props = HtmlCtx_GetStandardProps(ctx);
  VELK_ASSERT(props);
  HtmlProps_SetFont(props, BR_HtmlCtxCairo_GetFont(ctx, "", size, 0));
}

void BR_HtmlCtxCairo_SetResolution(VELK_XML_CONTEXT *ctx, double unitsPerInch) {
  BR_HTMLCTX_CAIRO *xc = privateData(ctx);
  VELK_ASSERT(unitsPerInch > 0);
  cairo_identity_matrix(xc->context);
  cairo_scale(xc->context, 72.0 / unitsPerInch, 72.0 / unitsPerInch);
  HtmlCtx_SetResolutionX(ctx, static_cast<int>(unitsPerInch));
  HtmlCtx_SetResolutionY(ctx, static_cast<int>(unitsPerInch));
}

int BR_HtmlCtxCairo_Paint(VELK_XML_CONTEXT *ctx, int x, int y) {
  BR_HTMLCTX_CAIRO *xc = privateData(ctx);
  const HTML_OBJECT *root = HtmlCtx_GetRootObject(ctx);
  if (root) paintObject(ctx, xc, root, x, 0, PaintWindow{y, 0, INT_MAX});
  return xc->drawFailed ? VELK_ERROR_IO : 0;
}

int BR_HtmlCtxCairo_PaintPart(VELK_XML_CONTEXT *ctx, int x, int y, int width, int height, int top, int end) {
  BR_HTMLCTX_CAIRO *xc = privateData(ctx);
  const HTML_OBJECT *root = HtmlCtx_GetRootObject(ctx);
  if (!root) return xc->drawFailed ? VELK_ERROR_IO : 0;
  cairo_save(xc->context);
  cairo_rectangle(xc->context, x, y, width, height);
  cairo_clip(xc->context);
  paintObject(ctx, xc, root, x, 0, PaintWindow{y, top, end});
  cairo_restore(xc->context);
  checkDrawn(xc);
  return xc->drawFailed ? VELK_ERROR_IO : 0;
}

void BR_HtmlCtxCairo_PartExtent(VELK_XML_CONTEXT *ctx, int top, int end, int *width, int *height) {
  long right = 0, bottom = top;
  for (const Piece &piece : piecesOf(ctx)) {
    if (piece.top < top || piece.top >= end) continue;
    right = std::max(right, piece.right);
    bottom = std::max(bottom, piece.bottom);
  }
  *width = static_cast<int>(std::min<long>(right, INT_MAX));
  *height = static_cast<int>(std::min<long>(bottom - top, INT_MAX));
}

int BR_HtmlCtxCairo_NextCut(VELK_XML_CONTEXT *ctx, int top, int height) {
  const long limit = static_cast<long>(top) + height;
  std::vector<Piece> pieces = piecesOf(ctx);
  std::sort(pieces.begin(), pieces.end(), [](const Piece &a, const Piece &b) { return a.top < b.top; });
  // Pieces that overlap form one stretch no cut may go through; the cut is the limit when it
  // lies in no stretch, else the top of the stretch around it when that lies below top.
  for (size_t i = 0; i < pieces.size();) {
    const long start = pieces[i].top;
    long end = pieces[i].bottom;
    for (i++; i < pieces.size() && pieces[i].top < end; i++) end = std::max(end, pieces[i].bottom);
    if (start >= limit) break;
    if (limit < end) return static_cast<int>(start > top ? start : limit);
  }
  return static_cast<int>(limit);
}

void BR_HtmlCtxCairo_EndPage(VELK_XML_CONTEXT *ctx) {
  BR_HTMLCTX_CAIRO *xc = privateData(ctx);
  cairo_surface_show_page(xc->surface);
  checkDrawn(xc);
}

int BR_HtmlCtxCairo_Finish(VELK_XML_CONTEXT *ctx) {
  BR_HTMLCTX_CAIRO *xc = privateData(ctx);
  checkDrawn(xc);
  cairo_surface_finish(xc->surface);
  const cairo_status_t status = cairo_surface_status(xc->surface);
  const bool failed = status != CAIRO_STATUS_SUCCESS || xc->writeFailed;
  if (failed) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Could not write the print file: %s", cairo_status_to_string(status));
    return VELK_ERROR_IO;
  }
  if (xc->drawFailed) return VELK_ERROR_IO;
  if (VELK_OutFile_Commit(xc->file) != 0) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Could not put the print file in its place");
    return VELK_ERROR_IO;
  }
  return 0;
}

int BR_HtmlCtxCairo_GetTextWidth(VELK_XML_CONTEXT *ctx, HTML_FONT *font, const char *text) {
  BR_HTMLCTX_CAIRO *xc = privateData(ctx);
  selectFont(xc, font);
  cairo_text_extents_t extents;
  cairo_text_extents(xc->context, drawableText(text).c_str(), &extents);
  return static_cast<int>(extents.width);
}

int BR_HtmlCtxCairo_GetTextHeight(VELK_XML_CONTEXT *ctx, HTML_FONT *font, const char *text) {
  BR_HTMLCTX_CAIRO *xc = privateData(ctx);
  selectFont(xc, font);
  cairo_text_extents_t extents;
  cairo_text_extents(xc->context, drawableText(text).c_str(), &extents);
  return static_cast<int>(extents.height);
}

uint32_t BR_HtmlCtxCairo_GetColorFromName(VELK_XML_CONTEXT *, const char *name) {
  static const struct {
    const char *name;
    uint32_t value;
  } colors[] = {{"black", 0x000000}, {"red", 0xFF0000}, {"green", 0x00FF00}, {"blue", 0x0000FF},
                {"white", 0xFFFFFF}};
  if (name)
    for (const auto &c : colors)
      if (strcasecmp(name, c.name) == 0) return c.value;
  return 0xFFFFFF;
}

HTML_FONT *BR_HtmlCtxCairo_GetFont(VELK_XML_CONTEXT *ctx, const char *fontName, int fontSize,
                                   uint32_t fontFlags) {
  BR_HTMLCTX_CAIRO *xc = privateData(ctx);
  const char *name = fontName ? fontName : "";
  for (HTML_FONT *f = HtmlFont_List_First(xc->fontList); f; f = HtmlFont_List_Next(f)) {
    const char *cached = HtmlFont_GetFontName(f);
    if (*cached && HtmlFont_GetFontSize(f) == fontSize && HtmlFont_GetFontFlags(f) == fontFlags &&
        strcasecmp(cached, name) == 0)
      return f;
  }
  HTML_FONT *font = HtmlFont_new();
  HtmlFont_SetFontName(font, name);
  HtmlFont_SetFontSize(font, fontSize);
  HtmlFont_SetFontFlags(font, fontFlags);
  HtmlFont_List_Add(font, xc->fontList);
  return font;
}

HTML_IMAGE *BR_HtmlCtxCairo_GetImage(VELK_XML_CONTEXT *ctx, const char *imageName) {
  if (!HtmlCtx_GetMediaPaths(ctx)) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "No media paths in dialog");
    return nullptr;
  }
  velk::BufferPtr path = velk::newBuffer(256);
  const int rv = HtmlCtx_FindImageFile(ctx, imageName, path.get());
  if (rv < 0) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Unable to find the image file [%s] (%d)", imageName, rv);
    return nullptr;
  }
  const char *fullPath = VELK_Buffer_GetStart(path.get());
  VELK_LOG_DEBUG(VELK_LOGDOMAIN, "Loading [%s]", fullPath);
  // The picture is read from the one file opened here: a name that is no regular file (a
  // pipe would block the print-out for ever) or no PNG stops here.
  velk::FilePtr file(VELK_RegularFile_OpenForReading(fullPath));
  uint32_t width = 0, height = 0;
  if (!file || !pngSize(file.get(), width, height)) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Picture [%s] is no readable PNG file, not shown", fullPath);
    return nullptr;
  }
  if (width > kMaxImageSide || height > kMaxImageSide) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Picture [%s] of %u x %u pixels is larger than %u a side, not shown", fullPath,
                   width, height, kMaxImageSide);
    return nullptr;
  }
  cairo_surface_t *surface = cairo_image_surface_create_from_png_stream(readFromFile, file.get());
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Could not load icon [%s]", fullPath);
    return nullptr;
  }
  HTML_IMAGE *image = HtmlImage_new();
  HtmlImage_SetImageName(image, fullPath);
  HtmlImage_SetWidth(image, cairo_image_surface_get_width(surface));
  HtmlImage_SetHeight(image, cairo_image_surface_get_height(surface));
  HTML_IMAGE__INHERIT_SETDATA(image, "cairo_surface_t", surfaceKey(), surface, freeImageSurface);
  return image;
}
