// XML export of a whole database: its tables with their columns and objects.
#include "db/db_internal.h"
#include "logdomain.h"

#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkano/text.h>
#include <velkano/xml.h>
#include <strovia/holders.h>
#include <velkano/holders.h>

namespace stv {

namespace {

VELK_XMLNODE *AddElement(VELK_XMLNODE *parent, const char *name) {
  VELK_XMLNODE *element = VELK_XMLNode_new(VELK_XMLNodeTypeTag, name);
  VELK_XMLNode_AddChild(parent, element);
  return element;
}

void AddColumns(VELK_XMLNODE *table, const TableDef &def) {
  VELK_XMLNODE *columns = AddElement(table, "columns");
  for (const ColumnDef &column : def.columns) {
    VELK_XMLNODE *element = AddElement(columns, "column");
    if (column.hasName)
      VELK_XMLNode_SetProperty(element, "name", column.name.c_str());
    VELK_XMLNode_SetProperty(element, "type", STV_DataType_toString(column.type));
    VELK_XMLNode_SetProperty(element, "size", std::to_string(column.size).c_str());
  }
}

// One <object> per row, one <field> per set field in the type's default text form.
int AddObjects(sqlite3 *conn, VELK_XMLNODE *table, const TableDef &def) {
  VELK_XMLNODE *objects = AddElement(table, "objects");
  std::string sql = "SELECT oid";
  for (size_t i = 0; i < def.columns.size(); ++i)
    sql += ", " + ColumnName(i);
  Statement stmt = Prepare(conn, sql + " FROM " + DataTableName(def.id) + " ORDER BY oid");
  velk::BufferPtr text(VELK_Buffer_new(nullptr, 256, 0, 1));
  if (!stmt || !text)
    return VELK_ERROR_GENERIC;
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    VELK_XMLNODE *object = AddElement(objects, "object");
    VELK_XMLNode_SetProperty(object, "id", std::to_string(sqlite3_column_int64(stmt.get(), 0)).c_str());
    stv::ObjectPtr row(STV_Object_new(def.id, 0, static_cast<int>(def.columns.size())));
    for (size_t i = 0; i < def.columns.size(); ++i) {
      int col = static_cast<int>(i) + 1;
      int index = static_cast<int>(i);
      switch (sqlite3_column_type(stmt.get(), col)) {
      case SQLITE_NULL:
        continue;
      case SQLITE_INTEGER:
        STV_Object_SetFieldInt64(row.get(), index, sqlite3_column_int64(stmt.get(), col));
        break;
      case SQLITE_BLOB:
        STV_Object_SetField(row.get(), index, sqlite3_column_blob(stmt.get(), col),
                            static_cast<uint32_t>(sqlite3_column_bytes(stmt.get(), col)));
        break;
      default:
        STV_Object_SetFieldString(row.get(), index, reinterpret_cast<const char *>(sqlite3_column_text(stmt.get(), col)));
        break;
      }
      VELK_Buffer_Reset(text.get());
      if (STV_Object_GetFieldAsStringByType(row.get(), index, def.columns[i].type, nullptr, text.get()) < 0)
        return VELK_ERROR_BAD_DATA;
      VELK_XMLNODE *field = AddElement(object, "field");
      if (def.columns[i].hasName)
        VELK_XMLNode_SetProperty(field, "name", def.columns[i].name.c_str());
      if (VELK_Buffer_GetUsedBytes(text.get()) == 0)
        continue;
      // A text XML cannot carry goes as the hexadecimal pairs of its bytes, marked so.
      if (!VELK_Text_IsXmlText(VELK_Buffer_GetStart(text.get()), VELK_Buffer_GetUsedBytes(text.get()))) {
        velk::BufferPtr hex(VELK_Buffer_new(nullptr, 2 * VELK_Buffer_GetUsedBytes(text.get()) + 16, 0, 1));
        VELK_Text_ToHexBuffer(VELK_Buffer_GetStart(text.get()), VELK_Buffer_GetUsedBytes(text.get()),
                              hex.get(), 2, ' ', 0);
        VELK_XMLNode_SetProperty(field, "encoding", "hex");
        VELK_XMLNode_AddChild(field, VELK_XMLNode_new(VELK_XMLNodeTypeData, VELK_Buffer_GetStart(hex.get())));
        continue;
      }
      VELK_XMLNode_AddChild(field, VELK_XMLNode_new(VELK_XMLNodeTypeData, VELK_Buffer_GetStart(text.get())));
    }
  }
  return rc == SQLITE_DONE ? 0 : SqliteError(conn, rc, "Exporting objects");
}

}  // namespace

}  // namespace stv

using namespace stv;

VELK_XMLNODE *STV_Db_ToXml(STV_DB *db) {
  if (!db || RequireOpen(db) < 0)
    return nullptr;
  sqlite3 *conn = db->conn.get();
  std::vector<TableDef> tables;
  if (ListTables(conn, tables) < 0)
    return nullptr;
  velk::XmlNodePtr root(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "root"));
  VELK_XMLNode_AddHeader(root.get(), VELK_XMLNode_new(VELK_XMLNodeTypeHeader, "xml"));
  VELK_XMLNODE *database = AddElement(root.get(), "database");
  for (const TableDef &def : tables) {
    VELK_XMLNODE *table = AddElement(database, "table");
    VELK_XMLNode_SetProperty(table, "name", def.name.c_str());
    VELK_XMLNode_SetProperty(table, "id", std::to_string(def.id).c_str());
    AddColumns(table, def);
    if (AddObjects(conn, table, def) < 0) {
      VELK_LOG_ERROR(STV_LOGDOMAIN, "Cannot export table \"%s\"", def.name.c_str());
      return nullptr;
    }
  }
  return root.release();
}
