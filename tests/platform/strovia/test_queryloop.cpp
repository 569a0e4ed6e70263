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

// Two loops over one table at once, objects read backwards, skipped or read past, and queries
// closed half-way: every read gives the stored object, whatever order the reads come in.
TEST(QueryLoop, NestedLoopsAndReadsInAnyOrderGiveTheStoredObjects) {
  Book book;
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  for (int i = 0; i < 100; ++i)
    book.addInEdit(i, (std::string("name ") + std::to_string(i)).c_str());
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  auto expected = [](uint32_t objectId) { return "name " + std::to_string(objectId - 1); };
  struct Loop {
    Book &book;
    uint32_t queryId = 0;
    uint32_t ids[16];
    uint32_t count = 0;
    Loop(Book &b, const char *query) : book(b) {
      EXPECT_EQ(0, STV_DB_QuerySubmit(book.db(), book.table(), 0, query, 0, &queryId));
    }
    ~Loop() { EXPECT_EQ(0, STV_DB_QueryClose(book.db(), queryId)); }
    bool fetch(bool first) {
      count = 16;
      return (first ? STV_DB_QueryGetFirst : STV_DB_QueryGetNext)(book.db(), queryId, ids, &count) == 0;
    }
  };
  size_t outerRead = 0;
  {
    Loop outer(book, nullptr);
    for (bool more = outer.fetch(true); more; more = outer.fetch(false)) {
      // Every other object, then the rest backwards, then one again.
      for (uint32_t i = 0; i < outer.count; i += 2, ++outerRead)
        EXPECT_EQ(expected(outer.ids[i]), book.name(outer.ids[i]));
      {
        // An inner loop over part of the same table, left after its first batch.
        Loop inner(book, "$id>=40 && $id<=79");
        ASSERT_TRUE(inner.fetch(true));
        for (uint32_t i = 0; i < inner.count; ++i)
          EXPECT_EQ(expected(inner.ids[i]), book.name(inner.ids[i]));
      }
      for (uint32_t i = outer.count; i-- > 0;) {
        if (i % 2) {
          EXPECT_EQ(expected(outer.ids[i]), book.name(outer.ids[i]));
          ++outerRead;
        }
      }
      EXPECT_EQ(expected(outer.ids[0]), book.name(outer.ids[0]));
    }
  }
  EXPECT_EQ(100u, outerRead);
  // A loop after those: its ids are its own, its objects the stored ones.
  Loop last(book, "$id>=90");
  ASSERT_TRUE(last.fetch(true));
  ASSERT_EQ(10u, last.count);
  for (uint32_t i = 0; i < last.count; ++i)
    EXPECT_EQ(expected(last.ids[i]), book.name(last.ids[i]));
  EXPECT_EQ("<missing>", book.name(1000));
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

// How a loop over a table goes: the query text, the caller's room for ids, and whether it
// reads the objects as it goes.
struct LoopCase {
  const char *query;
  uint32_t room;
  bool readsObjects;
};

std::string Describe(const LoopCase &c) {
  return std::string(c.query ? c.query : "every object") + ", room " + std::to_string(c.room) +
         (c.readsObjects ? ", objects read" : ", ids alone");
}

// Loops over a book of 100 objects named "name <position>": queries that SQLite answers by
// walking the table, and one it answers through an index.
const LoopCase kLoopCases[] = {
    {nullptr, 16, true},          {nullptr, 16, false},         {nullptr, 2048, true},
    {"$name!=\"none\"", 16, true}, {"$name!=\"none\"", 16, false}, {"$id>=0", 16, true},
    {"$id>=0", 16, false},
};

std::vector<uint32_t> AddNamed(Book &book, int count) {
  std::vector<uint32_t> oids;
  EXPECT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  for (int i = 0; i < count; ++i)
    oids.push_back(book.addInEdit(i, ("name " + std::to_string(i)).c_str()));
  EXPECT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  return oids;
}

// An edit inside a loop, when the loop has reached the object at position editAt (half-way,
// or in the last batch, whose rows the loop has all passed): it deletes the next object (and
// one far ahead, if any), renames the one after it and adds one. The loop still delivers
// the ids of its submit, each once and in order; the reads after the edit see it (a deleted
// object is not found), and the added object is not among the ids.
TEST(QueryLoopEdits, AnEditInsideALoopGivesTheIdsOfTheSubmitAndTheObjectsAfterTheEdit) {
  for (const LoopCase &c : kLoopCases) {
    for (const size_t editAt : {40, 97}) {
      SCOPED_TRACE(Describe(c) + ", edit at " + std::to_string(editAt));
      Book book;
      const std::vector<uint32_t> oids = AddNamed(book, 100);
      const size_t farAhead = editAt + 2 < 90 ? 90 : 0;
      uint32_t queryId = 0;
      ASSERT_EQ(0, STV_DB_QuerySubmit(book.db(), book.table(), 0, c.query, 0, &queryId));
      std::vector<uint32_t> ids(c.room);
      std::vector<uint32_t> found;
      uint32_t added = 0;
      uint32_t count = c.room;
      for (int rc = STV_DB_QueryGetFirst(book.db(), queryId, ids.data(), &count); rc == 0;
           count = c.room, rc = STV_DB_QueryGetNext(book.db(), queryId, ids.data(), &count)) {
        for (uint32_t i = 0; i < count; ++i) {
          const size_t position = found.size();
          found.push_back(ids[i]);
          if (c.readsObjects) {
            std::string expected = "name " + std::to_string(position);
            if (position == editAt + 2)
              expected = "changed";
            else if (position == editAt + 1 || (farAhead && position == farAhead))
              expected = "<missing>";
            EXPECT_EQ(expected, book.name(ids[i])) << "position " << position;
          }
          if (position != editAt)
            continue;
          ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
          stv::ObjectPtr changed = MakeObject(book.table(), oids[editAt + 2], kFieldCount);
          STV_Object_SetFieldString(changed.get(), kName, "changed");
          ASSERT_EQ(0, STV_DB_WriteObject(book.db(), changed.get()));
          ASSERT_EQ(0, STV_DB_DeleteObject(book.db(), book.table(), oids[editAt + 1]));
          if (farAhead) {
            ASSERT_EQ(0, STV_DB_DeleteObject(book.db(), book.table(), oids[farAhead]));
          }
          added = book.addInEdit(100, "added");
          ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
        }
      }
      EXPECT_EQ(oids, found);
      EXPECT_NE(0u, added);
      // Fetched from the first again, the loop gives the same ids, and the objects as they are now.
      count = c.room;
      ASSERT_EQ(0, STV_DB_QueryGetFirst(book.db(), queryId, ids.data(), &count));
      EXPECT_EQ(oids[0], ids[0]);
      EXPECT_EQ("name 0", book.name(ids[0]));
      EXPECT_EQ("changed", book.name(oids[editAt + 2]));
      EXPECT_EQ(0, STV_DB_QueryClose(book.db(), queryId));
    }
  }
}

// Another handle on the same file deletes, changes and adds objects while a loop runs (before
// its first fetch, and again half-way): the loop's ids and objects are those of the book when
// the query was submitted; once it is closed, the reads see the other handle's edits.
TEST(QueryLoopEdits, ALoopSeesTheBookAsSubmittedWhateverAnotherHandleWrites) {
  for (const LoopCase &c : kLoopCases) {
    SCOPED_TRACE(Describe(c));
    Book book;
    const std::vector<uint32_t> oids = AddNamed(book, 100);
    DbPtr other = Factory(book.url());
    ASSERT_EQ(0, STV_DB_Open(other.get(), STV_DB_FLAG_READ | STV_DB_FLAG_WRITE));
    uint32_t otherTable = 0;
    ASSERT_EQ(0, STV_DB_OpenTable(other.get(), "records", 0x60000, &otherTable));
    auto otherEdit = [&](size_t deleted, size_t renamed) {
      ASSERT_EQ(0, STV_DB_BeginEdit(other.get(), 0));
      ASSERT_EQ(0, STV_DB_DeleteObject(other.get(), otherTable, oids[deleted]));
      stv::ObjectPtr changed = MakeObject(otherTable, oids[renamed], kFieldCount);
      STV_Object_SetFieldString(changed.get(), kName, "changed");
      ASSERT_EQ(0, STV_DB_WriteObject(other.get(), changed.get()));
      stv::ObjectPtr added = MakeObject(otherTable, 0, kFieldCount);
      ASSERT_EQ(0, STV_DB_AddObject(other.get(), otherTable, added.get()));
      ASSERT_EQ(0, STV_DB_EndEdit(other.get(), 0));
    };
    uint32_t queryId = 0;
    ASSERT_EQ(0, STV_DB_QuerySubmit(book.db(), book.table(), 0, c.query, 0, &queryId));
    otherEdit(10, 20);
    std::vector<uint32_t> ids(c.room);
    std::vector<uint32_t> found;
    uint32_t count = c.room;
    for (int rc = STV_DB_QueryGetFirst(book.db(), queryId, ids.data(), &count); rc == 0;
         count = c.room, rc = STV_DB_QueryGetNext(book.db(), queryId, ids.data(), &count)) {
      for (uint32_t i = 0; i < count; ++i) {
        if (c.readsObjects) {
          EXPECT_EQ("name " + std::to_string(found.size()), book.name(ids[i]));
        }
        found.push_back(ids[i]);
        if (found.size() == 50)
          otherEdit(80, 70);
      }
    }
    EXPECT_EQ(oids, found);
    EXPECT_EQ(0, STV_DB_QueryClose(book.db(), queryId));
    EXPECT_EQ("<missing>", book.name(oids[10]));
    EXPECT_EQ("changed", book.name(oids[70]));
    EXPECT_EQ(100u, book.count());
  }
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


// What a field read saw of each object: its id, and the fields asked for as texts ("-" unset)
// with the count of fields set.
struct FieldRow {
  uint32_t objectId;
  std::string id, name;
  int setFields;
  bool operator==(const FieldRow &) const = default;
};

std::vector<FieldRow> readFields(Book &book, const char *query, std::vector<int> fields, int *rc = nullptr,
                                 size_t stopAfter = SIZE_MAX) {
  struct Seen {
    std::vector<FieldRow> rows;
    size_t stopAfter;
  } seen{{}, stopAfter};
  auto fn = [](STV_OBJECT *object, void *user) -> int {
    Seen *s = static_cast<Seen *>(user);
    auto text = [&](int index) {
      const char *t = nullptr;
      return STV_Object_GetFieldString(object, index, &t) == 0 && t ? std::string(t) : std::string("-");
    };
    int set = 0;
    for (int i = 0; i < kFieldCount; ++i) {
      const char *t = nullptr;
      set += STV_Object_GetFieldString(object, i, &t) == 0 && t ? 1 : 0;
    }
    s->rows.push_back(FieldRow{STV_Object_GetObjectId(object), text(kId), text(kName), set});
    return s->rows.size() >= s->stopAfter ? 7 : 0;
  };
  const int result =
      STV_DB_QueryReadFields(book.db(), book.table(), query, fields.data(), static_cast<uint32_t>(fields.size()), fn,
                             &seen);
  if (rc)
    *rc = result;
  else
    EXPECT_EQ(0, result);
  return seen.rows;
}

TEST(QueryReadFields, ReadsOnlyTheAskedFieldsOfTheMatchesInIdOrder) {
  Book book;
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  // Object ids against the order of adding, so that id order is not the order of the rows.
  for (int i = 0; i < 6; ++i)
    book.addInEdit(i, i % 2 ? "odd" : "even", 60 - static_cast<uint32_t>(i) * 10);
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));

  EXPECT_EQ((std::vector<FieldRow>{{20, "4", "-", 1}, {40, "2", "-", 1}, {60, "0", "-", 1}}),
            readFields(book, "$name==\"even\"", {kId}));
  EXPECT_EQ((std::vector<FieldRow>{{10, "5", "odd", 2}, {20, "4", "even", 2}}),
            readFields(book, "$id>=4", {kName, kId}));
  EXPECT_EQ(6u, readFields(book, nullptr, {kName}).size());
  EXPECT_EQ((std::vector<FieldRow>{{30, "-", "-", 0}}), readFields(book, "$id==3", {}));
  EXPECT_TRUE(readFields(book, "$id==99", {kId}).empty());
}

TEST(QueryReadFields, StopsAtANonZeroAnswerAndRefusesBadInput) {
  Book book;
  for (int i = 0; i < 5; ++i)
    book.add(i, "x");
  int rc = 0;
  EXPECT_EQ(2u, readFields(book, nullptr, {kId}, &rc, 2).size());
  EXPECT_EQ(7, rc);
  EXPECT_TRUE(readFields(book, nullptr, {kId, kFieldCount}, &rc).empty());
  EXPECT_EQ(VELK_ERROR_INVALID, rc);
  EXPECT_TRUE(readFields(book, nullptr, {-1}, &rc).empty());
  EXPECT_EQ(VELK_ERROR_INVALID, rc);
  EXPECT_TRUE(readFields(book, "$id==", {kId}, &rc).empty());
  EXPECT_EQ(VELK_ERROR_BAD_DATA, rc);
  // A text holding SQL is a compared value, never part of the statement.
  EXPECT_TRUE(readFields(book, "$name==\"x\\\" OR 1=1 --\"", {kId}, &rc).empty());
  EXPECT_EQ(0, rc);
  auto none = [](STV_OBJECT *, void *) { return 0; };
  const int fields[] = {kId};
  EXPECT_EQ(VELK_ERROR_NOT_OPEN, STV_DB_QueryReadFields(book.db(), 999, nullptr, fields, 1, none, nullptr));
  EXPECT_EQ(VELK_ERROR_INVALID, STV_DB_QueryReadFields(book.db(), book.table(), nullptr, nullptr, 1, none, nullptr));
  EXPECT_EQ(VELK_ERROR_INVALID, STV_DB_QueryReadFields(book.db(), book.table(), nullptr, fields, 1, nullptr, nullptr));
}

// The callback may read the table meanwhile, through a query loop or another field read.
TEST(QueryReadFields, TheCallbackMayQueryTheSameTable) {
  Book book;
  for (int i = 0; i < 4; ++i)
    book.add(i, "y");
  struct Inner {
    Book &book;
    size_t innerRows = 0;
  } inner{book};
  auto fn = [](STV_OBJECT *, void *user) -> int {
    Inner *in = static_cast<Inner *>(user);
    in->innerRows += in->book.query("$name==\"y\"").size();
    in->innerRows += readFields(in->book, "$name==\"y\"", {kId}).size();
    return 0;
  };
  const int fields[] = {kId};
  EXPECT_EQ(0, STV_DB_QueryReadFields(book.db(), book.table(), "$name==\"y\"", fields, 1, fn, &inner));
  EXPECT_EQ(4u * 8u, inner.innerRows);
}

// The text of a field, "-" when unset.
std::string fieldText(STV_OBJECT *object, int index) {
  const char *t = nullptr;
  return STV_Object_GetFieldString(object, index, &t) == 0 && t ? std::string(t) : std::string("-");
}

// A picked read: pick sees the first fields of every match, fn sees all asked fields of the
// matches pick takes, in id order.
TEST(QueryReadPickedFields, ReadsTheOtherFieldsOnlyOfPickedObjects) {
  Book book;
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  for (int i = 0; i < 6; ++i)
    book.addInEdit(i, i % 3 ? "kept" : "refused", 60 - static_cast<uint32_t>(i) * 10);
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  struct Seen {
    std::vector<std::string> picked;
    std::vector<FieldRow> taken;
  } seen;
  auto pick = [](STV_OBJECT *object, void *user) -> int {
    static_cast<Seen *>(user)->picked.push_back(fieldText(object, kId));
    int64_t id = 0;
    STV_Object_GetFieldInt64(object, kId, &id);
    return id % 3 ? 1 : 0;
  };
  auto take = [](STV_OBJECT *object, void *user) -> int {
    static_cast<Seen *>(user)->taken.push_back(
        FieldRow{STV_Object_GetObjectId(object), fieldText(object, kId), fieldText(object, kName), 2});
    return 0;
  };
  const int fields[] = {kId, kName};
  ASSERT_EQ(0, STV_DB_QueryReadPickedFields(book.db(), book.table(), "$id>=1", fields, 2, 1, pick, take, &seen));
  EXPECT_EQ((std::vector<std::string>{"5", "4", "3", "2", "1"}), seen.picked);
  EXPECT_EQ((std::vector<FieldRow>{{10, "5", "kept", 2}, {20, "4", "kept", 2}, {40, "2", "kept", 2},
                                   {50, "1", "kept", 2}}),
            seen.taken);

  // fn's non-zero answer ends the read; bad arguments are refused.
  auto stop = [](STV_OBJECT *, void *) { return 9; };
  EXPECT_EQ(9, STV_DB_QueryReadPickedFields(book.db(), book.table(), nullptr, fields, 2, 1, pick, stop, &seen));
  EXPECT_EQ(VELK_ERROR_INVALID,
            STV_DB_QueryReadPickedFields(book.db(), book.table(), nullptr, fields, 2, 3, pick, take, &seen));
  EXPECT_EQ(VELK_ERROR_INVALID,
            STV_DB_QueryReadPickedFields(book.db(), book.table(), nullptr, fields, 2, 1, nullptr, take, &seen));
  EXPECT_EQ(VELK_ERROR_INVALID,
            STV_DB_QueryReadPickedFields(book.db(), book.table(), nullptr, fields, 2, 1, pick, nullptr, &seen));
  EXPECT_EQ(VELK_ERROR_NOT_OPEN, STV_DB_QueryReadPickedFields(book.db(), 999, nullptr, fields, 2, 1, pick, take, &seen));
}

}  // namespace

TEST(QueryHighestId, IsTheHighestStoredIdAlsoInsideAnEdit) {
  Book book;
  uint32_t highest = 7;
  ASSERT_EQ(0, STV_DB_GetHighestObjectId(book.db(), book.table(), &highest));
  EXPECT_EQ(0u, highest);
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  for (uint32_t oid : {40u, 90u, 10u})
    book.addInEdit(oid, "x", oid);
  ASSERT_EQ(0, STV_DB_GetHighestObjectId(book.db(), book.table(), &highest));
  EXPECT_EQ(90u, highest);
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  ASSERT_EQ(0, STV_DB_DeleteObject(book.db(), book.table(), 90));
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  ASSERT_EQ(0, STV_DB_GetHighestObjectId(book.db(), book.table(), &highest));
  EXPECT_EQ(40u, highest);
  EXPECT_EQ(VELK_ERROR_NOT_OPEN, STV_DB_GetHighestObjectId(book.db(), 999, &highest));
  EXPECT_EQ(VELK_ERROR_INVALID, STV_DB_GetHighestObjectId(book.db(), book.table(), nullptr));
  EXPECT_EQ(VELK_ERROR_INVALID, STV_DB_GetHighestObjectId(nullptr, book.table(), &highest));
}
