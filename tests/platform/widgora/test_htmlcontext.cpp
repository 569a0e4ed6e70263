// The FOX owner of the HTML layout context: painting, pictures from the media folders
// only, hostile texts, and the HTML tool tips built on it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include <fx.h>
#include <FXPNGImage.h>
#include <widgora/app.h>
#include <widgora/htmlcontext.h>
#include <widgora/tooltip.h>

#include "guitest.h"
#include "paint_picture.h"
#include "testsupport.h"

namespace {

// Writes a w x h PNG picture of one colour.
void writePng(const std::string &path, int w, int h, FXColor color) {
  // The picture only borrows these pixels: options 0 leave out IMAGE_OWNED, so FOX does not free
  // the vector's memory. They must stay alive until savePixels has run, and the last setData takes
  // the pointer away again.
  std::vector<FXColor> pixels(static_cast<size_t>(w) * h, color);
  FXPNGImage png(guitest::app(), nullptr, 0, w, h);
  png.setData(pixels.data(), 0, w, h);
  FXFileStream stream;
  ASSERT_TRUE(stream.open(path.c_str(), FXStreamSave));
  ASSERT_TRUE(png.savePixels(stream));
  stream.close();
  png.setData(nullptr, 0, 0, 0);
}

// Paints the context's layout on a white picture and counts the pixels that pass a test.
template <class Test>
int countPixels(widgora::HtmlContext &html, Test test) {
  // Each side is held to 1..2000. An empty layout still gets a valid picture, and a layout 50000
  // pixels high is painted and counted for its first 2000 rows only.
  const int w = std::max(1, std::min(html.getWidth(), 2000)), h = std::max(1, std::min(html.getHeight(), 2000));
  // IMAGE_KEEP holds the pixel buffer on the client side, where getPixel reads it after painting.
  FXImage image(guitest::app(), nullptr, IMAGE_KEEP | IMAGE_OWNED, w, h);
  guitest::paintOn(image, FXRGB(255, 255, 255), [&](FXDC &dc) { html.paint(dc, 0, 0); });
  int n = 0;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      n += test(image.getPixel(x, y)) ? 1 : 0;
  return n;
}

// Pixels of a colour, and pixels mostly of one colour (text is drawn smoothed).
auto exactly(FXColor wanted) {
  // The mask drops the alpha byte, so two colours match when red, green and blue do.
  return [wanted](FXColor c) { return (c & FXRGB(255, 255, 255)) == (wanted & FXRGB(255, 255, 255)); };
}
// Fixed limits suit bright red: blended half and half with white it is (255, 128, 128) and no
// longer counts, so only the well covered pixels of a letter do.
bool reddish(FXColor c) { return FXREDVAL(c) > 180 && FXGREENVAL(c) < 120 && FXBLUEVAL(c) < 120; }
// Compares the channels with each other, because a dark green such as (0, 100, 0) would fail a
// brightness limit. Half blended with white it is (128, 178, 128), still 50 ahead; white and greys
// have no lead.
bool greenish(FXColor c) { return FXGREENVAL(c) > FXREDVAL(c) + 40 && FXGREENVAL(c) > FXBLUEVAL(c) + 40; }

TEST(HtmlContext, PaintsWordsInTheirColoursAndWraps) {
  widgora::HtmlContext html(guitest::app(), nullptr);
  html.setText("<font color=\"red\">Balance</font> <font color=\"dark green\">12.00</font>");
  ASSERT_EQ(html.layout(1000, 0), 0);
  EXPECT_GT(countPixels(html, reddish), 10);
  EXPECT_GT(countPixels(html, greenish), 10);
  html.setText("Balance 12.00");  // the standard colour
  html.layout(1000, 0);
  EXPECT_EQ(countPixels(html, reddish), 0);
  const int oneLine = html.getHeight();

  // 200 characters: to fit three lines of 150 pixels they would have to average little more than 2
  // pixels each.
  std::string many;
  for (int i = 0; i < 40; i++) many += "word ";
  html.setText(many.c_str());
  ASSERT_EQ(html.layout(150, 0), 0);
  EXPECT_LE(html.getWidth(), 150);
  EXPECT_GT(html.getHeight(), 3 * oneLine);

  // Bold text is wider than the same text in the standard font.
  html.setText("Statement");
  // getWidth has to give the width the words take, not the 1000 offered, or plain and bold would
  // measure the same.
  html.layout(1000, 0);
  const int plain = html.getWidth();
  html.setText("<b>Statement</b>");
  html.layout(1000, 0);
  EXPECT_GT(html.getWidth(), plain);
}

TEST(HtmlContext, PicturesComeOnlyFromTheMediaFolders) {
  testsupport::TempDir media, outside;
  writePng(media.file("logo.png"), 40, 30, FXRGB(0, 0, 255));
  // Same size and colour as the logo, so a picture wrongly loaded shows up as width or as blue
  // pixels.
  writePng(outside.file("secret.png"), 40, 30, FXRGB(0, 0, 255));
  ASSERT_EQ(symlink(outside.file("secret.png").c_str(), media.file("link.png").c_str()), 0);
  // One pixel over the limit on one side only; with a height of 1 the area stays small, so it is
  // the side that counts.
  writePng(media.file("huge.png"), widgora::kHtmlMaxImageSide + 1, 1, FXRGB(0, 0, 255));
  FILE *f = fopen(media.file("fake.png").c_str(), "w");
  fputs("not a picture", f);
  fclose(f);
  testsupport::FifoWatch fifo(media.file("fifo.png"));

  widgora::HtmlContext html(guitest::app(), nullptr);
  html.addMediaPath(media.path().c_str());
  html.setText("<img src=\"logo.png\">");
  ASSERT_EQ(html.layout(500, 0), 0);
  EXPECT_GE(html.getWidth(), 40);
  EXPECT_GE(html.getHeight(), 30);
  // All 1200 pixels must be pure blue: the picture is drawn unscaled and nothing covers it.
  EXPECT_EQ(countPixels(html, exactly(FXRGB(0, 0, 255))), 40 * 30);

  const std::string names[] = {"missing.png", "link.png", "huge.png", "fake.png", "fifo.png",
                               "../" + outside.path() + "/secret.png", outside.file("secret.png")};
  for (const auto &name : names) {
    // A fresh context for each name, so no result depends on a picture an earlier one loaded.
    widgora::HtmlContext other(guitest::app(), nullptr);
    other.addMediaPath(media.path().c_str());
    other.setText(("<img src=\"" + name + "\">").c_str());
    ASSERT_EQ(other.layout(500, 0), 0) << name;
    EXPECT_LT(other.getWidth(), 40) << name;
    EXPECT_EQ(countPixels(other, exactly(FXRGB(0, 0, 255))), 0) << name;
  }
  EXPECT_FALSE(fifo.readerCame());
}

// Texts from banks and books reach labels and tool tips: none of these may crash, read a
// file or grow without bound.
TEST(HtmlContext, HostileTextsStayBounded) {
  auto repeat = [](const std::string &s, int n) {
    std::string out;
    for (int i = 0; i < n; i++) out += s;
    return out;
  };
  // 200 different names, so that one font cannot serve them all.
  std::string faces;
  for (int i = 0; i < 200; i++) faces += "<font face=\"Face" + std::to_string(i) + "\">x</font>";
  const struct {
    const char *what;
    std::string text;
  } cases[] = {
      {"deep nesting", repeat("<b><i>", 1000) + "deep"},
      {"nested headings", repeat("<h1>", 80) + "big"},
      {"nested tables", repeat("<table><tr><td>", 300) + "cell"},
      {"huge font", "<font size=\"99999999\">x</font><font size=\"-99999999\">y</font>"},
      {"many font faces", faces},
      {"stray brackets", "<<<>>> a < b > c <"},
      {"unterminated tag", "<font color=\"red"},
      {"unterminated comment", "<!-- text"},
      {"bad entities", "&#99999999999; &#x110000; &#0; &; &#;"},
      {"invalid UTF-8", "\xff\xfe\xc3 \xe2\x82"},
      {"absolute picture", "<img src=\"/etc/passwd\">"},
      {"picture up", "<img src=\"../../../../etc/passwd\">"},
      {"long word", std::string(100000, 'x')},
      {"very long text", repeat("Rent March 750.00 EUR ", 14000)},
  };
  for (const auto &c : cases) {
    widgora::HtmlContext html(guitest::app(), nullptr);
    html.setText(c.text.c_str());
    ASSERT_EQ(html.layout(300, 0), 0) << c.what;
    EXPECT_GE(html.getWidth(), 0) << c.what;
    // The longest text has 14000 * 22 = 308000 characters; the bound is about a twentieth of what
    // a 32-bit int holds.
    EXPECT_LT(html.getHeight(), 100000000) << c.what;
    // The count is not used: painting without a crash is the check.
    countPixels(html, reddish);
  }
}

TEST(HtmlContext, TextIsCutAtACharacterBoundary) {
  const FXString text = "ab\xc3\xa4";  // "ab" and a two-byte character
  // Three bytes would end between \xc3 and \xa4, so the whole character goes and two bytes remain.
  EXPECT_EQ(widgora::cutUtf8(text, 3), FXString("ab"));
  EXPECT_EQ(widgora::cutUtf8(text, 4), text);
  EXPECT_EQ(widgora::cutUtf8(text, 100), text);
}

TEST(HtmlContext, HtmlToolTipsWrapAndPlainTipsStayText) {
  auto *tip = new FXXToolTip(guitest::app(), TOOLTIP_VARIABLE);
  tip->create();
  std::string text = "<html>";
  for (int i = 0; i < 100; i++) text += "<b>Partner</b> ";
  tip->setText((text + "</html>").c_str());
  EXPECT_LE(tip->getDefaultWidth(), FXXToolTip::kTipWidth + 20);
  EXPECT_GT(tip->getDefaultHeight(), 3 * tip->getFont()->getFontHeight());

  // One word without a break cannot wrap at kTipWidth.
  tip->setText("<html><i>" + FXString('y', 200000) + "</i></html>");  // bounded by the screen
  EXPECT_LE(tip->getDefaultWidth(), guitest::app()->getRootWindow()->getWidth() + 20);

  // Without the leading <html> the tag is measured as typed.
  tip->setText("a <b> b");
  EXPECT_EQ(tip->getDefaultWidth() - 10, tip->getFont()->getTextWidth("a <b> b"));
  delete tip;
}

}  // namespace
