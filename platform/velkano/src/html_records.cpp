// The small records of the HTML layout context: fonts and font lists, text properties,
// images and laid-out objects.
#include <velkano/html.h>
#include <velkano/init.h>

#include "field_accessors.h"
#include "html_internal.h"

VELK_INHERIT_FUNCTIONS(HTML_IMAGE)

// ---- fonts

HTML_FONT *HtmlFont_new(void) { return new HTML_FONT; }

void HtmlFont_Attach(HTML_FONT *font) { velk_ref::attach(font); }

// Gives up one reference; the font is deleted only when release reports that it should be.
void HtmlFont_free(HTML_FONT *font) {
  if (velk_ref::release(font)) delete font;
}

VELK_TEXT_ACCESSORS(HtmlFont, FontName, HTML_FONT, name)
VELK_FIELD_ACCESSORS(int, HtmlFont, FontSize, HTML_FONT, size)
VELK_FIELD_ACCESSORS(uint32_t, HtmlFont, FontFlags, HTML_FONT, flags)

HTML_FONT_LIST *HtmlFont_List_new(void) { return new HTML_FONT_LIST; }

// Gives up one reference to each font in the list. A font that is still held elsewhere survives
// its list.
void HtmlFont_List_free(HTML_FONT_LIST *list) {
  if (!list) return;
  HTML_FONT *font = list->first;
  while (font) {
    // The link lives in the font itself, so it must be read before the font is freed. Clearing
    // both fields leaves a surviving font without pointers into the dead list and able to join
    // another one.
    HTML_FONT *next = font->listNext;
    font->listNext = nullptr;
    font->list = nullptr;
    HtmlFont_free(font);
    font = next;
  }
  delete list;
}

// Appends at the end in constant time. No reference is taken: the list takes over the caller's,
// which HtmlFont_List_free later gives up. A font has a single link field, so it can be in one
// list at a time.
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

VELK_FIELD_GETTER(HTML_FONT *, HtmlFont_List_First, HTML_FONT_LIST, first)
VELK_FIELD_GETTER(HTML_FONT *, HtmlFont_List_Next, HTML_FONT, listNext)
VELK_FIELD_GETTER(uint32_t, HtmlFont_List_GetCount, HTML_FONT_LIST, count)

// ---- properties

HTML_PROPS *HtmlProps_new(void) { return new HTML_PROPS; }

// Copies field by field rather than as a whole, so the copy starts with its own reference count. A
// new field in HTML_PROPS must be added here too.
HTML_PROPS *HtmlProps_dup(const HTML_PROPS *props) {
  VELK_ASSERT(props);
  auto *copy = new HTML_PROPS;
  copy->foregroundColor = props->foregroundColor;
  copy->backgroundColor = props->backgroundColor;
  // SetFont takes a reference for the copy; a plain assignment would let both records free the
  // same one.
  HtmlProps_SetFont(copy, props->font);
  return copy;
}

void HtmlProps_Attach(HTML_PROPS *props) { velk_ref::attach(props); }

// The font reference goes only with the last reference to the properties, since all holders share
// it.
void HtmlProps_free(HTML_PROPS *props) {
  if (!velk_ref::release(props)) return;
  HtmlFont_free(props->font);
  delete props;
}

VELK_FIELD_GETTER(HTML_FONT *, HtmlProps_GetFont, HTML_PROPS, font)

void HtmlProps_SetFont(HTML_PROPS *props, HTML_FONT *font) {
  VELK_ASSERT(props);
  // Attach comes before free so that setting the font already in place works: a count of 1 goes to
  // 2 and back to 1. The other way round it would reach 0 and the font would be deleted before
  // being attached.
  if (font) HtmlFont_Attach(font);
  HtmlFont_free(props->font);
  props->font = font;
}

VELK_FIELD_ACCESSORS(int32_t, HtmlProps, ForegroundColor, HTML_PROPS, foregroundColor)
VELK_FIELD_SETTER(int32_t, HtmlProps_SetBackgroundColor, HTML_PROPS, backgroundColor)

// ---- images

HTML_IMAGE *HtmlImage_new(void) {
  auto *image = new HTML_IMAGE;
  VELK_INHERIT_INIT(HTML_IMAGE, image);
  return image;
}

void HtmlImage_Attach(HTML_IMAGE *image) { velk_ref::attach(image); }

void HtmlImage_free(HTML_IMAGE *image) { velk_ref::releaseInherited(image); }

VELK_TEXT_SETTER(HtmlImage_SetImageName, HTML_IMAGE, name)
VELK_FIELD_SETTER(int, HtmlImage_SetWidth, HTML_IMAGE, width)
VELK_FIELD_SETTER(int, HtmlImage_SetHeight, HTML_IMAGE, height)

// ---- laid-out objects

HTML_OBJECT::~HTML_OBJECT() {
  // An object holds one reference to its properties and one to its image. Its children are owned
  // through unique_ptr and are destroyed after this body, along with their own subtrees.
  HtmlProps_free(props);
  HtmlImage_free(image);
}

// Takes ownership of the child, which must not be null, and returns a borrowed pointer to it. That
// pointer and the parent and next links stay valid as children grows, because only the unique_ptrs
// move, not the objects.
HTML_OBJECT *HTML_OBJECT::add(std::unique_ptr<HTML_OBJECT> child) {
  child->parent = this;
  // Must run before the push_back, while back() is still the previous sibling.
  if (!children.empty()) children.back()->next = child.get();
  children.push_back(std::move(child));
  return children.back().get();
}

VELK_FIELD_GETTER(int, HtmlObject_GetObjectType, HTML_OBJECT, type)
VELK_FIELD_GETTER(int, HtmlObject_GetX, HTML_OBJECT, x)
VELK_FIELD_GETTER(int, HtmlObject_GetY, HTML_OBJECT, y)
VELK_FIELD_GETTER(int, HtmlObject_GetWidth, HTML_OBJECT, width)
VELK_FIELD_GETTER(int, HtmlObject_GetHeight, HTML_OBJECT, height)
VELK_FIELD_GETTER(HTML_PROPS *, HtmlObject_GetProperties, HTML_OBJECT, props)

const char *HtmlObject_GetText(const HTML_OBJECT *o) {
  VELK_ASSERT(o);
  // Objects of other types give null rather than an empty string. The pointer belongs to the
  // object and must not outlive it.
  return o->type == HtmlObjectType_Word ? o->text.c_str() : nullptr;
}

VELK_FIELD_GETTER(HTML_IMAGE *, HtmlObject_Image_GetImage, HTML_OBJECT, image)

HTML_OBJECT *HtmlObject_Tree_GetFirstChild(const HTML_OBJECT *o) {
  VELK_ASSERT(o);
  // Start of a walk over the children, continued with HtmlObject_Tree_GetNext; null for an object
  // without children.
  return o->children.empty() ? nullptr : o->children.front().get();
}

VELK_FIELD_GETTER(HTML_OBJECT *, HtmlObject_Tree_GetNext, HTML_OBJECT, next)
VELK_FIELD_GETTER(HTML_OBJECT *, HtmlObject_Tree_GetParent, HTML_OBJECT, parent)
