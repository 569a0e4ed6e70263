// Column widths and sort arrows kept in a dialog configuration group, and a dialog's size
// stored under its name.
#include <app/ff_dialogconfig.h>
#include <widgora/checktree.h>

#include <functional>
#include <utility>

#include "foxtest.h"

namespace {

// Checks that column widths, the sort arrow and a dialog's size survive being kept in
// configuration groups, and that missing or unusable values fall back to defaults. The header
// tests fill a group through ffStoreHeaders or by hand, then load it into another tree with
// ffRestoreHeaders, so what the second tree shows can only come from the group. The size tests
// resize the dialog before each restore for the same reason. One test leaves configuration aside
// and follows the arrow through a series of header clicks.
class HeaderConfigTest : public foxtest::FoxTest {
protected:
  // The tree is a child of the given window, so deleting that window at the end of a test also
  // frees the tree. The three headers start 100 wide, which is the width expected wherever nothing
  // else was set or stored.
  FXXCheckTree *makeTree(FXComposite *parent) {
    auto *tree = new FXXCheckTree(parent);
    for (const char *h : {"One", "Two", "Three"}) tree->appendHeader(h, nullptr, 100);
    return tree;
  }
};

TEST_F(HeaderConfigTest, StoredWidthsAndArrowComeBackUnderTheSameKeys) {
  FXMainWindow *win = guitest::newWindow("config", 300, 200);
  FXXCheckTree *stored = makeTree(win);
  stored->setHeaderSize(0, 140);
  stored->setHeaderSize(2, 60);
  // FALSE is the downward arrow, stored as 0 under the sort direction key; MAYBE means no arrow at
  // all.
  stored->setHeaderArrowDir(1, FALSE);
  const FF_HeaderConfigKeys keys = {"fileColumns", "fileSortByColumn", "fileSortUp"};
  velk::DbNodePtr group(VELK_DB_Group_new("accounts"));
  ffStoreHeaders(stored, group.get(), keys);
  // The default of -1 is neither a column nor a direction, so a value missing from the group fails
  // here instead of passing as 0.
  EXPECT_EQ(1, VELK_DB_GetIntValue(group.get(), "fileSortByColumn", 0, -1));
  EXPECT_EQ(0, VELK_DB_GetIntValue(group.get(), "fileSortUp", 0, -1));

  FXXCheckTree *restored = makeTree(win);
  ffRestoreHeaders(restored, group.get(), keys);
  EXPECT_EQ(140, restored->getHeaderSize(0));
  EXPECT_EQ(100, restored->getHeaderSize(1));
  EXPECT_EQ(60, restored->getHeaderSize(2));
  EXPECT_EQ(FALSE, restored->getHeaderArrowDir(1));
  EXPECT_EQ(MAYBE, restored->getHeaderArrowDir(0));

  // A shorter stored list keeps the built-in widths of the other headers; without a sort
  // column no arrow shows.
  velk::DbNodePtr partial(VELK_DB_Group_new("bank"));
  // Only one width is stored, so header 0 becomes 80 and header 2 stays at 100.
  VELK_DB_SetIntValue(partial.get(), 0, "columns", 80);
  FXXCheckTree *third = makeTree(win);
  ffRestoreHeaders(third, partial.get(), kFF_HeaderConfigKeys);
  EXPECT_EQ(80, third->getHeaderSize(0));
  EXPECT_EQ(100, third->getHeaderSize(2));
  for (int i = 0; i < 3; i++) EXPECT_EQ(MAYBE, third->getHeaderArrowDir(i));
  delete win;
}

// Widths a tree fitted to what it showed (an empty tree fits its captions, as once the book
// closed) are not stored as the user's: the next start fits its content again. Widths someone
// set are stored.
TEST_F(HeaderConfigTest, FittedWidthsAreNotKeptAsTheUsers) {
  FXMainWindow *win = guitest::newWindow("fitted", 600, 200);
  FXXCheckTree *tree = makeTree(win);
  tree->setLayoutHints(LAYOUT_FILL_X | LAYOUT_FILL_Y);
  guitest::showWindow(win);
  // The tree has to be shown and laid out before it fits its columns; storing earlier would still
  // see the widths set by makeTree as chosen ones.
  ASSERT_TRUE(guitest::user::waitUntil([&] { return !tree->widthsChosen(); }));
  velk::DbNodePtr fitted(VELK_DB_Group_new("fitted"));
  ffStoreHeaders(tree, fitted.get(), kFF_HeaderConfigKeys);
  // No values under the key, rather than zeros, is what lets the next tree fit its own content.
  EXPECT_EQ(0, VELK_DB_ValueCount(fitted.get(), "columns"));
  FXXCheckTree *restored = makeTree(win);
  ffRestoreHeaders(restored, fitted.get(), kFF_HeaderConfigKeys);
  EXPECT_FALSE(restored->getColumnsKept());

  // Sizing a single header makes the widths count as chosen, so the list is stored and its entry 1
  // reads 230.
  tree->setHeaderSize(1, 230);  // sized by someone
  velk::DbNodePtr chosen(VELK_DB_Group_new("chosen"));
  ffStoreHeaders(tree, chosen.get(), kFF_HeaderConfigKeys);
  EXPECT_EQ(230, VELK_DB_GetIntValue(chosen.get(), "columns", 1, 0));
  delete win;
}

// Clicks on headers: the clicked column's arrow goes none, up, down, none; the others lose
// theirs; the first arrow shown is the one a refilled tree sorts by.
TEST_F(HeaderConfigTest, AClickCyclesTheArrowOfItsColumnAndClearsTheOthers) {
  FXMainWindow *win = guitest::newWindow("arrows", 300, 200);
  FXXCheckTree *tree = makeTree(win);
  FXint column = -1;
  bool up = false;
  // A new tree has no arrow, so there is no sort column to report.
  EXPECT_FALSE(ffSortArrow(tree, column, up));
  struct Click {
    FXint column;
    FXuchar arrow;  // the clicked column's arrow afterwards
  };
  // Column 1 runs through the whole cycle back to none. The click on 0 then comes while column 2
  // still shows its arrow, which proves that the old arrow is cleared and that a newly clicked
  // column starts at up.
  const Click clicks[] = {{1, TRUE}, {1, FALSE}, {1, MAYBE}, {2, TRUE}, {0, TRUE}, {0, FALSE}};
  for (const Click &click : clicks) {
    SCOPED_TRACE(click.column);
    EXPECT_EQ(click.arrow, ffCycleHeaderArrow(tree->getHeader(), click.column));
    for (FXint i = 0; i < tree->getNumHeaders(); i++)
      EXPECT_EQ(i == click.column ? click.arrow : MAYBE, tree->getHeader()->getArrowDir(i));
    EXPECT_EQ(click.arrow != MAYBE, ffSortArrow(tree, column, up));
    // Without an arrow, column and up carry no answer, so they are compared only when one is
    // shown.
    if (click.arrow != MAYBE) {
      EXPECT_EQ(click.column, column);
      EXPECT_EQ(click.arrow == TRUE, up);
    }
  }
  delete win;
}

TEST_F(HeaderConfigTest, AStoredSizeComesBackAndASizeBelowOneGivesTheDefault) {
  FXMainWindow *owner = guitest::newWindow("owner", 100, 100);
  FXDialogBox dialog(owner, "sized", DECOR_ALL);
  new FXLabel(&dialog, "some content");
  dialog.create();
  dialog.resize(420, 333);
  ffStoreDialogSize(&dialog, "SizedDialog");
  // Moves the dialog away from the stored size, so 420 by 333 can only come from the restore.
  dialog.resize(200, 50);
  ffRestoreDialogSize(&dialog, "SizedDialog", 100);
  EXPECT_EQ(420, dialog.getWidth());
  EXPECT_EQ(333, dialog.getHeight());

  // One bad dimension rejects the pair: with 300 by -5 the valid width is not used either. The
  // dialog keeps its current width of 250 and gets its default height plus the 100 passed in.
  for (auto [w, h] : {std::pair{0, 300}, std::pair{300, -5}}) {
    velk::DbNodePtr config(VELK_DB_Group_new("config"));
    VELK_DB_SetIntValue(config.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "width", w);
    VELK_DB_SetIntValue(config.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "height", h);
    // Replaces the 420 by 333 stored above under the same name.
    ASSERT_EQ(0, foxtest::app()->setDialogConfig("SizedDialog", config.get()));
    dialog.resize(250, 60);
    ffRestoreDialogSize(&dialog, "SizedDialog", 100);
    EXPECT_EQ(250, dialog.getWidth()) << w << "x" << h;
    EXPECT_EQ(dialog.getDefaultHeight() + 100, dialog.getHeight()) << w << "x" << h;
  }
  delete owner;
}

// Each row fills one group that serves both the header restore and the dialog size, so a row
// without a usable size can still restore widths or an arrow.
TEST_F(HeaderConfigTest, DamagedOrMissingSettingsFallBackColumnByColumn) {
  FXMainWindow *win = guitest::newWindow("restore", 300, 200);
  FXDialogBox dialog(win, "sized", DECOR_ALL);
  new FXLabel(&dialog, "some content");
  dialog.create();
  const struct Case {
    const char *what;
    std::function<void(VELK_DB_NODE *)> fill;  // nullptr: no group at all
    // Also the result expected from ffApplyDialogSize: true only when the group's size was
    // applied.
    bool sizeUsed;
    FXint widths[3];
    FXbool arrows[3];
  } cases[] = {
      {"NULL group", nullptr, false, {100, 100, 100}, {MAYBE, MAYBE, MAYBE}},
      {"size 0",
       [](VELK_DB_NODE *g) {
         VELK_DB_SetIntValue(g, VELK_DB_FLAGS_OVERWRITE_VARS, "width", 0);
         VELK_DB_SetIntValue(g, VELK_DB_FLAGS_OVERWRITE_VARS, "height", 0);
       },
       false,
       {100, 100, 100},
       {MAYBE, MAYBE, MAYBE}},
      {"short columns",
       [](VELK_DB_NODE *g) {
         // With flags 0 the second call adds a value instead of replacing the first, giving the
         // list 70, 90; the third column keeps 100.
         VELK_DB_SetIntValue(g, 0, "columns", 70);
         VELK_DB_SetIntValue(g, 0, "columns", 90);
       },
       false,
       {70, 90, 100},
       {MAYBE, MAYBE, MAYBE}},
      {"arrow -1",
       [](VELK_DB_NODE *g) {
         // Column -1 means unsorted, so the direction stored next to it shows no arrow.
         VELK_DB_SetIntValue(g, VELK_DB_FLAGS_OVERWRITE_VARS, "sortByColumn", -1);
         VELK_DB_SetIntValue(g, VELK_DB_FLAGS_OVERWRITE_VARS, "sortUp", 1);
       },
       false,
       {100, 100, 100},
       {MAYBE, MAYBE, MAYBE}},
      {"arrow up on the last column",
       [](VELK_DB_NODE *g) {
         VELK_DB_SetIntValue(g, VELK_DB_FLAGS_OVERWRITE_VARS, "width", 320);
         VELK_DB_SetIntValue(g, VELK_DB_FLAGS_OVERWRITE_VARS, "height", 240);
         VELK_DB_SetIntValue(g, VELK_DB_FLAGS_OVERWRITE_VARS, "sortByColumn", 2);
         VELK_DB_SetIntValue(g, VELK_DB_FLAGS_OVERWRITE_VARS, "sortUp", 1);
       },
       true,
       {100, 100, 100},
       {MAYBE, MAYBE, TRUE}},
  };
  for (const Case &c : cases) {
    velk::DbNodePtr group(c.fill ? VELK_DB_Group_new("config") : nullptr);
    if (c.fill) c.fill(group.get());
    FXXCheckTree *tree = makeTree(win);
    tree->setHeaderArrowDir(0, TRUE);  // an arrow from before is replaced
    ffRestoreHeaders(tree, group.get(), kFF_HeaderConfigKeys);
    dialog.resize(250, 60);
    EXPECT_EQ(c.sizeUsed, ffApplyDialogSize(&dialog, group.get(), FF_FallbackSize(100))) << c.what;
    // The starting height of 60 matches neither outcome: 240 comes from the group, the default
    // plus 100 from the fallback.
    EXPECT_EQ(c.sizeUsed ? 240 : dialog.getDefaultHeight() + 100, dialog.getHeight()) << c.what;
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(c.widths[i], tree->getHeaderSize(i)) << c.what << " column " << i;
      // Without a group only the widths are compared; the arrow values in that row are not used.
      if (c.fill) {
        EXPECT_EQ(c.arrows[i], tree->getHeaderArrowDir(i)) << c.what << " column " << i;
      }
    }
  }
  delete win;
}

}  // namespace
