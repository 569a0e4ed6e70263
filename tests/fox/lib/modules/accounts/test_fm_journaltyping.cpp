// The account journal edited as a user edits it, through the X server: a cell's editor
// opened by a double click or by F2, text typed, Return, and the book read back; Escape in
// an editor and in a picker's drop-down; the filter field typed into while an editor is open.
#include "cell_typing.h"
#include "journal_fixture.h"

namespace {

using namespace accountstest;
using brindortest::text;
using foxtest::CellOpening;

// One cell of the journal, the text typed into it, and what the stored transaction then says.
struct JournalCase {
  const char *name;
  int column;
  const char *typed;
  std::string (*stored)(const BE_TRANSACTION *t, uint32_t rentId);
};

std::string memoOf(const BE_TRANSACTION *t, uint32_t) { return text(BE_Transaction_GetMemo(t)); }
std::string dateOf(const BE_TRANSACTION *t, uint32_t) { return text(BE_Transaction_GetDate(t)); }
std::string counterAmountOf(const BE_TRANSACTION *t, uint32_t rentId) {
  for (const BE_SPLIT *s = BE_Transaction_GetFirstSplit(t); s; s = BE_Split_List_Next(s))
    if (BE_Split_GetAccountId(s) == rentId) return text(BE_Split_GetAmount(s));
  return "<no split>";
}
std::string counterAccountOf(const BE_TRANSACTION *t, uint32_t rentId) {
  for (const BE_SPLIT *s = BE_Transaction_GetFirstSplit(t); s; s = BE_Split_List_Next(s))
    if (BE_Split_GetAmount(s) && STV_Value_IsNegative(BE_Split_GetAmount(s)) == 0)
      return BE_Split_GetAccountId(s) == rentId ? "Rent" : std::to_string(BE_Split_GetAccountId(s));
  return "<no split>";
}

const JournalCase kCases[] = {
    {"Memo", FF_TransactionTable::COLUMN_MEMO, "Gehalt Mai", memoOf},
    {"Date", FF_TransactionTable::COLUMN_DATE, "2026/05/14", dateOf},
    {"Withdrawal", FF_TransactionTable::COLUMN_WITHDRAWAL, "750", counterAmountOf},
    {"CounterAccount", FF_TransactionTable::COLUMN_COUNTER_ACCOUNT, "Expenses/Food", counterAccountOf},
};

class JournalTypingTest : public JournalTest,
                          public ::testing::WithParamInterface<std::tuple<JournalCase, CellOpening>> {
protected:
  // The Giro journal and the row of the rent payment (800 from Giro to Rent).
  void SetUp() override {
    JournalTest::SetUp();
    giro = open("Giro");
    ASSERT_NE(nullptr, giro);
    FF_TransactionTable *table = giro->getTable();
    for (int r = 0; r < table->getNumberOfRows(); r++) {
      const BE_SPLIT *counter = BE_Transaction_GetCounterSplit(table->getTransaction(r), ids_["Giro"]);
      if (counter && BE_Split_GetAccountId(counter) == ids_["Rent"]) row = r;
    }
    ASSERT_GE(row, 0);
    rentPayment = BE_Transaction_GetId(table->getTransaction(row));
  }
  FM_AccountStmPage *giro = nullptr;
  int row = -1;
  uint32_t rentPayment = 0;
};

TEST_P(JournalTypingTest, TypedTextIsStored) {
  const auto &[c, how] = GetParam();
  const std::string expected = c.column == FF_TransactionTable::COLUMN_DATE              ? "20260514"
                               : c.column == FF_TransactionTable::COLUMN_WITHDRAWAL      ? brindortest::valueText("750")
                               : c.column == FF_TransactionTable::COLUMN_COUNTER_ACCOUNT ? std::to_string(ids_["Food"])
                                                                                         : c.typed;
  ASSERT_TRUE(foxtest::userEditCell(giro->getTable(), row, column(giro, c.column), how, c.typed));
  be::TransactionPtr t = stored(rentPayment);
  ASSERT_TRUE(t);
  EXPECT_EQ(expected, c.stored(t.get(), ids_["Rent"]));
}

TEST_P(JournalTypingTest, EscapeLeavesTheBookAsItWas) {
  const auto &[c, how] = GetParam();
  be::TransactionPtr before = stored(rentPayment);
  FF_TransactionTable *table = giro->getTable();
  ASSERT_TRUE(foxtest::userOpenCell(table, row, column(giro, c.column), how));
  guitest::user::type(c.typed);
  guitest::user::key(KEY_Escape);
  EXPECT_FALSE(table->isEditing());
  be::TransactionPtr after = stored(rentPayment);
  EXPECT_EQ(c.stored(before.get(), ids_["Rent"]), c.stored(after.get(), ids_["Rent"]));
}

INSTANTIATE_TEST_SUITE_P(Cells, JournalTypingTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::ValuesIn(foxtest::kCellOpenings)),
                         [](const auto &info) {
                           return std::string(std::get<0>(info.param).name) +
                                  foxtest::openingName(std::get<1>(info.param));
                         });

// Escape in the open drop-down of the counter account closes the list only; the editor stays.
TEST_F(JournalTest, EscapeInTheDropDownClosesOnlyTheList) {
  FM_AccountStmPage *giro = open("Giro");
  ASSERT_NE(nullptr, giro);
  FF_TransactionTable *table = giro->getTable();
  ASSERT_TRUE(foxtest::userOpenCell(table, 0, column(giro, FF_TransactionTable::COLUMN_COUNTER_ACCOUNT),
                                    CellOpening::DoubleClick));
  FXPopup *list = foxtest::userOpenDropDown(table);
  ASSERT_NE(nullptr, list);
  guitest::user::key(KEY_Escape);
  EXPECT_FALSE(list->shown());
  EXPECT_TRUE(table->isEditing());
  guitest::user::key(KEY_Escape);
  EXPECT_FALSE(table->isEditing());
}

// The filter field keeps the focus and every letter while an editor of the table was open.
TEST_F(JournalTest, FilterTypedWhileAnEditorIsOpenKeepsTheFocus) {
  FM_AccountStmPage *giro = open("Giro");
  ASSERT_NE(nullptr, giro);
  ASSERT_TRUE(foxtest::userOpenCell(giro->getTable(), 0, column(giro, FF_TransactionTable::COLUMN_MEMO),
                                    CellOpening::DoubleClick));
  FXTextField *filter = giro->getFilterField();
  guitest::user::click(filter);
  guitest::user::type("Shop");
  EXPECT_STREQ("Shop", filter->getText().text());
  EXPECT_TRUE(filter->hasFocus());
  EXPECT_EQ(1, giro->getTable()->getNumberOfRows());
}

}  // namespace
