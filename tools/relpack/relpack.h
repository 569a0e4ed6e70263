#pragma once
// The release packer's work: signing keys, signed archives of release folders, gzip.
#include <string>

namespace relpack {

// makeSigningKey's answer when privateKeyPath exists already (it is never replaced).
constexpr int kKeyFileExists = -3;

// Writes a new RSA private key of bits bits to privateKeyPath (created new, mode 0600) and
// gives its public half in hex → 0, kKeyFileExists or another negative.
int makeSigningKey(const std::string &privateKeyPath, int bits, std::string &modulusHex, std::string &exponentHex);

// Packs every folder and file below folder, in path order, into a signed archive at
// archivePath signed as signer with the key in privateKeyPath → 0 or negative.
int packFolder(const std::string &folder, const std::string &archivePath, const std::string &privateKeyPath,
               const std::string &signer);

// gzip-compresses input into output → 0 or -1.
int gzipFile(const std::string &input, const std::string &output);

// The "keygen" command: makes the key of bitsText bits (4096 to 16384, in decimal digits) and
// prints its public half as the update settings "keyModulus" and "keyExponent" → exit status.
int keygenCommand(const std::string &privateKeyPath, const std::string &bitsText);

// The "pack" command: writes the digest list "checksums.rmd" into folder, packs and signs
// the folder and writes it gzip-compressed to outputPath → exit status.
int packCommand(const std::string &folder, const std::string &outputPath, const std::string &privateKeyPath,
                const std::string &signer);

}  // namespace relpack
