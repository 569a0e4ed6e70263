// The update client: its life, its key and the identity of the installed release.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <velkano/regular_file.h>

#include "update/br_update_p.h"

namespace br_update {

namespace {
// Holds the update client's reference count, settings and installed identity, plus the version
// helpers that discovery and installation share. BR_Update_Init follows "program/current" to a
// release folder, reads its "version.conf" and stores the result in the client. It has to succeed
// before discovery, which builds its URLs from that identity and refuses to run without it. The
// setters only store values that later downloads and installations read.
std::string textOrEmpty(const char *text) { return text ? text : ""; }
}  // namespace

// Copies the texts, so the identity outlives the release it came from. A missing text becomes an
// empty string, which the URL building later refuses.
Identity identityOf(const BR_UPDATE_RELEASE *release) {
  Identity id;
  id.name = textOrEmpty(BR_UpdateRelease_GetName(release));
  id.system = textOrEmpty(BR_UpdateRelease_GetSystem(release));
  id.architecture = textOrEmpty(BR_UpdateRelease_GetArchitecture(release));
  id.versionMajor = BR_UpdateRelease_GetVersionMajor(release);
  id.versionMinor = BR_UpdateRelease_GetVersionMinor(release);
  id.versionPatchLevel = BR_UpdateRelease_GetVersionPatchLevel(release);
  id.versionBuild = BR_UpdateRelease_GetVersionBuild(release);
  id.maturityLevel = BR_UpdateRelease_GetMaturityLevel(release);
  return id;
}

std::string versionText(const Identity &id) {
  char text[64];
  snprintf(text, sizeof(text), "%d.%d.%d.%d-%d", id.versionMajor, id.versionMinor, id.versionPatchLevel,
           id.versionBuild, id.maturityLevel);
  return text;
}

int compareVersions(const Identity &a, const Identity &b) {
  const int av[] = {a.versionMajor, a.versionMinor, a.versionPatchLevel, a.versionBuild};
  const int bv[] = {b.versionMajor, b.versionMinor, b.versionPatchLevel, b.versionBuild};
  for (int i = 0; i < 4; i++)
    if (av[i] != bv[i]) return av[i] < bv[i] ? -1 : 1;
  return 0;
}

br::UpdateReleasePtr readReleaseFile(const std::string &path, int *rv) {
  velk::DbNodePtr tree(VELK_DB_Group_new("version"));
  *rv = VELK_DB_ReadFile(tree.get(), path.c_str(), 0x10f80000);
  // A null result can also come from the conversion below with *rv not negative, so callers test
  // the pointer first and then *rv.
  if (*rv < 0) return nullptr;
  return br::UpdateReleasePtr(BR_UpdateRelease_fromDb(tree.get()));
}

// Without a slash or a dot name, the joined path stays directly below its parent folder. An
// embedded zero byte would cut the path short once it is passed as a C string.
bool isReleaseFolderName(const std::string &name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace br_update

using namespace br_update;

BR_UPDATE *BR_Update_new(const char *server, const char *installationRoot) {
  VELK_ASSERT(server);
  VELK_ASSERT(installationRoot);
  auto *upd = new BR_UPDATE;
  upd->server = server;
  upd->installationRoot = installationRoot;
  return upd;
}

void BR_Update_Attach(BR_UPDATE *upd) {
  VELK_ASSERT(upd);
  VELK_ASSERT(upd->refCount > 0);
  // Each attach needs its own BR_Update_free, as the client is deleted only when the count reaches
  // 0.
  upd->refCount++;
}

void BR_Update_free(BR_UPDATE *upd) {
  if (!upd) return;
  VELK_ASSERT(upd->refCount > 0);
  if (--upd->refCount == 0) delete upd;
}

void BR_Update_SetPubKey(BR_UPDATE *upd, VELK_CRYPT_KEY *key) {
  VELK_ASSERT(upd);
  upd->publicKey.reset(key);
}

void BR_Update_SetSizeLimits(BR_UPDATE *upd, uint64_t maxDownload, uint64_t maxUnpacked) {
  VELK_ASSERT(upd);
  upd->maxDownload = maxDownload ? maxDownload : BR_UPDATE_DEFAULT_MAX_DOWNLOAD;
  upd->maxUnpacked = maxUnpacked ? maxUnpacked : BR_UPDATE_DEFAULT_MAX_UNPACKED;
}

void BR_Update_SetDeadlines(BR_UPDATE *upd, uint32_t discoveryMs, uint32_t archiveMs) {
  VELK_ASSERT(upd);
  upd->discoveryDeadlineMs = discoveryMs ? discoveryMs : BR_UPDATE_DEFAULT_DISCOVERY_DEADLINE_MS;
  upd->archiveDeadlineMs = archiveMs ? archiveMs : BR_UPDATE_DEFAULT_ARCHIVE_DEADLINE_MS;
}

void BR_Update_SetAllowOlder(BR_UPDATE *upd, int allow) {
  VELK_ASSERT(upd);
  upd->allowOlder = allow != 0;
}

void BR_Update_SetAcceptedMaturity(BR_UPDATE *upd, int maturityLevel) {
  VELK_ASSERT(upd);
  // A negative level sets no limit, since the installation applies this value only from 0 upwards.
  upd->acceptedMaturity = maturityLevel;
}

namespace {

// Reads the folder name from "program/current" → 0 or VELK_ERROR_IO.
int readSelector(const std::string &path, std::string &folder) {
  velk::FilePtr f(VELK_RegularFile_OpenForReading(path.c_str()));
  if (!f) {
    VELK_LOG_ERROR(BR_UPDATE_LOGDOMAIN, "fopen(%s): %s", path.c_str(), strerror(errno));
    return VELK_ERROR_IO;
  }
  char line[256];
  // A null result means either a read error or an empty file; ferror tells them apart for the log.
  if (!fgets(line, 255, f.get())) {
    VELK_LOG_ERROR(BR_UPDATE_LOGDOMAIN, "fgets(%s): %s", path.c_str(), ferror(f.get()) ? strerror(errno) : "empty file");
    return VELK_ERROR_IO;
  }
  folder = line;
  // The line feed goes before the name check, so a blank first line becomes an empty name and is
  // refused.
  if (!folder.empty() && folder.back() == '\n') folder.pop_back();
  // The selector may only name a folder right below "program/".
  if (!isReleaseFolderName(folder)) {
    VELK_LOG_ERROR(BR_UPDATE_LOGDOMAIN, "%s names no release folder", path.c_str());
    return VELK_ERROR_IO;
  }
  return 0;
}

int initIdentity(BR_UPDATE *upd) {
  std::string folder;
  if (int rv = readSelector(upd->installationRoot + "/program/current", folder); rv < 0) return rv;
  int rv = 0;
  br::UpdateReleasePtr release = readReleaseFile(upd->installationRoot + "/program/" + folder + "/version.conf", &rv);
  // A file that was read but yields no release leaves rv not negative; the generic code keeps that
  // from passing as success.
  if (!release) return rv < 0 ? rv : VELK_ERROR_GENERIC;
  upd->installed = identityOf(release.get());
  // Set only after both reads succeeded, so a failed call leaves the earlier identity and flag as
  // they were.
  upd->initialised = true;
  return 0;
}

}  // namespace

int BR_Update_Init(BR_UPDATE *upd) {
  VELK_ASSERT(upd);
  int rv = initIdentity(upd);
  if (rv < 0) VELK_LOG_INFO(BR_UPDATE_LOGDOMAIN, "Could not read the installed release (%d)", rv);
  return rv;
}

int BR_Update_Fini(BR_UPDATE *upd) {
  VELK_ASSERT(upd);
  // Nothing is released here and the identity stays set; the client's memory goes with its last
  // reference.
  return 0;
}
