// Opening every table of a book (missing ones created read-write, left closed read-only,
// fields a later release appended added), and whether a path lies inside the book.
#include <sqlite3.h>

#include <string>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_open.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_item_fns.h>
#include <engine/lib/book/be_split.h>
#include <strovia/column.h>
#include <strovia/db.h>
#include <strovia/holders.h>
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

// Makes the table of the book in file as a release before its last field (at position last)
// was appended made it: the catalogue, the stored data and the journal images lose that column.
void dropLastField(const std::string &file, const char *table, int last) {
  sqlite3 *conn = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(file.c_str(), &conn));
  sqlite3_stmt *find = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(conn, "SELECT id FROM stv_tables WHERE name=?", -1, &find, nullptr));
  sqlite3_bind_text(find, 1, table, -1, SQLITE_STATIC);
  ASSERT_EQ(SQLITE_ROW, sqlite3_step(find));
  const std::string id = std::to_string(sqlite3_column_int(find, 0));
  sqlite3_finalize(find);
  const std::string column = "c" + std::to_string(last);
  const std::string sql = "DELETE FROM stv_columns WHERE tab=" + id + " AND pos=" + std::to_string(last) +
                          "; DROP INDEX IF EXISTS t" + id + "_" + column + "; ALTER TABLE t" + id +
                          " DROP COLUMN " + column + "; ALTER TABLE j" + id +
                          " DROP COLUMN " + column + ";";
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(conn, sql.c_str(), nullptr, nullptr, nullptr)) << sqlite3_errmsg(conn);
  sqlite3_close(conn);
}
void dropLastSplitField(const std::string &file) { dropLastField(file, "split", 6); }

int storedColumns(const Book &book, int tableType) {
  stv::ColumnListPtr columns(
      STV_DB_GetColumnList(BE_Book_GetDataBase(book.get()), BE_Book_GetTableId(book.get(), tableType)));
  return columns ? STV_Column_List_GetCount(columns.get()) : -1;
}

int splitColumns(const Book &book) { return storedColumns(book, BE_BOOK_TABLE_TYPE_SPLIT); }

// A book of the layout before a release appended a field: read-only it opens as it is and
// its records read the new field as unset; read-write the field is added, and the book is
// written and read with it.
TEST_F(BookOpenTables, ABookMadeBeforeAFieldWasAppendedOpensAndIsWritten) {
  {
    Book book = createBook("dir://", "book", {BE_BOOK_TABLE_TYPE_IDCOUNTER, BE_BOOK_TABLE_TYPE_SPLIT});
    booktest::Split s(BE_Split_new());
    BE_Split_SetMemo(s.get(), "older");
    ASSERT_EQ(0, BE_Book_AddSplit(book.get(), BE_BOOK_TABLE_TYPE_SPLIT, s.get(), 1));
    closeBook(std::move(book));
  }
  ASSERT_NO_FATAL_FAILURE(dropLastSplitField(home_.file("book/strovia.db")));

  Book reader = reopen(newBook("dir://"), BE_BOOK_FLAGS_READ);
  ASSERT_EQ(0, BE_Book_OpenTables(reader.get(), BE_BOOK_FLAGS_READ));
  EXPECT_EQ(6, splitColumns(reader));
  BE_SPLIT *raw = nullptr;
  ASSERT_EQ(0, BE_Book_ReadSplit(reader.get(), BE_BOOK_TABLE_TYPE_SPLIT, 1, &raw));
  booktest::Split older(raw);
  EXPECT_STREQ("older", BE_Split_GetMemo(older.get()));
  EXPECT_EQ(0u, BE_Split_GetFlags(older.get()));
  ASSERT_EQ(0, BE_Book_Close(reader.get(), 0));

  Book writer = reopen(newBook("dir://"), BE_BOOK_FLAGS_READWRITE);
  ASSERT_EQ(0, BE_Book_OpenTables(writer.get(), BE_BOOK_FLAGS_READWRITE));
  EXPECT_EQ(7, splitColumns(writer));
  BE_Split_SetFlags(older.get(), 5);
  ASSERT_EQ(0, BE_Book_WriteSplit(writer.get(), BE_BOOK_TABLE_TYPE_SPLIT, older.get(), 1));
  ASSERT_EQ(0, BE_Book_ReadSplit(writer.get(), BE_BOOK_TABLE_TYPE_SPLIT, 1, &raw));
  booktest::Split again(raw);
  EXPECT_EQ(5u, BE_Split_GetFlags(again.get()));
  ASSERT_EQ(0, BE_Book_Close(writer.get(), 0));

  // The database is sound, and the next opening finds nothing to add.
  Book checked = reopen(newBook("dir://"), BE_BOOK_FLAGS_READWRITE);
  brindortest::Buffer report(VELK_Buffer_new(nullptr, 256, 0, 1));
  EXPECT_EQ(0, STV_DB_Check(BE_Book_GetDataBase(checked.get()), report.get())) << VELK_Buffer_GetStart(report.get());
  ASSERT_EQ(0, BE_Book_OpenTables(checked.get(), BE_BOOK_FLAGS_READWRITE));
  EXPECT_EQ(7, splitColumns(checked));
}

// Job lines stored before they kept a unit price: the book opens, a line reads without one
// (net ÷ quantity stands for it), and once the fields are added the line keeps one.
TEST_F(BookOpenTables, JobLinesOfABookBeforeUnitPricesReadNetByQuantity) {
  constexpr int kItemColumns = 25;  // the last two: the buy and sell unit price
  {
    Book book = createBook("dir://", "book", {BE_BOOK_TABLE_TYPE_IDCOUNTER, BE_BOOK_TABLE_TYPE_ITEM});
    be::ItemPtr line(BE_Item_new());
    BE_Item_SetValue(line.get(), brindortest::value("4").get());
    BE_Item_SetSellPriceValue(line.get(), brindortest::value("10.00").get());
    ASSERT_EQ(0, BE_Book_AddItem(book.get(), BE_BOOK_TABLE_TYPE_ITEM, line.get(), 1));
    closeBook(std::move(book));
  }
  for (int last : {kItemColumns - 1, kItemColumns - 2})
    ASSERT_NO_FATAL_FAILURE(dropLastField(home_.file("book/strovia.db"), "item", last));

  Book writer = reopen(newBook("dir://"), BE_BOOK_FLAGS_READWRITE);
  ASSERT_EQ(0, BE_Book_OpenTables(writer.get(), BE_BOOK_FLAGS_READWRITE));
  EXPECT_EQ(kItemColumns, storedColumns(writer, BE_BOOK_TABLE_TYPE_ITEM));
  BE_ITEM *raw = nullptr;
  ASSERT_EQ(0, BE_Book_ReadItem(writer.get(), BE_BOOK_TABLE_TYPE_ITEM, 1, &raw));
  be::ItemPtr older(raw);
  EXPECT_EQ(nullptr, BE_Item_GetSellUnitPriceValue(older.get()));
  stv::ValuePtr price(BE_Item_SellUnitPrice(older.get()));
  EXPECT_EQ(brindortest::valueText("2.5"), brindortest::text(price.get()));
  BE_Item_SetSellUnitPriceValue(older.get(), brindortest::value("2.495").get());
  ASSERT_EQ(0, BE_Book_WriteItem(writer.get(), BE_BOOK_TABLE_TYPE_ITEM, older.get(), 1));
  ASSERT_EQ(0, BE_Book_ReadItem(writer.get(), BE_BOOK_TABLE_TYPE_ITEM, 1, &raw));
  be::ItemPtr again(raw);
  EXPECT_EQ(brindortest::valueText("2.495"), brindortest::text(BE_Item_GetSellUnitPriceValue(again.get())));
  ASSERT_EQ(0, BE_Book_Close(writer.get(), 0));
}

// The id counter and the group tables follow the same rule as the record tables: a field they
// lack is added at the read-write opening, and their records are then written and read.
TEST_F(BookOpenTables, IdCounterAndGroupTablesOfAnOlderLayoutGetTheirFieldsAtOpening) {
  const struct {
    const char *table;
    int tableType;
    int columns;
  } cases[] = {
      {"idcounter", BE_BOOK_TABLE_TYPE_IDCOUNTER, 3},
      {"partnergroup", BE_BOOK_TABLE_TYPE_PARTNERGROUP, 5},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.table);
    closeBook(createBook("dir://", c.table, {BE_BOOK_TABLE_TYPE_IDCOUNTER, BE_BOOK_TABLE_TYPE_PARTNERGROUP}));
    ASSERT_NO_FATAL_FAILURE(dropLastField(home_.file(std::string(c.table) + "/strovia.db"), c.table, c.columns - 1));

    Book writer = reopen(newBook("dir://", c.table), BE_BOOK_FLAGS_READWRITE);
    ASSERT_EQ(0, BE_Book_OpenTables(writer.get(), BE_BOOK_FLAGS_READWRITE));
    EXPECT_EQ(c.columns, storedColumns(writer, c.tableType));
    be::GroupPtr group(BE_Group_new());
    BE_Group_SetName(group.get(), "older");
    BE_Group_SetDescription(group.get(), "appended");
    ASSERT_EQ(0, BE_Book_AddGroup(writer.get(), BE_BOOK_TABLE_TYPE_PARTNERGROUP, group.get(), 1));
    BE_GROUP *raw = nullptr;
    ASSERT_EQ(0, BE_Book_ReadGroup(writer.get(), BE_BOOK_TABLE_TYPE_PARTNERGROUP, BE_Group_GetId(group.get()), &raw));
    be::GroupPtr again(raw);
    EXPECT_STREQ("appended", BE_Group_GetDescription(again.get()));
    ASSERT_EQ(0, BE_Book_Close(writer.get(), 0));

    Book checked = reopen(newBook("dir://", c.table), BE_BOOK_FLAGS_READWRITE);
    brindortest::Buffer report(VELK_Buffer_new(nullptr, 256, 0, 1));
    EXPECT_EQ(0, STV_DB_Check(BE_Book_GetDataBase(checked.get()), report.get())) << VELK_Buffer_GetStart(report.get());
    ASSERT_EQ(0, BE_Book_OpenTables(checked.get(), BE_BOOK_FLAGS_READWRITE));
    EXPECT_EQ(c.columns, storedColumns(checked, c.tableType));
    ASSERT_EQ(0, BE_Book_Close(checked.get(), 0));
  }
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
