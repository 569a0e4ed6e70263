// Undoing a piece of work by its change sessions: the work's own sessions are undone
// together; sessions that are not all its own are left as they are.
#include <string>
#include <vector>

#include <engine/lib/book/be_book_open.h>
#include <engine/lib/book/be_book_sessions.h>
#include <strovia/db.h>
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
