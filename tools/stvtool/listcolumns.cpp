// listColumns: the columns of one table with their types and sizes.
#include <cstdio>

#include <velkano/logger.h>

#include "commands.h"
#include "dbopen.h"
#include <strovia/holders.h>
#include "utils.h"

namespace stvtool {

namespace {

// Prints the columns of one table, using the URL and table name from the arguments. A failed open
// or a missing column list gives status 2, while a failed close at the end leaves it 0.
const VELK_ARGS kListColumnsArgs[] = {
    dbUrlOption(1),
    textOption("table", 1, 1, "t", "table", "Specify the name of the database table"),
    kHelpRow};

void printColumn(const STV_COLUMN *column) {
  const char *name = STV_Column_GetName(column);
  // A null name must not reach %s, so a placeholder stands in.
  printf("  %s (%s, %d bytes)\n", name ? name : "<no name>",
         STV_DataType_toString(STV_Column_GetType(column)), STV_Column_GetMaxLen(column));
}

void printColumnList(const STV_COLUMN_LIST *columns) {
  for (const STV_COLUMN *c = STV_Column_List_First(columns); c; c = STV_Column_List_Next(c))
    printColumn(c);
}

}  // namespace

int listColumns(VELK_DB_NODE *args, int argc, char **argv) {
  int status = 0;
  auto [local, url] = parseDbCommandArgs(args, argc, argv, kListColumnsArgs, status);
  // Without a URL, parsing has already settled the exit status.
  if (!url) return status;
  const char *tableName = VELK_DB_GetCharValue(local, "table", 0, nullptr);

  DbHandle db = openDbLogged(url, kDbRead);
  if (!db) return 2;
  // Only read: the database is open read-only as well.
  TableScope table(db.get());
  int rv = table.open(tableName, kDbRead);
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "Error opening table (%d)", rv);
    return 2;
  }
  stv::ColumnListPtr columns(STV_DB_GetColumnList(db.get(), table.id()));
  if (!columns) {
    VELK_LOG_ERROR(nullptr, "Error getting column list for table");
    return 2;
  }
  printColumnList(columns.get());
  // The table goes before its database; after a failure the destructors keep that order, as table
  // is declared after db.
  table.close();
  db.closeIgnoringFailure();
  return 0;
}

}  // namespace stvtool
