// The scripted GUI of the banking-layer tests.
#include "scripted_gui.h"

#include <algorithm>

#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include <string.h>

namespace zvtest {
namespace {

// The callbacks below are plain functions that reach their script and recordings through this
// pointer. They don't test it for null, so they may run only while a ScriptedGui exists, and only
// one should exist at a time.
ScriptedGui *current = nullptr;
// Kept outside the object because the log hook writes here without touching current. The
// constructor empties it, so each ScriptedGui starts with a clean log.
std::vector<std::string> caughtLog;

void catchLog(const char *domain, int level, const char *text) {
  caughtLog.push_back(text ? text : "");
}

std::string orEmpty(const char *s) {
  return s ? s : "";
}

// Records the request, then plays back the next scripted answer. A negative result in the answer
// is returned as is and leaves the buffer untouched.
int getPassword(VELK_GUI *, uint32_t flags, const char *token, const char *title, const char *text,
                char *buffer, int minLen, int maxLen, VELK_GUI_PASSWORD_METHOD methodId,
                VELK_DB_NODE *params, uint32_t) {
  ScriptedGui::Request r;
  r.flags = flags;
  r.token = orEmpty(token);
  r.title = orEmpty(title);
  r.text = orEmpty(text);
  r.method = methodId;
  r.minLen = minLen;
  r.maxLen = maxLen;
  if (params != nullptr) {
    r.tanMethodId = VELK_DB_GetIntValue(params, "tanMethodId", 0, 0);
    r.challenge = orEmpty(VELK_DB_GetCharValue(params, "challenge", 0, nullptr));
    r.mimeType = orEmpty(VELK_DB_GetCharValue(params, "mimeType", 0, nullptr));
    uint32_t size = 0;
    if (VELK_DB_GetBinValue(params, "imageData", 0, nullptr, 0, &size) != nullptr)
      r.imageSize = size;
  }
  // Stored before an answer is chosen, so requests that end in an abort or error are recorded too.
  current->requests.push_back(r);
  if (current->passwords.empty())
    return VELK_ERROR_USER_ABORTED;
  ScriptedGui::Answer a = current->passwords.front();
  current->passwords.pop_front();
  if (a.result < 0)
    return a.result;
  // The terminating zero must fit as well: with maxLen 8, a text of 7 characters copies 8 bytes,
  // while one of 8 is refused. The refused answer has already left the queue.
  if (int(a.text.size()) >= maxLen)
    return VELK_ERROR_INVALID;
  memcpy(buffer, a.text.c_str(), a.text.size() + 1);
  return 0;
}

int setPasswordStatus(VELK_GUI *, const char *token, const char *, VELK_GUI_PASSWORD_STATUS status, uint32_t) {
  current->passwordStatuses.emplace_back(orEmpty(token), int(status));
  return 0;
}

int messageBox(VELK_GUI *, uint32_t, const char *title, const char *text, const char *, const char *,
               const char *, uint32_t) {
  current->messageBoxes.push_back(orEmpty(text));
  // Without a scripted button, the box is answered with 1.
  if (current->messageBoxButtons.empty())
    return 1;
  int button = current->messageBoxButtons.front();
  current->messageBoxButtons.pop_front();
  return button;
}

int checkCert(VELK_GUI *, const VELK_GUI_CERTINFO *cert, uint32_t) {
  current->certificates.push_back(orEmpty(cert->subject));
  return current->certificateAnswer;
}

uint32_t progressStart(VELK_GUI *, uint32_t flags, const char *, const char *, uint64_t, uint32_t) {
  current->progressDisplays.push_back({flags, {}});
  // The size after the push serves as the id, so ids start at 1 and the first display sits at
  // index 0.
  return uint32_t(current->progressDisplays.size());
}

int progressAdvance(VELK_GUI *, uint32_t, uint64_t) {
  current->advances++;
  // Earlier lines stay in progressLines, so once a line contains abortOnLine, every later advance
  // aborts too.
  const bool lineSeen =
      !current->abortOnLine.empty() &&
      std::any_of(current->progressLines.begin(), current->progressLines.end(),
                  [](const std::string &line) { return line.find(current->abortOnLine) != std::string::npos; });
  // A negative abortAtAdvance turns the count off. The counter was already raised, so a value of 3
  // aborts the third call and those after it.
  return lineSeen || (current->abortAtAdvance >= 0 && current->advances >= current->abortAtAdvance)
             ? VELK_ERROR_USER_ABORTED
             : 0;
}

int progressLog(VELK_GUI *, uint32_t id, int, const char *text) {
  current->progressLines.push_back(orEmpty(text));
  // A line with an unknown id, such as 0, is kept in progressLines only.
  if (id >= 1 && id <= current->progressDisplays.size())
    current->progressDisplays[id - 1].lines.push_back(orEmpty(text));
  return 0;
}

int progressEnd(VELK_GUI *, uint32_t) {
  return 0;
}

}  // namespace

ScriptedGui::ScriptedGui(uint32_t guiFlags) : gui_(VELK_Gui_new()) {
  current = this;
  caughtLog.clear();
  VELK_Logger_SetHookFn(catchLog);
  VELK_Gui_SetGetPasswordFn(gui_, getPassword);
  VELK_Gui_SetSetPasswordStatusFn(gui_, setPasswordStatus);
  VELK_Gui_SetMessageBoxFn(gui_, messageBox);
  VELK_Gui_SetCheckCertFn(gui_, checkCert);
  VELK_Gui_SetProgressStartFn(gui_, progressStart);
  VELK_Gui_SetProgressAdvanceFn(gui_, progressAdvance);
  VELK_Gui_SetProgressLogFn(gui_, progressLog);
  VELK_Gui_SetProgressEndFn(gui_, progressEnd);
  VELK_Gui_SetFlags(gui_, guiFlags);
  VELK_Gui_SetGui(gui_);
}

ScriptedGui::~ScriptedGui() {
  // Unregistered before it is freed, so the library is not left holding a dangling GUI.
  VELK_Gui_SetGui(nullptr);
  VELK_Gui_free(gui_);
  VELK_Logger_SetHookFn(nullptr);
  current = nullptr;
}

// The reference is to the shared log, which the next ScriptedGui constructed will clear.
const std::vector<std::string> &ScriptedGui::logLines() const {
  return caughtLog;
}

// Joins the texts grouped by kind, not in the order they appeared. Certificate subjects and
// challenges are not included.
std::string ScriptedGui::everythingShown() const {
  std::string all;
  for (const Request &r : requests)
    all += r.title + "\n" + r.text + "\n" + r.token + "\n";
  for (const auto &list : {messageBoxes, progressLines, caughtLog})
    for (const std::string &line : list)
      all += line + "\n";
  return all;
}

}  // namespace zvtest
