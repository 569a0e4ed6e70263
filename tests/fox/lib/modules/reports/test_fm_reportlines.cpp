// A report profile made as a user makes it, with the program's own wizard and profile dialog
// typed and clicked through the X server: accounts named by path or by a name only one account
// has, a name no account has refused in the wizard, and every line the profile holds kept by
// the profile dialog and drawn in the report, in the legend and on the plot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <dialogs/reports/ff_graphreportwiz.h>
#include <dialogs/reports/ff_report2settingsdialog.h>
#include <editors/ff_accountedit.h>
#include <editors/ff_dateedit.h>

#include "../../dialogs/user_steps.h"
#include "graph_picture.h"
#include "reports_fixture.h"

namespace {

using reportstest::ReportsTest;

constexpr uint32_t kPlot = 0xFFEC5B;  // the plot's background in the default look

// The rows of the plot where a thin or dashed line of the colour lies: its pixels are drawn
// smoothed, so a pixel counts when each channel is within a quarter of the colour's.
std::set<int> plotRowsNear(const brindortest::GraphPicture &p, const brindortest::PlotArea &plot, uint32_t colour) {
  auto channel = [](uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
  std::set<int> rows;
  for (int y = plot.top + 3; y < plot.bottom - 2; y++)
    for (int x = plot.left; x <= plot.right; x++) {
      const uint32_t c = p.at(x, y);
      bool near = true;
      for (int shift : {0, 8, 16}) near = near && std::abs(channel(c, shift) - channel(colour, shift)) < 0x40;
      if (near) rows.insert(y);
    }
  return rows;
}

class ReportLinesTest : public ReportsTest {
protected:
  void SetUp() override {
    ReportsTest::SetUp();
    // Food in four months of 2024, so that every kind of line has points to draw.
    bookFood("20240115", "10");
    bookFood("20240520", "30");
    bookFood("20240805", "60");
    startModule();
    show();
  }
  FM_GraphicsReportsTab *accountsTab() const { return page()->getAccountsTab(); }
  // Types text over a field as a user does; a picker is left by Tab.
  static void type(FXWindow *f, const char *text) {
    usersteps::retype(f, text);
    guitest::user::key(KEY_Tab);
  }
  static void next(FF_GraphReportWiz *w) { guitest::user::click(w->getNextButton()); }
  // The lines of the stored profile of the name: their labels and category names.
  std::vector<std::string> storedLines(const char *name) {
    std::vector<std::string> out;
    be::Data10kListPtr list(BE_Data10k_List_new());
    BE_Book_ReadData10kList(book_.get(), 37, list.get());
    for (BE_DATA10K *r = BE_Data10k_List_First(list.get()); r; r = BE_Data10k_List_Next(r)) {
      BR_REPORT2_SETTINGS *read = nullptr;
      if (BR_Report2_Settings_fromData10k(r, &read) < 0 || !read) continue;
      br::Report2SettingsPtr s(read);
      if (std::string(BR_Report2_Settings_GetName(s.get())) != name) continue;
      for (const BR_REPORT2_SETTINGS_GRAPH *g =
               BR_Report2_SettingsGraph_List_First(BR_Report2_Settings_GetGraphList(s.get()));
           g; g = BR_Report2_SettingsGraph_List_Next(g)) {
        const char *category = BR_Report2_SettingsGraph_GetCategoryNameAt(g, 0);
        out.push_back(std::string(BR_Report2_SettingsGraph_GetLabel(g)) + " = " + (category ? category : ""));
      }
    }
    return out;
  }
};

// The wizard of Add Profile refuses an account name no account has and takes "Bank", the
// name of Assets/Bank, as that account; the profile keeps six lines (amounts, average and
// floating average of each account), the profile dialog's Ok keeps all six, and the report
// draws each: its colour in the legend, the amounts and the floating averages on the plot.
TEST_F(ReportLinesTest, AccountsByNameAndEveryLineOfTheProfileAreDrawn) {
  foxtest::MessageBoxes boxes;
  bool refusedStayed = false;
  guitest::laterWithModal<FF_GraphReportWiz>([&](FF_GraphReportWiz *w) {
    next(w);  // intro
    type(w->getAdminPage()->getNameField(), "Food and bank");
    next(w);
    FF_GraphReportWiz_TimeSpan *span = w->getTimeSpanPage();
    EXPECT_TRUE(usersteps::pick(span->getDateSpanBox(),
                                span->getDateSpanBox()->getItemText(BR_Report2_DateSpanType_UserDefined + 1).text()));
    type(span->getFirstDateEdit(), "2024/01/01");
    type(span->getLastDateEdit(), "2024/12/31");
    next(w);
    FF_GraphReportWiz_Accounts *accounts = w->getAccountsPage();
    type(accounts->getAccountEdit1(), "Expenses");
    type(accounts->getAccountEdit2(), "Giro");  // no account has this name
    next(w);
    refusedStayed = w->getCurrentPage() == accounts;
    type(accounts->getAccountEdit2(), "Bank");
    next(w);
    guitest::user::click(w->getGraphPage()->getAverageBox());
    guitest::user::click(w->getGraphPage()->getFloatingAverageBox());
    next(w);
    next(w);  // Finish
  });
  showTab(accountsTab());
  ASSERT_TRUE(pagesteps::chooseCommandBelowRows(accountsTab()->getTree(), accountsTab(),
                                                FM_GraphicsReportsTab::ID_ADD_SETTINGS));
  EXPECT_TRUE(refusedStayed);
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Input Error", boxes.boxes()[0].title);
  EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find("No account has this path or name")) << boxes.boxes()[0].text;
  const std::vector<std::string> made = {
      "Amounts: Expenses = Expenses",          "Amounts: Assets/Bank = Assets/Bank",
      "Average: Expenses = Expenses",          "Average: Assets/Bank = Assets/Bank",
      "Floating Average: Expenses = Expenses", "Floating Average: Assets/Bank = Assets/Bank",
  };
  EXPECT_EQ(made, storedLines("Food and bank"));

  // Create Report from Profile: the profile dialog, Ok as it stands.
  size_t pages = 0;
  guitest::laterWithModal<FF_Report2SettingsDialog>([&](FF_Report2SettingsDialog *d) {
    pages = d->getGraphPages().size();
    usersteps::ok(d);
  });
  FXFoldingItem *item = accountsTab()->getTree()->findSettingsItemByName("Food and bank");
  ASSERT_NE(nullptr, item);
  ASSERT_TRUE(pagesteps::clickLabel(accountsTab()->getTree(), item));
  ASSERT_TRUE(
      pagesteps::chooseCommand(accountsTab()->getTree(), accountsTab(), FM_GraphicsReportsTab::ID_CREATE_REPORT));
  EXPECT_EQ(6u, pages);
  ASSERT_FALSE(reportTabs().empty());
  FM_GraphicsReportTab *report = reportTabs().back();
  EXPECT_EQ(6u, BR_Report2_SettingsGraph_List_GetCount(BR_Report2_Settings_GetGraphList(report->getSettings())));

  const brindortest::GraphPicture picture = brindortest::decodeGraphPng(report->getFile().text());
  const brindortest::PlotArea plot = brindortest::plotOf(picture, kPlot);
  ASSERT_TRUE(plot.found());
  // Expenses take the red set, the bank account the other one.
  const struct {
    const char *line;
    uint32_t colour;
    bool rises;  // a line over the months, not one level
  } lines[] = {
      {"Amounts: Expenses", 0xFF0000, true},          {"Amounts: Assets/Bank", 0x008020, true},
      {"Average: Expenses", 0x000000, false},         {"Average: Assets/Bank", 0x808080, false},
      {"Floating Average: Expenses", 0x0000FF, true}, {"Floating Average: Assets/Bank", 0x800080, true},
  };
  for (const auto &l : lines) {
    SCOPED_TRACE(l.line);
    EXPECT_GT(brindortest::placesOf(picture, plot, l.colour).inLegend, 0) << "not in the legend";
    // Drawn over the months: from the smallest month's value to the largest, far more rows than
    // the axis and its ticks take.
    const size_t rows = plotRowsNear(picture, plot, l.colour).size();
    if (l.rises)
      EXPECT_GT(rows, 40u) << "not drawn";
    else
      EXPECT_GT(rows, 0u) << "not drawn";
  }
}

}  // namespace
