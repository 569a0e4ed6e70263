// The split table: cell texts of memo, account and the three amount columns, the amount
// edits with their signs and the commodity an amount takes (named, else the account's in the
// Amount column), the account edit refusing unknown paths, match colours and the order of the
// rows. The row store and list modes are tested with the other tables in test_recordtables.cpp.
#include <string>
#include <vector>

#include <widgora/comboedit.h>

#include <editors/ff_accountedit.h>
#include <tables/ff_splittable.h>

#include "table_fixture.h"

namespace {

using brindortest::LogCapture;
using brindortest::text;
using brindortest::value;
using brindortest::valueText;

BE_SPLIT *split(uint32_t account, const char *amount, uint32_t commodity, const char *memo = nullptr) {
  BE_SPLIT *s = BE_Split_new();
  BE_Split_SetAccountId(s, account);
  BE_Split_SetAmount(s, value(amount).get());  // NULL: no amount
  BE_Split_SetCommodityId(s, commodity);
  BE_Split_SetMemo(s, memo);
  return s;
}

class SplitTableTest : public tablestest::TableTest {
protected:
  void SetUp() override {
    TableTest::SetUp();
    table = new FF_SplitTable(window_, &receiver, 1, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    for (int type = FF_SplitTable::COLUMN_MEMO; type < FF_SplitTable::COLUMN_TYPE_COUNT; type++)
      table->addColumn(type, 120);
    show(table);
  }
  static int col(int type) { return type - 1; }
  FF_SplitTable *table = nullptr;
};

TEST_F(SplitTableTest, CellsShowMemoAccountAndAmountsBySign) {
  table->addSplit(split(ids.food, "-5", ids.eur, "Lunch <with> \"team\""));
  table->addSplit(split(ids.bank, "0", ids.usd, ""));
  table->addSplit(split(999, nullptr, 0));
  const struct {
    int row, type;
    const char *text;
  } cases[] = {
      {0, FF_SplitTable::COLUMN_MEMO, "<b>Lunch &lt;with&gt; &quot;team&quot;</b><br>"},
      {0, FF_SplitTable::COLUMN_ACCOUNT, "Expenses/Food"},
      {0, FF_SplitTable::COLUMN_AMOUNT, "<right><font color=red>-5.00 €</font></right>"},
      {0, FF_SplitTable::COLUMN_CREDIT_AMOUNT, "<right>5.00 €</right>"},
      {0, FF_SplitTable::COLUMN_DEBIT_AMOUNT, ""},
      {1, FF_SplitTable::COLUMN_MEMO, ""},
      {1, FF_SplitTable::COLUMN_AMOUNT, "<right>0.00 $</right>"},
      {1, FF_SplitTable::COLUMN_CREDIT_AMOUNT, ""},
      {1, FF_SplitTable::COLUMN_DEBIT_AMOUNT, "<right>0.00 $</right>"},
      {2, FF_SplitTable::COLUMN_ACCOUNT, ""},
      {2, FF_SplitTable::COLUMN_AMOUNT, ""},
      {2, FF_SplitTable::COLUMN_DEBIT_AMOUNT, ""},
      {3, FF_SplitTable::COLUMN_MEMO, "<null>"},
  };
  for (const auto &c : cases) EXPECT_EQ(c.text, cell(table, c.row, col(c.type))) << c.row << "/" << c.type;

  table->setMatchColors(true);
  BE_Split_SetRuntimeFlags(table->getSplit(0), BE_SPLIT_RTFLAGS_ASSIGN_GUESSED);
  EXPECT_EQ(FXRGB(236, 229, 14), color(table, 0, 0));
  EXPECT_EQ(FXRGB(255, 209, 209), color(table, 1, 0));
}

TEST_F(SplitTableTest, AmountsTakeTheirSignAndCommodity) {
  // An account known only by its secondary commodity.
  be::AccountPtr travel(BE_Account_new());
  BE_Account_SetName(travel.get(), "Travel");
  BE_Account_SetSecondaryCommodityId(travel.get(), ids.chf);
  ASSERT_EQ(0, BE_Book_AddAccount(book(), BE_BOOK_TABLE_TYPE_ACCOUNT, travel.get(), 1));
  const struct {
    uint32_t account;
    int type;
    const char *typed, *amount;
    uint32_t commodity;
  } cases[] = {
      {ids.food, FF_SplitTable::COLUMN_CREDIT_AMOUNT, "10", "-10", ids.eur},
      {ids.food, FF_SplitTable::COLUMN_DEBIT_AMOUNT, "10", "10", ids.eur},
      {ids.food, FF_SplitTable::COLUMN_AMOUNT, "25", "25", ids.usd},
      {BE_Account_GetId(travel.get()), FF_SplitTable::COLUMN_AMOUNT, "-3,5", "-3.5", ids.chf},
      {ids.cash, FF_SplitTable::COLUMN_AMOUNT, "4", "4", ids.eur},
      {ids.food, FF_SplitTable::COLUMN_DEBIT_AMOUNT, "7 CHF", "7", ids.chf},
      {ids.food, FF_SplitTable::COLUMN_CREDIT_AMOUNT, "$ 2", "-2", ids.usd},
  };
  for (const auto &c : cases) {
    table->clearItems();
    table->addSplit(split(c.account, "1", ids.eur));
    ASSERT_TRUE(enter(table, 0, col(c.type), c.typed)) << c.typed;
    BE_SPLIT *s = table->getSplit(0);
    EXPECT_EQ(valueText(c.amount), text(BE_Split_GetAmount(s))) << c.typed;
    EXPECT_EQ(c.commodity, BE_Split_GetCommodityId(s)) << c.typed;
    EXPECT_EQ(BE_SPLIT_RTFLAGS_MODIFIED, BE_Split_GetRuntimeFlags(s));
  }
  LogCapture log;
  for (const char *typed : {"", "ten"}) ASSERT_TRUE(enter(table, 0, col(FF_SplitTable::COLUMN_AMOUNT), typed));
  EXPECT_EQ(valueText("-2"), text(BE_Split_GetAmount(table->getSplit(0))));
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Debug, "Bad strng [ten] (no amount)"));
  // The editors show what the cell shows.
  auto *field = open<FXTextField>(table, 0, col(FF_SplitTable::COLUMN_CREDIT_AMOUNT));
  ASSERT_NE(nullptr, field);
  EXPECT_EQ("2.00 $", std::string(field->getText().text()));
  table->cancelInput(false);
  field = open<FXTextField>(table, 0, col(FF_SplitTable::COLUMN_DEBIT_AMOUNT));
  ASSERT_NE(nullptr, field);
  EXPECT_EQ("", std::string(field->getText().text()));
  table->cancelInput(false);
}

// The account text names one account: its whole path ignoring case, the name of one account,
// or a prefix of one path only; a prefix of several is refused, and the refused text comes back
// in the cell, where Escape drops it.
TEST_F(SplitTableTest, AccountMustNameOneAccountAndMemoMayBeCleared) {
  table->addSplit(split(ids.food, "1", ids.eur, "note"));
  BE_SPLIT *s = table->getSplit(0);
  ASSERT_TRUE(enter(table, 0, col(FF_SplitTable::COLUMN_ACCOUNT), "income/salary"));
  EXPECT_EQ(ids.salary, BE_Split_GetAccountId(s));
  BE_Split_SetRuntimeFlags(s, 0);
  {
    foxtest::MessageBoxes boxes;
    ASSERT_TRUE(openCell(table, 0, col(FF_SplitTable::COLUMN_ACCOUNT)));
    usersteps::retype(table->getCurrentEditor(), "Inc");  // Income, Income/Salary
    guitest::user::key(KEY_Delete);
    guitest::user::key(KEY_Return);
    ASSERT_TRUE(guitest::user::waitUntil([this] { return table->isEditing(); }, 5000));
    EXPECT_EQ("Inc", std::string(dynamic_cast<FF_AccountEdit *>(table->getCurrentEditor())->getText().text()));
    guitest::user::key(KEY_Escape);
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("Input Error", boxes.boxes()[0].title);
    EXPECT_EQ(
        "No account is named \"Inc\": type its path as the list shows it, a name only one account has, or choose the "
        "account with the button.",
        boxes.boxes()[0].text);
  }
  EXPECT_EQ(ids.salary, BE_Split_GetAccountId(s));
  EXPECT_EQ(0u, BE_Split_GetRuntimeFlags(s));
  ASSERT_TRUE(enter(table, 0, col(FF_SplitTable::COLUMN_MEMO), ""));
  EXPECT_EQ("<null>", text(BE_Split_GetMemo(s)));
  EXPECT_EQ(3u, receiver.replaced.size());
}

// (The row store and the list modes are tested with the other tables in test_recordtables.cpp.)
TEST_F(SplitTableTest, NoColumnSortsTheSplits) {
  for (const char *memo : {"a", "b", "c"}) table->addSplit(split(ids.food, "1", ids.eur, memo));
  for (int c = 0; c < 5; c++) table->sortByColumn(c, c % 2 == 0);
  ASSERT_EQ(3, table->getNumberOfRows());
  for (int row = 0; row < 3; row++)
    EXPECT_EQ(std::string(1, char('a' + row)), text(BE_Split_GetMemo(table->getSplit(row))));
}

}  // namespace

namespace {

// The account cell's drop-down list closed by keys: the next click reaches the cell under
// the pointer.
TEST_F(SplitTableTest, AClickAfterTheAccountListClosedByKeysReachesTheTable) {
  struct Closing {
    const char *name;
    std::vector<FXuint> keys;
  };
  for (const Closing &c : {Closing{"Escape", {KEY_Escape}}, Closing{"Down and Return", {KEY_Down, KEY_Return}}}) {
    SCOPED_TRACE(c.name);
    table->addSplit(split(ids.food, "1", ids.eur));
    table->addSplit(split(ids.bank, "-1", ids.eur));
    const int account = col(FF_SplitTable::COLUMN_ACCOUNT), memo = col(FF_SplitTable::COLUMN_MEMO);
    auto x = [&](int column) { return table->getHeader()->getItemOffset(column) + 20; };
    guitest::user::doubleClick(table, x(account), table->rowY(0) + 3);
    auto *picker = dynamic_cast<FF_PickerEdit *>(table->getCurrentEditor());
    ASSERT_NE(nullptr, picker);
    auto *arrow = guitest::findChild<FXMenuButton>(picker->getCombo());
    guitest::user::click(arrow);
    ASSERT_TRUE(picker->getCombo()->isPaneShown());
    for (FXuint k : c.keys) guitest::user::key(k);
    if (table->isEditing()) EXPECT_FALSE(picker->getCombo()->isPaneShown());
    if (table->isEditing()) guitest::user::key(KEY_Escape);  // the editor itself
    guitest::user::doubleClick(table, x(memo), table->rowY(1) + 3);
    EXPECT_TRUE(table->isEditing());
    EXPECT_EQ(1, table->getCurrentRow());
    table->cancelInput(false);
    table->clearItems();
  }
}

}  // namespace
