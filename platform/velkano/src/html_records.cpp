// The small records of the HTML layout context: fonts and font lists, text properties,
// images and laid-out objects.
#include <velkano/html.h>
#include <velkano/init.h>

#include "html_internal.h"

VELK_INHERIT_FUNCTIONS(HTML_IMAGE)

// ---- fonts

HTML_FONT *HtmlFont_new(void) { return new HTML_FONT; }

void HtmlFont_Attach(HTML_FONT *font) {
  VELK_ASSERT(font);
  VELK_ASSERT(font->refCount > 0);
  font->refCount++;
}

void HtmlFont_free(HTML_FONT *font) {
  if (!font) return;
  VELK_ASSERT(font->refCount > 0);
  if (--font->refCount == 0) delete font;
}

const char *HtmlFont_GetFontName(const HTML_FONT *font) {
  VELK_ASSERT(font);
  return font->name.c_str();
}

void HtmlFont_SetFontName(HTML_FONT *font, const char *name) {
  VELK_ASSERT(font);
  font->name = name ? name : "";
}

int HtmlFont_GetFontSize(const HTML_FONT *font) {
  VELK_ASSERT(font);
  return font->size;
}

void HtmlFont_SetFontSize(HTML_FONT *font, int size) {
  VELK_ASSERT(font);
  font->size = size;
}

uint32_t HtmlFont_GetFontFlags(const HTML_FONT *font) {
  VELK_ASSERT(font);
  return font->flags;
}

void HtmlFont_SetFontFlags(HTML_FONT *font, uint32_t flags) {
  VELK_ASSERT(font);
  font->flags = flags;
}

HTML_FONT_LIST *HtmlFont_List_new(void) { return new HTML_FONT_LIST; }

void HtmlFont_List_free(HTML_FONT_LIST *list) {
  if (!list) return;
  HTML_FONT *font = list->first;
  while (font) {
    HTML_FONT *next = font->listNext;
    font->listNext = nullptr;
    font->list = nullptr;
    HtmlFont_free(font);
    font = next;
  }
  delete list;
}

void HtmlFont_List_Add(HTML_FONT *font, HTML_FONT_LIST *list) {
  VELK_ASSERT(font);
  VELK_ASSERT(list);
  VELK_ASSERT(font->list == nullptr);
  font->list = list;
  if (list->last)
    list->last->listNext = font;
  else
    list->first = font;
  list->last = font;
  list->count++;
}

HTML_FONT *HtmlFont_List_First(const HTML_FONT_LIST *list) {
  VELK_ASSERT(list);
  return list->first;
}

HTML_FONT *HtmlFont_List_Next(const HTML_FONT *font) {
  VELK_ASSERT(font);
  return font->listNext;
}

uint32_t HtmlFont_List_GetCount(const HTML_FONT_LIST *list) {
  VELK_ASSERT(list);
  return list->count;
}

// ---- properties

HTML_PROPS *HtmlProps_new(void) { return new HTML_PROPS; }

HTML_PROPS *HtmlProps_dup(const HTML_PROPS *props) {
  VELK_ASSERT(props);
  auto *copy = new HTML_PROPS;
  copy->foregroundColor = props->foregroundColor;
  copy->backgroundColor = props->backgroundColor;
  HtmlProps_SetFont(copy, props->font);
  return copy;
}

void HtmlProps_Attach(HTML_PROPS *props) {
  VELK_ASSERT(props);
  VELK_ASSERT(props->refCount > 0);
  props->refCount++;
}

void HtmlProps_free(HTML_PROPS *props) {
  if (!props) return;
  VELK_ASSERT(props->refCount > 0);
  if (--props->refCount > 0) return;
  HtmlFont_free(props->font);
  delete props;
}

HTML_FONT *HtmlProps_GetFont(const HTML_PROPS *props) {
  VELK_ASSERT(props);
  return props->font;
}

void HtmlProps_SetFont(HTML_PROPS *props, HTML_FONT *font) {
  VELK_ASSERT(props);
  if (font) HtmlFont_Attach(font);
  HtmlFont_free(props->font);
  props->font = font;
}

int32_t HtmlProps_GetForegroundColor(const HTML_PROPS *props) {
  VELK_ASSERT(props);
  return props->foregroundColor;
}

void HtmlProps_SetForegroundColor(HTML_PROPS *props, int32_t color) {
  VELK_ASSERT(props);
  props->foregroundColor = color;
}

int32_t HtmlProps_GetBackgroundColor(const HTML_PROPS *props) {
  VELK_ASSERT(props);
  return props->backgroundColor;
}

void HtmlProps_SetBackgroundColor(HTML_PROPS *props, int32_t color) {
  VELK_ASSERT(props);
  props->backgroundColor = color;
}

// ---- images

HTML_IMAGE *HtmlImage_new(void) {
  auto *image = new HTML_IMAGE;
  VELK_INHERIT_INIT(HTML_IMAGE, image);
  return image;
}

void HtmlImage_Attach(HTML_IMAGE *image) {
  VELK_ASSERT(image);
  VELK_ASSERT(image->refCount > 0);
  image->refCount++;
}

void HtmlImage_free(HTML_IMAGE *image) {
  if (!image) return;
  VELK_ASSERT(image->refCount > 0);
  if (--image->refCount > 0) return;
  VELK_INHERIT_FINI(HTML_IMAGE, image);
  delete image;
}

const char *HtmlImage_GetImageName(const HTML_IMAGE *image) {
  VELK_ASSERT(image);
  return image->name.c_str();
}

void HtmlImage_SetImageName(HTML_IMAGE *image, const char *name) {
  VELK_ASSERT(image);
  image->name = name ? name : "";
}

int HtmlImage_GetWidth(const HTML_IMAGE *image) {
  VELK_ASSERT(image);
  return image->width;
}

void HtmlImage_SetWidth(HTML_IMAGE *image, int width) {
  VELK_ASSERT(image);
  image->width = width;
}

int HtmlImage_GetHeight(const HTML_IMAGE *image) {
  VELK_ASSERT(image);
  return image->height;
}

void HtmlImage_SetHeight(HTML_IMAGE *image, int height) {
  VELK_ASSERT(image);
  image->height = height;
}

// ---- laid-out objects

HTML_OBJECT::~HTML_OBJECT() {
  HtmlProps_free(props);
  HtmlImage_free(image);
}

HTML_OBJECT *HTML_OBJECT::add(std::unique_ptr<HTML_OBJECT> child) {
  child->parent = this;
  if (!children.empty()) children.back()->next = child.get();
  children.push_back(std::move(child));
  return children.back().get();
}

int HtmlObject_GetObjectType(const HTML_OBJECT *o) {
  VELK_ASSERT(o);
  return o->type;
}

int HtmlObject_GetX(const HTML_OBJECT *o) {
  VELK_ASSERT(o);
  return o->x;
}

int HtmlObject_GetY(const HTML_OBJECT *o) {
  VELK_ASSERT(o);
  return o->y;
}

int HtmlObject_GetWidth(const HTML_OBJECT *o) {
  VELK_ASSERT(o);
  return o->width;
}

int HtmlObject_GetHeight(const HTML_OBJECT *o) {
  VELK_ASSERT(o);
  return o->height;
}

HTML_PROPS *HtmlObject_GetProperties(const HTML_OBJECT *o) {
  VELK_ASSERT(o);
  return o->props;
}

const char *HtmlObject_GetText(const HTML_OBJECT *o) {
  VELK_ASSERT(o);
  return o->type == HtmlObjectType_Word ? o->text.c_str() : nullptr;
}

HTML_IMAGE *HtmlObject_Image_GetImage(const HTML_OBJECT *o) {
  VELK_ASSERT(o);
  return o->image;
}

HTML_OBJECT *HtmlObject_Tree_GetFirstChild(const HTML_OBJECT *o) {
  VELK_ASSERT(o);
  return o->children.empty() ? nullptr : o->children.front().get();
}

HTML_OBJECT *HtmlObject_Tree_GetNext(const HTML_OBJECT *o) {
  VELK_ASSERT(o);
  return o->next;
}

HTML_OBJECT *HtmlObject_Tree_GetParent(const HTML_OBJECT *o) {
  VELK_ASSERT(o);
  return o->parent;
}
