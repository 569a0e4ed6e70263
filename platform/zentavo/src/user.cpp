// Banking users and their lists; stored form used by the user file of the handle.
#include <zentavo/user.h>

#include "common.h"
#include "owning_chain.h"

#include <velkano/error.h>

#include <memory>

// Holds a banking user as a numeric id, a set of texts generated from one field list, and an
// optional configuration subtree for the provider. The field list drives members, copying,
// accessors and both storage directions, so a text added there takes part in all of them. Users in
// a list are chained through their own next pointer, hence a user belongs to one list at most.
struct ZV_USER {
  uint32_t uniqueId = 0;
#define ZV_USER_MEMBER(Name, key) std::string key;
  ZV_USER_TEXT_FIELDS(ZV_USER_MEMBER)
#undef ZV_USER_MEMBER
  velk::DbNodePtr providerData;
  ZV_USER *next = nullptr;  // set while in a list
};

// The chain is given the user's free function, by which it disposes of the users it owns.
struct ZV_USER_LIST {
  zv::OwningChain<ZV_USER, ZV_User_free> entries;
};

namespace {
// Names the subtree both when it is created and when it is stored; writing and reading must agree
// on it.
const char *providerDataGroup = "providerData";
}

ZV_USER *ZV_User_new(void) {
  return new ZV_USER;
}

void ZV_User_free(ZV_USER *user) {
  delete user;
}

// The copy gets its own duplicate of the provider's subtree, and its next pointer stays null: it
// is in no list, whatever the original is in.
ZV_USER *ZV_User_dup(const ZV_USER *user) {
  if (user == nullptr)
    return nullptr;
  auto copy = std::make_unique<ZV_USER>();
  copy->uniqueId = user->uniqueId;
#define ZV_COPY_USER_TEXT(Name, key) copy->key = user->key;
  ZV_USER_TEXT_FIELDS(ZV_COPY_USER_TEXT)
#undef ZV_COPY_USER_TEXT
  if (user->providerData)
    copy->providerData.reset(VELK_DB_Group_dup(user->providerData.get()));
  return copy.release();
}

ZV_DEFINE_FIELD_ACCESSORS(ZV_User, ZV_USER, UniqueId, uint32_t, uniqueId)

#define ZV_DEFINE_USER_TEXT(Name, key) ZV_DEFINE_TEXT_ACCESSORS(ZV_User, ZV_USER, Name, key)
ZV_USER_TEXT_FIELDS(ZV_DEFINE_USER_TEXT)
#undef ZV_DEFINE_USER_TEXT

VELK_DB_NODE *ZV_User_GetProviderData(ZV_USER *user) {
  if (user == nullptr)
    return nullptr;
  // Created on first request, so asking for the data changes the user. The subtree remains the
  // user's property.
  if (!user->providerData)
    user->providerData.reset(VELK_DB_Group_new(providerDataGroup));
  return user->providerData.get();
}

int ZV_User_toDb(const ZV_USER *user, VELK_DB_NODE *group) {
  if (user == nullptr || group == nullptr)
    return VELK_ERROR_INVALID;
  // Written even when it is 0, because reading takes a group without this variable for no user at
  // all.
  int rv = VELK_DB_SetIntValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, "uniqueId", int(user->uniqueId));
#define ZV_PUT_USER_TEXT(Name, key) \
  if (rv == 0)                      \
    rv = zv::putText(group, #key, user->key);
  ZV_USER_TEXT_FIELDS(ZV_PUT_USER_TEXT)
#undef ZV_PUT_USER_TEXT
  if (rv == 0 && user->providerData) {
    VELK_DB_NODE *sub = VELK_DB_GetGroup(group, VELK_DB_FLAGS_CREATE_GROUP, providerDataGroup);
    // Only a failure to get the subgroup is reported as a generic error; otherwise the result of
    // adding the children decides.
    rv = sub ? VELK_DB_AddGroupChildren(sub, user->providerData.get()) : VELK_ERROR_GENERIC;
  }
  return rv;
}

ZV_USER *ZV_User_fromDb(VELK_DB_NODE *group) {
  if (group == nullptr || !VELK_DB_VariableExists(group, "uniqueId"))
    return nullptr;
  auto user = std::make_unique<ZV_USER>();
  user->uniqueId = uint32_t(VELK_DB_GetIntValue(group, "uniqueId", 0, 0));
#define ZV_GET_USER_TEXT(Name, key) user->key = zv::getText(group, #key);
  ZV_USER_TEXT_FIELDS(ZV_GET_USER_TEXT)
#undef ZV_GET_USER_TEXT
  VELK_DB_NODE *data = VELK_DB_GetGroup(group, VELK_DB_FLAGS_PATHMUSTEXIST, providerDataGroup);
  // Duplicated so that the user does not depend on the lifetime of the group it was read from.
  if (data != nullptr)
    user->providerData.reset(VELK_DB_Group_dup(data));
  return user.release();
}

ZV_DEFINE_CHAIN_LIST(ZV_User, ZV_USER, ZV_USER_LIST)

ZV_DEFINE_CHAIN_LOOKUP(ZV_User, ZV_USER, ZV_USER_LIST, UniqueId, uint32_t, uniqueId)
