#pragma once
// Mark-up of table cells, tree rows and tool tips. A small whitelist of tags is understood:
// <b> <i> <br> <right> <font color=NAME> (with their closing tags), and for tool tips
// <html> <table> <tr> <td> <th> <h1> <h2> <h3> <p>. Everything else, including unknown
// tags and a stray "<", is shown as text. Input is bounded (bytes and lines), so a text
// from a bank or a book can never make the renderer slow, large or crash.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <fx.h>

namespace widgora {

enum MarkupStyle : unsigned { MARKUP_BOLD = 1, MARKUP_ITALIC = 2 };

struct MarkupRun {
  std::string text;
  unsigned style = 0;
  bool hasColor = false;
  FXColor color = 0;
};

// One cell of a line: a sequence of runs. Lines hold one cell unless the text is a table.
using MarkupCell = std::vector<MarkupRun>;
struct MarkupLine {
  std::vector<MarkupCell> cells;
};

struct MarkupText {
  std::vector<MarkupLine> lines;
  bool rightAligned = false;
  bool truncated = false;  // the input was longer than the limits
};

inline constexpr std::size_t kMarkupMaxBytes = 16384;
inline constexpr int kMarkupMaxLines = 200;
inline constexpr int kMarkupMaxCells = 32;

// Parses text; line feeds and <br> break lines. At most maxLines lines are kept.
MarkupText parseMarkup(std::string_view text, int maxLines = kMarkupMaxLines);
// The text without mark-up, lines joined by "\n" and cells by "\t".
std::string markupPlainText(const MarkupText &text);

// The fonts a mark-up text is drawn with: the base font and its bold, italic and bold
// italic forms, made on first use and owned by this object.
class MarkupFonts {
public:
  MarkupFonts(FXApp *app, FXFont *base);
  ~MarkupFonts();
  MarkupFonts(const MarkupFonts &) = delete;
  MarkupFonts &operator=(const MarkupFonts &) = delete;
  FXFont *get(unsigned style);
  FXFont *base() const { return base_; }
  void setBase(FXFont *base);

private:
  void dropDerived();
  FXApp *app_;
  FXFont *base_;
  FXFont *derived_[4] = {nullptr, nullptr, nullptr, nullptr};
};

// The longest start of text (whole UTF-8 characters) that fits width pixels in font with
// "..." after it; the text itself when it fits; "" when not even "..." fits. A cell too
// narrow for its text shows that it was cut.
std::string fitText(FXFont *font, std::string_view text, FXint width);

// Size of the laid-out text in pixels.
FXSize measureMarkup(const MarkupText &text, MarkupFonts &fonts);
// Draws text into the box (x, y, w, h), top-aligned, left-aligned unless the text or
// rightAlign asks for the right edge (a line too wide for the box starts at its left edge).
// A run that would pass the right edge is cut with "...". Runs without colour use textColor.
void drawMarkup(FXDC &dc, const MarkupText &text, MarkupFonts &fonts, FXint x, FXint y, FXint w, FXint h,
                FXColor textColor, bool rightAlign = false);

}  // namespace widgora
