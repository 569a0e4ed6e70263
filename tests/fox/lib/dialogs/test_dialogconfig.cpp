// Column widths and sort arrows kept in a dialog configuration group, and a dialog's size
// stored under its name.
#include <dialogs/ff_dialogconfig.h>
#include <widgora/checktree.h>

#include <utility>

#include "foxtest.h"

namespace {

class HeaderConfigTest : public foxtest::FoxTest {
protected:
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
  stored->setHeaderArrowDir(1, FALSE);
  const FF_HeaderConfigKeys keys = {"fileColumns", "fileSortByColumn", "fileSortUp"};
  velk::DbNodePtr group(VELK_DB_Group_new("accounts"));
  ffStoreHeaders(stored, group.get(), keys);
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
  VELK_DB_SetIntValue(partial.get(), 0, "columns", 80);
  FXXCheckTree *third = makeTree(win);
  ffRestoreHeaders(third, partial.get(), kFF_HeaderConfigKeys);
  EXPECT_EQ(80, third->getHeaderSize(0));
  EXPECT_EQ(100, third->getHeaderSize(2));
  for (int i = 0; i < 3; i++) EXPECT_EQ(MAYBE, third->getHeaderArrowDir(i));
  delete win;
}

TEST_F(HeaderConfigTest, AStoredSizeComesBackAndASizeBelowOneGivesTheDefault) {
  FXMainWindow *owner = guitest::newWindow("owner", 100, 100);
  FXDialogBox dialog(owner, "sized", DECOR_ALL);
  new FXLabel(&dialog, "some content");
  dialog.create();
  dialog.resize(420, 333);
  ffStoreDialogSize(&dialog, "SizedDialog");
  dialog.resize(200, 50);
  ffRestoreDialogSize(&dialog, "SizedDialog", 100);
  EXPECT_EQ(420, dialog.getWidth());
  EXPECT_EQ(333, dialog.getHeight());

  for (auto [w, h] : {std::pair{0, 300}, std::pair{300, -5}}) {
    velk::DbNodePtr config(VELK_DB_Group_new("config"));
    VELK_DB_SetIntValue(config.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "width", w);
    VELK_DB_SetIntValue(config.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "height", h);
    ASSERT_EQ(0, foxtest::app()->setDialogConfig("SizedDialog", config.get()));
    dialog.resize(250, 60);
    ffRestoreDialogSize(&dialog, "SizedDialog", 100);
    EXPECT_EQ(250, dialog.getWidth()) << w << "x" << h;
    EXPECT_EQ(dialog.getDefaultHeight() + 100, dialog.getHeight()) << w << "x" << h;
  }
  delete owner;
}

}  // namespace
