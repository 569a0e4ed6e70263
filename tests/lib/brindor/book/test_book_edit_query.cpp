// Edits, the query loop, first-object lookups and id counters.
#include <string>
#include <vector>

#include <engine/lib/book/be_commodity.h>
#include <velkano/error.h>

#include <engine/lib/book/be_book_p.h>

#include "book_test_support.h"

using booktest::Book;
using booktest::LogCapture;

namespace {

using BookQueries = booktest::EngineTest;

// Adds commodities with the codes C1, C2 and so on. In a fresh book they get the ids 1 to count,
// so code C3 belongs to id 3, and the tests rely on that. The function returns void because the
// ASSERT macros of GoogleTest need it.
void addCommodities(BE_BOOK *book, int count) {
  ASSERT_EQ(0, BE_Book_BeginEdit(book, 0));
  for (int i = 0; i < count; i++) {
    BE_COMMODITY *c = BE_Commodity_new();
    BE_Commodity_SetCode(c, ("C" + std::to_string(i + 1)).c_str());
    ASSERT_EQ(0, BE_Book_AddCommodity(book, BE_BOOK_TABLE_TYPE_COMMODITY, c, 0));
    // The add leaves the object with the caller, so it is freed in each round.
    BE_Commodity_free(c);
  }
  ASSERT_EQ(0, BE_Book_EndEdit(book, 0));
}

// Handed to the query loop as its user pointer: it collects the ids and tells the callback when to
// stop.
struct Walk {
  std::vector<uint32_t> ids;
  size_t stopAt = 0;  // 0: never
};

// The return value steers the loop: null goes on, anything else ends it and becomes the result.
// The object is only read here and not freed.
void *collectIds(BE_BOOK *, int, STV_OBJECT *object, void *user) {
  Walk *walk = static_cast<Walk *>(user);
  walk->ids.push_back(STV_Object_GetObjectId(object));
  // The id is added before the comparison, so the size is at least 1 and a stopAt of 0 never
  // matches. With stopAt 3 the third call returns the walk.
  return walk->ids.size() == walk->stopAt ? walk : nullptr;
}

}  // namespace

TEST_F(BookQueries, LoopDeliversEveryObjectInOrder) {
  Book book = createFullBook();
  addCommodities(book.get(), 40);
  Walk walk;
  void *result = nullptr;
  EXPECT_EQ(0, BE_Book_ForEveryQueryObject(book.get(), BE_BOOK_TABLE_TYPE_COMMODITY, 0, nullptr,
                                           collectIds, &walk, &result));
  ASSERT_EQ(40u, walk.ids.size());
  for (uint32_t i = 0; i < 40; i++)
    EXPECT_EQ(i + 1, walk.ids[i]);
  // collectIds returned null for all 40 objects, so there is no result to pass on.
  EXPECT_EQ(nullptr, result);
}

TEST_F(BookQueries, CallbackResultEndsTheLoop) {
  Book book = createFullBook();
  addCommodities(book.get(), 40);
  Walk walk;
  walk.stopAt = 3;
  void *result = nullptr;
  EXPECT_EQ(0, BE_Book_ForEveryQueryObject(book.get(), BE_BOOK_TABLE_TYPE_COMMODITY, 0,
                                           "$id>=10", collectIds, &walk, &result));
  // The query matches the ids 10 to 40, which is 31 objects, but the third call ends the loop at
  // 12. Stopping early is still a success with return value 0.
  EXPECT_EQ((std::vector<uint32_t>{10, 11, 12}), walk.ids);
  EXPECT_EQ(&walk, result);
}

TEST_F(BookQueries, LoopCases) {
  Book book = createFullBook();
  addCommodities(book.get(), 2);
  // Each row gives the return value and the number of callback calls expected. An empty table and
  // a query without a match both return 0 with no calls. Numbers that are no table type are
  // invalid, while a known type whose table is not open has an error of its own.
  struct Case {
    int type;
    const char *query;
    int rv;
    size_t calls;
  } cases[] = {
      {BE_BOOK_TABLE_TYPE_ACCOUNT, nullptr, 0, 0},                 // empty table
      {BE_BOOK_TABLE_TYPE_COMMODITY, "$id==99", 0, 0},             // nothing matches
      {BE_BOOK_TABLE_TYPE_COMMODITY, "$code==\"C2\"", 0, 1},
      {0, nullptr, VELK_ERROR_INVALID, 0},
      {53, nullptr, VELK_ERROR_INVALID, 0},
      {BE_BOOK_TABLE_TYPE_PROJECT, nullptr, VELK_ERROR_NOT_OPEN, 0},
      {BE_BOOK_TABLE_TYPE_COMMODITY, "$id==", VELK_ERROR_BAD_DATA, 0},  // does not parse
  };
  for (const Case &c : cases) {
    // A fresh walk per case keeps the count of calls separate. The result pointer is null here,
    // which the loop accepts.
    Walk walk;
    EXPECT_EQ(c.rv, BE_Book_ForEveryQueryObject(book.get(), c.type, 0, c.query, collectIds, &walk,
                                                nullptr))
        << c.type << " " << (c.query ? c.query : "NULL");
    EXPECT_EQ(c.calls, walk.ids.size());
  }
}

TEST_F(BookQueries, FailingSubmitOfEveryObjectNamesTheEmptyQuery) {
  Book book = createFullBook();
  ASSERT_EQ(0, BE_Book_CloseTable(book.get(), BE_BOOK_TABLE_TYPE_COMMODITY, 0));
  // Open in the book's list but closed in the database: the submission itself fails.
  book->tableIds[BE_BOOK_TABLE_TYPE_COMMODITY] = 999;
  // Starts after the setup, so the count below covers only what the failing query logs.
  LogCapture log;
  Walk walk;
  EXPECT_LT(BE_Book_ForEveryQueryObject(book.get(), BE_BOOK_TABLE_TYPE_COMMODITY, 0, nullptr,
                                        collectIds, &walk, nullptr),
            0);
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Info, "<empty query>"));
  // Takes the made-up id out again before the book is released at the end of the test.
  book->tableIds[BE_BOOK_TABLE_TYPE_COMMODITY] = 0;
}

TEST_F(BookQueries, FirstObjectLookups) {
  Book book = createFullBook();
  addCommodities(book.get(), 3);
  uint32_t dbId = 0;
  // Ids 2 and 3 both match; the lookup returns the first of them.
  EXPECT_EQ(0, BE_Book_GetFirstDbIdForQuery(book.get(), BE_BOOK_TABLE_TYPE_COMMODITY, "$id>=2", &dbId));
  EXPECT_EQ(2u, dbId);
  EXPECT_EQ(VELK_ERROR_NOT_FOUND,
            BE_Book_GetFirstDbIdForQuery(book.get(), BE_BOOK_TABLE_TYPE_COMMODITY, "$id==7", &dbId));
  EXPECT_EQ(VELK_ERROR_INVALID, BE_Book_GetFirstDbIdForQuery(book.get(), 0, nullptr, &dbId));
  EXPECT_EQ(VELK_ERROR_NOT_OPEN, BE_Book_GetFirstDbIdForQuery(book.get(), 9, nullptr, &dbId));
  STV_OBJECT *object = nullptr;
  ASSERT_EQ(0, BE_Book_GetFirstObjectForQuery(book.get(), BE_BOOK_TABLE_TYPE_COMMODITY,
                                              "$code==\"C3\"", &object));
  EXPECT_EQ(3u, STV_Object_GetObjectId(object));
  // The lookup hands the object over to the caller, who has to free it.
  STV_Object_free(object);
}

TEST_F(BookQueries, EditOnClosedBookIsNoFailure) {
  // The book is created but never opened. Begin and end each return 0 and log one error, which
  // gives the count of 2.
  Book book = newBook("dir://");
  LogCapture log;
  EXPECT_EQ(0, BE_Book_BeginEdit(book.get(), 0));
  EXPECT_EQ(0, BE_Book_EndEdit(book.get(), 0));
  EXPECT_EQ(2, log.count(VELK_LoggerLevel_Error, "Book not open"));
}

TEST_F(BookQueries, IdCountersPerTableType) {
  Book book = createFullBook();
  BE_BOOK *b = book.get();
  // last starts at 99 so that the 0 expected from a counter without any ids must have been written
  // by the call.
  uint32_t id = 0, last = 99;
  EXPECT_EQ(0, BE_Book_GetLastId(b, BE_BOOK_TABLE_TYPE_TRANSACTION, &last));
  EXPECT_EQ(0u, last);
  ASSERT_EQ(0, BE_Book_BeginEdit(b, 0));
  // The split in between starts at 1, and the next transaction still gets 3: each table type
  // counts on its own.
  struct Step {
    int type;
    uint32_t id;
  } steps[] = {{BE_BOOK_TABLE_TYPE_TRANSACTION, 1}, {BE_BOOK_TABLE_TYPE_TRANSACTION, 2},
               {BE_BOOK_TABLE_TYPE_SPLIT, 1}, {BE_BOOK_TABLE_TYPE_TRANSACTION, 3}};
  for (const Step &s : steps) {
    ASSERT_EQ(0, BE_Book_GetNextId(b, s.type, &id));
    EXPECT_EQ(s.id, id);
  }
  ASSERT_EQ(0, BE_Book_EndEdit(b, 0));
  EXPECT_EQ(0, BE_Book_GetLastId(b, BE_BOOK_TABLE_TYPE_TRANSACTION, &last));
  EXPECT_EQ(3u, last);
  // The counter object carries the table type as its object id and the table's name.
  STV_OBJECT *object = nullptr;
  // Reads the counter straight from the database once the edit has ended, which shows that it was
  // really stored and not just remembered by the book.
  ASSERT_EQ(0, STV_DB_ReadObject(BE_Book_GetDataBase(b), BE_Book_GetTableId(b, 1),
                                 BE_BOOK_TABLE_TYPE_SPLIT, &object));
  const char *name = nullptr;
  STV_Object_GetFieldString(object, 1, &name);
  EXPECT_STREQ("split", name);
  STV_Object_free(object);
}

TEST_F(BookQueries, AbortedEditDiscardsTheCounter) {
  Book book = createFullBook();
  uint32_t id = 0, last = 0;
  ASSERT_EQ(0, BE_Book_BeginEdit(book.get(), 0));
  ASSERT_EQ(0, BE_Book_GetNextId(book.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, &id));
  // The id given out above was the first for accounts. With the abort its counter is gone too, so
  // the last id is back at 0.
  ASSERT_EQ(0, BE_Book_EndEdit(book.get(), BE_BOOK_FLAGS_ABORT));
  EXPECT_EQ(0, BE_Book_GetLastId(book.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, &last));
  EXPECT_EQ(0u, last);
}

// Only a missing counter means "none given out yet"; a closed counter table is a failure.
TEST_F(BookQueries, LastIdPassesRealFailuresOn) {
  Book book = createFullBook();
  ASSERT_EQ(0, BE_Book_CloseTable(book.get(), BE_BOOK_TABLE_TYPE_IDCOUNTER, 0));
  // The value 77 must survive the call: on a failure the output is left alone, so a caller cannot
  // take it for a real last id.
  uint32_t last = 77;
  EXPECT_EQ(VELK_ERROR_NOT_OPEN, BE_Book_GetLastId(book.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, &last));
  EXPECT_EQ(77u, last);
}

// The counters handed out in an edit are seen inside it, kept with it and stored when the
// book is closed with the edit still open; an aborted edit forgets them.
TEST_F(BookQueries, CountersFollowTheEdit) {
  Book book = createFullBook();
  BE_BOOK *b = book.get();
  uint32_t id = 0, last = 0;
  ASSERT_EQ(0, BE_Book_BeginEdit(b, 0));
  ASSERT_EQ(0, BE_Book_GetNextId(b, BE_BOOK_TABLE_TYPE_ACCOUNT, &id));
  ASSERT_EQ(0, BE_Book_GetNextId(b, BE_BOOK_TABLE_TYPE_ACCOUNT, &id));
  EXPECT_EQ(0, BE_Book_GetLastId(b, BE_BOOK_TABLE_TYPE_ACCOUNT, &last));
  EXPECT_EQ(2u, last);
  ASSERT_EQ(0, BE_Book_EndEdit(b, 0));
  ASSERT_EQ(0, BE_Book_BeginEdit(b, 0));
  // The first edit gave out 1 and 2 and was ended normally, so this second edit goes on with 3.
  ASSERT_EQ(0, BE_Book_GetNextId(b, BE_BOOK_TABLE_TYPE_ACCOUNT, &id));
  EXPECT_EQ(3u, id);
  ASSERT_EQ(0, BE_Book_Close(b, 0));  // keeps the open edit
  ASSERT_EQ(0, BE_Book_Open(b, BE_BOOK_FLAGS_READWRITE));
  // Closing the book closed its tables as well; reading the last id needs only the counter table,
  // so the others stay closed.
  ASSERT_EQ(0, BE_Book_OpenTable(b, BE_BOOK_TABLE_TYPE_IDCOUNTER, BE_BOOK_FLAGS_READWRITE));
  EXPECT_EQ(0, BE_Book_GetLastId(b, BE_BOOK_TABLE_TYPE_ACCOUNT, &last));
  EXPECT_EQ(3u, last);
  ASSERT_EQ(0, BE_Book_BeginEdit(b, 0));
  // Gives out the id after 3, but the close below drops the edit, so the last id read after
  // reopening is 3 again.
  ASSERT_EQ(0, BE_Book_GetNextId(b, BE_BOOK_TABLE_TYPE_ACCOUNT, &id));
  ASSERT_EQ(0, BE_Book_Close(b, BE_BOOK_FLAGS_ABORT));
  ASSERT_EQ(0, BE_Book_Open(b, BE_BOOK_FLAGS_READWRITE));
  ASSERT_EQ(0, BE_Book_OpenTable(b, BE_BOOK_TABLE_TYPE_IDCOUNTER, BE_BOOK_FLAGS_READWRITE));
  EXPECT_EQ(0, BE_Book_GetLastId(b, BE_BOOK_TABLE_TYPE_ACCOUNT, &last));
  EXPECT_EQ(3u, last);
}

// Outside an edit the book began (the caller began it on the database), every id is
// stored at once.
TEST_F(BookQueries, CountersInAnEditOfTheDatabase) {
  Book book = createFullBook();
  BE_BOOK *b = book.get();
  uint32_t id = 0, last = 0;
  // Begun on the database and not through BE_Book_BeginEdit, so the book has no edit of its own at
  // whose end it could store the counters.
  ASSERT_EQ(0, STV_DB_BeginEdit(BE_Book_GetDataBase(b), 0));
  ASSERT_EQ(0, BE_Book_GetNextId(b, BE_BOOK_TABLE_TYPE_TAX, &id));
  ASSERT_EQ(0, BE_Book_GetNextId(b, BE_BOOK_TABLE_TYPE_TAX, &id));
  ASSERT_EQ(0, STV_DB_EndEdit(BE_Book_GetDataBase(b), 0));
  // The second call continues from the first one although the book itself began no edit.
  EXPECT_EQ(2u, id);
  EXPECT_EQ(0, BE_Book_GetLastId(b, BE_BOOK_TABLE_TYPE_TAX, &last));
  EXPECT_EQ(2u, last);
}
