#pragma once
// The key object behind VELK_CRYPT_KEY, for the library's own signature checks, and the
// holders of the OpenSSL objects that keys, signatures and digests use.
#include <openssl/evp.h>

#include <cstdint>

#include <velkano/holders.h>

namespace velk {

using EvpMdPtr = Owned<EVP_MD, EVP_MD_free>;
using EvpMdCtxPtr = Owned<EVP_MD_CTX, EVP_MD_CTX_free>;
using EvpPkeyPtr = Owned<EVP_PKEY, EVP_PKEY_free>;
using EvpPkeyCtxPtr = Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free>;

}  // namespace velk

struct VELK_CRYPT_KEY {
  velk::EvpPkeyPtr pkey;
  uint32_t flags = 0;
};
