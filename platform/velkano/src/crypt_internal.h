#pragma once
// The key object behind VELK_CRYPT_KEY, for the library's own signature checks.
#include <openssl/evp.h>

#include <cstdint>

#include "openssl_holders.h"

struct VELK_CRYPT_KEY {
  velk::EvpPkeyPtr pkey;
  uint32_t flags = 0;
};
