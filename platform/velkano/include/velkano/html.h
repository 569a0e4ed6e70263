#pragma once
// The HTML layout context: parses a small HTML dialect (see HTML.md beside this layer),
// breaks it into words, lines, tables and images and positions them within a width. It
// knows no output device; its owner answers callbacks for fonts, text sizes, colour
// names and images, then paints the laid-out object tree itself.
//
// The context is a VELK_XML_CONTEXT (reference-counted with VELK_XmlCtx_Attach and
// VELK_XmlCtx_free); owners attach their private data to it as keyed data.
#include <cstdint>

#include <velkano/inherit.h>
#include <velkano/xml.h>

typedef struct VELK_BUFFER VELK_BUFFER;
typedef struct VELK_STRINGLIST VELK_STRINGLIST;

typedef struct HTML_FONT HTML_FONT;
typedef struct HTML_FONT_LIST HTML_FONT_LIST;
typedef struct HTML_PROPS HTML_PROPS;
typedef struct HTML_IMAGE HTML_IMAGE;
typedef struct HTML_OBJECT HTML_OBJECT;

// Font flags.
#define HTML_FONT_FLAGS_STRONG 0x0001u
#define HTML_FONT_FLAGS_ITALIC 0x0002u

// Kinds of laid-out objects. Only words and images are painted; the others are
// containers that place their children.
enum {
  HtmlObjectType_Unknown = 0,
  HtmlObjectType_Box = 1,       // the root and every block (paragraph, heading, list item)
  HtmlObjectType_Word = 2,      // a run of text without blanks
  HtmlObjectType_Line = 3,      // one line of words and images
  HtmlObjectType_Table = 4,
  HtmlObjectType_TableRow = 5,
  HtmlObjectType_TableCell = 6,
  HtmlObjectType_List = 7,
  HtmlObjectType_ListItem = 8,
  HtmlObjectType_Image = 9
};

// ---- fonts: family name ("" = the owner's default), size in device units, flags.
// Reference-counted so that an owner's cache and properties can both hold one.
HTML_FONT *HtmlFont_new(void);
void HtmlFont_Attach(HTML_FONT *font);
void HtmlFont_free(HTML_FONT *font);
const char *HtmlFont_GetFontName(const HTML_FONT *font);
void HtmlFont_SetFontName(HTML_FONT *font, const char *name);
int HtmlFont_GetFontSize(const HTML_FONT *font);
void HtmlFont_SetFontSize(HTML_FONT *font, int size);
uint32_t HtmlFont_GetFontFlags(const HTML_FONT *font);
void HtmlFont_SetFontFlags(HTML_FONT *font, uint32_t flags);

// A list of fonts; a font sits in at most one list. Add takes over the caller's
// reference; freeing the list drops the reference of every font in it.
HTML_FONT_LIST *HtmlFont_List_new(void);
void HtmlFont_List_free(HTML_FONT_LIST *list);
void HtmlFont_List_Add(HTML_FONT *font, HTML_FONT_LIST *list);
HTML_FONT *HtmlFont_List_First(const HTML_FONT_LIST *list);
HTML_FONT *HtmlFont_List_Next(const HTML_FONT *font);
uint32_t HtmlFont_List_GetCount(const HTML_FONT_LIST *list);

// ---- properties of laid-out text: a font (held with a reference) and colours
// 0xRRGGBB, -1 meaning "not set". Reference-counted.
HTML_PROPS *HtmlProps_new(void);
HTML_PROPS *HtmlProps_dup(const HTML_PROPS *props);
void HtmlProps_Attach(HTML_PROPS *props);
void HtmlProps_free(HTML_PROPS *props);
HTML_FONT *HtmlProps_GetFont(const HTML_PROPS *props);
void HtmlProps_SetFont(HTML_PROPS *props, HTML_FONT *font);
int32_t HtmlProps_GetForegroundColor(const HTML_PROPS *props);
void HtmlProps_SetForegroundColor(HTML_PROPS *props, int32_t color);
void HtmlProps_SetBackgroundColor(HTML_PROPS *props, int32_t color);

// ---- images: name (the owner sets the full path), size in pixels and keyed data of
// the owner (released with the image). Reference-counted.
HTML_IMAGE *HtmlImage_new(void);
void HtmlImage_Attach(HTML_IMAGE *image);
void HtmlImage_free(HTML_IMAGE *image);
void HtmlImage_SetImageName(HTML_IMAGE *image, const char *name);
void HtmlImage_SetWidth(HTML_IMAGE *image, int width);
void HtmlImage_SetHeight(HTML_IMAGE *image, int height);
VELK_INHERIT_FUNCTION_DEFS(HTML_IMAGE);

// ---- laid-out objects, owned by the context until the next layout or its end.
int HtmlObject_GetObjectType(const HTML_OBJECT *o);
// Position relative to the parent object.
int HtmlObject_GetX(const HTML_OBJECT *o);
int HtmlObject_GetY(const HTML_OBJECT *o);
int HtmlObject_GetWidth(const HTML_OBJECT *o);
int HtmlObject_GetHeight(const HTML_OBJECT *o);
// Properties of a word or image (NULL for containers).
HTML_PROPS *HtmlObject_GetProperties(const HTML_OBJECT *o);
// Text of a word, NULL for other objects.
const char *HtmlObject_GetText(const HTML_OBJECT *o);
// Image of an image object, NULL for other objects.
HTML_IMAGE *HtmlObject_Image_GetImage(const HTML_OBJECT *o);
HTML_OBJECT *HtmlObject_Tree_GetFirstChild(const HTML_OBJECT *o);
HTML_OBJECT *HtmlObject_Tree_GetNext(const HTML_OBJECT *o);
HTML_OBJECT *HtmlObject_Tree_GetParent(const HTML_OBJECT *o);

// ---- owner callbacks
typedef int (*HTMLCTX_GET_TEXT_WIDTH_FN)(VELK_XML_CONTEXT *ctx, HTML_FONT *font, const char *s);
typedef int (*HTMLCTX_GET_TEXT_HEIGHT_FN)(VELK_XML_CONTEXT *ctx, HTML_FONT *font, const char *s);
typedef uint32_t (*HTMLCTX_GET_COLOR_FROM_NAME_FN)(VELK_XML_CONTEXT *ctx, const char *name);
// Returns a font owned by the owner's cache (the context adds its own reference).
typedef HTML_FONT *(*HTMLCTX_GET_FONT_FN)(VELK_XML_CONTEXT *ctx, const char *fontName,
                                          int fontSize, uint32_t fontFlags);
// Returns a new image (its reference passes to the context) or NULL.
typedef HTML_IMAGE *(*HTMLCTX_GET_IMAGE_FN)(VELK_XML_CONTEXT *ctx, const char *imageName);

// Flags of HtmlCtx_new (beside the XML context's own): a word wider than its line or
// table column is broken between two characters instead of running past it, and columns
// holding such words give up width before the others (print-outs).
#define HTMLCTX_FLAGS_BREAK_WORDS 0x10000u

// ---- the context
VELK_XML_CONTEXT *HtmlCtx_new(uint32_t flags);
// Each setter returns the callback it replaces.
HTMLCTX_GET_TEXT_WIDTH_FN HtmlCtx_SetGetTextWidthFn(VELK_XML_CONTEXT *ctx, HTMLCTX_GET_TEXT_WIDTH_FN f);
HTMLCTX_GET_TEXT_HEIGHT_FN HtmlCtx_SetGetTextHeightFn(VELK_XML_CONTEXT *ctx,
                                                      HTMLCTX_GET_TEXT_HEIGHT_FN f);
HTMLCTX_GET_COLOR_FROM_NAME_FN HtmlCtx_SetGetColorFromNameFn(VELK_XML_CONTEXT *ctx,
                                                             HTMLCTX_GET_COLOR_FROM_NAME_FN f);
HTMLCTX_GET_FONT_FN HtmlCtx_SetGetFontFn(VELK_XML_CONTEXT *ctx, HTMLCTX_GET_FONT_FN f);
HTMLCTX_GET_IMAGE_FN HtmlCtx_SetGetImageFn(VELK_XML_CONTEXT *ctx, HTMLCTX_GET_IMAGE_FN f);

// Units per inch (default 75): converts point sizes of <font size="N"> (N above 7).
int HtmlCtx_GetResolutionX(const VELK_XML_CONTEXT *ctx);
void HtmlCtx_SetResolutionX(VELK_XML_CONTEXT *ctx, int dpi);
int HtmlCtx_GetResolutionY(const VELK_XML_CONTEXT *ctx);
void HtmlCtx_SetResolutionY(VELK_XML_CONTEXT *ctx, int dpi);

// The starting font and colours of every layout. The context keeps its own reference;
// the getter returns the context's properties for change in place.
void HtmlCtx_SetStandardProps(VELK_XML_CONTEXT *ctx, HTML_PROPS *props);
HTML_PROPS *HtmlCtx_GetStandardProps(const VELK_XML_CONTEXT *ctx);

// Replaces the text to lay out (NULL: empty) → 0.
int HtmlCtx_SetText(VELK_XML_CONTEXT *ctx, const char *html);
// Lays the text out within width (lines wrap at it; height is not a limit) → 0, or VELK_ERROR_INVALID
// for a width below 1 (the previous layout is dropped). The result replaces the previous
// layout.
int HtmlCtx_Layout(VELK_XML_CONTEXT *ctx, int width, int height);
// Size of the last layout: its rightmost and lowest extent (0 before any layout).
int HtmlCtx_GetWidth(const VELK_XML_CONTEXT *ctx);
int HtmlCtx_GetHeight(const VELK_XML_CONTEXT *ctx);
// Root of the last layout, NULL before any.
HTML_OBJECT *HtmlCtx_GetRootObject(const VELK_XML_CONTEXT *ctx);

// Folders where images are searched, in order. The getter returns the context's own
// list, NULL when none was added.
void HtmlCtx_AddMediaPath(VELK_XML_CONTEXT *ctx, const char *folder);
const VELK_STRINGLIST *HtmlCtx_GetMediaPaths(const VELK_XML_CONTEXT *ctx);
// For owners: appends the path of the file imageName in the first media folder that
// holds it. Only plain file names are accepted (no "/", "\", ".." nor a leading "."),
// and the file's real path must lie inside that folder (no link leads out).
// → 0, VELK_ERROR_INVALID for a name refused, VELK_ERROR_NOT_FOUND when no media folder holds it.
int HtmlCtx_FindImageFile(const VELK_XML_CONTEXT *ctx, const char *imageName, VELK_BUFFER *path);
