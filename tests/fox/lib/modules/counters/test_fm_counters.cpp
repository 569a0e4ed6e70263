// The counters module on a small fixture book: the meter tab, value tabs titled by the
// meter (or "unknown"), their columns by the meter's quantities, the figures of readings
// entered out of date order, the commands through stubbed dialogs, and the closing of the
// value tabs with the book.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_group.h>
#include <modules/ff_modulemanager.h>
#include <strovia/value.h>
#include <velkano/date.h>

#include <app/ff_dialogentries.h>
#include <modules/counters/fm_counters.h>
#include <modules/counters/fm_counterscountertab.h>
#include <modules/counters/fm_counterspage.h>
#include <modules/counters/fm_countersvaluetab.h>
#include <views/ff_countertypetree.h>
#include <views/ff_countervaluetree.h>

#include "../../dialogs/user_steps.h"
#include "../page_user_steps.h"
#include "module_fixture.h"

namespace {

// Drives the module through its page as a user would and compares what the trees show with what
// the book stores. The two meters and three readings go into the book before startModule() and
// bookOpened(), so the page first loads them from a filled book. Tests reach a meter's readings
// through open(), which needs page_ and the ids that SetUp() stores. Rows written to the book
// later need a table-changed signal, while those made by commands do not.
class CountersModuleTest : public foxtest::ModuleTest<FM_Counters> {
protected:
  CountersModuleTest() : ModuleTest("counters", 800, 500) {}
  void SetUp() override {
    ModuleTest::SetUp();
    // Power has one quantity. The second meter has no name and leaves out the middle label, which
    // gives the tests the untitled tab and the gap between X and Z.
    power_ = addMeter("Power", "kWh", nullptr, nullptr);
    water_ = addMeter(nullptr, "Cold", nullptr, "Warm");
    // Entered out of date order.
    addReading(power_, 2024, 3, 1, "600");
    addReading(power_, 2024, 1, 1, "0");
    addReading(power_, 2024, 1, 31, "300");
    startModule();
    guitest::showWindow(window_);
    // The page is asked for only after startModule(), and bookOpened() comes last, when the window
    // is already on screen.
    page_ = static_cast<FM_CountersPage *>(module_->getPage());
    module_->bookOpened(book_.get());
  }
  void TearDown() override {
    // The module ends before the base class tears down, while the book and window it was started
    // with are still there.
    module_->fini();
    ModuleTest::TearDown();
  }
  uint32_t addMeter(const char *name, const char *x, const char *y, const char *z) {
    be::CounterTypePtr ct(BE_CounterType_new());
    BE_CounterType_SetName(ct.get(), name);
    BE_CounterType_SetXLabel(ct.get(), x);
    BE_CounterType_SetYLabel(ct.get(), y);
    BE_CounterType_SetZLabel(ct.get(), z);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
    // cannot stand in a function that returns one.
    EXPECT_EQ(0, BE_Book_AddCounterType(book_.get(), BE_BOOK_TABLE_TYPE_COUNTERTYPE, ct.get(), 1));
    // The id is read after the add, from the same object that was handed to the book; readings and
    // row lookups refer to the meter by it.
    return BE_CounterType_GetId(ct.get());
  }
  void addReading(uint32_t meter, int y, int m, int d, const char *x) {
    be::CounterValuePtr cv(BE_CounterValue_new());
    BE_CounterValue_SetCounterId(cv.get(), meter);
    velk::DatePtr date(VELK_Date_fromGregorian(y, m, d));
    BE_CounterValue_SetDate(cv.get(), date.get());
    stv::ValuePtr v(STV_Value_fromString(x));
    BE_CounterValue_SetValueX(cv.get(), v.get());
    EXPECT_EQ(0, BE_Book_AddCounterValue(book_.get(), BE_BOOK_TABLE_TYPE_COUNTERVALUE, cv.get(), 1));
  }
  // Double-clicks the meter's row in the meter tab, as a user opens its readings → the tab shown then.
  FM_CountersValueTab *open(uint32_t meter) {
    FM_CountersCounterTab *tab = page_->getCounterTab();
    // The row can only be clicked while the meter tab is in front, so a value tab left open by an
    // earlier call is put behind first.
    if (page_->getCurrentPage() != tab) EXPECT_TRUE(pagesteps::clickTab(tab));
    EXPECT_TRUE(usersteps::clickRow(tab->getTree(), tab->getTree()->findCounterTypeItemById((int)meter), 2));
    // If the double click opened nothing, the current page is still the meter tab and the cast
    // gives null, so callers check the result before using it.
    return dynamic_cast<FM_CountersValueTab *>(page_->getCurrentPage());
  }
  std::vector<std::string> tabTitles() { return foxtest::tabTitles(page_->getTabBook()); }
  static std::string text(const STV_VALUE *v) { return foxtest::valueText(v, "-"); }
  // Counts the readings of all meters in the book itself, not the rows of a tree, so a deletion is
  // proved in the stored data.
  size_t readings() {
    be::CounterValueListPtr list(BE_CounterValue_List_new());
    BE_Book_ReadCounterValueList(book_.get(), BE_BOOK_TABLE_TYPE_COUNTERVALUE, list.get());
    return BE_CounterValue_List_GetCount(list.get());
  }

  FM_CountersPage *page_ = nullptr;
  uint32_t power_ = 0, water_ = 0;
};

TEST_F(CountersModuleTest, ReadingsGetTheirFiguresInDateOrder) {
  FM_CountersValueTab *tab = open(power_);
  ASSERT_NE(nullptr, tab);
  // By date: X, days, difference, per day / month / year, total per day / year.
  std::map<std::string, std::vector<std::string>> rows;
  for (FXFoldingItem *i = tab->getTree()->getFirstItem(); i; i = i->getNext()) {
    const BE_COUNTER_VALUE *cv = static_cast<FF_CounterValueTreeItem *>(i)->getCounterValue();
    const VELK_DATE *d = BE_CounterValue_GetDate(cv);
    // The date becomes a sortable number, 31 January 2024 giving 20240131, so the checks below do
    // not depend on the order of the tree's rows.
    const std::string key =
        std::to_string(VELK_Date_GetYear(d) * 10000 + VELK_Date_GetMonth(d) * 100 + VELK_Date_GetDay(d));
    rows[key] = {text(BE_CounterValue_GetValueX(cv)),       std::to_string(BE_CounterValue_GetDiffDays(cv)),
                 text(BE_CounterValue_GetDiffX(cv)),        text(BE_CounterValue_GetXPerDay(cv)),
                 text(BE_CounterValue_GetXPerMonth(cv)),    text(BE_CounterValue_GetXPerYear(cv)),
                 text(BE_CounterValue_GetTotalXPerDay(cv)), text(BE_CounterValue_GetTotalXPerYear(cv))};
  }
  // Stops here if a reading is absent, since rows[...] would otherwise quietly create an empty
  // entry for a missing date.
  ASSERT_EQ(3u, rows.size());
  EXPECT_EQ((std::vector<std::string>{"0", "0", "0", "0", "0", "0", "0", "0"}), rows["20240101"]);
  // 300 - 0 over 30 days is 10 per day, times 30 is 300 per month and times 365 is 3650 per year.
  EXPECT_EQ((std::vector<std::string>{"300", "30", "300", "10", "300", "3650", "10", "3650"}), rows["20240131"]);
  // 2024 is a leap year, so 31 January to 1 March is 30 days and 600 - 300 again gives 10 per day.
  // The total counts from the first reading: 600 over 60 days is also 10.
  EXPECT_EQ((std::vector<std::string>{"600", "30", "300", "10", "300", "3650", "10", "3650"}), rows["20240301"]);
  // The first reading shows no figure since a reading before, not even the days (they are 0
  // in the data).
  FF_CounterValueTree *tree = tab->getTree();
  // The column is looked up by its header text, so the test survives a change of column order; -1
  // means no header matched.
  int daysColumn = -1;
  for (int c = 0; c < tree->getNumHeaders(); c++)
    if (tree->getHeaderText(c) == "Days since Previous") daysColumn = c;
  ASSERT_GE(daysColumn, 0);
  std::map<std::string, std::string> daysShown;
  for (FXFoldingItem *i = tree->getFirstItem(); i; i = i->getNext()) {
    const VELK_DATE *d = BE_CounterValue_GetDate(static_cast<FF_CounterValueTreeItem *>(i)->getCounterValue());
    const std::string row = static_cast<FF_CounterValueTreeItem *>(i)->getItemText(tree).text();
    std::string cell;
    size_t start = 0;
    // Each pass moves start just behind the next tab. For column 2 of "a\tb\t30\tx" it goes 0, 2,
    // 4, and the cell then runs up to the following tab, giving "30".
    for (int c = 0; c < daysColumn && start != std::string::npos; c++) start = row.find('\t', start) + 1;
    cell = row.substr(start, row.find('\t', start) - start);
    // Month and day are enough as a key because the readings all lie in one year: 1 January gives
    // 101, 1 March gives 301.
    daysShown[std::to_string(VELK_Date_GetMonth(d) * 100 + VELK_Date_GetDay(d))] = cell;
  }
  EXPECT_EQ(
      (std::map<std::string, std::string>{{"101", ""}, {"131", "<right>30</right>"}, {"301", "<right>30</right>"}}),
      daysShown);
}

TEST_F(CountersModuleTest, ValueTabsShowTheirMetersQuantitiesAndCloseWithTheBook) {
  FM_CountersValueTab *power = open(power_);
  ASSERT_NE(nullptr, power);
  EXPECT_EQ(1, power->getAxisCount());
  EXPECT_EQ(10, power->getTree()->getNumHeaders());
  FM_CountersValueTab *water = open(water_);  // a Z label without Y: three quantities
  ASSERT_NE(nullptr, water);
  EXPECT_EQ(3, water->getAxisCount());
  // Two more quantities than Power add 16 columns; the counts fit 8 columns for each quantity and
  // 2 shared ones (2 + 8 = 10, 2 + 24 = 26).
  EXPECT_EQ(26, water->getTree()->getNumHeaders());
  // Opening a meter again must bring back the same tab object, not a second one; the three titles
  // below confirm it.
  EXPECT_EQ(power, open(power_));
  EXPECT_EQ((std::vector<std::string>{"Counters", "Power", "unknown"}), tabTitles());
  EXPECT_EQ(3, power->getTree()->getNumItems());

  // The value tabs go here, so power and water must not be used after this call.
  module_->bookClosing();
  EXPECT_EQ((std::vector<std::string>{"Counters"}), tabTitles());
}

TEST_F(CountersModuleTest, CommandsGoThroughTheDialogTableAndFailuresAreShown) {
  FF_DialogEntriesScope scope;
  std::vector<std::string> titles;
  bool accept = true;  // a dialog that comes back after a failed store is cancelled
  // The stubs capture locals of this test by reference, so they must not run after it ends. The
  // title is noted even when the dialog is cancelled, which lets the test count how often it came
  // up.
  ffDialogs().editCounterType = [&](FF_App *, FXWindow *, const FXString &title, BE_COUNTER_TYPE *ct) {
    titles.emplace_back(title.text());
    if (accept) BE_CounterType_SetName(ct, "Gas");
    return accept;
  };
  uint32_t counterId = 0;
  ffDialogs().editCounterValues = [&](FF_App *, FXWindow *, const FXString &title, const BE_COUNTER_VALUE *tmpl) {
    titles.emplace_back(title.text());
    // Keeps the meter id of the template the command passes in, to show that the new value is
    // meant for the meter of the open tab. The stub stores no reading.
    counterId = BE_CounterValue_GetCounterId(tmpl);
    return true;
  };
  FM_CountersCounterTab *tab = page_->getCounterTab();
  ASSERT_TRUE(pagesteps::chooseCommand(tab->getTree(), tab, FM_CountersCounterTab::ID_ADD_OBJECT));
  EXPECT_EQ(3, tab->getTree()->getNumItems());
  FM_CountersValueTab *power = open(power_);
  ASSERT_NE(nullptr, power);
  ASSERT_TRUE(pagesteps::chooseCommand(power->getTree(), power, FM_CountersValueTab::ID_ADD_RECORD));
  EXPECT_EQ(power_, counterId);
  EXPECT_EQ((std::vector<std::string>{"Add Counter Type", "Add Value"}), titles);

  foxtest::MessageBoxes boxes;
  // The refused add shows the box and brings the dialog back with the input: the user then
  // cancels.
  boxes.answer("Database Error", FXMessageBox::ID_CLICKED_OK, [&accept] { accept = false; });
  // With the meter table closed, the next add is refused by the book. This must wait until the
  // successful add and the opening of Power's tab are done.
  ASSERT_EQ(0, BE_Book_CloseTable(book_.get(), BE_BOOK_TABLE_TYPE_COUNTERTYPE, 0));
  ASSERT_TRUE(pagesteps::clickTab(tab));
  titles.clear();
  ASSERT_TRUE(pagesteps::chooseCommand(tab->getTree(), tab, FM_CountersCounterTab::ID_ADD_OBJECT));
  EXPECT_TRUE(boxes.any("Database Error"));
  EXPECT_EQ((std::vector<std::string>{"Add Counter Type", "Add Counter Type"}), titles);
}

// The user deletes from the menus: a reading in the meter's tab, the meter with its other
// readings (through the conflicts dialog), and a group whose meter moves to the top level.
TEST_F(CountersModuleTest, TheUserDeletesAReadingAMeterAndAGroup) {
  be::GroupPtr group(BE_Group_new());
  BE_Group_SetName(group.get(), "House");
  // The group is stored before the meter because Gas needs the id the group has then.
  ASSERT_EQ(0, BE_Book_AddGroup(book_.get(), BE_BOOK_TABLE_TYPE_COUNTERTYPEGROUP, group.get(), 1));
  const uint32_t groupId = BE_Group_GetId(group.get());
  be::CounterTypePtr gas(BE_CounterType_new());
  BE_CounterType_SetName(gas.get(), "Gas");
  BE_CounterType_SetGroupId(gas.get(), groupId);
  ASSERT_EQ(0, BE_Book_AddCounterType(book_.get(), BE_BOOK_TABLE_TYPE_COUNTERTYPE, gas.get(), 1));
  // Both rows went straight into the book after the page had loaded it, so the page has to be told
  // before the group's row can be found in the tree.
  foxtest::app()->signalTableChanged(0);
  std::vector<std::string> seen;
  usersteps::answerDeletion(true, &seen);

  // The meter's tab opened by a double click on its row.
  FM_CountersCounterTab *meterTab = page_->getCounterTab();
  ASSERT_TRUE(usersteps::clickRow(meterTab->getTree(), meterTab->getTree()->findCounterTypeItemById((int)power_), 2));
  auto *power = dynamic_cast<FM_CountersValueTab *>(page_->getCurrentPage());
  ASSERT_NE(nullptr, power);
  guitest::flush();
  ASSERT_TRUE(usersteps::chooseFromMenu(power->getTree(), power->getTree()->getFirstItem(), "Delete Value"));
  // One of Power's three readings is gone; the other two stay to be the conflict when the meter is
  // deleted.
  EXPECT_EQ(2u, readings());

  FM_CountersCounterTab *tab = page_->getCounterTab();
  ASSERT_TRUE(pagesteps::clickTab(tab));
  ASSERT_TRUE(usersteps::chooseFromMenu(tab->getTree(), tab->getTree()->findCounterTypeItemById((int)power_),
                                        "Delete Counter"));
  EXPECT_EQ(0u, readings());
  ASSERT_TRUE(usersteps::chooseFromMenu(tab->getTree(), tab->getTree()->findGroupItemById((int)groupId),
                                        "Delete Group"));
  guitest::dropPendingActions();
  // Deleting a single reading raises no conflicts, while the meter still has two readings and the
  // group still has Gas, so each of those is followed by the conflicts dialog.
  EXPECT_EQ((std::vector<std::string>{"Delete Value", "Delete Counter", "conflicts", "Delete Group", "conflicts"}),
            seen);
  be::CounterTypeListPtr meters(BE_CounterType_List_new());
  // The meters are read afresh, since the gas object here still carries the group id it was given
  // above.
  BE_Book_ReadCounterTypeList(book_.get(), BE_BOOK_TABLE_TYPE_COUNTERTYPE, meters.get());
  std::vector<std::pair<uint32_t, uint32_t>> left;
  for (BE_COUNTER_TYPE *m = BE_CounterType_List_First(meters.get()); m; m = BE_CounterType_List_Next(m))
    left.emplace_back(BE_CounterType_GetId(m), BE_CounterType_GetGroupId(m));
  // Group id 0 is the top level: Gas has lost its group but not its row, and Power is gone.
  EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{water_, 0}, {BE_CounterType_GetId(gas.get()), 0}}), left);
  EXPECT_EQ(2, tab->getTree()->getNumItems());
}

}  // namespace
