// The statement table: cell texts and colours per column type, record values escaped, sorting
// by date with undated rows, and the memo edit (the date is the bank's and read-only). The row
// store, list modes, memo lines and partner cell are tested with the other tables in
// test_recordtables.cpp.
#include <string>
#include <vector>

#include <engine/lib/book/be_statement.h>

#include <tables/ff_statementtable.h>

#include "table_fixture.h"

namespace {

using brindortest::date;
using brindortest::text;
using brindortest::value;

// Builds a record that nothing here frees: each test passes it straight to addStatement and from
// then on reaches it through the table. A null day skips the date call, so the record stays
// undated, as row 1 of the cell test relies on for its empty date cell.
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
  // The base SetUp has to run first, as it prepares the window_ the table is created in; the table
  // is shown only once its columns exist.
  void SetUp() override {
    TableTest::SetUp();
    table = new FF_StatementTable(window_, &receiver, 1, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    // Adding the types in ascending order without gaps is what lets col() map a type to its index
    // by subtracting 1; a skipped or reordered type would point the tests at the wrong cells.
    for (int type = FF_StatementTable::COLUMN_DATE; type < FF_StatementTable::COLUMN_TYPE_COUNT; type++)
      table->addColumn(type, 100);
    show(table);
  }
  // Column index of a type (columns were added in type order).
  static int col(int type) { return type - 1; }
  FF_StatementTable *table = nullptr;
};

// (What every record table shares is tested over all four in test_recordtables.cpp.)
TEST_F(StatementTableTest, HeadersNameTheColumnTypes) {
  EXPECT_EQ(6, table->getNumHeaders());
  EXPECT_STREQ("Partner", table->getHeader()->getItemText(col(FF_StatementTable::COLUMN_PARTNER)).text());
}

TEST_F(StatementTableTest, CellsShowEachColumnTypeWithValuesEscaped) {
  BE_STATEMENT *full = statement(1, "20261130", "-12.5", "EUR");
  BE_Statement_SetMemo(full, "Rent <b>&</b>");
  // The tab is there to be replaced: the memo cell is expected to show a space in its place.
  BE_Statement_SetRemoteName(full, "Home\tRentals");
  BE_Statement_SetInfoText(full, "Transfer \"SEPA\"");
  BE_Statement_SetPartnerId(full, ids.garden);
  BE_Statement_SetTransactionId(full, 9);
  table->addStatement(full);
  BE_STATEMENT *plain = statement(2, nullptr, "7", nullptr);
  // With no memo set, the memo cell falls back to the purpose, without bold and with its line
  // break kept. Likewise the text key 51 stands in for the missing info text.
  BE_Statement_SetPurpose(plain, "Invoice 17\nthank you");
  BE_Statement_SetTextKey(plain, 51);
  // An id expected to match no partner, so the cell must stay empty instead of showing the number.
  BE_Statement_SetPartnerId(plain, 999);
  table->addStatement(plain);
  table->addStatement(statement(3, nullptr));

  // Row 3 lies past the three added rows and must read as "<null>", unlike the empty cells of the
  // bare record in row 2.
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
  // Ids 100 and 101 each take two neighbouring rows. With 100 as the last seen id only rows 3 and
  // 4 count as new, and being an odd and an even row they get different shades; row 1, equal to
  // the limit, keeps its normal background.
  for (uint32_t id : {90u, 100u, 100u, 101u, 101u}) table->addStatement(statement(id, "20260101"));
  const int memo = col(FF_StatementTable::COLUMN_MEMO);
  table->setLastSeenId(100);
  EXPECT_EQ(FXRGB(255, 244, 164), color(table, 3, memo));
  EXPECT_EQ(FXRGB(255, 234, 84), color(table, 4, memo));
  EXPECT_EQ(table->getCellBackColor(1, memo), color(table, 1, memo));
  // Zero switches the marking of new rows off; otherwise id 101, being greater than 0, would still
  // be coloured.
  table->setLastSeenId(0);
  EXPECT_EQ(table->getCellBackColor(4, memo), color(table, 4, memo));

  table->setMatchColors(true);
  const struct {
    uint32_t bits;
    FXColor color;
  } cases[] = {
      {0, FXRGB(255, 209, 209)}, {0x2, FXRGB(236, 229, 14)}, {0x4, FXRGB(177, 242, 65)}, {0x6, FXRGB(177, 242, 65)}};
  // Bits 0x6 set both flags and give the same colour as 0x4 alone, so 0x4 wins over 0x2.
  for (const auto &c : cases) {
    BE_Statement_SetRuntimeFlags(table->getStatement(0), c.bits);
    EXPECT_EQ(c.color, color(table, 0, memo)) << c.bits;
  }
  // A new statement is drawn as new whatever its match bits say.
  table->setLastSeenId(100);
  BE_Statement_SetRuntimeFlags(table->getStatement(4), 0x4);
  EXPECT_EQ(FXRGB(255, 234, 84), color(table, 4, memo));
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
  // The order of the two undated rows between themselves is left open, so only their sum is
  // checked: 2 + 5 = 7.
  EXPECT_EQ(7u, up[0] + up[1]) << "the undated statements 2 and 5 first";
  table->sortByColumn(col(FF_StatementTable::COLUMN_DATE), false);
  std::vector<uint32_t> down = order();
  // Descending order reverses the dated rows only; the undated ones stay in front.
  EXPECT_EQ((std::vector<uint32_t>{1, 4, 3}), std::vector<uint32_t>(down.begin() + 2, down.end()));
  EXPECT_EQ(7u, down[0] + down[1]);
  for (int type : {FF_StatementTable::COLUMN_MEMO, FF_StatementTable::COLUMN_TYPE, FF_StatementTable::COLUMN_AMOUNT}) {
    table->sortByColumn(col(type), true);
    // Compared with the whole previous order, undated rows included, so sorting by these columns
    // must not move a single row.
    EXPECT_EQ(down, order()) << type;
  }
}

TEST_F(StatementTableTest, MemoEditsAreWrittenMarkedAndReported) {
  table->addStatement(statement(1, "20260101"));
  BE_STATEMENT *st = table->getStatement(0);
  // Set directly on the record, not through the cell, so the receiver hears nothing and the first
  // edit below is report number one.
  BE_Statement_SetMemo(st, "old");
  const int memo = col(FF_StatementTable::COLUMN_MEMO);
  // The double space and angle brackets must reach the record as typed; escaping belongs to the
  // displayed cell text only.
  ASSERT_TRUE(enter(table, 0, memo, "Groceries  <weekly>"));
  EXPECT_EQ("Groceries  <weekly>", text(BE_Statement_GetMemo(st)));
  EXPECT_EQ(BE_STATEMENT_RTFLAGS_MODIFIED, BE_Statement_GetRuntimeFlags(st));
  EXPECT_EQ("<b>Groceries  &lt;weekly&gt;</b><br>", cell(table, 0, memo));
  ASSERT_EQ(1u, receiver.replaced.size());
  EXPECT_EQ(std::make_pair(0, memo), receiver.replaced[0]);

  ASSERT_TRUE(enter(table, 0, memo, ""));
  // Clearing the cell leaves the record with no memo at all, not an empty string.
  EXPECT_EQ("<null>", text(BE_Statement_GetMemo(st)));
  EXPECT_EQ(2u, receiver.replaced.size());
}

TEST_F(StatementTableTest, DateTypeAmountAndFlagsOfferNoEditor) {
  table->addStatement(statement(1, "20260101", "5", "EUR"));
  for (int type : {FF_StatementTable::COLUMN_DATE, FF_StatementTable::COLUMN_TYPE, FF_StatementTable::COLUMN_AMOUNT,
                   FF_StatementTable::COLUMN_FLAGS})
    EXPECT_FALSE(table->startInput(0, col(type))) << type;
  EXPECT_EQ("20260101", text(BE_Statement_GetDate(table->getStatement(0))));
}

}  // namespace
