// The bank accounts module's tab book: statement tabs opened from the overview (one per
// account, titled by name, number or IBAN), closed by their close icon with the shown page
// left as the active one, their settings kept within a run and written at the end, and
// the last statement id noted before an online session.
#include "bankaccounts_fixture.h"

#include <string>
#include <vector>

#include <tables/ff_statementtable.h>
#include <velkano/holders.h>
#include <widgora/app.h>

namespace {

using bankaccountstest::BankAccountsTest;

class TabBookTest : public BankAccountsTest {
protected:
  FXTabBook *tabs() const { return page()->getTabBook(); }
  // The tab item of tab index (0: "Accounts").
  FXTabItem *tabItem(int index) const { return dynamic_cast<FXTabItem *>(tabs()->childAtIndex(2 * index)); }
  // A click on the tab item, that many pixels left of its right end (a press that closes the
  // tab leaves no item for the release). kOnCloseIcon is on its close icon, clear of the
  // current tab, which the toolkit draws a little wider over its neighbours.
  static constexpr FXint kOnCloseIcon = 6;
  void pressTab(int index, FXint fromRight) {
    FXTabItem *item = tabItem(index);
    ASSERT_NE(nullptr, item);
    guitest::user::click(item, item->getWidth() - fromRight, item->getHeight() / 2);
  }
  // The bank account ids of the open statement tabs, in tab order.
  std::vector<uint32_t> openTabs() const {
    std::vector<uint32_t> ids;
    for (int i = 0; i < page()->getStatementPageCount(); i++) ids.push_back(page()->pageAt(i)->getBankAccountId());
    return ids;
  }
  // The active flags of the statement pages, in tab order.
  std::vector<bool> activeFlags() const {
    std::vector<bool> flags;
    for (int i = 0; i < page()->getStatementPageCount(); i++) flags.push_back(page()->pageAt(i)->isActive());
    return flags;
  }
  // Three more accounts, each with a statement tab open, the last one shown → their ids.
  std::vector<uint32_t> openThree() {
    std::vector<uint32_t> ids = {addBankAccount("Savings", "111", nullptr, 0),
                                 addBankAccount("Travel", "222", nullptr, 0),
                                 addBankAccount("Spare", "333", nullptr, 0)};
    foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNT);
    for (uint32_t id : ids) doubleClick(id);
    return ids;
  }
  FXint closeIconWidth() const { return dynamic_cast<FXXApp *>(foxtest::app())->getIcon("closetab")->getWidth(); }
};

TEST_F(TabBookTest, OpeningAnOpenAccountSelectsItsTab) {
  doubleClick(bankAccountId);
  ASSERT_EQ(1, page()->getStatementPageCount());
  EXPECT_EQ(1, tabs()->getCurrent());
  EXPECT_TRUE(page()->pageAt(0)->isActive());
  EXPECT_EQ(FXString("Giro"), tabItem(1)->getText());

  tabs()->setCurrent(0, TRUE);
  EXPECT_FALSE(page()->pageAt(0)->isActive());
  doubleClick(bankAccountId);
  EXPECT_EQ(1, page()->getStatementPageCount());
  EXPECT_EQ(1, tabs()->getCurrent());
  EXPECT_EQ(1, page()->getCurrentIndex());
}

TEST_F(TabBookTest, ATabIsTitledByNameNumberOrIban) {
  const struct {
    const char *name, *number, *iban, *title;
  } cases[] = {{"Savings", "111", "DE02120300000000202051", "Savings"},
               {"", "111", "DE02120300000000202051", "111"},
               {nullptr, nullptr, "DE02120300000000202051", "DE02120300000000202051"},
               {nullptr, "", nullptr, "<unknown>"}};
  for (const auto &c : cases) {
    const uint32_t id = addBankAccount(c.name, c.number, c.iban, 0);
    foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNT);
    doubleClick(id);
    const int index = page()->indexOfPage(id);
    ASSERT_GE(index, 0) << c.title;
    EXPECT_EQ(FXString(c.title), tabItem(index + 1)->getText());
  }
}

TEST_F(TabBookTest, OnlyAPressOnTheCloseIconOfAStatementTabClosesIt) {
  doubleClick(bankAccountId);
  // The overview's tab has no close icon and never closes, even at its right end.
  pressTab(0, kOnCloseIcon);
  EXPECT_EQ(1, page()->getStatementPageCount());
  EXPECT_EQ(0, tabs()->getCurrent());
  // Left of the close icon: the tab is selected and stays.
  pressTab(1, closeIconWidth() + 6);
  EXPECT_EQ(1, page()->getStatementPageCount());
  EXPECT_EQ(1, tabs()->getCurrent());
  EXPECT_TRUE(page()->pageAt(0)->isActive());
  pressTab(1, kOnCloseIcon);
  EXPECT_EQ(0, page()->getStatementPageCount());
  EXPECT_EQ(nullptr, tabItem(1));
}

// After a close the toolkit shows some tab: its page, and it alone, is active, so that it
// reloads while shown and the next switch deactivates the right page.
TEST_F(TabBookTest, AfterAClosePressTheShownPageIsTheActiveOne) {
  const std::vector<uint32_t> ids = openThree();
  ASSERT_EQ(3, page()->getStatementPageCount());
  ASSERT_EQ(3, tabs()->getCurrent());
  // Closing the first of three while the third is shown.
  pressTab(1, kOnCloseIcon);
  EXPECT_EQ((std::vector<uint32_t>{ids[1], ids[2]}), openTabs());
  const int shown = tabs()->getCurrent();
  ASSERT_GE(shown, 1);
  ASSERT_LE(shown, 2);
  std::vector<bool> expected(2, false);
  expected[shown - 1] = true;
  EXPECT_EQ(expected, activeFlags());
  EXPECT_EQ(shown, page()->getCurrentIndex());

  // Closing the shown tab itself.
  pressTab(shown, kOnCloseIcon);
  ASSERT_EQ(1, page()->getStatementPageCount());
  const int now = tabs()->getCurrent();
  EXPECT_EQ(now, page()->getCurrentIndex());
  EXPECT_EQ(now == 1, page()->pageAt(0)->isActive());

  // The next switch leaves exactly the chosen page active.
  tabs()->setCurrent(0, TRUE);
  tabs()->setCurrent(1, TRUE);
  EXPECT_EQ(std::vector<bool>{true}, activeFlags());
}

TEST_F(TabBookTest, AReopenedTabGetsItsColumnsBackAndShutdownListsTheOpenTabs) {
  const std::vector<uint32_t> ids = openThree();
  FF_StatementTable *table = page()->pageAt(0)->getTable();
  table->setHeaderSize(1, 233);
  // Downwards by date, the column that orders the statements.
  table->setHeaderArrowDir(0, 0);
  pressTab(1, kOnCloseIcon);
  doubleClick(ids[0]);
  table = page()->findPage(ids[0])->getTable();
  EXPECT_EQ(233, table->getHeaderSize(1));
  EXPECT_EQ(0, table->getHeaderArrowDir(0));

  // Three tabs open at the end: their ids in tab order.
  module_->fini();
  velk::DbNodePtr stored(foxtest::app()->getConfigGroup("modules", "bankaccounts", false, false));
  ASSERT_TRUE(stored);
  std::vector<uint32_t> listed;
  for (int i = 0; i < 3; i++) listed.push_back((uint32_t)VELK_DB_GetIntValue(stored.get(), "openAccounts", i, 0));
  EXPECT_EQ((std::vector<uint32_t>{ids[1], ids[2], ids[0]}), listed);
  EXPECT_EQ(233,
            VELK_DB_GetIntValue(stored.get(), FXStringFormat("statementPage/acc-%x/columns", ids[0]).text(), 1, 0));

  // The next run starts with the overview alone.
  FF_ModuleManager *manager = foxtest::moduleManager();
  auto *next = new FM_BankAccounts(manager);
  manager->addModule(next);
  ASSERT_NE(nullptr, next->getPage());
  EXPECT_EQ(0, next->getPage()->getStatementPageCount());
}

TEST_F(TabBookTest, TheLastStatementIdIsNotedBeforeAnOnlineSession) {
  EXPECT_EQ(0u, page()->getLastStatementId());
  addStatement(bankAccountId, "20261101", "10", "a");
  const uint32_t second = addStatement(bankAccountId, "20261102", "20", "b");
  foxtest::app()->signalBeforeOnlineSession();
  EXPECT_EQ(second, page()->getLastStatementId());
}

}  // namespace
