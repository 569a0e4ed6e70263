// listusers: every user of a user database with the names of its three groups.
#include <cstdio>

#include "commands.h"
#include <strovia/holders.h>
#include "userdbcommand.h"

namespace stvtool {

namespace {

// Name of the group with that id, or none for id 0 or an id no group has.
const char *groupNameById(const STV_GROUP_LIST *groups, uint32_t groupId) {
  if (!groups || groupId == 0) return nullptr;
  const STV_GROUP *group = STV_Group_List_GetByGroupId(groups, groupId);
  return group ? STV_Group_GetGroupName(group) : nullptr;
}

void printUsers(STV_DB *db) {
  stv::GroupListPtr groups(STV_UserDb_ReadGroupsWithExpr(db, nullptr));
  stv::UserListPtr users(STV_UserDb_ReadUsersWithExpr(db, nullptr));
  if (!users) return;
  auto groupText = [&](uint32_t id) {
    const char *name = groupNameById(groups.get(), id);
    return name ? name : "<no group>";
  };
  for (STV_USER *u = STV_User_List_First(users.get()); u; u = STV_User_List_Next(u)) {
    const char *name = STV_User_GetUserName(u);
    printf("%8u %s %s %s %s\n", STV_User_GetUserId(u), name ? name : "<no name>",
           groupText(STV_User_GetPrimaryGroupId(u)), groupText(STV_User_GetSecondaryGroupId(u)),
           groupText(STV_User_GetTertiaryGroupId(u)));
  }
}

}  // namespace

int listUsers(VELK_DB_NODE *args, int argc, char **argv) {
  return runUserDbListing(args, argc, argv, printUsers);
}

}  // namespace stvtool
