// creategroup: adds a group with permissions.
#include <velkano/logger.h>

#include "commands.h"
#include "dbopen.h"
#include "holders.h"
#include "permissions.h"
#include "utils.h"

namespace stvtool {

namespace {

const VELK_ARGS kTable[] = {
    dbUrlOption(1),
    textOption("groupname", 1, 1, "g", "groupname", "Specify the name of the group"),
    textOption("permission", 0, 16, "p", nullptr,
               "Permission (can be given multiple times: read modify add delete open undo)"),
    kHelpRow};

int addGroupFromArgs(STV_DB *db, VELK_DB_NODE *local) {
  GroupPtr group(STV_Group_new());
  STV_Group_SetGroupName(group.get(), VELK_DB_GetCharValue(local, "groupName", 0, nullptr));
  STV_Group_AddPermissions(group.get(), permissionsFromArgs(local, "permission"));
  int rv = STV_UserDb_AddGroup(db, group.get());
  if (rv < 0) {
    VELK_LOG_INFO(nullptr, "here (%d)", rv);
    return rv;
  }
  return 0;
}

}  // namespace

int createGroup(VELK_DB_NODE *args, int argc, char **argv) {
  VELK_DB_NODE *local = parseCreateArgs(args, argc, argv, kTable);
  if (!local) return 1;
  const char *url = requireDbUrl(local);
  if (!url) return 1;

  DbHandle db = openUserDb(url, kDbReadWrite);
  if (!db) {
    VELK_LOG_ERROR(nullptr, "Error open database");
    return 2;
  }
  EditScope edit(db.get());
  int rv = edit.begin();
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "Error beginning editing database (%d)", rv);
    return 2;
  }
  rv = addGroupFromArgs(db.get(), local);
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "Error creating group (%d)", rv);
    return 2;
  }
  rv = edit.commit();
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "Error ending editing database (%d)", rv);
    return 2;
  }
  rv = db.close();
  if (rv < 0) VELK_LOG_ERROR(nullptr, "Error closing database (%d), ignoring", rv);
  return 0;
}

}  // namespace stvtool
