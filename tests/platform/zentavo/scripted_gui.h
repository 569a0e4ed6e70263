#pragma once
// A GUI for the banking-layer tests that answers from a script: PINs, TANs, message boxes
// and certificate questions are answered in order, and every request is recorded. It is
// installed while it lives.
#include <velkano/gui.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace zvtest {

class ScriptedGui {
public:
  // One answer to a password request: a result code and, for 0, the text entered.
  struct Answer {
    int result;
    std::string text;
  };
  // What a password request carried.
  struct Request {
    uint32_t flags = 0;
    std::string token, title, text;
    uint32_t method = 0;
    int tanMethodId = 0;  // of the method parameters, 0 when absent
    std::string challenge, mimeType;
    size_t imageSize = 0;
    int minLen = 0, maxLen = 0;
  };

  explicit ScriptedGui(uint32_t guiFlags = 0);
  ~ScriptedGui();
  ScriptedGui(const ScriptedGui &) = delete;
  ScriptedGui &operator=(const ScriptedGui &) = delete;

  VELK_GUI *gui() const { return gui_; }

  // Answers, used in order; an exhausted list answers -4 (password) or button 1 (box).
  std::deque<Answer> passwords;
  std::deque<int> messageBoxButtons;
  int certificateAnswer = -1;
  // The progress display reports an abort from this many advances on (-1: never), or once
  // a line holding abortOnLine was written into it ("": never).
  int abortAtAdvance = -1;
  std::string abortOnLine;

  // What happened.
  std::vector<Request> requests;
  std::vector<std::string> messageBoxes;  // their texts
  std::vector<std::string> certificates;  // subjects asked about
  std::vector<std::string> progressLines;
  // Each progress display opened: its flags and the lines written into it.
  struct Progress {
    uint32_t flags = 0;
    std::vector<std::string> lines;
  };
  std::vector<Progress> progressDisplays;
  std::vector<std::pair<std::string, int>> passwordStatuses;  // token and status
  int advances = 0;

  // The messages the log received while the GUI was installed.
  const std::vector<std::string> &logLines() const;

  // Every text the GUI was shown or the log received, joined (to check that no secret
  // appears there).
  std::string everythingShown() const;

private:
  VELK_GUI *gui_;
};

}  // namespace zvtest
