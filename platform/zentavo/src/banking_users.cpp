// The user file shared by every application name: banking users, read and written under
// the file's lock like the account file.
#include "banking_internal.h"

#include "common.h"

#include <zentavo/holders.h>

#include <velkano/error.h>
#include <velkano/logger.h>

#include <memory>

namespace {

const char *userFileName = "users.conf";
const char *userGroup = "user";


}  // namespace

int ZV_Banking_GetUserList(const ZV_BANKING *banking, ZV_USER_LIST **list) {
  if (banking == nullptr || list == nullptr)
    return VELK_ERROR_INVALID;
  if (banking->initCount == 0)
    return VELK_ERROR_NOT_OPEN;
  zv::UserListPtr users(ZV_User_List_new());
  int rv = zv::withLockedFile(zv::homeFile(banking, userFileName), false, [&](VELK_DB_NODE *tree) {
    for (VELK_DB_NODE *g = VELK_DB_FindFirstGroup(tree, userGroup); g;
         g = VELK_DB_FindNextGroup(g, userGroup)) {
      ZV_USER *user = ZV_User_fromDb(g);
      if (user == nullptr) {
        VELK_LOG_ERROR(ZV_LOGDOMAIN, "Malformed user in the user file");
        return VELK_ERROR_BAD_DATA;
      }
      ZV_User_List_Add(users.get(), user);
    }
    return 0;
  });
  if (rv < 0)
    return rv;
  *list = users.release();
  return 0;
}

int ZV_Banking_GetUserByUniqueId(const ZV_BANKING *banking, uint32_t uniqueId, ZV_USER **user) {
  if (user == nullptr)
    return VELK_ERROR_INVALID;
  ZV_USER_LIST *list = nullptr;
  int rv = ZV_Banking_GetUserList(banking, &list);
  if (rv < 0)
    return rv;
  zv::UserListPtr owned(list);
  const ZV_USER *found = uniqueId ? ZV_User_List_GetByUniqueId(list, uniqueId) : nullptr;
  if (found == nullptr)
    return VELK_ERROR_NOT_FOUND;
  *user = ZV_User_dup(found);
  return 0;
}

int ZV_Banking_AddUser(ZV_BANKING *banking, ZV_USER *user) {
  if (banking == nullptr || user == nullptr)
    return VELK_ERROR_INVALID;
  if (banking->initCount == 0)
    return VELK_ERROR_NOT_OPEN;
  if (ZV_User_GetUniqueId(user) == 0) {
    uint32_t id = zv::nextCounter(banking, "lastUserId");
    if (id == 0)
      return VELK_ERROR_GENERIC;
    ZV_User_SetUniqueId(user, id);
  } else {
    int rv = zv::raiseCounter(banking, "lastUserId", ZV_User_GetUniqueId(user));
    if (rv < 0)
      return rv;
  }
  return zv::withLockedFile(zv::homeFile(banking, userFileName), true, [&](VELK_DB_NODE *tree) {
    VELK_DB_NODE *group = zv::storedGroup(tree, userGroup, ZV_User_GetUniqueId(user));
    if (group != nullptr)
      VELK_DB_ClearGroup(group, nullptr);
    else
      group = VELK_DB_GetGroup(tree, VELK_DB_FLAGS_CREATE_GROUP, userGroup);
    return group ? ZV_User_toDb(user, group) : VELK_ERROR_GENERIC;
  });
}

int ZV_Banking_DeleteUser(ZV_BANKING *banking, uint32_t uniqueId) {
  if (banking == nullptr)
    return VELK_ERROR_INVALID;
  if (banking->initCount == 0)
    return VELK_ERROR_NOT_OPEN;
  return zv::withLockedFile(zv::homeFile(banking, userFileName), true, [&](VELK_DB_NODE *tree) {
    VELK_DB_NODE *group = zv::storedGroup(tree, userGroup, uniqueId);
    if (group == nullptr)
      return VELK_ERROR_NOT_FOUND;
    VELK_DB_Group_free(group);
    return 0;
  });
}
