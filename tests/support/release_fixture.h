#pragma once
// Signing keys, release folders and signed, compressed release archives for the tests of
// the release update. Keys are made fresh by each test run; none is kept anywhere.
#include <string>

typedef struct VELK_CRYPT_KEY VELK_CRYPT_KEY;

namespace testsupport {

// A throw-away RSA key: the private half in a PEM file, the public half in hex.
struct TestKey {
  std::string pemPath;
  std::string modulusHex;
  std::string exponentHex;
  // A new public key object of the public half (the caller frees it).
  VELK_CRYPT_KEY *publicKey() const;
};
TestKey makeTestKey(const std::string &pemPath, int bits = 2048);

struct ReleaseIdentity {
  std::string name = "brindor";
  std::string system = "linux";
  std::string architecture = "x86_64";
  int major = 1, minor = 0, patch = 0, build = 1, maturity = 0;
  std::string url;  // omitted from the description when empty
  // "major.minor.patch.build-maturity"
  std::string versionText() const;
  // The description in configuration-tree text (version.conf and release info).
  std::string description() const;
};

// The first release's identity with another build number and maturity level.
ReleaseIdentity releaseOf(int build, int maturity);

// Makes folder with a release's files (version.conf, a program, a nested file) and its
// digest list checksums.rmd.
void writeReleaseFolder(const std::string &folder, const ReleaseIdentity &id);
// Packs every entry below folder into a signed archive at sarPath → 0 or negative.
int packFolder(const std::string &folder, const std::string &sarPath, const std::string &pemPath,
               const std::string &signer = "MARROWGATE");
// gzip-compresses a file.
void gzipFile(const std::string &input, const std::string &output);

}  // namespace testsupport
