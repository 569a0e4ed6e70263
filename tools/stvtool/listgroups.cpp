// listgroups: every group of a user database with its id.
#include <cstdio>

#include "commands.h"
#include <strovia/holders.h>
#include "userdbcommand.h"

namespace stvtool {

namespace {

void printGroups(STV_DB *db) {
  stv::GroupListPtr groups(STV_UserDb_ReadGroupsWithExpr(db, nullptr));
  if (!groups) return;
  for (STV_GROUP *g = STV_Group_List_First(groups.get()); g; g = STV_Group_List_Next(g)) {
    const char *name = STV_Group_GetGroupName(g);
    printf("%8u %s\n", STV_Group_GetGroupId(g), name ? name : "<no name>");
  }
}

}  // namespace

int listGroups(VELK_DB_NODE *args, int argc, char **argv) {
  return runUserDbListing(args, argc, argv, printGroups);
}

}  // namespace stvtool
