// SQLite's cached pages: in the block the object database gives SQLite when it starts first in
// a process (a program of its own, so that nothing has started SQLite before).
#include "stvtest.h"

#include <sqlite3.h>

using namespace stvtest;

namespace {

TEST(PageCache, CachedPagesLiveInTheBlockGivenAtStart) {
  ASSERT_EQ(0, STV_Init());
  {
    Book book;
    ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
    for (int i = 0; i < 500; ++i)
      book.addInEdit(i, "a name long enough to fill a few pages of the table");
    ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
    book.reopen(STV_DB_FLAG_READ);
    EXPECT_EQ(500u, book.query(nullptr).size());
    sqlite3_int64 used = 0;
    sqlite3_int64 highest = 0;
    ASSERT_EQ(SQLITE_OK, sqlite3_status64(SQLITE_STATUS_PAGECACHE_USED, &used, &highest, 0));
    EXPECT_GT(used, 0);
  }
  EXPECT_EQ(0, STV_Fini());
}

}  // namespace
