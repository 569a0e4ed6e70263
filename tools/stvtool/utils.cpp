// Option parsing of the create commands, translation and field lookup.
#include "utils.h"

#include <strings.h>

#include <cstdio>

#include <console_program/command_options.h>
#include <velkano/error.h>
#include <velkano/i18n.h>
#include <velkano/logger.h>

namespace stvtool {

// Gives the commands their checked database URL, their translations and their column lookups.
// Option parsing runs in two stages, the general parser and then the URL check, and status tells
// the caller why a URL is null. Column lookup has a silent form and one that logs a miss.
const char *tr(const char *text) { return VELK_I18N_Translate(kTextDomain, text); }

const char *requireDbUrl(VELK_DB_NODE *local) {
  const char *url = VELK_DB_GetCharValue(local, "dbUrl", 0, nullptr);
  if (!url || !*url) {
    fprintf(stderr, "ERROR: Database URL needed (option -D or --dburl).\n");
    return nullptr;
  }
  return url;
}

DbCommandArgs parseDbCommandArgs(VELK_DB_NODE *args, int argc, char **argv, const VELK_ARGS *table,
                                 int &status) {
  DbCommandArgs parsed;
  parsed.local = parseCommandArgs(args, argc, argv, table, status);
  if (!parsed.local) return parsed;
  parsed.url = requireDbUrl(parsed.local);
  // Replaces the parser's status, since parsing itself went through and only the URL is absent or
  // empty.
  if (!parsed.url) status = 1;
  return parsed;
}

int columnIndex(const STV_COLUMN_LIST *columns, const char *name, const STV_COLUMN **column) {
  int index = 0;
  for (const STV_COLUMN *c = STV_Column_List_First(columns); c; c = STV_Column_List_Next(c), index++) {
    const char *columnName = STV_Column_GetName(c);
    // A column without a name cannot match but still counts: with columns (unnamed), "Date", the
    // name "date" gives 1.
    if (columnName && strcasecmp(columnName, name) == 0) {
      *column = c;
      return index;
    }
  }
  // *column is left unwritten here, so callers should test the index first.
  return -1;
}

int findColumn(const STV_COLUMN_LIST *columns, const char *name, const STV_COLUMN **column) {
  int index = columnIndex(columns, name, column);
  if (index >= 0) return index;
  VELK_LOG_ERROR(nullptr, "Field \"%s\" not found", name);
  return VELK_ERROR_INVALID;
}

const char *textFormatOfType(int type) {
  switch (type) {
  case STV_DataType_Binary:
    return "hex";
  case STV_DataType_Timestamp:
    return "YYYYMMDD-hh:mm:ss";
  default:
    return nullptr;
  }
}

}  // namespace stvtool
