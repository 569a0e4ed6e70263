// The cell tree of bank accounts: the cells of the chosen column types, amount cells with
// their colours and numeric order, status flags, and group placement.
#include <functional>
#include <string>
#include <vector>

#include <strovia/value.h>

#include <views/ff_bankaccounttree2.h>
#include <views/ff_valuecolumn.h>

#include "window_fixture.h"

namespace {

using brindortest::LogCapture;

// Runs FF_BankAccountTree2 and its cell classes and compares what the cells hold or draw with
// fixed expectations. The fixture makes a fresh tree, account list and group tree per test;
// account() builds a record and leaves it with accounts_, while the tree is handed a bare pointer
// to it. The tests add columns first and rows after them, then read the results back with
// cellText() or the tree's look-ups. Group rows have to be in place before the accounts that
// belong under them. Amount and flag cells are also built on their own, to check text, colour and
// pixels without a row.
constexpr FXuint kValueOpts = FXXBASETREECOLUMN_NUMBER | FF_VALUECOLUMN_GREEN_POSITIVE | FF_VALUECOLUMN_RED_NEGATIVE;

// Callers pass get() of the returned temporary, so the holder is gone at the end of that
// statement; the cell texts and the sort order are read after that.
be::BankBalancePtr heldBalance(const char *value) {
  be::BankBalancePtr b(BE_BankBalance_new());
  BE_BankBalance_SetValue(b.get(), brindortest::value(value).get());
  BE_BankBalance_SetCurrency(b.get(), "EUR");
  return b;
}

// Gives "?" for a missing cell or one that is not a text column, which keeps that case apart from
// a text cell that is merely empty. Amount cells pass the cast too, so their formatted text can be
// read here.
std::string cellText(const FXXBaseTreeItem *item, int col) {
  auto *text = dynamic_cast<const FXXTextColumn *>(item->getColumn(col));
  return text ? text->getText().text() : "?";
}

class BankAccountTree2Test : public foxtest::OwnerWindowTest<> {
protected:
  BankAccountTree2Test() : OwnerWindowTest("bank accounts", 800, 300, foxtest::OWNER_HIDDEN) {}
  void SetUp() override {
    OwnerWindowTest::SetUp();
    // FOX deletes child windows with their parent, so the tree goes with window_ and needs no
    // holder of its own.
    tree_ = new FF_BankAccountTree2(window_, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    accounts_.reset(BE_BankAccount_List_new());
    groups_.reset(BE_Group_Tree_new());
  }
  void TearDown() override {
    accounts_.reset();
    groups_.reset();
    OwnerWindowTest::TearDown();
  }
  // The returned pointer is borrowed: accounts_ holds the record until TearDown, so tests must not
  // free it. A groupId of 0 puts the account at the root without a warning.
  BE_BANKACCOUNT *account(uint32_t id, const char *name, uint32_t groupId = 0) {
    BE_BANKACCOUNT *ba = BE_BankAccount_new();
    BE_BankAccount_SetId(ba, id);
    BE_BankAccount_SetAccountName(ba, name);
    BE_BankAccount_SetGroupId(ba, groupId);
    BE_BankAccount_List_Add(ba, accounts_.get());
    return ba;
  }
  FF_BankAccountTree2 *tree_ = nullptr;
  be::BankAccountListPtr accounts_;
  be::GroupTreePtr groups_;
};

TEST_F(BankAccountTree2Test, CellsFollowTheChosenColumnsAndAbsentBalancesStayEmpty) {
  tree_->addColumn(FF_BankAccountTree2::COLUMN_ACCOUNTNAME, 100);
  tree_->addColumn(FF_BankAccountTree2::COLUMN_BOOKEDBALANCE, 100);
  tree_->addColumn(FF_BankAccountTree2::COLUMN_NOTEDBALANCE, 100);
  tree_->addColumn(FF_BankAccountTree2::COLUMN_FLAGS, 60);
  tree_->addColumn(FF_BankAccountTree2::COLUMN_ID, 40);
  tree_->addColumn(11, 40);  // no such type
  tree_->addColumn("", FF_BankAccountTree2::COLUMN_IBAN, 40);
  tree_->create();
  // Seven addColumn calls leave five headers: the one with type 11 and the one for the IBAN column
  // add nothing. Cell indexes 0 to 4 therefore follow the first five calls.
  ASSERT_EQ(5, tree_->getNumHeaders());
  EXPECT_EQ("Noted Balance", std::string(tree_->getHeaderText(2).text()));
  // The second argument is the booked balance and the third the noted one, so the null leaves cell
  // 1 empty and 12.5 appears as "12.50 EUR" in cell 2.
  FXXBaseTreeItem *item = tree_->addBankAccount(account(7, "Checking"), nullptr, heldBalance("12.5").get());
  EXPECT_EQ("Checking", cellText(item, 0));
  EXPECT_EQ("", cellText(item, 1));
  EXPECT_EQ("12.50 EUR", cellText(item, 2));
  EXPECT_NE(nullptr, dynamic_cast<FF_BankAccountFlagsColumn *>(item->getColumn(3)));
  EXPECT_EQ(7, static_cast<FXXInt64Column *>(item->getColumn(4))->getValue());
  EXPECT_EQ(item, tree_->findBankAccountItemById(7));
}

TEST_F(BankAccountTree2Test, ValueCellsColourBySignAndSortByAmount) {
  // The colour follows the sign of the value, not the text: with FF_VALUECOLUMN_ABS, -5 reads
  // "5.00 EUR" and is still red. Zero is neither positive nor negative and gets no colour of its
  // own, nor does 5 without the colour options; colour is not compared in those cases.
  struct Case {
    const char *value;
    FXuint opts;
    const char *text;
    bool ownColour;
    FXColor colour;
  } cases[] = {
      {"-5", kValueOpts, "-5.00 EUR", true, FXRGB(255, 0, 0)},
      {"5", kValueOpts, "5.00 EUR", true, FXRGB(0, 128, 0)},
      {"0", kValueOpts, "0.00 EUR", false, 0},
      {"-5", kValueOpts | FF_VALUECOLUMN_ABS, "5.00 EUR", true, FXRGB(255, 0, 0)},
      {"5", FXXBASETREECOLUMN_NUMBER, "5.00 EUR", false, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    FF_ValueColumn cell(brindortest::value(c.value).get(), "EUR", c.opts);
    EXPECT_EQ(c.text, std::string(cell.getText().text()));
    EXPECT_EQ(c.ownColour, (cell.getOpts() & FXXBASETREECOLUMN_OWN_COLOR) != 0);
    if (c.ownColour) {
      EXPECT_EQ(c.colour, cell.getTextColor());
    }
  }
  // Without a value the currency alone must not show up either.
  FF_ValueColumn empty(nullptr, "EUR", kValueOpts);
  EXPECT_EQ("", std::string(empty.getText().text()));

  tree_->addColumn(FF_BankAccountTree2::COLUMN_ACCOUNTNAME, 100);
  tree_->addColumn(FF_BankAccountTree2::COLUMN_BOOKEDBALANCE, 100);
  tree_->create();
  tree_->addBankAccount(account(1, "Ten"), heldBalance("10").get(), nullptr);
  tree_->addBankAccount(account(2, "Nine"), heldBalance("9").get(), nullptr);
  tree_->addBankAccount(account(3, "Minus"), heldBalance("-100").get(), nullptr);
  // sortByGuiSettings() takes column and direction from the header arrow, so the arrow has to be
  // set first. By amount the order is -100, 9, 10; a comparison of the texts would put "10.00 EUR"
  // before "9.00 EUR".
  tree_->setHeaderArrowDir(1, TRUE);
  tree_->sortByGuiSettings();
  std::vector<std::string> order;
  for (FXFoldingItem *i = tree_->getFirstItem(); i; i = i->getBelow())
    order.push_back(cellText(static_cast<FXXBaseTreeItem *>(i), 0));
  EXPECT_EQ((std::vector<std::string>{"Minus", "Nine", "Ten"}), order);
}

TEST_F(BankAccountTree2Test, FlagsLiveInTheStatusCellOnly) {
  tree_->addColumn(FF_BankAccountTree2::COLUMN_FLAGS, 60);
  tree_->create();
  FXXBaseTreeItem *item = tree_->addBankAccount(account(1, "A"), nullptr, nullptr);
  tree_->setItemFlags(item, 3);
  EXPECT_EQ(3, tree_->getItemFlags(item));
  // Flags are combined as bits: 3 without 1 leaves 2, and adding 1 again gives 3.
  tree_->subItemFlags(item, 1);
  EXPECT_EQ(2, tree_->getItemFlags(item));
  tree_->addItemFlags(item, 1);
  EXPECT_EQ(3, tree_->getItemFlags(item));

  FF_BankAccountTree2 plain(window_);
  plain.addColumn(FF_BankAccountTree2::COLUMN_ACCOUNTNAME, 60);
  FXXBaseTreeItem *other = plain.addBankAccount(account(2, "B"), nullptr, nullptr);
  plain.setItemFlags(other, 3);  // no status cell: nothing happens
  EXPECT_EQ(0, plain.getItemFlags(other));
}

// Bit 0 chooses "paid_full" over a blank icon at the cell's left edge, bit 1 "retrieve" over a
// blank 4 pixels right of it; the cell is as high as the highest icon and 4 pixels.
TEST_F(BankAccountTree2Test, FlagBitsChooseTheStatusIcons) {
  FF_App *app = foxtest::app();
  FXIcon *paid = app->getIcon("paid_full"), *retrieve = app->getIcon("retrieve"), *blank = app->getIcon("empty16x16");
  ASSERT_TRUE(paid && retrieve && blank);
  tree_->create();
  const FXint w = 60, h = 30;
  // The pixels of a w by h picture on white after draw ran on it.
  auto picture = [&](const std::function<void(FXDC &)> &draw) {
    // IMAGE_KEEP keeps the pixel buffer on the client side, which getPixel() needs after create().
    FXImage img(app, nullptr, IMAGE_KEEP, w, h);
    img.create();
    {
      // The inner block ends the drawing context before restore() copies the drawn pixels back
      // into the image's buffer.
      FXDCWindow dc(&img);
      dc.setForeground(FXRGB(255, 255, 255));
      dc.fillRectangle(0, 0, w, h);
      draw(dc);
    }
    img.restore();
    std::vector<FXColor> pixels;
    for (FXint y = 0; y < h; y++)
      for (FXint x = 0; x < w; x++) pixels.push_back(img.getPixel(x, y));
    return pixels;
  };
  const struct {
    int flags;
    FXIcon *first, *second;
  } cases[] = {{0, blank, blank}, {1, paid, blank}, {2, blank, retrieve}, {3, paid, retrieve}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.flags);
    FF_BankAccountFlagsColumn cell(c.flags, FXXBASETREECOLUMN_TEXT);
    cell.layoutForWidth(tree_, w);
    EXPECT_EQ(FXMAX(FXMAX(paid->getHeight(), retrieve->getHeight()), blank->getHeight()) + 4, cell.getHeight());
    // The cell gets x = 2 and the full height of 30, so icons are centred vertically. With 16 by
    // 16 icons the first would be at (2, 7) and the second at (2 + 16 + 4, 7) = (22, 7).
    const auto drawn = picture([&](FXDC &dc) { cell.draw(tree_, nullptr, dc, 2, 0, w - 2, h); });
    const auto expected = picture([&](FXDC &dc) {
      dc.drawIcon(c.first, 2, (h - c.first->getHeight()) / 2);
      dc.drawIcon(c.second, 2 + c.first->getWidth() + 4, (h - c.second->getHeight()) / 2);
    });
    EXPECT_TRUE(drawn == expected);
  }
  // Two different bits give two different pictures.
  FF_BankAccountFlagsColumn one(1, FXXBASETREECOLUMN_TEXT), two(2, FXXBASETREECOLUMN_TEXT);
  // The loop above would pass even if both icon names gave the same picture; this comparison rules
  // that out.
  EXPECT_FALSE(picture([&](FXDC &dc) { one.draw(tree_, nullptr, dc, 0, 0, w, h); }) ==
               picture([&](FXDC &dc) { two.draw(tree_, nullptr, dc, 0, 0, w, h); }));
}

TEST_F(BankAccountTree2Test, AccountsGoUnderTheirGroupOrToTheRootWithAWarning) {
  BE_GROUP *family = BE_Group_new();
  BE_Group_SetId(family, 5);
  BE_Group_SetName(family, "Family");
  BE_Group_Tree_Add(groups_.get(), family);
  BE_GROUP *kids = BE_Group_new();
  BE_Group_SetId(kids, 6);
  BE_Group_SetParentId(kids, 5);
  BE_Group_SetName(kids, "Kids");
  BE_Group_Tree_AddChild(family, kids);
  tree_->addColumn(FF_BankAccountTree2::COLUMN_ACCOUNTNAME, 100);
  tree_->create();
  // Group rows go in before the accounts, because an account whose group row is not found lands at
  // the root.
  tree_->addGroupTree(groups_.get(), 0);
  LogCapture log;
  tree_->addBankAccount(account(1, "Pocket", 6), nullptr, nullptr);
  // No group has id 9, so this account causes the single warning counted below; "Pocket" finds
  // group 6 and logs none.
  tree_->addBankAccount(account(2, "Orphan", 9), nullptr, nullptr);
  EXPECT_EQ(tree_->findGroupItemById(6), tree_->findBankAccountItemById(1)->getParent());
  EXPECT_EQ(tree_->findGroupItemById(5), tree_->findGroupItemById(6)->getParent());
  EXPECT_EQ(nullptr, tree_->findBankAccountItemById(2)->getParent());
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Warning, "Group for bank account not found, reassigning to root"));

  // The current account is the nearest account row at or above the current item; a group
  // item is no account.
  tree_->setCurrentItem(tree_->findBankAccountItemById(1));
  EXPECT_STREQ("Pocket", BE_BankAccount_GetAccountName(tree_->getCurrentBankAccount()));
  // Above "Kids" there is just "Family", again a group, so the search for an account ends with
  // null although "Pocket" sits below.
  tree_->setCurrentItem(tree_->findGroupItemById(6));
  EXPECT_EQ(nullptr, tree_->getCurrentBankAccount());
  EXPECT_STREQ("Kids", BE_Group_GetName(tree_->getCurrentGroup()));
  tree_->selectBankAccount(2, TRUE);
  EXPECT_STREQ("Orphan", BE_BankAccount_GetAccountName(tree_->getFirstSelectedBankAccount()));
}

}  // namespace
