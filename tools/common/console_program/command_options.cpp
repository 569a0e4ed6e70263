// Parsing of a command's own options.
#include "console_program/command_options.h"

#include <cstdio>

#include <velkano/holders.h>

namespace console_program {

// The text is built completely before printing, so false means that nothing was written.
bool writeOptionHelp(const VELK_ARGS *table) {
  velk::BufferPtr help = velk::newBuffer(1024);
  if (!help || VELK_Args_Usage(table, help.get(), 0) != 0) return false;
  fprintf(stdout, "%s\n", VELK_Buffer_GetStart(help.get()));
  return true;
}

// Pass argc and argv counted from the command word, since parsing begins at index 1. On success
// status is left untouched, so callers must test the returned pointer and read status only when it
// is null.
VELK_DB_NODE *parseCommandArgs(VELK_DB_NODE *args, int argc, char **argv, const VELK_ARGS *table,
                               int &status) {
  VELK_DB_NODE *local = VELK_DB_GetGroup(args, VELK_DB_FLAGS_DEFAULT, "local");
  // A group that could not be had takes the same path as a parse error.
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

}  // namespace console_program
