/*
 * Implements the calls on users and user lists, mostly through accessors generated by the shared
 * macros. The password hash can only be read here; STV_UserDb_SetHashedPassword fills it in.
 */
#include "userdb/userdb_internal.h"

using UserList = stv::OwnedList<STV_USER>;

STV_USER *STV_User_new(void) { return new STV_USER(); }
void STV_User_free(STV_USER *user) { delete user; }

uint32_t STV_User_GetUserId(const STV_USER *user) { return user ? user->id : 0; }
STV_DEFINE_NAME_ACCESSORS(STV_User, STV_USER, UserName)
const char *STV_User_GetPasswordHash(const STV_USER *user) {
  // Points into the user's own string, so it must not be used after the hash is set again or the
  // user is freed.
  return user && user->hasPasswordHash ? user->passwordHash.c_str() : nullptr;
}
// The numeric getters return 0 both for a null user and for a field never set.
STV_DEFINE_FIELD_ACCESSORS(STV_User, STV_USER, MaxBadLogins, int, maxBadLogins)
STV_DEFINE_FIELD_ACCESSORS(STV_User, STV_USER, PrimaryGroupId, uint32_t, primaryGroupId)
STV_DEFINE_FIELD_ACCESSORS(STV_User, STV_USER, SecondaryGroupId, uint32_t, secondaryGroupId)
STV_DEFINE_FIELD_ACCESSORS(STV_User, STV_USER, TertiaryGroupId, uint32_t, tertiaryGroupId)
STV_DEFINE_DATE_ACCESSORS(STV_User, STV_USER, CreationDate, creationDate)
STV_DEFINE_DATE_ACCESSORS(STV_User, STV_USER, ValidFrom, validFrom)
STV_DEFINE_DATE_ACCESSORS(STV_User, STV_USER, ValidUntil, validUntil)
STV_DEFINE_PERMISSIONS(STV_User, STV_USER)

STV_USER *STV_User_List_First(const STV_USER_LIST *list) { return list ? list->users.first() : nullptr; }
// Needs only the user, because the link to the next one is part of the user object.
STV_USER *STV_User_List_Next(const STV_USER *user) { return UserList::next(user); }
int STV_User_List_GetCount(const STV_USER_LIST *list) { return list ? list->users.count() : 0; }
void STV_User_List_free(STV_USER_LIST *list) { delete list; }
