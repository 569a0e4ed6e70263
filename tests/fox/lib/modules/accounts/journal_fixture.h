#pragma once
// The journal tabs on the accounts module's household book: a transaction with two splits on
// the giro account and one of three splits, journals opened from the chart as a double click
// opens them, and the rows, cells and tabs the tests look at.
#include <algorithm>
#include <initializer_list>

#include <app/ff_dialogentries.h>
#include <dialogs/ff_conflictwidget.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction_fns.h>
#include <modules/accounts/fm_accountstmpage.h>
#include <tables/ff_transactiontable.h>
#include <velkgui/fox16_html.h>

#include "../../tables/table_fixture.h"
#include "accounts_fixture.h"

namespace accountstest {

using brindortest::value;

// The table fixture's cell helpers: edits typed as a user types them, editors opened as a
// user opens them, cell colours.
struct Cells : tablestest::TableTest {
  using TableTest::cell;
  using TableTest::color;
  using TableTest::enter;
  using TableTest::open;
};

class JournalTest : public AccountsModuleTest {
protected:
  void SetUp() override {
    AccountsModuleTest::SetUp();
    // Two splits on the giro account in one transaction, and one of three splits.
    twoOnGiro_ = bookSplits("Transfer between giro lines", {{"Giro", "-50"}, {"Giro", "50"}});
    threeSplits_ = bookSplits("Shopping", {{"Giro", "-100"}, {"Food", "60"}, {"Rent", "40"}});
    showChart();
  }

  struct SplitSpec {
    const char *account;
    const char *amount;
  };
  // A transaction of memo (none for NULL) with one split in EUR per spec, not stored.
  be::TransactionPtr transactionOf(const char *memo, std::initializer_list<SplitSpec> splits) {
    be::TransactionPtr t(BE_Transaction_new());
    if (memo) BE_Transaction_SetMemo(t.get(), memo);
    for (const SplitSpec &spec : splits) foxtest::addSplit(t.get(), ids_[spec.account], eurId_, spec.amount);
    return t;
  }
  // What a user types in the split editor of "Shopping": Food 70 and Rent 30.
  void typeSplitAmounts(BE_TRANSACTION *t) {
    for (BE_SPLIT *s = BE_Transaction_GetFirstSplit(t); s; s = BE_Split_List_Next(s)) {
      if (BE_Split_GetAccountId(s) == ids_["Food"]) BE_Split_SetAmount(s, value("70").get());
      if (BE_Split_GetAccountId(s) == ids_["Rent"]) BE_Split_SetAmount(s, value("30").get());
      BE_Split_AddRuntimeFlags(s, BE_SPLIT_RTFLAGS_MODIFIED);
    }
    BE_Transaction_AddRuntimeFlags(t, BE_TRANSACTION_RTFLAGS_SPLITSMODIFIED);
  }
  uint32_t bookSplits(const char *memo, std::initializer_list<SplitSpec> splits) {
    be::TransactionPtr t = transactionOf(memo, splits);
    EXPECT_EQ(0, BE_Book_ApplyTransaction(book_.get(), t.get(), nullptr, 1));
    return BE_Transaction_GetId(t.get());
  }

  FM_AccountPage *tabs() const { return module_->getPage(); }
  // Double-clicks the account's row in the chart → its journal page.
  FM_AccountStmPage *open(const char *name) {
    FF_AccountTreeItem *item = tree()->findAccountItemById((int)ids_[name]);
    EXPECT_NE(nullptr, item) << name;
    usersteps::clickRow(tree(), item, 2);
    FM_AccountStmPage *journal = tabs()->findPage(ids_[name]);
    if (journal) usersteps::bringOnScreen(journal->getTable());  // laid out as the user then sees it
    return journal;
  }
  // The memos of the rows, in table order.
  static std::vector<std::string> memos(FM_AccountStmPage *journal) {
    std::vector<std::string> out;
    FF_TransactionTable *table = journal->getTable();
    for (int row = 0; row < table->getNumberOfRows(); row++)
      out.push_back(brindortest::text(BE_Transaction_GetMemo(table->getTransaction(row))));
    std::sort(out.begin(), out.end());
    return out;
  }
  static int rowOf(FM_AccountStmPage *journal, uint32_t transactionId) {
    FF_TransactionTable *table = journal->getTable();
    for (int row = 0; row < table->getNumberOfRows(); row++)
      if (BE_Transaction_GetId(table->getTransaction(row)) == transactionId) return row;
    return -1;
  }
  static int column(FM_AccountStmPage *journal, int type) {
    FF_TransactionTable *table = journal->getTable();
    for (int col = 0; col < table->getNumberOfColumns(); col++)
      if (table->getColumnType(col) == type) return col;
    return -1;
  }
  // Clicks the close box of the journal tab at position index (0-based among journals).
  void closeTab(int index) {
    auto *tab = dynamic_cast<FXTabItem *>(tabs()->getTabBook()->childAtIndex(2 * (index + 1)));
    EXPECT_TRUE(journalsteps::clickCloseBox(tab)) << "the tab stayed: " << index;
  }
  // The stored transaction with its splits, NULL when it is gone.
  be::TransactionPtr stored(uint32_t id) { return foxtest::storedTransaction(book_.get(), id); }
  // Which pages say they are active: the chart first, then the journals in tab order.
  std::vector<bool> activeFlags() const {
    std::vector<bool> out;
    for (int i = 0; i < tabs()->getJournalCount(); i++) out.push_back(tabs()->pageAt(i)->isActive());
    return out;
  }

  uint32_t twoOnGiro_ = 0;
  uint32_t threeSplits_ = 0;
};

}  // namespace accountstest
