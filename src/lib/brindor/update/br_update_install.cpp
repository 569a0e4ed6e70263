// Installation of a release: download, decompression, archive check, signature, unpacking
// into a new release folder, digest check, identity check and the switch of "current".
// Nothing is unpacked before the archive's structure and signature were verified; the
// release is unpacked under a staging name and renamed to its own only when complete and
// on disk; "current" is only ever replaced by renaming a completely written file over it.
// An installation holds the lock of "program/current" from start to end, so it may sweep
// what interrupted runs left behind.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <velkano/buffer.h>
#include <velkano/digest.h>
#include <velkano/directory.h>
#include <velkano/error.h>
#include <velkano/fslock.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <velkano/regular_file.h>
#include <velkano/outfile.h>
#include <velkano/sar.h>
#include <velkano/vtime.h>

#include "update/br_update_p.h"

using namespace br_update;

namespace {

namespace fs = std::filesystem;

// Working-file and folder path limits.
constexpr size_t kMaxWorkingPath = 255;
constexpr size_t kMaxTimeText = 31;
constexpr size_t kMaxFolderPath = 256;
// Unique part of generated names ("XXXXXX").
constexpr size_t kUniqueLen = 6;
// Names of the working files in the temporary folder and of a release folder being unpacked.
constexpr const char *kWorkingPrefix = "update.sar.";
constexpr const char *kCompressedSuffix = ".gz";
constexpr const char *kStagingPrefix = ".partial-";
constexpr const char *kSelectorTmpPrefix = "current.";

// The messages of one installation, to its progress display and the log.
class Reporter {
public:
  Reporter(uint32_t progressId, std::string &failure) : id_(progressId), failure_(failure) { failure_.clear(); }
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
    failure_ = shown;
  }

private:
  static std::string formatted(const char *format, va_list args) {
    char text[1024];
    vsnprintf(text, sizeof(text), format, args);
    return text;
  }

  uint32_t id_;
  std::string &failure_;
};

// Why a step failed: the system's text for err when the step left one, else the text of
// the step's code.
std::string causeOf(int rv, int err) {
  if (err != 0) return strerror(err);
  char text[128];
  VELK_Error_ToString(rv, text, sizeof(text));
  return text;
}

// The working files of a run, removed when it ends however it ends; and the release
// folder (staged or renamed), removed unless the run selected it. The decompressed
// archive stays locked while the run lives, which tells a later run's sweep that it is
// not a leftover.
struct WorkingFiles {
  std::string archive;     // decompressed
  std::string compressed;  // archive + ".gz"
  int archiveLock = -1;
  std::string releaseFolder;
  bool keepRelease = false;

  WorkingFiles() = default;
  WorkingFiles(const WorkingFiles &) = delete;
  WorkingFiles &operator=(const WorkingFiles &) = delete;
  ~WorkingFiles() {
    if (!compressed.empty()) unlink(compressed.c_str());
    if (!archive.empty()) unlink(archive.c_str());
    if (archiveLock >= 0) close(archiveLock);
    if (!releaseFolder.empty() && !keepRelease) {
      std::error_code ignored;
      fs::remove_all(releaseFolder, ignored);
    }
  }
};

// name is prefix, a unique part as the temporary-name functions make it (letters and
// digits), and suffix.
bool hasUniqueTail(const std::string &name, const char *prefix, const char *suffix = "") {
  const size_t p = strlen(prefix), s = strlen(suffix);
  if (name.size() != p + kUniqueLen + s || name.compare(0, p, prefix) != 0 ||
      name.compare(p + kUniqueLen, s, suffix) != 0)
    return false;
  return std::all_of(name.begin() + p, name.begin() + p + kUniqueLen,
                     [](char c) { return isalnum(static_cast<unsigned char>(c)) != 0; });
}

// A regular file of ours (never a link) → true.
bool isOwnFile(const std::string &path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
}

// Why another user could change what is installed below folder (it is another user's, or
// its group or others may write it), "" when nobody else can; a missing folder is left to
// the steps that create it.
std::string othersMayChange(const std::string &folder) {
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0) return errno == ENOENT ? "" : std::string("it cannot be checked: ") + strerror(errno);
  if (st.st_uid != geteuid()) return "it belongs to another user";
  if (st.st_mode & (S_IWGRP | S_IWOTH)) return "other users may write it (use chmod go-w)";
  return "";
}

// Nobody holds the lock of the decompressed working file at path: its run has ended.
bool isAbandoned(const std::string &path) {
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
  close(fd);
  return free;
}

// Removes the working files that runs ended by a kill or a crash left in the temporary
// folder: only our own, and only those whose run no longer holds them.
void sweepWorkingFiles(const std::string &tmp) {
  velk::DirPtr dir(opendir(tmp.c_str()));
  if (!dir) return;
  std::vector<std::string> names;
  while (const dirent *e = readdir(dir.get())) names.emplace_back(e->d_name);
  for (const std::string &name : names) {
    const std::string path = tmp + "/" + name;
    if (hasUniqueTail(name, kWorkingPrefix)) {
      if (isOwnFile(path) && isAbandoned(path)) {
        VELK_LOG_NOTICE(BR_UPDATE_LOGDOMAIN, "Removing working files of an interrupted update: %s", path.c_str());
        unlink((path + kCompressedSuffix).c_str());
        unlink(path.c_str());
      }
    } else if (hasUniqueTail(name, kWorkingPrefix, kCompressedSuffix)) {
      // The decompressed file is made first and removed last: without it the run is over.
      const std::string archive = path.substr(0, path.size() - strlen(kCompressedSuffix));
      struct stat st {};
      if (isOwnFile(path) && lstat(archive.c_str(), &st) != 0 && errno == ENOENT) unlink(path.c_str());
    }
  }
}

// Removes what interrupted installations left in the program folder: release folders
// still under their staging name and unfinished selector files. Called under the lock.
void sweepProgramFolder(const std::string &programFolder) {
  std::error_code ec;
  for (fs::directory_iterator it(programFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const bool staged = name.compare(0, strlen(kStagingPrefix), kStagingPrefix) == 0 && it->is_directory(ec) &&
                        !it->is_symlink(ec);
    const bool selector = hasUniqueTail(name, kSelectorTmpPrefix) && isOwnFile(it->path().string());
    if (!staged && !selector) continue;
    VELK_LOG_NOTICE(BR_UPDATE_LOGDOMAIN, "Removing what an interrupted update left: %s", it->path().c_str());
    std::error_code ignored;
    fs::remove_all(it->path(), ignored);
  }
}

// A release folder's own name: the time of its installation "YYYYMMDDhhmmss", with the
// unique suffix "-XXXXXX" that installations give it.
bool isReleaseName(const std::string &name) {
  const size_t stem = 14;
  if (name.size() != stem && name.size() != stem + 1 + kUniqueLen) return false;
  if (!std::all_of(name.begin(), name.begin() + stem, [](char c) { return c >= '0' && c <= '9'; })) return false;
  return name.size() == stem || (name[stem] == '-' && hasUniqueTail(name.substr(stem + 1), ""));
}

// The release "current" names, "" when it names none.
std::string selectedRelease(const std::string &programFolder) {
  std::string text;
  if (FILE *f = VELK_RegularFile_OpenForReading((programFolder + "/current").c_str())) {
    char line[kMaxFolderPath] = {};
    if (fgets(line, sizeof line, f)) text = line;
    fclose(f);
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// Removes the release folders that neither "current" (selected) nor the release before it
// (previous, kept for going back) names and that are older than the selected one: releases
// replaced long ago, and complete ones that an installation interrupted after unpacking
// never selected. Called under the lock, after a successful switch.
void sweepOldReleases(const std::string &programFolder, const std::string &selected, const std::string &previous) {
  const std::string selectedTime = selected.substr(0, 14);
  std::error_code ec;
  for (fs::directory_iterator it(programFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name == selected || name == previous || !isReleaseName(name) || name.substr(0, 14) >= selectedTime ||
        it->is_symlink(ec) || !it->is_directory(ec))
      continue;
    VELK_LOG_NOTICE(BR_UPDATE_LOGDOMAIN, "Removing a release no longer selected: %s", it->path().c_str());
    std::error_code ignored;
    fs::remove_all(it->path(), ignored);
  }
}

// Creates the decompressed working file under a unique name in the temporary folder,
// locked for the run, and names the compressed one after it → 0, VELK_ERROR_INTERNAL for a path
// too long, or negative.
int makeWorkingFiles(WorkingFiles &files, const Reporter &report) {
  char tmp[256];
  if (int rv = VELK_Directory_GetTmpDirectory(tmp, sizeof(tmp)); rv < 0) return rv;
  if (strlen(tmp) + 1 + strlen(kWorkingPrefix) + kUniqueLen + strlen(kCompressedSuffix) >= kMaxWorkingPath) {
    VELK_LOG_ERROR(BR_UPDATE_LOGDOMAIN, "Path too long");
    report.failure("Internal error: Path too long");
    return VELK_ERROR_INTERNAL;
  }
  sweepWorkingFiles(tmp);
  velk::BufferPtr path = velk::newBuffer(256);
  errno = 0;
  int fd = VELK_Directory_CreateTempFile(tmp, kWorkingPrefix, path.get());
  if (fd < 0) {
    report.failure("Could not create a working file in %s (%d): %s", tmp, fd, causeOf(fd, errno).c_str());
    return fd;
  }
  files.archive = VELK_Buffer_GetStart(path.get());
  files.archiveLock = fd;
  flock(fd, LOCK_EX | LOCK_NB);
  files.compressed = files.archive + kCompressedSuffix;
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

// Makes the folder the release is unpacked into, below "program/" under its staging name:
// the time text plus a unique suffix behind the staging prefix → 0 or negative.
int makeStagingFolder(const std::string &programFolder, const std::string &stem, std::string &folder,
                      const Reporter &report) {
  std::string pattern = programFolder + "/" + kStagingPrefix + stem + "-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    int err = errno;
    report.failure("Error preparing path for update in %s (%d): %s", programFolder.c_str(), VELK_ERROR_IO,
                   strerror(err));
    return VELK_ERROR_IO;
  }
  folder = pattern;
  return 0;
}

// The unpacked release must be the program that is installed (name, system and
// architecture), the release that was chosen (version and maturity), of a maturity the
// caller accepts and newer than the installed one unless an older one was asked for. The
// signed "version.conf" decides, never the unsigned description → 0 or negative.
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
  const std::string shown = printable(versionText(got));
  if (got.name != installed.name || got.system != installed.system || got.architecture != installed.architecture) {
    report.failure("Update package is for another program (%s), not updating", printable(got.name).c_str());
    return VELK_ERROR_BAD_DATA;
  }
  const Identity described = identityOf(chosen);
  if (compareVersions(got, described) != 0 || got.maturityLevel != described.maturityLevel) {
    report.failure("Update package holds another release (%s), not updating", shown.c_str());
    return VELK_ERROR_BAD_DATA;
  }
  if (got.maturityLevel < 0 || got.maturityLevel > BR_UpdateRelease_Maturity_Unstable ||
      (upd->acceptedMaturity >= 0 && got.maturityLevel > upd->acceptedMaturity)) {
    report.failure("Update package is less mature than accepted (%s), not updating", shown.c_str());
    return VELK_ERROR_INVALID;
  }
  if (compareVersions(got, installed) <= 0 && !upd->allowOlder) {
    report.failure("Update package is not newer than the installed release (%s), not updating", shown.c_str());
    return VELK_ERROR_INVALID;
  }
  return 0;
}

// Writes the file at path to disk → 0 or the error number.
int syncPath(const std::string &path) {
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = fsync(fd) == 0 ? 0 : errno;
  close(fd);
  return err;
}

// Makes the unpacked release readable by every user of the machine (folders and programs
// 0755, other files 0644) and writes it to disk, so that the folder "current" will name
// is complete after a crash → 0, or the error number with *failed the path concerned.
int publishTree(const std::string &folder, std::string &failed) {
  std::error_code ec;
  std::vector<fs::path> paths;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    paths.push_back(it->path());
  if (ec) {
    failed = folder;
    return ec.value();
  }
  paths.emplace_back(folder);  // the folder itself last, after its entries
  for (const fs::path &path : paths) {
    struct stat st {};
    int err = lstat(path.c_str(), &st) == 0 ? 0 : errno;
    if (err == 0 && !S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) err = EINVAL;  // the format holds no links
    mode_t mode = S_ISDIR(st.st_mode) || (st.st_mode & S_IXUSR) ? 0755 : 0644;
    if (err == 0 && chmod(path.c_str(), mode) != 0) err = errno;
    if (err == 0) err = syncPath(path);
    if (err != 0) {
      failed = path.string();
      return err;
    }
  }
  return 0;
}

// Gives the staged release its own name below "program/" (the staging name without its
// prefix; an existing folder is never replaced) and writes the rename to disk → 0 or
// negative.
int renameStaged(const std::string &programFolder, std::string &folder, const Reporter &report) {
  const std::string staged = folder.substr(programFolder.size() + 1);
  const std::string target = programFolder + "/" + staged.substr(strlen(kStagingPrefix));
  if (renameat2(AT_FDCWD, folder.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    int err = errno;
    report.failure("Error preparing path for update in %s (%d): %s", programFolder.c_str(), VELK_ERROR_IO,
                   strerror(err));
    return VELK_ERROR_IO;
  }
  folder = target;
  syncPath(programFolder);
  return 0;
}

// Replaces "current" with a file holding name and a line feed, readable by all, through
// the one writer of files that replace their target when complete: the old selector holds
// until the new one is whole and on disk.
int writeSelector(const std::string &programFolder, const std::string &name, const Reporter &report) {
  const std::string selector = programFolder + "/current";
  velk::OutFilePtr file(VELK_OutFile_Open(selector.c_str()));
  const std::string content = name + "\n";
  int rv = file ? VELK_OutFile_SetMode(file.get(), 0644) : VELK_ERROR_IO;
  if (rv == 0) rv = VELK_OutFile_Write(file.get(), content.data(), content.size());
  if (rv == 0) rv = VELK_OutFile_Commit(file.get());
  if (rv < 0) {
    report.failure("Could not overwrite version file, installation might be broken (%d)", rv);
    return VELK_ERROR_IO;
  }
  return 0;
}

// Takes the lock of "program/current" for the whole installation → 0, or VELK_ERROR_NOT_AVAILABLE while
// another installation holds it.
int lockProgramFolder(const std::string &programFolder, velk::FSLockPtr &lock, const Reporter &report) {
  lock.reset(VELK_FSLock_new((programFolder + "/current").c_str(), VELK_FSLOCK_TYPE_FILE));
  int rv = lock ? VELK_FSLock_Lock(lock.get(), 0) : VELK_ERROR_INVALID;
  if (rv == VELK_ERROR_NOT_AVAILABLE)
    report.failure("Another update is being installed in %s, not updating", programFolder.c_str());
  else if (rv < 0)
    report.failure("Error preparing path for update in %s (%d): %s", programFolder.c_str(), rv,
                   causeOf(rv, errno).c_str());
  return rv;
}

int install(BR_UPDATE *upd, const BR_UPDATE_RELEASE *release, const Reporter &report) {
  std::string stem;
  const std::string programFolder = upd->installationRoot + "/program";
  if (int rv = timeText(stem); rv < 0) return rv;
  if (stem.size() >= kMaxTimeText ||
      programFolder.size() + 1 + strlen(kStagingPrefix) + stem.size() + 1 + kUniqueLen >= kMaxFolderPath ||
      programFolder.size() + strlen("/current") >= kMaxFolderPath) {
    VELK_LOG_ERROR(BR_UPDATE_LOGDOMAIN, "Path too long");
    return VELK_ERROR_INTERNAL;
  }
  // Another user who may write the installation root or its program folder could swap the
  // release between its check and its start: such a folder is refused, as the data folder is.
  for (const std::string &folder : {upd->installationRoot, programFolder})
    if (const std::string why = othersMayChange(folder); !why.empty()) {
      report.failure("The folder %s is not safe to install into: %s; not updating", folder.c_str(), why.c_str());
      return VELK_ERROR_INVALID;
    }
  velk::FSLockPtr lock;
  if (int rv = lockProgramFolder(programFolder, lock, report); rv < 0) return rv;
  sweepProgramFolder(programFolder);
  WorkingFiles files;
  if (int rv = makeWorkingFiles(files, report); rv < 0) return rv;

  report.step("Downloading update archive...");
  if (int rv = BR_Update_DownloadRelease(upd, release, files.compressed.c_str()); rv != 0) {
    // An HTTP status speaks for itself; a negative code gets its text ("timed out").
    if (rv > 0)
      report.failure("Error downloading update file (%d)", rv);
    else
      report.failure("Error downloading update file (%d): %s", rv, causeOf(rv, 0).c_str());
    return rv;
  }
  report.step("Unzipping update archive...");
  std::string cause;
  if (int rv = unzipFile(files.compressed.c_str(), files.archive.c_str(), upd->maxUnpacked, true, cause); rv != 0) {
    report.failure("Error unzipping update file (%d): %s", rv, cause.empty() ? causeOf(rv, 0).c_str() : cause.c_str());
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
    if (!upd->publicKey)
      report.failure("The update archive cannot be checked: no signer key is set up (%d)", rv);
    else
      report.failure("The update archive is not signed by the configured signer key (%d)", rv);
    return rv;
  }
  if (int rv = makeStagingFolder(programFolder, stem, files.releaseFolder, report); rv < 0) return rv;
  report.step("Unpacking update archive...");
  errno = 0;
  if (int rv = VELK_Sar_UnpackArchive(files.archive.c_str(), files.releaseFolder.c_str()); rv != 0) {
    int err = errno;
    report.failure("Error unpacking update archive into %s (%d): %s", programFolder.c_str(), rv,
                   causeOf(rv, err).c_str());
    return rv;
  }
  // The unpacked archive is not needed any more.
  unlink(files.archive.c_str());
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
  std::string failed;
  if (int err = publishTree(files.releaseFolder, failed); err != 0) {
    report.failure("Error writing the update package in %s (%d): %s", failed.c_str(), VELK_ERROR_IO, strerror(err));
    return VELK_ERROR_IO;
  }
  if (rv = renameStaged(programFolder, files.releaseFolder, report); rv != 0) return rv;
  report.step("Selecting new version for next start...");
  std::string name = files.releaseFolder.substr(programFolder.size() + 1);
  const std::string previous = selectedRelease(programFolder);
  if (rv = writeSelector(programFolder, name, report); rv != 0) return rv;
  files.keepRelease = true;
  sweepOldReleases(programFolder, name, previous);
  return 0;
}

}  // namespace

int BR_Update_InstallRelease(BR_UPDATE *upd, const BR_UPDATE_RELEASE *release, uint32_t progressId) {
  VELK_ASSERT(upd);
  VELK_ASSERT(release);
  return install(upd, release, Reporter(progressId, upd->failure));
}

const char *BR_Update_GetFailure(const BR_UPDATE *upd) {
  VELK_ASSERT(upd);
  return upd->failure.c_str();
}
