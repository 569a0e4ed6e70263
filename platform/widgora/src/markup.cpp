// Whitelist parser and painter of the cell and tool-tip mark-up.
#include <widgora/markup.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace widgora {
namespace {

// Counted from the '<', the furthest place at which the '>' may stand; a tag that closes later is
// shown as text.
constexpr std::size_t kMaxTagLength = 128;
constexpr std::size_t kMaxColorDepth = 16;
constexpr std::size_t kMaxColorName = 40;

std::string lower(std::string_view s) {
  std::string out(s);
  for (auto &c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Colour of a name ("red", "dark green") or "#rrggbb"; false when unknown.
bool colorFromName(const std::string &name, FXColor &color) {
  if (name.empty() || name.size() > kMaxColorName) return false;
  if (name[0] == '#') {
    if (name.size() != 7) return false;
    for (std::size_t i = 1; i < 7; i++)
      if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
    // The checks above leave exactly six hex digits, so the value fits 24 bits: "#ff8000" gives
    // red 255, green 128, blue 0.
    unsigned long v = std::strtoul(name.c_str() + 1, nullptr, 16);
    color = FXRGB((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
    return true;
  }
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ') return false;
  // The toolkit's table knows "dark green" and "DarkGreen"; it answers black with alpha 0
  // for an unknown name.
  FXColor c = fxcolorfromname(name.c_str());
  if (FXALPHAVAL(c) == 0) return false;
  color = c;
  return true;
}

// Value of attribute attr in the attribute text of a tag, quoted or bare.
bool attributeValue(std::string_view attrs, const char *attr, std::string &value) {
  // Only the search uses the lower-case copy. It has the same length as attrs, so its positions
  // also hold there and the value keeps its case.
  std::string low = lower(attrs);
  std::size_t pos = 0;
  const std::size_t alen = std::strlen(attr);
  while ((pos = low.find(attr, pos)) != std::string::npos) {
    // The name must open the text or follow white space, so that "bgcolor=red" does not answer for
    // "color".
    bool startOk = pos == 0 || std::isspace(static_cast<unsigned char>(low[pos - 1]));
    std::size_t p = pos + alen;
    while (p < low.size() && low[p] == ' ') p++;
    if (!startOk || p >= low.size() || low[p] != '=') {
      pos += alen;
      continue;
    }
    p++;
    while (p < low.size() && low[p] == ' ') p++;
    if (p < attrs.size() && (attrs[p] == '"' || attrs[p] == '\'')) {
      char q = attrs[p];
      std::size_t end = attrs.find(q, p + 1);
      if (end == std::string_view::npos) return false;
      value = std::string(attrs.substr(p + 1, end - p - 1));
    } else {
      // A bare value ends at white space and may be empty, as in "color="; colorFromName then
      // refuses it.
      std::size_t end = p;
      while (end < attrs.size() && !std::isspace(static_cast<unsigned char>(attrs[end]))) end++;
      value = std::string(attrs.substr(p, end - p));
    }
    return true;
  }
  return false;
}

struct Entity {
  const char *name;
  char ch;
};
// The names are in lower case because entity() compares them with lower-cased input.
constexpr Entity kEntities[] = {{"&amp;", '&'},  {"&lt;", '<'},   {"&gt;", '>'},
                                {"&quot;", '"'}, {"&#39;", '\''}, {"&nbsp;", ' '}};

// Reads the mark-up in one pass. Plain characters gather in run_, which is filed in the last cell
// of the last line of out_ whenever style, cell or line changes. There is a line with a cell from
// the constructor on, so line() and its cells.back() can be used at any time.
class Parser {
public:
  Parser(int maxLines) : maxLines_(std::max(1, maxLines)) { startLine(); }

  void run(std::string_view in) {
    // A cut inside a UTF-8 character moves back to that character's first byte, so the character
    // is dropped whole.
    if (in.size() > kMarkupMaxBytes) {
      std::size_t cut = kMarkupMaxBytes;
      while (cut > 0 && (static_cast<unsigned char>(in[cut]) & 0xC0) == 0x80) cut--;
      in = in.substr(0, cut);
      out_.truncated = true;
    }
    std::size_t i = 0;
    // Both entity() and tag() consume at least one byte, so the loop ends. Once full_ is set, the
    // rest of the input is left unread.
    while (i < in.size() && !full_) {
      char c = in[i];
      if (c == '\n') {
        newLine();
        i++;
      } else if (c == '\r') {
        // Dropping the carriage return makes "\r\n" a single line break.
        i++;
      } else if (c == '&') {
        i += entity(in.substr(i));
      } else if (c == '<') {
        i += tag(in.substr(i));
      } else {
        run_.text.push_back(c);
        i++;
      }
    }
    finish();
  }

  MarkupText take() { return std::move(out_); }

private:
  std::size_t entity(std::string_view s) {
    for (const auto &e : kEntities) {
      std::size_t n = std::strlen(e.name);
      // The decoded character goes straight into the run and is not read again: "&amp;lt;" shows
      // as "&lt;", and "&lt;b&gt;" never becomes a tag.
      if (s.size() >= n && lower(s.substr(0, n)) == e.name) {
        run_.text.push_back(e.ch);
        return n;
      }
    }
    run_.text.push_back('&');
    return 1;
  }

  // Applies a known tag and returns its length; an unknown tag's "<" is text.
  std::size_t tag(std::string_view s) {
    std::size_t end = s.find('>', 1);
    std::size_t nextOpen = s.find('<', 1);
    // In "a < b <b>c" a second '<' comes before the first '>', so the first one is text and the
    // <b> after it still works.
    if (end == std::string_view::npos || end > kMaxTagLength ||
        (nextOpen != std::string_view::npos && nextOpen < end)) {
      run_.text.push_back('<');
      return 1;
    }
    std::string_view body = s.substr(1, end - 1);
    bool closing = !body.empty() && body[0] == '/';
    if (closing) body.remove_prefix(1);
    std::size_t n = 0;
    while (n < body.size() && std::isalnum(static_cast<unsigned char>(body[n]))) n++;
    std::string name = lower(body.substr(0, n));
    std::string_view attrs = body.substr(n);
    // Takes the slash off "<br/>", which would otherwise fail the white space test that follows.
    if (!attrs.empty() && attrs.back() == '/') attrs.remove_suffix(1);
    // An empty name matches no tag, so "<b-x>" is shown as written instead of turning bold.
    if (!attrs.empty() && !std::isspace(static_cast<unsigned char>(attrs[0]))) name.clear();
    if (!apply(name, closing, attrs)) {
      run_.text.push_back('<');
      return 1;
    }
    return end + 1;
  }

  // Returns false before touching any state when the name is unknown; tag() then files only the
  // '<' and the remaining characters follow as ordinary text.
  bool apply(const std::string &name, bool closing, std::string_view attrs) {
    if (name == "b" || name == "strong") {
      // Must come before the counter changes, since flushRun() takes the style of the waiting text
      // from the counters.
      styleChange();
      // A count rather than a flag keeps y bold in "<b><b>x</b>y</b>". A surplus closing tag stops
      // at 0.
      bold_ = closing ? std::max(0, bold_ - 1) : std::min(bold_ + 1, 64);
    } else if (name == "i" || name == "em") {
      styleChange();
      italic_ = closing ? std::max(0, italic_ - 1) : std::min(italic_ + 1, 64);
    } else if (name == "br") {
      newLine();
    } else if (name == "right") {
      if (!closing) out_.rightAligned = true;
    } else if (name == "font") {
      styleChange();
      if (closing) {
        if (!colors_.empty()) colors_.pop_back();
      } else if (colors_.size() < kMaxColorDepth) {
        std::string value;
        FXColor color;
        // A tag without a usable colour repeats the current entry, so that its closing tag removes
        // this entry and not the one of an enclosing font tag.
        if (attributeValue(attrs, "color", value) && colorFromName(value, color))
          colors_.push_back({true, color});
        else
          colors_.push_back(colors_.empty() ? ColorEntry{} : colors_.back());
      }
    } else if (name == "html" || name == "table" || name == "p") {
      // Opening and closing tags act alike: in "a</p><p>b" the first breaks after a, and the
      // second finds the new line empty and adds nothing.
      breakIfUsed();
    } else if (name == "tr") {
      breakIfUsed();
    } else if (name == "td" || name == "th") {
      if (closing) {
        if (name == "th") {
          styleChange();
          bold_ = std::max(0, bold_ - 1);
        }
      } else {
        // This flushes the waiting text, so the bold count may change next without a
        // styleChange().
        newCell();
        if (name == "th") bold_ = std::min(bold_ + 1, 64);
      }
    } else if (name == "h1" || name == "h2" || name == "h3") {
      // A heading gets a line of its own: the opening tag leaves a line already in use, the
      // closing one starts the next.
      if (!closing) breakIfUsed();
      styleChange();
      bold_ = closing ? std::max(0, bold_ - 1) : std::min(bold_ + 1, 64);
      if (closing) newLine();
    } else {
      return false;
    }
    return true;
  }

  // An entry with has false means the text colour handed to drawMarkup().
  struct ColorEntry {
    bool has = false;
    FXColor color = 0;
  };

  void styleChange() { flushRun(); }

  // Files the text read so far as a run in the style that was in force while it was read
  // (every change of style flushes first).
  void flushRun() {
    if (!run_.text.empty()) {
      run_.style = (bold_ ? unsigned(MARKUP_BOLD) : 0u) | (italic_ ? unsigned(MARKUP_ITALIC) : 0u);
      if (!colors_.empty() && colors_.back().has) {
        run_.hasColor = true;
        run_.color = colors_.back().color;
      }
      line().cells.back().push_back(std::move(run_));
    }
    run_ = MarkupRun{};
  }

  MarkupLine &line() { return out_.lines.back(); }

  // Gives the new line its first cell at once; lineUsed() and lineWidth() take front() without a
  // check.
  void startLine() {
    out_.lines.emplace_back();
    out_.lines.back().cells.emplace_back();
    cellSeen_ = false;
  }

  bool lineUsed() {
    // Text still waiting in run_ would otherwise not count, and the line would pass for empty.
    flushRun();
    const auto &l = line();
    return l.cells.size() > 1 || !l.cells.front().empty();
  }

  void breakIfUsed() {
    if (lineUsed()) newLine();
  }

  void newCell() {
    flushRun();
    // The first <td> of a line takes over the cell made by startLine(), so "<td>a<td>b" gives two
    // cells, not three.
    if (!cellSeen_) {
      cellSeen_ = true;
      return;
    }
    // Beyond the limit no cell is added, and further text joins the last one.
    if (line().cells.size() < static_cast<std::size_t>(kMarkupMaxCells)) line().cells.emplace_back();
  }

  void newLine() {
    flushRun();
    // With maxLines_ 1, "a\nb" keeps "a", sets truncated and ends the loop in run().
    if (static_cast<int>(out_.lines.size()) >= maxLines_) {
      full_ = true;
      out_.truncated = true;
      return;
    }
    startLine();
    flushRun();
  }

  // Files the last run, which no later tag would flush. The first line stays even when empty, so a
  // parsed text has at least one.
  void finish() {
    flushRun();
    // Trailing empty lines (a closing <br> or line feed) add no height.
    while (out_.lines.size() > 1 && out_.lines.back().cells.size() == 1 && out_.lines.back().cells.front().empty())
      out_.lines.pop_back();
  }

  int maxLines_;
  bool full_ = false;
  bool cellSeen_ = false;
  int bold_ = 0;
  int italic_ = 0;
  std::vector<ColorEntry> colors_;
  MarkupRun run_;
  MarkupText out_;
};

FXint runWidth(const MarkupRun &run, MarkupFonts &fonts) {
  if (run.text.empty()) return 0;
  return fonts.get(run.style)->getTextWidth(run.text.data(), static_cast<FXuint>(run.text.size()));
}

FXint cellWidth(const MarkupCell &cell, MarkupFonts &fonts) {
  FXint w = 0;
  for (const auto &r : cell) w += runWidth(r, fonts);
  return w;
}

FXint lineHeight(const MarkupLine &line, MarkupFonts &fonts) {
  // Starting from the base font gives a line without text its height too.
  FXint h = fonts.get(0)->getFontHeight();
  for (const auto &cell : line.cells)
    for (const auto &r : cell) h = std::max(h, fonts.get(r.style)->getFontHeight());
  return h;
}

constexpr FXint kCellGap = 8;

// Widths of the table columns: the widest cell of each column over the lines that hold
// more than one cell.
std::vector<FXint> columnWidths(const MarkupText &text, MarkupFonts &fonts) {
  std::vector<FXint> widths;
  for (const auto &l : text.lines) {
    // A line with one cell, such as a title above a table, does not widen the first column.
    if (l.cells.size() < 2) continue;
    if (widths.size() < l.cells.size()) widths.resize(l.cells.size(), 0);
    for (std::size_t c = 0; c < l.cells.size(); c++)
      widths[c] = std::max(widths[c], cellWidth(l.cells[c], fonts) + kCellGap);
  }
  return widths;
}

// Needs the column widths of the same text, or cols[c] may be out of range. The last cell counts
// with its own width: for cells of 30 and 20 where the first column is 58 wide, the line measures
// 78.
FXint lineWidth(const MarkupLine &l, const std::vector<FXint> &cols, MarkupFonts &fonts) {
  if (l.cells.size() < 2) return cellWidth(l.cells.front(), fonts);
  FXint w = 0;
  for (std::size_t c = 0; c + 1 < l.cells.size(); c++) w += cols[c];
  return w + cellWidth(l.cells.back(), fonts);
}

}  // namespace

MarkupText parseMarkup(std::string_view text, int maxLines) {
  Parser p(maxLines);
  p.run(text);
  return p.take();
}

std::string markupPlainText(const MarkupText &text) {
  std::string out;
  for (std::size_t l = 0; l < text.lines.size(); l++) {
    if (l) out += '\n';
    const auto &cells = text.lines[l].cells;
    for (std::size_t c = 0; c < cells.size(); c++) {
      if (c) out += '\t';
      for (const auto &r : cells[c]) out += r.text;
    }
  }
  return out;
}

// The base font is borrowed; only the derived fonts are deleted here.
MarkupFonts::MarkupFonts(FXApp *app, FXFont *base) : app_(app), base_(base) {}

MarkupFonts::~MarkupFonts() { dropDerived(); }

void MarkupFonts::dropDerived() {
  for (auto &f : derived_) {
    delete f;
    f = nullptr;
  }
}

// A new base deletes the derived fonts, so pointers got earlier from get() for a bold or italic
// style must not be used afterwards.
void MarkupFonts::setBase(FXFont *base) {
  if (base == base_) return;
  dropDerived();
  base_ = base;
}

// Derived fonts are made on first use and kept until the base changes. Style 0 gives the base
// itself, and without a base the answer is null for every style.
FXFont *MarkupFonts::get(unsigned style) {
  style &= 3;
  if (style == 0 || !base_) return base_;
  if (!derived_[style]) {
    FXFontDesc desc;
    base_->getFontDesc(desc);
    if (style & MARKUP_BOLD) desc.weight = FXFont::Bold;
    if (style & MARKUP_ITALIC) desc.slant = FXFont::Italic;
    derived_[style] = new FXFont(app_, desc);
    derived_[style]->create();
  }
  return derived_[style];
}

// Uses the same column widths and line heights as drawMarkup(), so an area of this size shows the
// text uncut.
FXSize measureMarkup(const MarkupText &text, MarkupFonts &fonts) {
  auto cols = columnWidths(text, fonts);
  FXint w = 0, h = 0;
  for (const auto &l : text.lines) {
    w = std::max(w, lineWidth(l, cols, fonts));
    h += lineHeight(l, fonts);
  }
  return FXSize(w, h);
}

std::string fitText(FXFont *font, std::string_view text, FXint width) {
  if (font->getTextWidth(text.data(), static_cast<FXuint>(text.size())) <= width) return std::string(text);
  static constexpr char kEllipsis[] = "...";
  // With a width of 50 and dots 12 wide, the kept text may take 38. When not even the dots fit,
  // the result is empty.
  const FXint room = width - font->getTextWidth(kEllipsis, 3);
  if (room < 0) return std::string();
  std::size_t end = text.size();
  while (end > 0) {
    // Back to the start of the previous UTF-8 character.
    do {
      --end;
    } while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
    if (font->getTextWidth(text.data(), static_cast<FXuint>(end)) <= room) break;
  }
  return std::string(text.substr(0, end)) + kEllipsis;
}

void drawMarkup(FXDC &dc, const MarkupText &text, MarkupFonts &fonts, FXint x, FXint y, FXint w, FXint h,
                FXColor textColor, bool rightAlign) {
  auto cols = columnWidths(text, fonts);
  bool right = rightAlign || text.rightAligned;
  FXint yy = y;
  for (const auto &l : text.lines) {
    // Only the start of a line is tested; one that begins inside the area is drawn even if it
    // reaches below it.
    if (yy >= y + h) break;
    FXint lh = lineHeight(l, fonts);
    const FXint width = lineWidth(l, cols, fonts);
    FXint xx = right && width <= w ? x + w - width : x;
    for (std::size_t c = 0; c < l.cells.size(); c++) {
      FXint cx = xx;
      for (const auto &r : l.cells[c]) {
        if (r.text.empty()) continue;
        FXFont *f = fonts.get(r.style);
        dc.setFont(f);
        dc.setForeground(r.hasColor ? r.color : textColor);
        const FXint rw = runWidth(r, fonts);
        // The limit is the right edge of the area, not of the column. The run that crosses it is
        // shortened and the rest of its cell skipped; when no room is left, fitText() returns an
        // empty string.
        if (cx + rw > x + w) {
          const std::string cut = fitText(f, r.text, x + w - cx);
          dc.drawText(cx, yy + f->getFontAscent(), cut.data(), static_cast<FXuint>(cut.size()));
          break;
        }
        dc.drawText(cx, yy + f->getFontAscent(), r.text.data(), static_cast<FXuint>(r.text.size()));
        cx += rw;
      }
      // Advances by the column's width, not the cell's, which keeps the cells of different lines
      // beneath each other.
      if (l.cells.size() > 1 && c < cols.size()) xx += cols[c];
    }
    yy += lh;
  }
}

}  // namespace widgora
