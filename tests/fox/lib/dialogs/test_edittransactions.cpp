// The check of imported transactions: its one button row (Cancel at the right edge, Ok to
// its left as the default, Automatch at the left), Cancel, Escape and the close box asking
// "Cancel Booking Import" before the run ends (No keeps the dialog open), the colours of
// the rows, automatch (keeping what the user chose), Ok refusing a row that cannot be
// booked, the context menu, filter rules made from a statement and the split editor.
#include <string>
#include <vector>

#include <fxkeys.h>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/statements/be_stm_book.h>
#include <strovia/value.h>
#include <zentavo/holders.h>
#include <zentavo/imexporter.h>
#include <zentavo/value.h>

#include <app/ff_dialogentries.h>
#include <dialogs/ff_edittransactions.h>
#include <editors/ff_pickeredit.h>
#include <flows/ff_import.h>
#include <tables/ff_tablecells.h>
#include <tables/ff_transactiontable.h>

#include "cell_typing.h"
#include "foxbank.h"
#include "foxtest.h"
#include "user_steps.h"
#include "wizard_user_steps.h"

namespace {

FF_EditTransactions *modal() { return dynamic_cast<FF_EditTransactions *>(guitest::findModal()); }

// Answers the next question box with answer (MBOX_CLICKED_YES or _NO), recording its title.
void answerQuestion(FXuint answer, std::string *title) {
  guitest::laterWithModal<FXMessageBox>([answer, title](FXMessageBox *box) {
    *title = box->getTitle().text();
    usersteps::press(box, answer == MBOX_CLICKED_YES ? FXMessageBox::ID_CLICKED_YES : FXMessageBox::ID_CLICKED_NO);
  });
}

class EditTransactionsTest : public foxtest::FoxTest {
protected:
  bool run(const std::function<void(FF_EditTransactions *)> &action) {
    be::TransactionListPtr list(BE_Transaction_List_new());
    BE_Transaction_List_Add(BE_Transaction_new(), list.get());
    guitest::later([action] {
      FF_EditTransactions *dialog = modal();
      ASSERT_NE(nullptr, dialog);
      action(dialog);
    });
    return ffDialogs().editImportTransactions(foxtest::app(), nullptr, "Import Transactions", list.get(), false);
  }
};

TEST_F(EditTransactionsTest, CancelStandsAtTheRightEdgeAndOkLeftOfItAsTheDefault) {
  EXPECT_TRUE(run([](FF_EditTransactions *dialog) {
    EXPECT_EQ(1, dialog->getTable()->getNumberOfRows());
    auto button = [dialog](const char *text) {
      return guitest::findChild<FXButton>(dialog, [text](FXButton *b) { return b->getText() == text; });
    };
    FXButton *ok = button("Ok");
    FXButton *cancel = button("Cancel");
    FXButton *automatch = button("Automatch");
    ASSERT_NE(nullptr, ok);
    ASSERT_NE(nullptr, cancel);
    ASSERT_NE(nullptr, automatch);
    EXPECT_LT(ok->getX(), cancel->getX());
    EXPECT_LT(automatch->getX(), ok->getX());
    EXPECT_EQ(ok->getParent(), cancel->getParent());
    EXPECT_NE(0u, ok->getButtonStyle() & BUTTON_DEFAULT);
    usersteps::ok(dialog);
  }));
}

// Each way of cancelling asks; No leaves the dialog open, Yes ends it without accepting.
TEST_F(EditTransactionsTest, CancelEscapeAndCloseAskBeforeTheImportIsDiscarded) {
  // Each way returns once the question it raised (whose title lands in *asked) is answered.
  const std::function<void(FF_EditTransactions *, const std::string *)> ways[] = {
      [](FF_EditTransactions *d, const std::string *) { usersteps::cancel(d); },
      [](FF_EditTransactions *, const std::string *) { guitest::user::key(KEY_Escape); },
      [](FF_EditTransactions *d, const std::string *asked) {
        usersteps::closeBox(d, [asked] { return !asked->empty(); });
      },
  };
  for (size_t i = 0; i < std::size(ways); i++) {
    SCOPED_TRACE(i);
    std::string firstTitle, secondTitle;
    bool stayedOpen = false;
    EXPECT_FALSE(run([&, way = ways[i]](FF_EditTransactions *dialog) {
      answerQuestion(MBOX_CLICKED_NO, &firstTitle);
      way(dialog, &firstTitle);
      guitest::later([&, way, dialog] {
        stayedOpen = modal() == dialog && dialog->shown();
        answerQuestion(MBOX_CLICKED_YES, &secondTitle);
        way(dialog, &secondTitle);
      });
    }));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ("Cancel Booking Import", firstTitle);
    EXPECT_EQ("Cancel Booking Import", secondTitle);
  }
}

// Proposals made by the engine from statements stored in a book bound to the test bank.
class ImportedTransactionsTest : public foxtest::BankWindowTest {
protected:
  struct Statement {
    const char *value = nullptr;
    const char *remoteName = nullptr;
    const char *purpose = nullptr;
    const char *remoteIban = nullptr;
    const char *remoteBankCode = nullptr;
    const char *remoteAccountNumber = nullptr;
    const char *currency = "EUR";
  };

  void SetUp() override {
    BankWindowTest::SetUp();
    salary = addAccount("Salary", BE_AccountType_Income);
    food = addAccount("Food", BE_AccountType_Expense);
    rent = addAccount("Rent", BE_AccountType_Expense);
  }
  void TearDown() override {
    proposals_.reset();
    BankWindowTest::TearDown();
  }

  // The statements stored in the book, and the engine's proposals for them, in order.
  BE_TRANSACTION_LIST *propose(const std::vector<Statement> &statements) {
    zv::ContextPtr ctx(ZV_ImExporterContext_new());
    ZV_IMEXPORTER_ACCOUNTINFO *info =
        ZV_ImExporterContext_GetOrAddAccountInfo(ctx.get(), 0, "DE45120300001234567890", "12030000", nullptr, 0);
    for (const Statement &s : statements) {
      ZV_TRANSACTION *t = ZV_Transaction_new();
      ZV_Transaction_SetType(t, ZV_Transaction_TypeStatement);
      const std::string date = "202611" + std::string(day < 10 ? "0" : "") + std::to_string(day);
      day++;
      ZV_Transaction_SetDate(t, brindortest::date(date.c_str()).get());
      ZV_Transaction_SetValutaDate(t, brindortest::date(date.c_str()).get());
      zv::ValuePtr v(ZV_Value_fromString(s.value));
      ZV_Value_SetCurrency(v.get(), s.currency);
      ZV_Transaction_SetValue(t, v.get());
      ZV_Transaction_SetRemoteName(t, s.remoteName);
      ZV_Transaction_SetPurpose(t, s.purpose);
      ZV_Transaction_SetRemoteIban(t, s.remoteIban);
      ZV_Transaction_SetRemoteBankCode(t, s.remoteBankCode);
      ZV_Transaction_SetRemoteAccountNumber(t, s.remoteAccountNumber);
      ZV_ImExporterAccountInfo_AddTransaction(info, t);
    }
    be::StatementListPtr stored(BE_Statement_List_new());
    EXPECT_EQ(0, ffImportContextStatements(foxtest::app(), window_, ctx.get(), stored.get()));
    proposals_.reset(BE_Transaction_List_new());
    EXPECT_EQ(0, BE_Statement2Transaction_CreateTransactions(book_.get(), stored.get(), proposals_.get()));
    return proposals_.get();
  }
  // The dialog filled as the runner fills it, without its modal run.
  void prepare(FF_EditTransactions &dialog, BE_TRANSACTION_LIST *list) {
    ffPrepareDialog(dialog, [&] { return dialog.toGui(list); });
  }
  static int column(FF_TransactionTable *table, int type) {
    for (int c = 0; c < table->getNumberOfColumns(); c++)
      if (table->getColumnType(c) == type) return c;
    return -1;
  }
  // Per row: the counter account's path and the row's colour.
  static std::vector<std::pair<std::string, FXColor>> rows(FF_TransactionTable *table) {
    std::vector<std::pair<std::string, FXColor>> result;
    const int col = column(table, FF_TransactionTable::COLUMN_COUNTER_ACCOUNT);
    for (int row = 0; row < table->getNumberOfRows(); row++) {
      FXXTable::ColumnInfo *info = table->getColumnInfo(row, col);
      auto *text = dynamic_cast<FXXTable::ColumnInfoText *>(info);
      result.emplace_back(text ? text->getText().text() : "", info ? info->getBackColor() : 0);
      table->releaseColumnInfo(info);
    }
    return result;
  }
  // The y of the middle of row, or below the last row for -1, in table.
  static FXint rowMiddle(FF_TransactionTable *table, int row) {
    const int last = table->getNumberOfRows() - 1;
    return row >= 0 ? table->rowY(row) + table->rowHeight(row) / 2 : table->rowY(last) + table->rowHeight(last) + 6;
  }
  // The row whose statement has the purpose.
  static int rowOf(FF_TransactionTable *table, const char *purpose) { return foxtest::rowOfPurpose(table, purpose); }
  // Picks the account by its path in the counter-account cell of the row, as the user does.
  static void pickCounterAccount(FF_TransactionTable *table, int row, const char *path) {
    const int col = column(table, FF_TransactionTable::COLUMN_COUNTER_ACCOUNT);
    usersteps::bringOnScreen(table);
    guitest::user::click(table, table->getHeader()->getItemOffset(col) + 10, table->rowY(row) + table->rowHeight(row) / 2);
    guitest::user::key(KEY_F2);
    auto *picker = dynamic_cast<FF_PickerEdit *>(table->getCurrentEditor());
    ASSERT_NE(nullptr, picker);
    usersteps::retype(picker, path);
    guitest::user::key(KEY_Return);
  }
  std::vector<std::string> ruleExpressions() {
    be::RuleListPtr rules(BE_Rule_List_new());
    BE_Book_ReadRuleList(book_.get(), BE_BOOK_TABLE_TYPE_RULE, rules.get());
    std::vector<std::string> result;
    for (const BE_RULE *r = BE_Rule_List_First(rules.get()); r; r = BE_Rule_List_Next(r))
      result.push_back(BE_Rule_GetExpression(r) ? BE_Rule_GetExpression(r) : "");
    return result;
  }

  uint32_t salary = 0, food = 0, rent = 0;
  // Each statement gets a day of its own, so that none is taken for a copy of an earlier one.
  int day = 1;
  be::TransactionListPtr proposals_;
};

// Rows show the least certain assignment of their splits: nothing assigned red, rules of
// several accounts yellow, one account green.
TEST_F(ImportedTransactionsTest, RowsAreColouredByHowCertainTheirAccountsAre) {
  addRule(salary, "Salary");
  addRule(rent, "Flat");
  addRule(food, "Flat");
  BE_TRANSACTION_LIST *list = propose({{"2850", "Employer", "Salary November"},
                                       {"-450", "Home Rentals", "Flat rent"},
                                       {"-12.5", "Corner Bakery", "Bread"}});
  FF_EditTransactions dialog(foxtest::app(), window_, "Import Transactions");
  prepare(dialog, list);
  FF_TransactionTable *table = dialog.getTable();
  ASSERT_EQ(3, table->getNumberOfRows());
  const auto shown = rows(table);
  EXPECT_EQ("Salary", shown[rowOf(table, "Salary November")].first);
  EXPECT_EQ(kFF_AssignedColor, shown[rowOf(table, "Salary November")].second);
  EXPECT_EQ(kFF_CandidatesColor, shown[rowOf(table, "Flat rent")].second);
  EXPECT_EQ(kFF_UnassignedColor, shown[rowOf(table, "Bread")].second);
  EXPECT_EQ(20, table->getIntOption());
}

// A counter account picked in the table stays through Automatch (which used to put the
// rule's account back); the row turns green, and Ok hands it back.
TEST_F(ImportedTransactionsTest, AutomatchKeepsTheCounterAccountTheUserPicked) {
  addRule(salary, "Salary");
  BE_TRANSACTION_LIST *list = propose({{"2850", "Employer", "Salary November"}, {"-12.5", "Bakery", "Bread"}});
  bool accepted = false;
  std::vector<std::pair<std::string, FXColor>> afterAutomatch;
  guitest::laterWithModal<FF_EditTransactions>([&](FF_EditTransactions *dialog) {
    FF_TransactionTable *table = dialog->getTable();
    pickCounterAccount(table, rowOf(table, "Salary November"), "Food");
    pickCounterAccount(table, rowOf(table, "Bread"), "Food");
    usersteps::press(dialog, FF_EditTransactions::ID_AUTOMATCH);
    afterAutomatch = rows(table);
    usersteps::ok(dialog);
  });
  accepted = ffDialogs().editImportTransactions(foxtest::app(), window_, "Import Transactions", list, false);
  ASSERT_TRUE(accepted);
  const std::vector<std::pair<std::string, FXColor>> expected = {{"Food", kFF_AssignedColor},
                                                                 {"Food", kFF_AssignedColor}};
  EXPECT_EQ(expected, afterAutomatch);
  ASSERT_EQ(2u, BE_Transaction_List_GetCount(list));
  for (const BE_TRANSACTION *t = BE_Transaction_List_First(list); t; t = BE_Transaction_List_Next(t)) {
    const BE_SPLIT *counter = BE_Split_List_Next(BE_Transaction_GetFirstSplit(t));
    ASSERT_NE(nullptr, counter);
    EXPECT_EQ(food, BE_Split_GetAccountId(counter));
  }
}

// Ok checks every row: a row that cannot be booked keeps the dialog open with an "Input
// Error" and becomes the current row; once mended, Ok hands back the rows in table order.
TEST_F(ImportedTransactionsTest, OkStaysOpenOnARowThatCannotBeBooked) {
  BE_TRANSACTION_LIST *list = propose({{"-12.5", "Bakery", "Bread"}, {"-30", "Market", "Vegetables"}});
  // The second proposal's counter split lost its account.
  BE_TRANSACTION *second = BE_Transaction_List_Next(BE_Transaction_List_First(list));
  BE_Split_SetAccountId(BE_Split_List_Next(BE_Transaction_GetFirstSplit(second)), 0);
  foxtest::MessageBoxes boxes;
  int currentAfterRefusal = -2;
  bool openAfterRefusal = false;
  guitest::laterWithModal<FF_EditTransactions>([&](FF_EditTransactions *dialog) {
    usersteps::ok(dialog);
    guitest::later([&, dialog] {
      openAfterRefusal = modal() == dialog;
      FF_TransactionTable *table = dialog->getTable();
      currentAfterRefusal = table->getCurrentRow();
      pickCounterAccount(table, rowOf(table, "Vegetables"), "Food");
      usersteps::ok(dialog);
    });
  });
  EXPECT_TRUE(ffDialogs().editImportTransactions(foxtest::app(), window_, "Import Transactions", list, false));
  EXPECT_TRUE(openAfterRefusal);
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Input Error", boxes.boxes()[0].title);
  EXPECT_EQ(1, currentAfterRefusal);
  ASSERT_EQ(2u, BE_Transaction_List_GetCount(list));
  for (const BE_TRANSACTION *t = BE_Transaction_List_First(list); t; t = BE_Transaction_List_Next(t))
    EXPECT_TRUE(foxtest::app()->checkTransaction(window_, t, true));
}

// A statement in another currency than the counter account the user chose: Ok is refused
// before anything is booked, naming the row and the reason, and the rows stay as the user
// left them.
TEST_F(ImportedTransactionsTest, OkRefusesARowInAnotherCurrencyThanItsAccount) {
  addCurrency("CHF");
  BE_TRANSACTION_LIST *list = propose({{"-12.5", "Bakery", "Bread"}, {.value = "-420", .remoteName = "Zurich", .purpose = "Hotel", .currency = "CHF"}});
  ASSERT_EQ(2u, BE_Transaction_List_GetCount(list));
  foxtest::MessageBoxes boxes;
  boxes.answer("Cancel Booking Import", FXMessageBox::ID_CLICKED_YES);
  bool openAfterRefusal = false;
  std::string counterAfterRefusal;
  guitest::laterWithModal<FF_EditTransactions>([&](FF_EditTransactions *dialog) {
    FF_TransactionTable *table = dialog->getTable();
    pickCounterAccount(table, rowOf(table, "Bread"), "Food");
    pickCounterAccount(table, rowOf(table, "Hotel"), "Food");
    guitest::user::click(usersteps::buttonWithId(dialog, FXDialogBox::ID_ACCEPT));
    openAfterRefusal = dialog->shown();
    counterAfterRefusal = rows(table)[rowOf(table, "Bread")].first;
    guitest::user::click(usersteps::buttonWithId(dialog, FXDialogBox::ID_CANCEL));
  });
  EXPECT_FALSE(ffDialogs().editImportTransactions(foxtest::app(), window_, "Import Transactions", list, false));
  EXPECT_TRUE(openAfterRefusal);
  EXPECT_EQ("Food", counterAfterRefusal);
  ASSERT_LE(1u, boxes.boxes().size());
  EXPECT_EQ("Input Error", boxes.boxes()[0].title);
  const std::string &said = boxes.boxes()[0].text;
  EXPECT_NE(std::string::npos, said.find("Row 2 cannot be booked")) << said;
  EXPECT_NE(std::string::npos, said.find("the account \"Food\" is kept in EUR, the booking is in CHF")) << said;
  EXPECT_EQ(0u, bookedStatementCount());
}

// Cancel hands nothing back: the caller's proposals stay as they were.
TEST_F(ImportedTransactionsTest, CancelLeavesTheProposalsUntouched) {
  BE_TRANSACTION_LIST *list = propose({{"-12.5", "Bakery", "Bread"}});
  const BE_TRANSACTION *before = BE_Transaction_List_First(list);
  std::string question;
  guitest::laterWithModal<FF_EditTransactions>([&](FF_EditTransactions *dialog) {
    pickCounterAccount(dialog->getTable(), 0, "Food");
    answerQuestion(MBOX_CLICKED_YES, &question);
    usersteps::cancel(dialog);
  });
  EXPECT_FALSE(ffDialogs().editImportTransactions(foxtest::app(), window_, "Import Transactions", list, false));
  EXPECT_EQ("Cancel Booking Import", question);
  ASSERT_EQ(before, BE_Transaction_List_First(list));
  EXPECT_NE(food, BE_Split_GetAccountId(BE_Split_List_Next(BE_Transaction_GetFirstSplit(before))));
}

// The filter-rule entries need the fields their rule tests; without a current row only the
// split editor is offered; a release after the pointer moved opens nothing.
TEST_F(ImportedTransactionsTest, TheContextMenuOffersTheRulesTheStatementAllows) {
  const struct {
    Statement statement;
    bool current;
    std::vector<bool> enabled;  // by purpose, by name, by IBAN, by account
  } cases[] = {
      {{"-5", nullptr, "Fee", "DE02120300000000202051"}, true, {true, false, true, false}},
      {{"-5", "Shop", nullptr, nullptr, "12030000", nullptr}, true, {false, true, false, false}},
      {{"-5", "Shop", "Bread", nullptr, "12030000", "202051"}, true, {true, true, false, true}},
      {{"-5", "Shop", "Bread", "DE02120300000000202051"}, false, {false, false, false, false}},
  };
  for (size_t i = 0; i < std::size(cases); i++) {
    const auto &c = cases[i];
    SCOPED_TRACE(i);
    BE_TRANSACTION_LIST *list = propose({c.statement});
    FF_EditTransactions dialog(foxtest::app(), window_, "Import Transactions");
    prepare(dialog, list);
    guitest::showWindow(&dialog);
    FF_TransactionTable *table = dialog.getTable();
    std::vector<std::string> entries;
    std::vector<bool> enabled;
    guitest::laterWithModal<FXMenuPane>([&](FXMenuPane *pane) {
      for (FXWindow *e = pane->getFirst(); e; e = e->getNext()) {
        if (auto *cascade = dynamic_cast<FXMenuCascade *>(e)) {
          entries.push_back(cascade->getText().text());
          for (FXWindow *r = cascade->getMenu()->getFirst(); r; r = r->getNext())
            if (auto *cmd = dynamic_cast<FXMenuCommand *>(r)) enabled.push_back(cmd->isEnabled() != 0);
        } else if (auto *cmd = dynamic_cast<FXMenuCommand *>(e)) {
          entries.push_back(cmd->getText().text());
        }
      }
      guitest::user::key(KEY_Escape);
    });
    // On the row it is made current; below the rows none is.
    guitest::user::rightClick(table, 40, rowMiddle(table, c.current ? 0 : -1));
    EXPECT_EQ((std::vector<std::string>{"Split Editor", "Create a Filter Rule", "Back"}), entries);
    EXPECT_EQ(c.enabled, enabled);
    guitest::dropPendingActions();
    wizardsteps::rightDrag(table, 40, rowMiddle(table, 0), 0, 30);
    EXPECT_EQ(nullptr, dynamic_cast<FXMenuPane *>(guitest::findModal()));
  }
}

// Each filter rule is built from the current row's statement (the first line of a text of
// several), stored for the account chosen in the rule editor, and automatch then gives the
// rows it matches that account, green.
TEST_F(ImportedTransactionsTest, AFilterRuleFromAStatementIsStoredAndApplied) {
  const struct {
    const char *entry;
    const char *expression;
    int combineMode;
  } cases[] = {
      {"by purpose", "purpose\t?contains\tRent November\n", 0},
      {"by name", "remotename\t?contains\tHome Rentals\n", 0},
      {"by IBAN", "remoteiban\t?contains\tDE02120300000000202051\n", 0},
      {"by account", "remotebankcode\t==\t12030000\nremoteaccountnumber\t==\t202051\n", 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expression);
    be::RuleListPtr existing(BE_Rule_List_new());
    BE_Book_ReadRuleList(book_.get(), BE_BOOK_TABLE_TYPE_RULE, existing.get());
    for (BE_RULE *r = BE_Rule_List_First(existing.get()); r; r = BE_Rule_List_Next(r))
      ASSERT_EQ(0, BE_Book_DeleteRule(book_.get(), BE_BOOK_TABLE_TYPE_RULE, r, 1));
    BE_TRANSACTION_LIST *list =
        propose({{"-450", "Home Rentals", "Rent November\nRef 4711", "DE02120300000000202051", "12030000", "202051"},
                 {"-12.5", "Bakery", "Bread"}});
    FF_EditTransactions dialog(foxtest::app(), window_, "Import Transactions");
    prepare(dialog, list);
    FF_TransactionTable *table = dialog.getTable();
    FF_DialogEntriesScope scope;
    std::string offered;
    int offeredMode = -1;
    ffDialogs().editAccountStatementRule = [&](FF_App *, FXWindow *, const FXString &title, BE_RULE *rule,
                                               const VELK_DB_NODE *example) {
      EXPECT_EQ(FXString("Create a Filter Rule"), title);
      EXPECT_NE(nullptr, example);
      offered = BE_Rule_GetExpression(rule) ? BE_Rule_GetExpression(rule) : "";
      offeredMode = BE_Rule_GetCombineMode(rule);
      BE_Rule_SetOwnerId(rule, rent);
      return true;
    };
    EXPECT_TRUE(usersteps::chooseAt(table, 40, rowMiddle(table, rowOf(table, "Rent November\nRef 4711")), c.entry));
    EXPECT_EQ(c.expression, offered);
    EXPECT_EQ(c.combineMode, offeredMode);
    EXPECT_EQ(std::vector<std::string>{c.expression}, ruleExpressions());
    const auto shown = rows(table);
    EXPECT_EQ(std::make_pair(std::string("Rent"), kFF_AssignedColor), shown[rowOf(table, "Rent November\nRef 4711")]);
    EXPECT_EQ(kFF_UnassignedColor, shown[rowOf(table, "Bread")].second);
  }
}

// Splits accepted in the split editor replace the row's, count as chosen by the user (the
// row turns green, automatch keeps them) and set the several-splits flag.
TEST_F(ImportedTransactionsTest, TheSplitEditorRewritesTheCurrentRow) {
  addRule(salary, "Bread");
  BE_TRANSACTION_LIST *list = propose({{"-12.5", "Bakery", "Bread"}});
  FF_EditTransactions dialog(foxtest::app(), window_, "Import Transactions");
  prepare(dialog, list);
  FF_TransactionTable *table = dialog.getTable();
  // Without a current row nothing opens.
  FF_DialogEntriesScope scope;
  int opened = 0;
  ffDialogs().editTransaction = [&](FF_App *, FXWindow *, const FXString &title, BE_TRANSACTION *t) {
    EXPECT_EQ(FXString("Edit Splits"), title);
    opened++;
    // 10 on Food and 2.5 on Rent instead of 12.5 on one account.
    BE_Split_SetRuntimeFlags(foxtest::splitCounterSide(t, food, "10", rent, "2.5"), 0);
    return true;
  };
  ASSERT_EQ(-1, table->getCurrentRow());
  EXPECT_TRUE(usersteps::chooseAt(table, 40, rowMiddle(table, -1), "Split Editor"));
  EXPECT_EQ(0, opened);
  EXPECT_TRUE(usersteps::chooseAt(table, 40, rowMiddle(table, 0), "Split Editor"));
  EXPECT_EQ(1, opened);
  usersteps::press(&dialog, FF_EditTransactions::ID_AUTOMATCH);
  const BE_TRANSACTION *t = table->getTransaction(0);
  EXPECT_NE(0u, BE_Transaction_GetRuntimeFlags(t) & BE_TRANSACTION_RTFLAGS_MULTISPLIT);
  EXPECT_EQ(food, BE_Split_GetAccountId(BE_Split_List_Next(BE_Transaction_GetFirstSplit(t))));
  EXPECT_EQ(kFF_AssignedColor, rows(table)[0].second);
  EXPECT_EQ(0, dialog.checkInput(true));
}

// An empty list shows an empty table and Ok hands back an empty list.
TEST_F(ImportedTransactionsTest, AnEmptyListIsAccepted) {
  be::TransactionListPtr list(BE_Transaction_List_new());
  guitest::laterWithModal<FF_EditTransactions>([](FF_EditTransactions *dialog) {
    EXPECT_EQ(0, dialog->getTable()->getNumberOfRows());
    usersteps::ok(dialog);
  });
  EXPECT_TRUE(ffDialogs().editImportTransactions(foxtest::app(), window_, "Import Transactions", list.get(), false));
  EXPECT_EQ(0u, BE_Transaction_List_GetCount(list.get()));
}

// ---- typed as a user types, through the X server ----

// The Ok button of a dialog.
FXButton *okButton(FXDialogBox *d) {
  return guitest::findChild<FXButton>(d, [](FXButton *b) { return b->getSelector() == FXDialogBox::ID_ACCEPT; });
}

// A cell of the import check, the text typed, and what the handed-back transaction says.
struct ImportCase {
  const char *name;
  int column;
  const char *typed;
  const char *expected;
};

std::string importedValue(const BE_TRANSACTION *t, int column, uint32_t foodId) {
  switch (column) {
  case FF_TransactionTable::COLUMN_DATE: return brindortest::text(BE_Transaction_GetDate(t));
  case FF_TransactionTable::COLUMN_MEMO: return brindortest::text(BE_Transaction_GetMemo(t));
  default: {
    const BE_SPLIT *counter = BE_Split_List_Next(BE_Transaction_GetFirstSplit(t));
    return counter && BE_Split_GetAccountId(counter) == foodId ? "Food" : "other";
  }
  }
}

const ImportCase kImportCases[] = {
    {"Date", FF_TransactionTable::COLUMN_DATE, "2026/12/03", "20261203"},
    {"Memo", FF_TransactionTable::COLUMN_MEMO, "Brot und Brötchen", "Brot und Brötchen"},
    {"CounterAccount", FF_TransactionTable::COLUMN_COUNTER_ACCOUNT, "Food", "Food"},
};

class ImportTypingTest : public ImportedTransactionsTest,
                         public ::testing::WithParamInterface<std::tuple<ImportCase, foxtest::CellOpening>> {};

TEST_P(ImportTypingTest, TypedTextIsHandedBack) {
  const auto &[c, how] = GetParam();
  BE_TRANSACTION_LIST *list = propose({{"-12.5", "Bakery", "Bread"}});
  foxtest::MessageBoxes boxes;
  guitest::laterWithModal<FF_EditTransactions>([&, c = c, how = how](FF_EditTransactions *dialog) {
    FF_TransactionTable *table = dialog->getTable();
    ASSERT_TRUE(foxtest::userEditCell(table, 0, column(table, c.column), how, c.typed));
    guitest::user::click(okButton(dialog));
    EXPECT_FALSE(dialog->shown()) << "Ok was refused: " << (boxes.boxes().empty() ? "" : boxes.boxes().back().text);
  });
  ASSERT_TRUE(ffDialogs().editImportTransactions(foxtest::app(), window_, "Import Transactions", list, false));
  ASSERT_EQ(1u, BE_Transaction_List_GetCount(list));
  EXPECT_EQ(c.expected, importedValue(BE_Transaction_List_First(list), c.column, food));
}

// Escape in a cell's editor, and in the open list of the counter account, closes only that:
// no "Cancel Booking Import" question, the import check stays open.
TEST_P(ImportTypingTest, EscapeInTheTableAsksNothing) {
  const auto &[c, how] = GetParam();
  BE_TRANSACTION_LIST *list = propose({{"-12.5", "Bakery", "Bread"}});
  foxtest::MessageBoxes boxes;
  bool openAfterEscape = false, listClosed = false;
  guitest::laterWithModal<FF_EditTransactions>([&, c = c, how = how](FF_EditTransactions *dialog) {
    FF_TransactionTable *table = dialog->getTable();
    ASSERT_TRUE(foxtest::userOpenCell(table, 0, column(table, c.column), how));
    if (c.column == FF_TransactionTable::COLUMN_COUNTER_ACCOUNT) {
      FXPopup *list = foxtest::userOpenDropDown(table);
      ASSERT_NE(nullptr, list);
      guitest::user::key(KEY_Escape);
      listClosed = !list->shown() && table->isEditing();
    } else {
      listClosed = true;
      guitest::user::type(c.typed);
    }
    guitest::user::key(KEY_Escape);
    openAfterEscape = dialog->shown() && !table->isEditing();
    ASSERT_TRUE(openAfterEscape) << "Escape in the cell reached the import check";
    guitest::user::click(okButton(dialog));
  });
  ASSERT_TRUE(ffDialogs().editImportTransactions(foxtest::app(), window_, "Import Transactions", list, false));
  EXPECT_TRUE(listClosed);
  EXPECT_FALSE(boxes.any("Cancel Booking Import"));
  EXPECT_NE(c.expected, importedValue(BE_Transaction_List_First(list), c.column, food));
}

INSTANTIATE_TEST_SUITE_P(Cells, ImportTypingTest,
                         ::testing::Combine(::testing::ValuesIn(kImportCases),
                                            ::testing::ValuesIn(foxtest::kCellOpenings)),
                         [](const auto &info) {
                           return std::string(std::get<0>(info.param).name) +
                                  foxtest::openingName(std::get<1>(info.param));
                         });

}  // namespace
