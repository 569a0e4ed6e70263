// check: the database library's own check of a database, without opening it.
#include <cstdio>

#include <velkano/error.h>
#include <velkano/logger.h>

#include "commands.h"
#include "dbopen.h"
#include <velkano/holders.h>
#include "utils.h"

namespace stvtool {

namespace {

const VELK_ARGS kCheckArgs[] = {dbUrlOption(0), kHelpRow};

}  // namespace

int checkDb(VELK_DB_NODE *args, int argc, char **argv) {
  int status = 0;
  auto [local, url] = parseDbCommandArgs(args, argc, argv, kCheckArgs, status);
  if (!url) return status;

  DbHandle db = dbFromUrl(url);
  if (!db) return 2;
  velk::BufferPtr report = velk::newBuffer(256);
  int rv = STV_DB_Check(db.get(), report.get());
  printf("Overall test result: %s (%d)\n%s\n", rv < 0 ? "Error" : "Okay", rv,
         VELK_Buffer_GetStart(report.get()));
  // A database with faults must not look sound to a script: 3 for faults found, 2 (as for
  // every command) when the database cannot be opened. The check reports a file that is no
  // database as it reports faults; only a database that opens has faults.
  if (rv == VELK_ERROR_BAD_DATA) {
    DbHandle opened = openDb(url, kDbRead);
    if (!opened) return 2;
    opened.closeDiscarding();
    return 3;
  }
  return rv < 0 ? 2 : 0;
}

}  // namespace stvtool
