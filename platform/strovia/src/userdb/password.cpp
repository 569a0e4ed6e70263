// Password hashes: PBKDF2 with SHA-256, a random salt per password and many rounds, kept
// as "pbkdf2-sha256$<rounds>$<salt hex>$<hash hex>". The clear text is never stored.
#include "logdomain.h"
#include "userdb/userdb_internal.h"

#include <velkano/error.h>
#include <velkano/logger.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const char kScheme[] = "pbkdf2-sha256";
// Applies to new hashes only. Verification takes the count from the stored text, so changing this
// leaves existing hashes usable.
const int kRounds = 600000;
const size_t kSaltBytes = 16;
// Verification derives this many bytes too, so changing it makes hashes already stored fail the
// length check.
const size_t kHashBytes = 32;
// A stored hash naming more rounds than this is refused rather than run.
const long kMaxRounds = 10000000;

std::string toHex(const std::vector<unsigned char> &bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : bytes) {
    // High half first, so byte 0x3f becomes "3f".
    hex += digits[byte >> 4];
    hex += digits[byte & 15];
  }
  return hex;
}

// Takes lower-case digits only, the form toHex writes. On a bad digit, bytes keeps what was read
// before it.
bool fromHex(const std::string &hex, std::vector<unsigned char> &bytes) {
  if (hex.empty() || hex.size() % 2)
    return false;
  bytes.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    int value = 0;
    for (char c : hex.substr(i, 2)) {
      int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (digit < 0)
        return false;
      value = value * 16 + digit;
    }
    bytes.push_back(static_cast<unsigned char>(value));
  }
  return true;
}

bool derive(const char *clearText, const std::vector<unsigned char> &salt, int rounds,
            std::vector<unsigned char> &hash) {
  // Sizes the output itself, so callers may pass an empty vector.
  hash.assign(kHashBytes, 0);
  return PKCS5_PBKDF2_HMAC(clearText, static_cast<int>(std::strlen(clearText)), salt.data(),
                           static_cast<int>(salt.size()), rounds, EVP_sha256(), static_cast<int>(hash.size()),
                           hash.data()) == 1;
}

}  // namespace

int STV_UserDb_SetHashedPassword(STV_USER *user, const char *clearText) {
  if (!user || !clearText)
    return VELK_ERROR_INVALID;
  std::vector<unsigned char> salt(kSaltBytes);
  std::vector<unsigned char> hash;
  // The user's fields are set only after both steps succeed, so a failure leaves the previous hash
  // in place.
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1 || !derive(clearText, salt, kRounds, hash)) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "Cannot hash password");
    return VELK_ERROR_GENERIC;
  }
  // With the constants above this gives "pbkdf2-sha256$600000$", 32 hex digits of salt, "$" and 64
  // hex digits of hash.
  user->passwordHash = std::string(kScheme) + "$" + std::to_string(kRounds) + "$" + toHex(salt) + "$" + toHex(hash);
  user->hasPasswordHash = true;
  OPENSSL_cleanse(hash.data(), hash.size());
  return 0;
}

// Returns 1 on a match, 0 on a mismatch or when no hash is set, and an error code otherwise.
// Callers must compare with 1, since error codes are nonzero too.
int STV_UserDb_VerifyPassword(const STV_USER *user, const char *clearText) {
  if (!user || !clearText)
    return VELK_ERROR_INVALID;
  if (!user->hasPasswordHash)
    return 0;
  const std::string &stored = user->passwordHash;
  size_t first = stored.find('$');
  // If the first search found nothing, npos + 1 wraps to 0 and this search is harmless; the check
  // below covers all three results.
  size_t second = stored.find('$', first + 1);
  size_t third = stored.find('$', second + 1);
  if (first == std::string::npos || second == std::string::npos || third == std::string::npos ||
      stored.compare(0, first, kScheme) != 0)
    return VELK_ERROR_BAD_DATA;
  std::string roundsText = stored.substr(first + 1, second - first - 1);
  char *end = nullptr;
  long rounds = std::strtol(roundsText.c_str(), &end, 10);
  std::vector<unsigned char> salt, expected, hash;
  // *end catches trailing characters such as "600000x", and an overflowing number becomes LONG_MAX
  // and exceeds kMaxRounds. That limit also keeps the later cast to int lossless. A fourth '$'
  // ends up in the hash part, where fromHex refuses it.
  if (roundsText.empty() || *end || rounds < 1 || rounds > kMaxRounds ||
      !fromHex(stored.substr(second + 1, third - second - 1), salt) || !fromHex(stored.substr(third + 1), expected))
    return VELK_ERROR_BAD_DATA;
  // The lengths must agree before the comparison, which reads hash.size() bytes from both buffers.
  if (!derive(clearText, salt, static_cast<int>(rounds), hash) || hash.size() != expected.size())
    return VELK_ERROR_GENERIC;
  // CRYPTO_memcmp takes the same time wherever the bytes differ, so timing does not show how much
  // matched.
  return CRYPTO_memcmp(hash.data(), expected.data(), hash.size()) == 0 ? 1 : 0;
}
