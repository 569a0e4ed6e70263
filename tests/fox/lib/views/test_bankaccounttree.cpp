// The bank-account tree: group placement, balance texts and their sort order, and record
// texts shown as they are.
#include <string>
#include <vector>

#include <views/ff_bankaccounttree.h>

#include "icon_spans.h"
#include "window_fixture.h"

namespace {

using brindortest::LogCapture;

// Makes a record that belongs to no group unless an id is given. The currency is left unset here,
// and the test that needs one sets it afterwards.
BE_BANKACCOUNT *bankAccount(uint32_t id, const char *bankName, uint32_t groupId = 0) {
  BE_BANKACCOUNT *ba = BE_BankAccount_new();
  BE_BankAccount_SetId(ba, id);
  BE_BankAccount_SetBankName(ba, bankName);
  BE_BankAccount_SetGroupId(ba, groupId);
  return ba;
}

BE_BANKBALANCE *balance(const char *value, const char *currency = "EUR") {
  BE_BANKBALANCE *b = BE_BankBalance_new();
  BE_BankBalance_SetValue(b, brindortest::value(value).get());
  BE_BankBalance_SetCurrency(b, currency);
  return b;
}

// Reads one tab-separated field from each row in tree order, child rows included, so the result
// shows both the texts and the current sort order.
std::vector<std::string> bankaccounttreeColumn(FXFoldingList *tree, int col) {
  std::vector<std::string> out;
  for (FXFoldingItem *i = tree->getFirstItem(); i; i = FF_GroupTree::nextItem(i))
    out.push_back(i->getText().section('\t', col).text());
  return out;
}

class BankAccountTreeTest : public foxtest::WidgetWindowTest<FF_BankAccountTree> {
protected:
  BankAccountTreeTest() : WidgetWindowTest("bank accounts", 800, 300) {}
};

TEST_F(BankAccountTreeTest, AnAccountWhoseGroupIsMissingGoesToTheRootWithAnErrorLine) {
  BE_GROUP *g = BE_Group_new();
  BE_Group_SetId(g, 5);
  BE_Group_SetName(g, "Family");
  tree_->addGroup(g);
  // Starts before both accounts are added, so the count of one at the end also shows that the
  // account with an existing group logs no error.
  LogCapture log;
  tree_->addBankAccount(bankAccount(1, "In group", 5), nullptr, nullptr);
  // No group 9 was added, so the account still gets a row, but at the top level, where an item's
  // parent is null.
  tree_->addBankAccount(bankAccount(2, "Group deleted", 9), nullptr, nullptr);
  EXPECT_EQ(tree_->findGroupItemById(5), tree_->findBankAccountItemById(1)->getParent());
  EXPECT_EQ(nullptr, tree_->findBankAccountItemById(2)->getParent());
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "Group for bank account not found, reassigning to root"));
}

TEST_F(BankAccountTreeTest, BalanceColumnsSortByValueWithMissingBalancesFirst) {
  // High and Low change places between the two balances: 900 against -12.5 in column 6, -5 against
  // 7 in column 7. A sort that read the wrong balance would therefore give a wrong order.
  tree_->addBankAccount(bankAccount(1, "High"), balance("900"), balance("-5"));
  tree_->addBankAccount(bankAccount(2, "None"), nullptr, nullptr);
  tree_->addBankAccount(bankAccount(3, "Low"), balance("-12.5"), balance("7"));
  EXPECT_EQ((std::vector<std::string>{"900.00 EUR", "", "-12.50 EUR"}), bankaccounttreeColumn(tree_, 6));
  struct Case {
    int col;
    bool up;
    std::vector<std::string> order;
  } cases[] = {
      {6, true, {"None", "Low", "High"}},  {6, false, {"High", "Low", "None"}}, {7, true, {"None", "High", "Low"}},
      {7, false, {"Low", "High", "None"}}, {0, true, {"High", "Low", "None"}},
  };
  // All cases sort the same tree, each starting from the order the previous one left. The last one
  // sorts the names upwards, which is the order the check after the loop relies on.
  for (const auto &c : cases) {
    tree_->sortByColumn(c.col, c.up);
    EXPECT_EQ(c.order, bankaccounttreeColumn(tree_, 0)) << c.col << (c.up ? " up" : " down");
  }
  LogCapture log;
  // A column without a sort rule logs one error and leaves the rows as they were, here High, Low,
  // None from the last case above.
  tree_->sortByColumn(8, true);
  EXPECT_EQ((std::vector<std::string>{"High", "Low", "None"}), bankaccounttreeColumn(tree_, 0));
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "Sort by column 8 (up) not implemented"));
}

// A balance in another currency than the account's (a file of another currency) is not the
// account's balance and is not shown as it; an account without a currency shows any.
TEST_F(BankAccountTreeTest, ABalanceInAnotherCurrencyIsNotShownAsTheAccounts) {
  const struct {
    // The third case shows that upper and lower case make no difference in the comparison, and the
    // fourth has an account without a currency, so the CHF balance is shown.
    const char *accountCurrency, *balanceCurrency, *shown;
  } cases[] = {{"EUR", "EUR", "420.00 EUR"}, {"EUR", "CHF", ""}, {"eur", "EUR", "420.00 EUR"}, {nullptr, "CHF", "420.00 CHF"}};
  uint32_t id = 1;
  std::vector<std::string> expected;
  for (const auto &c : cases) {
    BE_BANKACCOUNT *ba = bankAccount(id++, "Bank");
    BE_BankAccount_SetCurrency(ba, c.accountCurrency);
    // Both balances get the same value and currency, so one expected list serves columns 6 and 7.
    tree_->addBankAccount(ba, balance("420", c.balanceCurrency), balance("420", c.balanceCurrency));
    expected.emplace_back(c.shown);
  }
  EXPECT_EQ(expected, bankaccounttreeColumn(tree_, 6));
  EXPECT_EQ(expected, bankaccounttreeColumn(tree_, 7));
}

// The status column fits to its icons, and a cell too narrow for an icon leaves it out
// instead of drawing it over the next column (the toolkit draws icons through their shape,
// past the cell's clip).
TEST_F(BankAccountTreeTest, StatusIconsFitTheirColumnAndNeverReachBeyondTheirCell) {
  const FF_BankStatusIcons &icons = tree_->getStatusIcons();
  // The icon widths are read through these pointers below, so a missing icon ends the test here.
  ASSERT_NE(nullptr, icons.icon(0, true));
  ASSERT_NE(nullptr, icons.icon(1, true));
  // This item is never added to the tree, so the test has to delete it itself.
  auto *item = new FF_BankAccountTreeItem(bankAccount(1, "Deutsche Kreditbank Berlin"), nullptr, nullptr);
  item->setFlags(FF_BankStatusIcons::FLAG_PAID | FF_BankStatusIcons::FLAG_RETRIEVE);
  EXPECT_EQ(icons.width(), item->getColumnContentWidth(tree_, FF_BankAccountTree::COLUMN_STATUS, "", 0));
  delete item;
  const FXint first = icons.icon(0, true)->getWidth();
  // Widths on both sides of the two limits: the full width holds both icons and one pixel less
  // drops the second; the first icon's own width still holds it and one pixel less draws none.
  const struct {
    FXint width;
    size_t drawn;
  } cases[] = {{icons.width(), 2}, {icons.width() - 1, 1}, {first, 1}, {first - 1, 0}};
  for (const auto &c : cases) {
    guitest::IconSpans dc;
    icons.draw(dc, 100, 0, c.width, 20, FF_BankStatusIcons::FLAG_PAID | FF_BankStatusIcons::FLAG_RETRIEVE);
    EXPECT_EQ(c.drawn, dc.ends.size()) << c.width;
    // Drawing starts at x = 100, so the cell ends at 100 + width, and no recorded icon may end
    // beyond that.
    for (FXint end : dc.ends) EXPECT_LE(end, 100 + c.width) << c.width;
  }
}

TEST_F(BankAccountTreeTest, MarkupInABankTextIsShownAsText) {
  tree_->addBankAccount(bankAccount(1, "<b>Bank</b> & Co"), nullptr, nullptr);
  // The row's text holds the escaped form, with < as &lt; and & as &amp;, so that the markup
  // characters come out as plain characters when the cell is drawn.
  EXPECT_EQ("&lt;b&gt;Bank&lt;/b&gt; &amp; Co", bankaccounttreeColumn(tree_, 0)[0]);
}

TEST_F(BankAccountTreeTest, AccountsAreHandedOutAsPointersCopiesOrReferences) {
  tree_->addBankAccount(bankAccount(1, "A"), nullptr, nullptr);
  tree_->addBankAccount(bankAccount(2, "B"), nullptr, nullptr);
  // Mode 0 gives the tree's own pointers, 1 gives copies and 2 gives the same records with a
  // reference added.
  for (int mode : {0, 1, 2}) {
    BE_BANKACCOUNT_LIST2 *list = BE_BankAccount_List2_new();
    tree_->getBankAccounts(list, mode);
    EXPECT_EQ(2u, BE_BankAccount_List2_GetSize(list));
    BE_BANKACCOUNT_LIST2_ITERATOR *it = BE_BankAccount_List2_First(list);
    BE_BANKACCOUNT *first = BE_BankAccount_List2Iterator_Data(it);
    // The first entry is account 1, as it was added first. Its address differs from the tree's
    // record in mode 1 alone, since a reference leaves the pointer the same.
    EXPECT_EQ(mode == 1, first != tree_->findBankAccountItemById(1)->getBankAccount()) << mode;
    for (BE_BANKACCOUNT *ba = first; ba; ba = BE_BankAccount_List2Iterator_Next(it))
      if (mode != 0) BE_BankAccount_free(ba);
    // The iterator goes before the list it points into.
    BE_BankAccount_List2Iterator_free(it);
    BE_BankAccount_List2_free(list);
  }
}

}  // namespace
