// Undoing a piece of work by its change sessions: the work's own sessions are undone
// together; sessions that are not all its own are left as they are.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_open.h>
#include <engine/lib/book/be_book_sessions.h>
#include <strovia/db.h>
#include <strovia/holders.h>
#include <strovia/session.h>
#include <velkano/error.h>

#include "book_test_support.h"

using booktest::Account, booktest::Book;

namespace {

class BookSessions : public booktest::FullBookTest {
protected:
  uint32_t addAccountBy(BE_BOOK *book, const char *name) {
    Account a(BE_Account_new());
    BE_Account_SetName(a.get(), name);
    EXPECT_EQ(0, BE_Book_AddAccount(book, BE_BOOK_TABLE_TYPE_ACCOUNT, a.get(), 1));
    return BE_Account_GetId(a.get());
  }
  int accountCount() {
    be::AccountListPtr accounts(BE_Account_List_new());
    const int rv = BE_Book_ReadAccountList(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, accounts.get());
    return rv < 0 ? 0 : static_cast<int>(BE_Account_List_GetCount(accounts.get()));
  }
  // A transaction of amount from account `from` to account `to`.
  static booktest::Transaction transfer(uint32_t from, uint32_t to, const char *amount) {
    booktest::Transaction t(BE_Transaction_new());
    const std::string negated = std::string("-") + amount;
    for (const auto &[account, value] : {std::pair{to, std::string(amount)}, std::pair{from, negated}}) {
      BE_SPLIT *s = BE_Split_new();
      BE_Split_SetAccountId(s, account);
      BE_Split_SetAmount(s, booktest::value(value.c_str()).get());
      BE_Transaction_AddSplit(t.get(), s);
    }
    return t;
  }
  // The newest change session's modifications, additions and deletions.
  std::array<int, 3> newestSessionCounts() {
    stv::SessionDescrListPtr list(STV_SessionDescr_List_new());
    EXPECT_EQ(0, STV_DB_GetRollbackSessions(BE_Book_GetDataBase(book_.get()), list.get()));
    STV_SESSIONDESCR *last = STV_SessionDescr_List_First(list.get());
    for (STV_SESSIONDESCR *d = last; d; d = STV_SessionDescr_List_Next(d))
      last = d;
    if (!last)
      return {-1, -1, -1};
    return {STV_SessionDescr_GetModifications(last), STV_SessionDescr_GetAdditions(last),
            STV_SessionDescr_GetDeletions(last)};
  }
};

}  // namespace

TEST_F(BookSessions, TheWorksOwnSessionsAreUndoneTogether) {
  addAccount("Kept");
  const uint32_t before = BE_Book_GetNewestSessionId(book_.get());
  ASSERT_NE(0u, before);
  addAccount("Work 1");
  addAccount("Work 2");
  const uint32_t last = BE_Book_GetNewestSessionId(book_.get());
  EXPECT_EQ(before + 2, last);
  ASSERT_EQ(3, accountCount());
  EXPECT_EQ(0, BE_Book_UndoSessionsAfter(book_.get(), before));
  EXPECT_EQ(1, accountCount());
  EXPECT_EQ(before, BE_Book_GetNewestSessionId(book_.get()));
}

TEST_F(BookSessions, WorkThatChangedNothingUndoesNothing) {
  addAccount("Kept");
  const uint32_t before = BE_Book_GetNewestSessionId(book_.get());
  EXPECT_EQ(0, BE_Book_UndoSessionsAfter(book_.get(), before));
  EXPECT_EQ(1, accountCount());
}

TEST_F(BookSessions, ASessionOfSomeoneElseAfterTheWorkKeepsEverything) {
  const uint32_t before = BE_Book_GetNewestSessionId(book_.get());
  addAccount("Work");
  Book other = otherProgram();
  ASSERT_TRUE(other);
  addAccountBy(other.get(), "Someone else's");
  EXPECT_EQ(STV_ERROR_CHANGED, BE_Book_UndoSessionsAfter(book_.get(), before));
  EXPECT_EQ(2, accountCount());
}

TEST_F(BookSessions, AWorkWhoseFirstSessionIsNoLongerKeptKeepsEverything) {
  ASSERT_EQ(0, STV_DB_SetMaxSessions(BE_Book_GetDataBase(book_.get()), 1));
  addAccount("Kept");
  const uint32_t before = BE_Book_GetNewestSessionId(book_.get());
  addAccount("Work 1");
  addAccount("Work 2");
  EXPECT_EQ(STV_ERROR_CHANGED, BE_Book_UndoSessionsAfter(book_.get(), before));
  EXPECT_EQ(3, accountCount());
}

TEST_F(BookSessions, ABookWithoutSessionsHasNoNewest) { EXPECT_EQ(0u, BE_Book_GetNewestSessionId(book_.get())); }

// Another program's sessions among the work's own, before them, or after them: undoing the
// work would take them back too (undo runs from a session to the newest), so nothing is
// undone and every account stays.
TEST_F(BookSessions, AnotherProgramsSessionAnywhereAfterTheStartKeepsEverything) {
  struct Case {
    const char *name;
    std::vector<bool> byOther;  // in order: true for a session of the other program
  };
  const Case cases[] = {
      {"between", {false, true, false}},
      {"before the work's own", {true, false, false}},
      {"after the work's own", {false, false, true}},
      {"only the other's", {true}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Book other = otherProgram();
    ASSERT_TRUE(other);
    const uint32_t before = BE_Book_GetNewestSessionId(book_.get());
    const int accountsBefore = accountCount();
    for (bool byOther : c.byOther) addAccountBy(byOther ? other.get() : book_.get(), "Account");
    EXPECT_EQ(STV_ERROR_CHANGED, BE_Book_UndoSessionsAfter(book_.get(), before));
    EXPECT_EQ(accountsBefore + static_cast<int>(c.byOther.size()), accountCount());
    BE_Book_Close(other.get(), 0);
  }
}

// The other program's work that came before the start stays; the work's own goes.
TEST_F(BookSessions, AnotherProgramsSessionBeforeTheStartDoesNotStopTheUndo) {
  Book other = otherProgram();
  ASSERT_TRUE(other);
  addAccountBy(other.get(), "Someone else's");
  const uint32_t before = BE_Book_GetNewestSessionId(book_.get());
  addAccount("Work");
  EXPECT_EQ(0, BE_Book_UndoSessionsAfter(book_.get(), before));
  EXPECT_EQ(1, accountCount());
  BE_Book_Close(other.get(), 0);
}

// Only the other handle wrote sessions after the start, and it asks to undo its own.
TEST_F(BookSessions, EachHandleUndoesOnlyItsOwnSessions) {
  Book other = otherProgram();
  ASSERT_TRUE(other);
  const uint32_t before = BE_Book_GetNewestSessionId(book_.get());
  addAccountBy(other.get(), "Other's work");
  EXPECT_EQ(0, BE_Book_UndoSessionsAfter(other.get(), before));
  EXPECT_EQ(0, accountCount());
  BE_Book_Close(other.get(), 0);
}

// An edit stores only the records whose values it changed: a memo changes no balance, an
// amount changes its two splits and the balances of their two accounts, none of a third.
TEST_F(BookSessions, AnEditStoresOnlyWhatItChanged) {
  const uint32_t giro = addAccount("Giro"), food = addAccount("Food"), rent = addAccount("Rent");
  booktest::Transaction other = transfer(giro, rent, "500");
  ASSERT_EQ(0, BE_Book_ApplyTransaction(book_.get(), other.get(), nullptr, 1));
  booktest::Transaction stored = transfer(giro, food, "12.50");
  ASSERT_EQ(0, BE_Book_ApplyTransaction(book_.get(), stored.get(), nullptr, 1));
  const uint32_t before = BE_Book_GetNewestSessionId(book_.get());

  booktest::Transaction memo(BE_Transaction_dup(stored.get()));
  BE_Transaction_SetMemo(memo.get(), "Lunch");
  BE_Transaction_AddRuntimeFlags(memo.get(), BE_TRANSACTION_RTFLAGS_MODIFIED);
  ASSERT_EQ(0, BE_Book_ApplyTransaction(book_.get(), memo.get(), stored.get(), 1));
  EXPECT_EQ(before + 1, BE_Book_GetNewestSessionId(book_.get()));
  EXPECT_EQ((std::array<int, 3>{1, 0, 0}), newestSessionCounts());

  booktest::Transaction amount(BE_Transaction_dup(memo.get()));
  BE_SPLIT *first = BE_Split_List_First(BE_Transaction_GetSplitList(amount.get()));
  BE_Split_SetAmount(first, booktest::value("13").get());
  BE_Split_SetAmount(BE_Split_List_Next(first), booktest::value("-13").get());
  for (BE_SPLIT *s = first; s; s = BE_Split_List_Next(s)) BE_Split_AddRuntimeFlags(s, BE_SPLIT_RTFLAGS_MODIFIED);
  BE_Transaction_AddRuntimeFlags(amount.get(), BE_TRANSACTION_RTFLAGS_SPLITSMODIFIED);
  ASSERT_EQ(0, BE_Book_ApplyTransaction(book_.get(), amount.get(), memo.get(), 1));
  EXPECT_EQ((std::array<int, 3>{4, 0, 0}), newestSessionCounts());

  // The same transaction stored again, marked changed, changes nothing and makes no session.
  BE_Transaction_AddRuntimeFlags(amount.get(), BE_TRANSACTION_RTFLAGS_MODIFIED);
  const uint32_t last = BE_Book_GetNewestSessionId(book_.get());
  ASSERT_EQ(0, BE_Book_ApplyTransaction(book_.get(), amount.get(), amount.get(), 1));
  EXPECT_EQ(last, BE_Book_GetNewestSessionId(book_.get()));
}
