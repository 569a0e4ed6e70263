/*
 * Fills a book with a small account tree and one expense, then gives tests the means to build
 * report profiles, store them and reach the module's tabs. The data goes in from SetUp, which
 * stops short of startModule(), so a test can store its profiles before the module starts. A
 * profile travels from profile() as settings through storeProfile() into a table of the book, and
 * storedNames() reads that table back. The tab helpers work on the running page through simulated
 * clicks.
 */
#pragma once
// The reports module on a small book: accounts with a booking, profiles of the three kinds
// stored in the book, and the module registered on a real module manager in a window.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <engine/be_engine.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_data10k.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>
#include <graphs/br_graph_subgraph.h>
#include <modules/ff_modulemanager.h>
#include <modules/reports/fm_graphicsreportstab.h>
#include <modules/reports/fm_graphicsreporttab.h>
#include <modules/reports/fm_reports.h>
#include <modules/reports/fm_reportspage.h>
#include <report2/br_report2.h>
#include <report2/br_report2_settings.h>
#include <report2/br_report2_settings_fns.h>
#include <report2/br_report2_settings_graph.h>
#include <report2/br_report2_settings_graph_fns.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <views/ff_report2settingstree.h>

#include "../page_user_steps.h"
#include "module_fixture.h"

namespace reportstest {

class ReportsTest : public foxtest::ModuleTest<FM_Reports> {
protected:
  ReportsTest() : ModuleTest("reports", 900, 600) {}
  void SetUp() override {
    ModuleTest::SetUp();
    // The currency comes first because addAccount() reads eurId_ for each account; likewise a
    // parent must be added before its children, which take its id.
    eurId_ = addCurrency("EUR");
    const uint32_t assets = addAccount("Assets", BE_AccountType_Asset, 0);
    bankId_ = addAccount("Bank", BE_AccountType_Bank, assets);
    const uint32_t expenses = addAccount("Expenses", BE_AccountType_Expense, 0);
    foodId_ = addAccount("Food", BE_AccountType_Expense, expenses);
    addAccount("Rent", BE_AccountType_Expense, expenses);
    // The date lies inside the 2024 range that profile() sets, so a profile naming Food has a
    // booking in March.
    bookFood("20240310", "42.50");
  }
  // SetUp leaves the window hidden; a test that needs it on screen calls this itself.
  void show() { guitest::showWindow(window_); }

  uint32_t addAccount(const char *name, int type, uint32_t parent) {
    return addAccountWith({.name = name, .type = type, .parent = parent, .commodity = eurId_});
  }
  void bookFood(const char *date, const char *amount) {
    be::TransactionPtr t(BE_Transaction_new());
    velk::DatePtr d(VELK_Date_fromString(date));
    BE_Transaction_SetDate(t.get(), d.get());
    // Two splits that cancel out: "42.50" gives -42.50 on Bank and 42.50 on Food. The amount must
    // come without a sign, since the minus is put in front of the text.
    for (auto [account, sign] : {std::pair{bankId_, "-"}, std::pair{foodId_, ""}}) {
      BE_SPLIT *s = BE_Split_new();
      BE_Split_SetAccountId(s, account);
      BE_Split_SetCommodityId(s, eurId_);
      BE_Split_SetAmount(s, brindortest::value((std::string(sign) + amount).c_str()).get());
      BE_Transaction_AddSplit(t.get(), s);
    }
    // A failure here is fatal, so when it happens during SetUp the test body doesn't run.
    ASSERT_EQ(0, BE_Book_ApplyTransaction(book_.get(), t.get(), nullptr, 1));
  }

  // A profile over 2024 by months with one enabled line naming names (none: no line).
  static br::Report2SettingsPtr profile(const char *name, std::vector<const char *> names = {}, uint32_t groupId = 0) {
    br::Report2SettingsPtr s(BR_Report2_Settings_new());
    // The defaults go in before the setters below, so that they can't overwrite the values chosen
    // here.
    BR_Report2_Settings_SetDefaults(s.get());
    BR_Report2_Settings_SetName(s.get(), name);
    BR_Report2_Settings_SetGroupId(s.get(), groupId);
    BR_Report2_Settings_SetWidth(s.get(), 320);
    BR_Report2_Settings_SetHeight(s.get(), 240);
    BR_Report2_Settings_SetCommodity(s.get(), "EUR");
    BR_Report2_Settings_SetDateSpanType(s.get(), BR_Report2_DateSpanType_UserDefined);
    velk::DatePtr first(VELK_Date_fromString("20240101"));
    velk::DatePtr last(VELK_Date_fromString("20241231"));
    BR_Report2_Settings_SetFirstDate(s.get(), first.get());
    BR_Report2_Settings_SetLastDate(s.get(), last.get());
    BR_Report2_Settings_SetDateUnits(s.get(), BR_Report2_DateUnits_Months);
    // The graph is handed to the settings' own list, so it isn't freed here. Several names share
    // this single line rather than getting one each.
    if (!names.empty()) {
      BR_REPORT2_SETTINGS_GRAPH *g = BR_Report2_SettingsGraph_new();
      BR_Report2_SettingsGraph_SetGraphType(g, BR_GRAPH_TYPE_LINE);
      BR_Report2_SettingsGraph_SetFlags(g, BR_REPORT2_FLAGS_ENABLED);
      for (const char *n : names) BR_Report2_SettingsGraph_AddCategoryName(g, n);
      BR_Report2_SettingsGraph_List_Add(g, BR_Report2_Settings_GetGraphList(s.get()));
    }
    return s;
  }
  // Stores the profile in the settings table without a broadcast → its id.
  uint32_t storeProfile(int settingsTable, const BR_REPORT2_SETTINGS *s) {
    be::Data10kPtr r(BE_Data10k_new());
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value.
    EXPECT_EQ(0, BR_Report2_Settings_toData10k(s, r.get()));
    EXPECT_EQ(0, BE_Book_AddData10k(book_.get(), settingsTable, r.get(), 1));
    // The id is read from the same record after the add, which fills it in.
    return BE_Data10k_GetId(r.get());
  }
  // The names of the profiles stored in a settings table, in list order.
  std::vector<std::string> storedNames(int settingsTable) {
    std::vector<std::string> out;
    be::Data10kListPtr list(BE_Data10k_List_new());
    BE_Book_ReadData10kList(book_.get(), settingsTable, list.get());
    // A record without a name yields an empty string, so the result keeps one entry per record.
    for (BE_DATA10K *r = BE_Data10k_List_First(list.get()); r; r = BE_Data10k_List_Next(r))
      out.push_back(BE_Data10k_GetName(r) ? BE_Data10k_GetName(r) : "");
    return out;
  }

  // Needs a started module, as module_ is dereferenced unchecked.
  FM_ReportsPage *page() const { return module_->getPage(); }
  // The report tabs, in tab order.
  std::vector<FM_GraphicsReportTab *> reportTabs() const {
    // Other kinds of pages are skipped, so an index here may differ from the page index: with
    // another page at 0, the report at 1 becomes entry 0.
    std::vector<FM_GraphicsReportTab *> out;
    for (int i = 0; i < page()->getPageCount(); i++)
      if (auto *t = dynamic_cast<FM_GraphicsReportTab *>(page()->getPageAt(i))) out.push_back(t);
    return out;
  }
  // In a tab book the item comes right before its page; null if the sibling there is no tab item.
  static FXTabItem *tabItemOf(FF_ModTabPage *p) { return dynamic_cast<FXTabItem *>(p->getPrev()); }
  // Clicks the close icon of a closeable tab.
  static void closeTab(FF_ModTabPage *p) { pagesteps::closeTab(tabItemOf(p)); }
  // Clicks the tab of p unless it is shown.
  void showTab(FF_ModTabPage *p) const {
    if (page()->getCurrentPage() != p) EXPECT_TRUE(pagesteps::clickTab(p));
  }

  // 0 until SetUp fills them in.
  uint32_t eurId_ = 0, bankId_ = 0, foodId_ = 0;
};

}  // namespace reportstest
