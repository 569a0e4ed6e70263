// relpack keygen: a new RSA signing key, its public half printed as settings lines.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <velkano/holders.h>

#include "openssl_holders.h"
#include "relpack.h"

namespace {

std::string hexOf(const BIGNUM *n) {
  char *hex = BN_bn2hex(n);
  std::string text = hex ? hex : "";
  OPENSSL_free(hex);
  if (text.size() % 2) text = "0" + text;
  return text;
}

}  // namespace

namespace relpack {

int makeSigningKey(const std::string &privateKeyPath, int bits, std::string &modulusHex, std::string &exponentHex) {
  // The private key is created new and owner-only, before the key is made (which takes a
  // while); an existing file is never replaced.
  int fd = open(privateKeyPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return errno == EEXIST ? kKeyFileExists : -2;
  velk::FilePtr out(fdopen(fd, "w"));
  if (!out) {
    close(fd);
    unlink(privateKeyPath.c_str());
    return -2;
  }
  velk::EvpPkeyPtr key(EVP_RSA_gen(static_cast<unsigned>(bits)));
  if (!key) {
    out.reset();
    unlink(privateKeyPath.c_str());
    return -1;
  }
  if (PEM_write_PrivateKey(out.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1 ||
      fclose(out.release()) != 0) {
    unlink(privateKeyPath.c_str());
    return -2;
  }
  BIGNUM *n = nullptr, *e = nullptr;
  EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_RSA_N, &n);
  EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_RSA_E, &e);
  velk::BignumPtr nHolder(n), eHolder(e);
  if (!n || !e) return -1;
  modulusHex = hexOf(n);
  exponentHex = hexOf(e);
  return 0;
}

int keygenCommand(const std::string &privateKeyPath, const std::string &bitsText) {
  // The update refuses keys of fewer bits; a key of more would take hours to make and every
  // update longer to check.
  constexpr int kMinBits = 4096, kMaxBits = 16384;
  const bool digits = !bitsText.empty() && bitsText.size() <= 6 &&
                      bitsText.find_first_not_of("0123456789") == std::string::npos;
  const int bits = digits ? std::stoi(bitsText) : 0;
  if (!digits) {
    fprintf(stderr, "ERROR: -b takes a number of bits, not \"%s\"\n", bitsText.c_str());
    return 1;
  }
  if (bits < kMinBits) {
    fprintf(stderr, "ERROR: a signing key needs at least %d bits\n", kMinBits);
    return 1;
  }
  if (bits > kMaxBits) {
    fprintf(stderr, "ERROR: a signing key has at most %d bits\n", kMaxBits);
    return 1;
  }
  std::string modulus, exponent;
  int rv = makeSigningKey(privateKeyPath, bits, modulus, exponent);
  if (rv == kKeyFileExists) {
    fprintf(stderr, "ERROR: the file %s exists already; a key is never written over it\n", privateKeyPath.c_str());
    return 2;
  }
  if (rv < 0) {
    fprintf(stderr, "ERROR: could not make the key %s (%d)\n", privateKeyPath.c_str(), rv);
    return 2;
  }
  printf("keyModulus = \"%s\"\nkeyExponent = \"%s\"\n", modulus.c_str(), exponent.c_str());
  return 0;
}

}  // namespace relpack
