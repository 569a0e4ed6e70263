// Parsing of a command's own options and the tool's translations.
#include "options.h"

#include <cstdio>

#include <velkano/i18n.h>

#include "holders.h"

namespace brindorcli {

namespace {

// Writes the option help of table to standard error → false when it could not be made.
bool writeOptionHelp(const VELK_ARGS *table) {
  BufferPtr help = newBuffer(1024);
  if (!help || VELK_Args_Usage(table, help.get(), 0) != 0) return false;
  fprintf(stderr, "%s\n", VELK_Buffer_GetStart(help.get()));
  return true;
}

}  // namespace

const char *tr(const char *text) { return VELK_I18N_Translate(kTextDomain, text); }

VELK_DB_NODE *parseCommandArgs(VELK_DB_NODE *args, int argc, char **argv, const VELK_ARGS *table,
                               int &status) {
  VELK_DB_NODE *local = VELK_DB_GetGroup(args, VELK_DB_FLAGS_DEFAULT, "local");
  int rv = local ? VELK_Args_Check(argc, argv, 1, 0, table, local) : VELK_ARGS_RESULT_ERROR;
  if (rv == VELK_ARGS_RESULT_ERROR) {
    fprintf(stderr, "ERROR: Could not parse arguments\n");
    status = 1;
    return nullptr;
  }
  if (rv == VELK_ARGS_RESULT_HELP) {
    if (writeOptionHelp(table)) {
      status = 0;
    } else {
      fprintf(stderr, "ERROR: Could not create help string\n");
      status = 1;
    }
    return nullptr;
  }
  return local;
}

const char *optionText(VELK_DB_NODE *local, const char *name, const char *defaultValue) {
  return VELK_DB_GetCharValue(local, name, 0, defaultValue);
}

}  // namespace brindorcli
