// The module tab book and its pages: reload only while shown, closing tabs with the close
// icon, the memory of a page of many records given back once it is gone, page lookup and the
// pages' settings copy.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include <app/ff_memoryrelease.h>
#include <modules/ff_modtabbook.h>
#include <modules/ff_modtabpage.h>
#include <velkano/roompool.h>

#include "window_fixture.h"

namespace {

class CountingPage : public FF_ModTabPage {
public:
  CountingPage(const char *name, FF_ModTabBook *book) : FF_ModTabPage(name, book, LAYOUT_FILL_X | LAYOUT_FILL_Y) {
    new FXLabel(this, name);
  }
  void reload() override { reloads++; }
  void storeSettings(VELK_DB_NODE *db) override {
    VELK_DB_SetCharValue(db, VELK_DB_FLAGS_OVERWRITE_VARS, (std::string(name.text()) + "/stored").c_str(), "yes");
  }
  bool isActive() const { return active; }
  int reloads = 0;
};

// Records (rooms of a pool) that a widget of a page holds until the widget goes, after the
// page's own destructor: as a table holds its rows and record caches.
class RecordsWidget : public FXFrame {
public:
  RecordsWidget(FXComposite *parent, velk::RoomPool &pool) : FXFrame(parent), pool(pool) {
    for (int i = 0; i < 20000; i++) rooms.push_back(pool.allocate(256));
  }
  ~RecordsWidget() override {
    for (void *room : rooms) pool.release(room);
  }
  velk::RoomPool &pool;
  std::vector<void *> rooms;
};

class RecordsPage : public CountingPage {
public:
  RecordsPage(const char *name, FF_ModTabBook *book, velk::RoomPool &pool, bool many)
      : CountingPage(name, book), many(many) {
    new RecordsWidget(this, pool);
  }
  bool holdsManyRecords() const override { return many; }
  bool many;
};

class TabBookTest : public foxtest::OwnerWindowTest<foxtest::FoxTest> {
protected:
  TabBookTest() : OwnerWindowTest("tabs", 600, 400, foxtest::OWNER_HIDDEN) {}
  void SetUp() override {
    OwnerWindowTest::SetUp();
    book = new FF_ModTabBook(nullptr, window_, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  }
  CountingPage *add(const char *name, bool closeable) {
    items.push_back(book->createTabItem(name, closeable));
    auto *page = new CountingPage(name, book);
    book->addPage(page, closeable);
    return page;
  }
  void addRecords(const char *name, velk::RoomPool &pool, bool many) {
    items.push_back(book->createTabItem(name, true));
    book->addPage(new RecordsPage(name, book, pool, many), true);
  }
  // A user's click on a tab item at x (the close icon sits at its right end).
  void pressTab(int index, FXint x) { guitest::user::click(items[index], x, items[index]->getHeight() / 2); }
  FXint rightEnd(int index) { return items[index]->getWidth() - 3; }
  void show() { guitest::showWindow(window_); }
  FF_ModTabBook *book = nullptr;
  std::vector<FXTabItem *> items;
};

TEST_F(TabBookTest, HiddenPagesReloadOnceWhenShown) {
  CountingPage *first = add("first", false);
  CountingPage *second = add("second", false);
  show();
  book->setCurrentPage(first);
  EXPECT_EQ(1, first->reloads);
  book->bookOpened(nullptr);
  book->bookOpened(nullptr);
  EXPECT_EQ(3, first->reloads);  // the shown page reloads at once
  EXPECT_EQ(0, second->reloads);

  pressTab(1, 6);  // the user chooses the second tab
  EXPECT_EQ(second, book->getCurrentPage());
  EXPECT_EQ(1, second->reloads);
  EXPECT_FALSE(first->isActive());
  pressTab(0, 6);
  pressTab(1, 6);
  EXPECT_EQ(1, second->reloads);
}

TEST_F(TabBookTest, CloseIconClosesTabsAndTheNextMovesIn) {
  add("fixed", false);
  add("one", true);
  CountingPage *two = add("two", true);
  CountingPage *three = add("three", true);
  show();
  ASSERT_NE(nullptr, guitest::findChild<FXTabItem>(book));
  if (!foxtest::app()->getIcon("closetab")) GTEST_SKIP() << "no close icon installed";
  book->setCurrentPage(book->getPageAt(1));

  pressTab(1, 2);  // left part: no close
  EXPECT_EQ(4, book->getPageCount());
  pressTab(0, rightEnd(0));  // a tab without close icon never closes
  EXPECT_EQ(4, book->getPageCount());

  pressTab(1, rightEnd(1));  // closes "one"; "two" moves into its place and is shown
  EXPECT_EQ(3, book->getPageCount());
  EXPECT_EQ(two, book->getCurrentPage());
  EXPECT_TRUE(two->isActive());
  EXPECT_EQ(1, book->getPageIndex(two));

  book->setCurrentPage(three);
  pressTab(3, rightEnd(3));  // the last tab: no page takes its place
  EXPECT_EQ(2, book->getPageCount());
  EXPECT_EQ(nullptr, book->getCurrentPage());
}

// A page of many records gives their memory back once its tab closed and its widgets went too
// (the pool's blocks emptied by a widget's destructor go back), after the pools kept it a while
// for a next large read; a page of few records leaves it for the next read. (A pool of the test's own: builds with AddressSanitizer take other
// records from the heap.)
TEST_F(TabBookTest, APageOfManyRecordsGivesTheirMemoryBackOnceItAndItsWidgetsAreGone) {
  add("fixed", false);
  velk::RoomPool few(velk::RoomPool::Mode::Blocks), many(velk::RoomPool::Mode::Blocks);
  addRecords("few", few, false);
  addRecords("many", many, true);
  show();
  if (!foxtest::app()->getIcon("closetab")) GTEST_SKIP() << "no close icon installed";
  const std::size_t held = velk::RoomPool::reservedBytes();
  pressTab(1, rightEnd(1));
  ASSERT_EQ(2, book->getPageCount());
  EXPECT_EQ(held, velk::RoomPool::reservedBytes());
  pressTab(2, rightEnd(2));
  ASSERT_EQ(1, book->getPageCount());
  // The pools keep their free room a while for the next large read, then give it back.
  EXPECT_EQ(held, velk::RoomPool::reservedBytes());
  EXPECT_TRUE(guitest::user::waitUntil(
      [&] { return velk::RoomPool::reservedBytes() + (std::size_t(4) << 20) <= held; }, kFFMemoryReserveMs + 10000));
}

TEST_F(TabBookTest, PagesAreFoundByNameWithoutRegardToCase) {
  CountingPage *tree = add("accountTreePage", false);
  EXPECT_EQ(tree, book->findPageByName("ACCOUNTTREEPAGE"));
  EXPECT_EQ(nullptr, book->findPageByName("other"));
  EXPECT_EQ(nullptr, book->getPageAt(1));
  EXPECT_EQ(nullptr, book->getPageAt(-1));
  EXPECT_EQ(-1, book->getPageIndex(nullptr));
}

TEST_F(TabBookTest, SettingsCopyLivesFromRestoreToStore) {
  add("a", false);
  add("b", true);
  brindortest::DbNode group(VELK_DB_Group_new("accounts"));
  VELK_DB_SetCharValue(group.get(), 0, "kept", "1");

  book->storeSettings(group.get());  // no copy held yet: untouched
  EXPECT_FALSE(VELK_DB_VariableExists(group.get(), "openTabs"));

  book->restoreSettings(group.get());
  brindortest::DbNode other(VELK_DB_Group_new("other"));
  book->restoreSettings(other.get());  // a copy is held: the first one stays
  book->storeSettings(group.get());
  EXPECT_STREQ("1", VELK_DB_GetCharValue(group.get(), "kept", 0, ""));
  EXPECT_EQ(2, VELK_DB_ValueCount(group.get(), "openTabs"));
  EXPECT_STREQ("a", VELK_DB_GetCharValue(group.get(), "openTabs", 0, ""));
  EXPECT_STREQ("b", VELK_DB_GetCharValue(group.get(), "openTabs", 1, ""));
  EXPECT_STREQ("yes", VELK_DB_GetCharValue(group.get(), "b/stored", 0, ""));

  // After the store no copy is held any more.
  brindortest::DbNode untouched(VELK_DB_Group_new("x"));
  book->storeSettings(untouched.get());
  EXPECT_EQ(0, VELK_DB_Variables_Count(untouched.get()));
}

}  // namespace
