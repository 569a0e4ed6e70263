// Layout of users, groups and their lists.
#ifndef STROVIA_USERDB_INTERNAL_H
#define STROVIA_USERDB_INTERNAL_H

#include "ownedlist.h"

#include <strovia/userdb.h>

#include <velkano/date.h>

#include <cstdint>
#include <memory>
#include <string>
#include <velkano/holders.h>

namespace stv {
inline velk::DatePtr noDate() { return velk::DatePtr(nullptr); }
inline velk::DatePtr copyDate(const VELK_DATE *date) {
  return velk::DatePtr(date ? VELK_Date_dup(date) : nullptr);
}
}  // namespace stv

// The accessors of users and groups, one line each; each ignores a NULL object (a getter then
// gives 0 or NULL).
// T Prefix_GetName(const Type *) and void Prefix_SetName(Type *, T) of the plain member key.
#define STV_DEFINE_FIELD_ACCESSORS(Prefix, Type, Name, T, key) \
  T Prefix##_Get##Name(const Type *o) { return o ? o->key : T{}; } \
  void Prefix##_Set##Name(Type *o, T value) {                  \
    if (o)                                                     \
      o->key = value;                                          \
  }
// Prefix_GetName → the date member key (NULL when unset); Prefix_SetName stores a copy.
#define STV_DEFINE_DATE_ACCESSORS(Prefix, Type, Name, key)                                  \
  const VELK_DATE *Prefix##_Get##Name(const Type *o) { return o ? o->key.get() : nullptr; } \
  void Prefix##_Set##Name(Type *o, const VELK_DATE *date) {                                 \
    if (o)                                                                                  \
      o->key = stv::copyDate(date);                                                         \
  }
// Prefix_GetName → the name (NULL when unset); Prefix_SetName sets it (NULL unsets it).
#define STV_DEFINE_NAME_ACCESSORS(Prefix, Type, Name)                                           \
  const char *Prefix##_Get##Name(const Type *o) { return o && o->hasName ? o->name.c_str() : nullptr; } \
  void Prefix##_Set##Name(Type *o, const char *name) {                                          \
    if (!o)                                                                                     \
      return;                                                                                   \
    o->hasName = name != nullptr;                                                               \
    o->name = name ? name : "";                                                                 \
  }
// Prefix_GetPermissions and Prefix_AddPermissions, which sets the bits of mask.
#define STV_DEFINE_PERMISSIONS(Prefix, Type)                                       \
  uint32_t Prefix##_GetPermissions(const Type *o) { return o ? o->permissions : 0; } \
  void Prefix##_AddPermissions(Type *o, uint32_t mask) {                           \
    if (o)                                                                         \
      o->permissions |= mask;                                                      \
  }

struct STV_USER : stv::ListLink<STV_USER> {
  uint32_t id = 0;
  bool hasName = false;
  std::string name;
  bool hasPasswordHash = false;
  std::string passwordHash;
  int maxBadLogins = 0;
  uint32_t primaryGroupId = 0;
  uint32_t secondaryGroupId = 0;
  uint32_t tertiaryGroupId = 0;
  velk::DatePtr creationDate = stv::noDate();
  velk::DatePtr validFrom = stv::noDate();
  velk::DatePtr validUntil = stv::noDate();
  uint32_t permissions = 0;
};

struct STV_USER_LIST {
  stv::OwnedList<STV_USER> users;
};

struct STV_GROUP : stv::ListLink<STV_GROUP> {
  uint32_t id = 0;
  bool hasName = false;
  std::string name;
  uint32_t permissions = 0;
};

struct STV_GROUP_LIST {
  stv::OwnedList<STV_GROUP> groups;
};

#endif
