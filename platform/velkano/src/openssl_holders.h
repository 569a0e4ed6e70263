#pragma once
// Holders of the OpenSSL objects that keys, signatures, digests and the password store use,
// and that the release tool and the test servers share: each frees what it holds with
// OpenSSL's own _free function.
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

#include <velkano/holders.h>

namespace velk {

using BignumPtr = Owned<BIGNUM, BN_free>;
using EvpCipherCtxPtr = Owned<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>;
using EvpMdPtr = Owned<EVP_MD, EVP_MD_free>;
using EvpMdCtxPtr = Owned<EVP_MD_CTX, EVP_MD_CTX_free>;
using EvpPkeyPtr = Owned<EVP_PKEY, EVP_PKEY_free>;
using EvpPkeyCtxPtr = Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free>;
using OsslParamBldPtr = Owned<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>;
using OsslParamsPtr = Owned<OSSL_PARAM, OSSL_PARAM_free>;

}  // namespace velk
