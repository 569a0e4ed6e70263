// The module list's entry: its measures with and without icon and label, and what it draws
// into its cell (background, centred icon and label, colours of the label's states).
#include <string>
#include <vector>

#include <views/ff_listitem.h>

#include "window_fixture.h"

namespace {

constexpr FXColor kIconColour = FXRGB(10, 200, 30);

// The item's drawing, open to the test.
class DrawnItem : public FF_ListItem {
public:
  using FF_ListItem::draw;
  using FF_ListItem::FF_ListItem;
};

FXColor rgb(FXColor c) { return FXRGB(FXREDVAL(c), FXGREENVAL(c), FXBLUEVAL(c)); }

class ListItemTest : public foxtest::WidgetWindowTest<FXList, foxtest::FoxTest> {
protected:
  ListItemTest() : WidgetWindowTest("modules", 200, 300) {}
  FXList *list() const { return tree_; }
  // A plain icon of one colour, w wide and h high, kept by the test.
  FXIcon *icon(FXint w, FXint h) {
    std::vector<FXColor> pixels(static_cast<size_t>(w * h), kIconColour);
    icons_.emplace_back(new FXIcon(guitest::app(), nullptr, 0, IMAGE_KEEP | IMAGE_OWNED, w, h));
    FXIcon *i = icons_.back().get();
    for (FXint y = 0; y < h; y++)
      for (FXint x = 0; x < w; x++) i->setPixel(x, y, kIconColour);
    i->create();
    return i;
  }
  // What item draws into a cell of w by h, read back pixel by pixel.
  FXImage *drawn(DrawnItem &item, FXint w, FXint h) {
    picture_.reset(new FXImage(guitest::app(), nullptr, IMAGE_KEEP | IMAGE_OWNED, w, h));
    picture_->create();
    {
      FXDCWindow dc(picture_.get());
      item.draw(list(), dc, 0, 0, w, h);
    }
    picture_->restore();
    return picture_.get();
  }
  // The columns and rows of the picture that hold pixels of colour.
  struct Box {
    FXint left = -1, top = -1, right = -1, bottom = -1;
  };
  static Box boxOf(FXImage *img, FXColor colour) {
    Box b;
    for (FXint y = 0; y < img->getHeight(); y++)
      for (FXint x = 0; x < img->getWidth(); x++)
        if (rgb(img->getPixel(x, y)) == rgb(colour)) {
          if (b.left < 0 || x < b.left) b.left = x;
          if (x > b.right) b.right = x;
          if (b.top < 0) b.top = y;
          b.bottom = y;
        }
    return b;
  }
  std::vector<std::unique_ptr<FXIcon>> icons_;
  std::unique_ptr<FXImage> picture_;
};

TEST_F(ListItemTest, MeasuresStackIconAndLabel) {
  FXFont *font = list()->getFont();
  const FXint line = font->getFontHeight();
  const FXint textWidth = font->getTextWidth("Bank Accounts");
  FXIcon *square = icon(32, 32);
  FXIcon *narrow = icon(10, 24);  // measured by its height both ways
  const struct {
    const char *label;
    FXIcon *icon;
    FXint width, height;
  } cases[] = {
      {"Bank Accounts", square, FXMAX(32, textWidth), 32 + 4 + line},
      {"Bank Accounts", nullptr, textWidth, line},
      {"", square, 32, 32},
      {"", narrow, 24, 24},
      {"i", narrow, FXMAX(24, font->getTextWidth("i")), 24 + 4 + line},
      {"", nullptr, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.label) + (c.icon ? " with icon" : ""));
    FF_ListItem item(c.label, c.icon, nullptr);
    EXPECT_EQ(c.width, item.getWidth(list()));
    EXPECT_EQ(c.height, item.getHeight(list()));
  }
}

TEST_F(ListItemTest, AnItemWithoutLabelDrawsOnlyItsIconCentred) {
  DrawnItem item("", icon(20, 20), nullptr);
  FXImage *img = drawn(item, 100, 60);
  const Box b = boxOf(img, kIconColour);
  EXPECT_EQ((100 - 20) / 2 + 3, b.left);
  EXPECT_EQ((60 - 20) / 2, b.top);
  EXPECT_EQ(b.left + 19, b.right);
  EXPECT_EQ(b.top + 19, b.bottom);
  EXPECT_EQ(rgb(list()->getBackColor()), rgb(img->getPixel(0, 0)));
  EXPECT_EQ(-1, boxOf(img, list()->getTextColor()).left) << "no label drawn";
}

TEST_F(ListItemTest, IconAndLabelAreCentredAsOneBlock) {
  FXFont *font = list()->getFont();
  DrawnItem item("HHH", icon(20, 20), nullptr);
  const FXint w = 120, h = 100;
  FXImage *img = drawn(item, w, h);
  const FXint top = (h - item.getHeight(list())) / 2;
  const Box icon = boxOf(img, kIconColour);
  EXPECT_EQ(top, icon.top);
  const Box text = boxOf(img, list()->getTextColor());
  ASSERT_GE(text.left, 0);
  // The label's line starts 4 pixels below the icon and its glyphs stand inside that line.
  EXPECT_GE(text.top, top + 20 + 4);
  EXPECT_LE(text.bottom, top + 20 + 4 + font->getFontHeight());
  const FXint textLeft = (w - font->getTextWidth("HHH")) / 2 + 3;
  EXPECT_GE(text.left, textLeft);
  EXPECT_LE(text.right, textLeft + font->getTextWidth("HHH"));
}

TEST_F(ListItemTest, ALabelAloneIsOneLineCentredInTheCell) {
  FXFont *font = list()->getFont();
  DrawnItem item("HHH", nullptr, nullptr);
  EXPECT_EQ(font->getFontHeight(), item.getHeight(list()));
  FXImage *img = drawn(item, 120, 60);
  const Box text = boxOf(img, list()->getTextColor());
  ASSERT_GE(text.left, 0);
  const FXint top = (60 - font->getFontHeight()) / 2;
  EXPECT_GE(text.top, top);
  EXPECT_LE(text.bottom, top + font->getFontHeight());
  EXPECT_GE(text.left, (120 - font->getTextWidth("HHH")) / 2 + 3);
}

// A selected item fills its whole cell with the selection background and writes its label in
// the selected-text colour; a disabled one writes it in the shadow of the background.
TEST_F(ListItemTest, StatesChooseBackgroundAndLabelColours) {
  list()->setSelBackColor(FXRGB(0, 0, 160));
  list()->setSelTextColor(FXRGB(255, 255, 255));
  const struct {
    bool selected, enabled;
    FXColor background, label;
  } cases[] = {
      {false, true, list()->getBackColor(), list()->getTextColor()},
      {true, true, list()->getSelBackColor(), list()->getSelTextColor()},
      {false, false, list()->getBackColor(), makeShadowColor(list()->getBackColor())},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.selected) + std::to_string(c.enabled));
    DrawnItem item("HHH", icon(16, 16), nullptr);
    item.setSelected(c.selected);
    item.setEnabled(c.enabled);
    FXImage *img = drawn(item, 120, 80);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{119, 0}, std::pair{0, 79}, std::pair{119, 79}})
      EXPECT_EQ(rgb(c.background), rgb(img->getPixel(x, y))) << x << "," << y;
    EXPECT_GE(boxOf(img, c.label).left, 0) << "label colour";
  }
}

}  // namespace
