#pragma once
// Users and groups kept in a database extended as user database.
#include <cstdint>

typedef struct STV_DB STV_DB;
typedef struct STV_USER STV_USER;
typedef STV_USER STV_User;
typedef struct STV_USER_LIST STV_USER_LIST;
typedef struct STV_GROUP STV_GROUP;
typedef STV_GROUP STV_Group;
typedef struct STV_GROUP_LIST STV_GROUP_LIST;
typedef struct VELK_DATE VELK_DATE;

// Permission bits of users and groups.
#define STV_PERMISSION_READ 0x00000001u
#define STV_PERMISSION_MODIFY 0x00000002u
#define STV_PERMISSION_ADD 0x00000004u
#define STV_PERMISSION_DELETE 0x00000008u
#define STV_PERMISSION_OPEN 0x00000010u
#define STV_PERMISSION_UNDO 0x80000000u
#define STV_PERMISSION_ALL 0x8000001fu

// Gives the handle users and groups; call before STV_DB_Create or STV_DB_Open.
int STV_UserDb_Extend(STV_DB *db);
// 1 when the open database is a user database (holds users and groups), 0 when it is not,
// negative when it is not open.
int STV_UserDb_IsUserDb(STV_DB *db);
// Store a new user or group inside an edit; the database assigns the id and sets it.
int STV_UserDb_AddUser(STV_DB *db, STV_USER *user);
int STV_UserDb_AddGroup(STV_DB *db, STV_GROUP *group);
// Group of that name (ignoring case) or NULL; the caller frees it.
STV_GROUP *STV_UserDb_ReadGroupByName(STV_DB *db, const char *name);
// Groups or users matching a query text over their fields (NULL: all), in id order; a new
// list (possibly empty) or NULL on failure.
STV_GROUP_LIST *STV_UserDb_ReadGroupsWithExpr(STV_DB *db, const char *expr);
STV_USER_LIST *STV_UserDb_ReadUsersWithExpr(STV_DB *db, const char *expr);
// Stores a salted PBKDF2-SHA256 hash of clearText in the user; never the text itself.
int STV_UserDb_SetHashedPassword(STV_USER *user, const char *clearText);
// 1 when clearText matches the user's stored hash, 0 when not, negative on failure.
int STV_UserDb_VerifyPassword(const STV_USER *user, const char *clearText);

STV_USER *STV_User_new(void);
void STV_User_free(STV_USER *user);
uint32_t STV_User_GetUserId(const STV_USER *user);
const char *STV_User_GetUserName(const STV_USER *user);
void STV_User_SetUserName(STV_USER *user, const char *name);
// The stored hash text ("pbkdf2-sha256$iterations$salt$hash"), or NULL.
const char *STV_User_GetPasswordHash(const STV_USER *user);
int STV_User_GetMaxBadLogins(const STV_USER *user);
void STV_User_SetMaxBadLogins(STV_USER *user, int count);
uint32_t STV_User_GetPrimaryGroupId(const STV_USER *user);
void STV_User_SetPrimaryGroupId(STV_USER *user, uint32_t groupId);
uint32_t STV_User_GetSecondaryGroupId(const STV_USER *user);
void STV_User_SetSecondaryGroupId(STV_USER *user, uint32_t groupId);
uint32_t STV_User_GetTertiaryGroupId(const STV_USER *user);
void STV_User_SetTertiaryGroupId(STV_USER *user, uint32_t groupId);
// Dates are copied in; getters return the user's own date or NULL.
const VELK_DATE *STV_User_GetCreationDate(const STV_USER *user);
void STV_User_SetCreationDate(STV_USER *user, const VELK_DATE *date);
const VELK_DATE *STV_User_GetValidFrom(const STV_USER *user);
void STV_User_SetValidFrom(STV_USER *user, const VELK_DATE *date);
const VELK_DATE *STV_User_GetValidUntil(const STV_USER *user);
void STV_User_SetValidUntil(STV_USER *user, const VELK_DATE *date);
uint32_t STV_User_GetPermissions(const STV_USER *user);
void STV_User_AddPermissions(STV_USER *user, uint32_t mask);

STV_USER *STV_User_List_First(const STV_USER_LIST *list);
STV_USER *STV_User_List_Next(const STV_USER *user);
int STV_User_List_GetCount(const STV_USER_LIST *list);
void STV_User_List_free(STV_USER_LIST *list);

STV_GROUP *STV_Group_new(void);
void STV_Group_free(STV_GROUP *group);
uint32_t STV_Group_GetGroupId(const STV_GROUP *group);
const char *STV_Group_GetGroupName(const STV_GROUP *group);
void STV_Group_SetGroupName(STV_GROUP *group, const char *name);
uint32_t STV_Group_GetPermissions(const STV_GROUP *group);
void STV_Group_AddPermissions(STV_GROUP *group, uint32_t mask);

STV_GROUP *STV_Group_List_First(const STV_GROUP_LIST *list);
STV_GROUP *STV_Group_List_Next(const STV_GROUP *group);
int STV_Group_List_GetCount(const STV_GROUP_LIST *list);
STV_GROUP *STV_Group_List_GetByGroupId(const STV_GROUP_LIST *list, uint32_t groupId);
void STV_Group_List_free(STV_GROUP_LIST *list);
