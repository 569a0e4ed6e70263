// The account tree: rows from a book's accounts with branch balances in the book's
// currency, the header click cycle and its sort order, and left-out subtrees.
#include <string>
#include <vector>

#include <views/ff_accounttree.h>
#include <views/ff_grouptree.h>

#include "window_fixture.h"
#include "user_actions.h"

namespace {

using brindortest::Account;
using brindortest::AccountTree;

// Makes a loose record that the tests then put into an account tree with Tree_Add or AddChild.
// Without a balance text no branch balance is set at all, which is another case than a balance of
// zero, and commodityId then has no effect.
BE_ACCOUNT *account(uint32_t id, uint32_t type, const char *name, const char *code, const char *balance = nullptr,
                    uint32_t commodityId = 0) {
  BE_ACCOUNT *a = BE_Account_new();
  BE_Account_SetId(a, id);
  BE_Account_SetType(a, type);
  BE_Account_SetName(a, name);
  if (code) BE_Account_SetCode(a, code);
  if (balance) {
    BE_ACCOUNTBALANCE *bal = BE_AccountBalance_new();
    BE_AccountBalance_SetValue(bal, brindortest::value(balance).get());
    BE_AccountBalance_SetCommodityId(bal, commodityId);
    BE_Account_SetBranchBalance(a, bal);
  }
  return a;
}

// Walks the rows through FF_GroupTree::nextItem, which also reaches child rows, and cuts one field
// out of each row's tab-separated text. A row without that field gives an empty string, so the
// result has as many entries as the tree has rows.
std::vector<std::string> column(FXFoldingList *tree, int col) {
  std::vector<std::string> out;
  for (FXFoldingItem *i = tree->getFirstItem(); i; i = FF_GroupTree::nextItem(i)) {
    FXString text = i->getText();
    out.push_back(text.section('\t', col).text());
  }
  return out;
}

class AccountTreeTest : public foxtest::OwnerWindowTest<> {
protected:
  AccountTreeTest() : OwnerWindowTest("accounts", 500, 300, foxtest::OWNER_WITH_BOOK | foxtest::OWNER_HIDDEN) {}
  void SetUp() override {
    // The order matters: the currency is added to the book before readCommodities, so that the
    // tree can find it when it formats balances with eurId_.
    OwnerWindowTest::SetUp();
    eurId_ = addCurrency("EUR", "\u20ac");
    tree_ = new FF_AccountTree(window_, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    // A FOX widget has no window of its own on the display until create() has run.
    tree_->create();
    tree_->readCommodities();
  }
  uint32_t eurId_ = 0;
  // A child of window_, which deletes its children as FOX parents do, so the fixture must not
  // delete it.
  FF_AccountTree *tree_ = nullptr;
};

TEST_F(AccountTreeTest, BalancesShowTheBooksCurrencyWithTheSignOfTheAccountGroup) {
  AccountTree accounts(BE_Account_Tree_new());
  BE_Account_Tree_Add(accounts.get(), account(1, 0x60000000, "Salary", nullptr, "100", eurId_));
  BE_Account_Tree_Add(accounts.get(), account(2, 0x20000000, "Loan", nullptr, "-50", eurId_));
  BE_Account_Tree_Add(accounts.get(), account(3, 0x80000000, "Food", nullptr, "20.5", eurId_));
  BE_Account_Tree_Add(accounts.get(), account(4, 0x00000000, "Wallet", nullptr));
  tree_->addAccountTree(accounts.get(), 0);
  // The rows with types 0x60000000 and 0x20000000 show the negated value (100 becomes -100.00, -50
  // becomes 50.00), the one with 0x80000000 keeps its sign, and the account without a balance
  // shows an empty cell instead of 0.00.
  EXPECT_EQ((std::vector<std::string>{"-100.00 \u20ac", "50.00 \u20ac", "20.50 \u20ac", ""}), column(tree_, 3));
}

TEST_F(AccountTreeTest, AddAccountTreeLeavesOutAnExcludedTopAccountWithItsChildren) {
  AccountTree accounts(BE_Account_Tree_new());
  BE_ACCOUNT *expenses = account(1, 0x80000000, "Expenses", nullptr);
  BE_Account_Tree_Add(accounts.get(), expenses);
  BE_Account_Tree_AddChild(expenses, account(2, 0x80000000, "Rent", nullptr));
  BE_Account_Tree_Add(accounts.get(), account(3, 0x60000000, "Income", nullptr));
  // The second argument is the id of the account to leave out. With 1, Expenses goes and takes its
  // child Rent along; with 0, which no account here has as its id, the same records all appear.
  tree_->addAccountTree(accounts.get(), 1);
  EXPECT_EQ((std::vector<std::string>{"Income"}), column(tree_, 0));
  tree_->clearItems();
  tree_->addAccountTree(accounts.get(), 0);
  EXPECT_EQ((std::vector<std::string>{"Expenses", "Rent", "Income"}), column(tree_, 0));
  // Stops the test here if the row is missing, because the next check dereferences it to reach the
  // parent's account.
  ASSERT_NE(nullptr, tree_->findAccountItemById(2));
  EXPECT_EQ(1u, BE_Account_GetId(
                    static_cast<FF_AccountTreeItem *>(tree_->findAccountItemById(2)->getParent())->getAccount()));
}

TEST_F(AccountTreeTest, HeaderClicksCycleUpDownAndNoneAndAMissingCodeSortsFirst) {
  AccountTree accounts(BE_Account_Tree_new());
  BE_Account_Tree_Add(accounts.get(), account(1, 0, "B", "20"));
  BE_Account_Tree_Add(accounts.get(), account(2, 0, "A", nullptr));
  BE_Account_Tree_Add(accounts.get(), account(3, 0, "C", "10"));
  tree_->addAccountTree(accounts.get(), 0);
  // The fixture's window starts hidden, so it is brought on screen before the header is clicked.
  usersteps::bringOnScreen(tree_);
  auto clickHeader = [this](FXint col) {
    FXHeader *header = tree_->getHeader();
    // Aims at the middle of the header cell, away from its edges, where a FOX header takes a drag
    // as a resize.
    guitest::user::click(header, header->getItemOffset(col) + header->getItemSize(col) / 2, header->getHeight() / 2);
  };
  auto clickCode = [&clickHeader] { clickHeader(1); };
  clickCode();
  EXPECT_EQ(TRUE, tree_->getHeaderArrowDir(1));
  // Codes are B=20, A=none, C=10, so ascending order is A, C, B: the missing code comes before 10.
  EXPECT_EQ((std::vector<std::string>{"A", "C", "B"}), column(tree_, 0));
  clickCode();
  EXPECT_EQ(FALSE, tree_->getHeaderArrowDir(1));
  EXPECT_EQ((std::vector<std::string>{"B", "C", "A"}), column(tree_, 0));
  clickCode();
  EXPECT_EQ(MAYBE, tree_->getHeaderArrowDir(1));
  // The third click takes the arrow away but leaves the rows as the descending sort put them. A
  // return to the order of insertion would read B, A, C.
  EXPECT_EQ((std::vector<std::string>{"B", "C", "A"}), column(tree_, 0));
  // The balance column shows an arrow but moves no row.
  clickHeader(3);
  EXPECT_EQ(TRUE, tree_->getHeaderArrowDir(3));
  EXPECT_EQ((std::vector<std::string>{"B", "C", "A"}), column(tree_, 0));
}


// Records where texts are drawn (left edge and width in the list's font).
class TextRecorder : public FXDC {
public:
  explicit TextRecorder(FXApp *app) : FXDC(app) {}
  void drawText(FXint x, FXint, const FXchar *text, FXuint len) override {
    // Keeps the furthest right end of all texts drawn, measured with the font set on this DC, so
    // setFont must come before any drawing.
    right = FXMAX(right, x + getFont()->getTextWidth(text, len));
  }
  // Passes on to the other overload, so that a text is recorded whichever of the two the item
  // calls.
  void drawText(FXint x, FXint y, const FXString &text) override { drawText(x, y, text.text(), text.length()); }
  // Stays at -1 as long as nothing is drawn, which is left of any visible edge and so passes the
  // upper limit in the test below.
  FXint right = -1;
};

// Enough rows for a vertical scroll bar, and lists whose balance column ends at the window's
// right edge, under the bar, or beyond it: the amount ends left of the bar.
TEST_F(AccountTreeTest, BalancesEndLeftOfTheVerticalScrollBar) {
  AccountTree accounts(BE_Account_Tree_new());
  for (uint32_t i = 1; i <= 40; i++)
    BE_Account_Tree_Add(accounts.get(), account(i, 0, "Account", "1000", "1234567.89", eurId_));
  tree_->addAccountTree(accounts.get(), 0);
  // The first three columns take 200 + 70 + 220 = 490, so the balance column runs from 490 to 620.
  // The window widths below put its start out of view (400), its end out of view (560), at the
  // edge (620), just inside it (630) and well inside it (700).
  const FXint widths[] = {200, 70, 220, 130};
  for (FXint i = 0; i < 4; i++) tree_->setHeaderSize(i, widths[i]);
  for (FXint windowWidth : {400, 560, 620, 630, 700}) {
    SCOPED_TRACE(windowWidth);
    window_->resize(windowWidth, 300);
    guitest::showWindow(window_);
    guitest::flush();
    // Without the bar the limit computed next would mean nothing, so the test stops here.
    ASSERT_TRUE(tree_->verticalScrollBar()->shown());
    const FXint visible = tree_->getWidth() - tree_->verticalScrollBar()->getWidth();
    FXHeader *header = tree_->getHeader();
    const FXint left = tree_->getXPosition() + header->getItemOffset(FF_AccountTree::COLUMN_BALANCE);
    FXFoldingItem *item = tree_->getFirstItem();
    const FXString text = item->getText().section('\t', FF_AccountTree::COLUMN_BALANCE);
    TextRecorder dc(guitest::app());
    dc.setFont(tree_->getFont());
    // Calls the cell drawing directly with the recorder in place of a paint event. The cell is
    // inset by 3 on both sides, hence the start at left + 3 and the width less 6.
    static_cast<FF_AccountTreeItem *>(item)->drawColumn(tree_, dc, FF_AccountTree::COLUMN_BALANCE, left + 3, 0,
                                                       header->getItemSize(FF_AccountTree::COLUMN_BALANCE) - 6, 20,
                                                       text.text(), text.length());
    // Some text is demanded if more than 40 pixels of the column are in view. With less, as at
    // window width 400, drawing nothing is accepted too, and just the right limit is checked.
    if (left + 40 < visible) {
      EXPECT_GT(dc.right, left);
      EXPECT_LE(dc.right, visible);
    } else {
      EXPECT_LE(dc.right, visible);  // nothing visible or nothing drawn
    }
  }
}

}  // namespace
