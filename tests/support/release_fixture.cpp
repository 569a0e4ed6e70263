/*
 * Builds what the release update tests need: a key pair, a folder laid out like a release, and
 * archives made from it. A ReleaseIdentity supplies the version that goes into the description,
 * the program and the README. Key creation, signing and compression are passed on to relpack,
 * while the digest list and the public key object come from the velkano library. A folder has to
 * be written before it can be packed, and the key's PEM file must exist by then.
 */
#include "release_fixture.h"

#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include <velkano/crypt.h>
#include <velkano/digest.h>
#include <velkano/sar.h>

#include "relpack.h"
#include "testsupport.h"

namespace fs = std::filesystem;

namespace testsupport {

namespace {

// Two digits make one byte, so "010001" gives 01 00 01. A single digit left at the end is ignored.
std::vector<uint8_t> bytesOfHex(const std::string &hex) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

}  // namespace

VELK_CRYPT_KEY *TestKey::publicKey() const {
  // The first argument is the modulus length in bytes: 512 hex digits make it 256.
  std::vector<uint8_t> n = bytesOfHex(modulusHex), e = bytesOfHex(exponentHex);
  VELK_CRYPT_KEY *key = VELK_Crypt_KeyRsa_fromModExp(n.size(), n.data(), n.size(), e.data(), e.size());
  if (key) VELK_Crypt_KeyRsa_AddFlags(key, VELK_CRYPT_KEYRSA_FLAGS_ISPUBLIC);
  return key;
}

// relpack writes the private half to pemPath and fills in the two hex fields.
TestKey makeTestKey(const std::string &pemPath, int bits) {
  TestKey key;
  key.pemPath = pemPath;
  relpack::makeSigningKey(pemPath, bits, key.modulusHex, key.exponentHex);
  return key;
}

std::string ReleaseIdentity::versionText() const {
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch) + "." +
         std::to_string(build) + "-" + std::to_string(maturity);
}

std::string ReleaseIdentity::description() const {
  std::string text = "name = \"" + name + "\"\nsystem = \"" + system + "\"\narchitecture = \"" + architecture +
                     "\"\nversionMajor = " + std::to_string(major) + "\nversionMinor = " + std::to_string(minor) +
                     "\nversionPatchLevel = " + std::to_string(patch) + "\nversionBuild = " + std::to_string(build) +
                     "\nmaturityLevel = " + std::to_string(maturity) + "\n";
  if (!url.empty()) text += "url = \"" + url + "\"\n";
  return text;
}

void writeReleaseFolder(const std::string &folder, const ReleaseIdentity &id) {
  fs::create_directories(folder + "/bin");
  fs::create_directories(folder + "/share/doc");
  writeFile(folder + "/version.conf", id.description());
  writeFile(folder + "/bin/brindor", "#!/bin/sh\necho " + id.versionText() + "\n");
  // writeFile creates a plain file, so the script needs its execute permission set separately.
  chmod((folder + "/bin/brindor").c_str(), 0700);
  writeFile(folder + "/share/doc/README", "release " + id.versionText() + "\n");
  // The list is made last, since it must hold the digests of the finished files; a file changed
  // afterwards no longer matches it.
  VELK_MDIGEST *md = VELK_MDigest_Rmd160_new();
  VELK_MDigest_WriteFileTreeList(md, folder.c_str(), "checksums.rmd");
  VELK_MDigest_free(md);
}

int packFolder(const std::string &folder, const std::string &sarPath, const std::string &pemPath,
               const std::string &signer) {
  return relpack::packFolder(folder, sarPath, pemPath, signer);
}

void gzipFile(const std::string &input, const std::string &output) { relpack::gzipFile(input, output); }

ReleaseIdentity releaseOf(int build, int maturity) {
  ReleaseIdentity id;
  id.build = build;
  id.maturity = maturity;
  return id;
}

}  // namespace testsupport
