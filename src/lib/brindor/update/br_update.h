#pragma once
// The update client: finds releases published after the installed one on an update server
// and installs a chosen one below the installation root, for the next start.
//
// Installation root layout: "program/<release folder>/" per installed release (with its
// "version.conf" and "checksums.rmd") and "program/current", whose first line names the
// folder of the release to run.
#include <cstdint>

#include <update/br_update_release.h>
#include <velkano/holders.h>

typedef struct VELK_BUFFER VELK_BUFFER;
typedef struct VELK_CRYPT_KEY VELK_CRYPT_KEY;
typedef struct BR_UPDATE BR_UPDATE;

// Signer whose signature a release archive must carry.
#define BR_UPDATE_SIGNER "MARROWGATE"

// Most release descriptions fetched in one listing, and their largest total size.
#define BR_UPDATE_MAX_RELEASE_INFOS 50
#define BR_UPDATE_MAX_RELEASE_INFO_BYTES (1024u * 1024)

// Default size limits of a release archive as downloaded and once decompressed.
#define BR_UPDATE_DEFAULT_MAX_DOWNLOAD (1024ull * 1024 * 1024)
#define BR_UPDATE_DEFAULT_MAX_UNPACKED (4096ull * 1024 * 1024)

// Default time limits: of the release discovery (the list and every description together)
// and of the archive download, however slowly the server answers.
#define BR_UPDATE_DEFAULT_DISCOVERY_DEADLINE_MS (2u * 60 * 1000)
#define BR_UPDATE_DEFAULT_ARCHIVE_DEADLINE_MS (30u * 60 * 1000)

// A client for the server's base URL and the installation root (both required).
BR_UPDATE *BR_Update_new(const char *server, const char *installationRoot);
void BR_Update_Attach(BR_UPDATE *upd);
// Drops one reference; NULL is ignored.
void BR_Update_free(BR_UPDATE *upd);

// Takes over key (NULL clears), freeing the key held so far.
void BR_Update_SetPubKey(BR_UPDATE *upd, VELK_CRYPT_KEY *key);
// Size limits of the archive download and of its decompressed form (0: the default).
void BR_Update_SetSizeLimits(BR_UPDATE *upd, uint64_t maxDownload, uint64_t maxUnpacked);
// Time limits of the release discovery and of the archive download in milliseconds (0:
// the default); past them the call ends with VELK_ERROR_TIMEOUT.
void BR_Update_SetDeadlines(BR_UPDATE *upd, uint32_t discoveryMs, uint32_t archiveMs);
// With allow set, a release not newer than the installed one may be installed; by default
// it is refused after its signature and contents were verified.
void BR_Update_SetAllowOlder(BR_UPDATE *upd, int allow);
// The least mature level (a BR_UpdateRelease_Maturity) the user accepts: a release whose
// own signed description gives a higher level is refused. Without it, the signed level
// must equal the level the chosen release was described with.
void BR_Update_SetAcceptedMaturity(BR_UPDATE *upd, int maturityLevel);

// Reads the installed release's identity from the installation root → 0 or negative
// (VELK_ERROR_IO when "program/current" is missing, empty or names no release folder).
int BR_Update_Init(BR_UPDATE *upd);
int BR_Update_Fini(BR_UPDATE *upd);

// Appends to list the descriptions of the releases published after the installed one,
// oldest first, at most the newest BR_UPDATE_MAX_RELEASE_INFOS of them, with control
// characters dropped from their texts → 0, negative, or the HTTP status of a failed
// download; VELK_ERROR_NOT_FOUND when the installed release is not in the server's list,
// VELK_ERROR_BAD_DATA when the descriptions together exceed BR_UPDATE_MAX_RELEASE_INFO_BYTES,
// VELK_ERROR_TIMEOUT when they were not all fetched within the discovery's time limit.
int BR_Update_DownloadNewReleaseInfos(BR_UPDATE *upd, BR_UPDATE_RELEASE_LIST *list);
// Downloads the release's archive into the new file fname, showing the bytes received in a
// progress display of its own → 0, VELK_ERROR_INVALID without URL, VELK_ERROR_TIMEOUT past the
// deadline, VELK_ERROR_USER_ABORTED when the user aborted, another negative code, or the HTTP status.
int BR_Update_DownloadRelease(BR_UPDATE *upd, const BR_UPDATE_RELEASE *release, const char *fname);
// Decompresses a gzip or zlib file into outputPath → 0, VELK_ERROR_IO, VELK_ERROR_BAD_DATA or negative.
int BR_Update_UnzipFile(BR_UPDATE *upd, const char *inputPath, const char *outputPath);
// Downloads, verifies and unpacks the release and selects it in "program/current" for the
// next start → 0 only once "current" names it; otherwise negative or an HTTP status, and
// "current" is unchanged. The installed release is readable by every user. Decides by the
// release's own signed "version.conf": it must be the described release, newer than the
// installed one and of an accepted maturity. VELK_ERROR_NOT_AVAILABLE while another installation
// runs in the same root. Messages go to the progress display progressId (0: the
// innermost open one).
int BR_Update_InstallRelease(BR_UPDATE *upd, const BR_UPDATE_RELEASE *release, uint32_t progressId);
// What the last BR_Update_InstallRelease refused and why, as shown in its progress display;
// "" when it refused nothing. Owned by upd, valid until its next installation.
const char *BR_Update_GetFailure(const BR_UPDATE *upd);

// Internal downloads of the two text documents into buf (0, negative or HTTP status).
int BR_Update_Download_ReleaseList(BR_UPDATE *upd, VELK_BUFFER *buf);
int BR_Update_Download_ReleaseInfo(BR_UPDATE *upd, const char *entry, VELK_BUFFER *buf);

// The owning holder: frees what it holds with its _free when it goes out of scope.
namespace br {

using UpdatePtr = velk::Owned<BR_UPDATE, BR_Update_free>;

}  // namespace br
