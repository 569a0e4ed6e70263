// Installation of a release: download, decompression, archive check, signature, unpacking
// into a new release folder, digest check, identity check and the switch of "current".
// Nothing is unpacked before the archive's structure and signature were verified, and
// "current" is only ever replaced by renaming a completely written file over it.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <velkano/buffer.h>
#include <velkano/digest.h>
#include <velkano/directory.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <velkano/sar.h>
#include <velkano/vtime.h>

#include "update/br_update_p.h"

using namespace br_update;

namespace {

// Working-file and folder path limits.
constexpr size_t kMaxWorkingPath = 255;
constexpr size_t kMaxTimeText = 31;
constexpr size_t kMaxFolderPath = 256;
// Unique part of generated names ("XXXXXX").
constexpr size_t kUniqueLen = 6;

// The messages of one installation, to its progress display and the log.
class Reporter {
public:
  explicit Reporter(uint32_t progressId) : id_(progressId) {}
  uint32_t progressId() const { return id_; }
  // Without an open progress display the messages go to the log.
  void step(const char *text) const { VELK_Gui_ProgressLog(id_, VELK_LoggerLevel_Notice, tr(text)); }
  // A failure, in the progress display.
  void failure(const char *format, ...) const __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    std::string shown = formatted(tr(format), args);
    va_end(args);
    VELK_Gui_ProgressLog(id_, VELK_LoggerLevel_Error, shown.c_str());
  }

private:
  static std::string formatted(const char *format, va_list args) {
    char text[1024];
    vsnprintf(text, sizeof(text), format, args);
    return text;
  }

  uint32_t id_;
};

// The two working files of a run, removed when it ends however it ends; and the release
// folder, removed unless the run selected it.
struct WorkingFiles {
  std::string archive;     // decompressed
  std::string compressed;  // archive + ".gz"
  std::string releaseFolder;
  bool keepRelease = false;

  WorkingFiles() = default;
  WorkingFiles(const WorkingFiles &) = delete;
  WorkingFiles &operator=(const WorkingFiles &) = delete;
  ~WorkingFiles() {
    if (!archive.empty()) unlink(archive.c_str());
    if (!compressed.empty()) unlink(compressed.c_str());
    if (!releaseFolder.empty() && !keepRelease) {
      std::error_code ignored;
      std::filesystem::remove_all(releaseFolder, ignored);
    }
  }
};

// Creates the decompressed working file under a unique name in the temporary folder and
// names the compressed one after it → 0, VELK_ERROR_INTERNAL for a path too long, or negative.
int makeWorkingFiles(WorkingFiles &files, const Reporter &report) {
  char tmp[256];
  if (int rv = VELK_Directory_GetTmpDirectory(tmp, sizeof(tmp)); rv < 0) return rv;
  const char *prefix = "update.sar.";
  if (strlen(tmp) + 1 + strlen(prefix) + kUniqueLen + strlen(".gz") >= kMaxWorkingPath) {
    VELK_LOG_ERROR(BR_UPDATE_LOGDOMAIN, "Path too long");
    report.failure("Internal error: Path too long");
    return VELK_ERROR_INTERNAL;
  }
  velk::BufferPtr path = velk::newBuffer(256);
  int fd = VELK_Directory_CreateTempFile(tmp, prefix, path.get());
  if (fd < 0) return fd;
  close(fd);
  files.archive = VELK_Buffer_GetStart(path.get());
  files.compressed = files.archive + ".gz";
  return 0;
}

// The release folder's name stem: the time of installation as "YYYYMMDDhhmmss".
int timeText(std::string &text) {
  velk::TimePtr now(VELK_CurrentTime());
  velk::BufferPtr buf = velk::newBuffer(32);
  if (int rv = VELK_Time_toString(now.get(), "YYYYMMDDhhmmss", buf.get()); rv < 0) return rv;
  text = VELK_Buffer_GetStart(buf.get());
  return 0;
}

// Makes the new release folder below "program/": the time text plus a unique suffix, so
// two installations within one second never share a folder → 0 or negative.
int makeReleaseFolder(const std::string &programFolder, const std::string &stem, std::string &folder) {
  if (int rv = VELK_Directory_GetPath(programFolder.c_str(), VELK_PATH_FLAGS_CREATE); rv < 0) return rv;
  std::string pattern = programFolder + "/" + stem + "-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    VELK_LOG_ERROR(BR_UPDATE_LOGDOMAIN, "mkdtemp(%s): %s", pattern.c_str(), strerror(errno));
    return VELK_ERROR_IO;
  }
  folder = pattern;
  return 0;
}

// The unpacked release must be the program that is installed (name, system and
// architecture), the release that was chosen, and not older than the installed one
// unless that was asked for → 0 or negative.
int checkUnpackedIdentity(const BR_UPDATE *upd, const BR_UPDATE_RELEASE *chosen, const std::string &folder,
                          const Reporter &report) {
  int rv = 0;
  br::UpdateReleasePtr unpacked = readReleaseFile(folder + "/version.conf", &rv);
  if (!unpacked) {
    report.failure("Update package has no readable version.conf (%d)", rv);
    return rv < 0 ? rv : VELK_ERROR_BAD_DATA;
  }
  Identity got = identityOf(unpacked.get());
  const Identity &installed = upd->installed;
  if (got.name != installed.name || got.system != installed.system || got.architecture != installed.architecture) {
    report.failure("Update package is for another program (%s), not updating", got.name.c_str());
    return VELK_ERROR_BAD_DATA;
  }
  if (compareVersions(got, identityOf(chosen)) != 0) {
    report.failure("Update package holds another release (%s), not updating", versionText(got).c_str());
    return VELK_ERROR_BAD_DATA;
  }
  if (compareVersions(got, installed) < 0 && !upd->allowOlder) {
    report.failure("Update package is older than the installed release (%s), not updating", versionText(got).c_str());
    return VELK_ERROR_INVALID;
  }
  return 0;
}

// Replaces "current" with a file holding name and a line feed: written to a new file in
// the same folder first, then renamed over it, so the old selector holds until then.
int writeSelector(const std::string &programFolder, const std::string &name, const Reporter &report) {
  velk::BufferPtr tmpPath = velk::newBuffer(256);
  int fd = VELK_Directory_CreateTempFile(programFolder.c_str(), "current.", tmpPath.get());
  if (fd < 0) {
    report.failure("Could not overwrite version file, installation might be broken (%s)", strerror(errno));
    return VELK_ERROR_IO;
  }
  std::string tmp = VELK_Buffer_GetStart(tmpPath.get());
  std::string content = name + "\n";
  bool ok = write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()) && fsync(fd) == 0;
  int err = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    unlink(tmp.c_str());
    report.failure("Could not write into version file, installation might be broken (%s)", strerror(err));
    return VELK_ERROR_IO;
  }
  std::string selector = programFolder + "/current";
  if (rename(tmp.c_str(), selector.c_str()) != 0) {
    err = errno;
    unlink(tmp.c_str());
    report.failure("Could not overwrite version file, installation might be broken (%s)", strerror(err));
    return VELK_ERROR_IO;
  }
  // The rename itself reaches the disk with the folder.
  int dirFd = open(programFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return 0;
}

int install(BR_UPDATE *upd, const BR_UPDATE_RELEASE *release, const Reporter &report) {
  WorkingFiles files;
  std::string stem;
  const std::string programFolder = upd->installationRoot + "/program";
  if (int rv = timeText(stem); rv < 0) return rv;
  if (stem.size() >= kMaxTimeText || programFolder.size() + 1 + stem.size() + 1 + kUniqueLen >= kMaxFolderPath ||
      programFolder.size() + strlen("/current") >= kMaxFolderPath) {
    VELK_LOG_ERROR(BR_UPDATE_LOGDOMAIN, "Path too long");
    return VELK_ERROR_INTERNAL;
  }
  if (int rv = makeWorkingFiles(files, report); rv < 0) return rv;

  report.step("Downloading update archive...");
  if (int rv = BR_Update_DownloadRelease(upd, release, files.compressed.c_str()); rv != 0) {
    report.failure("Error downloading update file (%d)", rv);
    return rv;
  }
  report.step("Unzipping update archive...");
  if (int rv = BR_Update_UnzipFile(upd, files.compressed.c_str(), files.archive.c_str()); rv != 0) {
    report.failure("Error unzipping update file (%d)", rv);
    return rv;
  }
  // The compressed download is not needed any more; it need not wait on disk.
  unlink(files.compressed.c_str());

  report.step("Checking consistency of the update archive...");
  if (int rv = VELK_Sar_CheckArchive(files.archive.c_str()); rv != 0) {
    report.failure("Error while checking consistency of the update archive (%d)", rv);
    return rv;
  }
  report.step("Verifying signature of the update archive...");
  if (int rv = VELK_Sar_VerifyArchive(files.archive.c_str(), BR_UPDATE_SIGNER, upd->publicKey.get()); rv != 0) {
    report.failure("Error while Verifying signature of the update archive (%d)", rv);
    return rv;
  }
  if (int rv = makeReleaseFolder(programFolder, stem, files.releaseFolder); rv < 0) {
    report.failure("Error preparing path for update (%d)", rv);
    return rv;
  }
  report.step("Unpacking update archive...");
  if (int rv = VELK_Sar_UnpackArchive(files.archive.c_str(), files.releaseFolder.c_str()); rv != 0) {
    report.failure("Error preparing path for update (%d)", rv);
    return rv;
  }
  report.step("Verifying update package...");
  velk::MDigestPtr digest(VELK_MDigest_Rmd160_new());
  int rv = digest ? VELK_MDigest_CheckFileTree(digest.get(), files.releaseFolder.c_str(), "checksums.rmd", 0,
                                                    report.progressId())
                  : VELK_ERROR_GENERIC;
  if (rv != 0) {
    report.failure("Integrity check on update package failed, not updating");
    return rv;
  }
  if (rv = checkUnpackedIdentity(upd, release, files.releaseFolder, report); rv != 0) return rv;
  report.step("Update package is valid.");
  report.step("Selecting new version for next start...");
  std::string name = files.releaseFolder.substr(programFolder.size() + 1);
  if (rv = writeSelector(programFolder, name, report); rv != 0) return rv;
  files.keepRelease = true;
  return 0;
}

}  // namespace

int BR_Update_InstallRelease(BR_UPDATE *upd, const BR_UPDATE_RELEASE *release, uint32_t progressId) {
  VELK_ASSERT(upd);
  VELK_ASSERT(release);
  return install(upd, release, Reporter(progressId));
}
