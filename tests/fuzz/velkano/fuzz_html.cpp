// Fuzzes the HTML layout context: any text parses and lays out at a narrow and a wide
// width, and the laid-out tree is consistent (words have text, images come only from the
// owner, which here hands out none).
#include <velkano/html.h>

#include <cstdint>
#include <string>

namespace {

int textWidth(VELK_XML_CONTEXT *, HTML_FONT *font, const char *s) {
  return static_cast<int>(std::string(s).size()) * (HtmlFont_GetFontSize(font) / 2 + 1);
}
int textHeight(VELK_XML_CONTEXT *, HTML_FONT *font, const char *) { return HtmlFont_GetFontSize(font); }
uint32_t colorFromName(VELK_XML_CONTEXT *, const char *) { return 0x123456; }

// The owner's font cache of the current input.
HTML_FONT_LIST *&fonts() {
  static HTML_FONT_LIST *list = nullptr;
  return list;
}

HTML_FONT *getFont(VELK_XML_CONTEXT *, const char *name, int size, uint32_t flags) {
  HTML_FONT *font = HtmlFont_new();
  HtmlFont_SetFontName(font, name);
  HtmlFont_SetFontSize(font, size);
  HtmlFont_SetFontFlags(font, flags);
  HtmlFont_List_Add(font, fonts());
  return font;
}

void walk(const HTML_OBJECT *o, int depth) {
  if (depth > 10000) __builtin_trap();
  const int type = HtmlObject_GetObjectType(o);
  if (type == HtmlObjectType_Word && !HtmlObject_GetText(o)) __builtin_trap();
  if (type == HtmlObjectType_Image) __builtin_trap();
  for (const HTML_OBJECT *c = HtmlObject_Tree_GetFirstChild(o); c; c = HtmlObject_Tree_GetNext(c)) {
    if (HtmlObject_Tree_GetParent(c) != o) __builtin_trap();
    walk(c, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string html(reinterpret_cast<const char *>(data), size);
  fonts() = HtmlFont_List_new();
  VELK_XML_CONTEXT *ctx = HtmlCtx_new(0);
  HtmlCtx_SetGetTextWidthFn(ctx, textWidth);
  HtmlCtx_SetGetTextHeightFn(ctx, textHeight);
  HtmlCtx_SetGetColorFromNameFn(ctx, colorFromName);
  HtmlCtx_SetGetFontFn(ctx, getFont);
  HTML_PROPS *props = HtmlProps_new();
  HtmlProps_SetFont(props, getFont(ctx, "", 12, 0));
  HtmlCtx_SetStandardProps(ctx, props);
  HtmlProps_free(props);
  HtmlCtx_SetText(ctx, html.c_str());
  for (int width : {1, 37, 600}) {
    if (HtmlCtx_Layout(ctx, width, 100) != 0) __builtin_trap();
    walk(HtmlCtx_GetRootObject(ctx), 0);
  }
  VELK_XmlCtx_free(ctx);
  HtmlFont_List_free(fonts());
  return 0;
}
