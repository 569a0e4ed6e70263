#pragma once
// Inner types of the HTML layout context: the records behind the opaque handles, the
// parsed document tree and the context's own data.
#include <cstdint>
#include <map>
#include <tuple>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <velkano/html.h>
#include <velkano/stringlist.h>

struct HTML_FONT {
  int refCount = 1;
  std::string name;
  int size = 0;
  uint32_t flags = 0;
  HTML_FONT *listNext = nullptr;
  HTML_FONT_LIST *list = nullptr;
};

struct HTML_FONT_LIST {
  HTML_FONT *first = nullptr;
  HTML_FONT *last = nullptr;
  uint32_t count = 0;
};

struct HTML_PROPS {
  int refCount = 1;
  HTML_FONT *font = nullptr;
  int32_t foregroundColor = -1;
  int32_t backgroundColor = -1;
};

struct HTML_IMAGE {
  VELK_INHERIT_ELEMENT(HTML_IMAGE);
  int refCount = 1;
  std::string name;
  int width = 0;
  int height = 0;
};

struct HTML_OBJECT {
  int type = HtmlObjectType_Unknown;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::string text;
  HTML_PROPS *props = nullptr;  // one reference, words and images only
  HTML_IMAGE *image = nullptr;  // one reference, images only
  HTML_OBJECT *parent = nullptr;
  HTML_OBJECT *next = nullptr;
  std::vector<std::unique_ptr<HTML_OBJECT>> children;

  HTML_OBJECT() = default;
  HTML_OBJECT(const HTML_OBJECT &) = delete;
  HTML_OBJECT &operator=(const HTML_OBJECT &) = delete;
  ~HTML_OBJECT();
  // Appends child and returns it.
  HTML_OBJECT *add(std::unique_ptr<HTML_OBJECT> child);
};

namespace velk_html {

// One node of the parsed document: an element (lower-case tag) or a text.
struct Node {
  bool isText = false;
  std::string tag;
  std::vector<std::pair<std::string, std::string>> attributes;
  // Words of a text node, blanks removed; spaceBefore[i]: white space preceded word i.
  std::vector<std::string> words;
  std::vector<bool> spaceBefore;
  bool trailingSpace = false;
  std::vector<Node> children;

  // Value of an attribute (name in lower case), NULL when absent.
  const std::string *attribute(const char *name) const;
};

// Deepest element nesting kept; deeper tags are ignored (their text stays).
constexpr int kMaxDepth = 48;

// Parses html into the children of a root node. Never fails: anything that is not a
// well-formed tag is text, unknown constructs are skipped.
Node parseHtml(const char *html);

// Appends text with the entities &amp; &lt; &gt; &quot; &apos; &nbsp; and numeric
// references decoded; anything else stays as written.
void decodeEntities(const std::string &text, std::string &out);

// Data of a layout context, attached to the VELK_XML_CONTEXT under a private key.
struct HtmlCtxData {
  uint32_t flags = 0;
  int resolutionX = 75;
  int resolutionY = 75;
  HTML_PROPS *standardProps = nullptr;
  HTMLCTX_GET_TEXT_WIDTH_FN textWidthFn = nullptr;
  HTMLCTX_GET_TEXT_HEIGHT_FN textHeightFn = nullptr;
  HTMLCTX_GET_COLOR_FROM_NAME_FN colorFn = nullptr;
  HTMLCTX_GET_FONT_FN fontFn = nullptr;
  HTMLCTX_GET_IMAGE_FN imageFn = nullptr;
  VELK_STRINGLIST *mediaPaths = nullptr;

  Node document;
  std::unique_ptr<HTML_OBJECT> root;
  int width = 0;
  int height = 0;

  // Fonts handed out by the owner, by (lower-case family, size, flags); one reference each.
  std::map<std::tuple<std::string, int, uint32_t>, HTML_FONT *> fonts;
  // Images by the name in the text (NULL: not available); one reference each.
  std::map<std::string, HTML_IMAGE *> images;
  // Measured texts: key is the font's family, size and flags and the text.
  std::unordered_map<std::string, int> widths;
  std::unordered_map<std::string, int> heights;

  HtmlCtxData() = default;
  HtmlCtxData(const HtmlCtxData &) = delete;
  HtmlCtxData &operator=(const HtmlCtxData &) = delete;
  ~HtmlCtxData();
};

HtmlCtxData *ctxData(const VELK_XML_CONTEXT *ctx);

// Lays out data.document within width; sets data.root, data.width, data.height.
void layoutDocument(VELK_XML_CONTEXT *ctx, HtmlCtxData &data, int width);

}  // namespace velk_html
