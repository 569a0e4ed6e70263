// Digest lists of folder trees: writing one and checking a tree against it.
#include <velkano/digest.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkano/syncio.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sar_format.h"

namespace {


// An open stream on path, NULL when it cannot be opened.
velk::SyncIoPtr openStream(const std::string &path, int creationMode, uint32_t flags) {
  // The holder owns the stream, so each return path releases it without a separate free.
  velk::SyncIoPtr io(VELK_SyncIo_File_new(path.c_str(), creationMode));
  // The flags go on before the connect, so they are already set when the file is opened.
  if (io) VELK_SyncIo_AddFlags(io.get(), flags);
  // Dropping the stream here makes a failed connect look the same to callers as a failed
  // allocation: both give NULL.
  if (io && VELK_SyncIo_Connect(io.get()) < 0) io.reset();
  return io;
}

// Collects the relative paths of the regular files below folder (without recursion on
// the stack) → 0, VELK_ERROR_BAD_DATA for a link or special file, VELK_ERROR_IO when a folder cannot be
// read.
int listFiles(const std::string &folder, std::vector<std::string> &files) {
  // Folders still to be read, as paths relative to folder; the empty string is folder itself. For
  // folder "/a" the first round reads "/a", and a subfolder "sub" found there is later read as
  // "/a/sub".
  std::vector<std::string> pending{""};
  while (!pending.empty()) {
    std::string rel = pending.back();
    pending.pop_back();
    std::string dirPath = rel.empty() ? folder : folder + "/" + rel;
    velk::DirPtr dir(opendir(dirPath.c_str()));
    if (!dir) {
      VELK_LOG_ERROR(VELK_LOGDOMAIN, "opendir(%s): %s", dirPath.c_str(), strerror(errno));
      return VELK_ERROR_IO;
    }
    while (dirent *entry = readdir(dir.get())) {
      if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
      // The top level adds no leading slash: "x" stays "x", while "x" inside "sub" becomes
      // "sub/x". The digest list uses this same form, so the texts can be compared directly.
      std::string childRel = rel.empty() ? entry->d_name : rel + "/" + entry->d_name;
      struct stat st {};
      // lstat looks at a link itself rather than its target, so a link ends up in the refusing
      // branch below and the walk cannot leave the tree or loop through a linked folder.
      if (lstat((folder + "/" + childRel).c_str(), &st) != 0) return VELK_ERROR_IO;
      // A subfolder is queued but not reported, so an empty one leaves no trace in the result.
      if (S_ISDIR(st.st_mode))
        pending.push_back(childRel);
      else if (S_ISREG(st.st_mode))
        files.push_back(childRel);
      else {
        // One such entry ends the whole walk; files may then hold part of the tree, and both
        // callers give up on the error.
        VELK_LOG_ERROR(VELK_LOGDOMAIN, "Not a plain file: %s", childRel.c_str());
        return VELK_ERROR_BAD_DATA;
      }
    }
  }
  // readdir gives no fixed order. Sorting by bytes makes the written list and the order of
  // messages repeatable for the same tree.
  std::sort(files.begin(), files.end());
  return 0;
}

// The digest of a file in lower-case hex → 0 or negative.
int digestFile(VELK_MDIGEST *md, const std::string &path, std::string &hex) {
  velk::SyncIoPtr in = openStream(path, VELK_SYNCIO_FILE_CREATIONMODE_OPENEXISTING, VELK_SYNCIO_FILE_FLAGS_READ);
  if (!in) return VELK_ERROR_IO;
  // Each file runs its own Begin, Update and End cycle on md, so one digest object serves a whole
  // tree.
  if (VELK_MDigest_Begin(md) < 0) return VELK_ERROR_GENERIC;
  // Reading in blocks of 64 KiB keeps memory use independent of the file size.
  std::vector<uint8_t> block(65536);
  while (true) {
    int n = VELK_SyncIo_Read(in.get(), block.data(), static_cast<uint32_t>(block.size()));
    if (n < 0) return VELK_ERROR_IO;
    if (n == 0) break;
    if (VELK_MDigest_Update(md, block.data(), static_cast<uint32_t>(n)) < 0) return VELK_ERROR_GENERIC;
  }
  if (VELK_MDigest_End(md) < 0) return VELK_ERROR_GENERIC;
  static const char digits[] = "0123456789abcdef";
  hex.clear();
  const uint8_t *d = VELK_MDigest_GetDigestPtr(md);
  for (unsigned i = 0; i < VELK_MDigest_GetDigestSize(md); i++) {
    // High half first: the byte 0x3a gives "3a". The digits must stay lower case, because readList
    // refuses upper-case ones and the check compares texts.
    hex += digits[d[i] >> 4];
    hex += digits[d[i] & 15];
  }
  return 0;
}

// Reads the list into path → hex digest → 0, VELK_ERROR_BAD_DATA for a malformed line or a duplicate
// path.
int readList(const std::string &path, size_t hexLen, std::map<std::string, std::string> &entries) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // A list that cannot be opened counts as bad data, so a tree without its list fails the check;
    // VELK_ERROR_IO is left for a failure while reading.
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Cannot read digest list %s", path.c_str());
    return VELK_ERROR_BAD_DATA;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    // With hexLen 64 a line needs 64 digits, two spaces and a name, so at least 67 characters. The
    // length test comes first because compare and all_of rely on the line being that long.
    bool hexOk = line.size() > hexLen + 2 && line.compare(hexLen, 2, "  ") == 0 &&
                 std::all_of(line.begin(), line.begin() + static_cast<long>(hexLen),
                             [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    std::string name = hexOk ? line.substr(hexLen + 2) : std::string();
    // emplace reports false in second when the path is already present, which is how a duplicate
    // is caught.
    if (!hexOk || !sar::isSafeName(name) || !entries.emplace(name, line.substr(0, hexLen)).second) {
      VELK_LOG_ERROR(VELK_LOGDOMAIN, "Bad line in digest list %s", path.c_str());
      return VELK_ERROR_BAD_DATA;
    }
  }
  // The loop ends on end of file and on a read error alike; bad() tells them apart.
  return in.bad() ? VELK_ERROR_IO : 0;
}

}  // namespace

// Compares both ways: each file found must be listed with the same digest, and each listed path
// must be found. Content problems are logged and the check goes on, so one run reports them
// together, while an I/O or digest failure ends it at once.
int VELK_MDigest_CheckFileTree(VELK_MDIGEST *md, const char *folder, const char *listFile, uint32_t flags,
                               uint32_t progressId) {
  if (!md || !folder || !listFile || !sar::isSafeName(listFile) || flags != 0) return VELK_ERROR_INVALID;
  std::map<std::string, std::string> listed;
  // Two hex digits per digest byte, so a 32-byte digest needs 64. A malformed list fails here,
  // before the tree is walked.
  if (int rv = readList(std::string(folder) + "/" + listFile, 2 * VELK_MDigest_GetDigestSize(md), listed); rv < 0)
    return rv;
  std::vector<std::string> files;
  if (int rv = listFiles(folder, files); rv < 0) return rv;

  int result = 0;
  for (const std::string &file : files) {
    // The list cannot hold its own digest, so it is exempt from the check.
    if (file == listFile) continue;
    auto it = listed.find(file);
    if (it == listed.end()) {
      VELK_Gui_ProgressLog2(progressId, VELK_LoggerLevel_Error, "File not in the digest list: %s", file.c_str());
      result = VELK_ERROR_BAD_DATA;
      continue;
    }
    std::string hex;
    if (int rv = digestFile(md, std::string(folder) + "/" + file, hex); rv < 0) return rv;
    if (hex != it->second) {
      VELK_Gui_ProgressLog2(progressId, VELK_LoggerLevel_Error, "Digest mismatch: %s", file.c_str());
      result = VELK_ERROR_BAD_DATA;
    }
    // Erased after a mismatch too, so that the file is not reported a second time as missing. The
    // loop runs over files, so erasing from listed does not disturb it.
    listed.erase(it);
  }
  // What is left was listed but not met in the tree.
  for (const auto &[name, digest] : listed) {
    VELK_Gui_ProgressLog2(progressId, VELK_LoggerLevel_Error, "Listed file missing: %s", name.c_str());
    result = VELK_ERROR_BAD_DATA;
  }
  return result;
}

// Builds the whole text in memory and opens the list last, so a failure while walking or hashing
// leaves an existing list as it was.
int VELK_MDigest_WriteFileTreeList(VELK_MDIGEST *md, const char *folder, const char *listFile) {
  if (!md || !folder || !listFile || !sar::isSafeName(listFile)) return VELK_ERROR_INVALID;
  std::vector<std::string> files;
  if (int rv = listFiles(folder, files); rv < 0) return rv;
  std::string text;
  for (const std::string &file : files) {
    // A list from an earlier run is passed over, so writing again for an unchanged tree gives the
    // same text.
    if (file == listFile) continue;
    std::string hex;
    if (int rv = digestFile(md, std::string(folder) + "/" + file, hex); rv < 0) return rv;
    // This layout must match what readList accepts: digest, two spaces, relative path.
    text += hex + "  " + file + "\n";
  }
  std::string path = std::string(folder) + "/" + listFile;
  velk::SyncIoPtr out = openStream(path, VELK_SYNCIO_FILE_CREATIONMODE_CREATEALWAYS,
                             VELK_SYNCIO_FILE_FLAGS_WRITE | VELK_SYNCIO_FILE_FLAGS_UREAD |
                                 VELK_SYNCIO_FILE_FLAGS_UWRITE | VELK_SYNCIO_FILE_FLAGS_GREAD);
  if (!out || VELK_SyncIo_WriteString(out.get(), text.c_str()) < 0) return VELK_ERROR_IO;
  // Closing can fail as well, so success is reported only once the disconnect has returned 0.
  return VELK_SyncIo_Disconnect(out.get()) == 0 ? 0 : VELK_ERROR_IO;
}
