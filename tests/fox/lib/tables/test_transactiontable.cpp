// The transaction table: journal sign rules (debit/credit, deposit/withdrawal with the
// reversed sign of income and liability accounts), amounts editable only for two splits in one
// commodity, the several-splits and several-currencies marks, match, type and new colours,
// sorting with blank and undated rows, and the date, memo and account edits. The row store,
// list modes, memo lines and partner cell are tested with the other tables in
// test_recordtables.cpp.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include <engine/lib/book/be_transaction_fns.h>

#include <editors/ff_valueedit.h>
#include <tables/ff_transactiontable.h>
#include <widgora/comboedit.h>
#include <widgora/tooltip.h>

#include "table_fixture.h"
#include "../dialogs/user_steps.h"

namespace {

using brindortest::date;
using brindortest::LogCapture;
using brindortest::text;
using brindortest::value;
using brindortest::valueText;

struct SplitSpec {
  uint32_t account;
  const char *amount;
  uint32_t commodity;
  uint32_t flags = 0;
};

BE_TRANSACTION *transaction(uint32_t id, const char *day, std::initializer_list<SplitSpec> splits) {
  BE_TRANSACTION *t = BE_Transaction_new();
  BE_Transaction_SetId(t, id);
  if (day) BE_Transaction_SetDate(t, date(day).get());
  for (const SplitSpec &s : splits) {
    BE_SPLIT *split = BE_Split_new();
    BE_Split_SetAccountId(split, s.account);
    BE_Split_SetAmount(split, value(s.amount).get());
    BE_Split_SetCommodityId(split, s.commodity);
    BE_Split_SetRuntimeFlags(split, s.flags);
    BE_Transaction_AddSplit(t, split);
  }
  return t;
}

std::string amountOf(const BE_SPLIT *s) { return text(BE_Split_GetAmount(s)); }

class TransactionTableTest : public tablestest::TableTest {
protected:
  void SetUp() override {
    TableTest::SetUp();
    table = new FF_TransactionTable(window_, &receiver, 1, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    for (int type = FF_TransactionTable::COLUMN_DATE; type < FF_TransactionTable::COLUMN_TYPE_COUNT; type++)
      table->addColumn(type, 80);
    ASSERT_EQ(0, table->readBookData());
    show(table);
  }
  // Column index of a type (3 has no column).
  static int col(int type) { return type < 3 ? type - 1 : type - 2; }
  BE_SPLIT *split(int row, int index) {
    BE_SPLIT *s = BE_Transaction_GetFirstSplit(table->getTransaction(row));
    for (int i = 0; i < index && s; i++) s = BE_Split_List_Next(s);
    return s;
  }
  // The window as wide as the table's columns, so that the last ones (Flags, Partner) are on
  // the screen. A window manager answers the resize in its own time.
  void widenToColumns() {
    const FXint wide = table->getHeader()->getTotalSize() + 40;
    window_->resize(wide, window_->getHeight());
    window_->layout();
    guitest::user::waitUntil([&] { return window_->getWidth() == wide; });
  }
  FF_TransactionTable *table = nullptr;
};

TEST_F(TransactionTableTest, JournalColumnsFollowTheAccountsSign) {
  table->addTransaction(transaction(1, "20260105", {{ids.bank, "-30", ids.eur}, {ids.food, "30", ids.eur}}));
  table->addTransaction(transaction(2, "20260106", {{ids.salary, "-30", ids.eur}, {ids.bank, "30", ids.eur}}));
  table->addTransaction(transaction(3, "20260107", {{ids.card, "-12.5", ids.eur}, {ids.food, "12.5", ids.eur}}));
  const struct {
    uint32_t journal;
    int row, type;
    const char *text;
  } cases[] = {
      {ids.bank, 0, FF_TransactionTable::COLUMN_WITHDRAWAL, "<right>30.00 €</right>"},
      {ids.bank, 0, FF_TransactionTable::COLUMN_DEPOSIT, ""},
      {ids.bank, 0, FF_TransactionTable::COLUMN_CREDIT, "<right>30.00 €</right>"},
      {ids.bank, 0, FF_TransactionTable::COLUMN_DEBIT, ""},
      {ids.bank, 0, FF_TransactionTable::COLUMN_AMOUNT, "<right><font color=red>-30.00 €</font></right>"},
      {ids.bank, 0, FF_TransactionTable::COLUMN_COUNTER_ACCOUNT, "Expenses/Food"},
      {ids.bank, 1, FF_TransactionTable::COLUMN_DEPOSIT, "<right>30.00 €</right>"},
      {ids.bank, 1, FF_TransactionTable::COLUMN_DEBIT, "<right>30.00 €</right>"},
      {ids.bank, 1, FF_TransactionTable::COLUMN_COUNTER_ACCOUNT, "Income/Salary"},
      {ids.salary, 1, FF_TransactionTable::COLUMN_DEPOSIT, "<right>30.00 €</right>"},
      {ids.salary, 1, FF_TransactionTable::COLUMN_WITHDRAWAL, ""},
      {ids.card, 2, FF_TransactionTable::COLUMN_DEPOSIT, "<right>12.50 €</right>"},
      {ids.card, 0, FF_TransactionTable::COLUMN_DEPOSIT, ""},
      {0, 0, FF_TransactionTable::COLUMN_WITHDRAWAL, ""},
      {0, 0, FF_TransactionTable::COLUMN_CREDIT, ""},
      {0, 0, FF_TransactionTable::COLUMN_CREDIT_ACCOUNT, "Assets/Bank"},
      {0, 0, FF_TransactionTable::COLUMN_DEBIT_ACCOUNT, "Expenses/Food"},
      {0, 0, FF_TransactionTable::COLUMN_DATE, "2026/01/05"},
  };
  for (const auto &c : cases) {
    table->setAccountId(c.journal);
    table->releaseAllRowInfos();
    EXPECT_EQ(c.text, cell(table, c.row, col(c.type))) << c.journal << " row " << c.row << " type " << c.type;
  }
}

TEST_F(TransactionTableTest, JournalAmountsAreBookedWithOppositeSigns) {
  const struct {
    uint32_t journal;
    int type;
    const char *typed, *own, *counter;
  } cases[] = {
      {ids.bank, FF_TransactionTable::COLUMN_WITHDRAWAL, "30", "-30", "30"},
      {ids.bank, FF_TransactionTable::COLUMN_DEPOSIT, "30", "30", "-30"},
      {ids.salary, FF_TransactionTable::COLUMN_WITHDRAWAL, "30", "30", "-30"},
      {ids.salary, FF_TransactionTable::COLUMN_DEPOSIT, "30", "-30", "30"},
      {ids.bank, FF_TransactionTable::COLUMN_CREDIT, "30", "-30", "30"},
      {ids.bank, FF_TransactionTable::COLUMN_DEBIT, "12,5", "12.5", "-12.5"},
  };
  for (const auto &c : cases) {
    table->clearItems();
    table->setAccountId(c.journal);
    table->addTransaction(transaction(1, "20260105", {{c.journal, "50", ids.eur}, {ids.food, "-50", ids.eur}}));
    ASSERT_TRUE(enter(table, 0, col(c.type), c.typed)) << c.type;
    EXPECT_EQ(valueText(c.own), amountOf(split(0, 0))) << c.journal << " " << c.type;
    EXPECT_EQ(valueText(c.counter), amountOf(split(0, 1))) << c.journal << " " << c.type;
    EXPECT_EQ(BE_TRANSACTION_RTFLAGS_MODIFIED | BE_TRANSACTION_RTFLAGS_SPLITSMODIFIED,
              BE_Transaction_GetRuntimeFlags(table->getTransaction(0)));
    EXPECT_TRUE(BE_Split_GetRuntimeFlags(split(0, 1)) & BE_SPLIT_RTFLAGS_MODIFIED);
  }
  // The Credit editor shows the negated amount of the own split.
  table->clearItems();
  table->addTransaction(transaction(1, "20260105", {{ids.bank, "50", ids.eur}, {ids.food, "-50", ids.eur}}));
  auto *field = open<FF_ValueEdit>(table, 0, col(FF_TransactionTable::COLUMN_CREDIT));
  ASSERT_NE(nullptr, field);
  EXPECT_EQ("-50.00 €", std::string(field->getText().text()));
  table->cancelInput(false);
  // A named commodity goes to both splits; an unreadable amount changes nothing.
  ASSERT_TRUE(enter(table, 0, col(FF_TransactionTable::COLUMN_DEBIT), "7 USD"));
  EXPECT_EQ(ids.usd, BE_Split_GetCommodityId(split(0, 0)));
  EXPECT_EQ(ids.usd, BE_Split_GetCommodityId(split(0, 1)));
  LogCapture log;
  ASSERT_TRUE(enter(table, 0, col(FF_TransactionTable::COLUMN_DEBIT), "seven"));
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Debug, "Bad amount"));
  EXPECT_EQ(valueText("7"), amountOf(split(0, 0)));
}

TEST_F(TransactionTableTest, AmountsOfMoreSplitsOrCurrenciesAreReadOnly) {
  table->setAccountId(ids.bank);
  table->addTransaction(
      transaction(1, "20260105", {{ids.bank, "-30", ids.eur}, {ids.food, "20", ids.eur}, {ids.cash, "10", ids.eur}}));
  table->addTransaction(transaction(2, "20260105", {{ids.bank, "-30", ids.eur}, {ids.food, "33", ids.usd}}));
  EXPECT_EQ(BE_TRANSACTION_RTFLAGS_MULTISPLIT, BE_Transaction_GetRuntimeFlags(table->getTransaction(0)));
  EXPECT_EQ(BE_TRANSACTION_RTFLAGS_MULTICURRENCY, BE_Transaction_GetRuntimeFlags(table->getTransaction(1)));
  for (int row : {0, 1}) {
    for (int type : {FF_TransactionTable::COLUMN_CREDIT, FF_TransactionTable::COLUMN_DEBIT,
                     FF_TransactionTable::COLUMN_DEPOSIT, FF_TransactionTable::COLUMN_WITHDRAWAL}) {
      EXPECT_FALSE(table->startInput(row, col(type))) << row << " " << type;
      // Nor does a value reaching the table another way change the splits.
      auto *field = new FF_ValueEdit(table, 1);
      field->setText("5");
      FXXTable::ColumnInfo *info = table->getColumnInfo(row, col(type));
      table->setFromEditor(info, field);
      table->releaseColumnInfo(info);
      delete field;
      EXPECT_EQ(valueText("-30"), amountOf(split(row, 0))) << row << " " << type;
    }
  }
  EXPECT_EQ(valueText("10"), amountOf(split(0, 2)));
  EXPECT_EQ(valueText("33"), amountOf(split(1, 1)));
  // The marks follow the splits.
  BE_SPLIT *extra = split(0, 2);
  BE_Split_List_Del(extra);
  BE_Split_free(extra);
  FF_TransactionTable::updateTransactionFlags(table->getTransaction(0));
  EXPECT_EQ(0u, BE_Transaction_GetRuntimeFlags(table->getTransaction(0)));
  EXPECT_TRUE(table->startInput(0, col(FF_TransactionTable::COLUMN_WITHDRAWAL)));
  table->cancelInput(false);
}

TEST_F(TransactionTableTest, FlagsShowOneIconPerMarkAndOpeningBalancesKeepTheirDate) {
  BE_TRANSACTION *opening = transaction(1, "20260101", {{ids.bank, "100", ids.eur}, {ids.card, "-100", ids.eur}});
  BE_Transaction_SetFlags(opening, BE_TRANSACTION_FLAGS_OPENINGBALANCE);
  table->addTransaction(opening);
  EXPECT_EQ("<icons 4>", cell(table, 0, col(FF_TransactionTable::COLUMN_FLAGS)));
  EXPECT_EQ("<icons 1>", cell(table, 0, col(FF_TransactionTable::COLUMN_IMPORT)));
  EXPECT_EQ("", cell(table, 0, col(FF_TransactionTable::COLUMN_DATE)));
  LogCapture log;
  EXPECT_FALSE(table->startInput(0, col(FF_TransactionTable::COLUMN_DATE)));
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Info, "Transaction for opening balance, not allowing editing of date"));
}

// Each flag icon has a tip in words, for the mark set and unset; the tip is of the icon
// under the pointer.
TEST_F(TransactionTableTest, FlagIconsHaveTipsInWords) {
  BE_TRANSACTION *plain = transaction(1, "20260101", {{ids.bank, "100", ids.eur}, {ids.card, "-100", ids.eur}});
  BE_TRANSACTION *marked = transaction(2, "20260102", {{ids.bank, "100", ids.eur}, {ids.card, "-100", ids.eur}});
  BE_Transaction_SetStatementId(marked, 7);
  table->addTransaction(plain);
  table->addTransaction(marked);
  BE_Transaction_SetRuntimeFlags(table->getTransaction(1), BE_TRANSACTION_RTFLAGS_MULTISPLIT |
                                                               BE_TRANSACTION_RTFLAGS_MULTICURRENCY |
                                                               BE_TRANSACTION_RTFLAGS_MODIFIED);
  BE_Transaction_SetRuntimeFlags(table->getTransaction(0), 0);
  // The left edges of the four icons as the cell draws them (2 pixels apart).
  std::vector<FXint> lefts;
  FXint left = 0;
  for (const char *name : {"!multisplit", "!multicurrency", "!new", "!booked_full"}) {
    lefts.push_back(left);
    left += foxtest::app()->getIcon(name)->getWidth() + 2;
  }
  const int flags = col(FF_TransactionTable::COLUMN_FLAGS);
  const struct {
    int row, icon;
    const char *tip;
  } cases[] = {
      {0, 0, "Not split among several accounts"},
      {0, 1, "All amounts in one currency"},
      {0, 2, "Saved in the book"},
      {0, 3, "Not made from a bank statement"},
      {1, 0, "S: split among several accounts"},
      {1, 1, "$: amounts in more than one currency"},
      {1, 2, "N: new or changed, not saved yet"},
      {1, 3, "\u25cf: made from a bank statement"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.tip);
    EXPECT_STREQ(c.tip, table->getCellTip(c.row, flags, lefts[c.icon] + 1).text());
  }
  EXPECT_STREQ("", table->getCellTip(0, flags, left + 40).text()) << "right of the icons";
  EXPECT_STREQ("", table->getCellTip(0, col(FF_TransactionTable::COLUMN_DATE), 1).text()) << "no tip of a date";

  // The pointer resting on an icon shows its tip in the application's tip window, as the user
  // sees it, also when it moves from icon to icon within the cell; elsewhere no tip is shown.
  auto *tip = new FXXToolTip(foxtest::app(), TOOLTIP_PERMANENT);
  tip->create();
  const FXuint pause = foxtest::app()->getTooltipPause();
  foxtest::app()->setTooltipPause(10);
  widenToColumns();
  ASSERT_LT(table->getHeader()->getItemOffset(flags) + left, window_->getWidth());
  auto pointAt = [&](int row, FXint x) { guitest::user::move(table, x, table->rowY(row) + table->rowHeight(row) / 2); };
  auto tipShown = [&] { return tip->shown() ? tip->getText() : FXString("<none>"); };
  const FXint dateX = table->getHeader()->getItemOffset(col(FF_TransactionTable::COLUMN_DATE)) + 4;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.tip);
    // A cell's text starts 3 pixels in; the header's offsets hold the scroll position.
    pointAt(c.row, table->getHeader()->getItemOffset(flags) + 3 + lefts[c.icon] + 2);
    EXPECT_TRUE(guitest::user::waitUntil([&] { return tipShown() == c.tip; })) << "shown: " << tipShown().text();
  }
  const FXint pastIcons = std::min(3 + left + 10, table->getHeader()->getItemSize(flags) - 2);
  ASSERT_GT(pastIcons, 3 + left);
  pointAt(1, table->getHeader()->getItemOffset(flags) + pastIcons);
  EXPECT_TRUE(guitest::user::waitUntil([&] { return !tip->shown(); })) << "right of the icons: " << tipShown().text();
  pointAt(1, table->getHeader()->getItemOffset(flags) + 3 + lefts[2] + 2);
  ASSERT_TRUE(guitest::user::waitUntil([&] { return tip->shown(); }));
  pointAt(1, dateX);
  EXPECT_TRUE(guitest::user::waitUntil([&] { return !tip->shown(); })) << "date: " << tipShown().text();
  foxtest::app()->setTooltipPause(pause);
  delete tip;
}

TEST_F(TransactionTableTest, MatchTypeAndNewColours) {
  const uint32_t guessed = BE_SPLIT_RTFLAGS_ASSIGN_GUESSED, certain = BE_SPLIT_RTFLAGS_ASSIGN_CERTAIN;
  table->addTransaction(
      transaction(1, "20260105", {{ids.bank, "-5", ids.eur, certain}, {ids.food, "5", ids.eur, guessed}}));
  table->addTransaction(transaction(
      2, "20260105", {{ids.bank, "-5", ids.eur, 0}, {ids.food, "5", ids.eur, BE_SPLIT_RTFLAGS_ASSIGN_USER}}));
  table->addTransaction(transaction(3, "20260105", {}));
  table->addTransaction(transaction(
      4, "20260105",
      {{ids.bank, "-5", ids.eur, BE_SPLIT_RTFLAGS_FIXED}, {ids.food, "5", ids.eur, BE_SPLIT_RTFLAGS_ASSIGN_USER}}));
  const int memo = col(FF_TransactionTable::COLUMN_MEMO);
  table->setMatchColors(true);
  EXPECT_EQ(FXRGB(236, 229, 14), color(table, 0, memo));
  EXPECT_EQ(FXRGB(255, 209, 209), color(table, 1, memo));
  EXPECT_EQ(FXRGB(177, 242, 65), color(table, 2, memo));
  // The cell of a fixed split's account keeps the plain colour.
  EXPECT_EQ(table->getCellBackColor(3, col(FF_TransactionTable::COLUMN_CREDIT_ACCOUNT)),
            color(table, 3, col(FF_TransactionTable::COLUMN_CREDIT_ACCOUNT)));
  EXPECT_EQ(FXRGB(255, 209, 209), color(table, 3, memo));
  // Outside a journal the Amount column shows the fixed split.
  EXPECT_EQ("<right><font color=red>-5.00 €</font></right>", cell(table, 3, col(FF_TransactionTable::COLUMN_AMOUNT)));

  table->setMatchColors(false);
  table->setAccountTypeColors(true);
  table->setAccountId(ids.bank);
  auto *app = foxtest::app();
  EXPECT_EQ(app->getAccountTypeColor(BE_AccountType_Expense), color(table, 0, memo));
  table->setLastSeenId(1);
  EXPECT_EQ(FXRGB(255, 244, 164), color(table, 1, memo));
  EXPECT_EQ(app->getAccountTypeColor(BE_AccountType_Expense), color(table, 0, memo));
}

TEST_F(TransactionTableTest, DateSortPutsUndatedAndBlankRowsAtTheEnds) {
  const char *days[] = {"20260301", nullptr, "20250101", "20260115"};
  for (uint32_t i = 0; i < 4; i++) table->addTransaction(transaction(i + 1, days[i], {}));
  BE_TRANSACTION *blank = transaction(5, "20270101", {});
  BE_Transaction_AddRuntimeFlags(blank, BE_TRANSACTION_RTFLAGS_BLANKROW);
  table->addTransaction(blank);
  EXPECT_EQ("", cell(table, 4, col(FF_TransactionTable::COLUMN_DATE)));
  auto order = [&] {
    std::vector<uint32_t> ids;
    for (int r = 0; r < table->getNumberOfRows(); r++) ids.push_back(BE_Transaction_GetId(table->getTransaction(r)));
    return ids;
  };
  table->sortByColumn(col(FF_TransactionTable::COLUMN_DATE), true);
  EXPECT_EQ((std::vector<uint32_t>{2, 3, 4, 1, 5}), order());
  table->sortByColumn(col(FF_TransactionTable::COLUMN_DATE), false);
  EXPECT_EQ((std::vector<uint32_t>{5, 1, 4, 3, 2}), order());
  // Rows without memo are alike by it: in date order.
  table->sortByColumn(col(FF_TransactionTable::COLUMN_MEMO), true);
  EXPECT_EQ((std::vector<uint32_t>{2, 3, 4, 1, 5}), order());
}

// Four bookings of the bank account, and the order each column that orders rows gives them.
struct HeaderCase {
  int type;
  std::vector<uint32_t> up, down;
};

class TransactionOrderTest : public TransactionTableTest {
protected:
  void SetUp() override {
    TransactionTableTest::SetUp();
    table->setAccountId(ids.bank);
    widenToColumns();
  }
  std::vector<BE_TRANSACTION *> bookings() const {
    const struct {
      uint32_t id;
      const char *day, *memo;
      uint32_t from, to;
      const char *amount;
    } specs[] = {
        {1, "20260105", "apples", ids.bank, ids.food, "30"},
        {2, "20260103", "Salary", ids.salary, ids.bank, "100"},
        {3, "20260104", "cash", ids.bank, ids.cash, "12.5"},
        {4, "20260102", "Bread", ids.bank, ids.food, "30"},
    };
    std::vector<BE_TRANSACTION *> made;
    for (const auto &b : specs) {
      BE_TRANSACTION *t = transaction(b.id, b.day,
                                      {{b.from, (std::string("-") + b.amount).c_str(), ids.eur}, {b.to, b.amount, ids.eur}});
      BE_Transaction_SetMemo(t, b.memo);
      made.push_back(t);
    }
    return made;
  }
  static const std::vector<HeaderCase> &headerCases() {
    static const std::vector<HeaderCase> cases = {
        {FF_TransactionTable::COLUMN_DATE, {4, 2, 3, 1}, {1, 3, 2, 4}},
        // Assets/Cash, Expenses/Food twice (by date), Income/Salary.
        {FF_TransactionTable::COLUMN_COUNTER_ACCOUNT, {3, 4, 1, 2}, {2, 1, 4, 3}},
        // The deposit's empty cell first, 12.50, 30.00 twice (by date).
        {FF_TransactionTable::COLUMN_WITHDRAWAL, {2, 3, 4, 1}, {1, 4, 3, 2}},
        {FF_TransactionTable::COLUMN_DEPOSIT, {4, 3, 1, 2}, {2, 1, 3, 4}},
        // Without regard to case.
        {FF_TransactionTable::COLUMN_MEMO, {1, 4, 3, 2}, {2, 3, 4, 1}},
        // -30.00 twice (by date), -12.50, 100.00.
        {FF_TransactionTable::COLUMN_AMOUNT, {4, 1, 3, 2}, {2, 3, 1, 4}},
    };
    return cases;
  }
  std::vector<uint32_t> order() const {
    std::vector<uint32_t> shown;
    for (int r = 0; r < table->getNumberOfRows(); r++) shown.push_back(BE_Transaction_GetId(table->getTransaction(r)));
    return shown;
  }
  void clickHeader(int type) {
    FXHeader *header = table->getHeader();
    const int c = col(type);
    guitest::user::click(header, header->getItemOffset(c) + header->getItemSize(c) / 2, header->getHeight() / 2);
  }
};

// A click on a header orders the rows by what that column shows, a second click the other way
// round; rows alike there go by date. A column that cannot order them (Flags, Import) shows no
// arrow, and the arrow of the order the rows keep stays. An edited row moves to its place.
TEST_F(TransactionOrderTest, AHeaderClickOrdersTheRowsByItsColumn) {
  for (BE_TRANSACTION *t : bookings()) table->addTransaction(t);
  for (const auto &c : headerCases()) {
    clickHeader(c.type);
    EXPECT_EQ(1, table->getHeaderArrowDir(col(c.type))) << c.type;
    EXPECT_EQ(c.up, order()) << c.type << " upwards";
    clickHeader(c.type);
    EXPECT_EQ(0, table->getHeaderArrowDir(col(c.type))) << c.type;
    EXPECT_EQ(c.down, order()) << c.type << " downwards";
  }
  // The rows keep the Amount column's order, downwards.
  for (int type : {FF_TransactionTable::COLUMN_FLAGS, FF_TransactionTable::COLUMN_IMPORT}) {
    clickHeader(type);
    EXPECT_EQ(MAYBE, table->getHeaderArrowDir(col(type)));
    EXPECT_EQ(0, table->getHeaderArrowDir(col(FF_TransactionTable::COLUMN_AMOUNT)));
    EXPECT_EQ((std::vector<uint32_t>{2, 3, 1, 4}), order());
  }
  // By memo upwards, "apples" renamed "zebra" moves from the first row to the last.
  clickHeader(FF_TransactionTable::COLUMN_MEMO);
  ASSERT_EQ((std::vector<uint32_t>{1, 4, 3, 2}), order());
  BE_TRANSACTION *renamed = BE_Transaction_dup(table->getTransaction(0));
  BE_Transaction_SetMemo(renamed, "zebra");
  EXPECT_EQ(3, table->replaceTransaction(0, renamed));
  EXPECT_EQ((std::vector<uint32_t>{4, 3, 2, 1}), order());
}

// A journal's rows keep the order of the column under every filter: a header click with a
// filter on orders the whole journal, and each later filter (narrower or wider) shows the
// matching transactions in that order. An edit in place that changes what the order goes by
// is followed at the next filter.
TEST_F(TransactionOrderTest, AJournalFilterKeepsTheOrderOfTheColumn) {
  be::TransactionListPtr journal(BE_Transaction_List_new());
  for (BE_TRANSACTION *t : bookings()) BE_Transaction_List_Add(t, journal.get());
  // "s" matches every memo but "Bread" (4).
  auto without4 = [](std::vector<uint32_t> ids) {
    ids.erase(std::find(ids.begin(), ids.end(), 4u));
    return ids;
  };
  EXPECT_EQ(4, table->showJournal(journal.get(), ""));
  EXPECT_EQ((std::vector<uint32_t>{1, 2, 3, 4}), order());
  for (const auto &c : headerCases()) {
    table->showJournal(journal.get(), "s");
    clickHeader(c.type);
    EXPECT_EQ(without4(c.up), order()) << c.type << " upwards, filtered";
    EXPECT_EQ(4, table->showJournal(journal.get(), ""));
    EXPECT_EQ(c.up, order()) << c.type << " upwards, every row";
    clickHeader(c.type);
    EXPECT_EQ(c.down, order()) << c.type << " downwards";
    EXPECT_EQ(3, table->showJournal(journal.get(), "s"));
    EXPECT_EQ(without4(c.down), order()) << c.type << " downwards, filtered";
  }
  // By memo upwards: 1 "apples", 4 "Bread", 3 "cash", 2 "Salary"; "apples" edited to "zebra".
  clickHeader(FF_TransactionTable::COLUMN_MEMO);
  table->showJournal(journal.get(), "");
  ASSERT_EQ((std::vector<uint32_t>{1, 4, 3, 2}), order());
  ASSERT_TRUE(enter(table, 0, col(FF_TransactionTable::COLUMN_MEMO), "zebra"));
  EXPECT_EQ((std::vector<uint32_t>{1, 4, 3, 2}), order());  // the edited row stays until the next filter
  table->showJournal(journal.get(), "");
  EXPECT_EQ((std::vector<uint32_t>{4, 3, 2, 1}), order());
  // The journal's transactions are all still in its list.
  EXPECT_EQ(4u, BE_Transaction_List_GetCount(journal.get()));
  table->showJournal(nullptr, "");
  EXPECT_EQ(0, table->getNumberOfRows());
}

TEST_F(TransactionTableTest, DateMemoAndAccountEditsMarkTheTransaction) {
  table->setAccountId(ids.bank);
  table->addTransaction(transaction(1, "20260105", {{ids.bank, "-30", ids.eur}, {ids.food, "30", ids.eur}}));
  BE_TRANSACTION *t = table->getTransaction(0);
  ASSERT_TRUE(enter(table, 0, col(FF_TransactionTable::COLUMN_DATE), "soon"));  // keys: no date shortcut
  EXPECT_EQ("20260105", text(BE_Transaction_GetDate(t)));  // no date
  ASSERT_TRUE(enter(table, 0, col(FF_TransactionTable::COLUMN_DATE), "2026/02/03"));
  EXPECT_EQ("20260203", text(BE_Transaction_GetDate(t)));
  ASSERT_TRUE(enter(table, 0, col(FF_TransactionTable::COLUMN_MEMO), "Lunch & more"));
  EXPECT_EQ("Lunch & more", text(BE_Transaction_GetMemo(t)));
  EXPECT_EQ("Lunch &amp; more", cell(table, 0, col(FF_TransactionTable::COLUMN_MEMO)));
  EXPECT_EQ(BE_TRANSACTION_RTFLAGS_MODIFIED, BE_Transaction_GetRuntimeFlags(t));

  ASSERT_TRUE(enter(table, 0, col(FF_TransactionTable::COLUMN_COUNTER_ACCOUNT), "assets/CASH"));
  EXPECT_EQ(ids.cash, BE_Split_GetAccountId(split(0, 1)));
  EXPECT_EQ(BE_SPLIT_RTFLAGS_MODIFIED | BE_SPLIT_RTFLAGS_ASSIGN_USER, BE_Split_GetRuntimeFlags(split(0, 1)));
  EXPECT_TRUE(BE_Transaction_GetRuntimeFlags(t) & BE_TRANSACTION_RTFLAGS_SPLITSMODIFIED);
  {
    LogCapture log;
    ASSERT_TRUE(enter(table, 0, col(FF_TransactionTable::COLUMN_COUNTER_ACCOUNT), "Assets/"));  // two paths
    EXPECT_EQ(1, log.count(VELK_LoggerLevel_Debug, "No account id"));
    ASSERT_TRUE(enter(table, 0, col(FF_TransactionTable::COLUMN_DEBIT_ACCOUNT), "Nowhere"));
    EXPECT_EQ(1, log.count(VELK_LoggerLevel_Debug, "Account [Nowhere] not found"));
    // What the user typed is refused, nothing failed.
    EXPECT_EQ(0, log.count(VELK_LoggerLevel_Error, ""));
  }
  EXPECT_EQ(ids.cash, BE_Split_GetAccountId(split(0, 1)));
  ASSERT_TRUE(enter(table, 0, col(FF_TransactionTable::COLUMN_CREDIT_ACCOUNT), "Card"));
  EXPECT_EQ(ids.card, BE_Split_GetAccountId(split(0, 0)));
  EXPECT_EQ(7u, receiver.replaced.size());  // every accepted editor, changed or not
}

// The counter account by keys alone, on the cell's picker: typed text completes (also past
// letters outside ASCII) and is kept by Tab; a unique prefix with an umlaut resolves; in the
// open list the arrows only mark, Return chooses, and the list opens on the current account.
TEST_F(TransactionTableTest, TheCounterAccountIsChosenByKeysAlone) {
  const uint32_t baeck = addAccount("B\xc3\xa4" "ck", BE_AccountType_Expense, ids.expenses, ids.eur);
  ASSERT_EQ(0, table->readBookData());
  table->setAccountId(ids.bank);
  table->addTransaction(transaction(1, "20260105", {{ids.bank, "-30", ids.eur}, {ids.food, "30", ids.eur}}));
  const int counter = col(FF_TransactionTable::COLUMN_COUNTER_ACCOUNT);
  auto counterId = [&] { return BE_Split_GetAccountId(split(0, 1)); };
  auto shown = [&] {
    auto *picker = dynamic_cast<FF_PickerEdit *>(table->getCurrentEditor());
    return picker ? std::string(picker->getText().text()) : std::string("<no editor>");
  };
  guitest::user::click(table, table->getHeader()->getItemOffset(counter) + 10, table->rowY(0) + 3);
  ASSERT_TRUE(guitest::user::waitForFocus(table));

  // Typed and Tab: completed and kept.
  guitest::user::type("Income/Sal");
  EXPECT_EQ("Income/Salary", shown());
  guitest::user::key(KEY_Tab);
  EXPECT_FALSE(table->isEditing());
  EXPECT_EQ(ids.salary, counterId());
  EXPECT_EQ(counter + 1, table->getCurrentColumn());

  // A prefix with an umlaut: completed, and resolved once the completion is deleted.
  guitest::user::key(KEY_Left);
  guitest::user::type("Expenses/B\xc3\xa4");
  EXPECT_EQ("Expenses/B\xc3\xa4" "ck", shown());
  guitest::user::key(KEY_Delete);
  EXPECT_EQ("Expenses/B\xc3\xa4", shown());
  guitest::user::key(KEY_Return);
  EXPECT_FALSE(table->isEditing());
  EXPECT_EQ(baeck, counterId());

  // The open list: Down opens it on the current account, Down marks the next, Return takes it.
  guitest::user::key(KEY_F2);
  auto *picker = dynamic_cast<FF_PickerEdit *>(table->getCurrentEditor());
  ASSERT_NE(nullptr, picker);
  FXXComboEdit *combo = picker->getCombo();
  guitest::user::key(KEY_Down);
  FXList *open = usersteps::openList(combo);
  ASSERT_NE(nullptr, open);
  ASSERT_LE(0, open->getCurrentItem());
  EXPECT_EQ("Expenses/B\xc3\xa4" "ck", std::string(open->getItemText(open->getCurrentItem()).text()));
  guitest::user::key(KEY_Down);
  EXPECT_EQ(open, usersteps::openList(combo));
  EXPECT_EQ("Expenses/Food", std::string(open->getItemText(open->getCurrentItem()).text()));
  EXPECT_EQ("Expenses/B\xc3\xa4" "ck", shown());
  EXPECT_EQ(baeck, counterId());
  guitest::user::key(KEY_Return);
  EXPECT_FALSE(table->isEditing());
  EXPECT_EQ(ids.food, counterId());
}

// A journal's filter: the transactions of the list that match, in list order, each shared with
// the list (the rows keep them once the list is gone); an empty text keeps every one.
TEST_F(TransactionTableTest, MatchingTransactionsOfAListAreSharedInListOrder) {
  be::TransactionListPtr list(BE_Transaction_List_new());
  std::vector<BE_TRANSACTION *> inList;
  const struct {
    uint32_t id;
    const char *memo, *checkNumber;
  } records[] = {{1, "Rent March", nullptr}, {2, "Food", nullptr}, {3, "rent april", nullptr}, {4, "Fee", "RENT-7"}};
  for (const auto &r : records) {
    BE_TRANSACTION *t = transaction(r.id, "20260105", {{ids.bank, "-1", ids.eur}, {ids.food, "1", ids.eur}});
    BE_Transaction_SetMemo(t, r.memo);
    BE_Transaction_SetCheckNumber(t, r.checkNumber);
    BE_Transaction_List_Add(t, list.get());
    inList.push_back(t);
  }
  const struct {
    const char *text;
    std::vector<uint32_t> ids;
  } cases[] = {{"RENT", {1, 3, 4}}, {"", {1, 2, 3, 4}}, {"nothing", {}}};
  for (const auto &c : cases) {
    table->clearItems();
    EXPECT_EQ(static_cast<int>(c.ids.size()), table->addMatchingTransactions(list.get(), c.text)) << c.text;
    std::vector<uint32_t> shown;
    for (int row = 0; row < table->getNumberOfRows(); row++) {
      BE_TRANSACTION *t = table->getTransaction(row);
      EXPECT_NE(inList.end(), std::find(inList.begin(), inList.end(), t)) << c.text;  // the list's own
      shown.push_back(BE_Transaction_GetId(t));
    }
    EXPECT_EQ(c.ids, shown) << c.text;
  }
  table->clearItems();
  table->addMatchingTransactions(list.get(), "rent");
  list.reset();
  ASSERT_EQ(3, table->getNumberOfRows());
  EXPECT_STREQ("rent april", BE_Transaction_GetMemo(table->getTransaction(1)));
}

// (The list modes and the row store are tested with the other tables in test_recordtables.cpp.)
TEST_F(TransactionTableTest, AnEmptyRowIsDrawnAsNothingAndLogged) {
  table->addTransaction(transaction(1, "20260105", {{ids.bank, "1", ids.eur}}));
  LogCapture log;
  table->setNumberOfRows(2);
  EXPECT_EQ("<null>", cell(table, 1, 0));
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "Transaction 1 not found"));
}

// Rows handed in as a list get their marks when first shown or handed out; the marks must
// land on the rows that hold the transactions after a sort or a removal moved them.
TEST_F(TransactionTableTest, ListRowsKeepTheirMarksWhenSortingOrRemovalMovesThem) {
  table->setAccountId(ids.bank);
  auto addList = [&](std::initializer_list<BE_TRANSACTION *> records) {
    be::TransactionList2Ptr list(BE_Transaction_List2_new());
    for (BE_TRANSACTION *t : records) BE_Transaction_List2_PushBack(list.get(), t);
    table->addTransactions(list.get(), 0);
  };
  const int deposit = col(FF_TransactionTable::COLUMN_DEPOSIT);
  // Whether the amount of a row can be edited, asked before anything else reads the row.
  auto amountOpens = [&](int row) {
    const bool opened = table->startInput(row, deposit);
    if (opened) table->cancelInput(false);
    return opened;
  };
  addList(
      {transaction(1, "20260301", {{ids.bank, "-30", ids.eur}, {ids.food, "30", ids.eur}}),
       transaction(2, "20260101", {{ids.bank, "-30", ids.eur}, {ids.food, "20", ids.eur}, {ids.cash, "10", ids.eur}}),
       transaction(3, "20260201", {{ids.bank, "-30", ids.eur}, {ids.food, "33", ids.usd}})});
  EXPECT_EQ("<icons 4>", cell(table, 0, col(FF_TransactionTable::COLUMN_FLAGS)));
  table->sortByColumn(col(FF_TransactionTable::COLUMN_DATE), true);
  const struct {
    uint32_t id;
    bool opens;
    uint32_t flags;
  } sorted[] = {
      {2, false, BE_TRANSACTION_RTFLAGS_MULTISPLIT}, {3, false, BE_TRANSACTION_RTFLAGS_MULTICURRENCY}, {1, true, 0}};
  for (int row = 0; row < 3; row++) {
    EXPECT_EQ(sorted[row].opens, amountOpens(row)) << row;
    EXPECT_EQ(sorted[row].id, BE_Transaction_GetId(table->getTransaction(row)));
    EXPECT_EQ(sorted[row].flags, BE_Transaction_GetRuntimeFlags(table->getTransaction(row))) << row;
  }
  // Two more rows not shown yet; removing a shown row moves them up.
  addList({transaction(4, "20260401", {{ids.bank, "-9", ids.eur}, {ids.food, "4", ids.eur}, {ids.cash, "5", ids.eur}}),
           transaction(5, "20260402", {{ids.bank, "-9", ids.eur}, {ids.food, "9", ids.eur}})});
  table->removeTransaction(2);
  ASSERT_EQ(4, table->getNumberOfRows());
  EXPECT_FALSE(amountOpens(2));
  EXPECT_TRUE(amountOpens(3));
  EXPECT_EQ(4u, BE_Transaction_GetId(table->getTransaction(2)));
  EXPECT_EQ(BE_TRANSACTION_RTFLAGS_MULTISPLIT, BE_Transaction_GetRuntimeFlags(table->getTransaction(2)));
}

}  // namespace
