#include "userdb/userdb_internal.h"

using List = stv::OwnedList<STV_USER>;

STV_USER *STV_User_new(void) { return new STV_USER(); }
void STV_User_free(STV_USER *user) { delete user; }

uint32_t STV_User_GetUserId(const STV_USER *user) { return user ? user->id : 0; }
const char *STV_User_GetUserName(const STV_USER *user) {
  return user && user->hasName ? user->name.c_str() : nullptr;
}
void STV_User_SetUserName(STV_USER *user, const char *name) {
  if (!user)
    return;
  user->hasName = name != nullptr;
  user->name = name ? name : "";
}
const char *STV_User_GetPasswordHash(const STV_USER *user) {
  return user && user->hasPasswordHash ? user->passwordHash.c_str() : nullptr;
}
int STV_User_GetMaxBadLogins(const STV_USER *user) { return user ? user->maxBadLogins : 0; }
void STV_User_SetMaxBadLogins(STV_USER *user, int count) {
  if (user)
    user->maxBadLogins = count;
}
uint32_t STV_User_GetPrimaryGroupId(const STV_USER *user) { return user ? user->primaryGroupId : 0; }
void STV_User_SetPrimaryGroupId(STV_USER *user, uint32_t groupId) {
  if (user)
    user->primaryGroupId = groupId;
}
uint32_t STV_User_GetSecondaryGroupId(const STV_USER *user) { return user ? user->secondaryGroupId : 0; }
void STV_User_SetSecondaryGroupId(STV_USER *user, uint32_t groupId) {
  if (user)
    user->secondaryGroupId = groupId;
}
uint32_t STV_User_GetTertiaryGroupId(const STV_USER *user) { return user ? user->tertiaryGroupId : 0; }
void STV_User_SetTertiaryGroupId(STV_USER *user, uint32_t groupId) {
  if (user)
    user->tertiaryGroupId = groupId;
}
const VELK_DATE *STV_User_GetCreationDate(const STV_USER *user) { return user ? user->creationDate.get() : nullptr; }
void STV_User_SetCreationDate(STV_USER *user, const VELK_DATE *date) {
  if (user)
    user->creationDate = stv::copyDate(date);
}
const VELK_DATE *STV_User_GetValidFrom(const STV_USER *user) { return user ? user->validFrom.get() : nullptr; }
void STV_User_SetValidFrom(STV_USER *user, const VELK_DATE *date) {
  if (user)
    user->validFrom = stv::copyDate(date);
}
const VELK_DATE *STV_User_GetValidUntil(const STV_USER *user) { return user ? user->validUntil.get() : nullptr; }
void STV_User_SetValidUntil(STV_USER *user, const VELK_DATE *date) {
  if (user)
    user->validUntil = stv::copyDate(date);
}
uint32_t STV_User_GetPermissions(const STV_USER *user) { return user ? user->permissions : 0; }
void STV_User_AddPermissions(STV_USER *user, uint32_t mask) {
  if (user)
    user->permissions |= mask;
}

STV_USER *STV_User_List_First(const STV_USER_LIST *list) { return list ? list->users.first() : nullptr; }
STV_USER *STV_User_List_Next(const STV_USER *user) { return List::next(user); }
int STV_User_List_GetCount(const STV_USER_LIST *list) { return list ? list->users.count() : 0; }
void STV_User_List_free(STV_USER_LIST *list) { delete list; }
