// Opening every table of a book (missing ones created read-write, left closed read-only),
// and whether a path lies inside the book.
#include <string>
#include <vector>

#include <engine/lib/book/be_book_open.h>
#include <velkano/error.h>

#include "book_test_support.h"

using booktest::Book;

namespace {

using BookOpenTables = booktest::EngineTest;

std::vector<int> allTypes() {
  std::vector<int> types;
  for (const int *t = BE_Book_GetTableIdList(nullptr); *t != BE_BOOK_TABLE_TYPE_END; t++) types.push_back(*t);
  return types;
}

// Closes a book made with some of the tables, keeping them.
void closeBook(Book book) { EXPECT_EQ(0, BE_Book_Close(book.get(), 0)); }

// Opens a fresh handle of the book with flags, its tables not yet opened.
Book reopen(Book fresh, uint32_t flags) {
  EXPECT_EQ(0, BE_Book_Open(fresh.get(), flags));
  return fresh;
}

int openTables(const Book &book) {
  int open = 0;
  for (int type : allTypes())
    if (BE_Book_IsTableOpen(book.get(), type) == VELK_ERROR_FOUND) open++;
  return open;
}

}  // namespace

TEST_F(BookOpenTables, ReadWriteCreatesTheMissingTablesAndOpensEvery) {
  closeBook(createBook("dir://", "book", {BE_BOOK_TABLE_TYPE_ACCOUNT, BE_BOOK_TABLE_TYPE_COMMODITY}));
  Book book = reopen(newBook("dir://"), BE_BOOK_FLAGS_READWRITE);
  ASSERT_EQ(0, BE_Book_OpenTables(book.get(), BE_BOOK_FLAGS_READWRITE));
  EXPECT_EQ(static_cast<int>(allTypes().size()), openTables(book));

  // The created tables are stored: a second opening finds every one.
  ASSERT_EQ(0, BE_Book_Close(book.get(), 0));
  book = reopen(newBook("dir://"), BE_BOOK_FLAGS_READ);
  ASSERT_EQ(0, BE_Book_OpenTables(book.get(), BE_BOOK_FLAGS_READ));
  EXPECT_EQ(static_cast<int>(allTypes().size()), openTables(book));
}

TEST_F(BookOpenTables, ReadOnlyLeavesTheMissingTablesClosed) {
  closeBook(createBook("dir://", "book", {BE_BOOK_TABLE_TYPE_ACCOUNT, BE_BOOK_TABLE_TYPE_COMMODITY}));
  Book book = reopen(newBook("dir://"), BE_BOOK_FLAGS_READ);
  ASSERT_EQ(0, BE_Book_OpenTables(book.get(), BE_BOOK_FLAGS_READ));
  EXPECT_EQ(2, openTables(book));
  EXPECT_EQ(VELK_ERROR_FOUND, BE_Book_IsTableOpen(book.get(), BE_BOOK_TABLE_TYPE_ACCOUNT));
  EXPECT_EQ(0, BE_Book_IsTableOpen(book.get(), BE_BOOK_TABLE_TYPE_SPLIT));
}

TEST_F(BookOpenTables, AFailedCreationCreatesNothing) {
  closeBook(createBook("dir://", "book", {BE_BOOK_TABLE_TYPE_ACCOUNT}));
  Book book = reopen(newBook("dir://"), BE_BOOK_FLAGS_READWRITE);
  // An edit the caller holds cannot be begun again: the creation fails before any table.
  ASSERT_EQ(0, BE_Book_BeginEdit(book.get(), 0));
  EXPECT_GT(0, BE_Book_OpenTables(book.get(), BE_BOOK_FLAGS_READWRITE));
  ASSERT_EQ(0, BE_Book_EndEdit(book.get(), BE_BOOK_FLAGS_ABORT));
  ASSERT_EQ(0, BE_Book_Close(book.get(), 0));
  book = reopen(newBook("dir://"), BE_BOOK_FLAGS_READ);
  ASSERT_EQ(0, BE_Book_OpenTables(book.get(), BE_BOOK_FLAGS_READ));
  EXPECT_EQ(1, openTables(book));
}

TEST_F(BookOpenTables, HoldsPathNamesWhatLiesInsideTheBook) {
  Book book = createBook("dir://", "book", {BE_BOOK_TABLE_TYPE_ACCOUNT});
  const std::string folder = home_.file("book");
  struct Case {
    std::string path;
    int holds;
  } cases[] = {{folder, 1},
               {folder + "/strovia.db", 1},
               {folder + "/dump.xml", 1},
               {folder + "/../book/dump.xml", 1},
               {home_.file("dump.xml"), 0},
               {home_.file("book2/dump.xml"), 0},
               {"", 0}};
  for (const Case &c : cases) EXPECT_EQ(c.holds, BE_Book_HoldsPath(book.get(), c.path.c_str())) << c.path;
  EXPECT_EQ(0, BE_Book_HoldsPath(book.get(), nullptr));
}
