// The PIN file: read only when no one but its owner can read it, and never kept in
// memory longer than needed.
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <velkano/private_path.h>

#include "console_gui.h"

namespace brindorcli {

namespace {

// PIN files are small; anything larger is not one.
constexpr off_t kMaxPinFileSize = 1 << 20;

class FileDescriptor {
public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor &) = delete;
  FileDescriptor &operator=(const FileDescriptor &) = delete;
  int get() const { return fd_; }

private:
  int fd_;
};

// Text that is wiped before its memory is released.
class SecretText {
public:
  SecretText() = default;
  ~SecretText() { explicit_bzero(text_.data(), text_.size()); }
  SecretText(const SecretText &) = delete;
  SecretText &operator=(const SecretText &) = delete;
  std::string &text() { return text_; }

private:
  std::string text_;
};

// Checks the open file: a regular file of the user that nobody else may read or write, and
// not too large. → nullptr when it may be used, else the reason.
const char *unsafeReason(int fd, const struct stat &st) {
  if (const char *why = VELK_PrivatePath_SecretFileProblem(fd)) return why;
  if (st.st_size > kMaxPinFileSize) return "it is too large";
  return nullptr;
}

// Reads the whole file into text → false on a read error.
bool readAll(int fd, SecretText &content) {
  std::string &text = content.text();
  // Room for the whole file at once, so that no reallocation leaves a copy behind.
  text.reserve(static_cast<size_t>(kMaxPinFileSize) + 1);
  char chunk[4096];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      explicit_bzero(chunk, sizeof chunk);
      return false;
    }
    if (n == 0) break;
    if (text.size() + static_cast<size_t>(n) > static_cast<size_t>(kMaxPinFileSize)) {
      explicit_bzero(chunk, sizeof chunk);
      return false;
    }
    text.append(chunk, static_cast<size_t>(n));
  }
  explicit_bzero(chunk, sizeof chunk);
  return true;
}

}  // namespace

velk::DbNodePtr readPinFile(const char *path) {
  // Non-blocking, so that a FIFO in place of the file cannot stall the tool.
  FileDescriptor file(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  struct stat st {};
  const char *reason = nullptr;
  if (file.get() < 0)
    reason = strerror(errno);
  else if (fstat(file.get(), &st) != 0)
    reason = strerror(errno);
  else
    reason = unsafeReason(file.get(), st);
  SecretText content;
  if (!reason && !readAll(file.get(), content)) reason = "it cannot be read";

  velk::DbNodePtr pins(VELK_DB_Group_new("pins"));
  if (!reason &&
      VELK_DB_ReadFromString(pins.get(), content.text().data(), static_cast<uint32_t>(content.text().size()),
                             VELK_DB_FLAGS_DEFAULT | VELK_DB_FLAGS_CREATE_GROUP) != 0)
    reason = "it is no valid PIN file";
  if (reason) {
    fprintf(stderr, "Error reading pinfile \"%s\"\n", path);
    fprintf(stderr, "ERROR: The PIN file is not used: %s.\n", reason);
    return nullptr;
  }
  return pins;
}

}  // namespace brindorcli
