#pragma once
// What the provider keeps per user between sessions, in the layer's folder: the customer
// system id, the bank and user parameter data with their versions, and the TAN methods the
// bank allows the user. Never a PIN or TAN.
#include "params.h"

typedef struct ZV_BANKING ZV_BANKING;

namespace zv::fints {

struct UserCache {
  // For whom the data were read: a user whose bank or login changed starts afresh.
  std::string bankCode, userId;
  std::string systemId = "0";
  BankParams bank;
  UserParams user;
  std::vector<std::string> allowedMethods;  // security functions, empty when not told
};

// The cache file of a user: "<layer folder>/fints/user-<id>.conf".
std::string cacheFile(const ZV_BANKING *banking, uint32_t uniqueUserId);
// Reads the cache → 0 (an empty cache when there is none, or when it belongs to another bank
// code or login), negative when the file cannot be read.
int loadCache(const ZV_BANKING *banking, uint32_t uniqueUserId, const std::string &bankCode,
              const std::string &userId, UserCache *cache);
// Writes the cache (owner-only) → 0 or negative.
int saveCache(const ZV_BANKING *banking, uint32_t uniqueUserId, const UserCache &cache);

}  // namespace zv::fints
