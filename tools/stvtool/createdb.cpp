// createdb: a new database with one table whose columns are given as a list of column
// specs "name", "name:type" or "name:type:size", separated by ",".
#include <cstdio>

#include <velkano/logger.h>

#include "commands.h"
#include "dbopen.h"
#include <velkano/holders.h>
#include <strovia/holders.h>
#include "utils.h"

namespace stvtool {

namespace {

const VELK_ARGS kCreateDbArgs[] = {
    dbUrlOption(1),
    textOption("table", 1, 1, "t", "table", "Specify the name of the database table"),
    textOption("columns", 1, 1, "c", "columns", "Specify the columns of the database field"),
    kHelpRow};

// Size of a column whose spec names a type but no size.
int defaultSizeOfType(int type) {
  switch (type) {
  case STV_DataType_Int:
    return 8;
  case STV_DataType_String:
  case STV_DataType_Binary:
  case STV_DataType_Value:
    return 256;
  case STV_DataType_Date:
  case STV_DataType_Timestamp:
    return 16;
  default:
    return 0;
  }
}

// One column from "name[:type[:size]]"; fields after the third are ignored.
stv::ColumnPtr columnFromString(const char *spec) {
  velk::StringListPtr fields(VELK_StringList_fromString(spec, ":", 0));
  if (!fields) {
    VELK_LOG_ERROR(nullptr, "Invalid type string \"%s\"", spec);
    return nullptr;
  }
  VELK_STRINGLISTENTRY *entry = VELK_StringList_FirstEntry(fields.get());
  if (!entry) {
    VELK_LOG_ERROR(nullptr, "No fields created from string \"%s\"", spec ? spec : "<empty>");
    return nullptr;
  }
  const char *name = VELK_StringListEntry_Data(entry);
  int type = STV_DataType_Int;
  int size = 0;
  if ((entry = VELK_StringListEntry_Next(entry))) {
    const char *typeName = VELK_StringListEntry_Data(entry);
    type = STV_DataType_fromString(typeName);
    if (type == -1) {
      VELK_LOG_ERROR(nullptr, "\"%s\" is not a data type (int, char, bin, date, time or value)", typeName);
      return nullptr;
    }
    size = defaultSizeOfType(type);
    if ((entry = VELK_StringListEntry_Next(entry))) {
      const char *sizeText = VELK_StringListEntry_Data(entry);
      if (sscanf(sizeText, "%d", &size) != 1) {
        VELK_LOG_ERROR(nullptr, "\"%s\" is not a number for column size", sizeText);
        return nullptr;
      }
    }
  }
  stv::ColumnPtr column(STV_Column_new(type, name, size));
  if (!column) VELK_LOG_ERROR(nullptr, "Could not create column from \"%s\"", spec);
  return column;
}

// The columns of a spec list, or none when the list holds no column or any spec is
// unusable: a table missing a column the user asked for would be a wrong schema.
stv::ColumnListPtr columnListFromString(const char *specs) {
  // Repeated items are kept, so that a column given twice is refused below.
  velk::StringListPtr items(VELK_StringList_fromString(specs, ",", 0));
  if (!items) {
    VELK_LOG_ERROR(nullptr, "Invalid type string \"%s\"", specs ? specs : "<empty>");
    return nullptr;
  }
  if (VELK_StringList_Count(items.get()) == 0) {
    VELK_LOG_ERROR(nullptr, "No string list created from string \"%s\"", specs);
    return nullptr;
  }
  stv::ColumnListPtr columns(STV_Column_List_new());
  for (VELK_STRINGLISTENTRY *e = VELK_StringList_FirstEntry(items.get()); e; e = VELK_StringListEntry_Next(e)) {
    const char *spec = VELK_StringListEntry_Data(e);
    if (!spec || !*spec) continue;
    stv::ColumnPtr column = columnFromString(spec);
    if (!column) return nullptr;
    // Column names are compared ignoring case: two columns of one name are no schema.
    const STV_COLUMN *same = nullptr;
    const char *name = STV_Column_GetName(column.get());
    if (name && columnIndex(columns.get(), name, &same) >= 0) {
      VELK_LOG_ERROR(nullptr, "Column \"%s\" given twice", name);
      return nullptr;
    }
    STV_Column_List_Add(column.release(), columns.get());
  }
  if (STV_Column_List_GetCount(columns.get()) == 0) {
    VELK_LOG_ERROR(nullptr, "No column specs in \"%s\"", specs);
    return nullptr;
  }
  return columns;
}

}  // namespace

int createDb(VELK_DB_NODE *args, int argc, char **argv) {
  int status = 0;
  auto [local, url] = parseDbCommandArgs(args, argc, argv, kCreateDbArgs, status);
  if (!url) return status;
  const char *tableName = VELK_DB_GetCharValue(local, "table", 0, nullptr);
  const char *specs = VELK_DB_GetCharValue(local, "columns", 0, nullptr);

  // The table name and the specs are checked before anything is created, so that a
  // failing command leaves no empty database behind.
  if (!tableName || !*tableName) {
    VELK_LOG_ERROR(nullptr, "No table name given (-t/--table)");
    return 1;
  }
  stv::ColumnListPtr columns = columnListFromString(specs);
  if (!columns) {
    VELK_LOG_ERROR(nullptr, "Invalid column specs (-c/--columns: name, name:type or name:type:size, separated by \",\")");
    return 1;
  }
  DbHandle db = createAndOpenDb(url);
  if (!db) {
    VELK_LOG_ERROR(nullptr, "Error creating database (%d)", db.status());
    return 2;
  }
  int rv = runInEdit(db.get(), [&] {
    int created = STV_DB_CreateTable(db.get(), tableName, kDbReadWrite, columns.get());
    if (created < 0) VELK_LOG_ERROR(nullptr, "Error creating table (%d)", created);
    return created;
  });
  if (rv < 0) return 2;
  db.closeIgnoringFailure();
  return 0;
}

}  // namespace stvtool
