// The cell and tool-tip mark-up: what is mark-up, what stays text, and hostile input.
#include <gtest/gtest.h>

#include <string>

#include <widgora/markup.h>

#include "guitest.h"

using widgora::MarkupText;
using widgora::parseMarkup;

namespace {

// A compact picture of the parse: runs as [style:text], "|" between cells, "/" between lines.
std::string shape(const MarkupText &m) {
  std::string out;
  for (std::size_t l = 0; l < m.lines.size(); l++) {
    if (l) out += "/";
    for (std::size_t c = 0; c < m.lines[l].cells.size(); c++) {
      if (c) out += "|";
      for (const auto &r : m.lines[l].cells[c]) {
        std::string st;
        if (r.style & widgora::MARKUP_BOLD) st += "b";
        if (r.style & widgora::MARKUP_ITALIC) st += "i";
        if (r.hasColor) st += "c";
        out += "[" + st + ":" + r.text + "]";
      }
    }
  }
  if (m.rightAligned) out += " R";
  return out;
}

struct Case {
  const char *input;
  const char *expected;
};

TEST(Markup, Cases) {
  const Case cases[] = {
      {"plain", "[:plain]"},
      {"<b>bold</b> text", "[b:bold][: text]"},
      {"<B>upper</B>", "[b:upper]"},
      {"<i>it</i><b><i>both</i></b>", "[i:it][bi:both]"},
      {"one<br>two<br/>three", "[:one]/[:two]/[:three]"},
      {"line\nfeed", "[:line]/[:feed]"},
      {"<right>12.50</right>", "[:12.50] R"},
      {"<font color=red>neg</font> pos", "[c:neg][: pos]"},
      {"<font color=\"dark green\">ok</font>", "[c:ok]"},
      {"<font color=#00ff00>hex</font>", "[c:hex]"},
      {"<font color=nosuchcolour>x</font>", "[:x]"},
      {"a &lt;b&gt; &amp; c", "[:a <b> & c]"},
      // Not mark-up: shown as text.
      {"<script>alert(1)</script>", "[:<script>alert(1)</script>]"},
      {"a < b and c > d", "[:a < b and c > d]"},
      {"<", "[:<]"},
      {"x <b", "[:x <b]"},
      {"<img src=/etc/passwd>", "[:<img src=/etc/passwd>]"},
      {"<bold>", "[:<bold>]"},
      {"</b></i></font>stray closers", "[:stray closers]"},
      {"<b><b>deep</b>", "[b:deep]"},
      {"&unknown; &", "[:&unknown; &]"},
      // Tool tips.
      {"<html><table><tr><td>Name</td><td>Value</td></tr><tr><td>A</td><td>1</td></tr></table></html>",
       "[:Name]|[:Value]/[:A]|[:1]"},
      {"<html><h2>Title</h2>body</html>", "[b:Title]/[:body]"},
      {"<tr><th>Head</th></tr>", "[b:Head]"},
  };
  for (const auto &c : cases) EXPECT_EQ(shape(parseMarkup(c.input)), c.expected) << c.input;
}

TEST(Markup, BoundsHostileInput) {
  // Very long, deeply nested and line-heavy texts are cut, never grown without bound.
  std::string nested;
  for (int i = 0; i < 100000; i++) nested += "<font color=red><b>";
  MarkupText m = parseMarkup(nested);
  EXPECT_TRUE(m.truncated);
  EXPECT_LT(widgora::markupPlainText(m).size(), 32u);  // only a tag cut at the limit

  std::string lines;
  for (int i = 0; i < 5000; i++) lines += "x<br>";
  m = parseMarkup(lines, 4);
  EXPECT_EQ(m.lines.size(), 4u);
  EXPECT_TRUE(m.truncated);

  std::string cells = "<tr>";
  for (int i = 0; i < 1000; i++) cells += "<td>c</td>";
  m = parseMarkup(cells);
  EXPECT_LE(m.lines.front().cells.size(), static_cast<std::size_t>(widgora::kMarkupMaxCells));

  // A multi-byte character is never cut in half at the byte limit.
  std::string utf8(widgora::kMarkupMaxBytes - 1, 'a');
  utf8 += "\xc3\xa4\xc3\xa4";
  m = parseMarkup(utf8);
  std::string plain = widgora::markupPlainText(m);
  EXPECT_EQ(plain.size(), widgora::kMarkupMaxBytes - 1);

  // Arbitrary bytes never crash the parser.
  std::string noise;
  unsigned seed = 7;
  for (int i = 0; i < 20000; i++) {
    seed = seed * 1103515245 + 12345;
    const char pool[] = "<>/&;=\"' bifontcolr\n\t\x80\xff";
    noise += pool[(seed >> 16) % (sizeof pool - 1)];
  }
  m = parseMarkup(noise);
  EXPECT_FALSE(m.lines.empty());
}

TEST(Markup, MeasuresAndDraws) {
  FXApp *a = reinterpret_cast<FXApp *>(guitest::app());
  widgora::MarkupFonts fonts(a, a->getNormalFont());
  FXFont *f = a->getNormalFont();
  MarkupText two = parseMarkup("<b>a</b><br>bb");
  FXSize size = widgora::measureMarkup(two, fonts);
  EXPECT_EQ(size.h, 2 * f->getFontHeight());
  EXPECT_GE(size.w, f->getTextWidth("bb"));
  EXPECT_NE(fonts.get(widgora::MARKUP_BOLD), f);
  // Table columns line up: the second cell of every row starts at the same place.
  MarkupText table = parseMarkup("<html><table><tr><td>short</td><td>x</td></tr><tr><td>much longer</td><td>y</td></tr></table>");
  FXSize ts = widgora::measureMarkup(table, fonts);
  EXPECT_GE(ts.w, f->getTextWidth("much longer") + f->getTextWidth("y"));

  FXImage image(a, nullptr, IMAGE_KEEP, 200, 60);
  image.create();
  FXDCWindow dc(&image);
  widgora::drawMarkup(dc, two, fonts, 0, 0, 200, 60, FXRGB(0, 0, 0));
}

// A text too wide for its cell is cut at a whole character and ends in "..."; one that
// fits stays as it is.
TEST(Markup, FitTextCutsWithAnEllipsis) {
  FXApp *a = reinterpret_cast<FXApp *>(guitest::app());
  FXFont *f = a->getNormalFont();
  const std::string savings = "Sample Savings Bank";
  const FXint full = f->getTextWidth(savings.c_str());
  EXPECT_EQ(savings, widgora::fitText(f, savings, full));
  const std::string cut = widgora::fitText(f, savings, full / 2);
  ASSERT_GE(cut.size(), 4u);
  EXPECT_EQ("...", cut.substr(cut.size() - 3));
  EXPECT_EQ(0u, savings.find(cut.substr(0, cut.size() - 3)));
  EXPECT_LE(f->getTextWidth(cut.c_str()), full / 2);
  EXPECT_EQ("", widgora::fitText(f, savings, 1));
  // Never half a character: "\u00e4" is two bytes.
  const std::string umlauts = "\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4";
  for (FXint width = 0; width < f->getTextWidth(umlauts.c_str()); width++) {
    const std::string c = widgora::fitText(f, umlauts, width);
    if (!c.empty()) {
      EXPECT_EQ(0u, (c.size() - 3) % 2) << width;
    }
  }
}

}  // namespace
