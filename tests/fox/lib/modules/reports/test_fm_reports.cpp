// The reports module and its report tabs on a small book: the fixed tabs, the report
// openers, the pictures each tab renders, names and removes, the error box of a report
// that cannot be drawn, and the module without a readable settings store.
#include <gtest/gtest.h>

#include <cstdio>

#include <velkano/error.h>

#include <modules/reports/fm_reportkinds.h>
#include <widgora/tabbook.h>

#include "reports_fixture.h"
#include "testsupport.h"

namespace {

using reportstest::ReportsTest;
namespace fs = std::filesystem;

class ReportsModuleTest : public ReportsTest {
protected:
  void SetUp() override {
    ReportsTest::SetUp();
    startModule();
    show();
  }
  std::string pictureFolder(const char *kind) const { return std::string(BE_GetUserDataFolder()) + "/tmp/" + kind; }
};

TEST_F(ReportsModuleTest, PageHasThreeFixedProfileTabsOfTheKinds) {
  EXPECT_EQ(FF_MODULE_ID_REPORTS, module_->getId());
  EXPECT_STREQ("Reports", module_->getName().text());
  ASSERT_NE(nullptr, page());
  ASSERT_EQ(3, page()->getPageCount());
  const struct {
    FM_GraphicsReportsTab *tab;
    const char *title, *name;
    int groupTable, settingsTable;
  } cases[] = {
      {page()->getAccountsTab(), "Accounts", "graphReportsPage", 36, 37},
      {page()->getCategoriesTab(), "Categories", "categoryGraphReportsPage", 44, 45},
      {page()->getCountersTab(), "Counters", "counterGraphReportsPage", 42, 43},
  };
  int index = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(index++, page()->getPageIndex(c.tab));
    EXPECT_STREQ(c.title, tabItemOf(c.tab)->getText().text());
    EXPECT_STREQ(c.name, c.tab->getName().text());
    EXPECT_EQ(c.groupTable, c.tab->getGroupTable());
    EXPECT_EQ(c.settingsTable, c.tab->getSettingsTable());
    EXPECT_FALSE(c.tab->isCloseable());
  }
}

// Every opener adds a new closeable tab, titled with the profile's name or "Report" and its span (numbered
// from the second tab of a title on), makes it current and renders the profile at once into its own picture of the profile's size.
TEST_F(ReportsModuleTest, EachOpenerAddsANewCurrentTabThatRendersItsOwnPicture) {
  const struct {
    const char *name;
    void (FM_ReportsPage::*open)(const BR_REPORT2_SETTINGS *);
    std::vector<const char *> lines;
    const char *title, *folder;
  } cases[] = {
      {"Food by month", &FM_ReportsPage::openAccountReport, {"Expenses/Food"}, "Food by month, 01/2024\u201312/2024", "graphreports"},
      {"", &FM_ReportsPage::openCategoryReport, {"Expenses"}, "Report, 01/2024\u201312/2024", "catgraphreports"},
      {nullptr, &FM_ReportsPage::openCategoryReport, {"Expenses/Food"}, "Report, 01/2024\u201312/2024 (2)", "catgraphreports"},
      {"Food by month", &FM_ReportsPage::openAccountReport, {"Expenses/Food"}, "Food by month, 01/2024\u201312/2024 (2)", "graphreports"},
  };
  std::vector<std::string> files;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    br::Report2SettingsPtr s = profile(c.name, c.lines);
    (page()->*c.open)(s.get());
    FM_GraphicsReportTab *tab = reportTabs().back();
    EXPECT_EQ(tab, page()->getCurrentPage());
    EXPECT_TRUE(tab->isCloseable());
    EXPECT_STREQ("graphReportPage", tab->getName().text());
    EXPECT_STREQ(c.title, tabItemOf(tab)->getText().text());
    EXPECT_NE(s.get(), tab->getSettings());  // a copy of its own
    ASSERT_NE(nullptr, tab->getImage());
    EXPECT_EQ(320, tab->getImage()->getWidth());
    EXPECT_EQ(240, tab->getImage()->getHeight());
    const std::string file = tab->getFile().text();
    EXPECT_EQ(pictureFolder(c.folder), fs::path(file).parent_path().string());
    // The time of rendering, then a unique part: no two tabs share a file.
    EXPECT_TRUE(testsupport::matchesPattern(fs::path(file).filename().string(), "\\d{8}-\\d{6}-\\w{6}\\.png")) << file;
    struct stat st {};
    ASSERT_EQ(0, stat(file.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
    files.push_back(file);
  }
  EXPECT_EQ(7, page()->getPageCount());
  EXPECT_NE(files[0], files[3]);
}

// A picture larger than its tab (the default 1024 x 800 in a small window) is shown whole,
// scaled down in its proportions; a smaller one keeps its size.
TEST_F(ReportsModuleTest, APictureLargerThanItsTabIsShownWholeInItsProportions) {
  const struct {
    int width, height;
    bool scaled;
  } cases[] = {{1024, 800, true}, {320, 240, false}};
  // The module's page laid out at the window's size, as the main window does.
  manager_->selectModuleAt(0);
  manager_->position(0, 0, window_->getWidth(), window_->getHeight());
  guitest::flush();
  for (const auto &c : cases) {
    br::Report2SettingsPtr s = profile("Food", {"Expenses/Food"});
    BR_Report2_Settings_SetWidth(s.get(), c.width);
    BR_Report2_Settings_SetHeight(s.get(), c.height);
    page()->openAccountReport(s.get());
    guitest::flush();
    FM_GraphicsReportTab *tab = reportTabs().back();
    ASSERT_NE(nullptr, tab->getImage());
    const FXint w = tab->getImage()->getWidth(), h = tab->getImage()->getHeight();
    FXImageView *view = tab->getImageView();
    EXPECT_LE(w, view->getWidth()) << c.width;
    EXPECT_LE(h, view->getHeight()) << c.width;
    EXPECT_EQ(c.scaled, w < c.width) << c.width;
    EXPECT_NEAR(double(c.width) / c.height, double(w) / h, 0.02) << c.width;
  }
}

// Six report tabs outgrow the strip of a 900 pixel window: the strip scrolls, the current
// tab is in view whole, and a user reaches "Accounts" again by the strip's left arrow and
// opens it with a click.
TEST_F(ReportsModuleTest, ATabStripTooNarrowForItsTabsScrollsAndKeepsEveryTabReachable) {
  manager_->selectModuleAt(0);
  manager_->show();  // as the main window's switcher shows it
  manager_->position(0, 0, window_->getWidth(), window_->getHeight());
  const char *names[] = {"Food by month", "Rent by month", "Food by day", "Bank balance", "Groceries", "Savings"};
  for (const char *name : names) {
    br::Report2SettingsPtr s = profile(name, {"Expenses/Food"});
    page()->openAccountReport(s.get());
  }
  guitest::flush();
  auto *strip = dynamic_cast<FXXTabBook *>(page()->getTabBook());
  ASSERT_NE(nullptr, strip);
  ASSERT_TRUE(strip->isScrolling());
  const FXRectangle leftArrow = strip->getScrollLeftArrow();
  auto inView = [&](FF_ModTabPage *p) {
    const FXTabItem *item = tabItemOf(p);
    return item->getX() >= 0 && item->getX() + item->getWidth() <= leftArrow.x;
  };
  FF_ModTabPage *accounts = page()->getAccountsTab();
  EXPECT_TRUE(inView(reportTabs().back()));
  EXPECT_EQ(reportTabs().back(), page()->getCurrentPage());
  EXPECT_FALSE(inView(accounts));
  for (int clicks = 0; clicks < 10 && !inView(accounts); clicks++) {
    guitest::user::click(strip, leftArrow.x + leftArrow.w / 2, leftArrow.y + leftArrow.h / 2);
    guitest::flush();
  }
  ASSERT_TRUE(inView(accounts));
  EXPECT_EQ(reportTabs().back(), page()->getCurrentPage());  // scrolling chooses no tab
  guitest::user::click(tabItemOf(accounts), 8, tabItemOf(accounts)->getHeight() / 2);
  guitest::flush();
  EXPECT_EQ(accounts, page()->getCurrentPage());
  // Every tab is reached by the right arrow, each in view whole.
  const FXRectangle rightArrow = strip->getScrollRightArrow();
  for (FM_GraphicsReportTab *tab : reportTabs()) {
    for (int clicks = 0; clicks < 10 && !inView(tab); clicks++) {
      guitest::user::click(strip, rightArrow.x + rightArrow.w / 2, rightArrow.y + rightArrow.h / 2);
      guitest::flush();
    }
    EXPECT_TRUE(inView(tab)) << tabItemOf(tab)->getText().text();
  }
}

// Tabs of one profile carry a number from the second one on, so they can be told apart; a
// number whose tab was closed is given again.
TEST_F(ReportsModuleTest, TabsOfOneProfileHaveTitlesOfTheirOwn) {
  br::Report2SettingsPtr s = profile("Food", {"Expenses/Food"});
  for (int i = 0; i < 3; i++) page()->openAccountReport(s.get());
  auto titles = [&] {
    std::vector<std::string> t;
    for (FM_GraphicsReportTab *tab : reportTabs()) t.push_back(tabItemOf(tab)->getText().text());
    return t;
  };
  EXPECT_EQ(titles(), (std::vector<std::string>{"Food, 01/2024\u201312/2024", "Food, 01/2024\u201312/2024 (2)",
                                           "Food, 01/2024\u201312/2024 (3)"}));
  closeTab(reportTabs()[1]);
  page()->openAccountReport(s.get());
  EXPECT_EQ(titles(), (std::vector<std::string>{"Food, 01/2024\u201312/2024", "Food, 01/2024\u201312/2024 (3)",
                                           "Food, 01/2024\u201312/2024 (2)"}));
}

// Closing a report's tab shows the tab the report was opened from again, not the last one.
TEST_F(ReportsModuleTest, ClosingAReportTabShowsTheTabItWasOpenedFrom) {
  br::Report2SettingsPtr s = profile("Food", {"Expenses/Food"});
  FF_ModTabPage *from = page()->getPageAt(1);
  show();
  showTab(from);
  ASSERT_EQ(from, page()->getCurrentPage());
  page()->openAccountReport(s.get());
  ASSERT_NE(from, page()->getCurrentPage());
  closeTab(reportTabs()[0]);
  EXPECT_EQ(from, page()->getCurrentPage());
  EXPECT_EQ(1, page()->getTabBook()->getCurrent());
}

// A report opened from the first tab before any tab was switched to: closing it shows that
// first tab, not the last profile tab.
TEST_F(ReportsModuleTest, ClosingAReportOpenedBeforeAnySwitchShowsTheFirstTab) {
  br::Report2SettingsPtr s = profile("Food", {"Expenses/Food"});
  ASSERT_EQ(0, page()->getTabBook()->getCurrent());
  page()->openAccountReport(s.get());
  closeTab(reportTabs()[0]);
  EXPECT_EQ(0, page()->getTabBook()->getCurrent());
  EXPECT_EQ(page()->getAccountsTab(), page()->getCurrentPage());
}

// A tab is named by its profile and the span it covers, so that reports of one profile over
// other spans can be told apart: whole months by month and year, other spans by day.
TEST_F(ReportsModuleTest, TabsAreNamedByProfileAndSpan) {
  const struct {
    const char *first, *last, *title;
  } cases[] = {
      {"20260101", "20261231", "Food, 01/2026\u201312/2026"},
      {"20261101", "20261130", "Food, 11/2026"},
      {"20260115", "20260214", "Food, 2026/01/15\u20132026/02/14"},
      {"20260301", nullptr, "Food, from 03/2026"},
  };
  for (const auto &c : cases) {
    br::Report2SettingsPtr s = profile("Food", {"Expenses/Food"});
    BR_Report2_Settings_SetDateSpanType(s.get(), BR_Report2_DateSpanType_UserDefined);
    BR_Report2_Settings_SetFirstDate(s.get(), brindortest::date(c.first).get());
    BR_Report2_Settings_SetLastDate(s.get(), c.last ? brindortest::date(c.last).get() : nullptr);
    page()->openAccountReport(s.get());
    EXPECT_STREQ(c.title, tabItemOf(reportTabs().back())->getText().text());
  }
}

TEST_F(ReportsModuleTest, ClosingATabOrQuittingRemovesItsPicture) {
  br::Report2SettingsPtr s = profile("Food", {"Expenses/Food"});
  page()->openAccountReport(s.get());
  page()->openAccountReport(s.get());
  const std::string first = reportTabs()[0]->getFile().text();
  const std::string second = reportTabs()[1]->getFile().text();
  ASSERT_TRUE(fs::exists(first));
  ASSERT_TRUE(fs::exists(second));

  closeTab(reportTabs()[0]);
  EXPECT_FALSE(fs::exists(first));
  EXPECT_TRUE(fs::exists(second));  // the other tab's picture stays
  EXPECT_EQ(4, page()->getPageCount());

  manager_->writeConfig();  // the program ends
  EXPECT_FALSE(fs::exists(second));
}

// A book that opens renders the shown tab again into a new file and removes the old one; a
// hidden tab renders at its next activation, and activations after that do not render.
TEST_F(ReportsModuleTest, ABookOpeningRendersAgainTheShownTabAtOnceAndHiddenOnesWhenShown) {
  br::Report2SettingsPtr s = profile("Food", {"Expenses/Food"});
  page()->openAccountReport(s.get());
  page()->openCategoryReport(s.get());
  FM_GraphicsReportTab *hidden = reportTabs()[0];
  FM_GraphicsReportTab *shown = reportTabs()[1];
  const std::string hiddenFile = hidden->getFile().text();
  const std::string shownFile = shown->getFile().text();

  foxtest::app()->signalBookOpened(book_.get());
  EXPECT_NE(shownFile, shown->getFile().text());
  EXPECT_FALSE(fs::exists(shownFile));
  EXPECT_TRUE(fs::exists(shown->getFile().text()));
  EXPECT_EQ(hiddenFile, hidden->getFile().text());

  page()->setCurrentPage(hidden);
  const std::string rendered = hidden->getFile().text();
  EXPECT_NE(hiddenFile, rendered);
  EXPECT_FALSE(fs::exists(hiddenFile));
  page()->setCurrentPage(shown);
  page()->setCurrentPage(hidden);
  EXPECT_EQ(rendered, hidden->getFile().text());
}

// A report that cannot be drawn shows the "Report Error" box, leaves the tab without a
// picture and no file behind.
TEST_F(ReportsModuleTest, AReportThatCannotBeDrawnShowsTheBoxAndDrawsNothing) {
  const struct {
    const char *what;
    int width, height;
    std::vector<const char *> lines;
    const char *text;
  } cases[] = {
      {"width below 10", 9, 240, {"Expenses"}, "The picture size 9 x 240 is outside 10 to 10000 pixels."},
      {"height above 10000", 320, 10001, {"Expenses"}, "The picture size 320 x 10001 is outside 10 to 10000 pixels."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    br::Report2SettingsPtr s = profile(c.what, c.lines);
    BR_Report2_Settings_SetWidth(s.get(), c.width);
    BR_Report2_Settings_SetHeight(s.get(), c.height);
    foxtest::MessageBoxes boxes;
    page()->openCategoryReport(s.get());
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("Report Error", boxes.boxes()[0].title);
    EXPECT_EQ(c.text, boxes.boxes()[0].text);
    EXPECT_EQ(nullptr, reportTabs().back()->getImage());
    EXPECT_TRUE(reportTabs().back()->getFile().empty());
  }
  const std::string folder = pictureFolder("catgraphreports");
  EXPECT_TRUE(!fs::exists(folder) || fs::is_empty(folder));
}

// A profile that finds nothing in its span draws no empty graph: the tab says "no data" in
// place of a picture, without an error box and without a file; a later picture replaces it.
TEST_F(ReportsModuleTest, AProfileWithoutDataSaysSoInsteadOfAnEmptyGraph) {
  const struct {
    const char *what;
    void (FM_ReportsPage::*open)(const BR_REPORT2_SETTINGS *);
    std::vector<const char *> lines;
    const char *folder;
  } cases[] = {
      {"account without bookings in the span", &FM_ReportsPage::openAccountReport, {"Expenses/Rent"}, "graphreports"},
      {"category without bookings", &FM_ReportsPage::openCategoryReport, {"Expenses/Rent"}, "catgraphreports"},
      {"meters without a line", &FM_ReportsPage::openCounterReport, {}, "cntgraphreports"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    br::Report2SettingsPtr s = profile(c.what, c.lines);
    foxtest::MessageBoxes boxes;
    (page()->*c.open)(s.get());
    guitest::flush();
    FM_GraphicsReportTab *tab = reportTabs().back();
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_TRUE(tab->showsNoData());
    EXPECT_TRUE(tab->getNoDataLabel()->shown());
    EXPECT_STREQ("No data for the given report profile.", tab->getNoDataLabel()->getText().text());
    EXPECT_EQ(nullptr, tab->getImage());
    EXPECT_TRUE(tab->getFile().empty());
    const std::string folder = pictureFolder(c.folder);
    EXPECT_TRUE(!fs::exists(folder) || fs::is_empty(folder));
  }
  // A tab that showed a picture drops it (and its file) when its profile finds nothing, and
  // shows a picture again once there is data.
  br::Report2SettingsPtr food = profile("Food", {"Expenses/Food"});
  page()->openAccountReport(food.get());
  FM_GraphicsReportTab *tab = reportTabs().back();
  const std::string shown = tab->getFile().text();
  ASSERT_FALSE(tab->showsNoData());
  FM_ReportKind &kind = kFM_ReportKinds[0];
  const auto engine = kind.render;
  kind.render = [](BE_BOOK *, const BR_REPORT2_SETTINGS *, const char *) { return VELK_ERROR_NO_DATA; };
  tab->reload();
  kind.render = engine;
  EXPECT_TRUE(tab->showsNoData());
  EXPECT_EQ(nullptr, tab->getImage());
  EXPECT_FALSE(fs::exists(shown));
  tab->reload();
  EXPECT_FALSE(tab->showsNoData());
  EXPECT_NE(nullptr, tab->getImage());
}

// A picture the toolkit cannot load is reported and removed; the tab keeps what it showed.
TEST_F(ReportsModuleTest, APictureThatCannotBeLoadedIsReportedAndRemoved) {
  br::Report2SettingsPtr s = profile("Food", {"Expenses/Food"});
  page()->openAccountReport(s.get());
  FM_GraphicsReportTab *tab = reportTabs().back();
  const std::string shown = tab->getFile().text();
  FM_ReportKind &kind = kFM_ReportKinds[0];
  const auto engine = kind.render;
  kind.render = [](BE_BOOK *, const BR_REPORT2_SETTINGS *, const char *path) {
    FILE *f = std::fopen(path, "w");
    std::fputs("no picture", f);
    std::fclose(f);
    return 0;
  };
  foxtest::MessageBoxes boxes;
  tab->reload();
  kind.render = engine;
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Report Error", boxes.boxes()[0].title);
  EXPECT_EQ(shown, tab->getFile().text());
  EXPECT_NE(nullptr, tab->getImage());
  size_t files = 0;
  for (const auto &e : fs::directory_iterator(pictureFolder("graphreports"))) files += e.is_regular_file();
  EXPECT_EQ(1u, files);  // only the picture shown
}

TEST_F(ReportsModuleTest, NoReportTabIsReopenedAfterARestart) {
  br::Report2SettingsPtr s = profile("Food", {"Expenses/Food"});
  page()->openAccountReport(s.get());
  manager_->writeConfig();
  velk::DbNodePtr stored(foxtest::app()->getConfigGroup("modules", "reports", false, false));
  ASSERT_TRUE(stored);
  EXPECT_STREQ("graphReportPage", VELK_DB_GetCharValue(stored.get(), "openTabs", 3, ""));

  delete manager_;
  startModule();
  EXPECT_EQ(3, page()->getPageCount());
}

TEST_F(ReportsTest, UnreadableSettingsStoreGivesNoPageAndNoFailure) {
  // A folder where the module's settings file should be cannot be read.
  fs::create_directories(std::string(BE_GetUserDataFolder()) + "/settings/modules/reports.conf");
  startModule();
  show();
  EXPECT_EQ(nullptr, module_->getPage());
  foxtest::app()->signalBookOpened(book_.get());
  foxtest::app()->signalTableChanged(0);
  module_->activate();
  module_->deactivate();
  foxtest::app()->signalBookClosing();
  foxtest::app()->signalBookClosed();
  manager_->writeConfig();
}

}  // namespace
