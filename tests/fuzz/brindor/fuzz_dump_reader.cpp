// Feeds arbitrary bytes to the reader of the XML dump, as `fromxml` and the GUI's restore
// hand it a file: once with the tables open (the programs' restores) and once with the
// reader opening and closing each table itself. The reader needs of the book only its
// tables, so the book here is a stand-in of two tables on an object database, whose
// columns have every column type the reader converts. Each reading runs in an edit that is
// then discarded. Neither reading may crash or leak, both must agree, and the reader that
// opens tables leaves none open, also when it fails.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <strings.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_tabletypes_p.h>
#include <recgen_forms.h>
#include <strovia/db.h>
#include <strovia/holders.h>
#include <strovia/init.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include "engine/lib/exchange/xml/be_xml_p.h"

namespace {

struct TableDef {
  const char *name;
  struct Column {
    int type;
    const char *name;
    int size;
  } columns[8];
};

// Table type n is kTables[n - 1]; columns end at a type 0.
const TableDef kTables[] = {
    {"values",
     {{STV_DataType_Int, "id", 0},
      {STV_DataType_Int, "small", 0},
      {STV_DataType_Int, "count", 0},
      {STV_DataType_String, "name", 64},
      {STV_DataType_Binary, "data", 8},
      {STV_DataType_Date, "day", 0},
      {STV_DataType_Timestamp, "stamp", 0},
      {STV_DataType_Value, "amount", 0}}},
    {"names", {{STV_DataType_Int, "id", 0}, {STV_DataType_String, "name", 32}}},
};
constexpr int kTableCount = sizeof(kTables) / sizeof(kTables[0]);

// The 32-bit integer columns of "values", as a record's generated description gives them.
const RecGen_IntColumn kValuesIntColumns[] = {{"id", 0}, {"small", 1}, {"count", 0}, {nullptr, 0}};
const RecGen_IntColumn kNamesIntColumns[] = {{"id", 0}, {nullptr, 0}};

}  // namespace

// The stand-in of the book: the object database and the id of each open table.
struct BE_BOOK {
  STV_DB *db = nullptr;
  uint32_t tableIds[kTableCount + 1] = {};
  std::string folder;
};

int BE_Book_GetTableType(const BE_BOOK *, const char *tableName) {
  for (int t = 1; t <= kTableCount && tableName; t++)
    if (strcasecmp(kTables[t - 1].name, tableName) == 0) return t;
  return -1;
}

uint32_t BE_Book_GetTableId(const BE_BOOK *book, int tableType) {
  return tableType >= 1 && tableType <= kTableCount ? book->tableIds[tableType] : 0;
}

int BE_Book_OpenTable(BE_BOOK *book, int tableType, uint32_t flags) {
  if (tableType < 1 || tableType > kTableCount) return VELK_ERROR_INVALID;
  return STV_DB_OpenTable(book->db, kTables[tableType - 1].name, flags, &book->tableIds[tableType]);
}

int BE_Book_CreateTable(BE_BOOK *, int, uint32_t) {
  return VELK_ERROR_FOUND;  // every table exists from the start
}

int BE_Book_CloseTable(BE_BOOK *book, int tableType, uint32_t flags) {
  if (BE_Book_GetTableId(book, tableType) == 0) return VELK_ERROR_NOT_OPEN;
  int rv = STV_DB_CloseTable(book->db, book->tableIds[tableType], flags);
  book->tableIds[tableType] = 0;
  return rv;
}

STV_DB *BE_Book_GetDataBase(const BE_BOOK *book) {
  return book->db;
}

STV_COLUMN_LIST *BE_Book_GetColumnList(const BE_BOOK *book, int tableType) {
  uint32_t id = BE_Book_GetTableId(book, tableType);
  return id ? STV_DB_GetColumnList(book->db, id) : nullptr;
}

const RecGen_IntColumn *BE_Book_IntColumn(int tableType, const char *name) {
  for (const RecGen_IntColumn *c = tableType == 1 ? kValuesIntColumns : kNamesIntColumns; c->name; c++)
    if (strcasecmp(c->name, name) == 0) return c;
  return nullptr;
}

namespace {

void makeBook(BE_BOOK &book) {
  const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  std::string folder = (base / "fuzz_dump_reader.XXXXXX").string();
  if (!mkdtemp(folder.data()) || STV_Init() != 0 ||
      STV_DbFactory(("dir://" + folder).c_str(), &book.db) < 0 || STV_DB_Create(book.db, 0) < 0 ||
      STV_DB_Open(book.db, STV_DB_FLAG_READ | STV_DB_FLAG_WRITE) < 0)
    abort();
  book.folder = folder;
  for (const TableDef &table : kTables) {
    stv::ColumnListPtr columns(STV_Column_List_new());
    for (const TableDef::Column &c : table.columns)
      if (c.type != 0) STV_Column_List_Add(STV_Column_new(c.type, c.name, c.size), columns.get());
    if (STV_DB_CreateTable(book.db, table.name, 0, columns.get()) < 0) abort();
  }
}

void openTables(BE_BOOK &book) {
  for (int t = 1; t <= kTableCount; t++)
    if (BE_Book_OpenTable(&book, t, BE_BOOK_FLAGS_READWRITE) < 0) abort();
}

void closeTables(BE_BOOK &book) {
  for (int t = 1; t <= kTableCount; t++) BE_Book_CloseTable(&book, t, 0);
}

int readInEdit(BE_BOOK &book, const uint8_t *data, size_t size, int openAndCloseTables) {
  if (STV_DB_BeginEdit(book.db, 0) < 0) abort();
  int rv = be_xml::readDumpText(&book, reinterpret_cast<const char *>(data), static_cast<uint32_t>(size),
                                openAndCloseTables);
  if (STV_DB_EndEdit(book.db, STV_DB_FLAG_ABORT) < 0) abort();
  return rv;
}

BE_BOOK &theBook() {
  static BE_BOOK *book = [] {
    for (const char *domain : {static_cast<const char *>(nullptr), BE_LOGDOMAIN, VELK_LOGDOMAIN, "strovia"})
      VELK_Logger_SetLevel(domain, VELK_LoggerLevel_Emergency);
    auto *made = new BE_BOOK;
    makeBook(*made);
    atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(theBook().folder, ec);
    });
    return made;
  }();
  return *book;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > UINT32_MAX) return 0;
  BE_BOOK &book = theBook();
  openTables(book);
  const int withOpenTables = readInEdit(book, data, size, 0);
  closeTables(book);
  const int openingTables = readInEdit(book, data, size, 1);
  for (int t = 1; t <= kTableCount; t++)
    if (book.tableIds[t] != 0) abort();  // a table the reader opened is left open
  if ((withOpenTables < 0) != (openingTables < 0)) abort();
  return 0;
}
