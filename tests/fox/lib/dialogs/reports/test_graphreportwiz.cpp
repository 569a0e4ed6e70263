// The graph-report wizard on a book with euro and a few accounts, run through its static
// entry with the harness going through the pages as a user does: the forward button of
// every page, the profile a run with the defaults gives, the extra lines, and the wizard
// without its administration page.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <app/ff_dialogentries.h>
#include <dialogs/reports/ff_graphreportwiz.h>
#include <dialogs/reports/ff_report2options.h>
#include <editors/ff_accountedit.h>
#include <editors/ff_commodityedit.h>
#include <editors/ff_dateedit.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <report2/br_report2_settings_graph_fns.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <views/ff_grouptree.h>
#include <views/ff_groupview.h>

#include "../user_steps.h"
#include "window_fixture.h"

namespace {

using Settings = br::Report2SettingsPtr;
// The option bits for a wizard without its administration page. A test adds
// FF_GRAPHREPORTWIZ_ADMINPAGE to get that page, and the pages behind it then move up one index:
// the accounts are page 2 without it and page 3 with it.
constexpr FXuint kOpts = DECOR_TITLE | DECOR_BORDER | DECOR_RESIZE;

// Fixture for driving the wizard while it is open. run() queues the walk through the pages, starts
// the wizard and hands back its result; stuckAt_ and pages_ carry what the walk saw out to the
// test.
class GraphReportWizTest : public foxtest::OwnerWindowTest<> {
protected:
  GraphReportWizTest() : OwnerWindowTest("wizard", 400, 300, foxtest::OWNER_WITH_BOOK) {}
  void SetUp() override {
    OwnerWindowTest::SetUp();
    addCurrency("EUR");
    for (const char *name : {"Expenses", "Income"}) {
      be::AccountPtr a(BE_Account_new());
      BE_Account_SetName(a.get(), name);
      ASSERT_EQ(0, BE_Book_AddAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, a.get(), 1));
    }
  }
  static void next(FF_GraphReportWiz *w) { usersteps::press(w, FF_Wizard::ID_NEXT); }
  static bool nextEnabled(FF_GraphReportWiz *w) { return w->getNextButton()->isEnabled() != 0; }
  // Types text over what a field shows, as a user does: no Enter; a picker is left by Tab,
  // since it tells the page what it holds once the user leaves it.
  static void type(FXWindow *f, const char *text) {
    usersteps::retype(f, text);
    // A field that is no picker gets no key after its text, so its page has to react to the typing
    // alone.
    if (dynamic_cast<FF_PickerEdit *>(f)) guitest::user::key(KEY_Tab);
  }
  // Chooses the entry at index of a drop-down list.
  static void choose(FXComboBox *box, FXint index) { usersteps::pick(box, box->getItemText(index).text()); }
  // Runs the wizard; onPage(wizard, page index) fills each page before the harness presses
  // Next, as long as Next is enabled (else it cancels and notes the page).
  bool run(BR_REPORT2_SETTINGS *s, FXuint opts, std::function<void(FF_GraphReportWiz *, int)> onPage) {
    // Reset here because a test may call run() several times, and a page left from an earlier run
    // would pass for this one's.
    stuckAt_ = -1;
    // The walk must be queued before the wizard is started below, because that call returns its
    // result only once the dialog is over.
    guitest::laterWithModal<FF_GraphReportWiz>([this, onPage](FF_GraphReportWiz *w) {
      pages_ = w->getPageCount();
      // Next is pressed on the last page too. With six pages that makes six presses, and the one
      // on page 5 completes the wizard, so that run() returns true.
      for (int i = 0; i < w->getPageCount(); i++) {
        onPage(w, i);
        if (!nextEnabled(w)) {
          // Without the cancel the dialog would stay open and run() would not return; with it the
          // result is false.
          stuckAt_ = i;
          usersteps::cancel(w);
          return;
        }
        next(w);
      }
    });
    return ffDialogs().runGraphReportWizard(window_, "Add Account Report Profile", s, opts);
  }
  // The names of a line in stored order. The getter returns null past the last name, which ends
  // the loop, so a line without names gives an empty vector.
  static std::vector<std::string> names(const BR_REPORT2_SETTINGS_GRAPH *g) {
    std::vector<std::string> out;
    for (int i = 0; BR_Report2_SettingsGraph_GetCategoryNameAt(g, i); i++)
      out.push_back(BR_Report2_SettingsGraph_GetCategoryNameAt(g, i));
    return out;
  }
  // The lines in list order, so that a test can address them by index. The pointers are borrowed
  // from s, which has to outlive the vector.
  static std::vector<const BR_REPORT2_SETTINGS_GRAPH *> lines(const BR_REPORT2_SETTINGS *s) {
    std::vector<const BR_REPORT2_SETTINGS_GRAPH *> out;
    for (const BR_REPORT2_SETTINGS_GRAPH *g = BR_Report2_SettingsGraph_List_First(BR_Report2_Settings_GetGraphList(s));
         g; g = BR_Report2_SettingsGraph_List_Next(g))
      out.push_back(g);
    return out;
  }
  // A missing date becomes 0, so it shows up as a failed comparison with a real day.
  static int julian(const VELK_DATE *d) { return d ? VELK_Date_GetJulian(d) : 0; }

  // Index of the page on which Next was disabled, or -1 if the walk met no such page.
  int stuckAt_ = -1;
  int pages_ = 0;
};

// Pages with admin: intro 0, admin 1, time span 2, accounts 3, graph 4, extro 5.
TEST_F(GraphReportWizTest, DefaultsWithANameAndOneAccountGiveTheExampleProfile) {
  Settings s(BR_Report2_Settings_new());
  ASSERT_TRUE(run(s.get(), kOpts | FF_GRAPHREPORTWIZ_ADMINPAGE, [](FF_GraphReportWiz *w, int page) {
    if (page == 1) type(w->getAdminPage()->getNameField(), "Food");
    if (page == 3) type(w->getAccountsPage()->getAccountEdit1(), "Expenses");
  }));
  EXPECT_EQ(6, pages_);
  EXPECT_STREQ("Food", BR_Report2_Settings_GetName(s.get()));
  EXPECT_EQ(0, BR_Report2_Settings_GetDateSpanType(s.get()));
  velk::DatePtr today(VELK_Date_CurrentDate());
  EXPECT_EQ(julian(today.get()), julian(BR_Report2_Settings_GetFirstDate(s.get())));
  EXPECT_EQ(julian(today.get()), julian(BR_Report2_Settings_GetLastDate(s.get())));
  EXPECT_EQ(1, BR_Report2_Settings_GetDateUnits(s.get()));
  EXPECT_STREQ("EUR", BR_Report2_Settings_GetCommodity(s.get()));
  EXPECT_STREQ("EUR", BR_Report2_Settings_GetLabelY(s.get()));
  EXPECT_STREQ("Date", BR_Report2_Settings_GetLabelX(s.get()));
  EXPECT_EQ(900, BR_Report2_Settings_GetWidth(s.get()));
  EXPECT_EQ(700, BR_Report2_Settings_GetHeight(s.get()));
  const auto l = lines(s.get());
  ASSERT_EQ(3u, l.size());
  // 0x10 marks a line as enabled and 0x01 has it take the total. The first line is switched on
  // (0x10 + 0x01 = 0x11), while the two average lines are stored as well but switched off (0x01).
  const uint32_t flags[] = {0x11, 0x01, 0x01};
  for (size_t i = 0; i < 3; i++) {
    EXPECT_EQ(flags[i], BR_Report2_SettingsGraph_GetFlags(l[i])) << i;
    EXPECT_EQ(std::vector<std::string>{"Expenses"}, names(l[i])) << i;
  }
}

TEST_F(GraphReportWizTest, BothBoxesEnableAllThreeLines) {
  Settings s(BR_Report2_Settings_new());
  ASSERT_TRUE(run(s.get(), kOpts, [](FF_GraphReportWiz *w, int page) {
    if (page == 2) {
      // The same account in both fields counts once: the result is three lines with one name each,
      // not the six that two different accounts give.
      type(w->getAccountsPage()->getAccountEdit1(), "Income");
      type(w->getAccountsPage()->getAccountEdit2(), "Income");
    }
    if (page == 3) {
      // setCheck() without its second argument sends no message, so the lines follow from the
      // state the boxes are in when it is read.
      w->getGraphPage()->getAverageBox()->setCheck(TRUE);
      w->getGraphPage()->getFloatingAverageBox()->setCheck(TRUE);
    }
  }));
  const auto l = lines(s.get());
  ASSERT_EQ(3u, l.size());
  // Graph type 3 is bars and 1 a line; data mode 0 takes the figures directly and 2 gives the
  // floating average. The amounts are thus bars and both averages lines, with a dash type other
  // than 0 for the floating one.
  const struct {
    uint32_t flags, colour;
    int graphType, dataMode, dash;
  } expected[] = {{0x11, 0xFF000000, 3, 0, 0}, {0x11, 0x00000000, 1, 1, 0}, {0x11, 0x0000FF00, 1, 2, 1}};
  for (size_t i = 0; i < 3; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i].flags, BR_Report2_SettingsGraph_GetFlags(l[i]));
    EXPECT_EQ(expected[i].colour, BR_Report2_SettingsGraph_GetColour(l[i]));
    EXPECT_EQ(expected[i].graphType, BR_Report2_SettingsGraph_GetGraphType(l[i]));
    EXPECT_EQ(expected[i].dataMode, BR_Report2_SettingsGraph_GetDataMode(l[i]));
    EXPECT_EQ(expected[i].dash, BR_Report2_SettingsGraph_GetDashType(l[i]));
    EXPECT_EQ(std::vector<std::string>{"Income"}, names(l[i]));
  }
}

// Two accounts: each gets lines of its own, named after it in the legend and drawn in colours
// of its own, instead of one line summing both.
TEST_F(GraphReportWizTest, TwoAccountsGetLinesOfTheirOwn) {
  Settings s(BR_Report2_Settings_new());
  ASSERT_TRUE(run(s.get(), kOpts, [](FF_GraphReportWiz *w, int page) {
    if (page == 2) {
      type(w->getAccountsPage()->getAccountEdit1(), "Expenses");
      type(w->getAccountsPage()->getAccountEdit2(), "Income");
    }
    if (page == 3) w->getGraphPage()->getAverageBox()->setCheck(TRUE);
  }));
  // Three kinds times two accounts make six lines, sorted by kind first and by account within it.
  // The floating average box stays unticked, so the last two lines lack 0x10.
  const struct {
    const char *label, *account;
    uint32_t flags, colour;
    int graphType;
  } expected[] = {{"Amounts: Expenses", "Expenses", 0x11, 0xFF000000, 3},
                  {"Amounts: Income", "Income", 0x11, 0x00802000, 3},
                  {"Average: Expenses", "Expenses", 0x11, 0x00000000, 1},
                  {"Average: Income", "Income", 0x11, 0x80808000, 1},
                  {"Floating Average: Expenses", "Expenses", 0x01, 0x0000FF00, 1},
                  {"Floating Average: Income", "Income", 0x01, 0x80008000, 1}};
  const auto l = lines(s.get());
  // The sizes must agree before the loop, which would index past the end of expected if there were
  // a seventh line.
  ASSERT_EQ(ARRAYNUMBER(expected), l.size());
  for (size_t i = 0; i < l.size(); i++) {
    SCOPED_TRACE(expected[i].label);
    EXPECT_STREQ(expected[i].label, BR_Report2_SettingsGraph_GetLabel(l[i]));
    EXPECT_EQ(std::vector<std::string>{expected[i].account}, names(l[i]));
    EXPECT_EQ(expected[i].flags, BR_Report2_SettingsGraph_GetFlags(l[i]));
    EXPECT_EQ(expected[i].colour, BR_Report2_SettingsGraph_GetColour(l[i]));
    EXPECT_EQ(expected[i].graphType, BR_Report2_SettingsGraph_GetGraphType(l[i]));
  }
}

// Each page keeps Next disabled until its input is complete; the graph page checks the size
// at every change, so a size typed without Enter never reaches Finish.
TEST_F(GraphReportWizTest, NextStaysDisabledUntilAPageIsComplete) {
  // The walk stops at the first page that keeps Next disabled, so a case fills in what the earlier
  // pages need. "height 10001" has to give a name on page 1 and an account on page 3 to get as far
  // as page 4.
  const struct {
    const char *what;
    std::function<void(FF_GraphReportWiz *, int)> onPage;
    int stuckAt;
  } cases[] = {
      {"no name", [](FF_GraphReportWiz *w, int page) { (void)w, (void)page; }, 1},
      {"blank name",
       [](FF_GraphReportWiz *w, int page) {
         if (page == 1) type(w->getAdminPage()->getNameField(), "   ");
       },
       1},
      {"no account",
       [](FF_GraphReportWiz *w, int page) {
         if (page == 1) type(w->getAdminPage()->getNameField(), "Food");
       },
       3},
      {"no currency",
       [](FF_GraphReportWiz *w, int page) {
         if (page == 1) type(w->getAdminPage()->getNameField(), "Food");
         if (page == 3) {
           // With an account entered, the emptied currency is the one thing left to hold this page
           // back. The second field is enough for that: the size cases below get past page 3 the
           // same way.
           type(w->getAccountsPage()->getAccountEdit2(), "Expenses");
           type(w->getAccountsPage()->getCommodityEdit(), "");
         }
       },
       3},
      {"width 9 without Enter",
       [](FF_GraphReportWiz *w, int page) {
         if (page == 1) type(w->getAdminPage()->getNameField(), "Food");
         if (page == 3) {
           type(w->getAccountsPage()->getAccountEdit2(), "Expenses");
         }
         // 9 is one below the smallest size taken, as 10001 in the next case is one above the
         // largest.
         if (page == 4) type(w->getGraphPage()->getWidthField(), "9");
       },
       4},
      {"height 10001",
       [](FF_GraphReportWiz *w, int page) {
         if (page == 1) type(w->getAdminPage()->getNameField(), "Food");
         if (page == 3) {
           type(w->getAccountsPage()->getAccountEdit2(), "Expenses");
         }
         if (page == 4) type(w->getGraphPage()->getHeightField(), "10001");
       },
       4},
      {"no span chosen",
       [](FF_GraphReportWiz *w, int page) {
         if (page == 1) type(w->getAdminPage()->getNameField(), "Food");
         if (page == 2) {
           // Entry 0 is the open choice, as the spans start at entry 1. Picking it takes back the
           // default span with which the other cases pass this page.
           choose(w->getTimeSpanPage()->getDateSpanBox(), 0);
         }
       },
       2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Settings s(BR_Report2_Settings_new());
    EXPECT_FALSE(run(s.get(), kOpts | FF_GRAPHREPORTWIZ_ADMINPAGE, c.onPage));
    EXPECT_EQ(c.stuckAt, stuckAt_);
    // A cancelled run leaves no lines behind. The list itself may be null, so it is tested before
    // its first line is asked for.
    EXPECT_EQ(nullptr, BR_Report2_Settings_GetGraphList(s.get())
                           ? BR_Report2_SettingsGraph_List_First(BR_Report2_Settings_GetGraphList(s.get()))
                           : nullptr);
  }
}

// The admin page's group list: Edit Group acts on the group the user chose, disabled until a
// click chooses one.
TEST_F(GraphReportWizTest, EditGroupWaitsForAChosenGroup) {
  // Stored before the wizard is opened, so that the group tree has a row to click.
  const uint32_t gid = storeGroup(BE_BOOK_TABLE_TYPE_GRAPHICREPORTGROUP, "Household");
  std::vector<bool> enabled;
  Settings s(BR_Report2_Settings_new());
  // No name is entered, so Next stays disabled on page 1 and the walk cancels: false is the
  // expected result and says nothing about the click.
  EXPECT_FALSE(run(s.get(), kOpts | FF_GRAPHREPORTWIZ_ADMINPAGE, [&](FF_GraphReportWiz *w, int page) {
    if (page != 1) return;
    FF_GroupView *view = w->getAdminPage()->getGroupView();
    auto editEnabled = [view] { return view->getButton(FF_OBJECTVIEW_ID_EDIT_OBJECT)->isEnabled() != 0; };
    enabled.push_back(editEnabled());
    // A failed assertion leaves just this lambda, not the test. The second state is then missing,
    // so the comparison at the end fails as well.
    ASSERT_TRUE(usersteps::clickRow(view->getGroupTree(), view->getGroupTree()->findGroupItemById((int)gid)));
    enabled.push_back(editEnabled());
  }));
  EXPECT_EQ((std::vector<bool>{false, true}), enabled);
}

TEST_F(GraphReportWizTest, WithoutTheAdminPageTheCallersNameAndGroupStay) {
  Settings s(BR_Report2_Settings_new());
  BR_Report2_Settings_SetName(s.get(), "Given");
  BR_Report2_Settings_SetGroupId(s.get(), 7);
  ASSERT_TRUE(run(s.get(), kOpts, [](FF_GraphReportWiz *w, int page) {
    EXPECT_EQ(nullptr, w->getAdminPage());
    if (page == 1) {
      // A span's entry is its value plus 1. The span has to be chosen before the date is typed,
      // because this choice is what enables the date field.
      choose(w->getTimeSpanPage()->getDateSpanBox(), BR_Report2_DateSpanType_UserDefined + 1);
      EXPECT_TRUE(w->getTimeSpanPage()->getFirstDateEdit()->isEnabled());
      type(w->getTimeSpanPage()->getFirstDateEdit(), "2024/01/01");
    }
    if (page == 2) {
      type(w->getAccountsPage()->getAccountEdit1(), "Expenses");
    }
  }));
  EXPECT_EQ(5, pages_);
  EXPECT_STREQ("Given", BR_Report2_Settings_GetName(s.get()));
  EXPECT_EQ(7u, BR_Report2_Settings_GetGroupId(s.get()));
  EXPECT_EQ(BR_Report2_DateSpanType_UserDefined, BR_Report2_Settings_GetDateSpanType(s.get()));
  velk::DatePtr first(VELK_Date_fromString("20240101"));
  EXPECT_EQ(julian(first.get()), julian(BR_Report2_Settings_GetFirstDate(s.get())));
}

}  // namespace
