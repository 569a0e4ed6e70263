// The profiles tabs of the reports module on a small book, the dialogs answered by stubs in
// the program's table of dialog entries: groups and profiles of each kind added and edited
// and stored as 10k data, reports opened from a profile, the context menu, which broadcasts
// reload which tab, and the one settings group the three tabs share.
#include <gtest/gtest.h>

#include <functional>

#include <app/ff_dialogentries.h>
#include <dialogs/reports/ff_report2options.h>
#include <engine/lib/book/be_group.h>

#include "../journal_user_steps.h"
#include "../../dialogs/user_steps.h"
#include "reports_fixture.h"

namespace {

using reportstest::ReportsTest;

class ProfilesTabTest : public ReportsTest {
protected:
  void SetUp() override {
    ReportsTest::SetUp();
    // Stub dialogs: each notes its title and applies the test's edit, Ok unless told otherwise.
    auto edit = [this](FXWindow *, const FXString &title, BR_REPORT2_SETTINGS *s) {
      titles_.push_back(title.text());
      if (editProfile_) editProfile_(s);
      return accept_;
    };
    ffDialogs().editReport2Settings = edit;
    ffDialogs().editReport2CategorySettings = edit;
    ffDialogs().editReport2CounterSettings = edit;
    ffDialogs().runGraphReportWizard = [this](FXWindow *, const FXString &title, BR_REPORT2_SETTINGS *s, FXuint opts) {
      titles_.push_back("wizard: " + std::string(title.text()));
      wizardOpts_ = opts;
      if (editProfile_) editProfile_(s);
      return accept_;
    };
    ffDialogs().editGroup = [this](FF_App *, FXWindow *, const FXString &title, int table, BE_GROUP *g) {
      titles_.push_back(title.text());
      groupTables_.push_back(table);
      BE_Group_SetName(g, groupName_.c_str());
      return accept_;
    };
    startModule();
    show();
  }

  FM_GraphicsReportsTab *tab(int settingsTable) const {
    for (FM_GraphicsReportsTab *t : {page()->getAccountsTab(), page()->getCategoriesTab(), page()->getCountersTab()})
      if (t->getSettingsTable() == settingsTable) return t;
    return nullptr;
  }
  // The rows' first column, children indented.
  static std::vector<std::string> rows(FM_GraphicsReportsTab *t) {
    std::vector<std::string> out;
    for (const std::string &r : foxtest::treeRows(t->getTree())) out.push_back(r.substr(0, r.find('\t')));
    return out;
  }
  // Chooses the entry of the tab's pop-up menu that sends id, at the current row.
  void command(FM_GraphicsReportsTab *t, FXSelector id) {
    showTab(t);
    ASSERT_TRUE(pagesteps::chooseCommand(t->getTree(), t, id)) << id;
  }
  // Clicks (clicks 2: double-clicks) the row of the profile or group with the name.
  void clickRow(FM_GraphicsReportsTab *t, const char *name, FXint clicks = 1) {
    FXFoldingItem *item = t->getTree()->findSettingsItemByName(name);
    if (item == nullptr) item = t->getTree()->findGroupItemByName(name);
    ASSERT_NE(nullptr, item) << name;
    showTab(t);
    ASSERT_TRUE(pagesteps::clickLabel(t->getTree(), item, clicks));
  }
  void selectProfile(FM_GraphicsReportsTab *t, const char *name) { clickRow(t, name); }
  void rename(const char *name) {
    editProfile_ = [name](BR_REPORT2_SETTINGS *s) { BR_Report2_Settings_SetName(s, name); };
  }

  FF_DialogEntriesScope entries_;
  std::vector<std::string> titles_;
  std::vector<int> groupTables_;
  std::function<void(BR_REPORT2_SETTINGS *)> editProfile_;
  std::string groupName_ = "Household";
  bool accept_ = true;
  FXuint wizardOpts_ = 0;
};

// A group and then a profile inside it, for each kind: stored in the kind's tables and shown
// after the broadcast; account profiles are added with the wizard and its admin page.
TEST_F(ProfilesTabTest, AddsGroupsAndProfilesOfEachKindToTheirTables) {
  const struct {
    int settingsTable, groupTable;
    const char *title;
  } cases[] = {{37, 36, "wizard: Add Account Report Profile"},
               {45, 44, "Add Category Report Profile"},
               {43, 42, "Add Counter Report Profile"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    titles_.clear();
    FM_GraphicsReportsTab *t = tab(c.settingsTable);
    command(t, FM_GraphicsReportsTab::ID_ADD_GROUP);
    EXPECT_EQ((std::vector<std::string>{"Household"}), rows(t));
    ASSERT_NE(nullptr, t->getTree()->getFirstSelectedGroup());  // the new group stays selected
    const uint32_t groupId = BE_Group_GetId(t->getTree()->getFirstSelectedGroup());
    rename("Food");
    command(t, FM_GraphicsReportsTab::ID_ADD_SETTINGS);
    EXPECT_EQ((std::vector<std::string>{"Add Graphics Report Group", c.title}), titles_);
    EXPECT_EQ(c.groupTable, groupTables_.back());
    EXPECT_EQ((std::vector<std::string>{"Food"}), storedNames(c.settingsTable));
    EXPECT_EQ((std::vector<std::string>{"Household", "  Food"}), rows(t));
    ASSERT_NE(nullptr, t->getTree()->findSettingsItemByName("Food"));
    EXPECT_EQ(groupId, BR_Report2_Settings_GetGroupId(t->getTree()->findSettingsItemByName("Food")->getSettings()));
  }
  EXPECT_EQ(DECOR_TITLE | DECOR_BORDER | DECOR_RESIZE | FF_GRAPHREPORTWIZ_ADMINPAGE, wizardOpts_);
}

TEST_F(ProfilesTabTest, CancelledDialogsStoreNothing) {
  accept_ = false;
  FM_GraphicsReportsTab *t = tab(45);
  command(t, FM_GraphicsReportsTab::ID_ADD_GROUP);
  command(t, FM_GraphicsReportsTab::ID_ADD_SETTINGS);
  EXPECT_TRUE(rows(t).empty());
  EXPECT_TRUE(storedNames(45).empty());
}

TEST_F(ProfilesTabTest, EditWritesTheProfileBackAndAFailedStoreIsShown) {
  storeProfile(45, profile("Food", {"Expenses/Food"}).get());
  FM_GraphicsReportsTab *t = tab(45);
  foxtest::app()->signalTableChanged(45);
  selectProfile(t, "Food");
  rename("Groceries");
  command(t, FM_GraphicsReportsTab::ID_EDIT_SETTINGS);
  EXPECT_EQ("Edit Report Profile", titles_.back());
  EXPECT_EQ((std::vector<std::string>{"Groceries"}), storedNames(45));
  EXPECT_EQ((std::vector<std::string>{"Groceries"}), rows(t));

  // A profile that lost its object id cannot be written: the user is told, the dialog comes
  // back with what was typed (and is cancelled), the book keeps what it had and the tree
  // shows that again.
  selectProfile(t, "Groceries");
  std::vector<std::string> namesShown;
  editProfile_ = [&namesShown](BR_REPORT2_SETTINGS *s) {
    namesShown.push_back(brindortest::text(BR_Report2_Settings_GetName(s)));
    BR_Report2_Settings_SetName(s, "Lost");
    BR_Report2_Settings_SetDbId(s, 0);
  };
  foxtest::MessageBoxes boxes;
  boxes.answer("Database Error", FXMessageBox::ID_CLICKED_OK, [this] { accept_ = false; });
  command(t, FM_GraphicsReportsTab::ID_EDIT_SETTINGS);
  accept_ = true;
  EXPECT_EQ((std::vector<std::string>{"Groceries", "Lost"}), namesShown);
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Database Error", boxes.boxes()[0].title);
  EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find("Unable to write settings back"));
  EXPECT_EQ((std::vector<std::string>{"Groceries"}), storedNames(45));
  EXPECT_EQ((std::vector<std::string>{"Groceries"}), rows(t));
}

// "Create Report from Profile" edits the tree's own profile and stores nothing; a double click
// edits a copy; Cancel opens no tab.
TEST_F(ProfilesTabTest, ReportsOpenFromTheProfileOrFromACopyOnDoubleClick) {
  storeProfile(37, profile("Food", {"Expenses/Food"}).get());
  FM_GraphicsReportsTab *t = tab(37);
  foxtest::app()->signalTableChanged(37);
  selectProfile(t, "Food");
  rename("Food this year");
  command(t, FM_GraphicsReportsTab::ID_CREATE_REPORT);
  EXPECT_EQ("Create Report from Profile", titles_.back());
  ASSERT_EQ(4, page()->getPageCount());
  EXPECT_STREQ("Food this year, 01/2024\u201312/2024", tabItemOf(page()->getPageAt(3))->getText().text());
  EXPECT_EQ((std::vector<std::string>{"Food this year"}), rows(t));  // until the next reload
  EXPECT_EQ((std::vector<std::string>{"Food"}), storedNames(37));

  rename("Copy");
  clickRow(t, "Food this year", 2);
  ASSERT_EQ(5, page()->getPageCount());
  EXPECT_STREQ("Copy, 01/2024\u201312/2024", tabItemOf(page()->getPageAt(4))->getText().text());
  EXPECT_EQ((std::vector<std::string>{"Food this year"}), rows(t));

  accept_ = false;
  clickRow(t, "Food this year", 2);
  // A group row opens nothing either.
  accept_ = true;
  command(t, FM_GraphicsReportsTab::ID_ADD_GROUP);
  clickRow(t, "Household", 2);
  EXPECT_EQ(5, page()->getPageCount());
}

// The menu's entries follow the row right-clicked: none (below the rows), a group, a profile
// inside a group.
TEST_F(ProfilesTabTest, ContextMenuEnablesTheEntriesOfTheCurrentRow) {
  FM_GraphicsReportsTab *t = tab(37);
  command(t, FM_GraphicsReportsTab::ID_ADD_GROUP);
  const uint32_t groupId = BE_Group_GetId(t->getTree()->getFirstSelectedGroup());
  storeProfile(37, profile("Food", {"Expenses/Food"}, groupId).get());
  foxtest::app()->signalTableChanged(37);
  const struct {
    const char *current;
    bool group, profile;
  } cases[] = {{nullptr, false, false}, {"Household", true, false}, {"Food", true, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.current ? c.current : "none");
    FXFoldingItem *item = nullptr;
    if (c.current)
      item = c.profile ? static_cast<FXFoldingItem *>(t->getTree()->findSettingsItemByName(c.current))
                       : t->getTree()->findGroupItemByName(c.current);
    std::vector<std::pair<std::string, bool>> entries;
    guitest::laterWithModal<FXMenuPane>([&entries](FXMenuPane *pane) {
      for (FXWindow *e = pane->getFirst(); e; e = e->getNext())
        if (auto *cmd = dynamic_cast<FXMenuCommand *>(e))
          entries.emplace_back(cmd->getText().text(), cmd->isEnabled() != 0);
      guitest::user::key(KEY_Escape);
    });
    usersteps::bringOnScreen(t->getTree());
    const FXint y = item ? journalsteps::rowOnScreen(t->getTree(), item) : t->getTree()->getHeight() - 5;
    ASSERT_GE(y, 0);
    guitest::user::rightClick(t->getTree(), 40, y);
    const std::vector<std::pair<std::string, bool>> expected = {{"Create Report from Profile", c.profile},
                                                                {"Add Group", true},
                                                                {"Add Profile", true},
                                                                {"Edit Group", c.group},
                                                                {"Delete Group", c.group},
                                                                {"Edit Settings", c.profile},
                                                                {"Delete Settings", c.profile},
                                                                {"Back", true}};
    EXPECT_EQ(expected, entries);
  }
}

// The user deletes a profile and then a group holding one from the tab's menu: each after
// the question, the group through the conflicts dialog, whose preselected solution moves the
// group's profile to the top level.
TEST_F(ProfilesTabTest, DeleteSettingsAndDeleteGroupDeleteFromTheBook) {
  FM_GraphicsReportsTab *t = tab(37);
  command(t, FM_GraphicsReportsTab::ID_ADD_GROUP);
  const uint32_t groupId = BE_Group_GetId(t->getTree()->getFirstSelectedGroup());
  storeProfile(37, profile("Food", {}, groupId).get());
  storeProfile(37, profile("Rent").get());
  foxtest::app()->signalTableChanged(37);
  std::vector<std::string> seen;
  usersteps::answerDeletion(true, &seen);

  ASSERT_TRUE(usersteps::chooseFromMenu(t->getTree(), t->getTree()->findSettingsItemByName("Rent"), "Delete Settings"));
  EXPECT_EQ((std::vector<std::string>{"Food"}), storedNames(37));
  EXPECT_EQ((std::vector<std::string>{"Household", "  Food"}), rows(t));

  ASSERT_TRUE(usersteps::chooseFromMenu(t->getTree(), t->getTree()->findGroupItemByName("Household"), "Delete Group"));
  guitest::dropPendingActions();
  EXPECT_EQ((std::vector<std::string>{"Delete Settings", "Delete Group", "conflicts"}), seen);
  EXPECT_EQ((std::vector<std::string>{"Food"}), storedNames(37));
  be::GroupListPtr groups(BE_Group_List_new());
  BE_Book_ReadGroupList(book_.get(), 36, groups.get());
  EXPECT_EQ(0u, BE_Group_List_GetCount(groups.get()));
  EXPECT_EQ((std::vector<std::string>{"Food"}), rows(t));
}

TEST_F(ProfilesTabTest, ABroadcastReloadsTheTabsOfItsTablesAndZeroAll) {
  storeProfile(37, profile("Food").get());
  storeProfile(45, profile("Spending").get());
  storeProfile(43, profile("Water").get());
  foxtest::app()->signalTableChanged(37);
  EXPECT_EQ((std::vector<std::string>{"Food"}), rows(tab(37)));
  EXPECT_TRUE(rows(tab(45)).empty());
  EXPECT_TRUE(rows(tab(43)).empty());
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_ACCOUNT);
  EXPECT_TRUE(rows(tab(45)).empty());
  foxtest::app()->signalTableChanged(0);
  EXPECT_EQ((std::vector<std::string>{"Spending"}), rows(tab(45)));
  EXPECT_EQ((std::vector<std::string>{"Water"}), rows(tab(43)));
  foxtest::app()->signalBookClosing();
  EXPECT_TRUE(rows(tab(37)).empty());
}

// All three tabs keep one sub-group: the tab stored last (Counters) decides for all.
TEST_F(ProfilesTabTest, TheThreeTabsShareOneLayoutThatTheCountersTabDecides) {
  storeProfile(45, profile("Alpha").get());
  br::Report2SettingsPtr b = profile("Beta");
  BR_Report2_Settings_SetDescription(b.get(), "a");
  storeProfile(45, b.get());
  page()->getAccountsTab()->getTree()->setHeaderSize(0, 150);
  page()->getCountersTab()->getTree()->setHeaderSize(0, 222);
  page()->getCountersTab()->getTree()->getHeader()->setArrowDir(1, FALSE);
  manager_->writeConfig();
  velk::DbNodePtr stored(foxtest::app()->getConfigGroup("modules", "reports", false, false));
  ASSERT_TRUE(stored);
  EXPECT_EQ(222, VELK_DB_GetIntValue(stored.get(), "graphReportsPage/columns", 0, 0));
  EXPECT_EQ(1, VELK_DB_GetIntValue(stored.get(), "graphReportsPage/sortByColumn", 0, -1));
  EXPECT_EQ(0, VELK_DB_GetIntValue(stored.get(), "graphReportsPage/sortUp", 0, 1));

  delete manager_;
  startModule();
  for (FM_GraphicsReportsTab *t : {page()->getAccountsTab(), page()->getCategoriesTab(), page()->getCountersTab()}) {
    EXPECT_EQ(222, t->getTree()->getHeaderSize(0));
    EXPECT_EQ(FALSE, t->getTree()->getHeader()->getArrowDir(1));
  }
  // Sorted by description, downwards.
  EXPECT_EQ((std::vector<std::string>{"Beta", "Alpha"}), rows(page()->getCategoriesTab()));
}

// A kept Name column narrower than a new profile's name under its group grows to show it at
// once; a wider one keeps its width.
TEST_F(ProfilesTabTest, ANewProfileShowsItsNameAtOnceInAKeptNarrowColumn) {
  FM_GraphicsReportsTab *t = tab(37);
  for (FXint kept : {30, 400}) {
    SCOPED_TRACE(kept);
    t->getTree()->setHeaderSize(0, kept);
    t->getTree()->setColumnsKept(true);
    storeProfile(37, profile(kept == 30 ? "Groceries and household goods" : "Rent").get());
    foxtest::app()->signalTableChanged(37);
    guitest::flush();
    const FXint need = t->getTree()->contentWidths()[0];
    EXPECT_EQ(FXMAX(kept, need), t->getTree()->getHeaderSize(0));
  }
}

}  // namespace
