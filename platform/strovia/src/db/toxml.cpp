// XML export of a whole database: its tables with their columns and objects.
#include "db/db_internal.h"
#include "logdomain.h"

#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkano/outfile.h>
#include <velkano/xmlwriter.h>
#include <velkano/text.h>
#include <velkano/xml.h>
#include <strovia/holders.h>
#include <strovia/xmlfile.h>
#include <velkano/holders.h>

namespace stv {

namespace {

VELK_XMLNODE *addElement(VELK_XMLNODE *parent, const char *name) {
  VELK_XMLNODE *element = VELK_XMLNode_new(VELK_XMLNodeTypeTag, name);
  VELK_XMLNode_AddChild(parent, element);
  return element;
}

void addColumns(VELK_XMLNODE *table, const TableDef &def) {
  VELK_XMLNODE *columns = addElement(table, "columns");
  for (const ColumnDef &column : def.columns) {
    VELK_XMLNODE *element = addElement(columns, "column");
    if (column.hasName)
      VELK_XMLNode_SetProperty(element, "name", column.name.c_str());
    VELK_XMLNode_SetProperty(element, "type", STV_DataType_toString(column.type));
    VELK_XMLNode_SetProperty(element, "size", std::to_string(column.size).c_str());
  }
}

// The statement that reads a table's rows for the export, in id order.
Statement selectObjects(sqlite3 *conn, const TableDef &def) {
  std::string sql = "SELECT oid";
  for (size_t i = 0; i < def.columns.size(); ++i)
    sql += ", " + columnName(i);
  return prepare(conn, sql + " FROM " + dataTableName(def.id) + " ORDER BY oid");
}

// The <object> of the row the statement stands on: one <field> per set field in the type's
// default text form. NULL when a field has no text form.
VELK_XMLNODE *objectNode(sqlite3_stmt *stmt, const TableDef &def, VELK_BUFFER *text) {
  velk::XmlNodePtr object(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "object"));
  VELK_XMLNode_SetProperty(object.get(), "id", std::to_string(sqlite3_column_int64(stmt, 0)).c_str());
  stv::ObjectPtr row(STV_Object_new(def.id, 0, static_cast<int>(def.columns.size())));
  for (size_t i = 0; i < def.columns.size(); ++i) {
    int col = static_cast<int>(i) + 1;
    int index = static_cast<int>(i);
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_NULL:
      continue;
    case SQLITE_INTEGER:
      STV_Object_SetFieldInt64(row.get(), index, sqlite3_column_int64(stmt, col));
      break;
    case SQLITE_BLOB:
      STV_Object_SetField(row.get(), index, sqlite3_column_blob(stmt, col),
                          static_cast<uint32_t>(sqlite3_column_bytes(stmt, col)));
      break;
    default:
      STV_Object_SetFieldString(row.get(), index, reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)));
      break;
    }
    VELK_Buffer_Reset(text);
    if (STV_Object_GetFieldAsStringByType(row.get(), index, def.columns[i].type, nullptr, text) < 0)
      return nullptr;
    VELK_XMLNODE *field = addElement(object.get(), "field");
    if (def.columns[i].hasName)
      VELK_XMLNode_SetProperty(field, "name", def.columns[i].name.c_str());
    if (VELK_Buffer_GetUsedBytes(text) == 0)
      continue;
    // A text XML cannot carry goes as the hexadecimal pairs of its bytes, marked so.
    if (!VELK_Text_IsXmlText(VELK_Buffer_GetStart(text), VELK_Buffer_GetUsedBytes(text))) {
      velk::BufferPtr hex(VELK_Buffer_new(nullptr, 2 * VELK_Buffer_GetUsedBytes(text) + 16, 0, 1));
      VELK_Text_ToHexBuffer(VELK_Buffer_GetStart(text), VELK_Buffer_GetUsedBytes(text), hex.get(), 2, ' ', 0);
      VELK_XMLNode_SetProperty(field, "encoding", "hex");
      VELK_XMLNode_AddChild(field, VELK_XMLNode_new(VELK_XMLNodeTypeData, VELK_Buffer_GetStart(hex.get())));
      continue;
    }
    VELK_XMLNode_AddChild(field, VELK_XMLNode_new(VELK_XMLNodeTypeData, VELK_Buffer_GetStart(text)));
  }
  return object.release();
}

// Calls take(object) with the <object> of every row of the table, in id order → 0, take's
// failure, or the read's.
template <typename Take>
int forEachObjectNode(sqlite3 *conn, const TableDef &def, Take take) {
  Statement stmt = selectObjects(conn, def);
  velk::BufferPtr text(VELK_Buffer_new(nullptr, 256, 0, 1));
  if (!stmt || !text)
    return VELK_ERROR_GENERIC;
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    velk::XmlNodePtr object(objectNode(stmt.get(), def, text.get()));
    if (!object)
      return VELK_ERROR_BAD_DATA;
    int rv = take(std::move(object));
    if (rv < 0)
      return rv;
  }
  return rc == SQLITE_DONE ? 0 : sqliteError(conn, rc, "Exporting objects");
}

// The <table> element with its properties and its <columns>, without its objects.
velk::XmlNodePtr tableNode(const TableDef &def) {
  velk::XmlNodePtr table(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "table"));
  VELK_XMLNode_SetProperty(table.get(), "name", def.name.c_str());
  VELK_XMLNode_SetProperty(table.get(), "id", std::to_string(def.id).c_str());
  addColumns(table.get(), def);
  return table;
}

// The document's container: its "xml" header, and the <database> element to fill.
velk::XmlNodePtr documentRoot() {
  velk::XmlNodePtr root(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "root"));
  VELK_XMLNode_AddHeader(root.get(), VELK_XMLNode_new(VELK_XMLNodeTypeHeader, "xml"));
  addElement(root.get(), "database");
  return root;
}

// Writes the document through writer one object at a time: the tables, each with its
// columns and objects. An element without content is written whole, as the tree writes it.
int writeDocument(sqlite3 *conn, const std::vector<TableDef> &tables, VELK_XMLWRITER *writer) {
  velk::XmlNodePtr root = documentRoot();
  const VELK_XMLNODE *database = VELK_XMLNode_GetChild(root.get());
  int rv = VELK_XMLWriter_Headers(writer, root.get());
  if (rv == 0)
    rv = tables.empty() ? VELK_XMLWriter_Node(writer, database) : VELK_XMLWriter_Open(writer, database);
  for (size_t t = 0; rv == 0 && t < tables.size(); ++t) {
    const TableDef &def = tables[t];
    velk::XmlNodePtr table = tableNode(def);
    velk::XmlNodePtr objects(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "objects"));
    rv = VELK_XMLWriter_Open(writer, table.get());
    if (rv == 0)
      rv = VELK_XMLWriter_Node(writer, VELK_XMLNode_GetChild(table.get()));
    bool opened = false;
    if (rv == 0)
      rv = forEachObjectNode(conn, def, [&](velk::XmlNodePtr object) {
        int step = opened ? 0 : VELK_XMLWriter_Open(writer, objects.get());
        opened = true;
        return step < 0 ? step : VELK_XMLWriter_Node(writer, object.get());
      });
    if (rv == 0)
      rv = opened ? VELK_XMLWriter_Close(writer) : VELK_XMLWriter_Node(writer, objects.get());
    if (rv == 0)
      rv = VELK_XMLWriter_Close(writer);
    if (rv < 0)
      VELK_LOG_ERROR(STV_LOGDOMAIN, "Cannot export table \"%s\"", def.name.c_str());
  }
  if (rv == 0 && !tables.empty())
    rv = VELK_XMLWriter_Close(writer);
  return rv == 0 ? VELK_XMLWriter_Finish(writer) : rv;
}

int writeToOutFile(const char *bytes, size_t len, void *user) {
  return VELK_OutFile_Write(static_cast<VELK_OUTFILE *>(user), bytes, len);
}

}  // namespace

}  // namespace stv

using namespace stv;

VELK_XMLNODE *STV_Db_ToXml(STV_DB *db) {
  if (!db || requireOpen(db) < 0)
    return nullptr;
  sqlite3 *conn = db->conn.get();
  std::vector<TableDef> tables;
  if (listTables(conn, tables) < 0)
    return nullptr;
  velk::XmlNodePtr root = documentRoot();
  VELK_XMLNODE *database = VELK_XMLNode_GetChild(root.get());
  for (const TableDef &def : tables) {
    velk::XmlNodePtr table = tableNode(def);
    VELK_XMLNODE *objects = addElement(table.get(), "objects");
    int rv = forEachObjectNode(conn, def, [objects](velk::XmlNodePtr object) {
      VELK_XMLNode_AddChild(objects, object.release());
      return 0;
    });
    if (rv < 0) {
      VELK_LOG_ERROR(STV_LOGDOMAIN, "Cannot export table \"%s\"", def.name.c_str());
      return nullptr;
    }
    VELK_XMLNode_AddChild(database, table.release());
  }
  return root.release();
}

int STV_Db_WriteXmlFile(STV_DB *db, const char *path, uint32_t flags) {
  if (!db || !path || !*path)
    return VELK_ERROR_INVALID;
  int rv = requireOpen(db);
  if (rv < 0)
    return rv;
  sqlite3 *conn = db->conn.get();
  std::vector<TableDef> tables;
  rv = listTables(conn, tables);
  if (rv < 0)
    return rv;
  velk::OutFilePtr file(VELK_OutFile_Open(path));
  if (!file)
    return VELK_ERROR_IO;
  velk::XmlWriterPtr writer(VELK_XMLWriter_new(flags, writeToOutFile, file.get()));
  // One read snapshot for the whole document, as one tree read in one go would see.
  rv = STV_DB_BeginRead(db);
  if (rv < 0)
    return rv;
  rv = writeDocument(conn, tables, writer.get());
  STV_DB_EndRead(db);
  return rv < 0 ? rv : VELK_OutFile_Commit(file.get());
}
