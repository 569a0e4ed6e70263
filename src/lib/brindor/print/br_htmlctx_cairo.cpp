// The cairo owner of the HTML layout context: private data attached to the context (the
// surface, its drawing context and the font cache), the five callbacks and painting.
#include <print/br_htmlctx_cairo.h>

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo.h>
#include <strings.h>

#include <cstdio>

#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/init.h>
#include <velkano/logger.h>

namespace {

struct BR_HTMLCTX_CAIRO {
  FILE *file = nullptr;  // the output, written through our own stream to see write errors
  bool writeFailed = false;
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
  if (xc->file) fclose(xc->file);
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
  if (fwrite(data, 1, length, xc->file) != length) {
    xc->writeFailed = true;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

VELK_XML_CONTEXT *newContext(uint32_t flags, const char *fileName, double width, double height,
                             SurfaceCreateFn create, bool pdf) {
  velk::XmlContextPtr ctx(HtmlCtx_new(flags));
  auto *xc = new BR_HTMLCTX_CAIRO;
  xc->fontList = HtmlFont_List_new();
  VELK_XML_CONTEXT__INHERIT_SETDATA(ctx.get(), "BR_HTMLCTX_CAIRO", cairoKey(), xc, freeData);

  xc->file = fileName ? fopen(fileName, "wb") : nullptr;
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

void paintObject(VELK_XML_CONTEXT *ctx, BR_HTMLCTX_CAIRO *xc, const HTML_OBJECT *o, int x, int y) {
  x += HtmlObject_GetX(o);
  y += HtmlObject_GetY(o);
  const int type = HtmlObject_GetObjectType(o);
  if (type == HtmlObjectType_Word) {
    const HTML_PROPS *props = HtmlObject_GetProperties(o);
    selectFont(xc, HtmlProps_GetFont(props));
    cairo_font_extents_t extents;
    cairo_font_extents(xc->context, &extents);
    const int ascent = static_cast<int>(extents.ascent);
    int32_t color = HtmlProps_GetForegroundColor(props);
    if (color == -1) color = HtmlProps_GetForegroundColor(HtmlCtx_GetStandardProps(ctx));
    cairo_set_source_rgb(xc->context, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                         (color & 0xFF) / 255.0);
    cairo_move_to(xc->context, x, y + ascent);
    cairo_show_text(xc->context, HtmlObject_GetText(o));
  } else if (type == HtmlObjectType_Image) {
    HTML_IMAGE *image = HtmlObject_Image_GetImage(o);
    auto *surface = image ? static_cast<cairo_surface_t *>(VELK_Inherit_FindData(
                                HTML_IMAGE__INHERIT_GETLIST(image), surfaceKey(), 0))
                          : nullptr;
    if (surface) {
      cairo_set_source_surface(xc->context, surface, x, y);
      cairo_paint(xc->context);
    }
  }
  for (const HTML_OBJECT *c = HtmlObject_Tree_GetFirstChild(o); c; c = HtmlObject_Tree_GetNext(c))
    paintObject(ctx, xc, c, x, y);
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

void BR_HtmlCtxCairo_Paint(VELK_XML_CONTEXT *ctx, int x, int y) {
  BR_HTMLCTX_CAIRO *xc = privateData(ctx);
  const HTML_OBJECT *root = HtmlCtx_GetRootObject(ctx);
  if (root) paintObject(ctx, xc, root, x, y);
}

void BR_HtmlCtxCairo_EndPage(VELK_XML_CONTEXT *ctx) { cairo_surface_show_page(privateData(ctx)->surface); }

int BR_HtmlCtxCairo_Finish(VELK_XML_CONTEXT *ctx) {
  BR_HTMLCTX_CAIRO *xc = privateData(ctx);
  cairo_surface_finish(xc->surface);
  const cairo_status_t status = cairo_surface_status(xc->surface);
  bool failed = status != CAIRO_STATUS_SUCCESS || xc->writeFailed;
  if (xc->file) {
    failed = fclose(xc->file) != 0 || failed;
    xc->file = nullptr;
  }
  if (failed) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Could not write the print file: %s", cairo_status_to_string(status));
    return VELK_ERROR_IO;
  }
  return 0;
}

int BR_HtmlCtxCairo_GetTextWidth(VELK_XML_CONTEXT *ctx, HTML_FONT *font, const char *text) {
  BR_HTMLCTX_CAIRO *xc = privateData(ctx);
  selectFont(xc, font);
  cairo_text_extents_t extents;
  cairo_text_extents(xc->context, text, &extents);
  return static_cast<int>(extents.width);
}

int BR_HtmlCtxCairo_GetTextHeight(VELK_XML_CONTEXT *ctx, HTML_FONT *font, const char *text) {
  BR_HTMLCTX_CAIRO *xc = privateData(ctx);
  selectFont(xc, font);
  cairo_text_extents_t extents;
  cairo_text_extents(xc->context, text, &extents);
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
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "here (%d)", rv);
    return nullptr;
  }
  const char *fullPath = VELK_Buffer_GetStart(path.get());
  VELK_LOG_DEBUG(VELK_LOGDOMAIN, "Loading [%s]", fullPath);
  cairo_surface_t *surface = cairo_image_surface_create_from_png(fullPath);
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

uint32_t BR_HtmlCtxCairo_GetFontCount(VELK_XML_CONTEXT *ctx) {
  return HtmlFont_List_GetCount(privateData(ctx)->fontList);
}
