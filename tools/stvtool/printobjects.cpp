// printobjects: the objects of a table that a query selects, one tab-separated line of
// chosen fields per object.
#include <cstdio>
#include <string>

#include <velkano/error.h>
#include <velkano/logger.h>

#include "commands.h"
#include "dbopen.h"
#include <velkano/holders.h>
#include <strovia/holders.h>
#include "utils.h"

namespace stvtool {

namespace {

const VELK_ARGS kPrintObjectsArgs[] = {
    dbUrlOption(1),
    textOption("table", 1, 1, "t", "table", "Specify the name of the database table"),
    {VELK_ARGS_FLAGS_HAS_ARGUMENT, VELK_ARGS_TYPE_CHAR, "query", 0, 1, "q", "query",
     "Specify a query string to select objects", "Specify query string to select objects"},
    textOption("template", 0, 1, "tt", "template", "Specify list of fields to print"),
    kHelpRow};

// Log domain of the traces written while objects are printed.
const char *const kTraceDomain = "stv";

// Ids are fetched in batches of this many; each object is printed before the next is read.
const uint32_t kIdBatch = 16;

int fieldAsString(const STV_OBJECT *object, const char *fieldName, const STV_COLUMN_LIST *columns,
                  VELK_BUFFER *buf) {
  const STV_COLUMN *column = nullptr;
  int index = findColumn(columns, fieldName, &column);
  if (index < 0) return index;
  int type = STV_Column_GetType(column);
  int rv = STV_Object_GetFieldAsStringByType(object, index, type, textFormatOfType(type), buf);
  if (rv < 0) {
    VELK_LOG_INFO(nullptr, "Could not read field \"%s\" as text (%d)", fieldName, rv);
    return rv;
  }
  return 0;
}

// One line: the fields of the list separated by tabs. A failing field leaves the line
// unended.
int printObject(const STV_OBJECT *object, const STV_COLUMN_LIST *columns, const VELK_STRINGLIST *fields) {
  velk::BufferPtr text = velk::newBuffer(256);
  bool first = true;
  for (VELK_STRINGLISTENTRY *e = VELK_StringList_FirstEntry(fields); e; e = VELK_StringListEntry_Next(e)) {
    const char *fieldName = VELK_StringListEntry_Data(e);
    if (fieldName && *fieldName) {
      int rv = fieldAsString(object, fieldName, columns, text.get());
      if (rv < 0) {
        VELK_LOG_INFO(kTraceDomain, "Could not print field \"%s\" (%d)", fieldName, rv);
        return rv;
      }
    }
    printf(first ? "%s" : "\t%s", VELK_Buffer_GetStart(text.get()));
    first = false;
    VELK_Buffer_Reset(text.get());
  }
  printf("\n");
  return 0;
}

int printQueryResult(STV_DB *db, uint32_t tableId, const char *query, const STV_COLUMN_LIST *columns,
                     const VELK_STRINGLIST *fields) {
  uint32_t queryId = 0;
  int rv = STV_DB_QuerySubmit(db, tableId, 0, query, 0, &queryId);
  if (rv == VELK_ERROR_NOT_FOUND) return 0;
  if (rv < 0) {
    VELK_LOG_INFO(nullptr, "Could not submit the query (%d)", rv);
    return rv;
  }
  uint32_t ids[kIdBatch];
  uint32_t count = kIdBatch;
  rv = STV_DB_QueryGetFirst(db, queryId, ids, &count);
  while (rv == 0) {
    for (uint32_t i = 0; i < count; i++) {
      STV_OBJECT *read = nullptr;
      int readRv = STV_DB_ReadObject(db, tableId, ids[i], &read);
      stv::ObjectPtr object(read);
      if (readRv < 0) {
        VELK_LOG_INFO(kTraceDomain, "Error reading object %d (%d)", static_cast<int>(ids[i]), readRv);
        STV_DB_QueryClose(db, queryId);
        return readRv;
      }
      int printRv = printObject(object.get(), columns, fields);
      if (printRv < 0) {
        VELK_LOG_INFO(kTraceDomain, "Error printing object %d (%d)", static_cast<int>(ids[i]), printRv);
        STV_DB_QueryClose(db, queryId);
        return printRv;
      }
    }
    count = kIdBatch;
    rv = STV_DB_QueryGetNext(db, queryId, ids, &count);
  }
  STV_DB_QueryClose(db, queryId);
  if (rv == 0 || rv == VELK_ERROR_NOT_FOUND) return 0;
  VELK_LOG_INFO(kTraceDomain, "Could not read the objects the query found (%d)", rv);
  return rv;
}

// Every named column in column order, or none (logged) when no column has a name.
velk::StringListPtr columnNameList(const STV_COLUMN_LIST *columns) {
  velk::StringListPtr names(VELK_StringList_new());
  for (const STV_COLUMN *c = STV_Column_List_First(columns); c; c = STV_Column_List_Next(c)) {
    const char *name = STV_Column_GetName(c);
    if (name && *name) VELK_StringList_AppendString(names.get(), name, 0, 1);
  }
  if (VELK_StringList_Count(names.get()) == 0) {
    VELK_LOG_ERROR(nullptr, "No column names");
    return nullptr;
  }
  return names;
}

// Whether every named field of the template is a column of the table; the first that is not
// is refused in words, with the table's fields.
bool templateFieldsKnown(const char *tableName, const STV_COLUMN_LIST *columns, const VELK_STRINGLIST *fields) {
  for (VELK_STRINGLISTENTRY *e = VELK_StringList_FirstEntry(fields); e; e = VELK_StringListEntry_Next(e)) {
    const char *fieldName = VELK_StringListEntry_Data(e);
    const STV_COLUMN *column = nullptr;
    if (!fieldName || !*fieldName || columnIndex(columns, fieldName, &column) >= 0) continue;
    std::string known;
    for (const STV_COLUMN *c = STV_Column_List_First(columns); c; c = STV_Column_List_Next(c))
      if (const char *name = STV_Column_GetName(c)) known += (known.empty() ? "" : ", ") + std::string(name);
    fprintf(stderr, "ERROR: Unknown field \"%s\" in -tt/--template (the fields of table \"%s\": %s)\n",
            fieldName, tableName, known.c_str());
    return false;
  }
  return true;
}

// → 0, 1 for an unusable template or a query that does not compile, 2 when printing failed, 3 when the table could not be closed.
int printObjectsOfTable(STV_DB *db, const char *tableName, const char *query, const char *fieldTemplate) {
  TableScope table(db);
  int rv = table.open(tableName, kDbRead);
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "Error opening table [%s] (%d)", tableName, rv);
    return 2;
  }
  stv::ColumnListPtr columns(STV_DB_GetColumnList(db, table.id()));
  if (!columns) {
    VELK_LOG_ERROR(nullptr, "Error getting column list for table");
    return 2;
  }
  velk::StringListPtr fields;
  if (fieldTemplate) {
    fields.reset(VELK_StringList_fromString(fieldTemplate, ",", 1));
    if (!fields) {
      VELK_LOG_ERROR(nullptr, "Invalid template string \"%s\"", fieldTemplate);
      return 1;
    }
    if (!templateFieldsKnown(tableName, columns.get(), fields.get())) return 1;
  } else {
    fields = columnNameList(columns.get());
    if (!fields) return 2;
  }
  rv = printQueryResult(db, table.id(), query, columns.get(), fields.get());
  if (rv == VELK_ERROR_BAD_DATA && query) {
    // The query is the user's: one that does not compile is an error of the command line.
    fprintf(stderr, "ERROR: Invalid query \"%s\" (%d)\n", query, rv);
    return 1;
  }
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "Could not print the objects (%d)", rv);
    return 2;
  }
  return table.closeForExitStatus();
}

}  // namespace

int printObjects(VELK_DB_NODE *args, int argc, char **argv) {
  int status = 0;
  auto [local, url] = parseDbCommandArgs(args, argc, argv, kPrintObjectsArgs, status);
  if (!url) return status;
  const char *tableName = VELK_DB_GetCharValue(local, "table", 0, nullptr);
  const char *query = VELK_DB_GetCharValue(local, "query", 0, nullptr);
  const char *fieldTemplate = VELK_DB_GetCharValue(local, "template", 0, nullptr);

  return runTableCommand(url, kDbRead, tableName, [&](STV_DB *db) {
    return printObjectsOfTable(db, tableName, query, fieldTemplate);
  });
}

}  // namespace stvtool
