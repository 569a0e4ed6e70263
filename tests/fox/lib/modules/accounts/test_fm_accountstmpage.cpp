// The journal tabs of the accounts module on a small household book: opening from the chart,
// one row per transaction (several splits on the account, the several-splits mark), the
// filter from memory with its count line and within a column's order, the new-row mark,
// in-place edits, the split editor, moving, deleting with conflicts, simple entry, and the tabs' settings and
// activation when tabs close; the memory a large journal held given back when its tab closes;
// a journal that cannot be read says so; commands whose dialog is open while another program writes to the book; a
// cell typed over another program's change refused in words (also over the change of a
// process of its own); the context menu; tabs that outlive the book they were opened on, or the
// account a rollback removed.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <app/ff_bookwatch.h>
#include <app/ff_memoryrelease.h>
#include <dialogs/accounts/ff_selectaccount.h>
#include <dialogs/bookkeeping/ff_edittransaction.h>
#include <dialogs/ff_conflictwidget.h>
#include <dialogs/sessions/ff_sessiondlg.h>
#include <editors/ff_accountedit.h>
#include <editors/ff_dateedit.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_book_sessions.h>
#include <strovia/db.h>
#include <tables/ff_splittable.h>
#include <velkano/date.h>
#include <velkano/roompool.h>
#include <velkgui/fox16_html.h>

#include "journal_fixture.h"

namespace {

using namespace accountstest;
using brindortest::value;

TEST_F(JournalTest, DoubleClickOpensOneTabPerAccountAndShowsIt) {
  FM_AccountStmPage *giro = open("Giro");
  ASSERT_NE(nullptr, giro);
  EXPECT_EQ(1, tabs()->getJournalCount());
  EXPECT_EQ(1, tabs()->getTabBook()->getCurrent());
  EXPECT_TRUE(giro->isActive());
  EXPECT_EQ(giro, open("Giro"));  // again: the same tab
  EXPECT_EQ(1, tabs()->getJournalCount());
  FM_AccountStmPage *food = open("Food");
  EXPECT_EQ(2, tabs()->getCurrentIndex());
  EXPECT_EQ(giro, open("Giro"));
  EXPECT_EQ(1, tabs()->getTabBook()->getCurrent());
  EXPECT_EQ((std::vector<bool>{true, false}), activeFlags());
  EXPECT_EQ(food, tabs()->pageAt(1));
  EXPECT_EQ("<h2>Assets/Giro</h2>", std::string(giro->getHeadingLabel()->getText().text()));
}

// The tab is titled by name, else code, else "<unknown>"; title and heading show the
// account's names as typed, whatever marks they hold.
TEST_F(JournalTest, TabTitleAndHeadingNameTheAccount) {
  const struct {
    const char *name;
    const char *code;
    const char *title;
    const char *heading;
  } cases[] = {
      {"R&D <lab>", "4300", "R&D <lab>", "<h2>Expenses/R&amp;D &lt;lab&gt;</h2>"},
      {"", "4400", "4400", "<h2>Expenses/</h2>"},
      {"", "", "<unknown>", "<h2>Expenses/</h2>"},
  };
  for (const auto &c : cases) {
    be::AccountPtr a(BE_Account_new());
    BE_Account_SetName(a.get(), c.name);
    BE_Account_SetCode(a.get(), c.code);
    BE_Account_SetParentId(a.get(), ids_["Expenses"]);
    BE_Account_SetType(a.get(), BE_AccountType_Expense);
    ASSERT_EQ(0, BE_Book_AddAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, a.get(), 1));
    tabs()->openAccount(a.get());
    FM_AccountStmPage *journal = tabs()->findPage(BE_Account_GetId(a.get()));
    ASSERT_NE(nullptr, journal) << c.title;
    auto *tab = dynamic_cast<FXTabItem *>(journal->getPrev());
    ASSERT_NE(nullptr, tab);
    EXPECT_EQ(std::string(c.title), tab->getText().text());
    EXPECT_EQ(std::string(c.heading), journal->getHeadingLabel()->getText().text()) << c.title;
  }
}

// Every transaction with a split on the account once; more than two splits carry the mark.
TEST_F(JournalTest, RowsAreOnePerTransactionWithTheSeveralSplitsMark) {
  FM_AccountStmPage *giro = open("Giro");
  ASSERT_NE(nullptr, giro);
  EXPECT_EQ((std::vector<std::string>{"<null>", "<null>", "<null>", "Shopping", "Transfer between giro lines"}),
            memos(giro));
  const struct {
    uint32_t id;
    bool several;
  } cases[] = {{twoOnGiro_, false}, {threeSplits_, true}};
  for (const auto &c : cases) {
    const int row = rowOf(giro, c.id);
    ASSERT_GE(row, 0) << c.id;
    EXPECT_EQ(c.several, (BE_Transaction_GetRuntimeFlags(giro->getTable()->getTransaction(row)) &
                          BE_TRANSACTION_RTFLAGS_MULTISPLIT) != 0)
        << c.id;
  }
  EXPECT_EQ("5 transactions (of 5)", std::string(giro->getCountLabel()->getText().text()));
}

// A transaction with several splits on the account (an invoice books one per item) shows
// their sum, so that the rows add up to the account's balance in the book.
TEST_F(JournalTest, ARowShowsTheSumOfItsSplitsOnTheAccount) {
  const uint32_t invoice = bookSplits("Invoice", {{"Rent", "109"}, {"Rent", "59.50"}, {"Giro", "-168.50"}});
  FM_AccountStmPage *rent = open("Rent");
  ASSERT_NE(nullptr, rent);
  const int row = rowOf(rent, invoice);
  ASSERT_GE(row, 0);
  const int deposit = column(rent, FF_TransactionTable::COLUMN_DEPOSIT);
  const int withdrawal = column(rent, FF_TransactionTable::COLUMN_WITHDRAWAL);
  ASSERT_GE(deposit, 0);
  EXPECT_NE(std::string::npos, Cells::cell(rent->getTable(), row, deposit).find("168.50"))
      << Cells::cell(rent->getTable(), row, deposit);
  EXPECT_EQ(std::string::npos, Cells::cell(rent->getTable(), row, withdrawal).find("."));
  // The balance the rows add up to: the 800.00 and 40.00 booked before and this row.
  EXPECT_EQ(brindortest::valueText("1008.50"), storedBalance("Rent"));
}

// The count line stays one line also for a journal of thousands of transactions.
TEST_F(JournalTest, TheCountLineStaysOnOneLine) {
  FM_AccountStmPage *giro = open("Giro");
  ASSERT_NE(nullptr, giro);
  FOX16_HtmlLabel *label = giro->getCountLabel();
  const FXint oneLine = label->getDefaultHeight();
  label->setText("6004 transactions (of 6004)");
  EXPECT_EQ(oneLine, label->getDefaultHeight());
}

// The filter works on the rows read last: no keystroke reads the book.
TEST_F(JournalTest, FilterKeepsMatchingRowsWithoutReadingTheBook) {
  FM_AccountStmPage *giro = open("Giro");
  ASSERT_NE(nullptr, giro);
  const int reads = giro->getBookReads();
  EXPECT_GT(reads, 0);
  const struct {
    const char *text;
    int shown;
  } cases[] = {{"shop", 1}, {"  GIRO   lines ", 1}, {"nothing", 0}, {"", 5}};
  for (const auto &c : cases) {
    usersteps::retype(giro->getFilterField(), c.text);
    EXPECT_EQ(c.shown, giro->getTable()->getNumberOfRows()) << c.text;
    EXPECT_EQ(std::to_string(c.shown) + " transactions (of 5)", giro->getCountLabel()->getText().text()) << c.text;
  }
  EXPECT_EQ(reads, giro->getBookReads());
}

// A journal ordered by a header click keeps that order under every filter, narrower or wider,
// and after the book changed and the rows were read again.
TEST_F(JournalTest, ASortedJournalKeepsItsOrderUnderTheFilterAndAfterAReload) {
  FM_AccountStmPage *giro = open("Giro");
  ASSERT_NE(nullptr, giro);
  FF_TransactionTable *table = giro->getTable();
  auto memos = [table] {
    std::vector<std::string> shown;
    for (int row = 0; row < table->getNumberOfRows(); row++) {
      const char *memo = BE_Transaction_GetMemo(table->getTransaction(row));
      shown.push_back(memo ? memo : "");
    }
    return shown;
  };
  auto inMemoOrder = [&memos] {
    const std::vector<std::string> shown = memos();
    return std::is_sorted(shown.begin(), shown.end(), [](const std::string &a, const std::string &b) {
      return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
  };
  FXHeader *header = table->getHeader();
  const int memo = column(giro, FF_TransactionTable::COLUMN_MEMO);
  guitest::user::click(header, header->getItemOffset(memo) + header->getItemSize(memo) / 2, header->getHeight() / 2);
  ASSERT_EQ(1, table->getHeaderArrowDir(memo));
  EXPECT_TRUE(inMemoOrder());
  const std::vector<std::string> all = memos();
  for (const char *text : {"i", "in", "", "o", ""}) {
    usersteps::retype(giro->getFilterField(), text);
    std::vector<std::string> expected;
    for (const std::string &m : all)
      if (strcasestr(m.c_str(), text)) expected.push_back(m);
    EXPECT_EQ(expected, memos()) << text;
  }
  // A transaction booked meanwhile (another program's, told by the book's signal): the journal
  // is read again and shown in the memo order.
  book("Salary", "Giro", "10", "aardvark");
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_TRANSACTION);
  const std::vector<std::string> now = memos();
  EXPECT_EQ(all.size() + 1, now.size());
  EXPECT_NE(now.end(), std::find(now.begin(), now.end(), "aardvark"));
  EXPECT_TRUE(inMemoOrder());
}

TEST_F(JournalTest, TransactionsAfterTheLastOnlineSessionAreMarkedNew) {
  foxtest::app()->signalBeforeOnlineSession();
  const uint32_t last = tabs()->getLastTransactionId();
  ASSERT_NE(0u, last);
  FM_AccountStmPage *giro = open("Giro");
  ASSERT_NE(nullptr, giro);
  EXPECT_EQ(last, giro->getTable()->getLastSeenId());
  const uint32_t fresh = book("Salary", "Giro", "10", "After the session");
  EXPECT_GT(fresh, giro->getTable()->getLastSeenId());
}

// A memo and a counter account typed into the table are stored; the chart's balances follow,
// the page that made the change keeps its rows, and a hidden journal reloads when shown.
TEST_F(JournalTest, InPlaceEditsAreStoredAndOtherPagesFollow) {
  FM_AccountStmPage *food = open("Food");
  FM_AccountStmPage *giro = open("Giro");
  ASSERT_NE(nullptr, food);
  ASSERT_NE(nullptr, giro);
  const int reads = giro->getBookReads();
  uint32_t lunch = 0;
  for (int row = 0; row < giro->getTable()->getNumberOfRows(); row++) {
    const BE_TRANSACTION *t = giro->getTable()->getTransaction(row);
    const BE_SPLIT *counter = BE_Transaction_GetCounterSplit(t, ids_["Giro"]);
    if (counter && BE_Split_GetAccountId(counter) == ids_["Food"] &&
        !(BE_Transaction_GetRuntimeFlags(t) & BE_TRANSACTION_RTFLAGS_MULTISPLIT))
      lunch = BE_Transaction_GetId(t);
  }
  ASSERT_NE(0u, lunch);
  const int row = rowOf(giro, lunch);
  ASSERT_TRUE(Cells::enter(giro->getTable(), row, column(giro, FF_TransactionTable::COLUMN_MEMO), "Lunch"));
  ASSERT_TRUE(
      Cells::enter(giro->getTable(), row, column(giro, FF_TransactionTable::COLUMN_COUNTER_ACCOUNT), "Expenses/Rent"));
  be::TransactionPtr t = stored(lunch);
  ASSERT_TRUE(t);
  EXPECT_STREQ("Lunch", BE_Transaction_GetMemo(t.get()));
  EXPECT_EQ(ids_["Rent"], BE_Split_GetAccountId(BE_Transaction_GetCounterSplit(t.get(), ids_["Giro"])));
  EXPECT_EQ(reads, giro->getBookReads());  // the page kept its rows
  EXPECT_TRUE(food->isReloadPending());
  EXPECT_EQ("80.00 EUR", balanceShown("Food"));
  EXPECT_EQ("990.25 EUR", balanceShown("Rent"));
}

TEST_F(JournalTest, SplitEditorStoresTheEditedSplits) {
  FF_DialogEntriesScope scope;
  std::string title;
  ffDialogs().editTransaction = [&](FF_App *, FXWindow *, const FXString &t, BE_TRANSACTION *tr) {
    title = t.text();
    typeSplitAmounts(tr);
    return true;
  };
  FM_AccountStmPage *giro = open("Giro");
  ASSERT_NE(nullptr, giro);
  ASSERT_TRUE(journalsteps::chooseOnRow(giro->getTable(), rowOf(giro, threeSplits_), "Split Editor"));
  EXPECT_EQ("Edit Splits", title);
  EXPECT_EQ("240.25 EUR", balanceShown("Food"));
  EXPECT_EQ("830.00 EUR", balanceShown("Rent"));
  EXPECT_EQ(brindortest::valueText("240.25"), storedBalance("Food"));
}

// The picker button in an Account cell of the split editor opens the account selection (the
// cell's edit does not end as the button takes the focus); the account chosen there fills
// the cell and is stored with the transaction.
TEST_F(JournalTest, ThePickerButtonOfAnAccountCellChoosesTheSplitsAccount) {
  FM_AccountStmPage *giro = open("Giro");
  ASSERT_NE(nullptr, giro);
  foxtest::MessageBoxes boxes;
  std::string selectionTitle, cellAfterChoice;
  guitest::laterWithModal<FF_EditTransaction>([&](FF_EditTransaction *d) {
    FF_SplitTable *table = d->getSplitTable();
    int rentRow = -1;
    for (int row = 0; row < table->getNumberOfRows(); row++)
      if (table->getSplit(row) && BE_Split_GetAccountId(table->getSplit(row)) == ids_["Rent"]) rentRow = row;
    ASSERT_GE(rentRow, 0);
    auto *picker = Cells::open<FF_AccountEdit>(table, rentRow, 1);
    ASSERT_NE(nullptr, picker);
    guitest::laterWithModal<FF_SelectAccount>([&](FF_SelectAccount *select) {
      selectionTitle = select->getTitle().text();
      auto *cash = dynamic_cast<FF_AccountTreeItem *>(select->getTree()->findAccountItemById((int)ids_["Cash"]));
      ASSERT_NE(nullptr, cash);
      usersteps::clickRow(select->getTree(), cash, 2);
    });
    guitest::user::click(picker->getSelectButton());
    cellAfterChoice = Cells::cell(table, rentRow, 1);
    usersteps::retype(d->getDateField(), "2026/01/05");  // the fixture's transaction has none
    guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_ACCEPT));
    if (d->shown()) usersteps::cancel(d);
  });
  ASSERT_TRUE(journalsteps::chooseOnRow(giro->getTable(), rowOf(giro, threeSplits_), "Split Editor"));
  for (const auto &box : boxes.boxes()) ADD_FAILURE() << box.title << ": " << box.text;
  EXPECT_EQ("Select an Account", selectionTitle);
  EXPECT_EQ("Assets/Cash", cellAfterChoice);
  be::TransactionPtr t = stored(threeSplits_);
  ASSERT_TRUE(t);
  std::vector<std::pair<uint32_t, std::string>> splits;
  for (const BE_SPLIT *s = BE_Transaction_GetFirstSplit(t.get()); s; s = BE_Split_List_Next(s))
    splits.emplace_back(BE_Split_GetAccountId(s), brindortest::text(BE_Split_GetAmount(s)));
  const std::vector<std::pair<uint32_t, std::string>> expected = {{ids_["Giro"], brindortest::valueText("-100")},
                                                                  {ids_["Food"], brindortest::valueText("60")},
                                                                  {ids_["Cash"], brindortest::valueText("40")}};
  EXPECT_EQ(expected, splits);
}

// Splits in USD on accounts kept in EUR: the book refuses them, and the box says so with the
// engine's words (the split's value, the account, what to do), not with a bare code; the
// input comes back and the book keeps what it had.
TEST_F(JournalTest, ASplitTheBookRefusesIsShownWithTheAccountValueAndWhatToDo) {
  addCurrency("USD");
  FM_AccountStmPage *giro = open("Giro");
  ASSERT_NE(nullptr, giro);
  const std::string shownBefore = balanceShown("Food"), storedBefore = storedBalance("Food");
  foxtest::MessageBoxes boxes;
  guitest::laterWithModal<FF_EditTransaction>([&](FF_EditTransaction *d) {
    FF_SplitTable *table = d->getSplitTable();
    constexpr int kDebit = 2, kCredit = 3;
    for (int row = 0; row < table->getNumberOfRows(); row++) {
      const BE_SPLIT *s = table->getSplit(row);
      if (!s) continue;
      const uint32_t account = BE_Split_GetAccountId(s);
      if (account == ids_["Giro"]) EXPECT_TRUE(Cells::enter(table, row, kCredit, "100 USD"));
      if (account == ids_["Food"]) EXPECT_TRUE(Cells::enter(table, row, kDebit, "60 USD"));
      if (account == ids_["Rent"]) EXPECT_TRUE(Cells::enter(table, row, kDebit, "40 USD"));
    }
    usersteps::retype(d->getDateField(), "2026/01/05");  // the fixture's transaction has none
    guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_ACCEPT));
    // The refused input is offered again.
    guitest::laterWithModal<FF_EditTransaction>([](FF_EditTransaction *again) { usersteps::cancel(again); });
  });
  ASSERT_TRUE(journalsteps::chooseOnRow(giro->getTable(), rowOf(giro, threeSplits_), "Split Editor"));
  ASSERT_EQ(1u, boxes.boxes().size());
  // The reason stands on lines of its own below the step.
  std::string text = boxes.boxes()[0].text;
  EXPECT_EQ(0u, text.find("The original transaction could not be applied:\n")) << text;
  for (char &c : text)
    if (c == '\n') c = ' ';
  EXPECT_NE(std::string::npos, text.find("-100.00 USD")) << text;
  EXPECT_NE(std::string::npos, text.find("\"Assets/Giro\", which is kept in EUR")) << text;
  EXPECT_NE(std::string::npos, text.find("Give the amount in EUR, or choose an account kept in USD.")) << text;
  EXPECT_EQ(std::string::npos, text.find("the request was not valid")) << text;
  EXPECT_EQ(shownBefore, balanceShown("Food"));
  EXPECT_EQ(storedBefore, storedBalance("Food"));
}

// The split editor's store updates the row it touched without reading the journal again: the
// row shows the new memo where it was, or moves to where its new date puts it, and stays the
// selected and current row.
TEST_F(JournalTest, TheSplitEditorUpdatesItsRowAndKeepsTheSelection) {
  FF_DialogEntriesScope scope;
  const char *memo = nullptr;
  const char *day = nullptr;
  ffDialogs().editTransaction = [&](FF_App *, FXWindow *, const FXString &, BE_TRANSACTION *tr) {
    BE_Transaction_SetMemo(tr, memo);
    if (day) BE_Transaction_SetDate(tr, brindortest::date(day).get());
    BE_Transaction_AddRuntimeFlags(tr, BE_TRANSACTION_RTFLAGS_MODIFIED);
    return true;
  };
  FM_AccountStmPage *giro = open("Giro");
  ASSERT_NE(nullptr, giro);
  FF_TransactionTable *table = giro->getTable();
  // Ascending date order: the undated rows first.
  table->setHeaderArrowDir(column(giro, FF_TransactionTable::COLUMN_DATE), 1);
  table->sort();
  const int reads = giro->getBookReads();
  const int first = rowOf(giro, threeSplits_);
  ASSERT_GE(first, 0);
  const struct {
    const char *memo;
    const char *day;
    int row;  // -1: where it was
  } cases[] = {{"Weekly shop", nullptr, -1}, {"Weekly shop, dated", "20260105", 4}};
  for (const auto &c : cases) {
    memo = c.memo;
    day = c.day;
    const int row = rowOf(giro, threeSplits_);
    const FXPoint at = foxtest::cellMiddle(table, row, 1);
    guitest::user::click(table, at.x, at.y);
    ASSERT_TRUE(table->isRowSelected(row));
    ASSERT_TRUE(journalsteps::chooseOnRow(table, row, "Split Editor")) << c.memo;
    const int now = rowOf(giro, threeSplits_);
    EXPECT_EQ(c.row < 0 ? row : c.row, now) << c.memo;
    ASSERT_GE(now, 0);
    EXPECT_STREQ(c.memo, BE_Transaction_GetMemo(table->getTransaction(now)));
    EXPECT_TRUE(table->isRowSelected(now)) << c.memo;
    EXPECT_EQ(now, table->getCurrentRow()) << c.memo;
    for (int other = 0; other < table->getNumberOfRows(); other++)
      EXPECT_TRUE(other == now || !table->isRowSelected(other)) << c.memo << " " << other;
    EXPECT_EQ(5, table->getNumberOfRows());
    EXPECT_EQ(reads, giro->getBookReads()) << c.memo;  // the journal was not read again
    be::TransactionPtr t = stored(threeSplits_);
    ASSERT_TRUE(t);
    EXPECT_STREQ(c.memo, BE_Transaction_GetMemo(t.get()));
  }
  EXPECT_EQ("5 transactions (of 5)", std::string(giro->getCountLabel()->getText().text()));
}

// Moving puts the journal account's splits on the chosen account: both balances follow.
TEST_F(JournalTest, MoveTakesTheSplitsToTheChosenAccount) {
  FF_DialogEntriesScope scope;
  ffDialogs().selectAccount = [&](FF_App *, FXWindow *, const FXString &title, uint32_t *id) {
    EXPECT_EQ("Select Target Account", std::string(title.text()));
    *id = ids_["Cash"];
    return true;
  };
  FM_AccountStmPage *giro = open("Giro");
  ASSERT_NE(nullptr, giro);
  const int reads = giro->getBookReads();
  ASSERT_TRUE(journalsteps::chooseOnRow(giro->getTable(), rowOf(giro, threeSplits_), "Move to Another Account"));
  EXPECT_EQ(brindortest::valueText("1049.75"), storedBalance("Giro"));
  EXPECT_EQ(brindortest::valueText("-120"), storedBalance("Cash"));
  EXPECT_EQ("1049.75 EUR", balanceShown("Giro"));
  EXPECT_EQ(4, giro->getTable()->getNumberOfRows());
  EXPECT_EQ(-1, rowOf(giro, threeSplits_));
  EXPECT_EQ(reads, giro->getBookReads());  // the row went without a read of the journal
  EXPECT_EQ("4 transactions (of 4)", std::string(giro->getCountLabel()->getText().text()));
}

// The picker Move opens shows every account's balance (a branch with those below it) as the
// book holds it; the account double-clicked there takes the splits.
TEST_F(JournalTest, MovesPickerShowsTheBalances) {
  FM_AccountStmPage *giro = open("Giro");
  ASSERT_NE(nullptr, giro);
  std::map<std::string, std::string> picked;
  std::string title;
  guitest::laterWithModal<FF_SelectAccount>([&](FF_SelectAccount *select) {
    title = select->getTitle().text();
    for (FXFoldingItem *i = select->getTree()->getFirstItem(); i; i = FF_GroupTree::nextItem(i))
      picked[i->getText().section('\t', 0).text()] = i->getText().section('\t', 3).text();
    auto *cash = dynamic_cast<FF_AccountTreeItem *>(select->getTree()->findAccountItemById((int)ids_["Cash"]));
    ASSERT_NE(nullptr, cash);
    usersteps::clickRow(select->getTree(), cash, 2);
  });
  const std::string giroBefore = storedBalance("Giro");
  ASSERT_TRUE(journalsteps::chooseOnRow(giro->getTable(), rowOf(giro, threeSplits_), "Move to Another Account"));
  EXPECT_EQ("Select Target Account", title);
  EXPECT_EQ(brindortest::valueText("949.75"), giroBefore);
  // Giro's stored balance, and Assets with Giro and Cash (-20).
  EXPECT_EQ("949.75 EUR", picked["Giro"]);
  EXPECT_EQ("-20.00 EUR", picked["Cash"]);
  EXPECT_EQ("929.75 EUR", picked["Assets"]);
  EXPECT_EQ(brindortest::valueText("-120"), storedBalance("Cash"));
}

// A statement names the transaction: Abort in the conflicts dialog leaves the book as it
// was, Ok removes the transaction record with its splits.
TEST_F(JournalTest, DeleteResolvesConflictsOrLeavesTheBookUnchanged) {
  be::StatementPtr st(BE_Statement_new());
  BE_Statement_SetTransactionId(st.get(), threeSplits_);
  ASSERT_EQ(0, BE_Book_AddStatement(book_.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, st.get(), 1));
  FM_AccountStmPage *giro = open("Giro");
  ASSERT_NE(nullptr, giro);
  const struct {
    FXSelector answer;
    bool deleted;
  } cases[] = {{FXDialogBox::ID_CANCEL, false}, {FXDialogBox::ID_ACCEPT, true}};
  for (const auto &c : cases) {
    const int row = rowOf(giro, threeSplits_);
    ASSERT_GE(row, 0);
    const int reads = giro->getBookReads();
    answerQuestion(FXMessageBox::ID_CLICKED_YES);
    answer([](FXWindow *w) { return guitest::findChild<FF_ConflictWidget>(w) != nullptr; },
           [&c](FXWindow *w) { useractions::press(w, c.answer); });
    ASSERT_TRUE(journalsteps::chooseOnRow(giro->getTable(), row, "Delete Transaction(s)"));
    EXPECT_EQ(c.deleted, !stored(threeSplits_)) << c.deleted;
    EXPECT_EQ(brindortest::valueText(c.deleted ? "1049.75" : "949.75"), storedBalance("Giro")) << c.deleted;
    EXPECT_EQ(c.deleted ? 4 : 5, giro->getTable()->getNumberOfRows()) << c.deleted;
    if (c.deleted) {
      // The row went without a read of the journal; the row now in its place is selected.
      EXPECT_EQ(reads, giro->getBookReads());
      const int selected = std::min(row, giro->getTable()->getNumberOfRows() - 1);
      EXPECT_TRUE(giro->getTable()->isRowSelected(selected));
      EXPECT_EQ(selected, giro->getTable()->getCurrentRow());
    }
  }
  be::SplitListPtr left(BE_Split_List_new());
  const std::string query = "$transactionId==" + std::to_string(threeSplits_);
  ASSERT_EQ(0, BE_Book_QuerySplitList(book_.get(), BE_BOOK_TABLE_TYPE_SPLIT, 0, query.c_str(), left.get()));
  EXPECT_EQ(0u, BE_Split_List_GetCount(left.get()));
}

// A deletion taken back in the Edit Sessions dialog: the row comes back where the Memo order
// puts it, with its several-splits mark, the balances are as before the deletion, and the
// journal is not read again (the rollback names the records it touched).
TEST_F(JournalTest, ARolledBackDeletionBringsItsRowBackWithoutReadingTheJournal) {
  FM_AccountStmPage *giro = open("Giro");
  ASSERT_NE(nullptr, giro);
  FF_TransactionTable *table = giro->getTable();
  FXHeader *header = table->getHeader();
  const int memo = column(giro, FF_TransactionTable::COLUMN_MEMO);
  guitest::user::click(header, header->getItemOffset(memo) + header->getItemSize(memo) / 2, header->getHeight() / 2);
  ASSERT_EQ(1, table->getHeaderArrowDir(memo));
  auto shownIds = [table] {
    std::vector<uint32_t> ids;
    for (int row = 0; row < table->getNumberOfRows(); row++)
      ids.push_back(BE_Transaction_GetId(table->getTransaction(row)));
    return ids;
  };
  const std::vector<uint32_t> before = shownIds();
  const std::string balance = storedBalance("Giro");
  answerQuestion(FXMessageBox::ID_CLICKED_YES);
  ASSERT_TRUE(journalsteps::chooseOnRow(table, rowOf(giro, threeSplits_), "Delete Transaction(s)"));
  ASSERT_FALSE(stored(threeSplits_));
  ASSERT_EQ(before.size() - 1, shownIds().size());
  ASSERT_NE(balance, storedBalance("Giro"));
  ASSERT_EQ(storedBalance("Giro") + " EUR", balanceShown("Giro"));
  const int reads = giro->getBookReads();

  // The newest session, the deletion's, is the one the dialog offers.
  guitest::laterWithModal<FF_SessionDlg>([](FF_SessionDlg *d) {
    guitest::laterWithModal<FXMessageBox>(
        [](FXMessageBox *box) { usersteps::press(box, FXMessageBox::ID_CLICKED_YES); });
    guitest::user::click(usersteps::buttonWithId(d, FF_SessionDlg::ID_ROLLBACK));
    guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_CANCEL));
  });
  ffDialogs().editSessions(window_, "Manage Sessions");
  guitest::flush();

  ASSERT_TRUE(stored(threeSplits_));
  EXPECT_EQ(before, shownIds());
  const int row = rowOf(giro, threeSplits_);
  ASSERT_GE(row, 0);
  EXPECT_NE(0u, BE_Transaction_GetRuntimeFlags(table->getTransaction(row)) & BE_TRANSACTION_RTFLAGS_MULTISPLIT);
  EXPECT_NE(std::string::npos,
            std::string(giro->getCountLabel()->getText().text()).find("(of " + std::to_string(before.size()) + ")"));
  EXPECT_EQ(balance, storedBalance("Giro"));
  EXPECT_EQ(balance + " EUR", balanceShown("Giro"));
  EXPECT_EQ(reads, giro->getBookReads());
}

TEST_F(JournalTest, SimpleEntryStartsFromTheJournalsAccount) {
  FF_DialogEntriesScope scope;
  std::vector<std::pair<uint32_t, uint32_t>> templateSplits;
  std::string title;
  ffDialogs().editSimpleTransactions = [&](FF_App *, FXWindow *, const FXString &t, const BE_TRANSACTION *tmpl) {
    title = t.text();
    for (const BE_SPLIT *s = BE_Transaction_GetFirstSplit(tmpl); s; s = BE_Split_List_Next(s))
      templateSplits.emplace_back(BE_Split_GetAccountId(s), BE_Split_GetCommodityId(s));
    return true;
  };
  FM_AccountStmPage *giro = open("Giro");
  ASSERT_NE(nullptr, giro);
  ASSERT_TRUE(journalsteps::chooseOnRow(giro->getTable(), 0, "Add Transaction(s)"));
  EXPECT_EQ("Enter Transaction(s)", title);
  EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{ids_["Giro"], eurId_}}), templateSplits);
}

// Closing a tab hands its columns to the settings copy: the account's own layout comes back
// when it opens again, and the last one stored serves an account without one.
TEST_F(JournalTest, ReopenedJournalsKeepTheirColumns) {
  FM_AccountStmPage *giro = open("Giro");
  ASSERT_NE(nullptr, giro);
  giro->getTable()->setHeaderSize(1, 222);
  giro->getTable()->setHeaderArrowDir(0, 1);
  closeTab(0);
  EXPECT_EQ(0, tabs()->getJournalCount());
  giro = open("Giro");
  ASSERT_NE(nullptr, giro);
  EXPECT_EQ(222, giro->getTable()->getHeaderSize(1));
  EXPECT_EQ(1, giro->getTable()->getHeaderArrowDir(0));
  FM_AccountStmPage *cash = open("Cash");
  ASSERT_NE(nullptr, cash);
  EXPECT_EQ(222, cash->getTable()->getHeaderSize(1));  // from "last"

  manager_->writeConfig();
  velk::DbNodePtr settings(foxtest::app()->getConfigGroup("modules", "accounts", false, false));
  ASSERT_TRUE(settings);
  EXPECT_EQ((int)ids_["Giro"], VELK_DB_GetIntValue(settings.get(), "openAccounts", 0, 0));
  EXPECT_EQ((int)ids_["Cash"], VELK_DB_GetIntValue(settings.get(), "openAccounts", 1, 0));
  const std::string giroGroup = std::string("splitPage/acc-") + FXStringFormat("%x", ids_["Giro"]).text() + "/columns";
  EXPECT_EQ(222, VELK_DB_GetIntValue(settings.get(), giroGroup.c_str(), 1, 0));
}

// After a close the page the toolkit shows is the one active page, wherever the closed tab
// stood.
TEST_F(JournalTest, ClosingATabLeavesTheShownPageActive) {
  const struct {
    int current;  // journal shown before the close
    int closed;
    int shownAfter;  // tab index afterwards
    std::vector<bool> active;
  } cases[] = {
      {2, 0, 2, {false, true}},  // left of the current one
      {0, 0, 1, {true, false}},  // the current one: its right neighbour
      {2, 2, 2, {false, true}},  // the current last one: its left neighbour
      {0, 2, 1, {true, false}},  // right of the current one
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.current * 10 + c.closed);
    for (const char *name : {"Giro", "Food", "Rent"}) open(name);
    open(c.current == 0 ? "Giro" : c.current == 1 ? "Food" : "Rent");
    closeTab(c.closed);
    EXPECT_EQ(c.shownAfter, tabs()->getTabBook()->getCurrent());
    EXPECT_EQ(c.shownAfter, tabs()->getCurrentIndex());
    EXPECT_EQ(c.active, activeFlags());
    while (tabs()->getJournalCount() > 0) closeTab(0);
  }
}

// An equity account's rows take the colour of their counter account's group.
TEST_F(JournalTest, EquityJournalColoursRowsByTheCounterAccount) {
  addAccount("Opening", BE_AccountType_Equity, 0);
  book("Opening", "Giro", "5");
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_ACCOUNT);
  FM_AccountStmPage *opening = open("Opening");
  ASSERT_NE(nullptr, opening);
  ASSERT_EQ(1, opening->getTable()->getNumberOfRows());
  EXPECT_EQ(foxtest::app()->getAssetColor(), Cells::color(opening->getTable(), 0, 1));
}

// A large journal's tab gives the record pools' empty blocks back once they were kept a while
// for a next large read, and the database the read connections its read in parts opened as it
// closes; a small one's leaves them for the next read. (Builds with AddressSanitizer take the records from the heap: the blocks looked at
// are those of a pool of the test's own, emptied before.)
TEST_F(JournalTest, ClosingALargeJournalGivesTheEmptyBlocksBack) {
  constexpr int kLarge = 8192;  // splits from which the journal is read in parts
  {
    be::EditGuard edit(book_.get(), 1);
    ASSERT_EQ(0, edit.begin());
    for (int i = 0; i < kLarge; i++) {
      be::TransactionPtr t = transactionOf(nullptr, {{"Giro", "-5"}, {"Food", "5"}});
      ASSERT_EQ(0, BE_Book_ApplyTransaction(book_.get(), t.get(), nullptr, 0));
    }
    ASSERT_EQ(0, edit.finish());
  }
  ASSERT_NE(nullptr, open("Cash"));
  FM_AccountStmPage *giro = open("Giro");
  ASSERT_NE(nullptr, giro);
  EXPECT_LT(kLarge, giro->getTable()->getNumberOfRows());
  velk::RoomPool pool(velk::RoomPool::Mode::Blocks);
  std::vector<void *> rooms;
  for (int i = 0; i < 20000; i++) rooms.push_back(pool.allocate(256));
  for (void *room : rooms) pool.release(room);
  const std::size_t held = velk::RoomPool::reservedBytes();
  closeTab(0);  // the cash account's
  EXPECT_EQ(held, velk::RoomPool::reservedBytes());
  closeTab(0);
  EXPECT_EQ(0, tabs()->getJournalCount());
  // Kept a while for the next large read (a journal opened again), then given back.
  EXPECT_EQ(held, velk::RoomPool::reservedBytes());
  EXPECT_TRUE(guitest::user::waitUntil(
      [&] { return velk::RoomPool::reservedBytes() + (std::size_t(4) << 20) <= held; }, kFFMemoryReserveMs + 10000));
  EXPECT_EQ(0, STV_DB_ReleaseMemory(BE_Book_GetDataBase(book_.get())));  // none left open
}

// A journal whose splits cannot be read says so, in a box and in its count line, and shows
// no rows that would pass for an account without bookings.
TEST_F(JournalTest, AJournalThatCannotBeReadSaysSo) {
  FM_AccountStmPage *giro = open("Giro");
  ASSERT_NE(nullptr, giro);
  ASSERT_GT(giro->getTable()->getNumberOfRows(), 0);
  ASSERT_EQ(0, BE_Book_CloseTable(book_.get(), BE_BOOK_TABLE_TYPE_SPLIT, 0));
  {
    foxtest::MessageBoxes boxes;
    giro->reload();
    EXPECT_TRUE(boxes.any("Database Error"));
  }
  EXPECT_EQ(0, giro->getTable()->getNumberOfRows());
  EXPECT_EQ("The journal could not be read.", std::string(giro->getCountLabel()->getText().text()));
  ASSERT_EQ(0, BE_Book_OpenTable(book_.get(), BE_BOOK_TABLE_TYPE_SPLIT, BE_BOOK_FLAGS_READWRITE));
}

// Another program writes while a command's dialog is open, and this program's window gets the
// focus again before the user answers: the focus-in refresh reads the journal anew. The
// command acts on the transaction the user chose; one the other program changed or deleted
// meanwhile is refused in words and left as the other program stored it.
class JournalBesideAnotherProgram : public JournalTest {
protected:
  enum Command { kDelete, kMove, kSplitEditor };
  enum Meanwhile { kOtherTransactionBooked, kChosenChanged, kChosenDeleted };

  void SetUp() override {
    JournalTest::SetUp();
    other_ = openSecondHandle();
    ASSERT_TRUE(other_);
    ffNoteBookState(foxtest::app());
  }
  void TearDown() override {
    if (other_) BE_Book_Close(other_.get(), 0);
    JournalTest::TearDown();
  }
  // What the other program does, then the refresh that the main window's focus-in runs.
  void otherProgram(Meanwhile what) {
    if (what == kOtherTransactionBooked) {
      be::TransactionPtr t = transactionOf("Booked elsewhere", {{"Salary", "-7"}, {"Giro", "7"}});
      EXPECT_EQ(0, BE_Book_ApplyTransaction(other_.get(), t.get(), nullptr, 1));
    } else {
      BE_TRANSACTION *raw = nullptr;
      ASSERT_EQ(0, BE_Book_ReadTransaction(other_.get(), BE_BOOK_TABLE_TYPE_TRANSACTION, threeSplits_, &raw));
      be::TransactionPtr seen(raw);
      ASSERT_EQ(0, BE_Book_ReadTransactionSubObjects(other_.get(), seen.get()));
      be::TransactionPtr changed(BE_Transaction_dup(seen.get()));
      BE_Transaction_SetMemo(changed.get(), "Changed elsewhere");
      BE_Transaction_AddRuntimeFlags(changed.get(), BE_TRANSACTION_RTFLAGS_MODIFIED);
      EXPECT_EQ(
          0, BE_Book_ApplyTransaction(other_.get(), what == kChosenChanged ? changed.get() : nullptr, seen.get(), 1));
    }
    EXPECT_TRUE(ffRefreshIfChangedElsewhere(foxtest::app()));
  }
  // Runs the command on the chosen transaction ("Shopping") with the other program writing
  // while its dialog is open; the split editor's dialog is answered once (typed amounts, Ok)
  // and then cancelled when it comes back.
  void run(Command command, Meanwhile what, foxtest::MessageBoxes &boxes) {
    FF_DialogEntriesScope scope;
    ffDialogs().selectAccount = [&](FF_App *, FXWindow *, const FXString &, uint32_t *id) {
      otherProgram(what);
      *id = ids_["Cash"];
      return true;
    };
    ffDialogs().editTransaction = [&](FF_App *, FXWindow *, const FXString &, BE_TRANSACTION *tr) {
      shownAgain_.push_back(splitAmounts(tr));
      if (shownAgain_.size() > 1) return false;
      otherProgram(what);
      typeSplitAmounts(tr);
      return true;
    };
    boxes.answer("Delete Transactions", FXMessageBox::ID_CLICKED_YES, [this, what] { otherProgram(what); });
    // A store refused over the other program's change: "No" returns to the input.
    boxes.answer("Changed in Another Program", FXMessageBox::ID_CLICKED_NO);
    FM_AccountStmPage *giro = open("Giro");
    ASSERT_NE(nullptr, giro);
    const int row = rowOf(giro, threeSplits_);
    ASSERT_GE(row, 0);
    const char *const entries[] = {"Delete Transaction(s)", "Move to Another Account", "Split Editor"};
    ASSERT_TRUE(journalsteps::chooseOnRow(giro->getTable(), row, entries[command]));
  }
  // The Food amount of a transaction, as shown to the split editor.
  std::string splitAmounts(const BE_TRANSACTION *t) {
    for (const BE_SPLIT *s = BE_Transaction_GetFirstSplit(t); s; s = BE_Split_List_Next(s))
      if (BE_Split_GetAccountId(s) == ids_["Food"]) return brindortest::text(BE_Split_GetAmount(s));
    return "";
  }

  brindortest::Book other_;
  std::vector<std::string> shownAgain_;
};

TEST_F(JournalBesideAnotherProgram, ACommandActsOnTheChosenTransactionOrRefusesInWords) {
  const struct {
    Command command;
    Meanwhile meanwhile;
  } cases[] = {
      {kDelete, kOtherTransactionBooked},      {kDelete, kChosenChanged},      {kDelete, kChosenDeleted},
      {kMove, kOtherTransactionBooked},        {kMove, kChosenChanged},        {kMove, kChosenDeleted},
      {kSplitEditor, kOtherTransactionBooked}, {kSplitEditor, kChosenChanged}, {kSplitEditor, kChosenDeleted},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.command * 10 + c.meanwhile);
    threeSplits_ = bookSplits("Shopping", {{"Giro", "-100"}, {"Food", "60"}, {"Rent", "40"}});
    foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_TRANSACTION);
    shownAgain_.clear();
    foxtest::MessageBoxes boxes;
    run(c.command, c.meanwhile, boxes);
    be::TransactionPtr chosen = stored(threeSplits_);
    if (c.meanwhile == kOtherTransactionBooked) {
      // Acted on the chosen transaction and on no other one.
      EXPECT_FALSE(boxes.any("Error")) << testing::PrintToString(boxes.shown());
      EXPECT_TRUE(stored(twoOnGiro_));
      if (c.command == kDelete) {
        EXPECT_FALSE(chosen);
      } else if (c.command == kMove) {
        ASSERT_TRUE(chosen);
        EXPECT_EQ(ids_["Cash"], foxtest::accountOfSplit(chosen.get(), "-100"));
      } else {
        ASSERT_TRUE(chosen);
        EXPECT_EQ(ids_["Food"], foxtest::accountOfSplit(chosen.get(), "70"));
        EXPECT_EQ(ids_["Rent"], foxtest::accountOfSplit(chosen.get(), "30"));
      }
    } else {
      // Refused, in words; the book keeps what the other program stored.
      const std::string shown = testing::PrintToString(boxes.shown());
      EXPECT_NE(std::string::npos, shown.find("another program")) << shown;
      EXPECT_EQ(c.meanwhile == kChosenDeleted, !chosen);
      if (chosen) {
        EXPECT_STREQ("Changed elsewhere", BE_Transaction_GetMemo(chosen.get()));
        EXPECT_EQ(ids_["Giro"], foxtest::accountOfSplit(chosen.get(), "-100"));
        EXPECT_EQ(ids_["Food"], foxtest::accountOfSplit(chosen.get(), "60"));
      }
      // The split editor comes back with what was typed.
      if (c.command == kSplitEditor) {
        EXPECT_EQ((std::vector<std::string>{brindortest::valueText("60"), brindortest::valueText("70")}), shownAgain_);
      }
    }
  }
}

// Another program changes a transaction's date or memo while the journal shows it, and the
// user then types a memo into its row. The store goes against the version the row showed:
// refused in words, the book keeps the other program's date and memo, and the row keeps what
// was typed (No) or shows the book's version (Yes). A row changed by nobody else is stored.
TEST_F(JournalBesideAnotherProgram, ACellTypedOverAnotherProgramsChangeIsRefusedInWords) {
  const struct {
    bool dateChanged;  // else the memo
    FXuint answer;
  } cases[] = {
      {true, FXMessageBox::ID_CLICKED_NO},
      {false, FXMessageBox::ID_CLICKED_NO},
      {true, FXMessageBox::ID_CLICKED_YES},
  };
  FM_AccountStmPage *giro = open("Giro");
  ASSERT_NE(nullptr, giro);
  const int memoColumn = column(giro, FF_TransactionTable::COLUMN_MEMO);
  velk::DatePtr otherDate(VELK_Date_fromString("20240501"));
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.dateChanged << " " << c.answer);
    threeSplits_ = bookSplits("Shopping", {{"Giro", "-100"}, {"Food", "60"}, {"Rent", "40"}});
    foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_TRANSACTION);  // the journal shows it
    ASSERT_GE(rowOf(giro, threeSplits_), 0);
    // The other program stores its change; this program's window had the focus all along.
    be::TransactionPtr seen = foxtest::storedTransaction(other_.get(), threeSplits_);
    ASSERT_TRUE(seen);
    be::TransactionPtr changed(BE_Transaction_dup(seen.get()));
    if (c.dateChanged)
      BE_Transaction_SetDate(changed.get(), otherDate.get());
    else
      BE_Transaction_SetMemo(changed.get(), "Changed elsewhere");
    BE_Transaction_AddRuntimeFlags(changed.get(), BE_TRANSACTION_RTFLAGS_MODIFIED);
    ASSERT_EQ(0, BE_Book_ApplyTransaction(other_.get(), changed.get(), seen.get(), 1));

    foxtest::MessageBoxes boxes;
    boxes.answer("Changed in Another Program", c.answer);
    ASSERT_TRUE(Cells::enter(giro->getTable(), rowOf(giro, threeSplits_), memoColumn, "Typed here"));
    const std::string shown = testing::PrintToString(boxes.shown());
    EXPECT_NE(std::string::npos, shown.find("another program")) << shown;
    be::TransactionPtr after = stored(threeSplits_);
    ASSERT_TRUE(after);
    EXPECT_STREQ(c.dateChanged ? "Shopping" : "Changed elsewhere", BE_Transaction_GetMemo(after.get()));
    if (c.dateChanged) {
      ASSERT_NE(nullptr, BE_Transaction_GetDate(after.get()));
      EXPECT_EQ(0, VELK_Date_Compare(otherDate.get(), BE_Transaction_GetDate(after.get())));
    }
    const int row = rowOf(giro, threeSplits_);
    ASSERT_GE(row, 0);
    const BE_TRANSACTION *rowShows = giro->getTable()->getTransaction(row);
    if (c.answer == FXMessageBox::ID_CLICKED_NO) {
      EXPECT_STREQ("Typed here", BE_Transaction_GetMemo(rowShows));
      EXPECT_NE(0u, BE_Transaction_GetRuntimeFlags(rowShows) & BE_TRANSACTION_RTFLAGS_MODIFIED);
    } else {
      EXPECT_STREQ(BE_Transaction_GetMemo(after.get()), BE_Transaction_GetMemo(rowShows));
    }
  }
  // The book's version shown again, typed over and stored.
  foxtest::MessageBoxes boxes;
  ASSERT_TRUE(Cells::enter(giro->getTable(), rowOf(giro, threeSplits_), memoColumn, "Typed again"));
  EXPECT_EQ(0u, boxes.boxes().size()) << testing::PrintToString(boxes.shown());
  be::TransactionPtr after = stored(threeSplits_);
  ASSERT_TRUE(after);
  EXPECT_STREQ("Typed again", BE_Transaction_GetMemo(after.get()));
  ASSERT_NE(nullptr, BE_Transaction_GetDate(after.get()));
  EXPECT_EQ(0, VELK_Date_Compare(otherDate.get(), BE_Transaction_GetDate(after.get())));
}

// The same with the other program a process of its own on the book file: it changes the
// date or the memo of the row the journal shows, then the user types a memo into that row.
// This program's store is refused in words, the row keeps what was typed, the book keeps the
// other program's change, and `check` finds the book sound.
TEST_F(JournalTest, ACellTypedOverAnotherProcesssChangeIsRefusedInWords) {
  FM_AccountStmPage *giro = open("Giro");
  ASSERT_NE(nullptr, giro);
  const int memoColumn = column(giro, FF_TransactionTable::COLUMN_MEMO);
  const std::string book = url("book");
  velk::DatePtr otherDate(VELK_Date_fromString("20240501"));
  for (const bool dateChanged : {true, false}) {
    SCOPED_TRACE(dateChanged ? "date" : "memo");
    threeSplits_ = bookSplits("Shopping", {{"Giro", "-100"}, {"Food", "60"}, {"Rent", "40"}});
    foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_TRANSACTION);  // the journal shows it
    ASSERT_GE(rowOf(giro, threeSplits_), 0);
    const testsupport::RunResult other =
        testsupport::run({FOXTEST_OTHER_WRITER, book, "change", std::to_string(threeSplits_),
                          dateChanged ? "date" : "memo", dateChanged ? "20240501" : "Changed elsewhere"});
    ASSERT_EQ(0, other.status) << other.err;

    foxtest::MessageBoxes boxes;
    boxes.answer("Changed in Another Program", FXMessageBox::ID_CLICKED_NO);
    ASSERT_TRUE(Cells::enter(giro->getTable(), rowOf(giro, threeSplits_), memoColumn, "Typed here"));
    const std::string shown = testing::PrintToString(boxes.shown());
    EXPECT_NE(std::string::npos, shown.find("another program")) << shown;
    be::TransactionPtr after = stored(threeSplits_);
    ASSERT_TRUE(after);
    EXPECT_STREQ(dateChanged ? "Shopping" : "Changed elsewhere", BE_Transaction_GetMemo(after.get()));
    if (dateChanged) {
      ASSERT_NE(nullptr, BE_Transaction_GetDate(after.get()));
      EXPECT_EQ(0, VELK_Date_Compare(otherDate.get(), BE_Transaction_GetDate(after.get())));
    }
    const int row = rowOf(giro, threeSplits_);
    ASSERT_GE(row, 0);
    EXPECT_STREQ("Typed here", BE_Transaction_GetMemo(giro->getTable()->getTransaction(row)));
  }
  const testsupport::RunResult check = testsupport::run({testsupport::binPath("brindor-cli"), "check", "-D", book});
  EXPECT_EQ(0, check.status) << check.out << check.err;
}

// A right click opens the journal's menu with its submenus; Escape closes it. The submenus go
// with the menu: none is left to ask the page about its entries once the tab is closed.
TEST_F(JournalTest, TheContextMenuLeavesNothingBehindWhenTheTabCloses) {
  FM_AccountStmPage *giro = open("Giro");
  ASSERT_NE(nullptr, giro);
  window_->resize(1000, 600);
  guitest::flush();
  auto menuPanes = [] {
    int n = 0;
    for (FXWindow *w = foxtest::app()->getRootWindow()->getFirst(); w; w = w->getNext())
      if (dynamic_cast<FXMenuPane *>(w)) n++;
    return n;
  };
  const int panesBefore = menuPanes();
  FF_TransactionTable *table = giro->getTable();
  const FXPoint at = foxtest::cellMiddle(table, 0, 1);
  bool shown = false;
  guitest::laterWithModal<FXMenuPane>([&shown](FXMenuPane *) {
    shown = true;
    guitest::user::key(KEY_Escape);
  });
  guitest::user::rightClick(table, at.x, at.y);
  EXPECT_TRUE(shown);
  EXPECT_EQ(panesBefore, menuPanes());
  // The close box of the journal's tab, clicked.
  auto *item = dynamic_cast<FXTabItem *>(giro->getPrev());
  ASSERT_NE(nullptr, item);
  guitest::user::click(item, item->getWidth() - 6, item->getHeight() / 2);
  EXPECT_EQ(0, tabs()->getJournalCount());
  // Every window is asked for its state, as the toolkit's update pass does.
  foxtest::app()->getRootWindow()->forceRefresh();
  guitest::flush();
}

// A journal tab stays open while the book is closed and another is opened: it shows the new
// book's account of its id (title, heading, rows, count), or closes when that book has none.
TEST_F(JournalTest, AJournalKeptOpenFollowsTheNextBookOrCloses) {
  FM_AccountStmPage *giro = open("Giro");
  ASSERT_NE(nullptr, giro);
  ASSERT_EQ(5, giro->getTable()->getNumberOfRows());
  brindortest::Book first = std::move(book_);
  for (bool hasAccount : {true, false}) {
    SCOPED_TRACE(hasAccount);
    foxtest::app()->signalBookClosing();
    foxtest::app()->signalBookClosed();
    foxtest::app()->setBook(nullptr);
    book_ = createBook("dir://", hasAccount ? "second" : "third", foxtest::allTableTypes());
    // The same steps give the same ids as in the first book.
    ASSERT_EQ(eurId_, addCurrency("EUR"));
    const uint32_t assets = addAccountWith({.name = "Vermoegen", .type = BE_AccountType_Asset, .commodity = eurId_});
    ASSERT_EQ(ids_["Assets"], assets);
    if (hasAccount) {
      ASSERT_EQ(
          ids_["Giro"],
          addAccountWith({.name = "Girokonto", .type = BE_AccountType_Bank, .parent = assets, .commodity = eurId_}));
      ids_["Salary"] = addAccountWith({.name = "Lohn", .type = BE_AccountType_Income, .commodity = eurId_});
      book("Salary", "Giro", "10");
    }
    foxtest::app()->setBook(book_.get());
    foxtest::app()->signalBookOpened(book_.get());
    guitest::flush();
    if (!hasAccount) {
      EXPECT_EQ(0, tabs()->getJournalCount());
      continue;
    }
    ASSERT_EQ(1, tabs()->getJournalCount());
    giro = tabs()->pageAt(0);
    EXPECT_STREQ("Girokonto", dynamic_cast<FXTabItem *>(giro->getPrev())->getText().text());
    EXPECT_EQ("<h2>Vermoegen/Girokonto</h2>", std::string(giro->getHeadingLabel()->getText().text()));
    EXPECT_EQ(1, giro->getTable()->getNumberOfRows());
    EXPECT_NE(std::string::npos, std::string(giro->getCountLabel()->getText().text()).find("(of 1)"));
    foxtest::app()->signalBookClosing();
    EXPECT_EQ(0, giro->getTable()->getNumberOfRows());
    EXPECT_EQ("", std::string(giro->getCountLabel()->getText().text()));
  }
}

}  // namespace

// A rolled-back session that made an account takes the account's journal with it, without a
// word; the journal shown beside it stays and drops the rolled-back booking.
TEST_F(JournalTest, AJournalWhoseAccountARollbackRemovedClosesQuietly) {
  const uint32_t before = BE_Book_GetNewestSessionId(book_.get());
  addAccount("Savings", BE_AccountType_Bank, ids_["Assets"]);
  const uint32_t saved = book("Giro", "Savings", "300");
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_ACCOUNT);
  FM_AccountStmPage *giro = open("Giro");
  ASSERT_NE(nullptr, giro);
  ASSERT_NE(-1, rowOf(giro, saved));
  ASSERT_NE(nullptr, open("Savings"));
  ASSERT_EQ(2, tabs()->getJournalCount());

  foxtest::MessageBoxes boxes;
  // What the Edit Sessions dialog's rollback does: that session and every later one undone.
  ASSERT_EQ(0, STV_DB_UndoSession(BE_Book_GetDataBase(book_.get()), before + 1));
  foxtest::app()->signalTableChanged(0);
  guitest::flush();

  EXPECT_TRUE(boxes.shown().empty()) << testing::PrintToString(boxes.shown());
  ASSERT_EQ(1, tabs()->getJournalCount());
  EXPECT_EQ(giro, tabs()->pageAt(0));
  EXPECT_EQ(1, tabs()->getCurrentIndex());
  EXPECT_TRUE(giro->isActive());
  EXPECT_EQ(-1, rowOf(giro, saved));
}
