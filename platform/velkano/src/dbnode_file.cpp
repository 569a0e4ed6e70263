// Configuration trees: reading and writing their text form from and to files, texts,
// buffers and the log.
#include "dbnode_tree.h"

#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <velkano/outfile.h>
#include <velkano/regular_file.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace velk_db {

namespace {

// A file descriptor closed on destruction.
class FileHandle {
public:
  explicit FileHandle(int fd = -1) : fd_(fd) {}
  ~FileHandle() { close(); }
  FileHandle(const FileHandle &) = delete;
  FileHandle &operator=(const FileHandle &) = delete;
  int get() const { return fd_; }
  int close() {
    int rv = fd_ >= 0 ? ::close(fd_) : 0;
    fd_ = -1;
    return rv;
  }

private:
  int fd_;
};

}  // namespace

// Through the one writer of files that replace their target when complete: the same
// temporary names, the same refusal of targets that are not regular files (a device, a
// pipe, a folder) or are write-protected, the same clean-up.
int writeFileAtomically(const std::string &path, std::string_view data) {
  return VELK_OutFile_WriteWhole(path.c_str(), data.data(), data.size());
}

// Reads the file into content; on failure systemError holds the errno.
int readWholeFile(const char *path, std::string &content, int &systemError) {
  FileHandle file(VELK_RegularFile_Open(path, O_RDONLY, 0));
  if (file.get() < 0) {
    systemError = errno;
    return errno == ENOENT ? VELK_ERROR_NOT_FOUND : VELK_ERROR_IO;
  }
  char chunk[65536];
  for (;;) {
    ssize_t n = ::read(file.get(), chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      systemError = errno;
      return VELK_ERROR_IO;
    }
    if (n == 0) return 0;
    content.append(chunk, size_t(n));
  }
}

// Parses into a fresh tree first, so that node stays as it was when the text is bad.
// Parses text into node; bad input leaves node unchanged and gives "line N: reason" in why.
int parseInto(VELK_DB_NODE *node, std::string_view text, uint32_t flags, std::string &why) {
  if (node->kind != NodeKind::Group) return VELK_ERROR_INVALID;
  NodePtr parsed = newNode(NodeKind::Group, node->name);
  int errorLine = 0;
  std::string errorText;
  int rv = parseText(text, parsed.get(), errorLine, errorText);
  if (rv < 0) {
    why = "line " + std::to_string(errorLine) + ": " + errorText;
    return rv;
  }
  mergeChildren(node, parsed.get(), flags);
  return 0;
}

int readText(VELK_DB_NODE *node, std::string_view text, uint32_t flags, const char *source) {
  std::string why;
  int rv = parseInto(node, text, flags, why);
  if (rv < 0 && !why.empty()) VELK_LOG_ERROR(VELK_LOGDOMAIN, "%s: %s", source, why.c_str());
  return rv;
}

}  // namespace velk_db

using namespace velk_db;

int VELK_DB_ReadFile(VELK_DB_NODE *node, const char *path, uint32_t flags) {
  VELK_ASSERT(node);
  if (!path || !*path) return VELK_ERROR_INVALID;
  std::string content;
  int systemError = 0;
  int rv = readWholeFile(path, content, systemError);
  if (rv < 0) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Could not read file [%s]: %s", path, strerror(systemError));
    return rv;
  }
  return readText(node, content, flags, path);
}

int VELK_DB_ReadFromString(VELK_DB_NODE *node, const char *text, uint32_t len, uint32_t flags) {
  VELK_ASSERT(node);
  if (!text && len) return VELK_ERROR_INVALID;
  return readText(node, text ? std::string_view(text, len) : std::string_view(), flags, "text");
}

int VELK_DB_ParseFromString(VELK_DB_NODE *node, const char *text, uint32_t len, uint32_t flags, VELK_BUFFER *reason) {
  VELK_ASSERT(node);
  if (!text && len) return VELK_ERROR_INVALID;
  std::string why;
  int rv = parseInto(node, text ? std::string_view(text, len) : std::string_view(), flags, why);
  if (rv < 0 && reason && !why.empty()) VELK_Buffer_AppendString(reason, why.c_str());
  return rv;
}

int VELK_DB_WriteFile(VELK_DB_NODE *node, const char *path, uint32_t flags) {
  VELK_ASSERT(node);
  if (!path || !*path) return VELK_ERROR_INVALID;
  std::string text;
  int rv = writeText(node, flags, text);
  if (rv < 0) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Tree nested too deeply to write [%s]", path);
    return rv;
  }
  return writeFileAtomically(path, text);
}

int VELK_DB_WriteToBuffer(VELK_DB_NODE *node, VELK_BUFFER *buf, uint32_t flags) {
  VELK_ASSERT(node);
  VELK_ASSERT(buf);
  std::string text;
  int rv = writeText(node, flags, text);
  if (rv < 0) return rv;
  return VELK_Buffer_AppendBytes(buf, text.data(), uint32_t(text.size()));
}

void VELK_DB_Dump(VELK_DB_NODE *node, int indent) {
  VELK_ASSERT(node);
  std::string text;
  if (writeText(node, VELK_DB_FLAGS_DEFAULT & ~VELK_DB_FLAGS_GROUP_BLANKLINE, text) < 0) {
    VELK_Logger_Log(VELK_LOGDOMAIN, VELK_LoggerLevel_Debug, "(tree nested too deeply to dump)");
    return;
  }
  const std::string prefix(size_t(indent > 0 ? indent : 0), ' ');
  std::string_view rest = text;
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string line = prefix + std::string(rest.substr(0, end));
    VELK_Logger_Log(VELK_LOGDOMAIN, VELK_LoggerLevel_Debug, line.c_str());
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
}
