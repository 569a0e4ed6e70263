// Edits: one edit is one transaction; an abort discards everything since the begin.
#include "stvtest.h"

using namespace stvtest;

namespace {

TEST(Edit, AbortDiscardsAdditionsWritesDeletionsAndCounterUpdates) {
  Book book;
  uint32_t counter = book.add(1, "counter 1");
  uint32_t victim = book.add(2, "victim");
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  book.addInEdit(3, "new");
  stv::ObjectPtr update = MakeObject(book.table(), counter, kFieldCount);
  STV_Object_SetFieldString(update.get(), kName, "counter 2");
  ASSERT_EQ(0, STV_DB_WriteObject(book.db(), update.get()));
  ASSERT_EQ(0, STV_DB_DeleteObject(book.db(), book.table(), victim));
  EXPECT_EQ(2u, book.count());  // the edit sees its own changes
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), STV_DB_FLAG_ABORT));
  EXPECT_EQ(2u, book.count());
  EXPECT_EQ("counter 1", book.name(counter));
  EXPECT_EQ("victim", book.name(victim));
  STV_SESSIONDESCR_LIST *list = STV_SessionDescr_List_new();
  ASSERT_EQ(0, STV_DB_GetRollbackSessions(book.db(), list));
  EXPECT_EQ(2, STV_SessionDescr_List_GetCount(list));  // the aborted edit left no session
  STV_SessionDescr_List_free(list);
}

TEST(Edit, ChangesOutsideAnEditAreRefused) {
  Book book;
  uint32_t oid = book.add(1, "x");
  stv::ObjectPtr object = MakeObject(book.table(), 0, kFieldCount);
  EXPECT_EQ(VELK_ERROR_INVALID, STV_DB_AddObject(book.db(), book.table(), object.get()));
  stv::ObjectPtr existing = MakeObject(book.table(), oid, kFieldCount);
  EXPECT_EQ(VELK_ERROR_INVALID, STV_DB_WriteObject(book.db(), existing.get()));
  EXPECT_EQ(VELK_ERROR_INVALID, STV_DB_DeleteObject(book.db(), book.table(), oid));
  EXPECT_EQ("x", book.name(oid));
}

TEST(Edit, BeginAndEndMustPair) {
  Book book;
  EXPECT_EQ(VELK_ERROR_INVALID, STV_DB_EndEdit(book.db(), 0));
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  EXPECT_EQ(VELK_ERROR_INVALID, STV_DB_BeginEdit(book.db(), 0));
  EXPECT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  DbPtr closed = Factory(book.url());
  EXPECT_EQ(VELK_ERROR_NOT_OPEN, STV_DB_BeginEdit(closed.get(), 0));
}

// Another handle waits for the edit's write lock a bounded time, then gives a clear error.
TEST(Edit, ASecondWriterGetsABusyErrorAndTheFirstEditStaysWhole) {
  Book book;
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  book.addInEdit(1, "first");
  DbPtr other = Factory(book.url());
  ASSERT_EQ(0, STV_DB_SetBusyTimeout(other.get(), 10));
  ASSERT_EQ(0, STV_DB_Open(other.get(), 0x60000));
  EXPECT_EQ(VELK_ERROR_NOT_AVAILABLE, STV_DB_BeginEdit(other.get(), 0));
  book.addInEdit(2, "second");
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  EXPECT_EQ(0, STV_DB_BeginEdit(other.get(), 0));
  EXPECT_EQ(0, STV_DB_EndEdit(other.get(), 0));
  EXPECT_EQ(2u, book.count());
}

}  // namespace
