// creategroup: adds a group with permissions.
#include <velkano/logger.h>

#include "commands.h"
#include <strovia/holders.h>
#include "permissions.h"
#include "userdbcommand.h"
#include "utils.h"

namespace stvtool {

namespace {

const VELK_ARGS kCreateGroupArgs[] = {
    dbUrlOption(1),
    textOption("groupname", 1, 1, "g", "groupname", "Specify the name of the group"),
    textOption("permission", 0, 16, "p", nullptr,
               "Permission (can be given multiple times: read modify add delete open undo all)"),
    kHelpRow};

int addGroupFromArgs(STV_DB *db, VELK_DB_NODE *local) {
  stv::GroupPtr group(STV_Group_new());
  STV_Group_SetGroupName(group.get(), VELK_DB_GetCharValue(local, "groupName", 0, nullptr));
  STV_Group_AddPermissions(group.get(), permissionsFromArgs(local, "permission"));
  int rv = STV_UserDb_AddGroup(db, group.get());
  if (rv < 0) {
    VELK_LOG_INFO(nullptr, "Could not add the group (%d)", rv);
    return rv;
  }
  return 0;
}

}  // namespace

int createGroup(VELK_DB_NODE *args, int argc, char **argv) {
  return runUserDbAdd(args, argc, argv, kCreateGroupArgs, "Error open database", "Error creating group",
                      addGroupFromArgs, [](VELK_DB_NODE *local) { return permissionsKnown(local, "permission"); });
}

}  // namespace stvtool
