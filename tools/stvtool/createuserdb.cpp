// createuserdb: a new database with users and groups.
#include <velkano/logger.h>

#include "commands.h"
#include "dbopen.h"
#include "utils.h"

namespace stvtool {

namespace {

const VELK_ARGS kCreateUserDbArgs[] = {dbUrlOption(1), kHelpRow};

}  // namespace

int createUserDb(VELK_DB_NODE *args, int argc, char **argv) {
  int status = 0;
  auto [local, url] = parseDbCommandArgs(args, argc, argv, kCreateUserDbArgs, status);
  if (!url) return status;

  DbHandle db = createAndOpenUserDb(url);
  if (!db) {
    VELK_LOG_ERROR(nullptr, "Error creating database (%d)", db.status());
    return 2;
  }
  db.closeIgnoringFailure();
  return 0;
}

}  // namespace stvtool
