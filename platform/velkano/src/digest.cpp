/*
 * Computes RIPEMD-160 and SHA-256 digests through OpenSSL's EVP interface. A constructor function
 * fetches the algorithm and creates a context, or returns nullptr. The caller then runs Begin,
 * Update as often as needed, and End, after which the digest can be read from the object. Another
 * Begin starts a new digest on the same object, so copy the bytes out before that or before
 * freeing it.
 */
#include <velkano/digest.h>
#include <velkano/error.h>
#include <velkano/init.h>

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <array>
#include <memory>
#include <mutex>
#include <string>

#include "crypt_internal.h"

struct VELK_MDIGEST {
  velk::EvpMdPtr algorithm;
  velk::EvpMdCtxPtr context;
  std::array<uint8_t, EVP_MAX_MD_SIZE> digest{};
  unsigned int digestSize = 0;
};

namespace {

// Some OpenSSL 3 builds offer RIPEMD-160 only through the "legacy" provider; it is loaded
// once (with the default provider kept available) when the plain fetch fails.
EVP_MD *fetchAlgorithm(const char *name) {
  EVP_MD *md = EVP_MD_fetch(nullptr, name, nullptr);
  if (md) return md;
  static std::once_flag providersLoaded;
  std::call_once(providersLoaded, [] {
    // Loading any provider explicitly stops OpenSSL from loading the default one by itself, so
    // without this line the legacy load could take SHA-256 away.
    OSSL_PROVIDER_load(nullptr, "default");
    OSSL_PROVIDER_load(nullptr, "legacy");
  });
  return EVP_MD_fetch(nullptr, name, nullptr);
}

VELK_MDIGEST *newDigest(const char *opensslName) {
  EVP_MD *md = fetchAlgorithm(opensslName);
  if (!md) return nullptr;
  auto result = std::make_unique<VELK_MDIGEST>();
  result->algorithm.reset(md);
  result->context.reset(EVP_MD_CTX_new());
  if (!result->context) return nullptr;
  // Set here already, so the size can be asked for before End.
  result->digestSize = static_cast<unsigned int>(EVP_MD_get_size(md));
  return result.release();
}

}  // namespace

VELK_MDIGEST *VELK_MDigest_Rmd160_new(void) { return newDigest("RIPEMD160"); }

VELK_MDIGEST *VELK_MDigest_Sha256_new(void) { return newDigest("SHA256"); }

void VELK_MDigest_free(VELK_MDIGEST *md) { delete md; }

int VELK_MDigest_Begin(VELK_MDIGEST *md) {
  VELK_ASSERT(md);
  // Clears the previous result, so the digest pointer shows zeros until End succeeds.
  md->digest.fill(0);
  return EVP_DigestInit_ex(md->context.get(), md->algorithm.get(), nullptr) == 1 ? 0 : VELK_ERROR_GENERIC;
}

int VELK_MDigest_Update(VELK_MDIGEST *md, const uint8_t *bytes, uint32_t len) {
  VELK_ASSERT(md);
  if (!bytes && len) return VELK_ERROR_INVALID;
  return EVP_DigestUpdate(md->context.get(), bytes, len) == 1 ? 0 : VELK_ERROR_GENERIC;
}

int VELK_MDigest_End(VELK_MDIGEST *md) {
  VELK_ASSERT(md);
  unsigned int size = 0;
  if (EVP_DigestFinal_ex(md->context.get(), md->digest.data(), &size) != 1) return VELK_ERROR_GENERIC;
  md->digestSize = size;
  return 0;
}

const uint8_t *VELK_MDigest_GetDigestPtr(const VELK_MDIGEST *md) {
  VELK_ASSERT(md);
  return md->digest.data();
}

unsigned int VELK_MDigest_GetDigestSize(const VELK_MDIGEST *md) {
  VELK_ASSERT(md);
  return md->digestSize;
}

