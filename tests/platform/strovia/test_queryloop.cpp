// The query loop: ids in ascending order, in batches of the caller's room, VELK_ERROR_NOT_FOUND at the
// end.
#include "stvtest.h"

using namespace stvtest;

namespace {

struct BatchCase {
  uint32_t room;
  int matches;
};

class QueryBatches : public testing::TestWithParam<BatchCase> {};

TEST_P(QueryBatches, DeliverEveryMatchOnceInOrder) {
  Book book;
  const BatchCase &c = GetParam();
  std::vector<uint32_t> expected;
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  for (int i = 0; i < 40; ++i) {
    uint32_t oid = book.addInEdit(i, i < c.matches ? "match" : "other");
    if (i < c.matches)
      expected.push_back(oid);
  }
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));

  uint32_t queryId = 0;
  ASSERT_EQ(0, STV_DB_QuerySubmit(book.db(), book.table(), 0, "$name==\"match\"", 0, &queryId));
  std::vector<uint32_t> ids(c.room + 1, 0xdeadbeef);
  std::vector<uint32_t> found;
  std::vector<uint32_t> batchSizes;
  uint32_t count = c.room;
  int rc = STV_DB_QueryGetFirst(book.db(), queryId, ids.data(), &count);
  while (rc == 0) {
    batchSizes.push_back(count);
    EXPECT_EQ(0xdeadbeef, ids[c.room]);  // never writes beyond the room
    found.insert(found.end(), ids.begin(), ids.begin() + count);
    count = c.room;
    rc = STV_DB_QueryGetNext(book.db(), queryId, ids.data(), &count);
  }
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, rc);
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, STV_DB_QueryGetNext(book.db(), queryId, ids.data(), &count));
  EXPECT_EQ(0, STV_DB_QueryClose(book.db(), queryId));
  EXPECT_EQ(expected, found);
  size_t fullBatches = static_cast<size_t>(c.matches) / c.room;
  size_t batches = fullBatches + (c.matches % c.room ? 1 : 0);
  ASSERT_EQ(batches, batchSizes.size());
  for (size_t i = 0; i < fullBatches; ++i)
    EXPECT_EQ(c.room, batchSizes[i]);
}

INSTANTIATE_TEST_SUITE_P(RoomAndMatches, QueryBatches,
                         testing::Values(BatchCase{16, 0}, BatchCase{16, 1}, BatchCase{16, 16}, BatchCase{16, 17},
                                         BatchCase{16, 33}, BatchCase{512, 0}, BatchCase{512, 1},
                                         BatchCase{512, 16}, BatchCase{512, 17}, BatchCase{512, 33}));

TEST(QueryLoop, NullSelectsAllAndMaxObjectsLimits) {
  Book book;
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  std::vector<uint32_t> all;
  for (int i = 0; i < 5; ++i)
    all.push_back(book.addInEdit(10 + i, "x", 100 - static_cast<uint32_t>(i) * 10));
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, book.query(nullptr));
  EXPECT_EQ(std::vector<uint32_t>{all[0]}, book.query(nullptr, 16, 1));
  EXPECT_EQ(std::vector<uint32_t>{100}, book.query("$id==10"));
  EXPECT_EQ((std::vector<uint32_t>{70, 80, 90}), book.query("$ID>=11 && $id<=13"));
  EXPECT_EQ(std::vector<uint32_t>{}, book.query("$transactionId==7"));
}

TEST(QueryLoop, BadTextsAndUnknownQueriesAreErrors) {
  Book book;
  uint32_t queryId = 0;
  EXPECT_EQ(VELK_ERROR_BAD_DATA, STV_DB_QuerySubmit(book.db(), book.table(), 0, "$nosuchcolumn==1", 0, &queryId));
  EXPECT_EQ(VELK_ERROR_BAD_DATA, STV_DB_QuerySubmit(book.db(), book.table(), 0, "$id==", 0, &queryId));
  EXPECT_EQ(VELK_ERROR_NOT_OPEN, STV_DB_QuerySubmit(book.db(), 999, 0, nullptr, 0, &queryId));
  uint32_t ids[4];
  uint32_t count = 4;
  EXPECT_LT(STV_DB_QueryGetFirst(book.db(), 12345, ids, &count), 0);
  EXPECT_LT(STV_DB_QueryClose(book.db(), 12345), 0);
  book.add(1);
  ASSERT_EQ(0, STV_DB_QuerySubmit(book.db(), book.table(), 0, nullptr, 0, &queryId));
  count = 0;
  EXPECT_EQ(VELK_ERROR_INVALID, STV_DB_QueryGetFirst(book.db(), queryId, ids, &count));
  EXPECT_EQ(0, STV_DB_QueryClose(book.db(), queryId));
}

// stv::QueryPtr texts holding quotes, semicolons and SQL reach SQL only as bound values.
TEST(QueryLoop, TextsHoldingSqlAreOnlyCompared) {
  Book book;
  const char *nasty = "x'); DROP TABLE t1; --";
  uint32_t oid = book.add(1, nasty);
  book.add(2, "plain");
  EXPECT_EQ(std::vector<uint32_t>{oid}, book.query("$name==\"x'); DROP TABLE t1; --\""));
  EXPECT_EQ(std::vector<uint32_t>{}, book.query("$name==\"' OR '1'='1\""));
  EXPECT_EQ(std::vector<uint32_t>{}, book.query("$name==\"\\\" OR 1=1 --\""));
  uint32_t queryId = 0;
  EXPECT_EQ(VELK_ERROR_BAD_DATA,
            STV_DB_QuerySubmit(book.db(), book.table(), 0, "$id==1; DELETE FROM t1", 0, &queryId));
  EXPECT_EQ(VELK_ERROR_BAD_DATA, STV_DB_QuerySubmit(book.db(), book.table(), 0, "1=1 OR $id", 0, &queryId));
  EXPECT_EQ(2u, book.count());
}

// The ids are taken when the query is submitted: changes between fetches do not disturb it.
TEST(QueryLoop, ResultIsStableWhileObjectsChange) {
  Book book;
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  for (int i = 0; i < 20; ++i)
    book.addInEdit(i, "x");
  uint32_t queryId = 0;
  ASSERT_EQ(0, STV_DB_QuerySubmit(book.db(), book.table(), 0, nullptr, 0, &queryId));
  uint32_t ids[16];
  uint32_t count = 16;
  ASSERT_EQ(0, STV_DB_QueryGetFirst(book.db(), queryId, ids, &count));
  for (uint32_t i = 0; i < count; ++i)
    ASSERT_EQ(0, STV_DB_DeleteObject(book.db(), book.table(), ids[i]));
  book.addInEdit(99, "added while walking");
  count = 16;
  ASSERT_EQ(0, STV_DB_QueryGetNext(book.db(), queryId, ids, &count));
  EXPECT_EQ(4u, count);
  EXPECT_EQ(0, STV_DB_QueryClose(book.db(), queryId));
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
}

// A query loop reads in one snapshot; an edit begun inside it (in the same handle) ends that
// snapshot first, and the reads after the edit see what it wrote.
TEST(QueryLoop, AnEditInsideALoopSucceedsAndLaterReadsSeeIt) {
  Book book;
  uint32_t first = book.add(1, "old");
  uint32_t second = book.add(2, "old");
  uint32_t queryId = 0;
  ASSERT_EQ(0, STV_DB_QuerySubmit(book.db(), book.table(), 0, nullptr, 0, &queryId));
  EXPECT_EQ("old", book.name(first));
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  stv::ObjectPtr changed = MakeObject(book.table(), second, kFieldCount);
  STV_Object_SetFieldString(changed.get(), kName, "new");
  ASSERT_EQ(0, STV_DB_WriteObject(book.db(), changed.get()));
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  EXPECT_EQ("new", book.name(second));
  EXPECT_EQ(0, STV_DB_QueryClose(book.db(), queryId));
  // With no query left open nothing holds a transaction: a table can be created.
  auto columns = MakeColumns({{STV_DataType_Int, "id", 8}});
  EXPECT_EQ(0, STV_DB_CreateTable(book.db(), "more", 0x60000, columns.get()));
}

// Objects read inside a loop are the stored ones, whether the fetched ids lie close together
// or far apart, and however often one is read.
TEST(QueryLoop, ObjectsReadInALoopAreTheStoredOnes) {
  Book book;
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  for (int i = 0; i < 200; ++i)
    book.addInEdit(i, i % 20 == 0 ? "sparse" : (std::string("name ") + std::to_string(i)).c_str());
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  for (const char *query : {static_cast<const char *>(nullptr), "$name==\"sparse\"", "$id>=30 && $id<=34"}) {
    uint32_t queryId = 0;
    ASSERT_EQ(0, STV_DB_QuerySubmit(book.db(), book.table(), 0, query, 0, &queryId));
    uint32_t ids[16];
    uint32_t count = 16;
    size_t seen = 0;
    for (int rc = STV_DB_QueryGetFirst(book.db(), queryId, ids, &count); rc == 0;
         count = 16, rc = STV_DB_QueryGetNext(book.db(), queryId, ids, &count)) {
      for (uint32_t i = 0; i < count; ++i) {
        const int64_t id = static_cast<int64_t>(ids[i]) - 1;
        const std::string expected = id % 20 == 0 ? "sparse" : "name " + std::to_string(id);
        EXPECT_EQ(expected, book.name(ids[i])) << ids[i];
        EXPECT_EQ(expected, book.name(ids[i])) << "read again: " << ids[i];
      }
      seen += count;
    }
    EXPECT_EQ(query == nullptr ? 200u : (query[1] == 'n' ? 10u : 5u), seen);
    EXPECT_EQ(0, STV_DB_QueryClose(book.db(), queryId));
  }
}

// An edit begun after a batch of ids was fetched is seen by the reads of that batch.
TEST(QueryLoop, AnEditAfterAFetchIsSeenByTheReadsOfTheBatch) {
  Book book;
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  for (int i = 0; i < 20; ++i)
    book.addInEdit(i, "old");
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  uint32_t queryId = 0;
  ASSERT_EQ(0, STV_DB_QuerySubmit(book.db(), book.table(), 0, nullptr, 0, &queryId));
  uint32_t ids[16];
  uint32_t count = 16;
  ASSERT_EQ(0, STV_DB_QueryGetFirst(book.db(), queryId, ids, &count));
  EXPECT_EQ("old", book.name(ids[0]));
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  stv::ObjectPtr changed = MakeObject(book.table(), ids[1], kFieldCount);
  STV_Object_SetFieldString(changed.get(), kName, "new");
  ASSERT_EQ(0, STV_DB_WriteObject(book.db(), changed.get()));
  ASSERT_EQ(0, STV_DB_DeleteObject(book.db(), book.table(), ids[2]));
  EXPECT_EQ("new", book.name(ids[1]));
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  EXPECT_EQ("new", book.name(ids[1]));
  EXPECT_EQ("<missing>", book.name(ids[2]));
  EXPECT_EQ("old", book.name(ids[3]));
  EXPECT_EQ(0, STV_DB_QueryClose(book.db(), queryId));
}

TEST(QueryLoop, ReadHoldsNestAndEndReadNeedsABegin) {
  Book book;
  book.add(1, "a");
  EXPECT_EQ(VELK_ERROR_INVALID, STV_DB_EndRead(book.db()));
  ASSERT_EQ(0, STV_DB_BeginRead(book.db()));
  ASSERT_EQ(0, STV_DB_BeginRead(book.db()));
  uint32_t queryId = 0;
  ASSERT_EQ(0, STV_DB_QuerySubmit(book.db(), book.table(), 0, nullptr, 0, &queryId));
  EXPECT_EQ(0, STV_DB_EndRead(book.db()));
  EXPECT_EQ(0, STV_DB_EndRead(book.db()));
  // The open query's hold is not the reader's to release.
  EXPECT_EQ(VELK_ERROR_INVALID, STV_DB_EndRead(book.db()));
  EXPECT_EQ(0, STV_DB_QueryClose(book.db(), queryId));
  // A held read does not stop this handle's edits, nor creating a table.
  ASSERT_EQ(0, STV_DB_BeginRead(book.db()));
  book.add(2, "b");
  EXPECT_EQ(2u, book.count());
  auto columns = MakeColumns({{STV_DataType_Int, "id", 8}});
  EXPECT_EQ(0, STV_DB_CreateTable(book.db(), "more", 0x60000, columns.get()));
  EXPECT_EQ(0, STV_DB_EndRead(book.db()));

  DbPtr closed = Factory(book.url());
  EXPECT_EQ(VELK_ERROR_NOT_OPEN, STV_DB_BeginRead(closed.get()));
}

}  // namespace
