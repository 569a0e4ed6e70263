// The writer of the XML dump: every table of the book in its table order, every object
// in the order the database delivers it, every column as one element holding its text.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <strovia/holders.h>
#include <strovia/strovia.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <velkano/text.h>
#include <velkano/vtime.h>
#include <velkano/xml.h>

#include "engine/lib/book/be_book.h"
#include "engine/lib/book/be_book_check.h"
#include "engine/lib/book/be_book_open.h"
#include "engine/lib/book/be_book_tabletypes_p.h"
#include "engine/lib/exchange/xml/be_xml.h"
#include "engine/lib/exchange/xml/be_xml_p.h"

#include "recgen_forms.h"

using namespace be_xml;

namespace {

constexpr const char *kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// The dump file: written beside the target and put in its place only when the whole dump
// was written, so a failed or interrupted dump leaves an older one as it was.
class DumpFile {
public:
  // → 0 or VELK_ERROR_IO.
  int open(const char *path) {
    file_.reset(VELK_OutFile_Open(path));
    return file_ ? 0 : VELK_ERROR_IO;
  }
  // Appends text; a failing write is remembered and reported by commit().
  void write(std::string_view text) {
    pending_.append(text);
    if (pending_.size() >= kChunk) flush();
  }
  // Puts the complete dump in place → 0 or VELK_ERROR_IO.
  int commit() {
    flush();
    return VELK_OutFile_Commit(file_.get());
  }

private:
  static constexpr size_t kChunk = 1 << 20;
  void flush() {
    VELK_OutFile_Write(file_.get(), pending_.data(), pending_.size());
    pending_.clear();
  }
  velk::OutFilePtr file_;
  std::string pending_;
};

struct TableWriter;

// The checks fed with every object the dump writes; NULL for those not run.
struct DumpChecks {
  BE_BOOK_ID_CHECKS *ids = nullptr;
  STV_DB_OBJECT_CHECKS *objects = nullptr;
  BE_BOOK_RECORD_CHECKS *records = nullptr;

  // Readies each check for the objects of the table → the checks that want them.
  DumpChecks beginTable(BE_BOOK *book, int tableType) const {
    DumpChecks wanting{nullptr, nullptr, records};
    if (ids && BE_Book_IdChecks_BeginTable(ids, tableType) >= 0) wanting.ids = ids;
    if (objects && STV_DB_ObjectChecks_BeginTable(objects, BE_Book_GetTableId(book, tableType)) >= 0)
      wanting.objects = objects;
    if (records) BE_Book_RecordChecks_BeginTable(records, tableType);
    return wanting;
  }
  void take(STV_OBJECT *object) const {
    if (ids) BE_Book_IdChecks_Take(ids, object);
    if (objects) STV_DB_ObjectChecks_Take(objects, object);
    if (records) BE_Book_RecordChecks_Take(records, object);
  }
  // After the table's last object.
  void endTable() const {
    if (objects) STV_DB_ObjectChecks_EndTable(objects);
  }
};

// Each writer appends the value text of field index; an unset field appends nothing. A
// field that is set but cannot be turned into text fails the dump: writing it empty would
// lose the value unnoticed.
typedef int (*FieldWriterFn)(const STV_OBJECT *object, int index, TableWriter &tw);

// What is written for one column of every object, made once per table.
struct ColumnWriter {
  std::string name;
  std::string head;  // the column element's start tag
  FieldWriterFn write = nullptr;
  // The range of the record member an integer column reads into; NULL when there is none.
  const RecGen_IntColumn *intRange = nullptr;
};

struct TableWriter {
  DumpFile &file;
  std::vector<ColumnWriter> columns;
  const char *tableName;
  VELK_BUFFER *scratch;
  std::string line;                      // the object being written, reused
  int result = 0;                        // the first failure, which ends the walk
  const ColumnWriter *column = nullptr;  // the column being written
  std::string refusal;                   // why a value that would not read back is refused
  uint32_t progressId = 0;               // the GUI's progress display, 0 for none
  uint64_t tablesDone = 0;               // the steps it shows done
  uint64_t objects = 0;                  // objects written in this table
  DumpChecks checks;                     // the checks fed with every object of the table
};

// Objects written between two calls that keep the progress display answering.
constexpr uint64_t kObjectsPerProgressTick = 4096;

void appendNumber(std::string &out, int64_t v) {
  char text[24];
  auto end = std::to_chars(text, text + sizeof(text), v).ptr;
  out.append(text, end);
}

// Appends the text that fill writes into the scratch buffer → 0 or fill's code.
template <typename Fill>
int appendVia(TableWriter &tw, Fill fill) {
  VELK_Buffer_Reset(tw.scratch);
  int rv = fill(tw.scratch);
  if (rv < 0) return rv;
  tw.line += bufferView(tw.scratch);
  return 0;
}

int writeInt(const STV_OBJECT *object, int index, TableWriter &tw) {
  if (!STV_Object_IsFieldSet(object, index)) return 0;
  int64_t v = 0;
  int rv = STV_Object_GetFieldInt64(object, index, &v);
  if (rv < 0) return rv;
  // The reader refuses a number its record member cannot hold: such a dump would not read back.
  if (tw.column->intRange && !RecGen_IntColumnHolds(tw.column->intRange, v)) {
    tw.refusal = "holds " + std::to_string(v) + ", a number its 32-bit column cannot hold";
    return VELK_ERROR_BAD_DATA;
  }
  appendNumber(tw.line, v);
  return 0;
}

int writeString(const STV_OBJECT *object, int index, TableWriter &tw) {
  const char *text = nullptr;
  int rv = STV_Object_GetFieldString(object, index, &text);
  if (rv < 0 || text == nullptr) return rv;
  if (isXmlText(text)) return appendXmlText(tw.line, text, tw.scratch);
  // A text XML cannot carry (not UTF-8, control characters) goes in hexadecimal, marked on
  // the element that the line ends with, so that the reader restores the same bytes.
  tw.line.insert(tw.line.size() - 1, " encoding=\"hex\"");
  return appendVia(tw, [&](VELK_BUFFER *buf) {
    return VELK_Text_ToHexBuffer(text, static_cast<uint32_t>(std::strlen(text)), buf, 2, ' ', 0);
  });
}

int writeBinary(const STV_OBJECT *object, int index, TableWriter &tw) {
  const void *bytes = nullptr;
  uint32_t len = 0;
  int rv = STV_Object_GetField(object, index, &bytes, &len);
  if (rv < 0 || bytes == nullptr || len == 0) return rv;
  return appendVia(tw, [&](VELK_BUFFER *buf) {
    return VELK_Text_ToHexBuffer(static_cast<const char *>(bytes), len, buf, 2, ' ', 0);
  });
}

int writeDate(const STV_OBJECT *object, int index, TableWriter &tw) {
  if (!STV_Object_IsFieldSet(object, index)) return 0;
  // A date is stored as the text it is written as: no need to parse and print it.
  const char *stored = nullptr;
  if (STV_Object_GetFieldString(object, index, &stored) == 0 && stored && isPlainDate(stored)) {
    tw.line += stored;
    return 0;
  }
  velk::DatePtr date(STV_Object_GetFieldDate(object, index));
  if (!date) return VELK_ERROR_BAD_DATA;
  return appendVia(tw, [&](VELK_BUFFER *buf) { return VELK_Date_toStringWithTemplate(date.get(), "YYYYMMDD", buf); });
}

// Timestamps are written in UTC ("YYYYMMDD-hhmmss"): local time would not read back the
// same in the hour that repeats when the clocks go back.
int writeTimestamp(const STV_OBJECT *object, int index, TableWriter &tw) {
  if (!STV_Object_IsFieldSet(object, index)) return 0;
  VELK_Buffer_Reset(tw.scratch);
  int rv = STV_Object_GetFieldAsStringByType(object, index, STV_DataType_Timestamp, nullptr, tw.scratch);
  if (rv < 0) return rv;
  std::string_view utc = bufferView(tw.scratch);
  if (utc.size() != 14) return VELK_ERROR_BAD_DATA;
  tw.line += utc.substr(0, 8);
  tw.line += '-';
  tw.line += utc.substr(8);
  return 0;
}

int writeValue(const STV_OBJECT *object, int index, TableWriter &tw) {
  if (!STV_Object_IsFieldSet(object, index)) return 0;
  // A value stored in its exact text is written as it stands.
  const char *stored = nullptr;
  if (STV_Object_GetFieldString(object, index, &stored) == 0 && STV_Value_IsExactText(stored)) {
    tw.line += stored;
    return 0;
  }
  stv::ValuePtr value(STV_Object_GetFieldValue(object, index));
  if (!value) return VELK_ERROR_BAD_DATA;
  return appendVia(tw, [&](VELK_BUFFER *buf) { return STV_Value_toString(value.get(), buf); });
}

FieldWriterFn writerForType(int type) {
  switch (type) {
  case STV_DataType_Int: return writeInt;
  case STV_DataType_String: return writeString;
  case STV_DataType_Binary: return writeBinary;
  case STV_DataType_Date: return writeDate;
  case STV_DataType_Timestamp: return writeTimestamp;
  case STV_DataType_Value: return writeValue;
  default: return nullptr;
  }
}

// The writers of the table's columns, in column order → 0, or negative when a column has
// no name or a type that cannot be written.
int columnWriters(int tableType, const STV_COLUMN_LIST *columns, VELK_BUFFER *scratch, std::vector<ColumnWriter> &out) {
  int index = 0;
  for (const STV_COLUMN *column = STV_Column_List_First(columns); column;
       column = STV_Column_List_Next(column), index++) {
    const char *name = STV_Column_GetName(column);
    if (name == nullptr || *name == 0) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Column %d has no name", index);
      return VELK_ERROR_INTERNAL;
    }
    ColumnWriter writer;
    writer.name = name;
    writer.write = writerForType(STV_Column_GetType(column));
    if (STV_Column_GetType(column) == STV_DataType_Int) writer.intRange = BE_Book_IntColumn(tableType, name);
    if (writer.write == nullptr) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Invalid column type %d", STV_Column_GetType(column));
      return VELK_ERROR_INTERNAL;
    }
    writer.head = "    <column name=\"";
    int rv = appendXmlText(writer.head, name, scratch);
    if (rv < 0) return rv;
    writer.head += "\">";
    out.push_back(std::move(writer));
  }
  return 0;
}

// Appends one object to tw.line; → 0 or the code of the first column that fails.
int formatObject(const STV_OBJECT *object, TableWriter &tw) {
  tw.line += "  <object id=\"";
  appendNumber(tw.line, STV_Object_GetObjectId(object));
  tw.line += "\">\n";
  int index = 0;
  for (const ColumnWriter &column : tw.columns) {
    tw.line += column.head;
    const size_t start = tw.line.size();
    tw.column = &column;
    tw.refusal.clear();
    int rv = column.write(object, index, tw);
    // The reader takes no text longer than the XML reader's limit.
    if (rv >= 0 && tw.line.size() - start > VELK_XML_MAX_TEXT_SIZE) {
      tw.refusal = "holds a text of " + std::to_string(tw.line.size() - start) +
                   " bytes, longer than a dump can read back (" + std::to_string(VELK_XML_MAX_TEXT_SIZE) + ")";
      rv = VELK_ERROR_BAD_DATA;
    }
    if (rv < 0 && !tw.refusal.empty()) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Column [%s] of object %u in table [%s] %s: no dump written", column.name.c_str(),
                     STV_Object_GetObjectId(object), tw.tableName, tw.refusal.c_str());
      return rv;
    }
    if (rv < 0) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Column [%s] of object %u in table [%s] cannot be written (%d)", column.name.c_str(),
                     STV_Object_GetObjectId(object), tw.tableName, rv);
      return rv;
    }
    tw.line += "</column>\n";
    index++;
  }
  tw.line += "  </object>\n";
  return 0;
}

void *_writeObject(BE_BOOK *book, int tableType, STV_OBJECT *object, void *userData) {
  (void)book;
  (void)tableType;
  TableWriter &tw = *static_cast<TableWriter *>(userData);
  tw.line.clear();
  tw.result = formatObject(object, tw);
  if (tw.result < 0) return &tw;  // ends the walk
  tw.file.write(tw.line);
  tw.checks.take(object);
  if (tw.progressId && ++tw.objects % kObjectsPerProgressTick == 0 &&
      VELK_Gui_ProgressAdvance(tw.progressId, tw.tablesDone) == VELK_ERROR_USER_ABORTED) {
    tw.result = VELK_ERROR_USER_ABORTED;
    return &tw;
  }
  return nullptr;
}

// Closes a table that the writer opened itself, on every way out.
class OpenedTable {
public:
  OpenedTable(BE_BOOK *book, int tableType) : book_(book), tableType_(tableType) {}
  ~OpenedTable() {
    if (book_) BE_Book_CloseTable(book_, tableType_, 0);
  }
  OpenedTable(const OpenedTable &) = delete;
  OpenedTable &operator=(const OpenedTable &) = delete;

private:
  BE_BOOK *book_;
  int tableType_;
};

int _writeTable(BE_BOOK *book, int tableType, DumpFile &file, int openTables, VELK_BUFFER *scratch, uint32_t progressId,
                uint64_t tablesDone, const DumpChecks &checks) {
  std::unique_ptr<OpenedTable> opened;
  if (openTables) {
    int rv = BE_Book_OpenTable(book, tableType, 0x20000);
    if (rv < 0) {
      VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to open the table for the dump (%d)", rv);
      return rv;
    }
    opened = std::make_unique<OpenedTable>(book, tableType);
  }
  const char *tableName = BE_Book_GetTableName(book, tableType);
  if (tableName == nullptr || *tableName == 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "No database name");
    return VELK_ERROR_INTERNAL;
  }
  // A book of an older layout that lacks the table reads it as empty, and so dumps it.
  if (BE_Book_GetTableId(book, tableType) == 0 && BE_Book_LacksTable(book, tableType)) {
    std::string empty = "<table name=\"";
    int rv = appendXmlText(empty, tableName, scratch);
    if (rv < 0) return rv;
    file.write(empty + "\">\n</table>\n");
    return 0;
  }
  stv::ColumnListPtr columns(STV_DB_GetColumnList(BE_Book_GetDataBase(book), BE_Book_GetTableId(book, tableType)));
  if (!columns) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "No column list");
    return VELK_ERROR_INTERNAL;
  }

  TableWriter tw{file,          {},         tableName, scratch,
                 std::string(), 0,          nullptr,   std::string(),
                 progressId,    tablesDone, 0,         checks.beginTable(book, tableType)};
  int rv = columnWriters(tableType, columns.get(), scratch, tw.columns);
  if (rv < 0) return rv;
  tw.line = "<table name=\"";
  rv = appendXmlText(tw.line, tableName, scratch);
  if (rv < 0) return rv;
  tw.line += "\">\n";
  file.write(tw.line);
  rv = BE_Book_ForEveryQueryObject(book, tableType, 0, nullptr, _writeObject, &tw, nullptr);
  if (tw.result < 0) return tw.result;
  if (rv < 0 && rv != VELK_ERROR_NOT_FOUND) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to write the objects of the table to the dump (%d)", rv);
    return rv;
  }
  tw.checks.endTable();
  file.write("</table>\n");
  return 0;
}

}  // namespace

namespace {

int writeDump(BE_BOOK *book, const char *path, int openTables, uint32_t progressId, const DumpChecks &checks) {
  const int *tableTypes = BE_Book_GetTableIdList(book);
  VELK_ASSERT(tableTypes);
  DumpFile file;
  int rv = file.open(path);
  if (rv < 0) return rv;
  velk::BufferPtr scratch = newBuffer(1024);
  file.write(kDeclaration);
  file.write("<brindor>\n");
  uint64_t tablesDone = 0;
  for (const int *type = tableTypes; *type != BE_BOOK_TABLE_TYPE_END; type++) {
    rv = _writeTable(book, *type, file, openTables, scratch.get(), progressId, tablesDone, checks);
    if (rv < 0) return rv;
    if (progressId && VELK_Gui_ProgressAdvance(progressId, ++tablesDone) == VELK_ERROR_USER_ABORTED)
      return VELK_ERROR_USER_ABORTED;
  }
  file.write("</brindor>\n");
  return file.commit();
}

// One read snapshot for the whole dump: every table shows the same state of the book, also
// while another process edits it.
int writeInOneRead(BE_BOOK *book, const char *path, int openTables, uint32_t progressId, const DumpChecks &checks) {
  STV_DB *db = BE_Book_GetDataBase(book);
  int rv = STV_DB_BeginRead(db);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to begin reading the database for the dump (%d)", rv);
    return rv;
  }
  rv = writeDump(book, path, openTables, progressId, checks);
  STV_DB_EndRead(db);
  return rv;
}

}  // namespace

int BE_Book_WriteXml(BE_BOOK *book, const char *path, int openTables) {
  return writeInOneRead(book, path, openTables, 0, DumpChecks{});
}

int BE_Book_WriteXmlShowingProgress(BE_BOOK *book, const char *path, int openTables, uint32_t progressId) {
  return writeInOneRead(book, path, openTables, progressId, DumpChecks{});
}

int BE_Book_WriteXmlChecking(BE_BOOK *book, const char *path, int openTables, BE_BOOK_ID_CHECKS *ids,
                             STV_DB_OBJECT_CHECKS *objects, BE_BOOK_RECORD_CHECKS *records) {
  return writeInOneRead(book, path, openTables, 0, DumpChecks{ids, objects, records});
}
