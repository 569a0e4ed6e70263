// The book handle: table types, creation order, opening, creating and closing.
#include <set>
#include <string>
#include <vector>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_accountbalance.h>
#include <engine/lib/book/be_book_currencies.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_price.h>
#include <engine/lib/book/be_refueling.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_tax.h>
#include <strovia/column.h>
#include <velkano/error.h>

#include "book_test_support.h"

using booktest::Book;

namespace {

using BookTables = booktest::EngineTest;

// The list carries no length, so the walk stops at the BE_BOOK_TABLE_TYPE_END marker and leaves
// the marker out of the result.
std::vector<int> creationOrder() {
  std::vector<int> order;
  const int *types = BE_Book_GetTableIdList(nullptr);
  for (int i = 0; types[i] != BE_BOOK_TABLE_TYPE_END; i++)
    order.push_back(types[i]);
  return order;
}

// Names are copied into strings before the column list is freed, so the result outlives the list.
// List order is kept: two tables compare equal only if they have the same columns in the same
// order.
std::vector<std::string> columnNames(BE_BOOK *book, int tableType) {
  std::vector<std::string> names;
  STV_COLUMN_LIST *columns = BE_Book_GetColumnList(book, tableType);
  for (STV_COLUMN *c = STV_Column_List_First(columns); c; c = STV_Column_List_Next(c))
    names.push_back(STV_Column_GetName(c));
  STV_Column_List_free(columns);
  return names;
}

// Stores a new record of the family in tableType whose currency field (set) holds currencyId.
template <typename R, R *(*New)(), void (*Free)(R *), int (*Add)(BE_BOOK *, int, R *, int)>
int addNaming(BE_BOOK *book, int tableType, void (*set)(R *, uint32_t), uint32_t currencyId) {
  R *record = New();
  set(record, currencyId);
  // The result is held back so that the record is freed on failure as well; adding does not take
  // the record from its maker.
  const int rv = Add(book, tableType, record, 1);
  Free(record);
  return rv;
}

// The buffer has BE_BOOK_TABLE_TYPE_END slots, enough as long as each table is reported once at
// most.
std::vector<int> currencyUsers(BE_BOOK *book, uint32_t currencyId) {
  int types[BE_BOOK_TABLE_TYPE_END];
  const int count = BE_Book_FindCurrencyUsers(book, currencyId, types, BE_BOOK_TABLE_TYPE_END);
  EXPECT_LE(0, count);
  // EXPECT_LE does not end the function, so an error code gets this far; treating it as 0 gives an
  // empty vector instead of a range that ends before it starts.
  return std::vector<int>(types, types + (count > 0 ? count : 0));
}

}  // namespace

// Every column that names a currency is searched, each table reported once, in table-type
// order; a currency nothing names has no users.
TEST_F(BookTables, CurrencyUsersAreFoundInEveryColumnThatNamesACurrency) {
  Book book = createFullBook();
  ASSERT_TRUE(book);
  BE_BOOK *b = book.get();
  using AddNaming = int (*)(BE_BOOK *, int, uint32_t);
  // One row per currency column, not per table: accounts have two rows and share prices three. The
  // lambdas capture nothing, which lets them convert to the plain AddNaming pointer. Rows 0 to 2
  // are used again by index further down, so new rows belong behind them.
  const struct Case {
    int tableType;
    AddNaming add;
  } cases[] = {
      {BE_BOOK_TABLE_TYPE_ACCOUNT, [](BE_BOOK *bk, int t, uint32_t id) {
         return addNaming<BE_ACCOUNT, BE_Account_new, BE_Account_free, BE_Book_AddAccount>(bk, t, BE_Account_SetPrimaryCommodityId, id); }},
      {BE_BOOK_TABLE_TYPE_ACCOUNT, [](BE_BOOK *bk, int t, uint32_t id) {
         return addNaming<BE_ACCOUNT, BE_Account_new, BE_Account_free, BE_Book_AddAccount>(bk, t, BE_Account_SetSecondaryCommodityId, id); }},
      {BE_BOOK_TABLE_TYPE_SPLIT, [](BE_BOOK *bk, int t, uint32_t id) {
         return addNaming<BE_SPLIT, BE_Split_new, BE_Split_free, BE_Book_AddSplit>(bk, t, BE_Split_SetCommodityId, id); }},
      {BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, [](BE_BOOK *bk, int t, uint32_t id) {
         return addNaming<BE_ACCOUNTBALANCE, BE_AccountBalance_new, BE_AccountBalance_free, BE_Book_AddAccountBalance>(bk, t, BE_AccountBalance_SetCommodityId, id); }},
      {BE_BOOK_TABLE_TYPE_SHAREPRICE, [](BE_BOOK *bk, int t, uint32_t id) {
         return addNaming<BE_PRICE, BE_Price_new, BE_Price_free, BE_Book_AddPrice>(bk, t, BE_Price_SetCommodityId, id); }},
      {BE_BOOK_TABLE_TYPE_SHAREPRICE, [](BE_BOOK *bk, int t, uint32_t id) {
         return addNaming<BE_PRICE, BE_Price_new, BE_Price_free, BE_Book_AddPrice>(bk, t, BE_Price_SetPriceCommodityId, id); }},
      {BE_BOOK_TABLE_TYPE_SHAREPRICE, [](BE_BOOK *bk, int t, uint32_t id) {
         return addNaming<BE_PRICE, BE_Price_new, BE_Price_free, BE_Book_AddPrice>(bk, t, BE_Price_SetRangeCommodityId, id); }},
      {BE_BOOK_TABLE_TYPE_ITEM, [](BE_BOOK *bk, int t, uint32_t id) {
         return addNaming<BE_ITEM, BE_Item_new, BE_Item_free, BE_Book_AddItem>(bk, t, BE_Item_SetCommodityId, id); }},
      {BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, [](BE_BOOK *bk, int t, uint32_t id) {
         // Templates are the same record type as items but live in their own table, so the search
         // has to report the table that holds the record.
         return addNaming<BE_ITEM, BE_Item_new, BE_Item_free, BE_Book_AddItem>(bk, t, BE_Item_SetCommodityId, id); }},
      {BE_BOOK_TABLE_TYPE_JOB, [](BE_BOOK *bk, int t, uint32_t id) {
         return addNaming<BE_JOB, BE_Job_new, BE_Job_free, BE_Book_AddJob>(bk, t, BE_Job_SetCommodityId, id); }},
      {BE_BOOK_TABLE_TYPE_PARTNER, [](BE_BOOK *bk, int t, uint32_t id) {
         return addNaming<BE_PARTNER, BE_Partner_new, BE_Partner_free, BE_Book_AddPartner>(bk, t, BE_Partner_SetCommodityId, id); }},
      {BE_BOOK_TABLE_TYPE_TAX, [](BE_BOOK *bk, int t, uint32_t id) {
         return addNaming<BE_TAX, BE_Tax_new, BE_Tax_free, BE_Book_AddTax>(bk, t, BE_Tax_SetCommodityId, id); }},
      {BE_BOOK_TABLE_TYPE_REFUELING, [](BE_BOOK *bk, int t, uint32_t id) {
         return addNaming<BE_REFUELING, BE_Refueling_new, BE_Refueling_free, BE_Book_AddRefueling>(bk, t, BE_Refueling_SetCommodityId, id); }},
  };
  // Every row gets an id of its own, 101 for the first up to 113 for the thirteenth. Records of
  // earlier rows stay in the book, and a shared id would bring their tables into the result.
  uint32_t currencyId = 100;
  for (const Case &c : cases) {
    currencyId++;
    ASSERT_EQ(0, c.add(b, c.tableType, currencyId)) << currencyId;
    EXPECT_EQ(std::vector<int>{c.tableType}, currencyUsers(b, currencyId)) << currencyId;
  }
  // 7 lies outside 101 to 113, so no record names it yet.
  EXPECT_TRUE(currencyUsers(b, 7).empty());

  // Named by a split and twice by accounts: each table once, in table-type order.
  ASSERT_EQ(0, cases[2].add(b, cases[2].tableType, 7));
  // The accounts are stored after the split, so an answer in order of insertion would put the
  // split first and fail the check.
  ASSERT_EQ(0, cases[0].add(b, cases[0].tableType, 7));
  ASSERT_EQ(0, cases[1].add(b, cases[1].tableType, 7));
  EXPECT_EQ((std::vector<int>{BE_BOOK_TABLE_TYPE_ACCOUNT, BE_BOOK_TABLE_TYPE_SPLIT}), currencyUsers(b, 7));
  // Two tables name currency 7 but there is room for one: the call fails as a whole instead of
  // returning a shortened count.
  int one[1];
  EXPECT_EQ(VELK_ERROR_INVALID, BE_Book_FindCurrencyUsers(b, 7, one, 1));
}

TEST(BookTableTypes, CreationOrder) {
  std::vector<int> order = creationOrder();
  // The numbers 1 to 52 without 9 and 12 make 50.
  ASSERT_EQ(50u, order.size());
  // 45 comes before 38 here, so creation order is not numeric order and must not be replaced by a
  // loop over the numbers.
  const std::vector<int> tail = {45, 38, 46, 47, 48, 49, 50, 51, 52};
  EXPECT_EQ(tail, std::vector<int>(order.end() - tail.size(), order.end()));
  std::set<int> seen(order.begin(), order.end());
  // A set drops repeats; the same size as the list means no type is listed twice.
  EXPECT_EQ(50u, seen.size());
  EXPECT_EQ(0u, seen.count(9));
  EXPECT_EQ(0u, seen.count(12));
  EXPECT_EQ(BE_BOOK_TABLE_TYPE_END, BE_Book_GetTableIdList(nullptr)[50]);
}

TEST(BookTableTypes, NamesAndNumbers) {
  struct Case {
    int type;
    const char *name;
  } cases[] = {{BE_BOOK_TABLE_TYPE_IDCOUNTER, "idcounter"},
               {BE_BOOK_TABLE_TYPE_ACCOUNT, "account"},
               {BE_BOOK_TABLE_TYPE_PROJECT, "project"},
               {BE_BOOK_TABLE_TYPE_WAREHOUSE, "warehouse"},
               {BE_BOOK_TABLE_TYPE_BANKSTATEMENT, "bankstatement"},
               {BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTSETTINGS, "cntgraphicreportsettings"},
               {BE_BOOK_TABLE_TYPE_SHAREPRICE, "shareprice"},
               {BE_BOOK_TABLE_TYPE_SHAREGROUP, "sharegroup"}};
  // Literal numbers pin the constants, because other tests pass bare numbers such as 3 or 14 for a
  // table.
  EXPECT_EQ(3, BE_BOOK_TABLE_TYPE_ACCOUNT);
  EXPECT_EQ(52, BE_BOOK_TABLE_TYPE_SHAREGROUP);
  for (const Case &c : cases) {
    EXPECT_STREQ(c.name, BE_Book_GetTableName(nullptr, c.type));
    EXPECT_EQ(c.type, BE_Book_GetTableType(nullptr, c.name));
  }
  // Looking up a name ignores case, and an unknown name gives -1, not 0.
  EXPECT_EQ(14, BE_Book_GetTableType(nullptr, "BANKSTATEMENT"));
  EXPECT_EQ(-1, BE_Book_GetTableType(nullptr, "nosuchtable"));
  // 0 and 53 are the first numbers outside the range; -1 is what a failed name lookup returns, so
  // passing it straight on yields null.
  for (int bad : {0, 53, -1})
    EXPECT_EQ(nullptr, BE_Book_GetTableName(nullptr, bad));
}

TEST_F(BookTables, OpenCloseAndReopen) {
  Book book = newBook("dir://");
  // A new handle is not open yet, and closing it is reported as an error.
  EXPECT_EQ(VELK_ERROR_NOT_OPEN, BE_Book_Close(book.get(), 0));
  ASSERT_EQ(0, BE_Book_Create(book.get(), 0));
  // Creating leaves the book closed, otherwise this call would return VELK_ERROR_FOUND like the
  // next one.
  ASSERT_EQ(0, BE_Book_Open(book.get(), BE_BOOK_FLAGS_READWRITE));
  EXPECT_EQ(VELK_ERROR_FOUND, BE_Book_Open(book.get(), BE_BOOK_FLAGS_READWRITE));
  EXPECT_EQ(VELK_ERROR_FOUND, BE_Book_Create(book.get(), 0));
  // The two refused calls above did not disturb the open book: it still closes normally.
  ASSERT_EQ(0, BE_Book_Close(book.get(), 0));
  // Id 0 stands for a table that is not open.
  EXPECT_EQ(0u, BE_Book_GetTableId(book.get(), BE_BOOK_TABLE_TYPE_ACCOUNT));
  ASSERT_EQ(0, BE_Book_Open(book.get(), BE_BOOK_FLAGS_READ));
  EXPECT_EQ(0, BE_Book_Close(book.get(), 0));
}

TEST_F(BookTables, CreateTableCases) {
  Book book = newBook("dir://");
  ASSERT_EQ(0, BE_Book_Create(book.get(), 0));
  // Type 3 is valid, so the error comes from the closed book alone.
  EXPECT_EQ(VELK_ERROR_NOT_OPEN, BE_Book_CreateTable(book.get(), 3, BE_BOOK_FLAGS_READWRITE));
  ASSERT_EQ(0, BE_Book_Open(book.get(), BE_BOOK_FLAGS_READWRITE));
  // Numbers outside 1 to 52 are invalid, while 9 and 12 lie inside the range but have no table,
  // which is a different error.
  struct Case {
    int type;
    int rv;
  } cases[] = {{0, VELK_ERROR_INVALID}, {53, VELK_ERROR_INVALID}, {-2, VELK_ERROR_INVALID},
               {9, VELK_ERROR_NOT_AVAILABLE}, {12, VELK_ERROR_NOT_AVAILABLE}};
  for (const Case &c : cases)
    EXPECT_EQ(c.rv, BE_Book_CreateTable(book.get(), c.type, BE_BOOK_FLAGS_READWRITE)) << c.type;
}

TEST_F(BookTables, TablesOfOneRecordTypeShareTheirColumns) {
  Book book = createFullBook();
  const std::vector<std::vector<int>> families = {
      {14, 15, 16, 18, 19, 31},                          // statements
      {17, 20, 24, 27, 29, 34, 36, 41, 42, 44, 52},      // groups
      {21, 22}, {23, 25}, {13, 28}, {32, 50}, {37, 43, 45}};
  for (const auto &types : families) {
    std::vector<std::string> first = columnNames(book.get(), types[0]);
    // Empty vectors compare equal, so without this a family with no columns at all would pass.
    ASSERT_FALSE(first.empty());
    for (int t : types)
      EXPECT_EQ(first, columnNames(book.get(), t)) << t;
  }
  // The loop only compares tables with each other; these checks fix the actual names, their order
  // and a column count.
  const std::vector<std::string> group = {"id", "name", "parentid", "type", "description"};
  EXPECT_EQ(group, columnNames(book.get(), BE_BOOK_TABLE_TYPE_PARTNERGROUP));
  EXPECT_EQ(34u, columnNames(book.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT).size());
}

TEST_F(BookTables, SingleTables) {
  Book book = createFullBook();
  BE_BOOK *b = book.get();
  // VELK_ERROR_FOUND means open and 0 means closed, so the result must not be read as success or
  // failure.
  EXPECT_EQ(VELK_ERROR_FOUND, BE_Book_IsTableOpen(b, BE_BOOK_TABLE_TYPE_SPLIT));
  EXPECT_EQ(VELK_ERROR_FOUND, BE_Book_OpenTable(b, BE_BOOK_TABLE_TYPE_SPLIT, BE_BOOK_FLAGS_READWRITE));
  EXPECT_NE(0u, BE_Book_GetTableId(b, BE_BOOK_TABLE_TYPE_SPLIT));
  // Closing one table leaves the book open, which is why the table can be opened again below
  // without reopening the book.
  ASSERT_EQ(0, BE_Book_CloseTable(b, BE_BOOK_TABLE_TYPE_SPLIT, 0));
  EXPECT_EQ(0, BE_Book_IsTableOpen(b, BE_BOOK_TABLE_TYPE_SPLIT));
  EXPECT_EQ(0u, BE_Book_GetTableId(b, BE_BOOK_TABLE_TYPE_SPLIT));
  EXPECT_EQ(VELK_ERROR_NOT_OPEN, BE_Book_CloseTable(b, BE_BOOK_TABLE_TYPE_SPLIT, 0));
  EXPECT_EQ(nullptr, BE_Book_GetColumnList(b, BE_BOOK_TABLE_TYPE_SPLIT));
  EXPECT_EQ(0, BE_Book_OpenTable(b, BE_BOOK_TABLE_TYPE_SPLIT, BE_BOOK_FLAGS_READWRITE));
  // For a number out of range this call returns an error, whereas the id lookup below can only
  // answer 0, the same as for a closed table.
  EXPECT_EQ(VELK_ERROR_INVALID, BE_Book_IsTableOpen(b, 53));
  EXPECT_EQ(0u, BE_Book_GetTableId(b, 0));
  EXPECT_EQ(BE_Book_GetDataBase(b), BE_Book_GetDataBase(b));
}

TEST_F(BookTables, OpeningAMissingTableFails) {
  Book book = newBook("dir://");
  ASSERT_EQ(0, BE_Book_Create(book.get(), 0));
  ASSERT_EQ(0, BE_Book_Open(book.get(), BE_BOOK_FLAGS_READWRITE));
  // Creating a book does not create its account table, and opening for writing does not add it
  // either.
  EXPECT_EQ(VELK_ERROR_NOT_FOUND,
            BE_Book_OpenTable(book.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, BE_BOOK_FLAGS_READWRITE));
  EXPECT_EQ(0u, BE_Book_GetTableId(book.get(), BE_BOOK_TABLE_TYPE_ACCOUNT));
}

// The last reference closes what is open; an added reference keeps the book alive.
TEST_F(BookTables, FreeingAnOpenBookClosesIt) {
  Book book = createFullBook();
  BE_Book_Attach(book.get());
  // This gives back the reference just attached; the one held by the Book remains, so the tables
  // stay open.
  BE_Book_free(book.get());
  EXPECT_NE(0u, BE_Book_GetTableId(book.get(), BE_BOOK_TABLE_TYPE_ACCOUNT));
  book.reset();
  Book again = newBook("dir://");
  // The new handle reaches the same stored book: its account table exists, which a book that was
  // merely created would lack.
  EXPECT_EQ(0, BE_Book_Open(again.get(), BE_BOOK_FLAGS_READWRITE));
  EXPECT_EQ(0, BE_Book_OpenTable(again.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, BE_BOOK_FLAGS_READWRITE));
}
