// Option parsing of the commands, translation and field lookup.
#include "utils.h"

#include <strings.h>

#include <cstdio>

#include <velkano/error.h>
#include <velkano/i18n.h>
#include <velkano/logger.h>

#include "holders.h"

namespace stvtool {

namespace {

// The group of the arguments tree that receives a command's options.
VELK_DB_NODE *localGroup(VELK_DB_NODE *args) {
  return VELK_DB_GetGroup(args, VELK_DB_FLAGS_DEFAULT, "local");
}

// Writes the option help of table to standard error → 0, or negative when it could not be made.
int writeOptionHelp(const VELK_ARGS *table) {
  BufferPtr help = newBuffer(1024);
  if (!help || VELK_Args_Usage(table, help.get(), 0) != 0) return VELK_ERROR_GENERIC;
  fprintf(stderr, "%s\n", VELK_Buffer_GetStart(help.get()));
  return 0;
}

}  // namespace

const char *tr(const char *text) { return VELK_I18N_Translate(kTextDomain, text); }

VELK_DB_NODE *parseCommandArgs(VELK_DB_NODE *args, int argc, char **argv, const VELK_ARGS *table,
                               int &status) {
  VELK_DB_NODE *local = localGroup(args);
  int rv = local ? VELK_Args_Check(argc, argv, 1, 0, table, local) : VELK_ARGS_RESULT_ERROR;
  if (rv == VELK_ARGS_RESULT_ERROR) {
    fprintf(stderr, "ERROR: Could not parse arguments\n");
    status = 1;
    return nullptr;
  }
  if (rv == VELK_ARGS_RESULT_HELP) {
    if (writeOptionHelp(table) < 0) {
      fprintf(stderr, "ERROR: Could not create help string\n");
      status = 1;
    } else {
      status = 0;
    }
    return nullptr;
  }
  return local;
}

VELK_DB_NODE *parseCreateArgs(VELK_DB_NODE *args, int argc, char **argv, const VELK_ARGS *table) {
  VELK_DB_NODE *local = localGroup(args);
  int rv = local ? VELK_Args_Check(argc, argv, 1, 0, table, local) : VELK_ARGS_RESULT_ERROR;
  if (rv == VELK_ARGS_RESULT_ERROR) {
    VELK_LOG_ERROR(nullptr, "ERROR: Could not parse arguments");
    return nullptr;
  }
  if (rv == VELK_ARGS_RESULT_HELP) {
    if (writeOptionHelp(table) < 0) VELK_LOG_ERROR(nullptr, "ERROR: Could not create help string");
    return nullptr;
  }
  return local;
}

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
  if (!parsed.url) status = 1;
  return parsed;
}

int columnIndex(const STV_COLUMN_LIST *columns, const char *name, const STV_COLUMN **column) {
  int index = 0;
  for (const STV_COLUMN *c = STV_Column_List_First(columns); c; c = STV_Column_List_Next(c), index++) {
    const char *columnName = STV_Column_GetName(c);
    if (columnName && strcasecmp(columnName, name) == 0) {
      *column = c;
      return index;
    }
  }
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
