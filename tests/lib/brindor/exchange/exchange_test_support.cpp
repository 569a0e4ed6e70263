/*
 * Creates books in a test's temporary folder, fills their tables with fixed values, restores dumps
 * into them, and lists or counts what they hold. A test usually goes from createFullBook to
 * fillEveryTable, writes a dump, restores it into a second book and compares the two through
 * listBook. The object database must be started before the engine and stopped after it. The logger
 * hook has no user pointer, so messages land in one process-wide list that every LogRecorder
 * reads.
 */
#include "exchange_test_support.h"

#include <engine/be_engine.h>
#include <engine/lib/book/be_book_tabletypes_p.h>
#include <engine/lib/exchange/xml/be_xml.h>
#include <recgen_forms.h>
#include <strovia/holders.h>
#include <strovia/strovia.h>
#include <velkano/buffer.h>
#include <velkano/holders.h>
#include <velkano/vtime.h>

namespace xchgtest {

namespace {

// Built on first use and shared by the whole process; a recorder does not own its messages.
std::vector<std::pair<int, std::string>> &recorded() {
  static std::vector<std::pair<int, std::string>> messages;
  return messages;
}

// A null text is stored as an empty string, since a std::string must not be built from a null
// pointer.
void record(const char *, int level, const char *text) {
  recorded().emplace_back(level, text ? text : "");
}

// One set of field values per row kind.
struct RowValues {
  int64_t integer;          // in the book's signed 32-bit columns
  int64_t unsignedInteger;  // in its unsigned ones
  const char *text;
  std::vector<char> bytes;
  const char *date;
  int timestamp[6];  // UTC
  const char *value;
};

// Since 7 is odd, every run of 256 bytes holds each byte value once, and i / 256 shifts each run
// by one so that neighbouring runs differ. Byte 1 is 7; byte 256 is 1792 + 1, which leaves 1.
std::vector<char> patternBytes(size_t n) {
  std::vector<char> bytes(n);
  for (size_t i = 0; i < n; i++)
    bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  return bytes;
}

// Values that are hard to carry through a dump: 3234567890 lies above 2147483647 and so needs an
// unsigned column, 20240229 is a leap day, and the text's CR would be lost to XML line-end
// handling if written raw.
const RowValues &fullRow() {
  static const RowValues row = {-1234567890LL,
                                3234567890LL,
                                "a<b & c>d \"quoted\" 'single' ünïcödé € 日本\ttab\nsecond line\r\nwindows line",
                                patternBytes(10240),
                                "20240229",
                                {2024, 9, 27, 1, 30, 5},
                                "-12.5"};
  return row;
}

// The damaged-dump tests look for these texts in the written dump: the three bytes as "61 62 63",
// and "plain" and "1/3" as they stand. A change here needs the same change there. 1/3 has no
// finite decimal form, so it comes back only if stored exactly.
const RowValues &otherRow() {
  static const RowValues row = {0, 0, "plain", {'a', 'b', 'c'}, "19991231", {1999, 11, 31, 23, 59, 59}, "1/3"};
  return row;
}

// Returns the setter's result, or -1 for a column type without a case, so a new type in a book
// makes addObject's check fail instead of leaving the field unset unnoticed.
int setField(STV_OBJECT *object, int index, int type, const RecGen_IntColumn *range, const RowValues &row) {
  switch (type) {
    case STV_DataType_Int:
      // A column without range information is treated as signed.
      return STV_Object_SetFieldInt64(object, index, range && !range->isSigned ? row.unsignedInteger : row.integer);
    case STV_DataType_String:
      return STV_Object_SetFieldString(object, index, row.text);
    case STV_DataType_Binary:
      return STV_Object_SetField(object, index, row.bytes.data(),
                                 static_cast<uint32_t>(row.bytes.size()));
    case STV_DataType_Date:
      return STV_Object_SetFieldFromStringByType(object, index, type, row.date, nullptr);
    case STV_DataType_Timestamp: {
      const int *t = row.timestamp;
      velk::TimePtr ti(VELK_Time_new(t[0], t[1], t[2], t[3], t[4], t[5], 1));
      return STV_Object_SetFieldTimestamp(object, index, ti.get());
    }
    case STV_DataType_Value: {
      stv::ValuePtr v(STV_Value_fromString(row.value));
      return STV_Object_SetFieldValue(object, index, v.get());
    }
  }
  return -1;
}

// Adds an object with the row's values (NULL: all unset) → its object id.
uint32_t addObject(BE_BOOK *book, int tableType, const RowValues *row) {
  STV_DB *db = BE_Book_GetDataBase(book);
  uint32_t tableId = BE_Book_GetTableId(book, tableType);
  stv::ColumnListPtr columns(STV_DB_GetColumnList(db, tableId));
  stv::ObjectPtr object(STV_Object_new(tableId, 0, STV_Column_List_GetCount(columns.get())));
  int index = 0;
  // A null row ends the loop before its first step, which leaves every field unset. Otherwise the
  // field index follows the column's position in the list.
  for (const STV_COLUMN *c = STV_Column_List_First(columns.get()); row && c;
       c = STV_Column_List_Next(c)) {
    EXPECT_EQ(0, setField(object.get(), index++, STV_Column_GetType(c),
                          BE_Book_IntColumn(tableType, STV_Column_GetName(c)), *row));
  }
  EXPECT_EQ(0, STV_DB_AddObject(db, tableId, object.get()));
  // Read after the object was added, because it was created with id 0.
  return STV_Object_GetObjectId(object.get());
}

template <typename Fn>
void forEachTable(BE_BOOK *book, Fn fn) {
  // The list ends with a marker instead of a count. It also names tables the book has not created
  // yet, which createFullBook relies on.
  const int *types = BE_Book_GetTableIdList(book);
  for (int i = 0; types[i] != BE_BOOK_TABLE_TYPE_END; i++)
    fn(types[i]);
}

}  // namespace

// Clearing comes first, so only messages from here on are found. A recorder made while another
// lives empties that one's list too.
LogRecorder::LogRecorder() {
  recorded().clear();
  previous_ = VELK_Logger_SetHookFn(&record);
}

LogRecorder::~LogRecorder() {
  VELK_Logger_SetHookFn(previous_);
}

// Lower numbers are graver levels, so messages worse than an error count as well.
bool LogRecorder::hasError(const std::string &part) const {
  for (const auto &[level, text] : recorded())
    if (level <= VELK_LoggerLevel_Error && text.find(part) != std::string::npos)
      return true;
  return false;
}

bool LogRecorder::namesLine(int n) const {
  std::string line = "line " + std::to_string(n);
  return hasError(line + " ") || hasError(line + ",");
}

std::string LogRecorder::errors() const {
  std::string all;
  for (const auto &[level, text] : recorded())
    if (level <= VELK_LoggerLevel_Error)
      all += text.substr(0, 200) + "\n";
  return all;
}

void ExchangeTest::SetUp() {
  ASSERT_EQ(0, STV_Init());
  ASSERT_EQ(0, BE_Init(nullptr));
}

void ExchangeTest::TearDown() {
  BE_Fini();
  STV_Fini();
}

Book ExchangeTest::newBook(const std::string &name) {
  STV_DB *db = nullptr;
  EXPECT_EQ(0, STV_DbFactory(("dir://" + home_.file(name)).c_str(), &db));
  // The expectation above does not stop the test, so callers get an empty Book here.
  if (db == nullptr)
    return Book();
  Book book(BE_Book_new(db));
  // Gives up this function's own hold on the database; the book goes on using it.
  STV_DB_free(db);
  return book;
}

Book ExchangeTest::createBareBook(const std::string &name) {
  Book book = newBook(name);
  EXPECT_EQ(0, BE_Book_Create(book.get(), 0));
  EXPECT_EQ(0, BE_Book_Open(book.get(), BE_BOOK_FLAGS_READWRITE));
  return book;
}

Book ExchangeTest::createFullBook(const std::string &name) {
  Book book = createBareBook(name);
  EXPECT_EQ(0, BE_Book_BeginEdit(book.get(), 0));
  forEachTable(book.get(), [&](int type) {
    if (BE_Book_GetTableId(book.get(), type) == 0) {
      EXPECT_EQ(0, BE_Book_CreateTable(book.get(), type, BE_BOOK_FLAGS_READWRITE)) << type;
    }
  });
  EXPECT_EQ(0, BE_Book_EndEdit(book.get(), 0));
  // A second pass, after the edit has ended, opens the tables that still have no id in the book.
  forEachTable(book.get(), [&](int type) {
    if (BE_Book_GetTableId(book.get(), type) == 0) {
      EXPECT_EQ(0, BE_Book_OpenTable(book.get(), type, BE_BOOK_FLAGS_READWRITE)) << type;
    }
  });
  return book;
}

void fillEveryTable(BE_BOOK *book) {
  ASSERT_EQ(0, BE_Book_BeginEdit(book, 0));
  forEachTable(book, [&](int type) {
    addObject(book, type, &fullRow());
    uint32_t gone = addObject(book, type, nullptr);
    addObject(book, type, nullptr);
    uint32_t last = addObject(book, type, &otherRow());
    // Deleted only after the later objects have their ids, so the gap stays. In a new table ids 1,
    // 3 and 4 remain, which the damaged-dump tests look for.
    EXPECT_EQ(0,
              STV_DB_DeleteObject(BE_Book_GetDataBase(book), BE_Book_GetTableId(book, type), gone));
    // As in a book built by hand, no counter hands out an id the table holds.
    if (type != BE_BOOK_TABLE_TYPE_IDCOUNTER) {
      EXPECT_EQ(0, BE_Book_RaiseIdCounter(book, type, last));
    }
  });
  ASSERT_EQ(0, BE_Book_EndEdit(book, 0));
}

std::vector<std::string> listBook(BE_BOOK *book) {
  std::vector<std::string> lines;
  STV_DB *db = BE_Book_GetDataBase(book);
  forEachTable(book, [&](int type) {
    uint32_t tableId = BE_Book_GetTableId(book, type);
    lines.push_back(std::string("table ") + BE_Book_GetTableName(book, type));
    stv::ColumnListPtr columns(STV_DB_GetColumnList(db, tableId));
    // The callback is a plain function pointer and cannot capture, so its state travels through
    // the user pointer.
    struct Walk {
      STV_COLUMN_LIST *columns;
      std::vector<std::string> *lines;
    } walk{columns.get(), &lines};
    BE_Book_ForEveryQueryObject(
        book, type, 0, nullptr,
        [](BE_BOOK *, int, STV_OBJECT *object, void *ud) -> void * {
          auto *w = static_cast<Walk *>(ud);
          std::string line = "object " + std::to_string(STV_Object_GetObjectId(object));
          int index = 0;
          // The index moves in the loop header, so the continue for an unset field keeps it in
          // step with the columns.
          for (const STV_COLUMN *c = STV_Column_List_First(w->columns); c;
               c = STV_Column_List_Next(c), index++) {
            line += std::string(" | ") + STV_Column_GetName(c) + "=";
            if (!STV_Object_IsFieldSet(object, index)) {
              line += "<unset>";
              continue;
            }
            velk::BufferPtr buf(VELK_Buffer_new(nullptr, 256, 0, 1));
            STV_Object_GetFieldAsStringByType(object, index, STV_Column_GetType(c), nullptr,
                                              buf.get());
            line.append(VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetUsedBytes(buf.get()));
          }
          w->lines->push_back(line);
          // Null lets the walk go on to the next object.
          return nullptr;
        },
        &walk, nullptr);
  });
  return lines;
}

int countObjects(BE_BOOK *book) {
  int n = 0;
  forEachTable(book, [&](int type) {
    BE_Book_ForEveryQueryObject(
        book, type, 0, nullptr,
        [](BE_BOOK *, int, STV_OBJECT *, void *ud) -> void * {
          ++*static_cast<int *>(ud);
          return nullptr;
        },
        &n, nullptr);
  });
  return n;
}

int restore(BE_BOOK *book, const std::string &path, int doOpenAndCloseTables) {
  int rv = BE_Book_BeginEdit(book, 0);
  if (rv < 0)
    return rv;
  rv = BE_Book_ReadXml(book, path.c_str(), doOpenAndCloseTables);
  // A failed read aborts the edit, and its code is returned rather than that of the abort. After a
  // good read the result of ending the edit counts, so a failed commit is reported too.
  int endRv = BE_Book_EndEdit(book, rv < 0 ? BE_BOOK_FLAGS_ABORT : 0);
  return rv < 0 ? rv : endRv;
}

}  // namespace xchgtest
