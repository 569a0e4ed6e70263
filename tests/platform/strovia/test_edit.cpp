// Edits: one edit is one transaction; an abort discards everything since the begin.
#include "stvtest.h"

#include <sqlite3.h>

using namespace stvtest;

namespace {

// The stored indexes of the test table ("name: CREATE ..."), as another connection sees them.
std::vector<std::string> StoredIndexes(const Book &book) {
  sqlite3 *raw = nullptr;
  EXPECT_EQ(SQLITE_OK, sqlite3_open_v2(book.path().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr));
  std::vector<std::string> indexes;
  sqlite3_stmt *stmt = nullptr;
  const std::string sql = "SELECT name || ': ' || sql FROM sqlite_schema WHERE type='index' AND tbl_name='t" +
                          std::to_string(book.table()) + "' ORDER BY name";
  EXPECT_EQ(SQLITE_OK, sqlite3_prepare_v2(raw, sql.c_str(), -1, &stmt, nullptr));
  while (sqlite3_step(stmt) == SQLITE_ROW)
    indexes.push_back(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
  sqlite3_finalize(stmt);
  sqlite3_close(raw);
  return indexes;
}

struct BulkLoadCase {
  const char *label;
  bool queryInside;  // a query runs between the additions
  uint32_t endFlags;
  size_t kept;
};

class BulkLoad : public testing::TestWithParam<BulkLoadCase> {};

// A bulk load into an empty table builds its indexes after the rows: kept or discarded, the
// table ends with exactly the indexes it had, and queries find the rows through them.
TEST_P(BulkLoad, EndsWithTheSameIndexes) {
  const BulkLoadCase &c = GetParam();
  Book book;
  const std::vector<std::string> before = StoredIndexes(book);
  ASSERT_EQ(3u, before.size());
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  ASSERT_EQ(0, STV_DB_DeferIndexes(book.db(), book.table()));
  for (int64_t id = 1; id <= 3; id++) {
    book.addInEdit(id, "loaded");
    if (c.queryInside) {
      EXPECT_EQ(1u, book.query(("$id==" + std::to_string(id)).c_str()).size());
    }
  }
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), c.endFlags));
  EXPECT_EQ(before, StoredIndexes(book));
  EXPECT_EQ(c.kept, book.count());
  EXPECT_EQ(c.kept ? 1u : 0u, book.query("$id==2").size());
  velk::BufferPtr report = MakeBuffer();
  EXPECT_EQ(0, STV_DB_Check(book.db(), report.get())) << Text(report);
}

INSTANTIATE_TEST_SUITE_P(Edits, BulkLoad,
                         testing::Values(BulkLoadCase{"Kept", false, 0, 3}, BulkLoadCase{"QueriedInside", true, 0, 3},
                                         BulkLoadCase{"Discarded", false, STV_DB_FLAG_ABORT, 0}),
                         [](const testing::TestParamInfo<BulkLoadCase> &info) { return info.param.label; });

// Outside an edit, or for a table that holds objects, asking for a bulk load changes nothing.
TEST(Edit, BulkLoadOnlyInsideAnEditIntoAnEmptyTable) {
  Book book;
  const std::vector<std::string> before = StoredIndexes(book);
  EXPECT_EQ(0, STV_DB_DeferIndexes(book.db(), book.table()));
  book.add(1, "first");
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  EXPECT_EQ(0, STV_DB_DeferIndexes(book.db(), book.table()));
  book.addInEdit(2, "second");
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  EXPECT_EQ(before, StoredIndexes(book));
  EXPECT_EQ(VELK_ERROR_NOT_OPEN, STV_DB_DeferIndexes(book.db(), book.table() + 100));
}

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
