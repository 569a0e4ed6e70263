// The table and object groups of the XML dump reader: a table element opens (and, when
// asked, creates) its table; every ended object element adds one object to it.

#include <string>
#include <vector>
#include <utility>

#include <strovia/strovia.h>
#include <velkano/error.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <strovia/holders.h>

#include "engine/be_ascii_p.h"
#include "engine/lib/book/be_book.h"
#include "engine/lib/book/be_book_tabletypes_p.h"
#include "engine/lib/exchange/xml/be_dbgroup_p.h"
#include "engine/lib/exchange/xml/be_dbxmlctx.h"
#include "engine/lib/exchange/xml/be_xml_p.h"

using namespace be_xml;

namespace {

struct TableData : BE_DbGroupData {
  std::string tableName;
  int tableType = 0;
  uint32_t tableId = 0;
  stv::ColumnListPtr columns;
  // The columns by name, made once per table for the column elements of its objects (the
  // first of a name wins). Objects name their columns in table order, so the search
  // begins after the column found last.
  struct NamedColumn {
    std::string name;
    const STV_COLUMN *column;
    int type;
    int index;
    const RecGen_IntColumn *intRange;  // the record's 32-bit range of an integer column
  };
  std::vector<NamedColumn> byName;
  size_t nextColumn = 0;
  // The column element being read; its room is reused from element to element.
  ColumnText columnText;
  // Set while the reader has to close the table; a reading that fails inside the element
  // closes it when the group is freed, so the book keeps no id of a table the aborted edit
  // may remove again.
  BE_BOOK *closeWith = nullptr;
  int idColumn = -1;  // index of the record id column, -1 when the table has none
  bool bulkLoad = false;  // asked to build the table's indexes after its rows

  ~TableData() override {
    if (closeWith)
      BE_Book_CloseTable(closeWith, tableType, 0);
  }
};

struct ObjectData : BE_DbGroupData {
  STV_COLUMN_LIST *columns = nullptr;  // the table group's
  TableData *table = nullptr;
  stv::ObjectPtr object;
  int line = 0;  // where the element starts
  bool inColumn = false;  // inside a column element, whose text goes to table->columnText
};

const TableData::NamedColumn *findColumn(TableData &table, const char *name) {
  const size_t count = table.byName.size();
  size_t i = table.nextColumn;
  for (size_t step = 0; step < count; step++, i++) {
    if (i >= count)
      i = 0;
    if (be_ascii::equalNoCase(table.byName[i].name.c_str(), name)) {
      table.nextColumn = i + 1;
      return &table.byName[i];
    }
  }
  return nullptr;
}

// Opens the table for its element when the reader is to open tables; a missing table is
// created first. → 0 when the table is open afterwards.
int openTableForElement(BE_BOOK *book, int tableType, const char *tableName) {
  if (BE_Book_GetTableId(book, tableType) != 0)
    return 0;
  int rv = BE_Book_OpenTable(book, tableType, BE_BOOK_FLAGS_READWRITE);
  if (rv < 0) {
    VELK_LOG_NOTICE(BE_LOGDOMAIN, "Table %s does not exist, creating it", tableName);
    rv = BE_Book_CreateTable(book, tableType, BE_BOOK_FLAGS_READWRITE);
    if (rv == 0) {
      VELK_LOG_NOTICE(BE_LOGDOMAIN, "Opening newly created table %s", tableName);
      rv = BE_Book_OpenTable(book, tableType, BE_BOOK_FLAGS_READWRITE);
    }
  }
  return rv;
}

// A text column may carry its text in hexadecimal (encoding="hex"); nothing else is known.
int applyTextEncoding(BE_DBGROUP *group, ColumnText &column) {
  // Mostly the column's name is its only attribute.
  if (BE_DbXmlCtx_GetCurrentAttributeCount(group->xmlContext) < 2)
    return 0;
  const char *encoding = tagAttribute(group, "encoding");
  if (encoding == nullptr)
    return 0;
  if (!be_ascii::equalNoCase(encoding, "hex") || column.type != STV_DataType_String) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Unknown encoding [%s] of a column", encoding);
    return VELK_ERROR_BAD_DATA;
  }
  column.textInHex = true;
  return 0;
}

int objectAddData(BE_DBGROUP *group, const char *text);

// A column element is read by its object's group itself (no group of its own per element):
// its text goes to the table's column text and becomes the field when the element ends.
// Outside a column element the group takes blanks only, which the reader then checks
// where they stand.
int objectStartTag(BE_DBGROUP *group, const char *tagName) {
  ObjectData &data = groupData<ObjectData>(group);
  if (data.inColumn || !be_ascii::equalNoCase(tagName, "column")) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Unexpected group [%s]", tagName);
    return VELK_ERROR_BAD_DATA;
  }
  const char *name = tagAttribute(group, "name");
  if (name == nullptr || *name == 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Column element without name");
    return VELK_ERROR_BAD_DATA;
  }
  const TableData::NamedColumn *found = findColumn(*data.table, name);
  if (found == nullptr) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Column [%s] not found", name);
    return VELK_ERROR_BAD_DATA;
  }
  ColumnText &column = data.table->columnText;
  column.begin(found->column, found->type, found->index, data.object.get());
  column.intRange = found->type == STV_DataType_Int ? found->intRange : nullptr;
  int rv = applyTextEncoding(group, column);
  if (rv < 0)
    return rv;
  data.inColumn = true;
  group->readingText = true;
  group->addDataFn = objectAddData;
  VELK_XmlCtx_IncDepth(group->xmlContext);
  return 0;
}

int objectEndTag(BE_DBGROUP *group, const char *tagName) {
  ObjectData &data = groupData<ObjectData>(group);
  if (!data.inColumn)
    return genericEndTag(group, tagName);
  if (!be_ascii::equalNoCase(tagName, "column")) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Tag [%s] does not close [column], ignoring", tagName);
    return VELK_ERROR_BAD_DATA;
  }
  data.inColumn = false;
  group->readingText = false;
  group->addDataFn = ignoreBlankData;
  VELK_XmlCtx_DecDepth(group->xmlContext);
  int rv = data.table->columnText.finish();
  return rv < 0 ? rv : 0;
}

int objectAddData(BE_DBGROUP *group, const char *text) {
  ObjectData &data = groupData<ObjectData>(group);
  if (!data.inColumn)
    return ignoreBlankData(group, text);
  ColumnText &column = data.table->columnText;
  column.text += text;
  column.hasText = true;
  return 0;
}

// An object of a dump without object ids is added under its record id, as the book adds
// its records; an object without record id, or whose record id an earlier object of the
// table holds already, is left to the database.
void takeRecordIdAsObjectId(STV_DB *db, uint32_t tableId, STV_OBJECT *object, int idColumn) {
  int64_t recordId = 0;
  if (STV_Object_GetObjectId(object) != 0 || idColumn < 0 ||
      STV_Object_GetFieldInt64(object, idColumn, &recordId) < 0 || recordId <= 0 ||
      recordId > UINT32_MAX)
    return;
  STV_OBJECT *existing = nullptr;
  int rv = STV_DB_ReadObject(db, tableId, static_cast<uint32_t>(recordId), &existing);
  STV_Object_free(existing);
  if (rv == VELK_ERROR_NOT_FOUND)
    STV_Object_SetObjectId(object, static_cast<uint32_t>(recordId));
}

// Index of the integer column "id", -1 when there is none.
int recordIdColumn(const STV_COLUMN_LIST *columns) {
  int index = 0;
  for (const STV_COLUMN *column = STV_Column_List_First(columns); column;
       column = STV_Column_List_Next(column), index++) {
    const char *name = STV_Column_GetName(column);
    if (name && be_ascii::equalNoCase(name, "id"))
      return STV_Column_GetType(column) == STV_DataType_Int ? index : -1;
  }
  return -1;
}

int tableStartTag(BE_DBGROUP *group, const char *tagName) {
  if (!be_ascii::equalNoCase(tagName, "object")) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Unexpected group [%s]", tagName);
    return VELK_ERROR_BAD_DATA;
  }
  // Dumps carry the object id: the book adds id counters and records under object ids of
  // its own choosing, which restored objects must not take. Without one the database
  // chooses the id (older dumps).
  uint32_t objectId = 0;
  const char *idText = tagAttribute(group, "id");
  if (idText && !parseUInt32(idText, &objectId)) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Bad object id [%s]", idText);
    return VELK_ERROR_BAD_DATA;
  }
  // A table the dump fills from empty gets its indexes built once, after its rows; one
  // the dump leaves empty keeps them as they are.
  TableData &data = groupData<TableData>(group);
  if (!data.bulkLoad) {
    STV_DB *db = BE_Book_GetDataBase(BE_DbXmlCtx_GetBook(group->xmlContext));
    int rv = STV_DB_DeferIndexes(db, data.tableId);
    if (rv < 0) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Table [%s] cannot take a bulk load (%d)", data.tableName.c_str(), rv);
      return rv;
    }
    data.bulkLoad = true;
  }
  return enterChild(group, be::DbGroupPtr(BE_DbGroup_Object_new(group, nullptr, objectId)));
}

int tableEndTag(BE_DBGROUP *group, const char *tagName) {
  int rv = genericEndTag(group, tagName);
  if (rv != 1)
    return rv;
  TableData &data = groupData<TableData>(group);
  if (data.closeWith) {
    BE_BOOK *book = data.closeWith;
    data.closeWith = nullptr;
    rv = BE_Book_CloseTable(book, data.tableType, 0);
    if (rv < 0)
      return rv;
  }
  return 1;
}

int tableEndSubGroup(BE_DBGROUP *group, BE_DBGROUP *child) {
  if (!be_ascii::equalNoCase(child->name.c_str(), "object"))
    return 0;
  STV_OBJECT *object = BE_DbGroup_Object_GetObject(child);
  if (object == nullptr) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "No object");
    return VELK_ERROR_INTERNAL;
  }
  const TableData &data = groupData<TableData>(group);
  STV_DB *db = BE_Book_GetDataBase(BE_DbXmlCtx_GetBook(group->xmlContext));
  takeRecordIdAsObjectId(db, data.tableId, object, data.idColumn);
  int rv = STV_DB_AddObject(db, data.tableId, object);
  if (rv < 0)
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Error adding the object of line %d to table [%s] (%d)",
                   groupData<ObjectData>(child).line, data.tableName.c_str(), rv);
  return rv;
}

}  // namespace

BE_DBGROUP *BE_DbGroup_Table_new(BE_DBGROUP *parent, VELK_XML_CONTEXT *ctx,
                                 const char *tableName) {
  be::DbGroupPtr group(BE_DbGroup_Generic_new("table", parent, ctx));
  ctx = group->xmlContext;
  BE_BOOK *book = BE_DbXmlCtx_GetBook(ctx);
  auto data = std::make_unique<TableData>();
  data->tableName = tableName;
  data->tableType = BE_Book_GetTableType(book, tableName);
  if (data->tableType < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Invalid table name [%s]", tableName);
    return nullptr;
  }
  if (BE_DbXmlCtx_GetDoOpenAndCloseTables(ctx)) {
    if (openTableForElement(book, data->tableType, tableName) < 0) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Table [%s] cannot be opened", tableName);
      return nullptr;
    }
    data->closeWith = book;
  }
  data->tableId = BE_Book_GetTableId(book, data->tableType);
  if (data->tableId == 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Table [%s] is not open", tableName);
    return nullptr;
  }
  data->columns.reset(BE_Book_GetColumnList(book, data->tableType));
  if (!data->columns) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "No column list for table [%s]", tableName);
    return nullptr;
  }
  int index = 0;
  for (const STV_COLUMN *column = STV_Column_List_First(data->columns.get()); column;
       column = STV_Column_List_Next(column), index++) {
    const char *columnName = STV_Column_GetName(column);
    if (columnName == nullptr)
      continue;
    bool known = false;
    for (const TableData::NamedColumn &named : data->byName)
      known = known || be_ascii::equalNoCase(named.name.c_str(), columnName);
    if (!known)
      data->byName.push_back(TableData::NamedColumn{columnName, column, STV_Column_GetType(column), index,
                                                    BE_Book_IntColumn(data->tableType, columnName)});
  }
  data->idColumn = recordIdColumn(data->columns.get());
  group->data = std::move(data);
  BE_DbGroup_SetStartTagFn(group.get(), tableStartTag);
  BE_DbGroup_SetEndTagFn(group.get(), tableEndTag);
  BE_DbGroup_SetAddDataFn(group.get(), ignoreBlankData);
  BE_DbGroup_SetEndSubGroupFn(group.get(), tableEndSubGroup);
  return group.release();
}

STV_COLUMN_LIST *BE_DbGroup_Table_GetColumns(const BE_DBGROUP *group) {
  return groupData<TableData>(group).columns.get();
}

int BE_DbGroup_Table_GetTableType(const BE_DBGROUP *group) {
  return groupData<TableData>(group).tableType;
}

uint32_t BE_DbGroup_Table_GetTableId(const BE_DBGROUP *group) {
  return groupData<TableData>(group).tableId;
}

BE_DBGROUP *BE_DbGroup_Object_new(BE_DBGROUP *parent, VELK_XML_CONTEXT *ctx, uint32_t objectId) {
  VELK_ASSERT(parent);
  BE_DBGROUP *group = BE_DbGroup_Generic_new("object", parent, ctx);
  TableData &table = groupData<TableData>(parent);
  auto data = std::make_unique<ObjectData>();
  data->columns = table.columns.get();
  data->table = &table;
  data->line = BE_DbXmlCtx_GetCurrentLine(group->xmlContext);
  data->object.reset(
      STV_Object_new(table.tableId, objectId, STV_Column_List_GetCount(table.columns.get())));
  group->data = std::move(data);
  BE_DbGroup_SetStartTagFn(group, objectStartTag);
  BE_DbGroup_SetEndTagFn(group, objectEndTag);
  BE_DbGroup_SetAddDataFn(group, ignoreBlankData);
  return group;
}

STV_OBJECT *BE_DbGroup_Object_GetObject(const BE_DBGROUP *group) {
  return groupData<ObjectData>(group).object.get();
}

STV_COLUMN_LIST *BE_DbGroup_Object_GetColumns(const BE_DBGROUP *group) {
  return groupData<ObjectData>(group).columns;
}
