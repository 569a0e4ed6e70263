// listgroups: every group of a user database with its id.
#include <cstdio>

#include <velkano/logger.h>

#include "commands.h"
#include "dbopen.h"
#include "holders.h"
#include "utils.h"

namespace stvtool {

namespace {

const VELK_ARGS kTable[] = {dbUrlOption(0), kHelpRow};

void printGroups(STV_DB *db) {
  GroupListPtr groups(STV_UserDb_ReadGroupsWithExpr(db, nullptr));
  if (!groups) return;
  for (STV_GROUP *g = STV_Group_List_First(groups.get()); g; g = STV_Group_List_Next(g)) {
    const char *name = STV_Group_GetGroupName(g);
    printf("%8u %s\n", STV_Group_GetGroupId(g), name ? name : "<no name>");
  }
}

}  // namespace

int listGroups(VELK_DB_NODE *args, int argc, char **argv) {
  int status = 0;
  auto [local, url] = parseDbCommandArgs(args, argc, argv, kTable, status);
  if (!url) return status;

  DbHandle db = openUserDb(url, kDbRead);
  if (!db) {
    VELK_LOG_ERROR(nullptr, "Error opening database");
    return 2;
  }
  printGroups(db.get());
  int rv = db.close();
  if (rv < 0) VELK_LOG_ERROR(nullptr, "Error closing database (%d), ignoring", rv);
  return 0;
}

}  // namespace stvtool
