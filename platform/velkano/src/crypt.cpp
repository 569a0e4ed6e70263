// RSA keys on OpenSSL.
#include <velkano/crypt.h>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/param_build.h>

#include "crypt_internal.h"

// Rejected arguments and failed OpenSSL calls end in nullptr, and the holders release whatever was
// built by then. The caller frees a returned key with VELK_Crypt_Key_free.
VELK_CRYPT_KEY *VELK_Crypt_KeyRsa_fromModExp(uint32_t keySizeBytes, const uint8_t *modulus,
                                             uint32_t modLen, const uint8_t *exponent,
                                             uint32_t expLen) {
  if (!modulus || !exponent || modLen == 0 || expLen == 0 || keySizeBytes == 0) return nullptr;
  // The bytes are read as an unsigned big-endian number, so leading zeros do not count: 00
  // followed by 256 bytes, the first not zero, passes the check against a keySizeBytes of 256.
  velk::BignumPtr n(BN_bin2bn(modulus, static_cast<int>(modLen), nullptr));
  velk::BignumPtr e(BN_bin2bn(exponent, static_cast<int>(expLen), nullptr));
  if (!n || !e) return nullptr;
  // The modulus must fill the key size exactly (its top byte is not zero).
  if (static_cast<uint32_t>(BN_num_bytes(n.get())) != keySizeBytes || BN_is_zero(e.get()) ||
      !BN_is_odd(e.get()))
    return nullptr;

  velk::OsslParamBldPtr bld(OSSL_PARAM_BLD_new());
  if (!bld || !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) ||
      !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, e.get()))
    return nullptr;
  // The builder copies the numbers only here, so n and e must live until this call returns.
  velk::OsslParamsPtr params(OSSL_PARAM_BLD_to_param(bld.get()));
  velk::EvpPkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1) return nullptr;
  EVP_PKEY *pkey = nullptr;
  if (EVP_PKEY_fromdata(ctx.get(), &pkey, EVP_PKEY_PUBLIC_KEY, params.get()) != 1) return nullptr;
  auto *key = new VELK_CRYPT_KEY;
  key->pkey.reset(pkey);
  return key;
}

// Bits are only ever added; a null key is ignored.
void VELK_Crypt_KeyRsa_AddFlags(VELK_CRYPT_KEY *key, uint32_t flags) {
  if (key) key->flags |= flags;
}

uint32_t VELK_Crypt_KeyRsa_GetFlags(const VELK_CRYPT_KEY *key) { return key ? key->flags : 0; }

void VELK_Crypt_Key_free(VELK_CRYPT_KEY *key) { delete key; }
