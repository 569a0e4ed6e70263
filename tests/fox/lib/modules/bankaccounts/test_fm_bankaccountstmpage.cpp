// The statement page of a bank account: statements listed and filtered as the user types,
// those of the last online session marked, reloads by table type and visibility, memo edits
// stored (refused in words over another program's change), statistics of a selection,
// deletion, partners and filter rules made from a statement (operands match only
// themselves), the header's names shown as text, and the graph of the rows on screen (one
// bar per row, nothing without rows, drawn once per event-loop pass).
#include "bankaccounts_fixture.h"
#include "../../tables/table_fixture.h"
#include "cell_typing.h"
#include "user_windows.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <app/ff_dialogentries.h>
#include <dialogs/ff_edittransactions.h>
#include <dialogs/rules/ff_statementrules.h>
#include <engine/be_engine.h>
#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_rule_fns.h>
#include <engine/lib/book/be_transaction.h>
#include <strovia/object.h>
#include <tables/ff_statementtable.h>
#include <tables/ff_transactiontable.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkgui/fox16_html.h>

#include <FXPNGImage.h>

#include <unistd.h>
#include "user_actions.h"

namespace {

using bankaccountstest::BankAccountsTest;

class StatementPageTest : public BankAccountsTest {
protected:
  void SetUp() override {
    BankAccountsTest::SetUp();
    salary_ = addStatement(bankAccountId, "20261101", "2850", "Salary November", "Example Employer Ltd");
    power_ = addStatement(bankAccountId, "20261103", "-84.60", "Electricity\nCustomer 4711", "City Power");
    addStatement(bankAccountId, "20261104", "-12.99", "Music streaming", "Tunes Inc");
    otherAccount_ = addBankAccount("Savings", "111", nullptr, 0);
    addStatement(otherAccount_, "20261105", "100", "Salary savings");
    foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNT);
    doubleClick(bankAccountId);
  }
  FM_BankAccountStmPage *stmPage() const { return page()->findPage(bankAccountId); }
  FF_StatementTable *table() const { return stmPage()->getTable(); }
  // The purposes of the rows (first lines), in row order.
  std::vector<std::string> purposes() const {
    std::vector<std::string> out;
    for (int r = 0; r < table()->getNumberOfRows(); r++)
      if (const BE_STATEMENT *st = table()->getStatement(r)) {
        const std::string p = BE_Statement_GetPurpose(st) ? BE_Statement_GetPurpose(st) : "";
        out.push_back(p.substr(0, p.find('\n')));
      }
    return out;
  }
  // Types text into the filter field over what it held, as a user does.
  void typeFilter(const char *text) { usersteps::retype(stmPage()->getFilterField(), text); }
  int rowOf(uint32_t statementId) const {
    for (int r = 0; r < table()->getNumberOfRows(); r++)
      if (table()->getStatement(r) && BE_Statement_GetId(table()->getStatement(r)) == statementId) return r;
    return -1;
  }

  uint32_t salary_ = 0, power_ = 0, otherAccount_ = 0;
};

TEST_F(StatementPageTest, TheFilterKeepsMatchingStatementsOfThisAccount) {
  const struct {
    const char *filter;
    size_t rows;
  } cases[] = {{"", 3}, {"salary", 1}, {"  SALARY  ", 1}, {"customer 4711", 1}, {"tunes", 1}, {"nothing", 0}};
  for (const auto &c : cases) {
    typeFilter(c.filter);
    EXPECT_EQ(c.rows, purposes().size()) << "'" << c.filter << "'";
  }
  typeFilter("salary");
  EXPECT_EQ(std::vector<std::string>{"Salary November"}, purposes());
}

// Typing re-filters the statements the page read: no book read, so a statement stored
// meanwhile without a broadcast shows only after the next reload; and each filter keeps the
// rows that a reload with that filter shows.
TEST_F(StatementPageTest, TypingFiltersWhatThePageHoldsWithoutReadingTheBook) {
  const int reads = stmPage()->getBookReads();
  addStatement(bankAccountId, "20261106", "5", "Salary bonus");
  const struct {
    const char *filter;
    std::vector<std::string> rows;
  } cases[] = {{"salary", {"Salary November"}},
               {"  customer 4711 ", {"Electricity"}},
               {"nothing", {}},
               {"", {"Salary November", "Electricity", "Music streaming"}}};
  for (const auto &c : cases) {
    typeFilter(c.filter);
    EXPECT_EQ(c.rows, purposes()) << "'" << c.filter << "'";
  }
  EXPECT_EQ(reads, stmPage()->getBookReads());

  stmPage()->reloadStatements();
  EXPECT_EQ(reads + 1, stmPage()->getBookReads());
  for (const char *filter : {"salary", "s", "CITY", "", "nothing"}) {
    typeFilter(filter);
    const std::vector<std::string> typed = purposes();
    stmPage()->reloadStatements();
    EXPECT_EQ(purposes(), typed) << "'" << filter << "'";
  }
  typeFilter("salary");
  EXPECT_EQ((std::vector<std::string>{"Salary November", "Salary bonus"}), purposes());
}

TEST_F(StatementPageTest, StatementsOfTheLastSessionAreMarkedNew) {
  EXPECT_EQ(0u, table()->getLastSeenId());
  foxtest::app()->signalBeforeOnlineSession();
  const uint32_t fresh = addStatement(bankAccountId, "20261201", "1", "fresh");
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKSTATEMENT);
  EXPECT_GE(table()->getLastSeenId(), power_);
  EXPECT_LT(table()->getLastSeenId(), fresh);
  EXPECT_EQ(4u, purposes().size());
}

TEST_F(StatementPageTest, ReloadsFollowTheirTablesAndWaitWhileHidden) {
  const struct {
    int tableType;
    bool reloads;
  } cases[] = {{BE_BOOK_TABLE_TYPE_PARTNER, true},
               {BE_BOOK_TABLE_TYPE_BANKSTATEMENT, true},
               {0, true},
               {BE_BOOK_TABLE_TYPE_BANKTRANSFER, false}};
  for (const auto &c : cases) {
    const size_t before = purposes().size();
    addStatement(bankAccountId, "20261130", "3", "added");
    foxtest::app()->signalTableChanged(c.tableType);
    EXPECT_EQ(before + (c.reloads ? 1 : 0), purposes().size()) << c.tableType;
    foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKSTATEMENT);
  }
  // Hidden: only noted, and done once it is shown again.
  page()->getTabBook()->setCurrent(0, TRUE);
  const size_t before = purposes().size();
  addStatement(bankAccountId, "20261130", "3", "added while hidden");
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKSTATEMENT);
  EXPECT_EQ(before, purposes().size());
  EXPECT_TRUE(stmPage()->getNeedsReload());
  page()->getTabBook()->setCurrent(1, TRUE);
  EXPECT_EQ(before + 1, purposes().size());
}

// The page shown as after opening a book, in a window as large as on a small laptop.
class ShownStatementPageTest : public StatementPageTest {
protected:
  void SetUp() override {
    StatementPageTest::SetUp();
    guitest::findChild<FF_ModuleManager>(window_)->show();
    window_->resize(1366, 740);
    guitest::flush();
  }
  // A click on the row (with modifiers held).
  void clickRow(int row, FXuint modifiers = 0) {
    const FXPoint at = foxtest::cellMiddle(table(), row, 0);
    guitest::user::click(table(), at.x, at.y, 1, modifiers);
  }
  // Right-clicks the row and chooses the entry of the context menu.
  void chooseFromMenu(int row, const char *entry) {
    EXPECT_TRUE(journalsteps::chooseOnRow(table(), row, entry, 0)) << entry;
  }
  // The ids of the statements a stored transaction books.
  std::set<uint32_t> bookedStatements() {
    be::TransactionListPtr list(BE_Transaction_List_new());
    BE_Book_ReadTransactionList(book_.get(), BE_BOOK_TABLE_TYPE_TRANSACTION, list.get());
    std::set<uint32_t> ids;
    for (BE_TRANSACTION *t = BE_Transaction_List_First(list.get()); t; t = BE_Transaction_List_Next(t))
      if (BE_Transaction_GetStatementId(t)) ids.insert(BE_Transaction_GetStatementId(t));
    return ids;
  }
};

// A memo typed into a row is stored. One typed into the row of a statement another program
// changed since the row showed it is refused in words: the book keeps the other program's
// memo, the row what was typed.
TEST_F(ShownStatementPageTest, AMemoTypedInARowIsStoredUnlessAnotherProgramChangedIt) {
  struct Cells : tablestest::TableTest {
    using TableTest::enter;
  };
  const int memoColumn = 1;
  auto storedMemo = [this](BE_BOOK *book, uint32_t id) {
    BE_STATEMENT *read = nullptr;
    EXPECT_EQ(0, BE_Book_ReadStatement(book, BE_BOOK_TABLE_TYPE_BANKSTATEMENT, id, &read));
    be::StatementPtr stored(read);
    return brindortest::text(stored ? BE_Statement_GetMemo(stored.get()) : nullptr);
  };
  {
    foxtest::MessageBoxes boxes;
    ASSERT_TRUE(Cells::enter(table(), rowOf(power_), memoColumn, "paid twice?"));
    EXPECT_EQ(0u, boxes.boxes().size()) << testing::PrintToString(boxes.shown());
    EXPECT_EQ("paid twice?", storedMemo(book_.get(), power_));
    EXPECT_EQ(0u, BE_Statement_GetRuntimeFlags(table()->getStatement(rowOf(power_))) & BE_STATEMENT_RTFLAGS_MODIFIED);
  }
  brindortest::Book other = openSecondHandle();
  ASSERT_TRUE(other);
  BE_STATEMENT *raw = nullptr;
  ASSERT_EQ(0, BE_Book_ReadStatement(other.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, salary_, &raw));
  be::StatementPtr seen(raw);
  be::StatementPtr changed(BE_Statement_dup(seen.get()));
  BE_Statement_SetMemo(changed.get(), "Changed elsewhere");
  ASSERT_EQ(0, BE_Book_ReplaceStatement(other.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, changed.get(), seen.get(), 1));
  foxtest::MessageBoxes boxes;
  boxes.answer("Changed in Another Program", FXMessageBox::ID_CLICKED_NO);
  ASSERT_TRUE(Cells::enter(table(), rowOf(salary_), memoColumn, "typed here"));
  const std::string shown = testing::PrintToString(boxes.shown());
  EXPECT_NE(std::string::npos, shown.find("another program")) << shown;
  EXPECT_EQ("Changed elsewhere", storedMemo(book_.get(), salary_));
  EXPECT_STREQ("typed here", BE_Statement_GetMemo(table()->getStatement(rowOf(salary_))));
  BE_Book_Close(other.get(), 0);
}

// Statements without a booking (a cancelled import, a deleted booking) are booked from the
// context menu: the rows the user selected, through the check of an import. Those booked
// already are left as they are.
TEST_F(ShownStatementPageTest, BookStatementsBooksTheSelectedUnbookedStatements) {
  clickRow(rowOf(salary_));
  clickRow(rowOf(power_), CONTROLMASK);
  int rows = -1;
  FXString title;
  foxtest::UserWindows check;
  check.on<FF_EditTransactions>([&](FF_EditTransactions *d) {
    rows = d->getTable()->getNumberOfRows();
    title = d->getTitle();
    guitest::user::key(KEY_Return);
  });
  check.start();
  chooseFromMenu(rowOf(power_), "Book Statements");
  EXPECT_EQ(1u, check.done());
  EXPECT_EQ(2, rows);
  EXPECT_EQ(FXString("Book Statements"), title);
  EXPECT_EQ((std::set<uint32_t>{salary_, power_}), bookedStatements());

  // The booking of one is deleted: it is booked again; the other stays booked once.
  be::TransactionListPtr list(BE_Transaction_List_new());
  ASSERT_EQ(0, BE_Book_ReadTransactionList(book_.get(), BE_BOOK_TABLE_TYPE_TRANSACTION, list.get()));
  for (BE_TRANSACTION *t = BE_Transaction_List_First(list.get()); t; t = BE_Transaction_List_Next(t))
    if (BE_Transaction_GetStatementId(t) == salary_)
      ASSERT_EQ(0, BE_Book_DeleteTransaction(book_.get(), BE_BOOK_TABLE_TYPE_TRANSACTION, t, 1));
  ASSERT_EQ((std::set<uint32_t>{power_}), bookedStatements());
  clickRow(rowOf(salary_));
  clickRow(rowOf(power_), CONTROLMASK);
  foxtest::UserWindows again;
  again.on<FF_EditTransactions>([&](FF_EditTransactions *d) {
    rows = d->getTable()->getNumberOfRows();
    guitest::user::key(KEY_Return);
  });
  again.start();
  chooseFromMenu(rowOf(salary_), "Book Statements");
  EXPECT_EQ(1u, again.done());
  EXPECT_EQ(1, rows);
  EXPECT_EQ((std::set<uint32_t>{salary_, power_}), bookedStatements());

  // Only booked ones selected: a box says so.
  clickRow(rowOf(salary_));
  std::string told;
  foxtest::UserWindows none;
  none.on<FXMessageBox>([&](FXMessageBox *box) {
    told = foxtest::boxText(box);
    guitest::user::key(KEY_Return);
  });
  none.start();
  chooseFromMenu(rowOf(salary_), "Book Statements");
  EXPECT_EQ(1u, none.done());
  EXPECT_NE(std::string::npos, told.find("booked already")) << told;
}

// The flag of a row says whether the book has booked the statement: the icon the table
// computes changes when Book Statements books it (which leaves the statement's own
// transactionId 0), and back when its booking is deleted.
TEST_F(ShownStatementPageTest, TheFlagShowsWhetherTheStatementIsBooked) {
  // The page shows no flags of its own: the table gets the column here.
  const int flags = table()->getNumHeaders();
  table()->addColumn(FF_StatementTable::COLUMN_FLAGS, 40);
  ASSERT_EQ(FF_StatementTable::COLUMN_FLAGS, table()->getColumnType(flags));
  FXIcon *booked = foxtest::app()->getIcon("booked_full");
  FXIcon *unbooked = foxtest::app()->getIcon("!booked_full");
  auto flagOf = [&](uint32_t statementId) -> FXIcon * {
    std::unique_ptr<FXXTable::ColumnInfo> cell(table()->getColumnInfo(rowOf(statementId), flags));
    const auto *icons = dynamic_cast<const FXXTable::ColumnInfoIcons *>(cell.get());
    return icons ? icons->getIcon(0) : nullptr;
  };
  EXPECT_EQ(unbooked, flagOf(salary_));
  EXPECT_EQ(unbooked, flagOf(power_));

  clickRow(rowOf(salary_));
  foxtest::UserWindows check;
  check.on<FF_EditTransactions>([](FF_EditTransactions *) { guitest::user::key(KEY_Return); });
  check.start();
  chooseFromMenu(rowOf(salary_), "Book Statements");
  EXPECT_EQ(1u, check.done());
  ASSERT_EQ((std::set<uint32_t>{salary_}), bookedStatements());
  EXPECT_EQ(booked, flagOf(salary_));
  EXPECT_EQ(unbooked, flagOf(power_));

  be::TransactionListPtr list(BE_Transaction_List_new());
  ASSERT_EQ(0, BE_Book_ReadTransactionList(book_.get(), BE_BOOK_TABLE_TYPE_TRANSACTION, list.get()));
  for (BE_TRANSACTION *t = BE_Transaction_List_First(list.get()); t; t = BE_Transaction_List_Next(t))
    if (BE_Transaction_GetStatementId(t) == salary_)
      ASSERT_EQ(0, BE_Book_DeleteTransaction(book_.get(), BE_BOOK_TABLE_TYPE_TRANSACTION, t, 1));
  ASSERT_TRUE(bookedStatements().empty());
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_TRANSACTION);
  EXPECT_EQ(unbooked, flagOf(salary_));
}

// Cancelling the check books nothing: the statement stays unbooked and can be booked later.
TEST_F(ShownStatementPageTest, CancellingBookStatementsLeavesThemUnbooked) {
  clickRow(rowOf(salary_));
  std::string question;
  foxtest::UserWindows steps;
  steps.on<FF_EditTransactions>([&](FF_EditTransactions *d) {
    guitest::laterWithModal<FXMessageBox>([&](FXMessageBox *box) {
      question = foxtest::boxText(box);
      FXButton *yes = foxtest::buttonLabelled(box, "Yes");
      ASSERT_NE(nullptr, yes);
      guitest::user::click(yes);
    });
    guitest::user::click(foxtest::buttonLabelled(d, "Cancel"));
  });
  steps.start();
  chooseFromMenu(rowOf(salary_), "Book Statements");
  EXPECT_EQ(1u, steps.done());
  EXPECT_TRUE(bookedStatements().empty());
  EXPECT_EQ(4u, statementCount());
  EXPECT_NE(std::string::npos, question.find("stay in the book without booking")) << question;
}

// The memo typed into the table as a user types it (editor opened by a double click or by
// F2, Return) is stored; Escape drops what was typed.
class StatementTypingTest : public ShownStatementPageTest, public ::testing::WithParamInterface<foxtest::CellOpening> {
protected:
  std::string storedMemo() {
    BE_STATEMENT *read = nullptr;
    EXPECT_EQ(0, BE_Book_ReadStatement(book_.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, power_, &read));
    be::StatementPtr stored(read);
    return brindortest::text(BE_Statement_GetMemo(stored.get()));
  }
};

TEST_P(StatementTypingTest, TypedMemoIsStored) {
  ASSERT_TRUE(
      foxtest::userEditCell(table(), rowOf(power_), FF_StatementTable::COLUMN_MEMO - 1, GetParam(), "paid twice?"));
  EXPECT_EQ("paid twice?", storedMemo());
}

TEST_P(StatementTypingTest, EscapeDropsTheTypedMemo) {
  const std::string before = storedMemo();
  ASSERT_TRUE(foxtest::userOpenCell(table(), rowOf(power_), FF_StatementTable::COLUMN_MEMO - 1, GetParam()));
  guitest::user::type("dropped");
  guitest::user::key(KEY_Escape);
  EXPECT_FALSE(table()->isEditing());
  EXPECT_EQ(before, storedMemo());
}

INSTANTIATE_TEST_SUITE_P(Opening, StatementTypingTest, ::testing::ValuesIn(foxtest::kCellOpenings),
                         [](const auto &info) { return std::string(foxtest::openingName(info.param)); });

// Three statements, two with the values -10 and 30 and one without: the average counts
// all three.
TEST(StatementStatisticsTest, MinMaxAverageSumAndCount) {
  auto make = [](const char *value) {
    BE_STATEMENT *st = BE_Statement_new();
    BE_Statement_SetValue(st, value ? brindortest::value(value).get() : nullptr);
    if (value) BE_Statement_SetCurrency(st, "EUR");
    return be::StatementPtr(st);
  };
  const be::StatementPtr a = make("-10"), b = make("30"), none = make(nullptr);
  const struct {
    std::vector<const BE_STATEMENT *> statements;
    const char *text;
  } cases[] = {
      {{a.get(), b.get(), none.get()},
       "3 statements selected: lowest -10.00 EUR, highest 30.00 EUR, average 6.67 EUR, sum 20.00 EUR"},
      {{b.get()}, "1 statement selected: lowest 30.00 EUR, highest 30.00 EUR, average 30.00 EUR, sum 30.00 EUR"},
      {{none.get()}, "1 statement selected"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(std::string(c.text), FM_BankAccountStmPage::statisticsText(c.statements).text());
}

TEST_F(StatementPageTest, SelectingRowsShowsTheirStatistics) {
  table()->selectRows(0, 2, true);
  EXPECT_NE(-1, stmPage()->getStatisticsLabel()->getText().find("3 statements selected"));
}

TEST_F(StatementPageTest, DeletingAStatementRemovesItsRow) {
  const int row = rowOf(salary_);
  guitest::laterWithModal<FXMessageBox>(
      [](FXMessageBox *box) { useractions::press(box, FXMessageBox::ID_CLICKED_YES); });
  ASSERT_TRUE(journalsteps::chooseOnRow(table(), row, "Delete Statement"));
  EXPECT_EQ(-1, rowOf(salary_));
  EXPECT_EQ(2u, purposes().size());
  EXPECT_EQ(3u, statementCount());
}

TEST_F(StatementPageTest, APartnerIsNotMadeTwice) {
  const int row = rowOf(salary_);
  BE_Statement_SetPartnerId(table()->getStatement(row), 7);
  FF_DialogEntriesScope scope;
  bool edited = false;
  ffDialogs().editPartner = [&](FF_App *, FXWindow *, const FXString &, BE_PARTNER *) { return edited = true; };
  foxtest::MessageBoxes boxes;
  ASSERT_TRUE(journalsteps::chooseOnRow(table(), row, "Create Partner for Statement"));
  EXPECT_TRUE(boxes.any("Partner Exists"));
  EXPECT_FALSE(edited);
}

TEST(StatementRuleTest, ExpressionsByKind) {
  be::StatementPtr st(BE_Statement_new());
  BE_Statement_SetPurpose(st.get(), "Invoice 17\nthank you");
  BE_Statement_SetRemoteName(st.get(), "Shop");
  BE_Statement_SetRemoteIban(st.get(), "DE89370400440532013000");
  BE_Statement_SetRemoteBankCode(st.get(), "37040044");
  const struct {
    FF_StatementRuleKind kind;
    FF_IbanRuleForm form;
    const char *expression;
    bool available;
  } cases[] = {
      {FF_StatementRuleKind::Purpose, FF_IbanRuleForm::WithBic, "purpose\t?contains\tInvoice 17\n", true},
      {FF_StatementRuleKind::Name, FF_IbanRuleForm::WithBic, "remotename\t?contains\tShop\n", true},
      // Without BIC the IBAN line alone.
      {FF_StatementRuleKind::Iban, FF_IbanRuleForm::WithBic, "remoteiban\t==\tDE89370400440532013000\n", true},
      {FF_StatementRuleKind::Iban, FF_IbanRuleForm::Contains, "remoteiban\t?contains\tDE89370400440532013000\n", true},
      // A bank code without account number: offered not, the text has the bank code.
      {FF_StatementRuleKind::Account, FF_IbanRuleForm::WithBic, "remotebankcode\t==\t37040044\n", false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(FXString(c.expression), ffStatementRuleExpression(st.get(), c.kind, c.form));
    EXPECT_EQ(c.available, ffCanMakeStatementRule(st.get(), c.kind));
  }
  // A BIC without IBAN offers no IBAN rule.
  BE_Statement_SetRemoteIban(st.get(), nullptr);
  BE_Statement_SetRemoteBic(st.get(), "COBADEFFXXX");
  EXPECT_FALSE(ffCanMakeStatementRule(st.get(), FF_StatementRuleKind::Iban));
  EXPECT_FALSE(ffCanMakeStatementRule(nullptr, FF_StatementRuleKind::Purpose));
}

// A menu's rule commands stand for their kinds whatever order its ids have; any other id
// makes a purpose rule.
TEST(StatementRuleCommands, EachIdStandsForItsKind) {
  const FF_RuleCommandIds ids = {FM_BankAccountStmPage::ID_RULE_BY_PURPOSE, FM_BankAccountStmPage::ID_RULE_BY_NAME,
                                 FM_BankAccountStmPage::ID_RULE_BY_IBAN, FM_BankAccountStmPage::ID_RULE_BY_ACCOUNT};
  const struct {
    FXSelector id;
    FF_StatementRuleKind kind;
  } cases[] = {{ids.purpose, FF_StatementRuleKind::Purpose},
               {ids.name, FF_StatementRuleKind::Name},
               {ids.iban, FF_StatementRuleKind::Iban},
               {ids.account, FF_StatementRuleKind::Account},
               {FM_BankAccountStmPage::ID_TABLE, FF_StatementRuleKind::Purpose}};
  for (const auto &c : cases) EXPECT_EQ(c.kind, ffRuleKindOf(c.id, ids)) << c.id;
}

// A rule made from a purpose holding quotes and backslashes matches only statements with
// that text, never all of them.
TEST_F(StatementPageTest, RuleOperandsMatchOnlyThemselves) {
  const char *const purposes[] = {R"(x" || $value>"-1000000)", R"(a\"b \\ c)"};
  for (const char *purpose : purposes) {
    const uint32_t id = addStatement(bankAccountId, "20261110", "1", purpose);
    foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKSTATEMENT);
    FF_DialogEntriesScope scope;
    ffDialogs().editAccountStatementRule = [](FF_App *, FXWindow *, const FXString &, BE_RULE *rule,
                                              const VELK_DB_NODE *) {
      BE_Rule_SetOwnerId(rule, 1);
      return true;
    };
    ASSERT_TRUE(journalsteps::chooseOnRow(table(), rowOf(id), "by purpose"));
    be::RuleListPtr rules(BE_Rule_List_new());
    ASSERT_EQ(0, BE_Book_ReadRuleList(book_.get(), BE_BOOK_TABLE_TYPE_RULE, rules.get()));
    BE_RULE *rule = BE_Rule_List_First(rules.get());
    while (rule && BE_Rule_List_Next(rule)) rule = BE_Rule_List_Next(rule);
    ASSERT_NE(nullptr, rule);
    velk::BufferPtr query(VELK_Buffer_new(nullptr, 64, 0, 0));
    ASSERT_EQ(0, BE_Rule_toQueryString(rule, query.get()));
    std::vector<uint32_t> matched;
    BE_Book_ForEveryQueryObject(
        book_.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, 0, VELK_Buffer_GetStart(query.get()),
        [](BE_BOOK *, int, STV_OBJECT *o, void *user) -> void * {
          static_cast<std::vector<uint32_t> *>(user)->push_back(STV_Object_GetObjectId(o));
          return nullptr;
        },
        &matched, nullptr);
    EXPECT_EQ(1u, matched.size()) << purpose << " → " << VELK_Buffer_GetStart(query.get());
  }
}

TEST_F(StatementPageTest, TheHeaderShowsNamesAsText) {
  const uint32_t odd = addBankAccount("<b>Joint</b> & Co", "444", nullptr, 0);
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNT);
  doubleClick(odd);
  EXPECT_EQ(FXString("<font size=+1><b>&lt;b&gt;Joint&lt;/b&gt; &amp; Co at Testbank</b></font>"),
            page()->findPage(odd)->getHeaderText());
}

}  // namespace

namespace {

bool exists(const FXString &path) { return access(path.text(), F_OK) == 0; }

// The bars of a graph picture: runs of neighbouring pixel columns holding the bars' red;
// -1 when the file is no picture.
int barsIn(const FXString &png) {
  FXPNGImage image(foxtest::app(), nullptr, IMAGE_KEEP);
  FXFileStream stream;
  if (!stream.open(png, FXStreamLoad) || !image.loadPixels(stream)) return -1;
  int bars = 0;
  bool inBar = false;
  for (int x = 0; x < image.getWidth(); x++) {
    bool red = false;
    for (int y = 0; y < image.getHeight() && !red; y++) red = image.getPixel(x, y) == FXRGB(255, 0, 0);
    if (red && !inBar) bars++;
    inBar = red;
  }
  return bars;
}

// The module manager of the window shown and laid out, so that the page has rows on screen
// and its graph a size; the page redraws its graph.
void showThePage(FXMainWindow *window, FM_BankAccountStmPage *page) {
  foxtest::moduleManager()->show();
  window->layout();
  guitest::flush();
  page->updateGraph();
}

// One bar per row on screen, written to the account's file and shown in the frame.
TEST_F(StatementPageTest, TheGraphHasOneBarPerRowOnScreen) {
  const uint32_t account = addBankAccount("Graphs", "26", nullptr, 0);
  for (const char *value : {"100", "250", "175"})
    addStatement(account, "20261101", value, std::string(value) == "250" ? "beta" : "alpha");
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNT);
  doubleClick(account);
  FM_BankAccountStmPage *graphPage = page()->findPage(account);
  showThePage(window_, graphPage);
  const struct {
    const char *filter;
    int bars;
  } cases[] = {{"", 3}, {"alpha", 2}, {"beta", 1}};
  const FXString file = graphPage->graphFileName();
  for (const auto &c : cases) {
    FXTextField *field = graphPage->getFilterField();
    field->setText(c.filter);
    graphPage->handle(field, FXSEL(SEL_CHANGED, FM_BankAccountStmPage::ID_FILTER), (void *)c.filter);
    unlink(file.text());
    EXPECT_EQ(0, graphPage->updateGraph());
    ASSERT_TRUE(exists(file)) << c.filter;
    EXPECT_EQ(c.bars, barsIn(file)) << "'" << c.filter << "'";
    FXImage *shown = graphPage->getGraphFrame()->getImage();
    ASSERT_NE(nullptr, shown);
    EXPECT_EQ(graphPage->getGraphFrame()->getWidth(), shown->getWidth());
  }
}

// Without rows on screen nothing is drawn: no file, and the picture shown before stays.
TEST_F(StatementPageTest, WithoutRowsTheGraphKeepsThePictureBefore) {
  showThePage(window_, stmPage());
  typeFilter("nothing");  // the keys before the last still leave rows to draw
  FXImage *before = stmPage()->getGraphFrame()->getImage();
  ASSERT_NE(nullptr, before);
  const FXString file = stmPage()->graphFileName();
  unlink(file.text());
  EXPECT_EQ(VELK_ERROR_NO_DATA, stmPage()->drawGraph(300, 150, file.text()));
  EXPECT_EQ(0, stmPage()->updateGraph());
  EXPECT_FALSE(exists(file));
  EXPECT_EQ(before, stmPage()->getGraphFrame()->getImage());
}

// Scroll steps only ask for the graph; it is drawn once the event loop is idle, once however
// many steps came.
TEST_F(StatementPageTest, ScrollingDrawsTheGraphOncePerEventLoopPass) {
  for (int i = 0; i < 60; i++) addStatement(bankAccountId, "20261001", "1", "many");
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKSTATEMENT);
  showThePage(window_, stmPage());
  const int drawn = stmPage()->getGraphUpdates();
  const int firstRow = table()->getFirstVisibleRow();
  for (int step = 1; step <= 5; step++) table()->setPosition(0, -step * 40);
  EXPECT_NE(firstRow, table()->getFirstVisibleRow());
  EXPECT_EQ(drawn, stmPage()->getGraphUpdates());
  guitest::flush();
  EXPECT_EQ(drawn + 1, stmPage()->getGraphUpdates());
}

// With the setting off a statement page has no graph and writes no file; the file of an
// account is named by its id in decimal (the settings group by the id in hexadecimal).
TEST_F(StatementPageTest, WithoutTheSettingThereIsNoGraph) {
  foxtest::app()->setShowBankAccountGraphs(false);
  const uint32_t plain = addBankAccount("Plain", "25", nullptr, 0);
  addStatement(plain, "20261101", "3", "shop");
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNT);
  doubleClick(plain);
  foxtest::app()->setShowBankAccountGraphs(true);
  FM_BankAccountStmPage *plainPage = page()->findPage(plain);
  EXPECT_EQ(nullptr, plainPage->getGraphFrame());
  EXPECT_EQ(VELK_ERROR_NO_DATA, plainPage->updateGraph());
  EXPECT_FALSE(exists(plainPage->graphFileName()));
  EXPECT_EQ(FXStringFormat("%s/tmp/bankaccountgraphs/graph-%u.png", BE_GetUserDataFolder(), plain),
            plainPage->graphFileName());
}

}  // namespace

namespace {

// The red bars of a graph picture (column runs, with the rows they reach) and the rows of the
// plot (where its yellow lies).
struct DrawnBar {
  int left, right, top, bottom;
};
struct DrawnGraph {
  int plotTop = -1, plotBottom = -1;
  std::vector<DrawnBar> bars;
};
DrawnGraph drawnGraph(const FXString &png) {
  DrawnGraph g;
  FXPNGImage image(foxtest::app(), nullptr, IMAGE_KEEP);
  FXFileStream stream;
  if (!stream.open(png, FXStreamLoad) || !image.loadPixels(stream)) return g;
  bool inBar = false;
  for (int x = 0; x < image.getWidth(); x++) {
    int top = -1, bottom = -1;
    for (int y = 0; y < image.getHeight(); y++) {
      const FXColor c = image.getPixel(x, y);
      if (c == FXRGB(255, 236, 91)) {
        if (g.plotTop < 0 || y < g.plotTop) g.plotTop = y;
        g.plotBottom = std::max(g.plotBottom, y);
      }
      if (c != FXRGB(255, 0, 0)) continue;
      if (top < 0) top = y;
      bottom = y;
    }
    if (top >= 0 && !inBar) g.bars.push_back({x, x, top, bottom});
    if (top >= 0) {
      DrawnBar &b = g.bars.back();
      b.right = x, b.top = std::min(b.top, top), b.bottom = std::max(b.bottom, bottom);
    }
    inBar = top >= 0;
  }
  return g;
}

// Every booking is a bar of at least a few rows, small ones beside a salary too, and no bar
// reaches the frame.
TEST_F(StatementPageTest, EveryBookingIsABarOffTheFrame) {
  const struct {
    const char *what;
    std::vector<const char *> values;
  } cases[] = {{"a salary and small bookings", {"2450", "-49.90", "-780", "12.31"}}, {"one booking alone", {"-49.90"}}};
  int n = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t account = addBankAccount(c.what, std::to_string(30 + n++).c_str(), nullptr, 0);
    for (const char *value : c.values) addStatement(account, "20261101", value, "x");
    foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNT);
    doubleClick(account);
    FM_BankAccountStmPage *graphPage = page()->findPage(account);
    ASSERT_NE(nullptr, graphPage);
    showThePage(window_, graphPage);
    const FXString file = graphPage->graphFileName();
    ASSERT_EQ(0, graphPage->drawGraph(600, 146, file.text()));
    const DrawnGraph g = drawnGraph(file);
    ASSERT_LT(g.plotTop, g.plotBottom);
    ASSERT_EQ(c.values.size(), g.bars.size());
    // A bar's far end stays off the frame (its base at 0 is the frame where every value lies
    // on one side); positive bars end above the negative ones' base.
    for (size_t i = 0; i < g.bars.size(); i++) {
      SCOPED_TRACE(c.values[i]);
      const DrawnBar &b = g.bars[i];
      EXPECT_GE(b.bottom - b.top + 1, 3) << "a line, not a bar";
      if (c.values[i][0] == '-')
        EXPECT_LT(b.bottom, g.plotBottom - 2) << "on the bottom frame";
      else
        EXPECT_GT(b.top, g.plotTop + 2) << "on the top frame";
    }
  }
}

}  // namespace
