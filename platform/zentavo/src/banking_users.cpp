// The user file shared by every application name: banking users, read and written under
// the file's lock like the account file.
#include "record_file.h"

#include <zentavo/holders.h>

namespace {

const auto kUsers = ZV_RECORD_FILE(ZV_USER, zv::UserListPtr, ZV_User, "users.conf", "user", "lastUserId",
                                   "Malformed user in the user file");

}  // namespace

int ZV_Banking_GetUserList(const ZV_BANKING *banking, ZV_USER_LIST **list) { return kUsers.readAll(banking, list); }

int ZV_Banking_GetUserByUniqueId(const ZV_BANKING *banking, uint32_t uniqueId, ZV_USER **user) {
  return kUsers.readOne(banking, uniqueId, user);
}

int ZV_Banking_AddUser(ZV_BANKING *banking, ZV_USER *user) { return kUsers.store(banking, user); }

int ZV_Banking_DeleteUser(ZV_BANKING *banking, uint32_t uniqueId) { return kUsers.erase(banking, uniqueId); }
