// The readers and writers of every record family, on a folder book and a file book:
// add under ids from the counters, read back by id and as lists, write, delete, and the
// lock convention of the writers.
#include <string>
#include <vector>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_accountbalance.h>
#include <engine/lib/book/be_address.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_bankbalance.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_counter_type.h>
#include <engine/lib/book/be_counter_value.h>
#include <engine/lib/book/be_data10k.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_price.h>
#include <engine/lib/book/be_recurrence.h>
#include <engine/lib/book/be_refueling.h>
#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_task.h>
#include <engine/lib/book/be_tax.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/book/be_vehicle.h>
#include <engine/lib/book/trade/be_lot.h>
#include <engine/lib/book/trade/be_share.h>
#include <engine/lib/book/trade/be_storage.h>
#include <engine/lib/book/trade/be_trade.h>
#include <engine/lib/book/trade/be_trade_item.h>
#include <strovia/strovia.h>
#include <velkano/buffer.h>
#include <velkano/error.h>

#include "book_test_support.h"

using booktest::Book;
using booktest::Commodity;
using booktest::LogCapture;

namespace {

// Every family with one of the table types that hold it.
#define BOOK_FAMILIES(X, SEP) \
  X(Group, BE_GROUP, BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP) SEP \
  X(Statement, BE_STATEMENT, BE_BOOK_TABLE_TYPE_BANKSTATEMENT) SEP \
  X(BankBalance, BE_BANKBALANCE, BE_BOOK_TABLE_TYPE_BOOKEDBALANCE) SEP \
  X(BankAccount, BE_BANKACCOUNT, BE_BOOK_TABLE_TYPE_BANKACCOUNT) SEP \
  X(Commodity, BE_COMMODITY, BE_BOOK_TABLE_TYPE_COMMODITY) SEP \
  X(Transaction, BE_TRANSACTION, BE_BOOK_TABLE_TYPE_TRANSACTION) SEP \
  X(Split, BE_SPLIT, BE_BOOK_TABLE_TYPE_SPLIT) SEP \
  X(Account, BE_ACCOUNT, BE_BOOK_TABLE_TYPE_ACCOUNT) SEP \
  X(AccountBalance, BE_ACCOUNTBALANCE, BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE) SEP \
  X(Rule, BE_RULE, BE_BOOK_TABLE_TYPE_RULE) SEP \
  X(Address, BE_ADDRESS, BE_BOOK_TABLE_TYPE_ADDRESS) SEP \
  X(Partner, BE_PARTNER, BE_BOOK_TABLE_TYPE_PARTNER) SEP \
  X(Task, BE_TASK, BE_BOOK_TABLE_TYPE_TASK) SEP \
  X(Job, BE_JOB, BE_BOOK_TABLE_TYPE_JOB) SEP \
  X(Item, BE_ITEM, BE_BOOK_TABLE_TYPE_ITEM) SEP \
  X(Tax, BE_TAX, BE_BOOK_TABLE_TYPE_TAX) SEP \
  X(Recurrence, BE_RECURRENCE, BE_BOOK_TABLE_TYPE_STORECURRENCE) SEP \
  X(Vehicle, BE_VEHICLE, BE_BOOK_TABLE_TYPE_VEHICLE) SEP \
  X(Refueling, BE_REFUELING, BE_BOOK_TABLE_TYPE_REFUELING) SEP \
  X(Data10k, BE_DATA10K, BE_BOOK_TABLE_TYPE_GRAPHICREPORTSETTINGS) SEP \
  X(Share, BE_SHARE, BE_BOOK_TABLE_TYPE_SHARE) SEP \
  X(CounterType, BE_COUNTER_TYPE, BE_BOOK_TABLE_TYPE_COUNTERTYPE) SEP \
  X(CounterValue, BE_COUNTER_VALUE, BE_BOOK_TABLE_TYPE_COUNTERVALUE) SEP \
  X(Lot, BE_LOT, BE_BOOK_TABLE_TYPE_LOT) SEP \
  X(Trade, BE_TRADE, BE_BOOK_TABLE_TYPE_TRADE) SEP \
  X(TradeItem, BE_TRADEITEM, BE_BOOK_TABLE_TYPE_TRADEITEM) SEP \
  X(Storage, BE_STORAGE, BE_BOOK_TABLE_TYPE_STORAGE) SEP \
  X(Price, BE_PRICE, BE_BOOK_TABLE_TYPE_SHAREPRICE)
#define NOTHING
#define COMMA ,

#define FAMILY_TRAITS(F, D, T)                                  \
  struct F##Family {                                            \
    using R = D;                                                \
    using L = D##_LIST;                                         \
    static constexpr int table = T;                             \
    static constexpr auto add = BE_Book_Add##F;                 \
    static constexpr auto write = BE_Book_Write##F;             \
    static constexpr auto remove = BE_Book_Delete##F;           \
    static constexpr auto read = BE_Book_Read##F;               \
    static constexpr auto readList = BE_Book_Read##F##List;     \
    static constexpr auto queryList = BE_Book_Query##F##List;   \
    static constexpr auto fromObject = BE_##F##_fromObject;     \
    static constexpr auto toObject = BE_##F##_toObject;         \
    static constexpr auto createObject = BE_##F##_CreateObject; \
    static constexpr auto getId = BE_##F##_GetId;               \
    static constexpr auto setId = BE_##F##_SetId;               \
    static constexpr auto getDbId = BE_##F##_GetDbId;           \
    static constexpr auto setDbId = BE_##F##_SetDbId;           \
    static constexpr auto release = BE_##F##_free;              \
    static constexpr auto listNew = BE_##F##_List_new;          \
    static constexpr auto listFree = BE_##F##_List_free;        \
    static constexpr auto listCount = BE_##F##_List_GetCount;   \
    static constexpr auto listFirst = BE_##F##_List_First;      \
  };
BOOK_FAMILIES(FAMILY_TRAITS, NOTHING)
#undef FAMILY_TRAITS

using booktest::Object;

// Column types of a table, read from the open book.
std::vector<int> columnTypes(BE_BOOK *book, int table) {
  std::vector<int> types;
  STV_COLUMN_LIST *columns = BE_Book_GetColumnList(book, table);
  for (STV_COLUMN *c = STV_Column_List_First(columns); c; c = STV_Column_List_Next(c))
    types.push_back(STV_Column_GetType(c));
  STV_Column_List_free(columns);
  return types;
}

// A text per column type; variant picks one of two sets, so a write can change every field.
const char *sampleText(int type, int variant) {
  switch (type) {
  case STV_DataType_Int: return variant ? "8" : "7";
  case STV_DataType_String: return variant ? "other text" : "some text";
  case STV_DataType_Binary: return variant ? "0a0b" : "000102";
  case STV_DataType_Date: return variant ? "20240316" : "20240315";
  case STV_DataType_Value: return variant ? "13.25" : "12.5";
  default: return nullptr;
  }
}

template <typename F>
class BookFamilies : public booktest::EngineTest {
protected:
  using R = typename F::R;
  using Record = booktest::Owned<R, F::release>;
  using List = booktest::Owned<typename F::L, F::listFree>;

  // A record whose every stored field holds a value: decoded from a filled object.
  Record sampleRecord(BE_BOOK *book, int variant) {
    std::vector<int> types = columnTypes(book, F::table);
    STV_OBJECT *raw = nullptr;
    F::createObject(BE_Book_GetDataBase(book), BE_Book_GetTableId(book, F::table), 0, &raw);
    Object object(raw);
    for (size_t i = 0; i < types.size(); i++) {
      const char *format = types[i] == STV_DataType_Binary ? "hex" : nullptr;
      EXPECT_EQ(0, STV_Object_SetFieldFromStringByType(object.get(), static_cast<int>(i), types[i],
                                                       sampleText(types[i], variant), format));
    }
    R *record = nullptr;
    EXPECT_EQ(0, F::fromObject(object.get(), &record));
    return Record(record);
  }

  // The stored form of a record, one text per column.
  std::vector<std::string> storedForm(BE_BOOK *book, const R *record) {
    std::vector<int> types = columnTypes(book, F::table);
    STV_OBJECT *raw = nullptr;
    F::createObject(BE_Book_GetDataBase(book), BE_Book_GetTableId(book, F::table), 0, &raw);
    Object object(raw);
    EXPECT_EQ(0, F::toObject(record, object.get()));
    std::vector<std::string> texts;
    for (size_t i = 0; i < types.size(); i++) {
      booktest::Buffer buf = booktest::newBuffer();
      STV_Object_GetFieldAsStringByType(object.get(), static_cast<int>(i), types[i], nullptr,
                                        buf.get());
      texts.push_back(booktest::text(buf));
    }
    return texts;
  }

  uint32_t countStored(BE_BOOK *book) {
    List list(F::listNew());
    EXPECT_EQ(0, F::readList(book, F::table, list.get()));
    return F::listCount(list.get());
  }

  void roundTrip(const std::string &scheme, const std::string &name) {
    SCOPED_TRACE(scheme);
    Book book = createFullBook(scheme, name);
    BE_BOOK *b = book.get();

    // Add: ids from the table type's counter, starting at 1.
    Record first = sampleRecord(b, 0);
    Record second = sampleRecord(b, 0);
    ASSERT_EQ(0, F::add(b, F::table, first.get(), 1));
    ASSERT_EQ(0, F::add(b, F::table, second.get(), 1));
    EXPECT_EQ(1u, F::getId(first.get()));
    EXPECT_EQ(2u, F::getId(second.get()));
    EXPECT_NE(0u, F::getDbId(first.get()));
    uint32_t last = 0;
    EXPECT_EQ(0, BE_Book_GetLastId(b, F::table, &last));
    EXPECT_EQ(2u, last);

    // Read by id: every stored field and the database id come back.
    R *raw = nullptr;
    ASSERT_EQ(0, F::read(b, F::table, 1, &raw));
    Record read(raw);
    EXPECT_EQ(F::getDbId(first.get()), F::getDbId(read.get()));
    EXPECT_EQ(storedForm(b, first.get()), storedForm(b, read.get()));
    R *untouched = reinterpret_cast<R *>(0x1);
    EXPECT_EQ(VELK_ERROR_NOT_FOUND, F::read(b, F::table, 9, &untouched));
    EXPECT_EQ(reinterpret_cast<R *>(0x1), untouched);

    // Write: every field replaced from the record.
    Record changed = sampleRecord(b, 1);
    F::setId(changed.get(), 1);
    F::setDbId(changed.get(), F::getDbId(first.get()));
    ASSERT_EQ(0, F::write(b, F::table, changed.get(), 1));
    raw = nullptr;
    ASSERT_EQ(0, F::read(b, F::table, 1, &raw));
    Record reread(raw);
    EXPECT_EQ(storedForm(b, changed.get()), storedForm(b, reread.get()));
    EXPECT_NE(storedForm(b, first.get()), storedForm(b, reread.get()));

    // Query and list reads append behind what the list holds.
    List list(F::listNew());
    ASSERT_EQ(0, F::queryList(b, F::table, 0, "$id==2", list.get()));
    ASSERT_EQ(0, F::readList(b, F::table, list.get()));
    EXPECT_EQ(3u, F::listCount(list.get()));
    EXPECT_EQ(2u, F::getId(F::listFirst(list.get())));

    // Delete: the object goes, the record keeps its ids.
    uint32_t dbId = F::getDbId(second.get());
    ASSERT_EQ(0, F::remove(b, F::table, second.get(), 1));
    EXPECT_EQ(2u, F::getId(second.get()));
    EXPECT_EQ(dbId, F::getDbId(second.get()));
    EXPECT_EQ(1u, countStored(b));

    // An add in an edit that is aborted leaves no object and the counter unchanged.
    ASSERT_EQ(0, BE_Book_BeginEdit(b, 0));
    Record aborted = sampleRecord(b, 0);
    ASSERT_EQ(0, F::add(b, F::table, aborted.get(), 0));
    ASSERT_EQ(0, BE_Book_EndEdit(b, BE_BOOK_FLAGS_ABORT));
    EXPECT_EQ(1u, countStored(b));
    EXPECT_EQ(0, BE_Book_GetLastId(b, F::table, &last));
    EXPECT_EQ(2u, last);

    EXPECT_EQ(0, BE_Book_Close(b, 0));
  }
};

TYPED_TEST_SUITE_P(BookFamilies);

TYPED_TEST_P(BookFamilies, AddReadWriteDelete) {
  this->roundTrip("dir://", "book");
  this->roundTrip("file://", "book.db");
}

REGISTER_TYPED_TEST_SUITE_P(BookFamilies, AddReadWriteDelete);
#define FAMILY_TYPE(F, D, T) F##Family
using FamilyList = ::testing::Types<BOOK_FAMILIES(FAMILY_TYPE, COMMA)>;
#undef FAMILY_TYPE
INSTANTIATE_TYPED_TEST_SUITE_P(Every, BookFamilies, FamilyList);

using BookWriters = booktest::EngineTest;

Commodity newCommodity(const char *code) {
  Commodity c(BE_Commodity_new());
  BE_Commodity_SetCode(c.get(), code);
  return c;
}

}  // namespace

TEST_F(BookWriters, CommonChecksTouchNothing) {
  Book book = createFullBook();
  Book closed = newBook("dir://", "other");
  struct Case {
    BE_BOOK *book;
    int type;
    int rv;
    const char *log;
  } cases[] = {
      {book.get(), 0, VELK_ERROR_INVALID, "Bad table type 0"},
      {book.get(), 53, VELK_ERROR_INVALID, "Bad table type 53"},
      {book.get(), -1, VELK_ERROR_INVALID, "Bad table type -1"},
      {book.get(), 9, VELK_ERROR_NOT_OPEN, "Table type 9 not open"},
      {book.get(), 12, VELK_ERROR_NOT_OPEN, "Table type 12 not open"},
      {closed.get(), 2, VELK_ERROR_NOT_OPEN, "Book not open"},
  };
  for (const Case &c : cases) {
    LogCapture log;
    Commodity record = newCommodity("EUR");
    EXPECT_EQ(c.rv, BE_Book_AddCommodity(c.book, c.type, record.get(), 1)) << c.type;
    EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, c.log)) << c.log;
    EXPECT_EQ(0u, BE_Commodity_GetId(record.get()));
  }
  uint32_t last = 0;
  EXPECT_EQ(0, BE_Book_GetLastId(book.get(), BE_BOOK_TABLE_TYPE_COMMODITY, &last));
  EXPECT_EQ(0u, last);
}

// A record that was never stored has no object to write or delete.
TEST_F(BookWriters, WriteAndDeleteRefuseARecordWithoutDbId) {
  Book book = createFullBook();
  Commodity stored = newCommodity("EUR");
  ASSERT_EQ(0, BE_Book_AddCommodity(book.get(), BE_BOOK_TABLE_TYPE_COMMODITY, stored.get(), 1));
  Commodity stranger = newCommodity("USD");
  LogCapture log;
  EXPECT_EQ(VELK_ERROR_INVALID,
            BE_Book_WriteCommodity(book.get(), BE_BOOK_TABLE_TYPE_COMMODITY, stranger.get(), 1));
  EXPECT_EQ(VELK_ERROR_INVALID,
            BE_Book_DeleteCommodity(book.get(), BE_BOOK_TABLE_TYPE_COMMODITY, stranger.get(), 1));
  EXPECT_EQ(2, log.count(VELK_LoggerLevel_Error, "No db id"));
  BE_COMMODITY *read = nullptr;
  ASSERT_EQ(0, BE_Book_ReadCommodity(book.get(), BE_BOOK_TABLE_TYPE_COMMODITY, 1, &read));
  EXPECT_STREQ("EUR", BE_Commodity_GetCode(read));
  BE_Commodity_free(read);
}

// The database refuses the object (its id is taken): with lock 1 the writer's own edit is
// aborted, so the counter keeps its value and the record its former ids.
TEST_F(BookWriters, FailedAddWithLockAbortsItsEdit) {
  Book book = createFullBook();
  BE_BOOK *b = book.get();
  STV_DB *db = BE_Book_GetDataBase(b);
  uint32_t tableId = BE_Book_GetTableId(b, BE_BOOK_TABLE_TYPE_COMMODITY);
  ASSERT_EQ(0, STV_DB_BeginEdit(db, 0));
  STV_OBJECT *squatter = nullptr;
  BE_Commodity_CreateObject(db, tableId, 1, &squatter);
  ASSERT_EQ(0, STV_DB_AddObject(db, tableId, squatter));
  STV_Object_free(squatter);
  ASSERT_EQ(0, STV_DB_EndEdit(db, 0));

  Commodity record = newCommodity("EUR");
  BE_Commodity_SetId(record.get(), 5);
  BE_Commodity_SetDbId(record.get(), 6);
  EXPECT_EQ(VELK_ERROR_FOUND, BE_Book_AddCommodity(b, BE_BOOK_TABLE_TYPE_COMMODITY, record.get(), 1));
  EXPECT_EQ(0u, BE_Commodity_GetId(record.get()));
  EXPECT_EQ(6u, BE_Commodity_GetDbId(record.get()));
  uint32_t last = 9;
  EXPECT_EQ(0, BE_Book_GetLastId(b, BE_BOOK_TABLE_TYPE_COMMODITY, &last));
  EXPECT_EQ(0u, last);
  // No edit is left open: a new one can begin.
  EXPECT_EQ(0, BE_Book_BeginEdit(b, 0));
  EXPECT_EQ(0, BE_Book_EndEdit(b, 0));
}

// With lock 0 the caller's edit decides: kept, the drawn id stays used.
TEST_F(BookWriters, FailedAddWithoutLockLeavesTheEditToTheCaller) {
  Book book = createFullBook();
  BE_BOOK *b = book.get();
  ASSERT_EQ(0, BE_Book_BeginEdit(b, 0));
  Commodity ok = newCommodity("EUR");
  ASSERT_EQ(0, BE_Book_AddCommodity(b, BE_BOOK_TABLE_TYPE_COMMODITY, ok.get(), 0));
  // The same object id once more: the counter hands out 2 but object 2 is taken.
  STV_DB *db = BE_Book_GetDataBase(b);
  uint32_t tableId = BE_Book_GetTableId(b, BE_BOOK_TABLE_TYPE_COMMODITY);
  STV_OBJECT *squatter = nullptr;
  BE_Commodity_CreateObject(db, tableId, 2, &squatter);
  ASSERT_EQ(0, STV_DB_AddObject(db, tableId, squatter));
  STV_Object_free(squatter);
  Commodity refused = newCommodity("USD");
  EXPECT_EQ(VELK_ERROR_FOUND, BE_Book_AddCommodity(b, BE_BOOK_TABLE_TYPE_COMMODITY, refused.get(), 0));
  ASSERT_EQ(0, BE_Book_EndEdit(b, 0));  // the edit is still the caller's
  uint32_t last = 0;
  EXPECT_EQ(0, BE_Book_GetLastId(b, BE_BOOK_TABLE_TYPE_COMMODITY, &last));
  EXPECT_EQ(2u, last);  // the drawn id stays used: a gap
}

TEST_F(BookWriters, StatementTablesCountApart) {
  Book book = createFullBook();
  for (int table : {BE_BOOK_TABLE_TYPE_BANKTRANSFER, BE_BOOK_TABLE_TYPE_BANKSTATEMENT}) {
    BE_STATEMENT *s = BE_Statement_new();
    ASSERT_EQ(0, BE_Book_AddStatement(book.get(), table, s, 1));
    EXPECT_EQ(1u, BE_Statement_GetId(s));
    BE_Statement_free(s);
  }
  BE_STATEMENT_LIST *list = BE_Statement_List_new();
  ASSERT_EQ(0, BE_Book_ReadStatementList(book.get(), BE_BOOK_TABLE_TYPE_BANKTRANSFER, list));
  EXPECT_EQ(1u, BE_Statement_List_GetCount(list));
  BE_Statement_List_free(list);
}

// An object that does not decode is skipped, logged at error level with table and id. The
// group reader over the commodity table reads the name space column as the parent id, so a
// commodity whose name space is no number does not decode as a group (its code, a number,
// stands for the group's type).
TEST_F(BookWriters, UndecodableObjectIsSkippedLoudly) {
  Book book = createFullBook();
  BE_BOOK *b = book.get();
  for (const char *nameSpace : {"1", "not a number", "2"}) {
    Commodity c = newCommodity("5");  // read as the group's type
    BE_Commodity_SetNameSpace(c.get(), nameSpace);
    ASSERT_EQ(0, BE_Book_AddCommodity(b, BE_BOOK_TABLE_TYPE_COMMODITY, c.get(), 1));
  }
  LogCapture log;
  BE_GROUP_LIST *list = BE_Group_List_new();
  EXPECT_EQ(0, BE_Book_ReadGroupList(b, BE_BOOK_TABLE_TYPE_COMMODITY, list));
  EXPECT_EQ(2u, BE_Group_List_GetCount(list));
  BE_Group_List_free(list);
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "object 2 of table [commodity]"));
}

// Graph-report settings can outgrow the declared 10240 bytes; the block is kept whole.
TEST_F(BookWriters, LargeDataBlockIsStoredWhole) {
  Book book = createFullBook();
  std::vector<uint8_t> block(20000);
  for (size_t i = 0; i < block.size(); i++)
    block[i] = static_cast<uint8_t>(i * 7);
  BE_DATA10K *record = BE_Data10k_new();
  BE_Data10k_SetData(record, block.data(), static_cast<uint32_t>(block.size()));
  ASSERT_EQ(0, BE_Book_AddData10k(book.get(), BE_BOOK_TABLE_TYPE_GRAPHICREPORTSETTINGS, record, 1));
  BE_Data10k_free(record);
  BE_DATA10K *read = nullptr;
  ASSERT_EQ(0, BE_Book_ReadData10k(book.get(), BE_BOOK_TABLE_TYPE_GRAPHICREPORTSETTINGS, 1, &read));
  uint32_t len = 0;
  const uint8_t *bytes = static_cast<const uint8_t *>(BE_Data10k_GetData(read, &len));
  ASSERT_EQ(block.size(), len);
  EXPECT_EQ(block, std::vector<uint8_t>(bytes, bytes + len));
  BE_Data10k_free(read);
}
