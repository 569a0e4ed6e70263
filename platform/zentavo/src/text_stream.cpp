// Reading a file's text in pieces, converted to UTF-8 piece by piece.
#include "text_stream.h"

#include "common.h"

#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkano/regular_file.h>

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace zv {
namespace {

constexpr size_t kPieceBytes = 65536;

bool isUtf8Name(const std::string &charset) {
  return charset.empty() || equalsIgnoreCase(charset, "UTF-8") || equalsIgnoreCase(charset, "UTF8");
}

// Whether bytes begin with a UTF-16 byte order mark (either byte order).
bool startsWithUtf16Mark(std::string_view bytes) {
  return bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
}

// Control characters other than TAB and line ends become blanks (in UTF-8 no byte of a longer
// character is one).
void blankControls(char *text, size_t size) {
  for (size_t i = 0; i < size; i++) {
    const unsigned char u = static_cast<unsigned char>(text[i]);
    if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0x7F)
      text[i] = ' ';
  }
}

// How many bytes of a character a UTF-8 lead byte begins (0: no lead byte), with the range its
// second byte must lie in (which refuses overlong forms, surrogates and values beyond U+10FFFF).
int utf8Length(unsigned char lead, unsigned char *low, unsigned char *high) {
  *low = 0x80;
  *high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF)
    return 2;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (lead == 0xE0)
      *low = 0xA0;
    if (lead == 0xED)
      *high = 0x9F;
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (lead == 0xF0)
      *low = 0x90;
    if (lead == 0xF4)
      *high = 0x8F;
    return 4;
  }
  return 0;
}

// The bytes at the front of text that are whole valid UTF-8 characters → their count, or
// SIZE_MAX at the first invalid byte. What follows them is the start of a character cut by
// the text's end.
size_t validUtf8Prefix(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      i++;
      continue;
    }
    unsigned char low, high;
    const int length = utf8Length(c, &low, &high);
    if (length == 0)
      return SIZE_MAX;
    for (int k = 1; k < length; k++) {
      if (i + size_t(k) >= text.size())
        return i;
      const unsigned char next = static_cast<unsigned char>(text[i + size_t(k)]);
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
        return SIZE_MAX;
    }
    i += size_t(length);
  }
  return i;
}

iconv_t descriptorOf(void *converter) {
  return static_cast<iconv_t>(converter);
}

}  // namespace

bool WholeText::more(std::string *out) {
  if (text_.empty())
    return false;
  const size_t n = std::min(pieceBytes_, text_.size());
  out->append(text_.substr(0, n));
  text_.remove_prefix(n);
  return true;
}

bool TextLines::next(std::string_view *line, int *number) {
  size_t scanned = pos_;
  for (;;) {
    const size_t end = text_.find_first_of("\r\n", scanned);
    // A CR at the end of what was read may be the first half of a CRLF.
    if (end != std::string::npos && (text_[end] == '\n' || end + 1 < text_.size() || ended_)) {
      *line = std::string_view(text_).substr(pos_, end - pos_);
      pos_ = end + 1;
      if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n')
        pos_++;
      *number = ++number_;
      return true;
    }
    if (ended_) {
      if (pos_ >= text_.size())
        return false;
      *line = std::string_view(text_).substr(pos_);
      pos_ = text_.size();
      *number = ++number_;
      return true;
    }
    scanned = (end == std::string::npos ? text_.size() : end) - pos_;
    text_.erase(0, pos_);
    pos_ = 0;
    ended_ = !source_.more(&text_);
  }
}

void readWhole(TextSource &source, std::string *text) {
  while (source.more(text)) {
  }
}

FileText::~FileText() {
  if (converter_ != nullptr)
    iconv_close(descriptorOf(converter_));
  if (ownsFd_)
    close(fd_);
}

int FileText::fail(int code, const std::string &why) {
  if (error_ == 0) {
    error_ = code;
    if (reason_ != nullptr)
      *reason_ = why;
  }
  return code;
}

// The next bytes of the file into *bytes → their count, 0 at its end, or negative (logged).
int FileText::readPiece(std::string *bytes) {
  bytes->resize(kPieceBytes);
  for (;;) {
    ssize_t n = read(fd_, bytes->data(), kPieceBytes);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      VELK_LOG_ERROR(ZV_LOGDOMAIN, "Cannot read \"%s\": %s", name_.c_str(), strerror(errno));
      return fail(VELK_ERROR_IO, "the file cannot be read");
    }
    bytes->resize(size_t(n));
    bytesRead_ += size_t(n);
    if (bytesRead_ > kMaxInputBytes) {
      VELK_LOG_ERROR(ZV_LOGDOMAIN, "File \"%s\" is too large", name_.c_str());
      return fail(VELK_ERROR_BAD_DATA, "the file is too large");
    }
    return int(n);
  }
}

// Reads the file through once: *valid tells whether all of it is UTF-8 → 0 or negative.
int FileText::checkUtf8(bool *valid) {
  std::string bytes, cut;
  *valid = true;
  for (;;) {
    int n = readPiece(&bytes);
    if (n < 0)
      return n;
    if (n == 0) {
      *valid = cut.empty();
      return 0;
    }
    cut += bytes;
    const size_t whole = validUtf8Prefix(cut);
    if (whole == SIZE_MAX) {
      *valid = false;
      return 0;
    }
    cut.erase(0, whole);
  }
}

int FileText::notInCharset() {
  VELK_LOG_ERROR(ZV_LOGDOMAIN, "\"%s\" is not written in \"%s\" as profile \"%s\" says", name_.c_str(),
                 charset_.c_str(), profileName_.c_str());
  return fail(VELK_ERROR_BAD_DATA, "the file is not written in \"" + charset_ + "\"");
}

// The mode for the file's bytes: UTF-8 as it is when it is valid (controls blanked), else
// converted by iconv → 0 or negative.
int FileText::chooseMode(bool valid) {
  if (isUtf8Name(charset_) && valid) {
    mode_ = Mode::Utf8;
    return 0;
  }
  // Windows-1252 leaves five byte values undefined: they become blanks.
  blankUnconvertible_ = !valid;
  iconv_t cd = iconv_open("UTF-8", valid ? charset_.c_str() : "WINDOWS-1252");
  if (cd == reinterpret_cast<iconv_t>(-1))
    return notInCharset();
  converter_ = cd;
  mode_ = Mode::Convert;
  return 0;
}

// Appends the text of the bytes (after what the last piece left cut) to *out; last: the file
// ends after them → 0 or negative.
int FileText::convertPiece(std::string_view bytes, bool last, std::string *out) {
  if (mode_ == Mode::Bytes) {
    out->append(bytes);
    return 0;
  }
  if (mode_ == Mode::Utf8) {
    // Checked again as it is read: the file may have changed since it was read through.
    carry_.append(bytes);
    const size_t whole = validUtf8Prefix(carry_);
    if (whole == SIZE_MAX || (last && whole < carry_.size())) {
      VELK_LOG_ERROR(ZV_LOGDOMAIN, "\"%s\" changed while it was read", name_.c_str());
      return fail(VELK_ERROR_BAD_DATA, "the file changed while it was read");
    }
    const size_t from = out->size();
    out->append(carry_, 0, whole);
    blankControls(out->data() + from, out->size() - from);
    carry_.erase(0, whole);
    return 0;
  }
  carry_.append(bytes);
  char *src = carry_.data();
  size_t left = carry_.size();
  char chunk[16384];
  while (left > 0) {
    char *dst = chunk;
    size_t room = sizeof(chunk);
    const size_t rc = iconv(descriptorOf(converter_), &src, &left, &dst, &room);
    const size_t from = out->size();
    out->append(chunk, size_t(dst - chunk));
    blankControls(out->data() + from, out->size() - from);
    if (rc != size_t(-1) || errno == E2BIG)
      continue;
    // A character cut by the piece's end is completed by the next piece.
    if (errno == EINVAL && !last)
      break;
    if (!blankUnconvertible_)
      return notInCharset();
    out->push_back(' ');
    src++;
    left--;
    iconv(descriptorOf(converter_), nullptr, nullptr, nullptr, nullptr);
  }
  carry_.erase(0, carry_.size() - left);
  return 0;
}

int FileText::open(const char *path, const std::string *charset, const std::string &profileName,
                   std::string *reason) {
  name_ = path ? path : "<stdin>";
  profileName_ = profileName;
  reason_ = reason;
  fd_ = STDIN_FILENO;
  if (path != nullptr) {
    fd_ = VELK_RegularFile_Open(path, O_RDONLY, 0);
    if (fd_ < 0) {
      VELK_LOG_ERROR(ZV_LOGDOMAIN, "Cannot open \"%s\": %s", path, strerror(errno));
      return fail(errno == ENOENT ? VELK_ERROR_NOT_FOUND : VELK_ERROR_IO, "the file cannot be opened");
    }
    ownsFd_ = true;
  }
  struct stat st;
  const off_t start = lseek(fd_, 0, SEEK_CUR);
  const bool readTwice = start >= 0 && fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
  if (readTwice && st.st_size - start > off_t(kMaxInputBytes)) {
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "File \"%s\" is too large", name_.c_str());
    return fail(VELK_ERROR_BAD_DATA, "the file is too large");
  }
  // A pipe is read once: whole, and converted as a whole.
  std::string bytes;
  if (!readTwice) {
    std::string piece;
    int n;
    while ((n = readPiece(&piece)) > 0)
      bytes += piece;
    if (n < 0)
      return n;
  }
  if (charset == nullptr) {
    mode_ = Mode::Bytes;
  } else {
    std::string head = bytes.substr(0, 2);
    if (readTwice) {
      char mark[2];
      const ssize_t n = pread(fd_, mark, sizeof(mark), start);
      head.assign(mark, n > 0 ? size_t(n) : 0);
    }
    // A text marked as UTF-16 is UTF-16: read as anything else, every character would carry a NUL.
    charset_ = startsWithUtf16Mark(head) ? "UTF-16" : *charset;
    bool valid = true;
    if (isUtf8Name(charset_)) {
      // Whether the file is UTF-8 is known only at its end: it is read through once first.
      int rv = readTwice ? checkUtf8(&valid) : 0;
      if (rv < 0)
        return rv;
      if (readTwice && lseek(fd_, start, SEEK_SET) != start) {
        VELK_LOG_ERROR(ZV_LOGDOMAIN, "Cannot read \"%s\": %s", name_.c_str(), strerror(errno));
        return fail(VELK_ERROR_IO, "the file cannot be read");
      }
      bytesRead_ = 0;
      if (!readTwice)
        valid = validUtf8Prefix(bytes) == bytes.size();
      if (!valid)
        VELK_LOG_NOTICE(ZV_LOGDOMAIN, "\"%s\" is not valid UTF-8: read as Windows-1252", name_.c_str());
    }
    if (int rv = chooseMode(valid); rv < 0)
      return rv;
  }
  if (readTwice)
    return 0;
  held_ = true;
  if (mode_ == Mode::Convert)
    return convertPiece(bytes, true, &heldText_);
  heldText_.swap(bytes);
  if (mode_ == Mode::Utf8)
    blankControls(heldText_.data(), heldText_.size());
  return 0;
}

bool FileText::more(std::string *out) {
  if (error_ < 0)
    return false;
  if (held_) {
    if (heldGiven_ >= heldText_.size())
      return false;
    const size_t n = std::min(kPieceBytes, heldText_.size() - heldGiven_);
    out->append(heldText_, heldGiven_, n);
    heldGiven_ += n;
    return true;
  }
  std::string bytes;
  for (;;) {
    const int n = readPiece(&bytes);
    if (n < 0)
      return false;
    const size_t before = out->size();
    if (convertPiece(bytes, n == 0, out) < 0)
      return false;
    if (out->size() > before)
      return true;
    if (n == 0)
      return false;
  }
}

}  // namespace zv
