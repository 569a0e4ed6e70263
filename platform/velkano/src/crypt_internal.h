#pragma once
// The key object behind VELK_CRYPT_KEY, for the library's own signature checks.
#include <openssl/evp.h>

#include <cstdint>

#include <velkano/holders.h>

struct VELK_CRYPT_KEY {
  velk::Owned<EVP_PKEY, EVP_PKEY_free> pkey;
  uint32_t flags = 0;
};
