// The module manager: registration order, the fan-out of the application's broadcasts,
// switching modules by id and by list position, and the splitter setting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <engine/be_engine.h>
#include <modules/ff_module.h>
#include <modules/ff_modulemanager.h>
#include <views/ff_listitem.h>

#include "recording_module.h"
#include "window_fixture.h"

namespace {

// The log shared by the recording modules: each appends "name:event" here through the pointer its
// constructor gets. It outlives a single test, so SetUp() empties it, and tests that look only at
// later events clear it again after addThree().
std::vector<std::string> events;

class RecModule : public foxtest::RecordingModule {
public:
  RecModule(FF_ModuleManager *mm, int id, const char *name) : RecordingModule(mm, id, name, &::events) {}
};

// A module with an icon of the application's.
class IconModule : public RecModule {
public:
  // The icon is set while the module is built, so it is in place before addModule() makes the list
  // entry from it.
  IconModule(FF_ModuleManager *mm, int id, const char *name, FXIcon *ic) : RecModule(mm, id, name) { icon = ic; }
};

class ModuleManagerTest : public foxtest::OwnerWindowTest<foxtest::FoxTest> {
protected:
  ModuleManagerTest() : OwnerWindowTest("modules", 600, 400, foxtest::OWNER_HIDDEN) {}
  // The base class goes first because the manager is built as a child of window_. The manager must
  // also be the app's listener, or the signal...() calls of the broadcast test would not reach the
  // modules.
  void SetUp() override {
    OwnerWindowTest::SetUp();
    events.clear();
    mm = new FF_ModuleManager(foxtest::app(), window_, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    foxtest::app()->setListener(mm);
  }
  // Positions 0, 1 and 2 get the ids 1, 7 and 7. The repeated id makes a difference between
  // choosing by id, which finds "b", and choosing by list position, which can also reach "c".
  void addThree() {
    mm->addModule(new RecModule(mm, 1, "a"));
    mm->addModule(new RecModule(mm, 7, "b"));
    mm->addModule(new RecModule(mm, 7, "c"));
  }
  FF_ModuleManager *mm = nullptr;
};

TEST_F(ModuleManagerTest, TheFirstModuleIsShownAtRegistration) {
  addThree();
  // The first module is activated right after its own init, before "b" is registered; the later
  // ones are only initialised and wait to be selected.
  EXPECT_EQ((std::vector<std::string>{"a:init", "a:activate", "b:init", "c:init"}), events);
  EXPECT_EQ(mm->getModules()[0], mm->getCurrentModule());
  EXPECT_EQ(0, mm->getSwitcher()->getCurrent());
  EXPECT_EQ(3, mm->getModuleList()->getNumItems());
  EXPECT_EQ(FXString("b"), mm->getModuleList()->getItemText(1));
}

// Each module is listed as an entry showing its icon above its name, with the module as data.
TEST_F(ModuleManagerTest, EachModuleIsListedWithItsIconAndNameAndItselfAsData) {
  FXIcon *icon = foxtest::app()->getIcon("minifolder");
  ASSERT_NE(nullptr, icon);
  mm->addModule(new IconModule(mm, 1, "Bank Accounts", icon));
  mm->addModule(new RecModule(mm, 2, "Outbox"));
  FXList *list = mm->getModuleList();
  ASSERT_EQ(2, list->getNumItems());
  for (FXint i = 0; i < 2; i++) {
    auto *item = dynamic_cast<FF_ListItem *>(list->getItem(i));
    ASSERT_NE(nullptr, item) << i;
    EXPECT_EQ(mm->getModules()[i], item->getData());
    EXPECT_EQ(mm->getModules()[i]->getName(), item->getText());
    EXPECT_EQ(mm->getModules()[i]->getIcon(), item->getIcon());
  }
  EXPECT_EQ(icon, list->getItem(0)->getIcon());
  // The entry is as high as its icon, the gap and one line of the list's font.
  EXPECT_EQ(icon->getHeight() + 4 + list->getFont()->getFontHeight(), list->getItem(0)->getHeight(list));
}

// The log is compared as a whole, so a module called twice, left out or called out of turn fails
// the test.
TEST_F(ModuleManagerTest, BroadcastsReachEveryModuleOnceInRegistrationOrder) {
  addThree();
  events.clear();
  FF_App *app = foxtest::app();
  app->signalBookOpened(nullptr);
  app->signalTableChanged(0);
  app->signalTableChanged(15);
  app->signalOutboxChanged();
  app->signalBeforeOnlineSession();
  app->signalBookClosing();
  app->signalBookClosed();
  std::vector<std::string> expected;
  // The outer loop runs over the broadcasts and the inner one over the modules: a:bookOpened,
  // b:bookOpened, c:bookOpened, then a:tableChanged0 and so on, 7 times 3 = 21 entries. One
  // broadcast must reach the three modules before the next begins.
  for (const char *e : {"bookOpened", "tableChanged0", "tableChanged15", "outboxChanged", "beforeOnlineSession",
                        "bookClosing", "bookClosed"})
    for (const char *m : {"a", "b", "c"}) expected.push_back(std::string(m) + ":" + e);
  EXPECT_EQ(expected, events);
}

TEST_F(ModuleManagerTest, AModuleRegisteredWithABookOpenHearsOfItAfterItsInit) {
  FF_App *app = foxtest::app();
  app->setBook(reinterpret_cast<BE_BOOK *>(this));  // any non-NULL book: the module only hears of it
  mm->addModule(new RecModule(mm, 1, "late"));
  // The pointer stands for this test object and must not stay in the app after the test. Taking
  // the book away adds nothing to the log, as the expected list ends with the activation.
  app->setBook(nullptr);
  EXPECT_EQ((std::vector<std::string>{"late:init", "late:bookOpened", "late:activate"}), events);
}

TEST_F(ModuleManagerTest, SelectingByIdTakesTheFirstAndTheListSelectsByPosition) {
  addThree();
  events.clear();
  EXPECT_EQ(1, mm->selectModule(7));
  // The old module is deactivated before the new one is activated.
  EXPECT_EQ((std::vector<std::string>{"a:deactivate", "b:activate"}), events);
  EXPECT_EQ(1, mm->getSwitcher()->getCurrent());

  events.clear();
  // An id that no module has gives 0 and switches nothing: the log stays empty and "b" stays
  // current.
  EXPECT_EQ(0, mm->selectModule(42));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(mm->getModules()[1], mm->getCurrentModule());

  // The third entry shares the id 7 and is still reachable through the list.
  mm->handle(mm->getModuleList(), FXSEL(SEL_SELECTED, FF_ModuleManager::ID_MODULELIST), (void *)(FXival)2);
  EXPECT_EQ((std::vector<std::string>{"b:deactivate", "c:activate"}), events);
  EXPECT_EQ(2, mm->getSwitcher()->getCurrent());

  events.clear();
  // The message data carries the list position as a number, not a pointer to an item. Position 5
  // lies past the last entry, 2, and is ignored without deactivating the current module.
  mm->handle(mm->getModuleList(), FXSEL(SEL_SELECTED, FF_ModuleManager::ID_MODULELIST), (void *)(FXival)5);
  EXPECT_TRUE(events.empty());
}

TEST_F(ModuleManagerTest, SplitterColumnIsRestoredAndStoredAndModulesFinished) {
  addThree();
  guitest::showWindow(window_);
  mm->readConfig();  // nothing stored: the split stays as laid out
  // Kept so that the column can be moved away from 123 again before the stored value is read back.
  const FXint laidOut = mm->getSplitter()->getSplit(0);
  mm->getSplitter()->setSplit(0, 123);
  events.clear();
  // Storing the settings also finishes the modules, in registration order.
  mm->writeConfig();
  EXPECT_EQ((std::vector<std::string>{"a:fini", "b:fini", "c:fini"}), events);
  VELK_DB_NODE *g = nullptr;
  ASSERT_EQ(0, VELK_ConfigMgr_GetGroup(BE_GetConfigManager(), "modules", "main", &g));
  brindortest::DbNode stored(g);
  // The default of -1 makes a missing value differ from the stored 123.
  EXPECT_EQ(123, VELK_DB_GetIntValue(g, "splitterColumn", 0, -1));

  // Without this step the column would still stand at 123 from setSplit(), and the last check
  // would pass even if readConfig() did nothing.
  mm->getSplitter()->setSplit(0, laidOut);
  mm->readConfig();
  EXPECT_EQ(123, mm->getSplitter()->getSplit(0));
}

}  // namespace
