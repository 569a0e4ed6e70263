// Deleting with conflicts through the application object: the passes of the conflicts
// dialog (answered through its real widgets), the merge of the records listed in several
// passes, the solutions carried out from the last found to the first, and a deletion that
// leaves the book unchanged when the user aborts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_dbconflict.h>
#include <engine/lib/book/be_dbconflictsolution.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/idlist.h>

#include <dialogs/ff_conflictwidget.h>

#include "foxbook.h"
#include "user_actions.h"

namespace {

// What the fixture solutions did, as "dbType:ids:action" ("5:1,3:del").
std::vector<std::string> executed;
// The dbType whose solutions fail. 0 means none, as the fixtures use 5 and 7. This and the record
// above are globals because the solutions call a plain function pointer, which cannot carry a
// test's state.
int failingExecType = 0;

// Turns a solution that ran into one comparable text. The id list is read at the time of
// execution, so ids that the merge took out of a conflict are missing from it.
std::string describe(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c) {
  std::string ids;
  velk::IdList64IteratorPtr it(VELK_IdList64_Iterator_new(BE_DbConflict_GetIdList(c)));
  // The iterator reports its end as 0, so 0 cannot be used as a record id in these fixtures.
  for (uint64_t id = VELK_IdList64_Iterator_GetFirstId(it.get()); id; id = VELK_IdList64_Iterator_GetNextId(it.get()))
    ids += (ids.empty() ? "" : ",") + std::to_string(id);
  const bool del = BE_DbConflictSolution_GetActionType(s) == BE_DBCONFLICTSOLUTION_ACTIONTYPE_DELETE;
  return std::to_string(BE_DbConflict_GetDbType(c)) + ":" + ids + (del ? ":del" : ":mod");
}

int recordExec(BE_DBCONFLICTSOLUTION *s, BE_DBCONFLICT *c) {
  // Checked before the record is made, so a failing solution leaves no entry in executed.
  if (BE_DbConflict_GetDbType(c) == failingExecType) return VELK_ERROR_IO;
  executed.push_back(describe(s, c));
  return 0;
}

// What newConflict() needs for one solution. The check function lists the conflicts that this
// solution would raise in turn; null means that it raises none.
struct SolutionSpec {
  int actionType;
  BE_DBCONFLICTSOLUTION_CHECKCONFLICTS_FN check;
};

// Builds a conflict with its records and solutions. The order of solutions matters, as
// answerPasses() picks a radio button by its position. The caller takes the raw pointer and puts
// it into a list.
BE_DBCONFLICT *newConflict(int dbType, const std::vector<uint64_t> &ids, const std::vector<SolutionSpec> &solutions) {
  BE_DBCONFLICT *c = BE_DbConflict_new();
  BE_DbConflict_SetText(c, "<p>conflict</p>");
  BE_DbConflict_SetDbType(c, dbType);
  for (uint64_t id : ids) VELK_IdList64_AddId(BE_DbConflict_GetIdList(c), id);
  for (const SolutionSpec &spec : solutions) {
    BE_DBCONFLICTSOLUTION *s = BE_DbConflictSolution_new();
    BE_DbConflictSolution_SetText(s, spec.actionType == BE_DBCONFLICTSOLUTION_ACTIONTYPE_DELETE ? "delete" : "move");
    BE_DbConflictSolution_SetActionType(s, spec.actionType);
    BE_DbConflictSolution_SetExecFn(s, recordExec);
    BE_DbConflictSolution_SetCheckConflictsFn(s, spec.check);
    BE_DbConflictSolution_List_Add(s, BE_DbConflict_GetSolutionList(c));
  }
  return c;
}

constexpr int kDel = BE_DBCONFLICTSOLUTION_ACTIONTYPE_DELETE;
constexpr int kMod = BE_DBCONFLICTSOLUTION_ACTIONTYPE_MODIFY;

// Deleting the records of type 5 raises a conflict on two of them (2 is listed before).
int raiseSplits(BE_DBCONFLICTSOLUTION *, BE_DBCONFLICT *, BE_DBCONFLICT_LIST *out) {
  // Record 2 is also in the first conflict of the fixture, record 9 is new. The overlap is what
  // the merge has to resolve.
  BE_DbConflict_List_Add(newConflict(5, {2, 9}, {{kDel, nullptr}}), out);
  return 0;
}
// Moving the records of type 7 raises the deletion of one of them.
int raiseRules(BE_DBCONFLICTSOLUTION *, BE_DBCONFLICT *, BE_DBCONFLICT_LIST *out) {
  // Record 4 is one of those the chosen solution wanted to move, so the later deletion has to win
  // over the move.
  BE_DbConflict_List_Add(newConflict(7, {4}, {{kDel, nullptr}}), out);
  return 0;
}

// Pass one: type 5 with ids 1, 2, 3 (delete first, move second) and type 7 with ids 4, 5
// (delete first, move second).
BE_DBCONFLICT_LIST *fixture() {
  // The tests pass this list on to presentConflictList() and do not free it afterwards.
  BE_DBCONFLICT_LIST *list = BE_DbConflict_List_new();
  BE_DbConflict_List_Add(newConflict(5, {1, 2, 3}, {{kDel, raiseSplits}, {kMod, nullptr}}), list);
  BE_DbConflict_List_Add(newConflict(7, {4, 5}, {{kDel, nullptr}, {kMod, raiseRules}}), list);
  return list;
}

// Answers one pass of the conflicts dialog per entry of passes: the 1-based solution per
// conflict (0: leave the preselection), or an empty entry to cancel.
void answerPasses(std::vector<std::vector<int>> passes, std::vector<size_t> *shown, int waited = 0) {
  // Must be called before the dialog opens: presentConflictList() does not return until the modal
  // dialog is closed, so the answers have to be queued first. shown is kept as a pointer, and its
  // vector must outlive the queued callbacks.
  guitest::later([passes, shown, waited] {
    FXWindow *dialog = guitest::findModal();
    if (dialog == nullptr || guitest::findChild<FF_ConflictWidget>(dialog) == nullptr) {
      // The callback can run before the dialog is up, so it queues itself again, at most 100
      // times, with the answers unchanged.
      if (waited < 100) answerPasses(passes, shown, waited + 1);  // not shown yet
      return;
    }
    std::vector<FF_ConflictWidget *> widgets;
    // The predicate rejects every widget so that the search goes on through all of them;
    // collecting them is its side effect.
    guitest::findChild<FF_ConflictWidget>(dialog, [&](FF_ConflictWidget *w) {
      widgets.push_back(w);
      return false;
    });
    shown->push_back(widgets.size());
    const std::vector<int> choices = passes.front();
    // A cancel ends the whole run, so no answer for a further pass is queued.
    if (choices.empty()) {
      useractions::clickCancel(dialog);
      return;
    }
    for (size_t i = 0; i < widgets.size() && i < choices.size(); i++) {
      int n = choices[i];
      // Counts down over the radio buttons: with 2, the first makes it 1 and the second 0, which
      // is the match. With 0 the count goes to -1 and below, nothing matches, and the preselected
      // solution stays.
      FXRadioButton *radio = guitest::findChild<FXRadioButton>(widgets[i], [&n](FXRadioButton *) { return --n == 0; });
      if (radio) {
        // The click goes to a position on the real widget, near its left edge at half its height,
        // so the button has to be visible first.
        usersteps::bringOnScreen(radio);
        guitest::user::click(radio, 4, radio->getHeight() / 2);
      }
    }
    useractions::clickOk(dialog);
    // The remaining passes are queued after OK. Each has its own wait count, as the solutions just
    // chosen decide whether another dialog follows.
    if (passes.size() > 1) answerPasses(std::vector<std::vector<int>>(passes.begin() + 1, passes.end()), shown);
  });
}

class AppConflictsTest : public foxtest::BookTest {
protected:
  // The globals outlive a test, so they are reset here. No book is opened, because the recorded
  // solutions do not touch one.
  void SetUp() override {
    BookTest::SetUp();
    executed.clear();
    failingExecType = 0;
  }
};

}  // namespace

TEST_F(AppConflictsTest, PassesAreMergedAndSolvedFromTheLastFoundToTheFirst) {
  std::vector<size_t> shown;
  // Pass one deletes for type 5 and moves for type 7, which raises 5:2,9 and 7:4. Pass two keeps
  // their single solutions, which raise nothing more. The order found is 5, 7, 5, 7, and the
  // execution runs backwards through it, so dependent records go before those they hang on.
  answerPasses({{1, 2}, {0, 0}}, &shown);
  EXPECT_EQ(0, foxtest::app()->presentConflictList("Data Conflicts", "<p>text</p>", fixture()));
  EXPECT_EQ((std::vector<size_t>{2, 2}), shown);
  // Record 2 is left to the later deletion, record 4 is no longer moved but deleted.
  EXPECT_EQ((std::vector<std::string>{"7:4:del", "5:2,9:del", "7:5:mod", "5:1,3:del"}), executed);
}

TEST_F(AppConflictsTest, CancelInALaterPassRunsNoSolution) {
  std::vector<size_t> shown;
  // The first pass is accepted and the second cancelled. Nothing was executed, so solutions run
  // after the last pass and not after each one.
  answerPasses({{1, 2}, {}}, &shown);
  EXPECT_EQ(VELK_ERROR_USER_ABORTED, foxtest::app()->presentConflictList("Data Conflicts", "<p>text</p>", fixture()));
  EXPECT_EQ((std::vector<size_t>{2, 2}), shown);
  EXPECT_TRUE(executed.empty());
}

TEST_F(AppConflictsTest, AFailingSolutionIsReportedAndStopsTheRest) {
  std::vector<size_t> shown;
  // Moves type 5 and deletes type 7, the two choices without a check function. Type 7 was found
  // last and runs first, so its failure keeps the solution for type 5 from running.
  answerPasses({{2, 1}}, &shown);  // no conflict raised: one pass
  failingExecType = 7;
  foxtest::MessageBoxes boxes;
  EXPECT_EQ(VELK_ERROR_IO, foxtest::app()->presentConflictList("Data Conflicts", "", fixture()));
  EXPECT_TRUE(executed.empty());
  // An ASSERT, because the lines below index the first box.
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Database Error", boxes.boxes()[0].title);
  EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find(std::to_string(VELK_ERROR_IO)));
}

// A null list and an empty one both count as success. No answers are queued here, so neither call
// may open a dialog.
TEST_F(AppConflictsTest, AnEmptyListShowsNothing) {
  EXPECT_EQ(0, foxtest::app()->presentConflictList("Data Conflicts", "", BE_DbConflict_List_new()));
  EXPECT_EQ(0, foxtest::app()->presentConflictList("Data Conflicts", "", nullptr));
}

namespace {

// Unlike the fixture above, this one works on a real open book: its conflicts come from stored
// records and not from hand-made lists.
class AppDeletionTest : public foxtest::BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    openBook();
  }
  uint32_t addBankAccount() {
    be::BankAccountPtr ba(BE_BankAccount_new());
    BE_BankAccount_SetAccountNumber(ba.get(), "1234");
    EXPECT_EQ(0, BE_Book_AddBankAccount(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba.get(), 1));
    return BE_BankAccount_GetId(ba.get());
  }
  uint32_t addStatement(uint32_t bankAccountId) {
    be::StatementPtr st(BE_Statement_new());
    BE_Statement_SetBankAccountId(st.get(), bankAccountId);
    EXPECT_EQ(0, BE_Book_AddStatement(book_.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, st.get(), 1));
    return BE_Statement_GetId(st.get());
  }
  uint32_t addTransaction(uint32_t statementId) {
    be::TransactionPtr t(BE_Transaction_new());
    BE_Transaction_SetStatementId(t.get(), statementId);
    EXPECT_EQ(0, BE_Book_AddTransaction(book_.get(), BE_BOOK_TABLE_TYPE_TRANSACTION, t.get(), 1));
    return BE_Transaction_GetId(t.get());
  }
  // The ids of the records a bank account's deletion touches.
  std::string state() {
    // One text for all three tables, for instance "b1 s1 s2 t1:1 t2:2 ". Each transaction is
    // listed with its statement id, so a link that was cleared or changed shows up as well as a
    // deleted record.
    std::string out;
    be::BankAccountListPtr accounts(BE_BankAccount_List_new());
    BE_Book_ReadBankAccountList(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, accounts.get());
    for (BE_BANKACCOUNT *a = BE_BankAccount_List_First(accounts.get()); a; a = BE_BankAccount_List_Next(a))
      out += "b" + std::to_string(BE_BankAccount_GetId(a)) + " ";
    be::StatementListPtr statements(BE_Statement_List_new());
    BE_Book_ReadStatementList(book_.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, statements.get());
    for (BE_STATEMENT *st = BE_Statement_List_First(statements.get()); st; st = BE_Statement_List_Next(st))
      out += "s" + std::to_string(BE_Statement_GetId(st)) + " ";
    be::TransactionListPtr transactions(BE_Transaction_List_new());
    BE_Book_ReadTransactionList(book_.get(), BE_BOOK_TABLE_TYPE_TRANSACTION, transactions.get());
    for (BE_TRANSACTION *t = BE_Transaction_List_First(transactions.get()); t; t = BE_Transaction_List_Next(t))
      out +=
          "t" + std::to_string(BE_Transaction_GetId(t)) + ":" + std::to_string(BE_Transaction_GetStatementId(t)) + " ";
    return out;
  }
};

}  // namespace

TEST_F(AppDeletionTest, BankAccountWithBookedStatementsTakesTwoPassesAndAnAbortChangesNothing) {
  const uint32_t bankAccount = addBankAccount();
  // Two statements with one transaction each: the account is referenced by the statements, and
  // these in turn by the transactions, which gives the two levels of conflicts.
  for (int i = 0; i < 2; i++) addTransaction(addStatement(bankAccount));
  const std::string before = state();

  std::vector<size_t> shown;
  // Accepts the preselected solution for the statements, then cancels at the transactions.
  answerPasses({{0}, {}}, &shown);
  EXPECT_FALSE(foxtest::app()->deleteBankAccount(bankAccount));
  EXPECT_EQ((std::vector<size_t>{1, 2}), shown);  // the statements, then each one's transaction
  EXPECT_EQ(before, state());

  // answerPasses() appends to the vector, so the counts of the first attempt have to go.
  shown.clear();
  // The same deletion again, now accepted in both passes. That it asks the same questions confirms
  // that the abort left the records and their links in place.
  answerPasses({{0}, {0, 0}}, &shown);
  EXPECT_TRUE(foxtest::app()->deleteBankAccount(bankAccount));
  EXPECT_EQ((std::vector<size_t>{1, 2}), shown);
  BE_BANKACCOUNT *gone = nullptr;
  EXPECT_NE(0, BE_Book_ReadBankAccount(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, bankAccount, &gone));
  BE_BankAccount_free(gone);
}

TEST_F(AppDeletionTest, ARecordWithoutReferencesIsDeletedWithoutADialog) {
  const uint32_t bankAccount = addBankAccount();
  foxtest::MessageBoxes boxes;
  // No answers are queued, so the deletion has to succeed without asking.
  EXPECT_TRUE(foxtest::app()->deleteBankAccount(bankAccount));
  EXPECT_TRUE(boxes.boxes().empty());
  // A record that is not there: one box, nothing changed.
  EXPECT_FALSE(foxtest::app()->deleteBankAccount(bankAccount));
  // boxes has been collecting since before the first deletion, so this one box belongs to the
  // second call.
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Database Error", boxes.boxes()[0].title);
}
