#pragma once
// Records the log messages written while an object of this class lives.
#include <string>
#include <vector>

#include <velkano/logger.h>

class LogCapture {
public:
  LogCapture() {
    messages().clear();
    previous_ = VELK_Logger_SetHookFn(&record);
  }
  ~LogCapture() { VELK_Logger_SetHookFn(previous_); }
  LogCapture(const LogCapture &) = delete;
  LogCapture &operator=(const LogCapture &) = delete;

  // Number of messages at level whose text contains part.
  int count(const std::string &part, int level = VELK_LoggerLevel_Error) const {
    int n = 0;
    for (const Message &m : messages()) {
      if (m.level == level && m.text.find(part) != std::string::npos) n++;
    }
    return n;
  }
  bool empty() const { return messages().empty(); }

private:
  struct Message {
    int level;
    std::string text;
  };
  static std::vector<Message> &messages() {
    static std::vector<Message> recorded;
    return recorded;
  }
  static void record(const char *, int level, const char *text) { messages().push_back({level, text ? text : ""}); }

  VELK_LOGGER_HOOK_FN previous_ = nullptr;
};
