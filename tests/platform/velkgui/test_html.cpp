// The HTML label, the scrollable HTML text and the layout context bound to FOX drawing.
#include <gtest/gtest.h>

#include <string>

#include <velkgui/fox16_html.h>
#include <widgora/app.h>

#include "guitest.h"
#include "paint_picture.h"

namespace {

std::string words(int n) {
  std::string s;
  for (int i = 0; i < n; i++) s += "Statement ";
  return s;
}

TEST(HtmlLabel, DefaultSizeFollowsTheTextAndTheWidthHint) {
  FXMainWindow *window = guitest::newWindow("label", 400, 300);
  auto *label = new FOX16_HtmlLabel(window, "<b>Balance</b>");
  guitest::showWindow(window);
  const FXint oneLineWidth = label->getDefaultWidth();
  const FXint oneLineHeight = label->getDefaultHeight();
  EXPECT_GT(oneLineWidth, label->getApp()->getNormalFont()->getTextWidth("Balance"));

  label->setText(words(30).c_str());  // no hint: one long line
  EXPECT_GT(label->getDefaultWidth(), 20 * oneLineWidth / 2);
  EXPECT_EQ(label->getDefaultHeight(), oneLineHeight);

  label->setWidthHint(150);  // the hint wraps the text for the default size
  EXPECT_LE(label->getDefaultWidth(), 150 + 2 * DEFAULT_PAD + 2);
  EXPECT_GT(label->getDefaultHeight(), 4 * oneLineHeight);
  EXPECT_EQ(label->getWidthHint(), 150);
  delete window;
}

TEST(HtmlLabel, WrappingLabelFollowsItsWidth) {
  FXMainWindow *window = guitest::newWindow("label", 600, 400);
  auto *frame = new FXVerticalFrame(window, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  auto *label = new FOX16_HtmlLabel(frame, words(40).c_str(), nullptr, 0, LAYOUT_FILL_X | FOX16_HTMLLABEL_WRAP);
  label->setWidthHint(150);
  guitest::showWindow(window);
  // A wrapping label learns its width from its parent's layout and asks for a second one; that
  // layout, and a window manager's answer to a resize, come in their own time: wait until the
  // label fills the frame's width with as many lines as that width needs.
  const auto settled = [label, frame] {
    return label->getWidth() == frame->getWidth() - frame->getPadLeft() - frame->getPadRight() &&
           label->getHeight() == label->getHtml()->getHeight() + 2 * DEFAULT_PAD &&
           label->getHtml()->getWidth() <= label->getWidth();
  };
  EXPECT_TRUE(guitest::user::waitUntil(settled));
  const FXint wide = label->getHeight();

  window->resize(250, 400);
  EXPECT_TRUE(guitest::user::waitUntil([&] { return window->getWidth() == 250 && settled(); }));
  EXPECT_GT(label->getHeight(), wide);  // narrower: more lines
  delete window;
}

TEST(HtmlText, ContentGrowsWithTheTextAndScrolls) {
  FXMainWindow *window = guitest::newWindow("text", 300, 200);
  auto *text = new FOX16_HtmlText(window, "<p>short</p>", LAYOUT_FILL_X | LAYOUT_FILL_Y);
  guitest::showWindow(window);
  const FXint shortHeight = text->getContentHeight();
  EXPECT_LT(shortHeight, text->getHeight());

  std::string list = "<ul>";
  for (int i = 0; i < 100; i++) list += "<li><b>Item</b> <i>" + std::to_string(i) + "</i> " + words(3) + "</li>";
  text->setText((list + "</ul>").c_str());
  window->layout();
  guitest::flush();
  EXPECT_GT(text->getContentHeight(), 10 * shortHeight);
  EXPECT_LE(text->getContentWidth(), text->getWidth());  // lines wrap at the visible width
  text->setPosition(0, -200);
  guitest::flush();
  EXPECT_EQ(text->getYPosition(), -200);
  delete window;
}

TEST(HtmlCtx, PaintsOnAPictureWithItsColours) {
  guitest::app();
  FOX16_HtmlCtx ctx(0, 75, 75);
  ctx.setBackgroundColor(FXRGB(255, 255, 255));
  ctx.setForegroundColor(FXRGB(0, 0, 0));
  ctx.setText("<h1>Title</h1><p>This is an example text.</p>");
  ASSERT_EQ(ctx.layout(300, 400), 0);
  ASSERT_GT(ctx.getWidth(), 0);
  ASSERT_GT(ctx.getHeight(), 0);
  const FXint w = ctx.getWidth() + 20, h = ctx.getHeight() + 20;
  FXImage image(guitest::app(), nullptr, IMAGE_KEEP | IMAGE_OWNED, w, h);
  guitest::paintOn(image, FXRGB(0, 0, 255), [&](FXDC &dc) { ctx.paint(dc, 10, 10); });
  int black = 0, white = 0;
  for (FXint y = 10; y < 10 + ctx.getHeight(); y++)
    for (FXint x = 10; x < 10 + ctx.getWidth(); x++) {
      const FXColor c = image.getPixel(x, y) & FXRGB(255, 255, 255);
      black += c == FXRGB(0, 0, 0);
      white += c == FXRGB(255, 255, 255);
    }
  EXPECT_GT(black, 20);
  EXPECT_GT(white, black);  // the laid-out box takes the background colour
  EXPECT_EQ(image.getPixel(2, 2) & FXRGB(255, 255, 255), FXRGB(0, 0, 255));  // outside it: untouched
  EXPECT_LE(ctx.getWidth(), 300);
}

}  // namespace
