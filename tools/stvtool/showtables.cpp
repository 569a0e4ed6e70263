// showTables: the tables of a database in name order, on request with their columns,
// the number of their objects and a read test of every object.
#include <cstdio>

#include <velkano/error.h>
#include <velkano/logger.h>

#include "commands.h"
#include "dbopen.h"
#include <velkano/holders.h>
#include <strovia/holders.h>
#include "utils.h"

namespace stvtool {

namespace {

const VELK_ARGS kShowTablesArgs[] = {
    dbUrlOption(0),
    {0, VELK_ARGS_TYPE_INT, "showColumns", 0, 1, "c", "showcolumns", "Show columns for every table",
     "Show columns for every table"},
    {0, VELK_ARGS_TYPE_INT, "countObjects", 0, 1, "o", "countobjects",
     "Show number of objects for every table", "Show number of objects for every table"},
    {0, VELK_ARGS_TYPE_INT, "scanObjects", 0, 1, "s", "scanobjects",
     "Read every object of every table", "Read every object of every table"},
    kHelpRow};

// Ids are fetched in batches of this many, whatever the size of the table.
const uint32_t kShowtablesIdBatch = 512;

struct Sections {
  bool columns = false;
  bool count = false;
  bool scan = false;
};

int showTableColumns(STV_DB *db, const char *name, uint32_t tableId) {
  stv::ColumnListPtr columns(STV_DB_GetColumnList(db, tableId));
  if (!columns) {
    VELK_LOG_ERROR(nullptr, "Error on GetColumnList: No Columns [%s]", name);
    return VELK_ERROR_BAD_DATA;
  }
  if (STV_Column_List_GetCount(columns.get()) > 0) {
    printf("  Columns:\n");
    for (const STV_COLUMN *c = STV_Column_List_First(columns.get()); c; c = STV_Column_List_Next(c)) {
      const char *columnName = STV_Column_GetName(c);
      printf("    Column: Name=%s, type=%s, maxlen=%d, isMutable=%d\n",
             columnName ? columnName : "<unnamed>", STV_DataType_toString(STV_Column_GetType(c)),
             STV_Column_GetMaxLen(c), STV_Column_GetIsMutable(c));
    }
  }
  return 0;
}

// Runs fn on every batch of ids of every object of the table → 0, or the failing status
// of the query (nothing found counts as success).
template <typename BatchFn>
int forEachIdBatch(STV_DB *db, const char *name, uint32_t tableId, BatchFn fn) {
  uint32_t queryId = 0;
  int rv = STV_DB_QuerySubmit(db, tableId, 0, nullptr, 0, &queryId);
  if (rv == VELK_ERROR_NOT_FOUND) return 0;
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "Error on STV_DB_QuerySubmit [%s]: %d", name, rv);
    return rv;
  }
  uint32_t ids[kShowtablesIdBatch];
  uint32_t count = kShowtablesIdBatch;
  rv = STV_DB_QueryGetFirst(db, queryId, ids, &count);
  while (rv == 0) {
    fn(ids, count);
    count = kShowtablesIdBatch;
    rv = STV_DB_QueryGetNext(db, queryId, ids, &count);
  }
  STV_DB_QueryClose(db, queryId);
  if (rv == VELK_ERROR_NOT_FOUND) return 0;
  // A fetch that failed midway leaves the count incomplete: the table failed.
  VELK_LOG_ERROR(nullptr, "Error fetching object ids [%s]: %d", name, rv);
  return rv;
}

int countTableObjects(STV_DB *db, const char *name, uint32_t tableId) {
  printf("  Objects:\n");
  unsigned long long total = 0;
  int rv = forEachIdBatch(db, name, tableId, [&](const uint32_t *, uint32_t count) { total += count; });
  if (rv < 0) return rv;
  printf("    %llu Objects\n", total);
  return 0;
}

// Every object that cannot be read is logged and the scan goes on; the table then fails
// with the status of the last such read.
int scanTableObjects(STV_DB *db, const char *name, uint32_t tableId) {
  printf("  Scanned Objects:\n");
  unsigned long long read = 0;
  int readFailure = 0;
  int rv = forEachIdBatch(db, name, tableId, [&](const uint32_t *ids, uint32_t count) {
    for (uint32_t i = 0; i < count; i++) {
      STV_OBJECT *object = nullptr;
      int readRv = STV_DB_ReadObject(db, tableId, ids[i], &object);
      stv::ObjectPtr holder(object);
      if (readRv < 0) {
        VELK_LOG_ERROR(nullptr, "Error on STV_DB_ReadObject %llu [%s]: %d",
                       static_cast<unsigned long long>(ids[i]), name, readRv);
        readFailure = readRv;
      } else {
        read++;
      }
    }
  });
  if (rv < 0) return rv;
  printf("    %llu Objects\n", read);
  return readFailure;
}

// Shows one table → true when every section asked for could be shown.
bool showTable(STV_DB *db, const char *name, const Sections &sections) {
  printf("%s\n", name);
  TableScope table(db);
  int rv = table.open(name, kDbRead);
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "Error on open table [%s]: %d", name, rv);
    return false;
  }
  bool ok = true;
  if (sections.columns && (rv = showTableColumns(db, name, table.id())) < 0) {
    VELK_LOG_ERROR(nullptr, "Error on showColumns [%s]: %d", name, rv);
    ok = false;
  } else if (sections.count && (rv = countTableObjects(db, name, table.id())) < 0) {
    VELK_LOG_ERROR(nullptr, "Error on countObjects [%s]: %d", name, rv);
    ok = false;
  } else if (sections.scan && (rv = scanTableObjects(db, name, table.id())) < 0) {
    VELK_LOG_ERROR(nullptr, "Error on scanObjects [%s]: %d", name, rv);
    ok = false;
  }
  // Flag 0 also after a failure: the table was only read.
  table.close();
  return ok;
}

}  // namespace

int showTables(VELK_DB_NODE *args, int argc, char **argv) {
  int status = 0;
  auto [local, url] = parseDbCommandArgs(args, argc, argv, kShowTablesArgs, status);
  if (!url) return status;
  Sections sections;
  sections.columns = VELK_DB_GetIntValue(local, "showColumns", 0, 0) != 0;
  sections.count = VELK_DB_GetIntValue(local, "countObjects", 0, 0) != 0;
  sections.scan = VELK_DB_GetIntValue(local, "scanObjects", 0, 0) != 0;

  DbHandle db = openDb(url, kDbRead);
  if (!db) return 2;
  velk::StringListPtr names(VELK_StringList_new());
  int rv = STV_DB_GetTableNameList(db.get(), names.get());
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "ERROR: Unable to list table names (%d)", rv);
    return 2;
  }
  VELK_StringList_Sort(names.get(), 1, VELK_StringList_SortModeBytes);

  // A failing table is confined to itself; the others are still shown.
  bool allShown = true;
  for (VELK_STRINGLISTENTRY *e = VELK_StringList_FirstEntry(names.get()); e; e = VELK_StringListEntry_Next(e)) {
    const char *name = VELK_StringListEntry_Data(e);
    if (name && *name && !showTable(db.get(), name, sections)) allShown = false;
  }

  // Nothing was changed: the database is closed discarding.
  rv = db.closeDiscarding();
  if (rv < 0) {
    fprintf(stderr, "ERROR: Unable to close db (%d)\n", rv);
    return 2;
  }
  return allShown ? 0 : 3;
}

}  // namespace stvtool
