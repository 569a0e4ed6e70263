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
inline velk::DatePtr NoDate() { return velk::DatePtr(nullptr); }
inline velk::DatePtr CopyDate(const VELK_DATE *date) {
  return velk::DatePtr(date ? VELK_Date_dup(date) : nullptr);
}
}  // namespace stv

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
  velk::DatePtr creationDate = stv::NoDate();
  velk::DatePtr validFrom = stv::NoDate();
  velk::DatePtr validUntil = stv::NoDate();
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
