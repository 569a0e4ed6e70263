// Tables and columns: creation, opening, listing, names that look like SQL, id indexes.
#include "stvtest.h"

#include <velkano/stringlist.h>

#include <sqlite3.h>
#include <velkano/holders.h>

using namespace stvtest;

namespace {

// Checks how tables and columns are created, opened, listed and stored, mostly through the STV_DB
// calls on a Book that already has an open "records" table. TableNames copies the table list into
// strings, which shows what a refused or aborted create left behind. Other tests open a second
// handle to change the catalogue from outside, or read the SQLite file directly to see its
// indexes. The last tests need no database and map type names to codes and back.
std::vector<std::string> TableNames(STV_DB *db) {
  velk::StringListPtr list(VELK_StringList_new());
  EXPECT_EQ(0, STV_DB_GetTableNameList(db, list.get()));
  std::vector<std::string> names;
  for (auto *entry = VELK_StringList_FirstEntry(list.get()); entry; entry = VELK_StringListEntry_Next(entry))
    names.push_back(VELK_StringListEntry_Data(entry));
  return names;
}

TEST(Tables, CreateRefusesAnExistingNameIgnoringCase) {
  Book book;
  auto columns = MakeColumns({{STV_DataType_Int, "x", 8}});
  EXPECT_EQ(VELK_ERROR_FOUND, STV_DB_CreateTable(book.db(), "RECORDS", 0x60000, columns.get()));
  // The refused create leaves the list as it was, with the name still spelled as it was first
  // created.
  EXPECT_EQ(std::vector<std::string>{"records"}, TableNames(book.db()));
}

TEST(Tables, OpenGivesTheIdAlsoWhenAlreadyOpenAndMinus51WhenMissing) {
  Book book;
  uint32_t id = 0;
  // The Book has this table open already, so the call reports FOUND, yet it still fills in the id.
  // A caller that only wants the id must accept this result as well as 0.
  EXPECT_EQ(VELK_ERROR_FOUND, STV_DB_OpenTable(book.db(), "Records", 0x60000, &id));
  EXPECT_EQ(book.table(), id);
  EXPECT_NE(0u, id);
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, STV_DB_OpenTable(book.db(), "missing", 0x60000, &id));
  EXPECT_EQ(0, STV_DB_CloseTable(book.db(), book.table(), 0));
  EXPECT_EQ(VELK_ERROR_NOT_OPEN, STV_DB_CloseTable(book.db(), book.table(), 0));
  STV_OBJECT *object = nullptr;
  // The id stops working once its table is closed, even though the database itself is still open.
  EXPECT_EQ(VELK_ERROR_NOT_OPEN, STV_DB_ReadObject(book.db(), book.table(), 1, &object));
  // Gives 0 and not FOUND this time, because the table was closed above.
  EXPECT_EQ(0, STV_DB_OpenTable(book.db(), "records", 0x60000, &id));
}

// Opening tables reuses its catalogue reads: a table another handle creates meanwhile is found
// with its columns, also one whose name was looked up before it existed.
TEST(Tables, OpenReadsTheCatalogueAsItIsNow) {
  Book book;
  DbPtr other = Factory(book.url());
  ASSERT_EQ(0, STV_DB_Open(other.get(), 0x60000));
  auto later = MakeColumns({{STV_DataType_Int, "id", 8}, {STV_DataType_String, "text", 32}});
  ASSERT_EQ(0, STV_DB_CreateTable(other.get(), "later", 0x60000, later.get()));
  uint32_t id = 0;
  ASSERT_EQ(0, STV_DB_OpenTable(book.db(), "LATER", 0x60000, &id));
  // The column list passes to the caller, whose holder frees it.
  stv::ColumnListPtr columns(STV_DB_GetColumnList(book.db(), id));
  ASSERT_TRUE(columns);
  EXPECT_EQ(2, STV_Column_List_GetCount(columns.get()));
  // This miss is deliberate: it looks the name up before the table exists. If the miss were
  // remembered, the open after the other handle's create would fail too.
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, STV_DB_OpenTable(book.db(), "latest", 0x60000, &id));
  ASSERT_EQ(0, STV_DB_CreateTable(other.get(), "latest", 0x60000, later.get()));
  EXPECT_EQ(0, STV_DB_OpenTable(book.db(), "latest", 0x60000, &id));
  EXPECT_EQ(0, STV_DB_Close(other.get(), 0));
}

TEST(Tables, CreateWorksInsideAnEditAndIsDiscardedWithIt) {
  Book book;
  auto columns = MakeColumns({{STV_DataType_Int, "x", 8}});
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  ASSERT_EQ(0, STV_DB_CreateTable(book.db(), "kept", 0x60000, columns.get()));
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  // The same column list serves both creates; the call does not take it over, and the holder still
  // frees it.
  ASSERT_EQ(0, STV_DB_CreateTable(book.db(), "dropped", 0x60000, columns.get()));
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), STV_DB_FLAG_ABORT));
  // The order is that of creation, not of the alphabet, which would put "kept" first. The aborted
  // edit takes its table with it.
  EXPECT_EQ((std::vector<std::string>{"records", "kept"}), TableNames(book.db()));
}

TEST(Tables, ColumnListComesBackInOrderWithEveryProperty) {
  Book book;
  stv::ColumnListPtr list(STV_DB_GetColumnList(book.db(), book.table()));
  ASSERT_TRUE(list);
  // Asserted before the loop, because the loop uses its position as an index into expected.
  ASSERT_EQ(kFieldCount, STV_Column_List_GetCount(list.get()));
  std::vector<ColumnSpec> expected = RecordColumns();
  size_t i = 0;
  // Order matters here as fields are addressed by column position, so a list in another order
  // would pair values with the wrong columns.
  for (STV_COLUMN *column = STV_Column_List_First(list.get()); column; column = STV_Column_List_Next(column), ++i) {
    EXPECT_STREQ(expected[i].name, STV_Column_GetName(column));
    EXPECT_EQ(expected[i].type, STV_Column_GetType(column));
    EXPECT_EQ(expected[i].size, STV_Column_GetMaxLen(column));
    EXPECT_EQ(1, STV_Column_GetIsMutable(column));
  }
  // An unknown table id gives null, not an empty list, so callers have to check before walking it.
  EXPECT_EQ(nullptr, STV_DB_GetColumnList(book.db(), 999));
}

TEST(Tables, ColumnChecks) {
  // 0 and 7 lie just outside the valid type codes 1 to 6, and the constructor answers both with
  // null.
  EXPECT_EQ(nullptr, STV_Column_new(0, "x", 8));
  EXPECT_EQ(nullptr, STV_Column_new(7, "x", 8));
  Book book;
  auto twice = MakeColumns({{STV_DataType_Int, "amount", 8}, {STV_DataType_String, "AMOUNT", 8}});
  // Column names are compared without regard to case, so "amount" and "AMOUNT" clash and the whole
  // table is refused.
  EXPECT_EQ(VELK_ERROR_INVALID, STV_DB_CreateTable(book.db(), "twice", 0x60000, twice.get()));
  auto empty = MakeColumns({});
  // A table without columns is allowed.
  EXPECT_EQ(0, STV_DB_CreateTable(book.db(), "empty", 0x60000, empty.get()));
}

// Names full of SQL are only ever data: they come back unchanged and break nothing.
TEST(Tables, NamesHoldingSqlStayData) {
  Book book;
  // The names carry double quotes, single quotes, semicolons and comment starts, so one pasted
  // into a statement without quoting would end its identifier or string early.
  const char *tableName = "x\"; DROP TABLE stv_tables; --'";
  const char *columnName = "a') ; DELETE FROM t1; --\"";
  auto columns = MakeColumns({{STV_DataType_String, columnName, 8}, {STV_DataType_Int, "b\"\"", 8}});
  ASSERT_EQ(0, STV_DB_CreateTable(book.db(), tableName, 0x60000, columns.get()));
  uint32_t id = 0;
  ASSERT_EQ(0, STV_DB_OpenTable(book.db(), tableName, 0x60000, &id));
  stv::ColumnListPtr list(STV_DB_GetColumnList(book.db(), id));
  ASSERT_TRUE(list);
  EXPECT_STREQ(columnName, STV_Column_GetName(STV_Column_List_First(list.get())));
  EXPECT_EQ((std::vector<std::string>{"records", tableName}), TableNames(book.db()));
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  stv::ObjectPtr object = MakeObject(id, 0, 2);
  // The same attempt through a field value, which takes another path than the names do.
  STV_Object_SetFieldString(object.get(), 0, "'); DROP TABLE t1; --");
  ASSERT_EQ(0, STV_DB_AddObject(book.db(), id, object.get()));
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  book.add(1, "still here");
  // The book's own table must still take and count a record after all of this.
  EXPECT_EQ(1u, book.count());
  velk::BufferPtr report = MakeBuffer();
  EXPECT_EQ(0, STV_DB_Check(book.db(), report.get())) << Text(report);
}

// Integer columns named "id" or ending in "id" are indexed, so lookups by them never scan.
TEST(Tables, IdAndDateColumnsAreIndexed) {
  Book book;
  sqlite3 *raw = nullptr;
  // Opens the file with SQLite itself, read-only and beside the Book's handle, since the test
  // looks at the stored schema.
  ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(book.path().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr));
  std::vector<std::string> indexed;
  sqlite3_stmt *stmt = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(raw,
                                          "SELECT ii.name FROM sqlite_schema s, pragma_index_info(s.name) ii"
                                          " WHERE s.type='index' AND s.tbl_name='t1' ORDER BY ii.name",
                                          -1, &stmt, nullptr));
  while (sqlite3_step(stmt) == SQLITE_ROW)
    indexed.push_back(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
  sqlite3_finalize(stmt);
  sqlite3_close(raw);
  // Stored columns are named by position, so c4 is the fifth column. The date is indexed although
  // its name does not end in "id".
  EXPECT_EQ((std::vector<std::string>{"c0", "c1", "c4"}), indexed);  // id, transactionId, date
}

struct TypeNameCase {
  const char *name;
  int type;
};

class DataTypeNames : public testing::TestWithParam<TypeNameCase> {};

// Runs once per listed case. Names match without regard to case, several names may share a code,
// and an unknown, empty or null name gives -1.
TEST_P(DataTypeNames, MapToTheirCode) { EXPECT_EQ(GetParam().type, STV_DataType_fromString(GetParam().name)); }

INSTANTIATE_TEST_SUITE_P(Names, DataTypeNames,
                         testing::Values(TypeNameCase{"int", 1}, TypeNameCase{"INTEGER", 1}, TypeNameCase{"char", 2},
                                         TypeNameCase{"string", 2}, TypeNameCase{"bin", 3},
                                         TypeNameCase{"binary", 3}, TypeNameCase{"date", 4},
                                         TypeNameCase{"time", 5}, TypeNameCase{"timestamp", 5},
                                         TypeNameCase{"value", 6}, TypeNameCase{"Decimal", 6},
                                         TypeNameCase{"float", -1}, TypeNameCase{"", -1},
                                         TypeNameCase{nullptr, -1}));

TEST(DataTypeNames, CodesReadBack) {
  // Goes from code to name to code, as the other direction is not one to one: "int" and "INTEGER"
  // both give 1.
  for (int type = 1; type <= 6; ++type)
    EXPECT_EQ(type, STV_DataType_fromString(STV_DataType_toString(type)));
  // A code outside the range still gives a printable string and not null.
  EXPECT_STREQ("unknown", STV_DataType_toString(0));
}

}  // namespace
