// listTables: the names of the tables of a database, one a line.
#include <cstdio>

#include <velkano/logger.h>

#include "commands.h"
#include "dbopen.h"
#include <velkano/holders.h>
#include "utils.h"

namespace stvtool {

namespace {

const VELK_ARGS kListTablesArgs[] = {dbUrlOption(0), kHelpRow};

}  // namespace

int listTables(VELK_DB_NODE *args, int argc, char **argv) {
  int status = 0;
  auto [local, url] = parseDbCommandArgs(args, argc, argv, kListTablesArgs, status);
  if (!url) return status;

  DbHandle db = openDb(url, kDbRead);
  if (!db) {
    VELK_LOG_ERROR(nullptr, "Error opening database (%d)", db.status());
    return 2;
  }
  velk::StringListPtr names(VELK_StringList_new());
  int rv = STV_DB_GetTableNameList(db.get(), names.get());
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "Error getting table name list (%d)", rv);
    return 3;
  }
  db.closeIgnoringFailure();

  // Written only once the database is closed.
  for (VELK_STRINGLISTENTRY *e = VELK_StringList_FirstEntry(names.get()); e; e = VELK_StringListEntry_Next(e)) {
    const char *name = VELK_StringListEntry_Data(e);
    if (name && *name) printf("%s\n", name);
  }
  return 0;
}

}  // namespace stvtool
