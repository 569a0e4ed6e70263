// Release discovery and downloads: the release list, release descriptions and archives,
// each fetched with one HTTP GET.
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <velkano/buffer.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <velkano/http.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <velkano/progress_scope.h>
#include <velkano/stringlist.h>

#include "update/br_update_p.h"

using namespace br_update;

namespace {

// The release list is small; each release description is a few short texts and a change log.
constexpr uint64_t kMaxReleaseList = 1024 * 1024;
constexpr uint64_t kMaxReleaseInfo = 64 * 1024;

bool isPlainHttp(const std::string &url) { return strncasecmp(url.c_str(), "http://", 7) == 0; }
bool isHttps(const std::string &url) { return strncasecmp(url.c_str(), "https://", 8) == 0; }

using Clock = std::chrono::steady_clock;

// What bounds one GET: its largest answer, the moment by which it must have ended however
// slowly the server answers, and for the archive a progress display that shows the bytes
// received and lets the user abort.
struct Limits {
  uint64_t maxBody;
  Clock::time_point deadline;
  bool showProgress = false;
};

Clock::time_point deadlineIn(uint32_t milliseconds) { return Clock::now() + std::chrono::milliseconds(milliseconds); }

int advanceProgress(void *progress, uint64_t received, uint64_t) {
  return static_cast<velk::ScopedProgress *>(progress)->advance(received) < 0 ? 1 : 0;
}

// One GET of url into buf or into the new file path → 0, negative (VELK_ERROR_TIMEOUT past
// the deadline, VELK_ERROR_USER_ABORTED when the user aborted), or the status outside 200-299.
// URLs without a scheme are taken as HTTPS.
int httpGet(const std::string &url, const Limits &limits, VELK_BUFFER *buf, const char *path) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limits.deadline - Clock::now()).count();
  if (left <= 0) {
    VELK_LOG_ERROR(BR_UPDATE_LOGDOMAIN, "No time left to fetch [%s]", printable(url).c_str());
    return VELK_ERROR_TIMEOUT;
  }
  velk::HttpSessionPtr session(VELK_HttpSession_new(url.c_str(), "https", 0));
  if (!session) return VELK_ERROR_INVALID;
  VELK_HttpSession_AddFlags(session.get(), VELK_HTTPSESSION_FLAGS_NO_REUSE);
  VELK_HttpSession_SetHttpUserAgent(session.get(), "br_update");
  VELK_HttpSession_SetHttpVMajor(session.get(), 1);
  VELK_HttpSession_SetHttpVMinor(session.get(), 1);
  VELK_HttpSession_SetMaxBodySize(session.get(), limits.maxBody);
  VELK_HttpSession_SetDeadline(session.get(), static_cast<uint32_t>(std::min<int64_t>(left, UINT32_MAX)));
  std::optional<velk::ScopedProgress> progress;
  if (limits.showProgress) {
    progress.emplace(0x35, tr("File Operation"), tr("Downloading release file"), 0);
    VELK_HttpSession_SetProgressFn(session.get(), advanceProgress, &*progress);
  }
  int rv = VELK_HttpSession_Init(session.get());
  if (rv == 0) rv = VELK_HttpSession_SendPacket(session.get(), "GET", nullptr, 0);
  if (rv == 0)
    rv = buf ? VELK_HttpSession_RecvPacket(session.get(), buf) : VELK_HttpSession_RecvPacketToFile(session.get(), path);
  if (rv < 0 || rv < 200 || rv > 299) {
    VELK_LOG_INFO(BR_UPDATE_LOGDOMAIN, "GET [%s] failed (%d)", printable(url).c_str(), rv);
    return rv;
  }
  rv = VELK_HttpSession_Fini(session.get());
  if (rv < 0) VELK_LOG_INFO(BR_UPDATE_LOGDOMAIN, "Could not end the HTTP session (%d)", rv);
  return rv;
}

// server + "/" + name + "-" + system + "-" + architecture + "-" → VELK_ERROR_INVALID when the installed
// release lacks one of them.
int urlStem(const BR_UPDATE *upd, std::string &stem) {
  const Identity &id = upd->installed;
  if (!upd->initialised || id.name.empty() || id.system.empty() || id.architecture.empty()) {
    VELK_LOG_ERROR(BR_UPDATE_LOGDOMAIN, "The installed release has no name, system or architecture");
    return VELK_ERROR_INVALID;
  }
  stem = upd->server + "/" + id.name + "-" + id.system + "-" + id.architecture + "-";
  return 0;
}

// A list entry becomes part of a URL: it must be a plain word, no path or query.
bool isSafeEntry(const char *entry) {
  for (const char *p = entry; *p; p++) {
    char c = *p;
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
              c == '-' || c == '_';
    if (!ok) return false;
  }
  return *entry && entry[0] != '.';
}

// The release list into buf, to be fetched by deadline.
int fetchReleaseList(BR_UPDATE *upd, VELK_BUFFER *buf, Clock::time_point deadline) {
  std::string url;
  if (int rv = urlStem(upd, url); rv < 0) return rv;
  url += std::to_string(upd->installed.versionMajor);
  VELK_LOG_INFO(BR_UPDATE_LOGDOMAIN, "Using URL: [%s]", url.c_str());
  return httpGet(url, Limits{kMaxReleaseList, deadline}, buf, nullptr);
}

// The description of the release list entry into buf, by deadline.
int fetchReleaseInfo(BR_UPDATE *upd, const char *entry, VELK_BUFFER *buf, Clock::time_point deadline) {
  std::string url;
  if (int rv = urlStem(upd, url); rv < 0) return rv;
  if (!entry || !isSafeEntry(entry)) {
    VELK_LOG_ERROR(BR_UPDATE_LOGDOMAIN, "Bad release list entry");
    return VELK_ERROR_BAD_DATA;
  }
  return httpGet(url + entry, Limits{kMaxReleaseInfo, deadline}, buf, nullptr);
}

}  // namespace

int BR_Update_Download_ReleaseList(BR_UPDATE *upd, VELK_BUFFER *buf) {
  VELK_ASSERT(upd);
  return fetchReleaseList(upd, buf, deadlineIn(upd->discoveryDeadlineMs));
}

int BR_Update_Download_ReleaseInfo(BR_UPDATE *upd, const char *entry, VELK_BUFFER *buf) {
  VELK_ASSERT(upd);
  return fetchReleaseInfo(upd, entry, buf, deadlineIn(upd->discoveryDeadlineMs));
}

namespace {

// A description listed after the installed release that is not newer (unless older ones
// are allowed) is left out before anything of it is shown or downloaded.
bool isOfferable(const BR_UPDATE *upd, const BR_UPDATE_RELEASE *release) {
  const br_update::Identity described = br_update::identityOf(release);
  if (upd->allowOlder || br_update::compareVersions(described, upd->installed) > 0) return true;
  VELK_LOG_WARN(BR_UPDATE_LOGDOMAIN, "Release %s is listed after the installed %s but is not newer, skipped",
                br_update::versionText(described).c_str(), br_update::versionText(upd->installed).c_str());
  return false;
}

}  // namespace

int BR_Update_DownloadNewReleaseInfos(BR_UPDATE *upd, BR_UPDATE_RELEASE_LIST *list) {
  VELK_ASSERT(upd);
  VELK_ASSERT(list);
  // The list and every description together are fetched by one deadline.
  const Clock::time_point deadline = deadlineIn(upd->discoveryDeadlineMs);
  velk::BufferPtr buf = velk::newBuffer(1024);
  if (int rv = fetchReleaseList(upd, buf.get(), deadline); rv != 0) return rv;

  std::vector<std::string> newer;
  if (int rv = br_update::newerEntriesOfList(VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetUsedBytes(buf.get()),
                                             versionText(upd->installed), newer);
      rv < 0)
    return rv;

  // Only the newest releases are described: the caller picks from the newest down, and a
  // server may not make the client fetch and hold any number of descriptions.
  if (newer.size() > BR_UPDATE_MAX_RELEASE_INFOS) {
    VELK_LOG_NOTICE(BR_UPDATE_LOGDOMAIN, "%zu newer releases, only the newest %d are considered", newer.size(),
                    BR_UPDATE_MAX_RELEASE_INFOS);
    newer.erase(newer.begin(), newer.end() - BR_UPDATE_MAX_RELEASE_INFOS);
  }
  uint64_t total = 0;
  for (const std::string &entry : newer) {
    VELK_LOG_INFO(BR_UPDATE_LOGDOMAIN, "Downloading release info [%s]", printable(entry).c_str());
    VELK_Buffer_Reset(buf.get());
    int rv = fetchReleaseInfo(upd, entry.c_str(), buf.get(), deadline);
    if (rv > 0) {
      // A description the server does not give (404, ...) costs only its own release, as one
      // that cannot be read; a failed connection or the deadline ends the discovery.
      VELK_LOG_WARN(BR_UPDATE_LOGDOMAIN, "The description of release [%s] was not given (HTTP status %d), skipped",
                    printable(entry).c_str(), rv);
      continue;
    }
    if (rv != 0) return rv;
    total += VELK_Buffer_GetUsedBytes(buf.get());
    if (total > BR_UPDATE_MAX_RELEASE_INFO_BYTES) {
      VELK_LOG_ERROR(BR_UPDATE_LOGDOMAIN, "The release descriptions exceed %u bytes together",
                     BR_UPDATE_MAX_RELEASE_INFO_BYTES);
      return VELK_ERROR_BAD_DATA;
    }
    // A description that cannot be read costs only its own release.
    std::string why;
    BR_UPDATE_RELEASE *release =
        br_update::releaseOfDescription(VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetUsedBytes(buf.get()), &why);
    if (!release) {
      VELK_LOG_WARN(BR_UPDATE_LOGDOMAIN, "The description of release [%s] cannot be read (%s), skipped",
                    printable(entry).c_str(), why.c_str());
      continue;
    }
    if (!isOfferable(upd, release)) {
      BR_UpdateRelease_free(release);
      continue;
    }
    VELK_LOG_INFO(BR_UPDATE_LOGDOMAIN, "Adding release [%s]", entry.c_str());
    BR_UpdateRelease_List_Add(release, list);
  }
  return 0;
}

int BR_Update_DownloadRelease(BR_UPDATE *upd, const BR_UPDATE_RELEASE *release, const char *fname) {
  VELK_ASSERT(upd);
  VELK_ASSERT(fname);
  const char *url = release ? BR_UpdateRelease_GetUrl(release) : nullptr;
  if (!url || !*url) {
    VELK_LOG_ERROR(BR_UPDATE_LOGDOMAIN, "No URL given");
    return VELK_ERROR_INVALID;
  }
  // Plain HTTP only where the configured server uses it: an HTTPS server cannot send the
  // archive download to an unprotected address.
  if (!isHttps(url) && !(isPlainHttp(url) && isPlainHttp(upd->server))) {
    VELK_LOG_ERROR(BR_UPDATE_LOGDOMAIN, "Refusing archive URL [%s]: not HTTPS", printable(url).c_str());
    return VELK_ERROR_INVALID;
  }
  VELK_LOG_INFO(BR_UPDATE_LOGDOMAIN, "Downloading [%s]", printable(url).c_str());
  return httpGet(url, Limits{upd->maxDownload, deadlineIn(upd->archiveDeadlineMs), true}, nullptr, fname);
}
