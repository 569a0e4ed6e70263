#pragma once
// An owner of the utility library's HTML layout context on a cairo PDF or PostScript
// surface: it measures text with cairo's fonts, loads PNG images from the media folders,
// paints laid-out objects onto the current page, ends pages and completes the file.
#include <cstdint>

#include <velkano/html.h>

// A layout context writing fileName with pages of width x height points, or NULL when
// cairo cannot create the surface or its drawing context. The PDF context loads images
// (PNG files of at most 4096 pixels a side) and lays out at 300 units per inch; the
// PostScript one shows no images. Texts are drawn as UTF-8, bytes that are none shown as
// the replacement character; words wider than their line or column are broken.
VELK_XML_CONTEXT *BR_HtmlCtxCairo_Pdf_new(uint32_t flags, const char *fileName, double width,
                                          double height);
VELK_XML_CONTEXT *BR_HtmlCtxCairo_Ps_new(uint32_t flags, const char *fileName, double width,
                                         double height);

// The standard font becomes the default family at size, without flags.
void BR_HtmlCtxCairo_SetFontSize(VELK_XML_CONTEXT *ctx, int size);
// Drawing units become 1/unitsPerInch inch (the page size stays as given in points), and
// the layout converts point sizes at that resolution.
void BR_HtmlCtxCairo_SetResolution(VELK_XML_CONTEXT *ctx, double unitsPerInch);
// Paints the last layout with its origin at (x, y) of the current page → 0, or
// VELK_ERROR_IO once cairo refused a drawing step of the context.
int BR_HtmlCtxCairo_Paint(VELK_XML_CONTEXT *ctx, int x, int y);
// The same for the part of the layout from top to end (words and images whose top lies
// there), moved up by top (a text continued over pages), drawn only inside the box of width
// x height at (x, y).
int BR_HtmlCtxCairo_PaintPart(VELK_XML_CONTEXT *ctx, int x, int y, int width, int height, int top, int end);
// The room that part of the last layout needs: its rightmost edge and how far below top its
// lowest word or picture reaches.
void BR_HtmlCtxCairo_PartExtent(VELK_XML_CONTEXT *ctx, int top, int end, int *width, int *height);
// Where a page showing the last layout from top with room for height should end: the
// lowest point up to top + height that cuts through no word or image (top + height when
// there is none).
int BR_HtmlCtxCairo_NextCut(VELK_XML_CONTEXT *ctx, int top, int height);
// Ends the current page; painting continues on a new one.
void BR_HtmlCtxCairo_EndPage(VELK_XML_CONTEXT *ctx);
// Completes the file and puts it in place of the target → 0, or VELK_ERROR_IO when writing
// it or drawing on it failed (the target then stays as it was, as it does when the context
// is freed unfinished). Nothing may be drawn afterwards.
int BR_HtmlCtxCairo_Finish(VELK_XML_CONTEXT *ctx);

// The callbacks installed into the layout context.
int BR_HtmlCtxCairo_GetTextWidth(VELK_XML_CONTEXT *ctx, HTML_FONT *font, const char *text);
int BR_HtmlCtxCairo_GetTextHeight(VELK_XML_CONTEXT *ctx, HTML_FONT *font, const char *text);
uint32_t BR_HtmlCtxCairo_GetColorFromName(VELK_XML_CONTEXT *ctx, const char *name);
HTML_FONT *BR_HtmlCtxCairo_GetFont(VELK_XML_CONTEXT *ctx, const char *fontName, int fontSize,
                                   uint32_t fontFlags);
HTML_IMAGE *BR_HtmlCtxCairo_GetImage(VELK_XML_CONTEXT *ctx, const char *imageName);

