// addobject: adds one object to a table from a list of assignments "field=value,...".
#include <cstdio>
#include <cstring>
#include <string>

#include <console_program/console_gui.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkano/text.h>

#include "commands.h"
#include "dbopen.h"
#include <velkano/holders.h>
#include <strovia/holders.h>
#include "utils.h"

namespace stvtool {

namespace {

const VELK_ARGS kAddObjectArgs[] = {
    dbUrlOption(1),
    textOption("table", 1, 1, "t", "table", "Specify the name of the database table"),
    textOption("values", 1, 1, "V", "values", "Specify the name of the values to set"),
    kHelpRow};

int setFieldFromString(const char *fieldName, const char *text, const STV_COLUMN_LIST *columns,
                       STV_OBJECT *object) {
  const STV_COLUMN *column = nullptr;
  int index = findColumn(columns, fieldName, &column);
  if (index < 0) return index;
  int type = STV_Column_GetType(column);
  int rv = STV_Object_SetFieldFromStringByType(object, index, type, text, textFormatOfType(type));
  if (rv < 0) {
    VELK_LOG_INFO(nullptr, "Could not set field \"%s\" from its text (%d)", fieldName, rv);
    return rv;
  }
  return 0;
}

// "field=value": split at the first "=" only, so that a value may hold "=" itself.
int assignmentFromString(const char *assignment, const STV_COLUMN_LIST *columns, STV_OBJECT *object) {
  const char *equals = strchr(assignment, '=');
  if (!equals) {
    VELK_LOG_ERROR(nullptr, "Invalid object string \"%s\" (invalid assignment in string)", assignment);
    return VELK_ERROR_BAD_DATA;
  }
  std::string fieldName(assignment, static_cast<size_t>(equals - assignment));
  if (fieldName.empty()) {
    VELK_LOG_ERROR(nullptr, "Empty or missing field name in assignment string \"%s\"", assignment);
    return VELK_ERROR_BAD_DATA;
  }
  int rv = setFieldFromString(fieldName.c_str(), equals + 1, columns, object);
  if (rv < 0) {
    VELK_LOG_INFO(nullptr, "Could not set field \"%s\" (%d)", fieldName.c_str(), rv);
    return rv;
  }
  return 0;
}

int objectValuesFromString(const char *values, const STV_COLUMN_LIST *columns, STV_OBJECT *object) {
  velk::StringListPtr assignments(VELK_StringList_fromString(values, ",", 1));
  if (!assignments) {
    VELK_LOG_ERROR(nullptr, "Invalid object string \"%s\"", values ? values : "<empty>");
    return VELK_ERROR_BAD_DATA;
  }
  int assigned = 0;
  for (VELK_STRINGLISTENTRY *e = VELK_StringList_FirstEntry(assignments.get()); e;
       e = VELK_StringListEntry_Next(e)) {
    const char *assignment = VELK_StringListEntry_Data(e);
    if (!assignment || !*assignment) continue;
    int rv = assignmentFromString(assignment, columns, object);
    if (rv < 0) {
      VELK_LOG_ERROR(nullptr, "Bad assignment \"%s\" (%d)", assignment, rv);
      return rv;
    }
    assigned++;
  }
  // Only empty items (",") would add an object without any field set.
  if (assigned == 0) {
    VELK_LOG_ERROR(nullptr, "Invalid object string \"%s\" (no assignments in string)", values);
    return VELK_ERROR_BAD_DATA;
  }
  return 0;
}

// A new object of the table with the fields the value list names; the others stay unset →
// NULL with *status set: 1 when the values do not read (told in words), 2 for a failure.
stv::ObjectPtr createObjectFromValues(STV_DB *db, uint32_t tableId, const char *values, int *status) {
  *status = 2;
  stv::ColumnListPtr columns(STV_DB_GetColumnList(db, tableId));
  if (!columns) {
    VELK_LOG_ERROR(nullptr, "Error getting column list for table");
    return nullptr;
  }
  stv::ObjectPtr object(STV_Object_new(tableId, 0, STV_Column_List_GetCount(columns.get())));
  if (!object) {
    VELK_LOG_ERROR(nullptr, "Error creating object");
    return nullptr;
  }
  if (objectValuesFromString(values, columns.get(), object.get()) < 0) {
    fprintf(stderr, "ERROR: The values \"%s\" do not read as assignments of the table's fields; nothing added\n",
            values ? values : "");
    *status = 1;
    return nullptr;
  }
  return object;
}

int addObjectInEdit(STV_DB *db, uint32_t tableId, STV_OBJECT *object) {
  return runInEdit(db, [&] {
    int rv = STV_DB_AddObject(db, tableId, object);
    if (rv < 0) VELK_LOG_ERROR(nullptr, "Error adding object");
    return rv;
  });
}

// → 0, 1 when the values do not read, 2 when nothing was added, 3 when the table could not be
// closed.
int addObjectToTable(STV_DB *db, const char *tableName, const char *values) {
  TableScope table(db);
  int rv = table.open(tableName, kDbReadWrite);
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "Error opening table [%s] (%d)", tableName, rv);
    return 2;
  }
  int status = 0;
  stv::ObjectPtr object = createObjectFromValues(db, table.id(), values, &status);
  if (!object) return status;
  rv = addObjectInEdit(db, table.id(), object.get());
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "Error adding object to database (%d)", rv);
    return 2;
  }
  object.reset();
  return table.closeForExitStatus();
}

}  // namespace

int addObject(VELK_DB_NODE *args, int argc, char **argv) {
  int status = 0;
  auto [local, url] = parseDbCommandArgs(args, argc, argv, kAddObjectArgs, status);
  if (!url) return status;
  const char *tableName = VELK_DB_GetCharValue(local, "table", 0, nullptr);
  const char *values = VELK_DB_GetCharValue(local, "values", 0, nullptr);
  // Values come in the terminal's character set; the database holds clean UTF-8 only.
  std::string charSet = console_program::terminalCharSet();
  velk::BufferPtr utf8(VELK_Buffer_new(nullptr, 256, 0, 1));
  int rv = values ? VELK_Text_ToUtf8(charSet.c_str(), values, static_cast<uint32_t>(strlen(values)),
                                     VELK_TEXT_UTF8_FALLBACK_CP1252 | VELK_TEXT_UTF8_BLANK_CONTROLS, utf8.get())
                  : 0;
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "The values (-V/--values) are not written in \"%s\"", charSet.c_str());
    return 2;
  }
  const char *converted = values ? VELK_Buffer_GetStart(utf8.get()) : nullptr;

  return runTableCommand(url, kDbReadWrite, tableName,
                         [&](STV_DB *db) { return addObjectToTable(db, tableName, converted); });
}

}  // namespace stvtool
