// The statement table: cell texts and colours per column type, record values escaped, the
// row store and its list modes, sorting by date with undated rows, and the memo and partner
// edits (the date is the bank's and read-only).
#include <string>
#include <vector>

#include <engine/lib/book/be_statement.h>

#include <editors/ff_partneredit.h>
#include <tables/ff_statementtable.h>

#include "table_fixture.h"

namespace {

using brindortest::date;
using brindortest::text;
using brindortest::value;

BE_STATEMENT *statement(uint32_t id, const char *day, const char *amount = nullptr, const char *currency = nullptr) {
  BE_STATEMENT *st = BE_Statement_new();
  BE_Statement_SetId(st, id);
  if (day) BE_Statement_SetDate(st, date(day).get());
  BE_Statement_SetValue(st, value(amount).get());  // NULL: no value
  BE_Statement_SetCurrency(st, currency);
  return st;
}

class StatementTableTest : public tablestest::TableTest {
protected:
  void SetUp() override {
    TableTest::SetUp();
    table = new FF_StatementTable(window, &receiver, 1, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    for (int type = FF_StatementTable::COLUMN_DATE; type < FF_StatementTable::COLUMN_TYPE_COUNT; type++)
      table->addColumn(type, 100);
    show(table);
  }
  // Column index of a type (columns were added in type order).
  static int col(int type) { return type - 1; }
  FF_StatementTable *table = nullptr;
};

TEST_F(StatementTableTest, ColumnsComeOnlyForKnownTypesAndAtMostThirtyOne) {
  EXPECT_EQ(6, table->getNumHeaders());
  EXPECT_STREQ("Partner", table->getHeader()->getItemText(col(FF_StatementTable::COLUMN_PARTNER)).text());
  for (int type : {0, 7, -1}) table->addColumn(type, 50);
  EXPECT_EQ(6, table->getNumHeaders());
  for (int i = 0; i < 40; i++) table->addColumn(FF_StatementTable::COLUMN_MEMO, 20);
  EXPECT_EQ(31, table->getNumHeaders());
  EXPECT_EQ(FF_StatementTable::COLUMN_MEMO, table->getColumnType(30));
  EXPECT_EQ(0, table->getColumnType(31));
  EXPECT_EQ(0, table->getColumnType(32));
}

TEST_F(StatementTableTest, CellsShowEachColumnTypeWithValuesEscaped) {
  BE_STATEMENT *full = statement(1, "20261130", "-12.5", "EUR");
  BE_Statement_SetMemo(full, "Rent <b>&</b>");
  BE_Statement_SetRemoteName(full, "Home\tRentals");
  BE_Statement_SetInfoText(full, "Transfer \"SEPA\"");
  BE_Statement_SetPartnerId(full, ids.garden);
  BE_Statement_SetTransactionId(full, 9);
  table->addStatement(full);
  BE_STATEMENT *plain = statement(2, nullptr, "7", nullptr);
  BE_Statement_SetPurpose(plain, "Invoice 17\nthank you");
  BE_Statement_SetTextKey(plain, 51);
  BE_Statement_SetPartnerId(plain, 999);
  table->addStatement(plain);
  table->addStatement(statement(3, nullptr));

  const struct {
    int row, type;
    const char *text;
  } cases[] = {
      {0, FF_StatementTable::COLUMN_DATE, "2026/11/30"},
      {0, FF_StatementTable::COLUMN_MEMO, "<b>Rent &lt;b&gt;&amp;&lt;/b&gt;</b><br><i>Home Rentals</i><br>"},
      {0, FF_StatementTable::COLUMN_TYPE, "Transfer &quot;SEPA&quot;"},
      {0, FF_StatementTable::COLUMN_AMOUNT, "<right><font color=red>-12.50 EUR</font></right>"},
      {0, FF_StatementTable::COLUMN_PARTNER, "Garden Supplies"},
      {0, FF_StatementTable::COLUMN_FLAGS, "<icons 1>"},
      {1, FF_StatementTable::COLUMN_DATE, ""},
      {1, FF_StatementTable::COLUMN_MEMO, "Invoice 17\nthank you<br>"},
      {1, FF_StatementTable::COLUMN_TYPE, "51"},
      {1, FF_StatementTable::COLUMN_AMOUNT, "<right>7.00</right>"},
      {1, FF_StatementTable::COLUMN_PARTNER, ""},
      {2, FF_StatementTable::COLUMN_MEMO, ""},
      {2, FF_StatementTable::COLUMN_TYPE, ""},
      {2, FF_StatementTable::COLUMN_AMOUNT, ""},
      {3, FF_StatementTable::COLUMN_MEMO, "<null>"},
  };
  for (const auto &c : cases) EXPECT_EQ(c.text, cell(table, c.row, col(c.type))) << c.row << "/" << c.type;
}

TEST_F(StatementTableTest, NewRowsAndMatchBitsChooseTheColour) {
  for (uint32_t id : {90u, 100u, 100u, 101u, 101u}) table->addStatement(statement(id, "20260101"));
  const int memo = col(FF_StatementTable::COLUMN_MEMO);
  table->setLastSeenId(100);
  EXPECT_EQ(FXRGB(255, 244, 164), color(table, 3, memo));
  EXPECT_EQ(FXRGB(255, 234, 84), color(table, 4, memo));
  EXPECT_EQ(table->getCellBackColor(1, memo), color(table, 1, memo));
  table->setLastSeenId(0);
  EXPECT_EQ(table->getCellBackColor(4, memo), color(table, 4, memo));

  table->setMatchColors(true);
  const struct {
    uint32_t bits;
    FXColor color;
  } cases[] = {
      {0, FXRGB(255, 209, 209)}, {0x2, FXRGB(236, 229, 14)}, {0x4, FXRGB(177, 242, 65)}, {0x6, FXRGB(177, 242, 65)}};
  for (const auto &c : cases) {
    BE_Statement_SetRuntimeFlags(table->getStatement(0), c.bits);
    EXPECT_EQ(c.color, color(table, 0, memo)) << c.bits;
  }
  // A new statement is drawn as new whatever its match bits say.
  table->setLastSeenId(100);
  BE_Statement_SetRuntimeFlags(table->getStatement(4), 0x4);
  EXPECT_EQ(FXRGB(255, 234, 84), color(table, 4, memo));
}

TEST_F(StatementTableTest, RowStoreGrowsInStepsAndFreesWhatItCuts) {
  for (uint32_t id = 1; id <= 255; id++) table->addStatement(statement(id, nullptr));
  EXPECT_EQ(256, table->getRowCapacity());
  table->addStatement(statement(256, nullptr));
  EXPECT_EQ(512, table->getRowCapacity());
  EXPECT_EQ(256, table->getNumberOfRows());
  EXPECT_EQ(256u, BE_Statement_GetId(table->getStatement(255)));

  table->clearItems();
  EXPECT_EQ(0, table->getNumberOfRows());
  EXPECT_EQ(6, table->getNumHeaders());  // the columns stay for the next reload
  table->addStatement(statement(1, nullptr));
  table->addStatement(statement(2, nullptr));
  table->setNumberOfRows(5);
  EXPECT_EQ(5, table->getNumberOfRows());
  EXPECT_EQ(nullptr, table->getStatement(3));
  EXPECT_EQ("<null>", cell(table, 4, 0));
  EXPECT_EQ(nullptr, table->getEditor(4, col(FF_StatementTable::COLUMN_MEMO)));
  table->setNumberOfRows(1);
  EXPECT_EQ(1, table->getNumberOfRows());
  EXPECT_EQ(nullptr, table->getStatement(1));

  table->addStatement(statement(2, nullptr));
  table->addStatement(statement(3, nullptr));
  for (int row : {3, -1}) table->removeStatement(row);
  EXPECT_EQ(3, table->getNumberOfRows());
  table->removeStatement(0);
  EXPECT_EQ(2, table->getNumberOfRows());
  EXPECT_EQ(2u, BE_Statement_GetId(table->getStatement(0)));
  EXPECT_EQ(3u, BE_Statement_GetId(table->getStatement(1)));
}

TEST_F(StatementTableTest, ListModesHandOverPointersCopiesOrReferences) {
  be::StatementList2Ptr in(BE_Statement_List2_new());
  brindortest::Statement shared(statement(7, "20260105"));
  BE_Statement_List2_PushBack(in.get(), shared.get());
  table->addStatements(in.get(), 1);  // a copy
  table->addStatements(in.get(), 2);  // the same statement with one more reference
  table->addStatements(in.get(), 0);  // the pointer itself: the table takes the reference
  EXPECT_NE(shared.get(), table->getStatement(0));
  EXPECT_EQ(shared.get(), table->getStatement(1));
  BE_Statement_Attach(shared.get());  // the reference mode 0 handed over

  table->selectRows(0, 2);
  for (int mode : {0, 1, 2}) {
    be::StatementList2Ptr out(BE_Statement_List2_new());
    table->getSelectedStatements(out.get(), mode);
    ASSERT_EQ(3u, BE_Statement_List2_GetSize(out.get()));
    BE_STATEMENT *first = BE_Statement_List2_GetFront(out.get());
    EXPECT_EQ(mode == 1, first != table->getStatement(0)) << mode;
    if (mode != 0)
      ffForEachInList(out.get(), BE_Statement_List2_ForEach, [](BE_STATEMENT *st) { BE_Statement_free(st); });
  }
}

TEST_F(StatementTableTest, OnlyTheDateColumnSortsAndUndatedRowsComeFirst) {
  const char *days[] = {"20260315", nullptr, "20251231", "20260101", nullptr};
  for (uint32_t i = 0; i < 5; i++) table->addStatement(statement(i + 1, days[i]));
  auto order = [&] {
    std::vector<uint32_t> ids;
    for (int r = 0; r < table->getNumberOfRows(); r++) ids.push_back(BE_Statement_GetId(table->getStatement(r)));
    return ids;
  };
  table->sortByColumn(col(FF_StatementTable::COLUMN_DATE), true);
  std::vector<uint32_t> up = order();
  EXPECT_EQ((std::vector<uint32_t>{3, 4, 1}), std::vector<uint32_t>(up.begin() + 2, up.end()));
  EXPECT_EQ(7u, up[0] + up[1]) << "the undated statements 2 and 5 first";
  table->sortByColumn(col(FF_StatementTable::COLUMN_DATE), false);
  std::vector<uint32_t> down = order();
  EXPECT_EQ((std::vector<uint32_t>{1, 4, 3}), std::vector<uint32_t>(down.begin() + 2, down.end()));
  EXPECT_EQ(7u, down[0] + down[1]);
  for (int type : {FF_StatementTable::COLUMN_MEMO, FF_StatementTable::COLUMN_TYPE, FF_StatementTable::COLUMN_AMOUNT}) {
    table->sortByColumn(col(type), true);
    EXPECT_EQ(down, order()) << type;
  }
}

TEST_F(StatementTableTest, MemoEditsAreWrittenMarkedAndReported) {
  table->addStatement(statement(1, "20260101"));
  BE_STATEMENT *st = table->getStatement(0);
  BE_Statement_SetMemo(st, "old");
  const int memo = col(FF_StatementTable::COLUMN_MEMO);
  ASSERT_TRUE(enter(table, 0, memo, "Groceries  <weekly>"));
  EXPECT_EQ("Groceries  <weekly>", text(BE_Statement_GetMemo(st)));
  EXPECT_EQ(BE_STATEMENT_RTFLAGS_MODIFIED, BE_Statement_GetRuntimeFlags(st));
  EXPECT_EQ("<b>Groceries  &lt;weekly&gt;</b><br>", cell(table, 0, memo));
  ASSERT_EQ(1u, receiver.replaced.size());
  EXPECT_EQ(std::make_pair(0, memo), receiver.replaced[0]);

  ASSERT_TRUE(enter(table, 0, memo, ""));
  EXPECT_EQ("<null>", text(BE_Statement_GetMemo(st)));
  EXPECT_EQ(2u, receiver.replaced.size());
}

// A memo of two lines as a bank sends it: Return on the untouched editor keeps it exactly,
// text typed at its end keeps the line break.
TEST_F(StatementTableTest, MemoLinesSurviveTheCellEditor) {
  table->addStatement(statement(1, "20260101"));
  BE_STATEMENT *st = table->getStatement(0);
  BE_Statement_SetMemo(st, "MUELLER\nMiete November");
  const int memo = col(FF_StatementTable::COLUMN_MEMO);
  typeIntoMemoCell(table, 0, memo, "");
  EXPECT_EQ("MUELLER\nMiete November", text(BE_Statement_GetMemo(st)));
  typeIntoMemoCell(table, 0, memo, " 2026");
  EXPECT_EQ("MUELLER\nMiete November 2026", text(BE_Statement_GetMemo(st)));
}

TEST_F(StatementTableTest, DateTypeAmountAndFlagsOfferNoEditor) {
  table->addStatement(statement(1, "20260101", "5", "EUR"));
  for (int type : {FF_StatementTable::COLUMN_DATE, FF_StatementTable::COLUMN_TYPE, FF_StatementTable::COLUMN_AMOUNT,
                   FF_StatementTable::COLUMN_FLAGS})
    EXPECT_FALSE(table->startInput(0, col(type))) << type;
  EXPECT_EQ("20260101", text(BE_Statement_GetDate(table->getStatement(0))));
}

TEST_F(StatementTableTest, PartnerTextMustNameAPartner) {
  table->addStatement(statement(1, "20260101"));
  BE_STATEMENT *st = table->getStatement(0);
  const int partner = col(FF_StatementTable::COLUMN_PARTNER);
  auto *picker = open<FF_PartnerEdit>(table, 0, partner);
  ASSERT_NE(nullptr, picker);
  EXPECT_EQ("", std::string(picker->getText().text()));
  table->cancelInput(false);

  ASSERT_TRUE(enter(table, 0, partner, "gard"));
  EXPECT_EQ(ids.garden, BE_Statement_GetPartnerId(st));
  EXPECT_EQ("Garden Supplies", cell(table, 0, partner));
  BE_Statement_SetRuntimeFlags(st, 0);
  {
    foxtest::MessageBoxes boxes;
    ASSERT_TRUE(enter(table, 0, partner, "Nobody Known"));
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("Input Error", boxes.boxes()[0].title);
    EXPECT_EQ("The input does not reference a known partner.", boxes.boxes()[0].text);
  }
  EXPECT_EQ(ids.garden, BE_Statement_GetPartnerId(st));
  EXPECT_EQ(0u, BE_Statement_GetRuntimeFlags(st));

  ASSERT_TRUE(enter(table, 0, partner, "   "));
  EXPECT_EQ(0u, BE_Statement_GetPartnerId(st));
  EXPECT_EQ(BE_STATEMENT_RTFLAGS_MODIFIED, BE_Statement_GetRuntimeFlags(st));
}

}  // namespace
