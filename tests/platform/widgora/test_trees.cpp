// Check trees and base trees: check-box hits, header arrows, sorting of cells, look-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <velkano/date.h>
#include <velkano/holders.h>
#include <widgora/basetree.h>
#include <widgora/checktree.h>
#include <widgora/foldinglist.h>

#include "guitest.h"

namespace {

class SortLogTree : public FXXCheckTree {
public:
  std::vector<std::string> log;
  SortLogTree(FXComposite *p, FXuint opts) : FXXCheckTree(p, nullptr, 0, opts | LAYOUT_FILL_X | LAYOUT_FILL_Y) {}
  void sortByColumn(FXint col, FXbool up) override { log.push_back(std::to_string(col) + (up ? " up" : " down")); }
};

class TreeTest : public ::testing::Test {
protected:
  void SetUp() override { window = guitest::newWindow("trees", 400, 300); }
  void TearDown() override { delete window; }
  FXMainWindow *window = nullptr;
};

TEST_F(TreeTest, CheckBoxHitAnswersFour) {
  auto *tree = new SortLogTree(window, FXXCHECKTREE_CHECKBOXES);
  tree->appendHeader("Name", nullptr, 200);
  tree->appendHeader("Amount", nullptr, 100);
  auto *root = new FXXCheckTreeItem("Bank\t12.00");
  tree->appendItem(nullptr, root);
  auto *child = new FXXCheckTreeItem("Giro\t10.00");
  tree->appendItem(root, child);
  tree->expandTree(root);
  guitest::showWindow(window);
  // Hits are answered in window coordinates through the list, as owners ask them.
  FXint y = tree->getHeader()->getHeight() + root->getHeight(tree) / 2;
  FXint boxX = 2 + 6;  // inside the box at the start of the row
  EXPECT_EQ(tree->hitItem(root, boxX, y), FXXCheckTreeItem::HIT_CHECKBOX);
  EXPECT_EQ(tree->hitItem(root, 150, y), 2);
  FXint childY = y + root->getHeight(tree);
  EXPECT_EQ(tree->getItemAt(50, childY), child);
  // The child is indented: its box is further right.
  EXPECT_NE(tree->hitItem(child, boxX, childY), FXXCheckTreeItem::HIT_CHECKBOX);
  FXint childBox = -1;
  for (FXint x = 0; x < 80 && childBox < 0; x++)
    if (tree->hitItem(child, x, childY) == FXXCheckTreeItem::HIT_CHECKBOX) childBox = x;
  EXPECT_GT(childBox, boxX);
  // Without the option there is no box.
  auto *plain = new SortLogTree(window, 0);
  plain->appendHeader("Name", nullptr, 200);
  auto *item = new FXXCheckTreeItem("x");
  plain->appendItem(nullptr, item);
  plain->create();
  EXPECT_NE(item->hitItem(plain, 8, 5), FXXCheckTreeItem::HIT_CHECKBOX);
  EXPECT_EQ(root->getColumnTooltipText(1), "12.00");
}

TEST_F(TreeTest, CheckTreeHeaderClicksCycleAndSort) {
  auto *tree = new SortLogTree(window, 0);
  tree->appendHeader("A", nullptr, 100);
  tree->appendHeader("B", nullptr, 100);
  guitest::showWindow(window);
  FXHeader *header = tree->getHeader();
  auto clickHeader = [&](int col) {
    guitest::user::click(header, header->getItemOffset(col) + header->getItemSize(col) / 2, header->getHeight() / 2);
  };
  tree->sort();  // no arrow: the order stays
  EXPECT_TRUE(tree->log.empty());
  clickHeader(1);
  clickHeader(1);
  clickHeader(0);
  EXPECT_EQ(tree->getHeaderArrowDir(0), 1);
  EXPECT_EQ(tree->getHeaderArrowDir(1), 2);
  tree->setHeaderArrowDir(1, 0);
  tree->setHeaderArrowDir(0, 2);
  tree->sort();
  EXPECT_EQ(tree->log, (std::vector<std::string>{"1 up", "1 down", "0 up", "1 down"}));
}

TEST_F(TreeTest, HtmlItemsGrowWithTheirLines) {
  auto *tree = new SortLogTree(window, 0);
  tree->appendHeader("Row", nullptr, 300);
  auto *one = new FXXHtmlTreeItem("<b>one</b>");
  auto *three = new FXXHtmlTreeItem("<b>a</b><br>b<br><font color=red>c</font>");
  tree->appendItem(nullptr, one);
  tree->appendItem(nullptr, three);
  guitest::showWindow(window);
  EXPECT_GT(three->getHeight(tree), one->getHeight(tree) + tree->getFont()->getFontHeight());
}

// A mark-up cell's tip is mark-up too: an escaped value shows as it does in the cell.
TEST_F(TreeTest, HtmlItemsGiveTheirCellsAsMarkupTips) {
  FXXHtmlTreeItem item("Smith &amp; Sons\t<b>12.00</b>\t");
  EXPECT_EQ(item.getColumnTooltipText(0), "<html>Smith &amp; Sons");
  EXPECT_EQ(item.getColumnTooltipText(1), "<html><b>12.00</b>");
  EXPECT_EQ(item.getColumnTooltipText(2), "");
}

// Columns grow to their widest cell (a deep, folded item counts, with its indent and check
// box) or header, so that no text is cut; a column wide enough keeps its width.
// A right click makes the pointed row current before a menu opens, so the menu's commands act
// on it: an unselected row becomes the only selected one, a selected row keeps the selection,
// below the last row nothing is current.
TEST_F(TreeTest, ARightClickMakesThePointedRowCurrent) {
  auto *tree = new FXXFoldingList(window, nullptr, 0, FOLDINGLIST_EXTENDEDSELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  tree->appendHeader("Name", nullptr, 200);
  FXFoldingItem *rows[3];
  for (int i = 0; i < 3; i++) rows[i] = tree->appendItem(nullptr, FXStringVal(i));
  guitest::showWindow(window);
  const auto rowY = [&](int i) { return tree->getHeader()->getHeight() + rows[i]->getHeight(tree) * i + 4; };
  const struct {
    std::vector<int> selectedBefore;
    int clicked;  // -1: below the rows
    int current;
    std::vector<int> selectedAfter;
  } cases[] = {{{0}, 2, 2, {2}}, {{0, 1}, 1, 1, {0, 1}}, {{0}, -1, -1, {}}};
  for (const auto &c : cases) {
    tree->killSelection(FALSE);
    tree->setCurrentItem(rows[c.selectedBefore[0]], FALSE);
    for (int i : c.selectedBefore) tree->selectItem(rows[i], FALSE);  // not a user's step: the state before the click
    guitest::user::rightClick(tree, 50, c.clicked < 0 ? rowY(2) + 60 : rowY(c.clicked));
    ASSERT_TRUE(guitest::user::waitUntil([&] {
      return tree->getCurrentItem() == (c.clicked < 0 ? nullptr : rows[c.current]);
    })) << c.clicked;
    for (int i = 0; i < 3; i++) {
      const bool wanted = std::find(c.selectedAfter.begin(), c.selectedAfter.end(), i) != c.selectedAfter.end();
      EXPECT_EQ(wanted, (bool)rows[i]->isSelected()) << c.clicked << " row " << i;
    }
  }
}

TEST_F(TreeTest, ColumnsGrowToTheirContents) {
  auto *tree = new SortLogTree(window, FXXCHECKTREE_CHECKBOXES | FOLDINGLIST_SHOWS_BOXES | FOLDINGLIST_ROOT_BOXES);
  tree->appendHeader("Name", nullptr, 40);
  tree->appendHeader("Description", nullptr, 300);
  tree->appendHeader("A header longer than its cells", nullptr, 20);
  auto *top = new FXXCheckTreeItem("Expenses\tshort\tx");
  auto *mid = new FXXCheckTreeItem("Housing\t\t");
  const FXString deepName = "Electricity and heating of the flat";
  auto *deep = new FXXHtmlTreeItem(deepName + "\t\t");
  tree->appendItem(nullptr, top);
  tree->appendItem(top, mid);
  tree->appendItem(mid, deep);
  tree->setColumnsKept(true);  // only the explicit growing below sizes the columns
  tree->growColumnsToContents();  // not created yet: nothing changes
  EXPECT_EQ(40, tree->getHeaderSize(0));

  guitest::showWindow(window);
  tree->growColumnsToContents();
  FXHeader *header = tree->getHeader();
  EXPECT_EQ(300, tree->getHeaderSize(1));
  EXPECT_GE(tree->getHeaderSize(2), header->getItem(2)->getWidth(header));
  // Where the folding list really starts the deep item's text: it ends inside the column.
  tree->expandTree(top);
  tree->expandTree(mid);
  guitest::flush();
  const FXint y = header->getHeight() + top->getHeight(tree) + mid->getHeight(tree) + deep->getHeight(tree) / 2;
  FXint textStart = -1;
  for (FXint x = 0; x < 200 && textStart < 0; x++)
    if (tree->hitItem(deep, x, y) == 2) textStart = x;
  ASSERT_GT(textStart, 0);
  EXPECT_LE(textStart + tree->getFont()->getTextWidth(deepName), tree->getHeaderSize(0));
  const FXint fitted = tree->getHeaderSize(0);
  tree->growColumnsToContents();  // fitted once, stays
  EXPECT_EQ(fitted, tree->getHeaderSize(0));
}

// Without kept widths the columns take the width of their content when the list is laid
// out and again after items change, narrower ones too, until a width is set by someone.
TEST_F(TreeTest, ColumnsFollowTheirContentUntilSized) {
  auto *tree = new SortLogTree(window, 0);
  for (const char *h : {"Name", "Amount", "Note"}) tree->appendHeader(h, nullptr, 100);
  tree->appendItem(nullptr, new FXXCheckTreeItem("Papier Schneider GmbH\t12.00\t"));
  guitest::showWindow(window);
  FXHeader *header = tree->getHeader();
  const FXint name = tree->getFont()->getTextWidth("Papier Schneider GmbH");
  EXPECT_GE(tree->getHeaderSize(0), name);
  EXPECT_LT(tree->getHeaderSize(0), name + 20);
  // The caption's width and room for the sort arrow a click on it shows (drawn at its right
  // end, as high as the font less five pixels, with a margin on each side).
  const FXint arrow = ((header->getFont()->getFontHeight() - 5) | 1) + 6;
  EXPECT_EQ(header->getItem(2)->getWidth(header) + arrow, tree->getHeaderSize(2));
  EXPECT_EQ(tree->contentWidths(), (std::vector<FXint>{tree->getHeaderSize(0), tree->getHeaderSize(1),
                                                       tree->getHeaderSize(2)}));

  tree->appendItem(nullptr, new FXXCheckTreeItem("Papier Schneider GmbH und Söhne\t12.00\t"));
  guitest::flush();
  EXPECT_GE(tree->getHeaderSize(0), tree->getFont()->getTextWidth("Papier Schneider GmbH und Söhne"));

  // A width someone set stays, also when the items change.
  header->setItemSize(0, 90);
  tree->appendItem(nullptr, new FXXCheckTreeItem("Unnamed\t1.00\t"));
  guitest::flush();
  EXPECT_EQ(90, tree->getHeaderSize(0));

  // Kept widths (restored from the settings) stay where they hold their content; a column
  // whose content they cut takes the room right of the columns, up to what it needs.
  auto *kept = new SortLogTree(window, 0);
  kept->appendHeader("Name", nullptr, 100);
  kept->appendHeader("Amount", nullptr, 90);
  kept->setColumnsKept(true);
  kept->appendItem(nullptr, new FXXCheckTreeItem("Papier Schneider GmbH und Söhne\t1.00"));
  kept->create();
  window->layout();
  guitest::flush();
  ASSERT_GT(kept->getViewportWidth(), 100 + 90 + name + 40);
  EXPECT_GE(kept->getHeaderSize(0), kept->getFont()->getTextWidth("Papier Schneider GmbH und Söhne"));
  EXPECT_LT(kept->getHeaderSize(0), kept->getFont()->getTextWidth("Papier Schneider GmbH und Söhne") + 30);
  EXPECT_EQ(90, kept->getHeaderSize(1));
}

TEST(ColumnFit, KeptWidthsGrowIntoTheRoomRightOfThem) {
  const struct {
    const char *what;
    std::vector<FXint> need, kept;
    FXint avail;
    std::vector<FXint> expected;
  } cases[] = {
      {"content fits", {80, 50}, {100, 60}, 500, {100, 60}},
      {"a cut name takes what it needs", {300, 50}, {100, 60}, 500, {300, 60}},
      {"the room ends first", {300, 50}, {100, 60}, 250, {190, 60}},
      {"from the left", {150, 120}, {100, 60}, 260, {150, 110}},
      {"no room", {300, 50}, {300, 300}, 500, {300, 300}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(c.expected, FXXFoldingList::growIntoRoom(c.need, c.kept, c.avail)) << c.what;
}

// Under a taller parent (an icon, lines of mark-up) a child starts further in: its column
// still takes the whole text.
TEST_F(TreeTest, ColumnsMakeRoomForTheIndentUnderTallParents) {
  auto *tree = new SortLogTree(window, FOLDINGLIST_SHOWS_LINES | FOLDINGLIST_SHOWS_BOXES | FOLDINGLIST_ROOT_BOXES);
  tree->appendHeader("Last Name", nullptr, 100);
  tree->appendHeader("First Name", nullptr, 100);
  auto *group = new FXXHtmlTreeItem("Suppliers<br>and more<br>lines\t");
  const FXString name = "Office Supply Co.";
  auto *child = new FXXHtmlTreeItem(name + "\t");
  tree->appendItem(nullptr, group);
  tree->appendItem(group, child);
  tree->expandTree(group);
  guitest::showWindow(window);
  FXHeader *header = tree->getHeader();
  const FXint y = header->getHeight() + group->getHeight(tree) + child->getHeight(tree) / 2;
  FXint textStart = -1;
  for (FXint x = 0; x < 200 && textStart < 0; x++)
    if (tree->hitItem(child, x, y) == 2) textStart = x;
  ASSERT_GT(textStart, 0);
  EXPECT_LE(textStart + 3 + tree->getFont()->getTextWidth(name), tree->getHeaderSize(0));
}

struct FitCase {
  const char *what;
  std::vector<FXint> need, caption;
  FXint avail, floor;
  std::vector<FXint> expected;
};

TEST(ColumnFit, WidestColumnsGiveWayFirst) {
  const FitCase cases[] = {
      {"all fit", {120, 80, 200}, {40, 50, 60}, 600, 60, {120, 80, 200}},
      {"the two wide ones share the rest", {300, 80, 500}, {50, 60, 40}, 600, 60, {260, 80, 260}},
      {"none below its floor", {300, 80, 500}, {50, 60, 40}, 100, 60, {60, 60, 60}},
      {"none below its caption", {300, 150, 500}, {50, 140, 40}, 200, 60, {60, 140, 60}},
      {"a narrow column keeps its need", {30, 500}, {20, 40}, 200, 60, {30, 170}},
      {"a name up to the floor stays whole", {150, 140, 400}, {60, 60, 60}, 300, 160, {150, 140, 160}},
  };
  for (const FitCase &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.expected, FXXFoldingList::fitWidths(c.need, c.caption, c.avail, c.floor));
  }
}

// An item that notes where each of its cells is drawn.
class CellLogItem : public FXXCheckTreeItem {
public:
  using FXXCheckTreeItem::FXXCheckTreeItem;
  mutable std::vector<FXint> cellX = std::vector<FXint>(8, -1);
  void drawColumn(const FXXCheckTree *tree, FXDC &dc, FXint col, FXint x, FXint y, FXint w, FXint h,
                  const FXchar *text, FXuint len) const override {
    cellX[col] = x;
    FXXCheckTreeItem::drawColumn(tree, dc, col, x, y, w, h, text, len);
  }
};

// Paging the horizontal scroll bar right draws every cell under its header, as far as the
// list scrolled and no further.
TEST_F(TreeTest, ScrolledCellsStayUnderTheirHeaders) {
  auto *tree = new SortLogTree(window, 0);
  for (const char *h : {"Bank Name", "Account Name", "Bank Code", "Account Number", "SWIFT BIC", "IBAN"})
    tree->appendHeader(h, nullptr, 160);
  tree->setColumnsKept(true);
  auto *item = new CellLogItem("Sparkasse\tGiro\t\t\tSPKADE1X\tDE89370400440532013000");
  tree->appendItem(nullptr, item);
  guitest::showWindow(window);
  FXScrollBar *bar = tree->horizontalScrollBar();
  ASSERT_TRUE(bar->shown());
  FXHeader *header = tree->getHeader();
  const FXint iban = 5;
  // Clicks in the trough right of the thumb page right until the IBAN header shows.
  for (int page = 0; page < 4 && header->getItemOffset(iban) >= tree->getViewportWidth(); page++)
    guitest::user::click(bar, bar->getWidth() - bar->getHeight() - 4, bar->getHeight() / 2);
  ASSERT_LT(tree->getXPosition(), 0);
  ASSERT_LT(header->getItemOffset(iban), tree->getViewportWidth());
  std::fill(item->cellX.begin(), item->cellX.end(), -1);
  tree->update();
  guitest::flush();
  EXPECT_EQ(header->getItemOffset(iban) + 3, item->cellX[iban]);
  EXPECT_EQ(header->getItemOffset(iban - 1) + 3, item->cellX[iban - 1]);
}

// Builds type/id items with a text, a number and a date cell.
FXXBaseTreeItem *row(FXint type, FXint id, const char *text, FXlong value, int day) {
  auto *item = new FXXBaseTreeItem(type, id, nullptr);
  item->appendColumn(new FXXTextColumn(text));
  item->appendColumn(new FXXInt64Column(value));
  velk::DatePtr date(day ? VELK_Date_fromGregorian(2024, 3, day) : nullptr);
  item->appendColumn(new FXXDateColumn(date.get(), "DD.MM.YYYY"));
  return item;
}

std::vector<FXint> rootIds(FXXBaseTree *tree) {
  std::vector<FXint> ids;
  for (FXFoldingItem *it = tree->getFirstItem(); it; it = it->getNext())
    ids.push_back(static_cast<FXXBaseTreeItem *>(it)->getId());
  return ids;
}

TEST_F(TreeTest, BaseTreeSortsByEveryCellKind) {
  auto *tree = new FXXBaseTree(window, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  tree->appendHeader("Name", nullptr, 120);
  tree->appendHeader("Count", nullptr, 80);
  tree->appendHeader("Date", nullptr, 100);
  tree->appendItem(nullptr, row(1, 1, "beta", 30, 5));
  tree->appendItem(nullptr, row(1, 2, "Alpha", 100, 0));
  FXXBaseTreeItem *group = row(2, 3, "gamma", -5, 1);
  tree->appendItem(nullptr, group);
  tree->appendItem(group, row(1, 4, "zeta", 1, 2));
  tree->appendItem(group, row(1, 5, "eta", 2, 3));
  guitest::showWindow(window);

  struct Case {
    int col, dir;
    std::vector<FXint> order;
  };
  const Case cases[] = {
      {0, 1, {2, 1, 3}},  // text ignoring case
      {0, 0, {3, 1, 2}},
      {1, 1, {3, 1, 2}},  // numbers, negative first
      {2, 1, {2, 3, 1}},  // dates, the row without a date first
      {2, 0, {1, 3, 2}},
  };
  for (const auto &c : cases) {
    for (int i = 0; i < 3; i++) tree->setHeaderArrowDir(i, i == c.col ? c.dir : 2);
    tree->sortByGuiSettings();
    EXPECT_EQ(rootIds(tree), c.order) << "column " << c.col << " dir " << c.dir;
  }
  // Children are sorted too (by date, down: 3 March before 2 March).
  EXPECT_EQ(static_cast<FXXBaseTreeItem *>(group->getFirst())->getId(), 5);

  // A header click cycles the arrow and sorts.
  FXHeader *header = tree->getHeader();
  for (int i = 0; i < 3; i++) tree->setHeaderArrowDir(i, 2);
  guitest::user::click(header, header->getItemOffset(1) + 40, header->getHeight() / 2);
  EXPECT_EQ(tree->getHeaderArrowDir(1), 1);
  EXPECT_EQ(rootIds(tree), (std::vector<FXint>{3, 1, 2}));
  guitest::user::click(header, header->getItemOffset(1) + 40, header->getHeight() / 2);
  EXPECT_EQ(tree->getHeaderArrowDir(1), 0);
  EXPECT_EQ(rootIds(tree), (std::vector<FXint>{2, 1, 3}));

  EXPECT_EQ(tree->getItemByTypeAndId(1, 5)->getId(), 5);
  EXPECT_EQ(tree->getItemByTypeAndId(2, 5), nullptr);
  tree->setCurrentItem(group);
  EXPECT_EQ(tree->getCurrentBaseTreeItem(), group);
  tree->expandItems();
  EXPECT_TRUE(group->isExpanded());
  EXPECT_EQ(static_cast<FXXDateColumn *>(group->getColumn(2))->getText(), "01.03.2024");
  EXPECT_EQ(group->getColumn(7), nullptr);
}

}  // namespace
