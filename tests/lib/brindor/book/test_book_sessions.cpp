// Undoing a piece of work by its change sessions: the work's own sessions are undone
// together; sessions that are not all its own are left as they are.
#include <string>

#include <engine/lib/book/be_book_sessions.h>
#include <strovia/db.h>
#include <velkano/error.h>

#include "book_test_support.h"

namespace {

class BookSessions : public booktest::FullBookTest {
protected:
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
  EXPECT_EQ(0, BE_Book_UndoSessionsAfter(book_.get(), before, last));
  EXPECT_EQ(1, accountCount());
  EXPECT_EQ(before, BE_Book_GetNewestSessionId(book_.get()));
}

TEST_F(BookSessions, WorkThatChangedNothingUndoesNothing) {
  addAccount("Kept");
  const uint32_t before = BE_Book_GetNewestSessionId(book_.get());
  EXPECT_EQ(0, BE_Book_UndoSessionsAfter(book_.get(), before, before));
  EXPECT_EQ(1, accountCount());
}

TEST_F(BookSessions, ASessionOfSomeoneElseAfterTheWorkKeepsEverything) {
  const uint32_t before = BE_Book_GetNewestSessionId(book_.get());
  addAccount("Work");
  const uint32_t last = BE_Book_GetNewestSessionId(book_.get());
  addAccount("Someone else's");
  EXPECT_EQ(VELK_ERROR_GENERIC, BE_Book_UndoSessionsAfter(book_.get(), before, last));
  EXPECT_EQ(2, accountCount());
}

TEST_F(BookSessions, AWorkWhoseFirstSessionIsNoLongerKeptKeepsEverything) {
  ASSERT_EQ(0, STV_DB_SetMaxSessions(BE_Book_GetDataBase(book_.get()), 1));
  addAccount("Kept");
  const uint32_t before = BE_Book_GetNewestSessionId(book_.get());
  addAccount("Work 1");
  addAccount("Work 2");
  const uint32_t last = BE_Book_GetNewestSessionId(book_.get());
  EXPECT_EQ(VELK_ERROR_GENERIC, BE_Book_UndoSessionsAfter(book_.get(), before, last));
  EXPECT_EQ(3, accountCount());
}

TEST_F(BookSessions, ABookWithoutSessionsHasNoNewest) { EXPECT_EQ(0u, BE_Book_GetNewestSessionId(book_.get())); }
