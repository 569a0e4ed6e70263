// The shared frame of creategroup, createuser, listgroups and listusers.
#include "userdbcommand.h"

#include <velkano/logger.h>

#include "dbopen.h"
#include "utils.h"

namespace stvtool {

namespace {

// Runs a user database command from its options to its exit status; callers pass in the part that
// differs as function pointers. Both paths parse, open, work and close in that order, and without
// a URL they return the parsing status before opening anything.
const VELK_ARGS kListingTable[] = {dbUrlOption(0), kHelpRow};

}  // namespace

int runUserDbAdd(VELK_DB_NODE *args, int argc, char **argv, const VELK_ARGS *table,
                 const char *openError, const char *addError, UserDbAddFn add, UserDbCheckFn check) {
  int status = 0;
  auto [local, url] = parseDbCommandArgs(args, argc, argv, table, status);
  if (!url) return status;
  // Runs before the opening, so a refused value ends with 1 and the database untouched.
  if (check && !check(local)) return 1;

  DbHandle db = openUserDb(url, kDbReadWrite);
  if (!db) {
    VELK_LOG_ERROR(nullptr, "%s", openError);
    return 2;
  }
  int rv = runInEdit(db.get(), [&] {
    int added = add(db.get(), local);
    if (added < 0) VELK_LOG_ERROR(nullptr, "%s (%d)", addError, added);
    return added;
  });
  if (rv < 0) return 2;
  // The result of closing does not reach the exit status: once the edit succeeded, 0 is returned.
  db.closeIgnoringFailure();
  return 0;
}

int runUserDbListing(VELK_DB_NODE *args, int argc, char **argv, UserDbPrintFn print) {
  int status = 0;
  auto [local, url] = parseDbCommandArgs(args, argc, argv, kListingTable, status);
  if (!url) return status;

  DbHandle db = openUserDb(url, kDbRead);
  if (!db) {
    VELK_LOG_ERROR(nullptr, "Error opening database");
    return 2;
  }
  print(db.get());
  db.closeIgnoringFailure();
  return 0;
}

}  // namespace stvtool
