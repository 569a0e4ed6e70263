// Check trees and base trees: check-box hits, header arrows, sorting of cells, look-ups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <velkano/date.h>
#include <velkano/holders.h>
#include <widgora/basetree.h>
#include <widgora/checktree.h>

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
    guitest::click(header, header->getItemOffset(col) + 50, header->getHeight() / 2);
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
  guitest::click(header, header->getItemOffset(1) + 40, header->getHeight() / 2);
  EXPECT_EQ(tree->getHeaderArrowDir(1), 1);
  EXPECT_EQ(rootIds(tree), (std::vector<FXint>{3, 1, 2}));
  guitest::click(header, header->getItemOffset(1) + 40, header->getHeight() / 2);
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
