#pragma once
// The update client's members and the helpers its operations share.
#include <cstdint>
#include <string>
#include <vector>

#include <velkano/crypt.h>
#include <velkano/holders.h>

#include "update/br_update.h"

#define BR_UPDATE_LOGDOMAIN "be"

namespace br_update {

// Identity of a release: what its update URLs are built from and its version.
struct Identity {
  std::string name, system, architecture;  // empty where unknown
  int versionMajor = 0, versionMinor = 0, versionPatchLevel = 0, versionBuild = 0, maturityLevel = 0;
};

Identity identityOf(const BR_UPDATE_RELEASE *release);
// "%d.%d.%d.%d-%d": major, minor, patch level, build, maturity.
std::string versionText(const Identity &id);
// Negative, 0 or positive as a's version (major, minor, patch level, build) is older,
// equal or newer than b's.
int compareVersions(const Identity &a, const Identity &b);

// Reads a release description ("version.conf" form) from a file → new record or NULL
// with *rv set.
br::UpdateReleasePtr readReleaseFile(const std::string &path, int *rv);

// The answers of the update server. The entries of a release list answer (one per line or
// comma) that follow the installed version, oldest first, each read as a version (one that
// does not read is left out with a warning) → 0, VELK_ERROR_BAD_DATA for a list without
// entries, VELK_ERROR_NOT_FOUND when installed is not in it.
int newerEntriesOfList(const char *answer, size_t len, const std::string &installed,
                       std::vector<std::string> &newer);
// The release a description answer describes, its texts made printable → new record, or
// NULL when the answer cannot be read (nothing logged; the reason in why, when given).
BR_UPDATE_RELEASE *releaseOfDescription(const char *answer, uint32_t len, std::string *why = nullptr);
// Whether a release list entry reads as a version "major.minor.patch.build-maturity": five
// numbers of decimal digits, each below 2^31.
bool readsAsVersion(const std::string &entry);

// A release folder name as "current" may hold it: one folder below "program/".
bool isReleaseFolderName(const std::string &name);

// text without control characters (terminal escape sequences among them), for texts the
// update server gives that are printed or shown: C0 controls other than, with
// keepLineBreaks, line feed and TAB, DEL and the C1 controls (U+0080-U+009F) are dropped.
std::string printable(const std::string &text, bool keepLineBreaks = false);

// Decompresses a gzip or zlib file into outputPath, at most maxOut bytes → 0 or negative,
// with cause set to the system's reason when a file could not be read or written. With
// archiveOnly a stream that does not begin as a signed archive is refused at its first bytes.
int unzipFile(const char *inputPath, const char *outputPath, uint64_t maxOut, bool archiveOnly, std::string &cause);

// The translation of a text of the "brindor" domain.
const char *tr(const char *text);

}  // namespace br_update

struct BR_UPDATE {
  std::string server;
  std::string installationRoot;
  bool initialised = false;
  br_update::Identity installed;
  velk::CryptKeyPtr publicKey;
  uint64_t maxDownload = BR_UPDATE_DEFAULT_MAX_DOWNLOAD;
  uint64_t maxUnpacked = BR_UPDATE_DEFAULT_MAX_UNPACKED;
  uint32_t discoveryDeadlineMs = BR_UPDATE_DEFAULT_DISCOVERY_DEADLINE_MS;
  uint32_t archiveDeadlineMs = BR_UPDATE_DEFAULT_ARCHIVE_DEADLINE_MS;
  bool allowOlder = false;
  int acceptedMaturity = -1;  // -1: as the chosen release was described
  std::string failure;        // what the last installation refused and why
  int refCount = 1;
};
