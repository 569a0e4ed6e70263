// The main window: menus and their states, the window configuration, the recent list,
// opening, creating and closing books (also books that cannot be opened), and the new book
// made from what the setup wizard collected.
#include <gtest/gtest.h>

#include <fxkeys.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <app/ff_dialogentries.h>
#include <app/ff_settings.h>
#include <dialogs/wizards/setup/ff_setupwiz.h>
#include <dialogs/wizards/setup/ff_setupwiz_db.h>
#include <engine/be_engine.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_check.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_open.h>
#include <engine/lib/book/be_commodity.h>
#include <modules/accounts/fm_accountaccpage.h>
#include <modules/ff_modulemanager.h>
#include <strovia/db.h>
#include <strovia/sharing.h>
#include <velkano/buffer.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <views/ff_accounttree.h>
#include <velkano/error.h>
#include <widgora/action.h>
#include <widgora/theme.h>
#include <widgora/workarea.h>

#include "app_user_steps.h"
#include "foxbook.h"
#include "foxtest.h"
#include "mainwindow.h"
#include "module_table.h"
#include "recording_module.h"
#include "user_windows.h"

namespace {

using brindortest::DbNode;

class MainWindowTest : public foxtest::BookTest {
protected:
  void TearDown() override {
    delete win;
    BookTest::TearDown();
  }
  MainWindow *make() {
    win = new MainWindow(foxtest::app(), "Brindor", nullptr, nullptr, DECOR_ALL, 0, 0, 800, 600);
    win->create();
    return win;
  }
  MainWindow *makeWithModule() {
    make();
    win->getModuleManager()->addModule(new foxtest::RecordingModule(win->getModuleManager(), 1, "m", &events));
    events.clear();
    return win;
  }
  bool enabled(const char *action) { return win->getAction(action)->isEnabled(); }
  void storeMain(const std::function<void(VELK_DB_NODE *)> &fill) {
    DbNode g(VELK_DB_Group_new("main"));
    fill(g.get());
    ASSERT_EQ(0, VELK_ConfigMgr_SetGroup(BE_GetConfigManager(), "main", "main", g.get()));
  }
  DbNode storedMain() {
    VELK_DB_NODE *g = nullptr;
    EXPECT_EQ(0, VELK_ConfigMgr_GetGroup(BE_GetConfigManager(), "main", "main", &g));
    return DbNode(g);
  }
  // Chooses the book's entry of File > Recently Opened with the mouse, the window shown.
  void chooseRecent(const char *url) {
    guitest::showWindow(win);
    foxtest::clickMenuEntry(win->getMenuBar(), "File", {"Recently Opened...", url});
  }
  std::vector<std::string> recent() {
    std::vector<std::string> out;
    for (const FXString &r : win->getRecentFiles()) out.push_back(r.text());
    return out;
  }
  MainWindow *win = nullptr;
  std::vector<std::string> events;
};

TEST_F(MainWindowTest, DebugMenuOnlyWithTheSwitchSetToOne) {
  for (const char *value : {"", "0", "yes", "1"}) {
    testsupport::ScopedEnv env("BR_DEBUG_FNS", value);
    make();
    EXPECT_EQ(std::string(value) == "1", win->getMenuBar()->findContainer("Debug") != nullptr) << value;
    EXPECT_EQ(std::string(value) == "1", win->getAction("debug1") != nullptr) << value;
    delete win;
    win = nullptr;
  }
}

// Every menu of the bar opens by Alt and its underlined letter; Escape closes it again.
TEST_F(MainWindowTest, EveryMenuOpensByItsMnemonic) {
  make();
  guitest::showWindow(win);
  guitest::user::activate(win);
  const struct {
    const char *menu;
    FXuint key;
  } cases[] = {{"File", KEY_f}, {"Edit", KEY_e}, {"View", KEY_v}, {"Extra", KEY_x}, {"Help", KEY_h}};
  for (const auto &c : cases) {
    FXMenuPane *pane = win->getMenuBar()->findContainer(c.menu)->getMenuPane();
    guitest::user::key(c.key, ALTMASK);
    EXPECT_TRUE(pane->shown()) << c.menu;
    guitest::user::key(KEY_Escape);
    guitest::user::key(KEY_Escape);
    EXPECT_FALSE(pane->shown()) << c.menu;
  }
}

TEST_F(MainWindowTest, CommandStatesFollowTheOpenBook) {
  make();
  const std::string url = makeBook();
  for (bool open : {false, true}) {
    if (open) {
      ASSERT_EQ(0, win->openDb(url.c_str()));
    }
    EXPECT_EQ(!open, enabled("fileCreate"));
    EXPECT_EQ(!open, enabled("fileFromXml"));
    EXPECT_EQ(!open, enabled("fileOpen"));
    for (const char *a : {"fileClose", "fileImport", "currencies", "taxes", "sessions", "writexml", "onlineSetup"})
      EXPECT_EQ(open, enabled(a)) << a;
    EXPECT_TRUE(enabled("update"));
    EXPECT_TRUE(enabled("fileQuit"));
    EXPECT_EQ(open ? 1 : 0, win->getSwitcher()->getCurrent());
  }
  ASSERT_NE(nullptr, win->getAction("assignPartnersToStatements"));
  EXPECT_EQ(0, win->getAction("assignPartnersToStatements")->getNumEntries());
}

TEST_F(MainWindowTest, ReadConfigTakesSizeRecentFilesAndLastOpened) {
  storeMain([](VELK_DB_NODE *g) {
    VELK_DB_SetIntValue(g, 0, "MainWin/w", 1000);
    VELK_DB_SetIntValue(g, 0, "MainWin/h", 0);
    VELK_DB_SetCharValue(g, 0, "recentFiles", "dir:///a");
    VELK_DB_SetCharValue(g, 0, "recentFiles", "");
    VELK_DB_SetCharValue(g, 0, "recentFiles", "dir:///c");
    VELK_DB_SetCharValue(g, 0, "lastOpened", "dir:///a");
  });
  make();
  ASSERT_EQ(0, win->readConfig());
  // Without a whole kept size the window fills the screen's work area.
  const FXRectangle filled = widgora::fillArea(widgora::workArea(foxtest::app()));
  EXPECT_EQ(filled.w, win->getWidth());
  EXPECT_EQ(filled.h, win->getHeight());
  EXPECT_EQ((std::vector<std::string>{"dir:///a", "", "", "", ""}), recent());
  ASSERT_NE(nullptr, win->getAction("fileRecent1"));
  EXPECT_EQ(nullptr, win->getAction("fileRecent2"));
  EXPECT_EQ(FXString("dir:///a"), win->getLastOpened());
}

// The window opens within the work area of a 1366 × 768 screen with a panel: as the user
// left it where that fits, moved and shrunk into it where not, filling it when nothing is
// kept or when it was left maximised; closing keeps its place, size and state.
TEST_F(MainWindowTest, TheWindowOpensWithinTheWorkAreaAsTheUserLeftIt) {
  struct AreaCleanup {
    ~AreaCleanup() { guitest::setServerWorkArea(0, 0, 0, 0); }
  } cleanup;
  guitest::setServerWorkArea(0, 24, 1366, 744);
  const FXRectangle area(0, 24, 1366, 744);
  const FXRectangle filled = widgora::fillArea(area);
  const struct Case {
    const char *what;
    FXint x, y, w, h, maximised;  // w 0: nothing kept
    FXRectangle expected;
  } cases[] = {
      {"nothing kept", 0, 0, 0, 0, 0, filled},
      {"kept, fits", 100, 120, 900, 500, 0, {100, 120, 900, 500}},
      {"kept at y 9, as large as the screen", 0, 9, 1366, 768, 0, filled},
      {"kept right of the screen", 1000, 200, 800, 400, 0, {FXshort(1366 - widgora::kFrameBorder - 800), 200, 800, 400}},
      {"left maximised", 0, 0, 1366, 744, 1, filled},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    storeMain([&c](VELK_DB_NODE *g) {
      if (c.w == 0) return;
      VELK_DB_SetIntValue(g, 0, "MainWin/x", c.x);
      VELK_DB_SetIntValue(g, 0, "MainWin/y", c.y);
      VELK_DB_SetIntValue(g, 0, "MainWin/w", c.w);
      VELK_DB_SetIntValue(g, 0, "MainWin/h", c.h);
      VELK_DB_SetIntValue(g, 0, "MainWin/maximised", c.maximised);
    });
    make();
    ASSERT_EQ(0, win->readConfig());
    win->showAsKept();
    if (c.maximised) guitest::setMaximisedState(win);  // what the window manager does
    guitest::flush();
    // A window manager sizes a maximised window to its own screen.
    if (!c.maximised || !guitest::user::windowManagerRuns()) {
      EXPECT_EQ(c.expected.x, win->getX());
      EXPECT_EQ(c.expected.y, win->getY());
      EXPECT_EQ(c.expected.w, win->getWidth());
      EXPECT_EQ(c.expected.h, win->getHeight());
    }
    win->writeConfig();
    DbNode g = storedMain();
    EXPECT_EQ(win->getX(), VELK_DB_GetIntValue(g.get(), "MainWin/x", 0, -1));
    EXPECT_EQ(win->getY(), VELK_DB_GetIntValue(g.get(), "MainWin/y", 0, -1));
    EXPECT_EQ(win->getWidth(), VELK_DB_GetIntValue(g.get(), "MainWin/w", 0, -1));
    EXPECT_EQ(win->getHeight(), VELK_DB_GetIntValue(g.get(), "MainWin/h", 0, -1));
    EXPECT_EQ(c.maximised, VELK_DB_GetIntValue(g.get(), "MainWin/maximised", 0, -1));
    delete win;
    win = nullptr;
  }
}

TEST_F(MainWindowTest, RecentListRules) {
  make();
  win->addRecentFile("third");
  win->addRecentFile("second");
  win->addRecentFile("first");
  win->addRecentFile("second");
  EXPECT_EQ((std::vector<std::string>{"second", "first", "third", "", ""}), recent());
  for (const char *u : {"4", "5", "6"}) win->addRecentFile(u);
  EXPECT_EQ((std::vector<std::string>{"6", "5", "4", "second", "first"}), recent());
  EXPECT_EQ(FXString("first"), win->getAction("fileRecent5")->getLabel());
}

TEST_F(MainWindowTest, OpeningAndClosingTellTheModulesInOrder) {
  makeWithModule();
  const std::string url = makeBook();
  FF_App *app = foxtest::app();
  ASSERT_EQ(0, win->openDb(url.c_str()));
  EXPECT_NE(nullptr, win->getBook());
  EXPECT_EQ(win->getBook(), app->getBook());
  EXPECT_EQ(std::vector<std::string>{"m:bookOpened"}, events);
  EXPECT_EQ(0, win->getTitle().find((std::string("Brindor v") + BRINDOR_VERSION + " - ").c_str())) << win->getTitle().text();

  appsteps::choose(win, "View", {"Refresh"});
  ASSERT_EQ(0, win->closeDb());
  EXPECT_EQ((std::vector<std::string>{"m:bookOpened", "m:tableChanged0", "m:bookClosing", "m:bookClosed"}), events);
  EXPECT_EQ(nullptr, app->getBook());
  EXPECT_EQ(FXString((std::string("Brindor v") + BRINDOR_VERSION).c_str()), win->getTitle());
  EXPECT_EQ(VELK_ERROR_NOT_OPEN, win->closeDb());
  EXPECT_EQ(VELK_ERROR_INVALID, win->openDb(""));
}

// A window destroyed while its book is open (close() did not run) drops what an unfinished
// edit wrote and takes the book back from the application object.
TEST_F(MainWindowTest, DestroyedWithAnOpenBookDropsTheUnfinishedEdit) {
  make();
  const std::string u = makeBook("kept");
  ASSERT_EQ(0, win->openDb(u.c_str()));
  ASSERT_EQ(0, BE_Book_BeginEdit(win->getBook(), 0));
  be::CommodityPtr chf = brindortest::newCurrency("CHF");
  ASSERT_EQ(0, BE_Book_AddCommodity(win->getBook(), BE_BOOK_TABLE_TYPE_COMMODITY, chf.get(), 0));
  delete win;
  win = nullptr;
  EXPECT_EQ(nullptr, foxtest::app()->getBook());

  make();
  ASSERT_EQ(0, win->openDb(u.c_str()));
  be::CommodityListPtr stored(BE_Commodity_List_new());
  ASSERT_EQ(0, BE_Book_ReadCommodityList(win->getBook(), BE_BOOK_TABLE_TYPE_COMMODITY, stored.get()));
  EXPECT_EQ(nullptr, BE_Commodity_List_GetByCode(stored.get(), "CHF"));
}

// Every line logged at error level (or worse) while it lives, beside what the hook installed
// before it does with them.
class ErrorLines {
public:
  ErrorLines() : previous_(VELK_Logger_SetHookFn(&ErrorLines::hook)) { lines().clear(); }
  ~ErrorLines() { VELK_Logger_SetHookFn(previous_); }
  ErrorLines(const ErrorLines &) = delete;
  ErrorLines &operator=(const ErrorLines &) = delete;
  static std::vector<std::string> &lines() {
    static std::vector<std::string> seen;
    return seen;
  }

private:
  static VELK_LOGGER_HOOK_FN &outer() {
    static VELK_LOGGER_HOOK_FN fn = nullptr;
    return fn;
  }
  static void hook(const char *domain, int level, const char *text) {
    if (level <= VELK_LoggerLevel_Error) lines().push_back(std::string(domain ? domain : "") + ": " + text);
    if (outer()) outer()(domain, level, text);
  }
  struct Previous {
    explicit Previous(VELK_LOGGER_HOOK_FN fn) { outer() = fn; }
    operator VELK_LOGGER_HOOK_FN() const { return outer(); }
  } previous_;
};

// The first shown widget of type T below w, or NULL.
template <typename T>
T *findShown(FXWindow *w) {
  for (FXWindow *c = w->getFirst(); c; c = c->getNext()) {
    if (!c->shown()) continue;
    if (auto *found = dynamic_cast<T *>(c)) return found;
    if (T *found = findShown<T>(c)) return found;
  }
  return nullptr;
}

// A plain session with every module of the program: the book opened, every module's page
// shown in turn from the module list by keys, an account added from the accounts page's
// context menu by keys, the book closed and the window closed. A session that goes well logs
// nothing at error level.
TEST_F(MainWindowTest, APlainSessionLogsNoErrorLine) {
  ErrorLines errors;
  make();
  registerModules(foxtest::app(), win->getModuleManager());
  guitest::showWindow(win);
  ASSERT_EQ(0, win->openDb(makeBook("session").c_str()));
  FF_ModuleManager *manager = win->getModuleManager();
  FXList *moduleList = manager->getModuleList();
  FXint top = 0;
  while (top < moduleList->getHeight() && moduleList->getItemAt(10, top) != 0) top++;
  ASSERT_LT(top, moduleList->getHeight());
  guitest::user::click(moduleList, 10, top + 2);
  EXPECT_EQ(manager->getModules()[0], manager->getCurrentModule());
  for (size_t i = 1; i < manager->getModules().size(); i++) {
    guitest::user::key(KEY_Down);
    EXPECT_EQ(manager->getModules()[i], manager->getCurrentModule()) << i;
  }
  be::AccountPtr expenses(BE_Account_new());
  BE_Account_SetName(expenses.get(), "Expenses");
  BE_Account_SetType(expenses.get(), BE_AccountType_Expense);
  ASSERT_EQ(0, BE_Book_AddAccount(win->getBook(), BE_BOOK_TABLE_TYPE_ACCOUNT, expenses.get(), 1));
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_ACCOUNT);
  win->getModuleManager()->selectModule(FF_MODULE_ID_ACCOUNTS);
  win->layout();
  guitest::flush();

  FF_AccountTree *tree = findShown<FF_AccountTree>(win);
  ASSERT_NE(nullptr, tree);
  FXFoldingItem *row = tree->findAccountItemById((int)BE_Account_GetId(expenses.get()));
  ASSERT_NE(nullptr, row);
  FXint y = 0;
  while (y < tree->getHeight() && tree->getItemAt(40, y) != row) y++;
  ASSERT_LT(y, tree->getHeight());
  guitest::user::click(tree, 40, y + 2);
  FF_DialogEntriesScope scope;
  ffDialogs().editAccount = [](FF_App *, FXWindow *, const FXString &, BE_ACCOUNT *a) {
    BE_Account_SetName(a, "Travel");
    return true;
  };
  guitest::laterWithModal<FXMenuPane>([](FXMenuPane *) {
    guitest::user::key(KEY_Down);  // Add Account
    guitest::user::key(KEY_Return);
  });
  guitest::user::key(KEY_Menu);
  be::AccountListPtr stored(BE_Account_List_new());
  ASSERT_EQ(0, BE_Book_ReadAccountList(win->getBook(), BE_BOOK_TABLE_TYPE_ACCOUNT, stored.get()));
  EXPECT_NE(nullptr, BE_Account_List_GetByName(stored.get(), "Travel"));

  foxtest::clickMenuEntry(win->getMenuBar(), "File", {"Close Database"});
  EXPECT_EQ(nullptr, win->getBook());
  win->close(false);
  win = nullptr;  // the toolkit deleted the window
  EXPECT_EQ(std::vector<std::string>{}, ErrorLines::lines());
}

TEST_F(MainWindowTest, MissingTablesAreCreatedWhenOpening) {
  make();
  {
    brindortest::Book book = createBook("dir://", "partial", {BE_BOOK_TABLE_TYPE_COMMODITY});
    ASSERT_EQ(0, BE_Book_Close(book.get(), 0));
  }
  ASSERT_EQ(0, win->openDb(url("partial").c_str()));
  for (const int *t = BE_Book_GetTableIdList(win->getBook()); *t != BE_BOOK_TABLE_TYPE_END; t++)
    EXPECT_NE(0, BE_Book_IsTableOpen(win->getBook(), *t)) << *t;
}

TEST_F(MainWindowTest, BooksThatCannotBeOpenedGiveAMessageAndNoBook) {
  makeWithModule();
  const std::string damaged = makeBook("damaged");
  testsupport::writeFile(home_.file("damaged/strovia.db"), std::string(4096, 'x'));
  unlink(home_.file("damaged/strovia.db-wal").c_str());
  unlink(home_.file("damaged/strovia.db-shm").c_str());
  testsupport::writeFile(home_.file("notafolder"), "text");
  for (const std::string &u : {url("missing/book"), damaged, url("notafolder"), std::string("nosuchscheme://x")}) {
    foxtest::MessageBoxes boxes;
    EXPECT_LT(win->openDb(u.c_str()), 0) << u;
    ASSERT_EQ(1u, boxes.boxes().size()) << u;
    EXPECT_EQ("Database Error", boxes.boxes()[0].title);
    EXPECT_EQ(nullptr, win->getBook());
    EXPECT_EQ(nullptr, foxtest::app()->getBook());
    EXPECT_EQ(0, win->getSwitcher()->getCurrent());
  }
  EXPECT_TRUE(events.empty());
}

// The message says in words what happened, the code after the words.
TEST_F(MainWindowTest, AMissingOrExistingBookIsNamedInWords) {
  make();
  const std::string existing = makeBook("existing");
  {
    foxtest::MessageBoxes boxes;
    EXPECT_EQ(VELK_ERROR_NOT_FOUND, win->openDb(url("missing/book").c_str()));
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("Unable to open the database: there is no book at this place (error -51).", boxes.boxes()[0].text);
  }
  foxtest::MessageBoxes boxes;
  EXPECT_EQ(VELK_ERROR_FOUND, win->createDb(existing.c_str()));
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Unable to create the database: there is already a book at this place (error -5).", boxes.boxes()[0].text);
}

// A book the window refuses to open is not named in the title: the title stays as it was
// (no book open, as the pages say), also when another book was open before.
TEST_F(MainWindowTest, ARefusedBookLeavesNoNameInTheTitle) {
  make();
  const std::string sound = makeBook("sound");
  ASSERT_EQ(0, mkdir(home_.file("nobook").c_str(), 0700));
  {
    FILE *f = fopen(home_.file("nobook/strovia.db").c_str(), "w");
    ASSERT_NE(nullptr, f);
    fputs("this is no database, only text in its place\n", f);
    fclose(f);
  }
  const std::string refused = "dir://" + home_.file("nobook");
  for (bool openBefore : {false, true}) {
    SCOPED_TRACE(openBefore ? "after another book was closed" : "first");
    if (openBefore) {
      ASSERT_EQ(0, win->openDb(sound.c_str()));
      ASSERT_EQ(0, win->closeDb());
    }
    const FXString before = win->getTitle();
    foxtest::MessageBoxes boxes;
    EXPECT_LT(win->openDb(refused.c_str()), 0);
    EXPECT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ(nullptr, win->getBook());
    EXPECT_EQ(before, win->getTitle());
    EXPECT_EQ(-1, win->getTitle().find("nobook")) << win->getTitle().text();
  }
}

TEST_F(MainWindowTest, ReadOnlyBookGivesAMessage) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes read-only files";
  make();
  const std::string u = makeBook("ro");
  ASSERT_EQ(0, chmod(home_.file("ro/strovia.db").c_str(), 0400));
  ASSERT_EQ(0, chmod(home_.file("ro").c_str(), 0500));
  foxtest::MessageBoxes boxes;
  EXPECT_LT(win->openDb(u.c_str()), 0);
  EXPECT_EQ(1u, boxes.boxes().size());
  chmod(home_.file("ro").c_str(), 0700);
}

// A size no screen shows is refused as if none were kept, and the note for the user says that
// damaged settings were replaced; a size that fits is taken without a note, and one kept on a
// larger screen is fitted into the work area without a note.
TEST_F(MainWindowTest, ReadConfigRefusesASizeOutsideTheScreen) {
  const FXRectangle area = widgora::workArea(foxtest::app());
  const int largerW = area.w + 342, largerH = area.h + 200;
  const struct {
    int w, h;
    bool refused;
  } cases[] = {{-100000, 99999999, true}, {99999, 500, true}, {5, 500, true}, {700, 500, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    storeMain([&](VELK_DB_NODE *g) {
      VELK_DB_SetIntValue(g, 0, "MainWin/w", c.w);
      VELK_DB_SetIntValue(g, 0, "MainWin/h", c.h);
    });
    make();
    ASSERT_EQ(0, win->readConfig());
    // A refused size is taken as none: the window fills the work area.
    const FXRectangle filled = widgora::fillArea(widgora::workArea(foxtest::app()));
    EXPECT_EQ(c.refused ? filled.w : c.w, win->getWidth());
    EXPECT_EQ(c.refused ? filled.h : c.h, win->getHeight());
    const std::string note = FF_TakeDamagedSettingsNote().text();
    EXPECT_EQ(c.refused, note.find("Damaged settings were replaced by defaults") != std::string::npos) << note;
    delete win;
    win = nullptr;
  }
  storeMain([&](VELK_DB_NODE *g) {
    VELK_DB_SetIntValue(g, 0, "MainWin/w", largerW);
    VELK_DB_SetIntValue(g, 0, "MainWin/h", largerH);
  });
  make();
  ASSERT_EQ(0, win->readConfig());
  EXPECT_LE(win->getWidth(), area.w);
  EXPECT_LE(win->getHeight(), area.h);
  EXPECT_GE(win->getWidth(), area.w - 40);  // as wide as the screen lets it be
  EXPECT_EQ("", std::string(FF_TakeDamagedSettingsNote().text()));
}

// A book on read-only storage (a read-only mount made here) is named so in the box, the code
// after the words.
TEST_F(MainWindowTest, ABookOnReadOnlyStorageSaysSo) {
  make();
  const std::string u = makeBook("ro");
  const std::string folder = home_.file("ro");
  if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) GTEST_SKIP() << "no bind mount here";
  if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
    umount(folder.c_str());
    GTEST_SKIP() << "no read-only mount here";
  }
  const FXString title = win->getTitle();
  foxtest::MessageBoxes boxes;
  EXPECT_LT(win->openDb(u.c_str()), 0);
  umount(folder.c_str());
  EXPECT_EQ(title, win->getTitle());  // names no book it refused
  ASSERT_EQ(1u, boxes.boxes().size());
  const std::string text = boxes.boxes()[0].text;
  EXPECT_NE(std::string::npos, text.find("read-only storage")) << text;
  EXPECT_LT(text.find("read-only"), text.find("(error -67)")) << text;
}

// Two programs: opening a book another program holds open says so; what the other program
// writes reaches the modules when the window gets the focus again, once.
TEST_F(MainWindowTest, ABookOpenElsewhereIsNamedAndItsChangesAreReadAgainOnFocus) {
  makeWithModule();
  const std::string u = makeBook("shared");
  {
    foxtest::MessageBoxes boxes;
    ASSERT_EQ(0, win->openDb(u.c_str()));
    EXPECT_TRUE(boxes.boxes().empty());
    ASSERT_EQ(0, win->closeDb());
  }
  brindortest::Book other = newBook("dir://", "shared");
  ASSERT_TRUE(other);
  ASSERT_EQ(0, BE_Book_Open(other.get(), BE_BOOK_FLAGS_READWRITE));
  ASSERT_EQ(0, BE_Book_OpenTables(other.get(), BE_BOOK_FLAGS_READWRITE));
  foxtest::MessageBoxes boxes;
  ASSERT_EQ(0, win->openDb(u.c_str()));
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Book Open in Another Program", boxes.boxes()[0].title);

  // The user switches to another window and back, as a window manager passes the focus.
  guitest::showWindow(win);
  FXMainWindow *elsewhere = guitest::newWindow("elsewhere", 200, 100);
  guitest::showWindow(elsewhere);
  auto comeBack = [&] {
    guitest::user::activate(elsewhere);
    EXPECT_TRUE(guitest::user::waitForFocus(elsewhere));
    guitest::user::activate(win);
    EXPECT_TRUE(guitest::user::waitForFocus(win));
  };
  comeBack();
  events.clear();
  comeBack();
  EXPECT_TRUE(events.empty());
  be::CommodityPtr eur = brindortest::newCurrency("EUR");
  ASSERT_EQ(0, BE_Book_AddCommodity(other.get(), BE_BOOK_TABLE_TYPE_COMMODITY, eur.get(), 1));
  comeBack();
  comeBack();
  EXPECT_EQ(std::vector<std::string>{"m:tableChanged0"}, events);
  delete elsewhere;
  BE_Book_Close(other.get(), 0);
}

// A sync tool replaces the open book's file by rename: the program's next store is refused
// in words (it would land in a file no longer at the book's place), and when the window
// gets the focus again it says so and, on Yes, opens the book now at that place. Nothing
// of one book goes into the other, and both check sound.
TEST_F(MainWindowTest, ABookFileReplacedUnderTheProgramIsNoticedAndOpenedAgain) {
  makeWithModule();
  const std::string u = makeBook("shared");
  makeBook("incoming");
  {
    brindortest::Book incoming = newBook("dir://", "incoming");
    ASSERT_TRUE(incoming);
    ASSERT_EQ(0, BE_Book_Open(incoming.get(), BE_BOOK_FLAGS_READWRITE));
    ASSERT_EQ(0, BE_Book_OpenTables(incoming.get(), BE_BOOK_FLAGS_READWRITE));
    be::CommodityPtr usd = brindortest::newCurrency("USD");
    ASSERT_EQ(0, BE_Book_AddCommodity(incoming.get(), BE_BOOK_TABLE_TYPE_COMMODITY, usd.get(), 1));
    ASSERT_EQ(0, BE_Book_Close(incoming.get(), 0));
  }
  ASSERT_EQ(0, win->openDb(u.c_str()));
  guitest::showWindow(win);
  FXMainWindow *elsewhere = guitest::newWindow("elsewhere", 200, 100);
  guitest::showWindow(elsewhere);
  guitest::user::activate(elsewhere);
  EXPECT_TRUE(guitest::user::waitForFocus(elsewhere));
  ASSERT_EQ(0, rename(home_.file("incoming/strovia.db").c_str(), home_.file("shared/strovia.db").c_str()));

  be::CommodityPtr chf = brindortest::newCurrency("CHF");
  EXPECT_EQ(VELK_ERROR_NOT_AVAILABLE, BE_Book_AddCommodity(win->getBook(), BE_BOOK_TABLE_TYPE_COMMODITY, chf.get(), 1));
  EXPECT_EQ(STV_FAULT_REPLACED, STV_LastFault());
  {
    foxtest::MessageBoxes boxes;
    boxes.answer("Book File Replaced", FXMessageBox::ID_CLICKED_YES);
    guitest::user::activate(win);
    EXPECT_TRUE(guitest::user::waitForFocus(win));
    ASSERT_EQ(1u, boxes.boxes().size()) << testing::PrintToString(boxes.shown());
    EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find("replaced or removed")) << boxes.boxes()[0].text;
  }
  ASSERT_NE(nullptr, win->getBook());
  be::CommodityListPtr now(BE_Commodity_List_new());
  ASSERT_EQ(0, BE_Book_ReadCommodityList(win->getBook(), BE_BOOK_TABLE_TYPE_COMMODITY, now.get()));
  EXPECT_NE(nullptr, BE_Commodity_List_GetByCode(now.get(), "USD"));
  EXPECT_EQ(nullptr, BE_Commodity_List_GetByCode(now.get(), "CHF"));
  BE_Commodity_SetId(chf.get(), 0);
  BE_Commodity_SetDbId(chf.get(), 0);
  EXPECT_EQ(0, BE_Book_AddCommodity(win->getBook(), BE_BOOK_TABLE_TYPE_COMMODITY, chf.get(), 1));
  ASSERT_EQ(0, win->closeDb());
  delete elsewhere;

  brindortest::Book checked = newBook("dir://", "shared");
  ASSERT_TRUE(checked);
  ASSERT_EQ(0, BE_Book_Open(checked.get(), BE_BOOK_FLAGS_READ));
  ASSERT_EQ(0, BE_Book_OpenTables(checked.get(), BE_BOOK_FLAGS_READ));
  velk::BufferPtr report(VELK_Buffer_new(nullptr, 256, 0, 1));
  EXPECT_EQ(0, STV_DB_Check(BE_Book_GetDataBase(checked.get()), report.get())) << VELK_Buffer_GetStart(report.get());
  EXPECT_EQ(0, BE_Book_CheckRecords(checked.get(), report.get())) << VELK_Buffer_GetStart(report.get());
  be::CommodityListPtr stored(BE_Commodity_List_new());
  ASSERT_EQ(0, BE_Book_ReadCommodityList(checked.get(), BE_BOOK_TABLE_TYPE_COMMODITY, stored.get()));
  EXPECT_EQ(2u, BE_Commodity_List_GetCount(stored.get()));
  BE_Book_Close(checked.get(), 0);
}

TEST_F(MainWindowTest, NewBookFromPlanHoldsTheCurrencyAndAccountTree) {
  makeWithModule();
  be::CommodityListPtr commodities(BE_Commodity_List_new());
  for (const char *code : {"USD", "EUR"}) {
    BE_COMMODITY *c = BE_Commodity_new();
    BE_Commodity_SetCode(c, code);
    BE_Commodity_List_Add(c, commodities.get());
  }
  be::AccountTreePtr tree(BE_Account_Tree_new());
  BE_ACCOUNT *assets = BE_Account_new();
  BE_Account_SetName(assets, "Assets");
  BE_Account_Tree_Add(tree.get(), assets);
  BE_ACCOUNT *cash = BE_Account_new();
  BE_Account_SetName(cash, "Cash");
  BE_Account_Tree_AddChild(assets, cash);

  FF_NewBookPlan plan;
  plan.dbUrl = url("new").c_str();
  plan.currencyCode = "eur";
  plan.commodities = commodities.get();
  plan.accounts = tree.get();
  ASSERT_EQ(0, win->createBookFromPlan(plan));
  EXPECT_EQ(plan.dbUrl, win->getLastOpened());
  EXPECT_EQ(plan.dbUrl, win->getRecentFiles()[0]);
  EXPECT_EQ((std::vector<std::string>{"m:bookOpened", "m:tableChanged0"}), events);

  be::AccountTreePtr stored(BE_Account_Tree_new());
  ASSERT_EQ(0, BE_Book_ReadAccountTree(win->getBook(), BE_BOOK_TABLE_TYPE_ACCOUNT, stored.get()));
  BE_ACCOUNT *top = BE_Account_Tree_GetFirst(stored.get());
  ASSERT_NE(nullptr, top);
  EXPECT_STREQ("Assets", BE_Account_GetName(top));
  BE_ACCOUNT *child = BE_Account_Tree_GetFirstChild(top);
  ASSERT_NE(nullptr, child);
  EXPECT_STREQ("Cash", BE_Account_GetName(child));
  EXPECT_EQ(BE_Account_GetId(top), BE_Account_GetParentId(child));
  const BE_COMMODITY *eur = BE_Commodity_List_GetByCode(commodities.get(), "EUR");
  EXPECT_NE(0u, BE_Commodity_GetId(eur));
  EXPECT_EQ(BE_Commodity_GetId(eur), BE_Account_GetPrimaryCommodityId(child));
}

// File > New runs the setup wizard as a user would and opens the book it made.
TEST_F(MainWindowTest, FileNewRunsTheSetupWizardAndOpensTheNewBook) {
  makeWithModule();
  const std::string path = home_.file("fromwizard");
  bool driven = false;
  guitest::laterWithModal<FF_SetupWiz>([&](FF_SetupWiz *wiz) {
    guitest::user::click(wiz->getNextButton());
    auto *db = dynamic_cast<FF_SetupWiz_Db *>(wiz->getCurrentPage());
    ASSERT_NE(nullptr, db);
    ASSERT_TRUE(appsteps::enterDatabase(db, path));
    for (int page = 0; page < 4; page++)  // currency (EUR), accounts, bank accounts, last page
      guitest::user::click(wiz->getNextButton());
    if (wiz->getNextButton()->getText() != "Finish") {
      usersteps::cancel(wiz);
      return;
    }
    guitest::user::click(wiz->getNextButton());
    driven = true;
  });
  appsteps::choose(win, "File", {"Create Database"});
  ASSERT_TRUE(driven);
  ASSERT_NE(nullptr, win->getBook());
  EXPECT_EQ("dir://" + path, std::string(win->getLastOpened().text()));
  EXPECT_NE(-1, win->getTitle().find("fromwizard")) << win->getTitle().text();
  be::CommodityListPtr stored(BE_Commodity_List_new());
  ASSERT_EQ(0, BE_Book_ReadCommodityList(win->getBook(), BE_BOOK_TABLE_TYPE_COMMODITY, stored.get()));
  EXPECT_NE(nullptr, BE_Commodity_List_GetByCode(stored.get(), "EUR"));
}

TEST_F(MainWindowTest, RecentEntryOpensAtTheTopAndCloseStoresTheWindow) {
  make();
  const std::string a = makeBook("a");
  ASSERT_EQ(0, win->readConfig());  // nothing stored yet: an empty configuration is held
  win->addRecentFile("dir:///elsewhere");
  win->addRecentFile(a.c_str());
  win->addRecentFile("dir:///newest");
  chooseRecent(a.c_str());
  ASSERT_NE(nullptr, win->getBook());
  EXPECT_EQ(FXString(a.c_str()), win->getLastOpened());
  EXPECT_EQ((std::vector<std::string>{a, "dir:///newest", "dir:///elsewhere", "", ""}), recent());

  win->close(false);
  win = nullptr;  // the toolkit deleted the window
  EXPECT_EQ(nullptr, foxtest::app()->getBook());
  DbNode g = storedMain();
  EXPECT_EQ(5, VELK_DB_ValueCount(g.get(), "recentFiles"));
  EXPECT_STREQ(a.c_str(), VELK_DB_GetCharValue(g.get(), "recentFiles", 0, ""));
  EXPECT_STREQ(a.c_str(), VELK_DB_GetCharValue(g.get(), "lastOpened", 0, ""));
  EXPECT_LT(0, VELK_DB_GetIntValue(g.get(), "MainWin/w", 0, 0));
}

// The recent list and the last opened book are stored when a book is opened, not only when
// the window closes: a crash loses neither.
TEST_F(MainWindowTest, OpeningARecentBookStoresTheListAndTheLastBookAtOnce) {
  make();
  const std::string a = makeBook("a");
  ASSERT_EQ(0, win->readConfig());
  win->addRecentFile(a.c_str());
  win->addRecentFile("dir:///newest");
  chooseRecent(a.c_str());
  ASSERT_NE(nullptr, win->getBook());
  DbNode g = storedMain();
  EXPECT_STREQ(a.c_str(), VELK_DB_GetCharValue(g.get(), "lastOpened", 0, ""));
  EXPECT_STREQ(a.c_str(), VELK_DB_GetCharValue(g.get(), "recentFiles", 0, ""));
  EXPECT_STREQ("dir:///newest", VELK_DB_GetCharValue(g.get(), "recentFiles", 1, ""));
  // The window's size waits for the close.
  EXPECT_EQ(0, VELK_DB_GetIntValue(g.get(), "MainWin/w", 0, 0));
}

// A book named on the command line is remembered as the user's own choice, stored at once;
// without one the last opened book opens and the list stays as it was.
TEST_F(MainWindowTest, ABookOfTheCommandLineIsRemembered) {
  make();
  const std::string a = makeBook("a");
  ASSERT_EQ(0, win->readConfig());
  win->addRecentFile("dir:///newest");
  win->openStartBook(a.c_str());
  ASSERT_NE(nullptr, win->getBook());
  EXPECT_EQ((std::vector<std::string>{a, "dir:///newest", "", "", ""}), recent());
  EXPECT_STREQ(a.c_str(), VELK_DB_GetCharValue(storedMain().get(), "lastOpened", 0, ""));
  win->closeDb();
  win->openStartBook(nullptr);
  ASSERT_NE(nullptr, win->getBook());
  EXPECT_EQ((std::vector<std::string>{a, "dir:///newest", "", "", ""}), recent());
}

// What the user chose in the Settings dialog is written when Ok is pressed: a program ended
// by a signal keeps it.
TEST_F(MainWindowTest, SettingsAreWrittenWhenTheDialogIsAccepted) {
  make();
  guitest::showWindow(win);
  foxtest::app()->setPdfViewer("viewer-of-the-test");
  guitest::laterWithModal<FXDialogBox>([](FXDialogBox *) { guitest::user::key(KEY_Return); });
  appsteps::choose(win, "Edit", {"Settings"});
  VELK_DB_NODE *g = nullptr;
  ASSERT_EQ(0, VELK_ConfigMgr_GetGroup(BE_GetConfigManager(), "main", "app", &g));
  DbNode stored(g);
  EXPECT_STREQ("viewer-of-the-test", VELK_DB_GetCharValue(stored.get(), "pdfViewer", 0, ""));
}

// Settings that cannot be written when the window closes (here a read-only settings folder,
// as a full disk) are not lost silently: the user is told.
TEST_F(MainWindowTest, SettingsThatCannotBeWrittenAtTheEndAreTold) {
  make();
  ASSERT_EQ(0, win->readConfig());
  const std::string folder = BE_GetUserDataFolder();
  if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) GTEST_SKIP() << "no bind mount here";
  if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
    umount(folder.c_str());
    GTEST_SKIP() << "no read-only mount here";
  }
  foxtest::MessageBoxes boxes;
  win->close(false);
  win = nullptr;  // the toolkit deleted the window
  umount(folder.c_str());
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Settings Not Kept", boxes.boxes()[0].title);
  EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find("could not be written")) << boxes.boxes()[0].text;
}

}  // namespace
