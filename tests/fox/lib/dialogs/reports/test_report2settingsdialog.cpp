// The graph-report profile dialogs on a small book, run through their static entries with
// the harness pressing Ok or Cancel: the lines a profile keeps, a refused page that keeps
// the dialog open, the Admin page's name and group, and the dialog configuration.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <app/ff_dialogconfig.h>
#include <app/ff_dialogentries.h>
#include <dialogs/reports/ff_report2adminpage.h>
#include <dialogs/reports/ff_report2generalpage.h>
#include <dialogs/reports/ff_report2graphpage.h>
#include <dialogs/reports/ff_report2settingsdialog.h>
#include <editors/ff_accountedit.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_group.h>
#include <report2/br_report2_settings_graph_fns.h>
#include <velkano/dbnode.h>
#include <views/ff_groupview.h>

#include "window_fixture.h"
#include "../form_user_steps.h"
#include "../user_steps.h"

namespace {

using Report2settingsdialogSettings = br::Report2SettingsPtr;
// The entry's place in the dialog table.
using Entry = std::function<bool(FXWindow *, const FXString &, BR_REPORT2_SETTINGS *)> FF_DialogEntries::*;

// Runs each dialog through its table entry on a profile built in memory, then reads the same
// profile back once the entry has returned. A test hands run() a step that works on the open
// dialog and a button that ends it. Whatever the step has to report goes into the test's local
// variables, which outlive the step because the entry returns only after the dialog has closed.
// Tests that go over all kinds take the entry and the expected page count from kKinds.
class SettingsDialogTest : public foxtest::OwnerWindowTest<> {
protected:
  SettingsDialogTest() : OwnerWindowTest("dialogs", 400, 300, foxtest::OWNER_WITH_BOOK) {}
  void SetUp() override {
    OwnerWindowTest::SetUp();
    addCurrency("EUR");
  }
  // A profile the pages take as it is, with lines named "Line 1" ... "Line <lines>".
  static Report2settingsdialogSettings profile(int lines) {
    Report2settingsdialogSettings s(BR_Report2_Settings_new());
    BR_Report2_Settings_SetName(s.get(), "Food");
    BR_Report2_Settings_SetWidth(s.get(), 640);
    BR_Report2_Settings_SetHeight(s.get(), 480);
    // Counts from 1 to match the labels, so profile(0) would give a profile without lines.
    for (int i = 1; i <= lines; i++) {
      BR_REPORT2_SETTINGS_GRAPH *g = BR_Report2_SettingsGraph_new();
      BR_Report2_SettingsGraph_SetLabel(g, ("Line " + std::to_string(i)).c_str());
      BR_Report2_SettingsGraph_SetGraphType(g, 1);
      // Differs from the 0x01 expected of a default line, so a line made here can be told from one
      // that an empty page supplied.
      BR_Report2_SettingsGraph_SetFlags(g, 0x11);
      BR_Report2_SettingsGraph_List_Add(g, BR_Report2_Settings_GetGraphList(s.get()));
    }
    return s;
  }
  // Walks the list in its own order, so comparing the result checks order as well as content. A
  // line without a label counts as "", since a std::string must not be built from a null pointer.
  static std::vector<std::string> labels(const BR_REPORT2_SETTINGS *s) {
    std::vector<std::string> out;
    for (const BR_REPORT2_SETTINGS_GRAPH *g = BR_Report2_SettingsGraph_List_First(BR_Report2_Settings_GetGraphList(s));
         g; g = BR_Report2_SettingsGraph_List_Next(g))
      out.push_back(BR_Report2_SettingsGraph_GetLabel(g) ? BR_Report2_SettingsGraph_GetLabel(g) : "");
    return out;
  }
  // Runs the entry; the harness presses button (Ok or Cancel) after act.
  bool run(Entry entry, BR_REPORT2_SETTINGS *s, FXSelector button,
           std::function<void(FF_Report2SettingsDialog *)> act = nullptr) {
    // Queued before the entry is called, because that call does not return until the dialog is
    // closed. The step holds its own copies of act and button.
    guitest::laterWithModal<FF_Report2SettingsDialog>([act, button](FF_Report2SettingsDialog *d) {
      // The button comes after act, so when act itself has pressed Ok and was refused, this press
      // is the one that ends the dialog.
      if (act) act(d);
      usersteps::press(d, button);
    });
    // entry points to a std::function member of the table. The parentheses are needed because a
    // call binds tighter than .* does.
    return (ffDialogs().*entry)(window_, "Edit Report Profile", s);
  }
};

// name is also the key under which the dialog's configuration is stored; pages is the number of
// graph pages, and so of lines, that a profile with one line ends up with after Ok.
const struct Kind {
  const char *name;
  Entry entry;
  int pages;
} kKinds[] = {{"FF_Edit_Report2Settings", &FF_DialogEntries::editReport2Settings, 4},
              {"FF_Edit_Report2CounterSettings", &FF_DialogEntries::editReport2CounterSettings, 4},
              {"FF_Edit_Report2CategorySettings", &FF_DialogEntries::editReport2CategorySettings, 1}};

// Ok keeps every line of the profile, each on a graph page of its own (six lines: six pages,
// the last two beyond the kind's number); Cancel leaves all six.
TEST_F(SettingsDialogTest, OkKeepsEveryLineOnAPageOfItsOwnAndCancelKeepsAll) {
  for (const Kind &k : kKinds) {
    SCOPED_TRACE(k.name);
    // A fresh profile for each kind, because Ok writes into it.
    Report2settingsdialogSettings s = profile(6);
    // Cancel goes first on the same profile: the six lines counted next are those the Ok run then
    // starts from.
    EXPECT_FALSE(run(k.entry, s.get(), FXDialogBox::ID_CANCEL));
    EXPECT_EQ(6u, labels(s.get()).size());
    size_t pages = 0;
    EXPECT_TRUE(run(k.entry, s.get(), FXDialogBox::ID_ACCEPT,
                    [&pages](FF_Report2SettingsDialog *d) { pages = d->getGraphPages().size(); }));
    EXPECT_EQ(6u, pages);
    std::vector<std::string> expected;
    for (int i = 1; i <= 6; i++) expected.push_back("Line " + std::to_string(i));
    // Compares the labels in order, so a lost, doubled or swapped line fails even where the count
    // is right.
    EXPECT_EQ(expected, labels(s.get()));

    Report2settingsdialogSettings one = profile(1);
    EXPECT_TRUE(run(k.entry, one.get(), FXDialogBox::ID_ACCEPT));
    // One line becomes 4, 4 or 1 according to the kind. The assertion also guards the walk below,
    // which needs at least one line to start from.
    ASSERT_EQ((size_t)k.pages, labels(one.get()).size());
    // The pages without a line give default lines, not enabled (category lines always are).
    const BR_REPORT2_SETTINGS_GRAPH *last =
        BR_Report2_SettingsGraph_List_First(BR_Report2_Settings_GetGraphList(one.get()));
    while (BR_Report2_SettingsGraph_List_Next(last)) last = BR_Report2_SettingsGraph_List_Next(last);
    // With a single page the last line is the profile's own, not a default one, so there is
    // nothing to compare.
    if (k.pages > 1) {
      EXPECT_EQ(0x01u, BR_Report2_SettingsGraph_GetFlags(last));
    }
  }
}

// The step presses Ok and is refused, then run() presses Cancel; the entry therefore returns false
// although Ok was tried first.
TEST_F(SettingsDialogTest, ARefusedPageKeepsTheDialogOpenAndCancelLeavesTheProfile) {
  Report2settingsdialogSettings s = profile(2);
  foxtest::MessageBoxes boxes;
  bool stayedOpen = false;
  EXPECT_FALSE(run(&FF_DialogEntries::editReport2Settings, s.get(), FXDialogBox::ID_CANCEL,
                   [&stayedOpen](FF_Report2SettingsDialog *d) {
                     d->getGeneralPage()->getDateSpanBox()->setCurrentItem(0);
                     // The width to be refused. The profile holds 640, and that value must still
                     // be there at the end.
                     d->getGeneralPage()->getWidthField()->setText("99999");
                     usersteps::ok(d);
                     // Looked up after the message box is gone: the dialog has to be the modal
                     // window again, not merely still visible.
                     stayedOpen = guitest::findModal() == d && d->shown();
                   }));
  EXPECT_TRUE(stayedOpen);
  // Exactly one box, so the Cancel that follows the refusal brings no second one.
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Input Error", boxes.boxes()[0].title);
  EXPECT_EQ(640, BR_Report2_Settings_GetWidth(s.get()));
  EXPECT_EQ(2u, labels(s.get()).size());
}

// An account text that no account answers to would be left out of the report: Ok shows the
// graph page, refuses in words and keeps the text for mending; a name one account has is taken.
TEST_F(SettingsDialogTest, AnAccountTextNoAccountHasIsRefusedOnItsPage) {
  const uint32_t assets = addAccountWith({.name = "Assets", .type = BE_AccountType_Asset});
  // Bank lies below Assets, so the bare name typed later is not its full path and is still
  // accepted.
  addAccountWith({.name = "Bank", .type = BE_AccountType_Bank, .parent = assets});
  Report2settingsdialogSettings s = profile(2);
  foxtest::MessageBoxes boxes;
  bool stayedOpen = false;
  int shownTab = -1;
  std::string kept;
  EXPECT_TRUE(run(&FF_DialogEntries::editReport2Settings, s.get(), FXDialogBox::ID_ACCEPT,
                  [&](FF_Report2SettingsDialog *d) {
                    // Index 1 among the graph pages is tab 3 of the book, and it belongs to the
                    // profile's second line.
                    FF_Report2GraphPage *second = d->getGraphPages()[1];
                    EXPECT_TRUE(formsteps::clickTab(d->getTabBook(), 3));
                    usersteps::retype(second->getAccountEdit(0), "Giro");
                    // Leaves the page before Ok, so that finding tab 3 in front afterwards can
                    // only come from the refusal.
                    EXPECT_TRUE(formsteps::clickTab(d->getTabBook(), 0));
                    usersteps::ok(d);
                    stayedOpen = guitest::findModal() == d && d->shown();
                    shownTab = d->getTabBook()->getCurrent();
                    // Read before the retyping below, which would replace the text that is to be
                    // kept.
                    kept = second->getAccountEdit(0)->getText().text();
                    // Mends the text, so the Ok that run() presses next is accepted and the entry
                    // returns true.
                    usersteps::retype(second->getAccountEdit(0), "Bank");
                  }));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(3, shownTab) << "the page of the refused text";
  EXPECT_EQ("Giro", kept);
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Input Error", boxes.boxes()[0].title);
  EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find("No account has this path or name"));
  // The second line of the list, matching the second graph page edited above.
  const BR_REPORT2_SETTINGS_GRAPH *line =
      BR_Report2_SettingsGraph_List_Next(BR_Report2_SettingsGraph_List_First(BR_Report2_Settings_GetGraphList(s.get())));
  ASSERT_NE(nullptr, BR_Report2_SettingsGraph_GetCategoryNameAt(line, 0));
  EXPECT_STREQ("Bank", BR_Report2_SettingsGraph_GetCategoryNameAt(line, 0));
}

TEST_F(SettingsDialogTest, AdminPageStoresNameDescriptionAndTheChosenGroup) {
  be::GroupPtr group(BE_Group_new());
  BE_Group_SetName(group.get(), "Household");
  ASSERT_EQ(0, BE_Book_AddGroup(book_.get(), BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTGRP, group.get(), 1));
  // Read only after the group was added to the book, as no id is set on it here.
  const uint32_t groupId = BE_Group_GetId(group.get());
  Report2settingsdialogSettings s = profile(1);
  BR_Report2_Settings_SetGroupId(s.get(), groupId);
  uint32_t shownId = 0;
  EXPECT_TRUE(run(&FF_DialogEntries::editReport2CategorySettings, s.get(), FXDialogBox::ID_ACCEPT,
                  [&shownId](FF_Report2SettingsDialog *d) {
                    // Without a selected group shownId stays 0 and the comparison with groupId
                    // fails.
                    if (BE_GROUP *g = d->getAdminPage()->getGroupView()->getFirstSelectedGroup())
                      shownId = BE_Group_GetId(g);
                    // Outer blanks are dropped and inner runs shrink to one, giving "Food by
                    // shop"; the description of blanks alone ends as null, not as an empty text.
                    d->getAdminPage()->getNameField()->setText("  Food   by shop ");
                    d->getAdminPage()->getDescriptionField()->setText("   ");
                  }));
  EXPECT_EQ(groupId, shownId);
  EXPECT_STREQ("Food by shop", BR_Report2_Settings_GetName(s.get()));
  EXPECT_EQ(nullptr, BR_Report2_Settings_GetDescription(s.get()));
  EXPECT_EQ(groupId, BR_Report2_Settings_GetGroupId(s.get()));

  // No group chosen: the profile goes to the top.
  EXPECT_TRUE(run(
      &FF_DialogEntries::editReport2CategorySettings, s.get(), FXDialogBox::ID_ACCEPT,
      [groupId](FF_Report2SettingsDialog *d) { d->getAdminPage()->getGroupView()->selectGroup((int)groupId, FALSE); }));
  // The profile entered this second run with groupId still set, so 0 shows that the deselection
  // was written.
  EXPECT_EQ(0u, BR_Report2_Settings_GetGroupId(s.get()));
}

// Size and the pages' groups are stored after Cancel too; a stored size below the dialog's
// own is raised to it.
TEST_F(SettingsDialogTest, ConfigurationKeepsSizeAndOneGroupPerPage) {
  for (const Kind &k : kKinds) {
    SCOPED_TRACE(k.name);
    velk::DbNodePtr small(VELK_DB_Group_new("config"));
    // 200 by 100 is meant to lie below the dialog's own size, so that opening it has to enlarge
    // both.
    VELK_DB_SetIntValue(small.get(), 0, "width", 200);
    VELK_DB_SetIntValue(small.get(), 0, "height", 100);
    ffWriteDialogConfig(foxtest::app(), k.name, small.get());
    Report2settingsdialogSettings s = profile(1);
    FXint width = 0, defaultWidth = 0;
    run(k.entry, s.get(), FXDialogBox::ID_CANCEL, [&](FF_Report2SettingsDialog *d) {
      // Both widths are taken while the dialog is open, for comparison with the stored one later.
      width = d->getWidth();
      defaultWidth = d->getDefaultWidth();
    });
    EXPECT_GE(width, defaultWidth);
    velk::DbNodePtr config = ffReadDialogConfig(foxtest::app(), k.name);
    // The stored width must be the one the open dialog had, no longer the 200 written above.
    EXPECT_EQ(width, VELK_DB_GetIntValue(config.get(), "width", 0, 0));
    EXPECT_GT(VELK_DB_GetIntValue(config.get(), "height", 0, 0), 100);
    std::vector<std::string> groups = {"dbPage", "mainPage"};
    // Four pages give graphPage-1 to graphPage-4, one page gives graphPage-1 only.
    for (int i = 1; i <= k.pages; i++) groups.push_back("graphPage-" + std::to_string(i));
    for (const std::string &g : groups)
      EXPECT_NE(nullptr, VELK_DB_GetGroup(config.get(), VELK_DB_FLAGS_PATHMUSTEXIST, g.c_str())) << g;
    // The next number, graphPage-5 or graphPage-2, must be absent: no group is stored for a page
    // the dialog did not have.
    EXPECT_EQ(nullptr, VELK_DB_GetGroup(config.get(), VELK_DB_FLAGS_PATHMUSTEXIST,
                                        ("graphPage-" + std::to_string(k.pages + 1)).c_str()));
  }
}

}  // namespace
