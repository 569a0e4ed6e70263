// The group tree: placement under parents, excluded subtrees, look-ups and the sort rules
// shared by every grouped tree.
#include <string>
#include <vector>

#include <views/ff_columnsorts.h>
#include <views/ff_grouptree.h>
#include <views/ff_treecells.h>

#include "window_fixture.h"

namespace {

using foxtest::group;
using brindortest::LogCapture;

// The base SetUp has to run first, because the lines after it already use tree_. The fixture
// appends the one header itself, and the sort tests use it as column 0.
class GroupTreeTest : public foxtest::WidgetWindowTest<FF_GroupTree> {
protected:
  GroupTreeTest() : WidgetWindowTest("groups", 400, 300, 0, false) {}
  void SetUp() override {
    WidgetWindowTest::SetUp();
    tree_->appendHeader("Group Name", nullptr, 200);
    tree_->create();
  }
};

// The third argument of group() is the parent's id. Parent 99 does not exist, so group 3 goes to
// the root with an error line; group 4 then finds group 3 as its parent, which is why the count
// stays at one. Each level is indented by two blanks.
TEST_F(GroupTreeTest, GroupsGoUnderTheirParentsAndOrphansToTheRootWithAnErrorLine) {
  LogCapture log;
  tree_->addGroup(group(1, "Private"));
  tree_->addGroup(group(2, "Bills", 1));
  tree_->addGroup(group(3, "Orphan", 99));
  tree_->addGroup(group(4, "Below the orphan", 3));
  EXPECT_EQ((std::vector<std::string>{"Private", "  Bills", "Orphan", "  Below the orphan"}), foxtest::treeRows(tree_));
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "Parent for group not found, reassigning to root"));
}

// A group name is record text: its row and its tip show it as typed, never as mark-up.
TEST_F(GroupTreeTest, GroupNamesAreEscapedInTheRowAndTheTip) {
  const char *name = "<font size=\"7\" color=\"blue\">Big</font><ul><li>& co";
  tree_->addGroup(group(1, name));
  auto *item = dynamic_cast<FF_GroupTreeItem *>(tree_->getFirstItem());
  ASSERT_NE(nullptr, item);
  const std::string escaped = "&lt;font size=&quot;7&quot; color=&quot;blue&quot;&gt;Big&lt;/font&gt;&lt;ul&gt;&lt;li&gt;&amp; co";
  EXPECT_EQ(escaped, item->getText().text());
  const std::string tip = item->getColumnTooltipText(0).text();
  // The tip is searched for raw tags instead of being compared as a whole, so the test does not
  // depend on the rest of its text.
  EXPECT_EQ(std::string::npos, tip.find("<font")) << tip;
  EXPECT_EQ(std::string::npos, tip.find("<ul")) << tip;
  // The group itself keeps the name as typed, since only the shown texts are escaped. A failed
  // look-up gives "" here, so the test reports a mismatch instead of following a null pointer.
  EXPECT_EQ(std::string(name), tree_->findGroupItemById(1) ? BE_Group_GetName(tree_->findGroupItemById(1)->getGroup()) : "");
}

TEST_F(GroupTreeTest, AddGroupTreeLeavesOutTheExcludedGroupWithItsSubtree) {
  be::GroupTreePtr groups(BE_Group_Tree_new());
  BE_GROUP *home = group(1, "Home");
  BE_Group_Tree_Add(groups.get(), home);
  BE_GROUP *bills = group(2, "Bills", 1);
  BE_Group_Tree_AddChild(home, bills);
  BE_Group_Tree_AddChild(bills, group(3, "Power", 2));
  BE_Group_Tree_Add(groups.get(), group(4, "Work"));
  // Exclude 0 matches no group and keeps all four rows. Excluding 2 drops Bills together with
  // Power below it, and excluding 1 drops the whole branch of Home, so that only Work is left.
  struct Case {
    int exclude;
    std::vector<std::string> expected;
  } cases[] = {
      {0, {"Home", "  Bills", "    Power", "Work"}},
      {2, {"Home", "Work"}},
      {1, {"Work"}},
  };
  for (const auto &c : cases) {
    // Without this the rows of the previous case would still be in the tree and count towards this
    // one.
    tree_->clearItems();
    tree_->addGroupTree(groups.get(), c.exclude);
    EXPECT_EQ(c.expected, foxtest::treeRows(tree_)) << "exclude " << c.exclude;
  }
}

TEST_F(GroupTreeTest, LookupsFindGroupsByIdPointerAndNameIgnoringCase) {
  tree_->addGroup(group(1, "Private"));
  tree_->addGroup(group(2, "Bills", 1));
  FF_GroupTreeItem *bills = tree_->findGroupItemById(2);
  ASSERT_NE(nullptr, bills);
  EXPECT_EQ(bills, tree_->findGroupItemByName("bILLS"));
  EXPECT_EQ(bills, tree_->findGroupItemByPtr(bills->getGroup()));
  EXPECT_EQ(nullptr, tree_->findGroupItemById(7));
  // The whole name has to match, apart from case: the beginning of "Bills" is not enough.
  EXPECT_EQ(nullptr, tree_->findGroupItemByName("Bill"));

  // An object inside a subgroup belongs to that subgroup.
  FXFoldingItem *object = tree_->appendItem(bills, new FF_GroupTreeItem(nullptr, nullptr, nullptr));
  // The object's row carries no group of its own, so the current group has to come from the row
  // above it.
  tree_->setCurrentItem(object);
  EXPECT_EQ(bills->getGroup(), tree_->getCurrentGroup());
}

// By bytes 'B' (0x42) comes before 'a' (0x61), so "Banana" precedes "apple" going up; a compare
// that ignores case would swap them. The group with a null name shows as an empty row and sorts
// before both.
TEST_F(GroupTreeTest, GroupNamesSortByByteValueAfterTheObjects) {
  tree_->addGroup(group(1, "apple"));
  tree_->addGroup(group(2, "Banana"));
  tree_->addGroup(group(3, nullptr));
  tree_->appendItem(nullptr, new FF_GroupTreeItem(nullptr, nullptr, nullptr));
  // The fourth root row is the object appended last. It gets a text so that the loops below can
  // leave it out, because its place among the groups is not fixed.
  tree_->getFirstItem()->getNext()->getNext()->getNext()->setText("object");
  tree_->sortByColumn(0, true);
  // Objects compare equal with everything in the plain tree; the groups keep byte order.
  std::vector<std::string> up = foxtest::treeRows(tree_);
  std::vector<std::string> groupsUp;
  for (const auto &r : up)
    if (r != "object") groupsUp.push_back(r);
  EXPECT_EQ((std::vector<std::string>{"", "Banana", "apple"}), groupsUp);
  tree_->sortByColumn(0, false);
  std::vector<std::string> groupsDown;
  for (const auto &r : foxtest::treeRows(tree_))
    if (r != "object") groupsDown.push_back(r);
  EXPECT_EQ((std::vector<std::string>{"apple", "Banana", ""}), groupsDown);
}

TEST_F(GroupTreeTest, DerivedComparesPutObjectsBeforeGroups) {
  FF_GroupTreeItem groupItem(group(1, "A"), nullptr, nullptr, nullptr);
  FF_GroupTreeItem objectItem(nullptr, nullptr, nullptr);
  // This compare calls all objects equal, so the signs expected below can come only from one item
  // being a group and the other not.
  auto objects = [](const FF_GroupTreeItem *, const FF_GroupTreeItem *) -> FXint { return 0; };
  EXPECT_GT(FF_GroupTree::compareWithObjects(&groupItem, &objectItem, objects), 0);
  EXPECT_LT(FF_GroupTree::compareWithObjects(&objectItem, &groupItem, objects), 0);
}

// The compares every tree's columns share: a present field after a missing one, texts without
// regard to case (empty is present), amounts by value, dates by their day difference.
TEST(ColumnCompares, PresentAfterMissingByValueAndIgnoringCase) {
  // Both helpers return temporary holders. Each compare runs while they are still alive, and the
  // table keeps just the resulting number, so no pointer outlives its value.
  auto v = [](const char *t) { return brindortest::value(t); };
  auto d = [](const char *t) { return brindortest::date(t); };
  // Where ffCompareSign is used, only the direction counts and not the size of the result. The
  // later date gives exactly 1 because 2026 is no leap year and March 1 follows February 28.
  struct Case {
    const char *what;
    FXint result;
    FXint expected;
  } cases[] = {
      {"text case", ffCompareOptionalText("abc", "ABC"), 0},
      {"text order", ffCompareSign(ffCompareOptionalText("a", "B")), -1},
      {"missing text first", ffCompareOptionalText(nullptr, ""), -1},
      {"empty before text", ffCompareSign(ffCompareOptionalText("", "a")), -1},
      {"two missing", ffCompareOptionalText(nullptr, nullptr), 0},
      {"ten after nine", ffCompareSign(ffCompareOptionalValue(v("10").get(), v("9").get())), 1},
      {"missing value first", ffCompareOptionalValue(nullptr, v("-5").get()), -1},
      {"later date", ffCompareOptionalDate(d("20260301").get(), d("20260228").get()), 1},
      {"missing date", ffCompareOptionalDate(d("20260301").get(), nullptr), 1},
      {"numbers", ffCompareNumbers(2, 10), -1},
  };
  for (const Case &c : cases) EXPECT_EQ(c.expected, c.result) << c.what;
}

// ffRowText takes its cells as finished mark-up, while ffValueRowText escapes them. A null value
// becomes an empty cell, and a tab inside a value becomes a blank, as it would otherwise start a
// new cell and shift the later ones. No cells at all give an empty text without a tab.
TEST(RowTexts, EveryCellEndsWithATabAndValuesAreEscaped) {
  EXPECT_STREQ("<right>1</right>\t\t", ffRowText({"<right>1</right>", ""}).text());
  EXPECT_STREQ("a &amp; b\t\tx y\t", ffValueRowText({"a & b", nullptr, "x\ty"}).text());
  EXPECT_STREQ("", ffRowText({}).text());
}

TEST_F(GroupTreeTest, PlacementLinesNameTheGroupAndTheMissingCase) {
  tree_->addGroup(group(1, "Private"));
  LogCapture log;
  const FF_PlacementLines lines{.missingGroup = "Group for thing not found, reassigning to root",
                                .missingLevel = VELK_LoggerLevel_Info,
                                .noGroup = "Thing has no gid",
                                .noGroupLevel = VELK_LoggerLevel_Error};
  // Group id 0 means no group and logs noGroup, id 1 is found and logs nothing, and id 5 is
  // unknown and logs missingGroup. The total of two lines shows that the placement under group 1
  // stayed silent.
  tree_->appendUnderGroup(new FF_GroupTreeItem(nullptr, nullptr, nullptr), 0, lines);
  tree_->appendUnderGroup(new FF_GroupTreeItem(nullptr, nullptr, nullptr), 1, lines);
  tree_->appendUnderGroup(new FF_GroupTreeItem(nullptr, nullptr, nullptr), 5, lines);
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "Thing has no gid"));
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Info, "Group for thing not found, reassigning to root"));
  EXPECT_EQ(2u, log.size());
  EXPECT_EQ(tree_->findGroupItemById(1), tree_->findGroupItemById(1)->getFirst()->getParent());
}

}  // namespace
