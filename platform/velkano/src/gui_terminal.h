#pragma once
// Questions on the controlling terminal (/dev/tty) for the console GUI.
#include <array>
#include <cstddef>
#include <string_view>

namespace velk_gui {

// A line read from the terminal, wiped when it goes out of scope (it may be a secret).
class SecretLine {
public:
  static constexpr size_t kCapacity = 4096;
  SecretLine() = default;
  ~SecretLine();
  SecretLine(const SecretLine &) = delete;
  SecretLine &operator=(const SecretLine &) = delete;
  std::string_view view() const { return std::string_view(bytes_.data(), len_); }
  bool tooLong() const { return tooLong_; }
  void clear();
  void append(char c);

private:
  std::array<char, kCapacity> bytes_{};
  size_t len_ = 0;
  bool tooLong_ = false;
};

class Terminal {
public:
  Terminal();
  ~Terminal();
  Terminal(const Terminal &) = delete;
  Terminal &operator=(const Terminal &) = delete;
  bool isOpen() const { return fd_ >= 0; }
  void write(std::string_view text);
  // Shows prompt and reads one line without its line feed; echo is off for secrets (from
  // before the prompt, so nothing typed after it is shown). false at the end of input.
  bool ask(std::string_view prompt, SecretLine &line, bool echo);

private:
  int fd_ = -1;
};

}  // namespace velk_gui
