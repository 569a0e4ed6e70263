// Terminal access of the console GUI: prompts and answers on /dev/tty, secrets
// read without echo and wiped after use.
#include "gui_terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velk_gui {

// explicit_bzero is used because a plain memset on a dying object may be optimised away.
SecretLine::~SecretLine() { explicit_bzero(bytes_.data(), bytes_.size()); }

void SecretLine::clear() {
  explicit_bzero(bytes_.data(), bytes_.size());
  len_ = 0;
  tooLong_ = false;
}

void SecretLine::append(char c) {
  // One byte stays unused, so 4095 characters fit; the next is dropped and sets tooLong_.
  if (len_ + 1 >= bytes_.size()) {
    tooLong_ = true;
    return;
  }
  bytes_[len_++] = c;
}

Terminal::Terminal() { fd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC); }

Terminal::~Terminal() {
  if (fd_ >= 0) close(fd_);
}

void Terminal::write(std::string_view text) {
  // A write may take only part of the text, so the loop sends the rest. Errors other than EINTR
  // drop it.
  while (fd_ >= 0 && !text.empty()) {
    ssize_t n = ::write(fd_, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
}

bool Terminal::ask(std::string_view prompt, SecretLine &line, bool echo) {
  line.clear();
  if (fd_ < 0) return false;
  struct termios saved {};
  // Becomes true only once the quiet settings are applied, so saved is never written back
  // unfilled.
  bool restore = false;
  if (!echo && tcgetattr(fd_, &saved) == 0) {
    struct termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    restore = tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
  }
  write(prompt);
  bool gotLine = false;
  for (;;) {
    char c = 0;
    ssize_t n = read(fd_, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (c == '\n') {
      gotLine = true;
      break;
    }
    // Carriage returns are dropped, so CR LF ends a line like LF alone.
    if (c != '\r') line.append(c);
  }
  if (restore) {
    tcsetattr(fd_, TCSAFLUSH, &saved);
    write("\n");  // the line feed typed was not echoed
  }
  // An empty line counts as an answer, as do characters cut off by the end of input; nothing at
  // all gives false.
  return gotLine || !line.view().empty();
}

}  // namespace velk_gui
