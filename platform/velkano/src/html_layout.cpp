// Layout of a parsed HTML document: words flow into lines that wrap at the width,
// blocks stack below each other, tables size their columns from their cells' narrowest
// and preferred widths. Sizes come from the owner's measuring callbacks.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "html_internal.h"

namespace velk_html {

namespace {

enum class Align { Left, Center, Right };

struct Style {
  std::string family;
  int size = 12;
  uint32_t flags = 0;
  int32_t color = -1;
  Align align = Align::Left;
};

// Size of a laid-out piece: its extent and the narrowest width it could be laid out in.
struct Extent {
  int width = 0;
  int height = 0;
  int minWidth = 0;
};

// Width used to find the preferred (unwrapped) width of table cells.
constexpr int kUnlimited = 1 << 28;
// Positions and extents stop growing here: a document of many huge lines or cells ends
// at this far edge rather than overflowing.
constexpr int kMaxCoordinate = 1 << 30;
// The largest font size any markup gives (<font size>, nested headings), in points: at the
// context's vertical resolution it is the bound of every size.
constexpr long kMaxFontPoints = 1000;
// Measurements of the owner are taken within 0 and this (a few of them add up to a
// coordinate).
constexpr int kMaxMeasure = 1 << 26;
// Tables inside tables beyond this depth flow as plain text (each level lays its cells
// out twice, so the work would double with every level).
constexpr int kMaxTableNesting = 4;
// Measurements kept per context before the store is emptied.
constexpr size_t kMaxMeasurements = 200000;
// Size factors of <font size="1"> to "7"; 3 is the standard size.
constexpr double kSizeFactors[8] = {1.0, 0.6, 0.8, 1.0, 1.2, 1.5, 2.0, 3.0};

// a + b, held within ±kMaxCoordinate.
int boundedSum(long long a, long long b) {
  return static_cast<int>(std::clamp<long long>(a + b, -kMaxCoordinate, kMaxCoordinate));
}

bool equalsNoCase(const std::string &a, const char *b) {
  return strcasecmp(a.c_str(), b) == 0;
}

std::string lowerCase(std::string s) {
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool isBlock(const std::string &tag) {
  return tag == "p" || tag == "div" || tag == "center" || tag == "h1" || tag == "h2" ||
         tag == "h3" || tag == "ul" || tag == "ol" || tag == "li" || tag == "table" ||
         tag == "blockquote";
}

bool isHiddenTag(const std::string &tag) {
  return tag == "script" || tag == "style" || tag == "head" || tag == "title";
}

// A plain file name: no folder part, nothing that climbs out of a folder.
bool isPlainFileName(const std::string &name) {
  return !name.empty() && name[0] != '.' && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
}

void applyAlign(const velk_html::Node &n, Style &st) {
  const std::string *align = n.attribute("align");
  if (!align) return;
  if (equalsNoCase(*align, "right"))
    st.align = Align::Right;
  else if (equalsNoCase(*align, "center") || equalsNoCase(*align, "middle"))
    st.align = Align::Center;
  else if (equalsNoCase(*align, "left"))
    st.align = Align::Left;
}

// "#RRGGBB" or "#RGB" → colour, -1 when the text is neither.
int32_t parseHexColor(const std::string &text) {
  if (text.empty() || text[0] != '#') return -1;
  const std::string hex = text.substr(1);
  if (!std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
    return -1;
  if (hex.size() == 6) return static_cast<int32_t>(std::strtoul(hex.c_str(), nullptr, 16));
  if (hex.size() == 3) {
    const std::string wide = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
    return static_cast<int32_t>(std::strtoul(wide.c_str(), nullptr, 16));
  }
  return -1;
}

std::unique_ptr<HTML_OBJECT> newObject(int type) {
  auto o = std::make_unique<HTML_OBJECT>();
  o->type = type;
  return o;
}

class Layouter;

// One inline piece waiting for its line: a word or an image.
struct Item {
  std::unique_ptr<HTML_OBJECT> object;  // NULL while measuring only
  int width = 0;
  int height = 0;
  int x = 0;
};

// Places inline items into wrapped lines and blocks below each other, inside one
// container of a given width.
class Flow {
public:
  Flow(HTML_OBJECT *box, int width, Align align) : box_(box), width_(width), align_(align) {}

  void space() { pendingSpace_ = true; }

  void addItem(Item item, int spaceWidth) {
    int gap = (pendingSpace_ && !line_.empty()) ? spaceWidth : 0;
    if (!line_.empty() && boundedSum(lineX_ + gap, item.width) > width_) {
      flushLine(0);
      gap = 0;
    }
    item.x = boundedSum(lineX_, gap);
    lineX_ = boundedSum(item.x, item.width);
    minWidth_ = std::max(minWidth_, item.width);
    pendingSpace_ = false;
    line_.push_back(std::move(item));
  }

  // Ends the line; an empty line takes emptyHeight (a line break on its own).
  void lineBreak(int emptyHeight) { flushLine(emptyHeight); }

  void addBlock(std::unique_ptr<HTML_OBJECT> block, const Extent &ext, int x, int gapAfter) {
    flushLine(0);
    cursorY_ = boundedSum(cursorY_, pendingGap_);
    if (block && box_) {
      block->x = x;
      block->y = cursorY_;
      box_->add(std::move(block));
    }
    cursorY_ = boundedSum(cursorY_, ext.height);
    maxRight_ = std::max(maxRight_, boundedSum(x, ext.width));
    minWidth_ = std::max(minWidth_, boundedSum(x, ext.minWidth));
    pendingGap_ = gapAfter;
    pendingSpace_ = false;
  }

  int width() const { return width_; }
  bool measuringOnly() const { return box_ == nullptr; }

  Extent finish() {
    flushLine(0);
    return Extent{maxRight_, cursorY_, minWidth_};
  }

private:
  void flushLine(int emptyHeight) {
    pendingSpace_ = false;
    if (line_.empty() && emptyHeight <= 0) return;
    cursorY_ = boundedSum(cursorY_, pendingGap_);
    pendingGap_ = 0;
    int height = line_.empty() ? emptyHeight : 0;
    for (const Item &item : line_) height = std::max(height, item.height);
    const int contentWidth = lineX_;
    int x = 0;
    if (align_ == Align::Right)
      x = std::max(0, width_ - contentWidth);
    else if (align_ == Align::Center)
      x = std::max(0, (width_ - contentWidth) / 2);
    if (box_) {
      auto line = newObject(HtmlObjectType_Line);
      line->x = x;
      line->y = cursorY_;
      line->width = contentWidth;
      line->height = height;
      for (Item &item : line_) {
        if (!item.object) continue;
        item.object->x = item.x;
        item.object->y = height - item.height;  // items sit on the line's bottom
        line->add(std::move(item.object));
      }
      box_->add(std::move(line));
    }
    maxRight_ = std::max(maxRight_, boundedSum(x, contentWidth));
    cursorY_ = boundedSum(cursorY_, height);
    line_.clear();
    lineX_ = 0;
  }

  HTML_OBJECT *box_;
  int width_;
  Align align_;
  std::vector<Item> line_;
  int lineX_ = 0;
  bool pendingSpace_ = false;
  int pendingGap_ = 0;
  int cursorY_ = 0;
  int maxRight_ = 0;
  int minWidth_ = 0;
};

class Layouter {
public:
  Layouter(VELK_XML_CONTEXT *ctx, HtmlCtxData &data) : ctx_(ctx), data_(data) {}

  ~Layouter() {
    for (auto &[key, props] : props_) HtmlProps_free(props);
  }

  void run(int width) {
    Style st;
    if (data_.standardProps) {
      if (const HTML_FONT *f = data_.standardProps->font) {
        st.family = f->name;
        st.size = f->size;
        st.flags = f->flags;
      }
    }
    standardSize_ = st.size;
    auto root = newObject(HtmlObjectType_Box);
    Flow flow(root.get(), width, Align::Left);
    inlineNodes(data_.document, st, flow, 0);
    const Extent ext = flow.finish();
    root->width = ext.width;
    root->height = ext.height;
    data_.root = std::move(root);
    data_.width = ext.width;
    data_.height = ext.height;
  }

private:
  // ---- fonts, measuring, properties

  HTML_FONT *font(const Style &st) {
    const auto key = std::make_tuple(lowerCase(st.family), st.size, st.flags);
    const auto found = data_.fonts.find(key);
    if (found != data_.fonts.end()) return found->second;
    HTML_FONT *f = data_.fontFn ? data_.fontFn(ctx_, st.family.c_str(), st.size, st.flags) : nullptr;
    if (!f && data_.standardProps) f = data_.standardProps->font;
    if (f) HtmlFont_Attach(f);
    data_.fonts.emplace(key, f);
    return f;
  }

  int measure(std::unordered_map<std::string, int> &store, bool wantWidth, HTML_FONT *f,
              const std::string &text) {
    if (!f) return 0;
    std::string key = f->name;
    key += '\x1f';
    key += std::to_string(f->size);
    key += '\x1f';
    key += std::to_string(f->flags);
    key += '\x1f';
    key += text;
    const auto found = store.find(key);
    if (found != store.end()) return found->second;
    int value = 0;
    if (wantWidth && data_.textWidthFn) value = data_.textWidthFn(ctx_, f, text.c_str());
    if (!wantWidth && data_.textHeightFn) value = data_.textHeightFn(ctx_, f, text.c_str());
    value = std::clamp(value, 0, kMaxMeasure);
    if (store.size() >= kMaxMeasurements) store.clear();
    store.emplace(std::move(key), value);
    return value;
  }

  int textWidth(HTML_FONT *f, const std::string &text) { return measure(data_.widths, true, f, text); }

  int lineHeight(const Style &st) {
    HTML_FONT *f = font(st);
    const int size = f ? f->size : st.size;
    return std::max(measure(data_.heights, false, f, "\xC3\x81g"), size) + size / 5;
  }

  int spaceWidth(const Style &st) {
    HTML_FONT *f = font(st);
    const int w = textWidth(f, "x x") - 2 * textWidth(f, "x");
    return w > 0 ? w : std::max(1, st.size / 4);
  }

  HTML_PROPS *props(const Style &st) {
    HTML_FONT *f = font(st);
    const auto key = std::make_pair(f, st.color);
    const auto found = props_.find(key);
    if (found != props_.end()) return found->second;
    HTML_PROPS *p = HtmlProps_new();
    HtmlProps_SetFont(p, f);
    HtmlProps_SetForegroundColor(p, st.color);
    props_.emplace(key, p);
    return p;
  }

  HTML_IMAGE *image(const std::string &name) {
    const auto found = data_.images.find(name);
    if (found != data_.images.end()) return found->second;
    HTML_IMAGE *img = nullptr;
    if (data_.imageFn && isPlainFileName(name)) img = data_.imageFn(ctx_, name.c_str());
    data_.images.emplace(name, img);
    return img;
  }

  // ---- inline content

  bool breakWords() const { return (data_.flags & HTMLCTX_FLAGS_BREAK_WORDS) != 0; }

  // Number of characters in the longest head of the word's characters from first on (at
  // least one) no wider than width; ends holds the byte end of each character. The head grows
  // by doubling and is then searched between the last two lengths, so the text measured stays
  // in proportion to the head, never to the rest of the word.
  size_t fittingHead(HTML_FONT *f, const std::string &word, const std::vector<size_t> &ends, size_t first, int width) {
    const size_t start = first == 0 ? 0 : ends[first - 1];
    const size_t left = ends.size() - first;
    auto fits = [&](size_t count) {
      return textWidth(f, word.substr(start, ends[first + count - 1] - start)) <= width;
    };
    size_t lo = 1, hi = 2;  // lo characters are taken; hi is the first count not known to fit
    for (; hi <= left && fits(hi); hi *= 2) lo = hi;
    hi = std::min(hi, left + 1);
    while (hi - lo > 1) {
      const size_t mid = lo + (hi - lo) / 2;
      if (fits(mid))
        lo = mid;
      else
        hi = mid;
    }
    return lo;
  }

  void addWord(const std::string &word, const Style &st, Flow &flow) {
    HTML_FONT *f = font(st);
    if (breakWords() && flow.width() > 0 && flow.width() < kUnlimited && word.size() > 1 &&
        textWidth(f, word) > flow.width()) {
      // Pieces as wide as a line, each on a line of its own.
      std::vector<size_t> ends;  // byte end of each character
      for (size_t i = 1; i <= word.size(); i++)
        if (i == word.size() || (static_cast<unsigned char>(word[i]) & 0xC0) != 0x80) ends.push_back(i);
      for (size_t first = 0; first < ends.size();) {
        const size_t count = fittingHead(f, word, ends, first, flow.width());
        const size_t start = first == 0 ? 0 : ends[first - 1];
        addPiece(word.substr(start, ends[first + count - 1] - start), st, flow);
        first += count;
      }
      return;
    }
    addPiece(word, st, flow);
  }

  void addPiece(const std::string &word, const Style &st, Flow &flow) {
    HTML_FONT *f = font(st);
    Item item;
    item.width = textWidth(f, word);
    item.height = lineHeight(st);
    if (!flow.measuringOnly()) {
      item.object = newObject(HtmlObjectType_Word);
      item.object->text = word;
      item.object->width = item.width;
      item.object->height = item.height;
      item.object->props = props(st);
      HtmlProps_Attach(item.object->props);
    }
    flow.addItem(std::move(item), spaceWidth(st));
  }

  void addImage(const velk_html::Node &n, const Style &st, Flow &flow) {
    const std::string *src = n.attribute("src");
    HTML_IMAGE *img = src ? image(*src) : nullptr;
    if (!img) return;
    Item item;
    item.width = std::clamp(img->width, 0, kMaxMeasure);
    item.height = std::clamp(img->height, 0, kMaxMeasure);
    if (!flow.measuringOnly()) {
      item.object = newObject(HtmlObjectType_Image);
      item.object->width = item.width;
      item.object->height = item.height;
      item.object->image = img;
      HtmlImage_Attach(img);
      item.object->props = props(st);
      HtmlProps_Attach(item.object->props);
    }
    flow.addItem(std::move(item), spaceWidth(st));
  }

  void inlineNodes(const velk_html::Node &parent, const Style &st, Flow &flow, int depth) {
    for (const velk_html::Node &child : parent.children) {
      if (child.isText) {
        for (size_t i = 0; i < child.words.size(); i++) {
          if (child.spaceBefore[i]) flow.space();
          addWord(child.words[i], st, flow);
        }
        if (child.trailingSpace) flow.space();
      } else {
        element(child, st, flow, depth + 1);
      }
    }
  }

  // Style of inline elements that change the font or colour.
  void inlineStyle(const velk_html::Node &n, Style &st) {
    const std::string &tag = n.tag;
    if (tag == "b" || tag == "strong" || tag == "th") st.flags |= HTML_FONT_FLAGS_STRONG;
    if (tag == "i" || tag == "em") st.flags |= HTML_FONT_FLAGS_ITALIC;
    if (tag == "font") {
      if (const std::string *face = n.attribute("face")) {
        const std::string family = face->substr(0, face->find(','));
        if (!family.empty()) st.family = family;
      }
      if (const std::string *color = n.attribute("color")) {
        int32_t value = parseHexColor(*color);
        if (value < 0 && data_.colorFn)
          value = static_cast<int32_t>(data_.colorFn(ctx_, color->c_str()) & 0xFFFFFF);
        if (value >= 0) st.color = value;
      }
      if (const std::string *size = n.attribute("size")) st.size = fontSize(*size, st.size);
    }
  }

  // size within 1 and the largest size <font size> gives (kMaxFontPoints at the resolution).
  int boundedFontSize(double size) const {
    const double largest = std::clamp(static_cast<double>(kMaxFontPoints) * data_.resolutionY / 72.0, 1.0,
                                      static_cast<double>(kMaxMeasure));
    return static_cast<int>(std::clamp(size, 1.0, largest));
  }

  // <font size>: "1"-"7" relative to the standard size, "+N"/"-N" steps from 3, larger
  // numbers are points at the context's vertical resolution.
  int fontSize(const std::string &text, int current) {
    if (text.empty()) return current;
    char *end = nullptr;
    // Bounded before any arithmetic: a number of many digits saturates strtol.
    const long n = std::clamp(std::strtol(text.c_str(), &end, 10), -kMaxFontPoints, kMaxFontPoints);
    if (end == text.c_str()) return current;
    long index = n;
    if (text[0] == '+' || text[0] == '-') index = 3 + n;
    if (text[0] != '+' && text[0] != '-' && n > 7) {
      return boundedFontSize(static_cast<double>(n) * data_.resolutionY / 72.0);
    }
    index = std::clamp(index, 1L, 7L);
    return boundedFontSize(standardSize_ * kSizeFactors[index]);
  }

  void element(const velk_html::Node &n, Style st, Flow &flow, int depth) {
    const std::string &tag = n.tag;
    if (isHiddenTag(tag) || depth > kMaxDepth + 2) return;
    if (tag == "br") {
      flow.lineBreak(lineHeight(st));
      return;
    }
    if (tag == "img") {
      addImage(n, st, flow);
      return;
    }
    if (!isBlock(tag)) {  // inline or unknown: only its content counts
      inlineStyle(n, st);
      inlineNodes(n, st, flow, depth);
      return;
    }
    if (tag == "table") {
      if (tableNesting_ < kMaxTableNesting) {
        tableNesting_++;
        table(n, st, flow, depth);
        tableNesting_--;
      } else {
        inlineNodes(n, st, flow, depth);
      }
      return;
    }
    if (tag == "ul" || tag == "ol") {
      list(n, st, flow, depth);
      return;
    }
    int gap = 0;
    if (tag == "center") st.align = Align::Center;
    if (tag == "h1" || tag == "h2" || tag == "h3") {
      st.flags |= HTML_FONT_FLAGS_STRONG;
      st.size = boundedFontSize(st.size * (tag == "h1" ? 2.0 : tag == "h2" ? 1.5 : 1.17));
    }
    if (tag == "p" || tag[0] == 'h') gap = lineHeight(st) / 2;
    applyAlign(n, st);
    Extent ext;
    auto box = block(n, st, flow.width(), HtmlObjectType_Box, ext, depth, flow.measuringOnly());
    flow.addBlock(std::move(box), ext, 0, gap);
  }

  // Lays out the content of n as a box of its own.
  std::unique_ptr<HTML_OBJECT> block(const velk_html::Node &n, const Style &st, int width, int type,
                                     Extent &ext, int depth, bool measuringOnly) {
    std::unique_ptr<HTML_OBJECT> box = measuringOnly ? nullptr : newObject(type);
    Flow inner(box.get(), std::max(1, width), st.align);
    inlineNodes(n, st, inner, depth);
    ext = inner.finish();
    if (box) {
      box->width = ext.width;
      box->height = ext.height;
    }
    return box;
  }

  void list(const velk_html::Node &n, const Style &st, Flow &flow, int depth) {
    const bool numbered = n.tag == "ol";
    const int indent = 3 * spaceWidth(st);
    std::unique_ptr<HTML_OBJECT> box = flow.measuringOnly() ? nullptr : newObject(HtmlObjectType_List);
    Flow inner(box.get(), flow.width(), Align::Left);
    int number = 0;
    for (const velk_html::Node &child : n.children) {
      if (child.isText || child.tag != "li") continue;
      Style itemStyle = st;
      applyAlign(child, itemStyle);
      Extent ext;
      auto item = block(child, itemStyle, flow.width() - indent, HtmlObjectType_ListItem, ext,
                        depth + 1, flow.measuringOnly());
      const std::string marker = numbered ? std::to_string(++number) + "." : "\xE2\x80\xA2";
      const int markerWidth = textWidth(font(st), marker);
      if (item) {
        auto word = newObject(HtmlObjectType_Word);
        word->text = marker;
        word->x = -markerWidth - spaceWidth(st);
        word->width = markerWidth;
        word->height = lineHeight(st);
        word->props = props(st);
        HtmlProps_Attach(word->props);
        item->add(std::move(word));
      }
      ext.height = std::max(ext.height, lineHeight(st));
      if (item) item->height = ext.height;
      inner.addBlock(std::move(item), ext, indent, 0);
    }
    Extent ext = inner.finish();
    if (box) {
      box->width = ext.width;
      box->height = ext.height;
    }
    flow.addBlock(std::move(box), ext, 0, lineHeight(st) / 2);
  }

  struct Cell {
    const velk_html::Node *node;
    Style style;
  };

  void collectRows(const velk_html::Node &n, const Style &st, std::vector<std::vector<Cell>> &rows,
                   int depth) {
    if (depth > kMaxDepth) return;
    for (const velk_html::Node &child : n.children) {
      if (child.isText) continue;
      if (child.tag == "thead" || child.tag == "tbody" || child.tag == "tfoot") {
        collectRows(child, st, rows, depth + 1);
      } else if (child.tag == "tr") {
        Style rowStyle = st;
        rowStyle.align = Align::Left;
        applyAlign(child, rowStyle);
        std::vector<Cell> row;
        for (const velk_html::Node &cell : child.children) {
          if (cell.isText || (cell.tag != "td" && cell.tag != "th")) continue;
          Style cellStyle = rowStyle;
          if (cell.tag == "th") {
            cellStyle.flags |= HTML_FONT_FLAGS_STRONG;
            if (!child.attribute("align")) cellStyle.align = Align::Center;
          }
          applyAlign(cell, cellStyle);
          row.push_back(Cell{&cell, cellStyle});
        }
        rows.push_back(std::move(row));
      }
    }
  }

  // Column widths within avail: preferred widths when they fit, narrowest widths when
  // even those do not, else in between in proportion.
  // wanted with every width above a common cap cut down to it, the cap chosen so that they
  // add up to target (as near as whole units allow; never below one unit a column).
  static std::vector<int> cappedWidths(const std::vector<int> &wanted, long target) {
    std::vector<int> sorted = wanted;
    std::sort(sorted.begin(), sorted.end());
    long below = 0;  // sum of the columns under the cap
    long cap = 1;
    for (size_t i = 0; i < sorted.size(); i++) {
      const long left = static_cast<long>(sorted.size() - i);
      const long share = (target - below) / left;
      if (share <= sorted[i]) {
        cap = std::max(1L, share);
        break;
      }
      below += sorted[i];
      cap = sorted[i];
    }
    std::vector<int> widths(wanted.size());
    for (size_t c = 0; c < wanted.size(); c++) widths[c] = static_cast<int>(std::min<long>(wanted[c], cap));
    return widths;
  }

  static std::vector<int> columnWidths(const std::vector<int> &mins, const std::vector<int> &prefs,
                                       int avail, int requested, bool breakWords) {
    long sumMin = 0, sumPref = 0;
    for (size_t c = 0; c < mins.size(); c++) {
      sumMin += mins[c];
      sumPref += prefs[c];
    }
    std::vector<int> widths = prefs;
    const long target = requested > 0 ? requested : std::min<long>(sumPref, avail);
    if (sumPref > target && breakWords && target > 0) {
      // Words break: the widest columns give up width, down to one common width, so that
      // narrow columns (amounts) keep their unwrapped width.
      return cappedWidths(prefs, target);
    }
    if (sumPref <= target) {
      if (requested > 0 && sumPref > 0) {
        long given = 0;
        for (size_t c = 0; c < widths.size(); c++) {
          widths[c] = static_cast<int>(prefs[c] * target / sumPref);
          given += widths[c];
        }
        if (!widths.empty()) widths.back() += static_cast<int>(target - given);
      }
    } else if (sumMin >= target) {
      widths = mins;
    } else {
      const long spare = target - sumMin;
      const long wanted = sumPref - sumMin;
      long given = 0;
      for (size_t c = 0; c < widths.size(); c++) {
        widths[c] = mins[c] + static_cast<int>((prefs[c] - mins[c]) * spare / wanted);
        given += widths[c];
      }
      if (!widths.empty()) widths.back() += static_cast<int>(target - given);
    }
    return widths;
  }

  void table(const velk_html::Node &n, const Style &st, Flow &flow, int depth) {
    std::vector<std::vector<Cell>> rows;
    collectRows(n, st, rows, depth);
    const int pad = spaceWidth(st);
    size_t columns = 0;
    for (const auto &row : rows) columns = std::max(columns, row.size());
    std::vector<int> mins(columns, 2 * pad), prefs(columns, 2 * pad);
    for (const auto &row : rows) {
      for (size_t c = 0; c < row.size(); c++) {
        Extent ext;
        Style unaligned = row[c].style;  // alignment would move the content to the far right
        unaligned.align = Align::Left;
        block(*row[c].node, unaligned, kUnlimited, HtmlObjectType_TableCell, ext, depth + 1, true);
        mins[c] = std::max(mins[c], ext.minWidth + 2 * pad);
        prefs[c] = std::max(prefs[c], ext.width + 2 * pad);
      }
    }
    int requested = 0;
    if (const std::string *w = n.attribute("width")) {
      const int value = static_cast<int>(std::clamp(std::strtol(w->c_str(), nullptr, 10), 0L, 1000000L));
      if (value > 0)
        requested = w->find('%') != std::string::npos ? static_cast<int>(static_cast<long>(flow.width()) * std::min(value, 100) / 100)
                                                      : value;
    }
    const std::vector<int> widths = columnWidths(mins, prefs, flow.width(), requested, breakWords());

    std::unique_ptr<HTML_OBJECT> box = flow.measuringOnly() ? nullptr : newObject(HtmlObjectType_Table);
    Extent ext;
    for (int w : widths) ext.width = boundedSum(ext.width, w);
    for (int m : mins) ext.minWidth = boundedSum(ext.minWidth, m);
    for (const auto &row : rows) {
      std::unique_ptr<HTML_OBJECT> rowBox = box ? newObject(HtmlObjectType_TableRow) : nullptr;
      int rowHeight = 0;
      int x = 0;
      for (size_t c = 0; c < row.size(); c++) {
        Extent cellExt;
        auto cell = block(*row[c].node, row[c].style, widths[c] - 2 * pad, HtmlObjectType_TableCell,
                          cellExt, depth + 1, flow.measuringOnly());
        rowHeight = std::max(rowHeight, cellExt.height);
        // A cell wider than its column (a word that cannot break) widens the table.
        ext.width = std::max(ext.width, boundedSum(x + 2LL * pad, cellExt.width));
        if (cell) {
          cell->x = x + pad;
          cell->width = widths[c] - 2 * pad;
          rowBox->add(std::move(cell));
        }
        x = boundedSum(x, widths[c]);
      }
      if (rowBox) {
        rowBox->y = ext.height;
        rowBox->width = x;
        rowBox->height = rowHeight;
        for (auto &cell : rowBox->children) cell->height = rowHeight;
        box->add(std::move(rowBox));
      }
      ext.height = boundedSum(ext.height, rowHeight);
    }
    if (box) {
      box->width = ext.width;
      box->height = ext.height;
    }
    flow.addBlock(std::move(box), ext, 0, lineHeight(st) / 2);
  }

  VELK_XML_CONTEXT *ctx_;
  HtmlCtxData &data_;
  int standardSize_ = 12;
  int tableNesting_ = 0;
  // Properties of this layout by font and colour; one reference each.
  std::map<std::pair<HTML_FONT *, int32_t>, HTML_PROPS *> props_;
};

}  // namespace

void layoutDocument(VELK_XML_CONTEXT *ctx, HtmlCtxData &data, int width) {
  data.root.reset();
  Layouter(ctx, data).run(width);
}

}  // namespace velk_html
