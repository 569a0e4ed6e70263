// The HTML layout context with a fixed-width measuring owner: every character is half
// the font size wide (bold ones one unit wider) and every text is as high as the font.
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/html.h>

#include "testsupport.h"

namespace {

int charWidth(const HTML_FONT *font) {
  return HtmlFont_GetFontSize(font) / 2 + ((HtmlFont_GetFontFlags(font) & HTML_FONT_FLAGS_STRONG) ? 1 : 0);
}

int utf8Length(const char *s) {
  int n = 0;
  for (; *s; s++)
    if ((static_cast<unsigned char>(*s) & 0xC0) != 0x80) n++;
  return n;
}

// The owner's state: its font cache, images it hands out, names it was asked for, and the
// characters of all texts it was asked to measure.
struct Owner {
  HTML_FONT_LIST *fonts = HtmlFont_List_new();
  std::vector<std::string> imageRequests;
  long measuredCharacters = 0;
  ~Owner() { HtmlFont_List_free(fonts); }
};

Owner *ownerOf(VELK_XML_CONTEXT *ctx);

int textWidth(VELK_XML_CONTEXT *ctx, HTML_FONT *font, const char *s) {
  ownerOf(ctx)->measuredCharacters += utf8Length(s);
  return utf8Length(s) * charWidth(font);
}
int textHeight(VELK_XML_CONTEXT *, HTML_FONT *font, const char *) { return HtmlFont_GetFontSize(font); }
uint32_t colorFromName(VELK_XML_CONTEXT *, const char *name) {
  return std::string(name) == "red" ? 0xFF0000 : 0xFFFFFF;
}
HTML_FONT *getFont(VELK_XML_CONTEXT *ctx, const char *name, int size, uint32_t flags) {
  HTML_FONT *font = HtmlFont_new();
  HtmlFont_SetFontName(font, name);
  HtmlFont_SetFontSize(font, size);
  HtmlFont_SetFontFlags(font, flags);
  HtmlFont_List_Add(font, ownerOf(ctx)->fonts);
  return font;
}
HTML_IMAGE *getImage(VELK_XML_CONTEXT *ctx, const char *name) {
  ownerOf(ctx)->imageRequests.push_back(name);
  if (std::string(name) != "logo.png") return nullptr;
  HTML_IMAGE *image = HtmlImage_new();
  HtmlImage_SetImageName(image, name);
  HtmlImage_SetWidth(image, 20);
  HtmlImage_SetHeight(image, 30);
  return image;
}

uint32_t ownerKey() {
  static const uint32_t key = VELK_Inherit_MakeId("TEST_HTML_OWNER");
  return key;
}

Owner *ownerOf(VELK_XML_CONTEXT *ctx) {
  return static_cast<Owner *>(VELK_Inherit_FindData(VELK_XML_CONTEXT__INHERIT_GETLIST(ctx), ownerKey(), 0));
}

using CtxPtr = velk::XmlContextPtr;

// A context with the fixed-width owner and a standard font of size 10.
CtxPtr newContext(uint32_t flags = 0) {
  CtxPtr ctx(HtmlCtx_new(flags));
  VELK_XML_CONTEXT__INHERIT_SETDATA(ctx.get(), "TEST_HTML_OWNER", ownerKey(), new Owner,
                                    [](void *, void *data) { delete static_cast<Owner *>(data); });
  HtmlCtx_SetGetTextWidthFn(ctx.get(), textWidth);
  HtmlCtx_SetGetTextHeightFn(ctx.get(), textHeight);
  HtmlCtx_SetGetColorFromNameFn(ctx.get(), colorFromName);
  HtmlCtx_SetGetFontFn(ctx.get(), getFont);
  HtmlCtx_SetGetImageFn(ctx.get(), getImage);
  HTML_PROPS *props = HtmlProps_new();
  HtmlProps_SetFont(props, getFont(ctx.get(), "", 10, 0));
  HtmlProps_SetForegroundColor(props, 0);
  HtmlCtx_SetStandardProps(ctx.get(), props);
  HtmlProps_free(props);
  return ctx;
}

// A painted object with its position on the page.
struct Placed {
  std::string text;  // word text, or "[img]"
  int x;
  int y;
  uint32_t flags;
  int32_t color;
  int size;
};

void collect(const HTML_OBJECT *o, int x, int y, std::vector<Placed> &out) {
  x += HtmlObject_GetX(o);
  y += HtmlObject_GetY(o);
  const int type = HtmlObject_GetObjectType(o);
  if (type == HtmlObjectType_Word || type == HtmlObjectType_Image) {
    const HTML_FONT *font = HtmlProps_GetFont(HtmlObject_GetProperties(o));
    out.push_back(Placed{type == HtmlObjectType_Word ? HtmlObject_GetText(o) : "[img]", x, y,
                         HtmlFont_GetFontFlags(font), HtmlProps_GetForegroundColor(HtmlObject_GetProperties(o)),
                         HtmlFont_GetFontSize(font)});
  }
  for (const HTML_OBJECT *c = HtmlObject_Tree_GetFirstChild(o); c; c = HtmlObject_Tree_GetNext(c))
    collect(c, x, y, out);
}

std::vector<Placed> layout(VELK_XML_CONTEXT *ctx, const char *html, int width) {
  EXPECT_EQ(0, HtmlCtx_SetText(ctx, html));
  EXPECT_EQ(0, HtmlCtx_Layout(ctx, width, 1000));
  std::vector<Placed> out;
  if (const HTML_OBJECT *root = HtmlCtx_GetRootObject(ctx)) collect(root, 0, 0, out);
  return out;
}

std::string words(const std::vector<Placed> &placed) {
  std::string out;
  for (const Placed &p : placed) out += (out.empty() ? "" : " ") + p.text;
  return out;
}

// Size 10: characters 5 wide, blanks 5 wide, lines 10 + 10/5 = 12 high.
constexpr int kLine = 12;

TEST(HtmlCtx, WordsWrapAtTheWidth) {
  CtxPtr ctx = newContext();
  EXPECT_EQ(nullptr, HtmlCtx_GetRootObject(ctx.get()));
  const auto placed = layout(ctx.get(), "aaa bbb\n  ccc", 40);
  ASSERT_EQ(3u, placed.size());
  EXPECT_EQ(0, placed[0].x);
  EXPECT_EQ(20, placed[1].x);  // 15 wide plus one blank
  EXPECT_EQ(0, placed[1].y);
  EXPECT_EQ(0, placed[2].x);
  EXPECT_EQ(kLine, placed[2].y);
  EXPECT_EQ(35, HtmlCtx_GetWidth(ctx.get()));
  EXPECT_EQ(2 * kLine, HtmlCtx_GetHeight(ctx.get()));

  // A word longer than the width stays whole on a line of its own and overflows it.
  layout(ctx.get(), "a abcdefghij b", 30);
  EXPECT_EQ(50, HtmlCtx_GetWidth(ctx.get()));
  EXPECT_EQ(3 * kLine, HtmlCtx_GetHeight(ctx.get()));
  EXPECT_EQ(VELK_ERROR_INVALID, HtmlCtx_Layout(ctx.get(), 0, 10));
  EXPECT_EQ(nullptr, HtmlCtx_GetRootObject(ctx.get()));  // nothing stale is left to paint
  EXPECT_EQ(0, HtmlCtx_GetWidth(ctx.get()));
}

// A word wider than the line breaks into pieces as wide as a line, between characters; the
// text measured for it grows in proportion to the word's length, not with its square.
TEST(HtmlCtx, LongWordsBreakAtCharactersMeasuringInProportionToTheirLength) {
  CtxPtr ctx = newContext(HTMLCTX_FLAGS_BREAK_WORDS);
  std::string word;  // no piece repeats another, so no measurement is reused
  unsigned seed = 7;
  for (int i = 0; i < 20000; i++) {
    seed = seed * 1103515245u + 12345u;
    word += i % 7 == 0 ? std::string("\xC3\xA9") : std::string(1, static_cast<char>('a' + (seed >> 16) % 26));
  }
  const auto placed = layout(ctx.get(), word.c_str(), 100);  // 20 characters a line
  ASSERT_EQ(1000u, placed.size());
  std::string joined;
  for (size_t i = 0; i < placed.size(); i++) {
    EXPECT_EQ(20, utf8Length(placed[i].text.c_str())) << "piece " << i;
    EXPECT_EQ(static_cast<int>(i) * kLine, placed[i].y) << "piece " << i;
    joined += placed[i].text;
  }
  EXPECT_EQ(word, joined);
  EXPECT_LE(ownerOf(ctx.get())->measuredCharacters, 20L * 20000);
}

TEST(HtmlCtx, InlineStylesAndBreaks) {
  CtxPtr ctx = newContext();
  const auto placed = layout(ctx.get(),
                             "<b>Total:</b> <i>x</i><br>"
                             "<font color=\"red\">r</font> <font color=\"#00ff00\">g</font> "
                             "<font size=\"5\">big</font><p>para</p>after",
                             500);
  ASSERT_EQ(7u, placed.size());
  EXPECT_EQ("Total:", placed[0].text);
  EXPECT_EQ(HTML_FONT_FLAGS_STRONG, placed[0].flags);
  EXPECT_EQ(6 * 6 + 5, placed[1].x);  // bold characters are 6 wide
  EXPECT_EQ(HTML_FONT_FLAGS_ITALIC, placed[1].flags);
  EXPECT_EQ(0, placed[2].x);
  EXPECT_EQ(0xFF0000, placed[2].color);
  EXPECT_EQ(0x00FF00, placed[3].color);
  EXPECT_EQ(-1, placed[1].color);  // not set: the owner paints the standard colour
  EXPECT_EQ(15, placed[4].size);
  // Words of a smaller font sit on the bottom of a taller line.
  EXPECT_EQ(placed[4].y + (15 + 3) - kLine, placed[2].y);
  EXPECT_EQ("para", placed[5].text);
  EXPECT_EQ(0, placed[5].x);
  EXPECT_LT(placed[4].y, placed[5].y);
  EXPECT_EQ(placed[5].y + kLine + kLine / 2, placed[6].y);  // gap below a paragraph
}

TEST(HtmlCtx, TablesSizeColumnsAndAlignCells) {
  CtxPtr ctx = newContext();
  const char *html =
      "<table><tr><th>Name</th><th>Sum</th></tr>"
      "<tr><td>apple</td><td align=\"right\">1.50</td></tr>"
      "<tr><td>kiwi</td><td align=\"right\">12.00</td></tr></table>";
  const auto placed = layout(ctx.get(), html, 500);
  ASSERT_EQ(6u, placed.size());
  // Padding is one blank (5) on each side; column 1 is "apple" (25) + 10, column 2
  // "12.00" (25) + 10.
  EXPECT_EQ("Name", placed[0].text);
  EXPECT_EQ(HTML_FONT_FLAGS_STRONG, placed[0].flags);
  EXPECT_EQ(5 + (25 - 24) / 2, placed[0].x);  // headings are centred
  EXPECT_EQ(5, placed[2].x);
  EXPECT_EQ(kLine, placed[2].y);
  EXPECT_EQ(35 + 5 + (25 - 20), placed[3].x);  // "1.50" right-aligned
  EXPECT_EQ(35 + 5, placed[5].x);
  EXPECT_EQ(2 * kLine, placed[5].y);
  EXPECT_EQ(70, HtmlCtx_GetWidth(ctx.get()));
  EXPECT_EQ(3 * kLine, HtmlCtx_GetHeight(ctx.get()));

  // Too narrow for the preferred widths: the columns shrink and the cells wrap.
  layout(ctx.get(), "<table><tr><td>aa bb cc dd</td><td>x</td></tr></table>", 40);
  EXPECT_LE(HtmlCtx_GetWidth(ctx.get()), 40);
  EXPECT_GT(HtmlCtx_GetHeight(ctx.get()), kLine);

  // width="100%" stretches the table over the whole width.
  layout(ctx.get(), "<table width=\"100%\"><tr><td>a</td><td align=right>b</td></tr></table>", 200);
  EXPECT_EQ(200, HtmlCtx_GetWidth(ctx.get()));
}

TEST(HtmlCtx, ImagesComeFromTheOwnerByPlainNameOnly) {
  CtxPtr ctx = newContext();
  const auto placed = layout(ctx.get(),
                             "<img src=\"logo.png\"> a <img src=\"../x.png\"><img src=\"/etc/x.png\">"
                             "<img src=\"sub/x.png\"><img src=\".hidden.png\"><img src=\"missing.png\">",
                             500);
  ASSERT_EQ(2u, placed.size());
  EXPECT_EQ("[img]", placed[0].text);
  EXPECT_EQ(0, placed[0].y);
  EXPECT_EQ(25, placed[1].x);
  EXPECT_EQ(30 - kLine, placed[1].y);  // the word sits on the bottom of the image's line
  EXPECT_EQ(30, HtmlCtx_GetHeight(ctx.get()));
  EXPECT_EQ((std::vector<std::string>{"logo.png", "missing.png"}), ownerOf(ctx.get())->imageRequests);
  // Asked once per context, however often laid out.
  layout(ctx.get(), "<img src=logo.png><img src=missing.png>", 500);
  EXPECT_EQ(2u, ownerOf(ctx.get())->imageRequests.size());
}

TEST(HtmlCtx, TextIsTakenLiterallyAndUnknownTagsAreIgnored) {
  CtxPtr ctx = newContext();
  const struct {
    const char *html;
    const char *words;
  } cases[] = {
      {"&lt;img src=x&gt; &amp; &#65;&#x42;", "<img src=x> & AB"},
      {"a <blink>b</blink> <script>hidden()</script><style>p{}</style>c", "a b c"},
      {"a < b > c &unknown; &", "a < b > c &unknown; &"},
      {"<!-- note --><p>x<p>y", "x y"},
      {"<ul><li>one<li>two</ul>", "one \xE2\x80\xA2 two \xE2\x80\xA2"},
      {"<table><tr><td>a<td>b<tr><td>c</table>", "a b c"},
      {"<h1>Title</h1>text", "Title text"},
      {"unclosed <b attr=\"x", "unclosed <b attr=\"x"},
      {"", ""},
  };
  for (const auto &c : cases) {
    const auto placed = layout(ctx.get(), c.html, 500);
    std::string got;
    for (const Placed &p : placed) got += (got.empty() ? "" : " ") + p.text;
    EXPECT_EQ(c.words, got) << c.html;
  }
}

TEST(HtmlCtx, HostileInputIsBounded) {
  CtxPtr ctx = newContext();
  std::string deep;
  for (int i = 0; i < 1000; i++) deep += "<table><tr><td><b>";
  deep += "x";
  layout(ctx.get(), deep.c_str(), 500);
  std::string many;
  for (int i = 0; i < 2000; i++) many += "</td></tr></table><li><p>";
  EXPECT_EQ("", words(layout(ctx.get(), many.c_str(), 500)));
  layout(ctx.get(), nullptr, 10);
  EXPECT_EQ(0, HtmlCtx_GetHeight(ctx.get()));
}

// Nested headings grow the font up to the largest size <font size> gives, no further; a
// document of lines that the owner measures huge ends at a far edge rather than overflowing
// (the test build stops on a signed overflow or an unrepresentable conversion).
TEST(HtmlCtx, NestedHeadingsAndHugeDocumentsAreBounded) {
  CtxPtr ctx = newContext();
  auto sizeOf = [&](const std::string &html) {
    const auto placed = layout(ctx.get(), html.c_str(), 500);
    return placed.size() == 1 ? placed[0].size : -1;
  };
  auto repeated = [](const std::string &s, int n) {
    std::string out;
    for (int i = 0; i < n; i++) out += s;
    return out;
  };
  EXPECT_EQ(sizeOf("<font size=99999999>T</font>"), sizeOf(repeated("<h1>", 28) + "T"));
  EXPECT_EQ(sizeOf(repeated("<h1>", 28) + "T"), sizeOf(repeated("<h2>", 45) + "T"));
  EXPECT_EQ(20, sizeOf("<h1>T</h1>"));

  HtmlCtx_SetGetTextHeightFn(ctx.get(), [](VELK_XML_CONTEXT *, HTML_FONT *, const char *) { return INT_MAX; });
  const auto placed = layout(ctx.get(), repeated("x<br>", 100).c_str(), 500);
  ASSERT_EQ(100u, placed.size());
  EXPECT_GT(HtmlCtx_GetHeight(ctx.get()), 0);
  EXPECT_GE(placed.back().y, placed.front().y);
}

// Font sizes and table widths of many digits are bounded before any arithmetic (the test
// build stops on a signed overflow): they give the largest or smallest size, as their bounded
// forms do.
TEST(HtmlCtx, SizesOfManyDigitsAreBounded) {
  CtxPtr ctx = newContext();
  auto sizeOf = [&](const std::string &size) {
    const auto placed = layout(ctx.get(), ("<font size=\"" + size + "\">x</font>").c_str(), 500);
    return placed.size() == 1 ? placed[0].size : -1;
  };
  const struct {
    const char *size;
    const char *sameAs;
  } cases[] = {
      {"+33333333333333333331", "7"},
      {"-33333333333333333331", "1"},
      {"99999999999999999999", "1000"},
      {"-99999999999999999999", "1"},
  };
  for (const auto &c : cases) EXPECT_EQ(sizeOf(c.sameAs), sizeOf(c.size)) << c.size;
  for (const char *width : {"99999999999999999999", "99999999999999999999%", "-99999999999999999999"})
    EXPECT_EQ("a b", words(layout(ctx.get(), (std::string("<table width=\"") + width + "\"><tr><td>a</td><td>b</td></tr></table>").c_str(), 500))) << width;
}

TEST(HtmlCtx, FindImageFileStaysInsideTheMediaFolders) {
  testsupport::TempDir dir;
  namespace fs = std::filesystem;
  const fs::path first = fs::path(dir.path()) / "first";
  const fs::path second = fs::path(dir.path()) / "second";
  fs::create_directories(first);
  fs::create_directories(second);
  std::ofstream(second / "logo.png") << "png";
  std::ofstream(fs::path(dir.path()) / "secret.png") << "png";
  fs::create_symlink(fs::path(dir.path()) / "secret.png", first / "link.png");

  CtxPtr ctx = newContext();
  velk::BufferPtr path = velk::newBuffer(64);
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, HtmlCtx_FindImageFile(ctx.get(), "logo.png", path.get()));
  EXPECT_EQ(nullptr, HtmlCtx_GetMediaPaths(ctx.get()));
  HtmlCtx_AddMediaPath(ctx.get(), first.c_str());
  HtmlCtx_AddMediaPath(ctx.get(), second.c_str());
  EXPECT_EQ(2u, VELK_StringList_Count(HtmlCtx_GetMediaPaths(ctx.get())));
  ASSERT_EQ(0, HtmlCtx_FindImageFile(ctx.get(), "logo.png", path.get()));
  EXPECT_EQ((second / "logo.png").string(), VELK_Buffer_GetStart(path.get()));
  for (const char *bad : {"../secret.png", "/etc/passwd", "x/../../secret.png", "..", ""})
    EXPECT_EQ(VELK_ERROR_INVALID, HtmlCtx_FindImageFile(ctx.get(), bad, path.get())) << bad;
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, HtmlCtx_FindImageFile(ctx.get(), "link.png", path.get()));
}

TEST(HtmlCtx, RecordsAreCounted) {
  HTML_FONT *font = HtmlFont_new();
  HtmlFont_SetFontName(font, "Sans");
  HTML_PROPS *props = HtmlProps_new();
  EXPECT_EQ(-1, HtmlProps_GetForegroundColor(props));
  HtmlProps_SetFont(props, font);
  HtmlFont_free(font);  // the properties still hold it
  HTML_PROPS *copy = HtmlProps_dup(props);
  HtmlProps_free(props);
  EXPECT_STREQ("Sans", HtmlFont_GetFontName(HtmlProps_GetFont(copy)));
  HtmlProps_free(copy);

  HTML_FONT_LIST *list = HtmlFont_List_new();
  for (int size : {10, 20}) {
    HTML_FONT *f = HtmlFont_new();
    HtmlFont_SetFontSize(f, size);
    HtmlFont_List_Add(f, list);
  }
  EXPECT_EQ(2u, HtmlFont_List_GetCount(list));
  EXPECT_EQ(20, HtmlFont_GetFontSize(HtmlFont_List_Next(HtmlFont_List_First(list))));
  HtmlFont_List_free(list);
}

}  // namespace
