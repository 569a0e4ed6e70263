// A password piped into the tool: read from standard input when that is no terminal,
// so that scripts can create users. Read byte by byte with read(2), so that no copy of
// the secret stays behind in a stdio buffer.
#include "password.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/logger.h>

namespace stvtool {

namespace {

// The console GUI's own password slot, used on a terminal.
VELK_GUI_GETPASSWORD_FN consolePasswordFn = nullptr;

enum class LineResult { Read, End, TooLong };

// Reads one line of standard input into buffer (maxLen bytes, NUL-terminated) without
// its line end. Bytes beyond the room are read and dropped, so the line is used up.
LineResult readLine(char *buffer, int maxLen) {
  size_t room = static_cast<size_t>(maxLen) - 1;
  size_t len = 0;
  bool any = false;
  bool tooLong = false;
  for (;;) {
    char c = 0;
    ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    any = true;
    if (c == '\n') break;
    if (len < room)
      buffer[len++] = c;
    else
      tooLong = true;
  }
  if (len > 0 && buffer[len - 1] == '\r') len--;
  buffer[len] = 0;
  if (tooLong) return LineResult::TooLong;
  return any ? LineResult::Read : LineResult::End;
}

int pipedPassword(VELK_GUI *gui, uint32_t flags, const char *token, const char *title,
                  const char *text, char *buffer, int minLen, int maxLen,
                  VELK_GUI_PASSWORD_METHOD methodId, VELK_DB_NODE *methodParams, uint32_t guiid) {
  if (isatty(STDIN_FILENO) || (methodId & VELK_Gui_PasswordMethod_Mask) != VELK_Gui_PasswordMethod_Text) {
    if (!consolePasswordFn) return VELK_ERROR_NOT_AVAILABLE;
    return consolePasswordFn(gui, flags, token, title, text, buffer, minLen, maxLen, methodId,
                             methodParams, guiid);
  }
  LineResult result = readLine(buffer, maxLen);
  size_t len = strlen(buffer);
  int rv = 0;
  if (result == LineResult::End) {
    VELK_LOG_ERROR(nullptr, "No password on standard input");
    rv = VELK_ERROR_USER_ABORTED;
  } else if (result == LineResult::TooLong || len < static_cast<size_t>(minLen)) {
    VELK_LOG_ERROR(nullptr, "The password on standard input must have %d to %d characters",
                   minLen, maxLen - 1);
    rv = VELK_ERROR_INVALID;
  }
  if (rv < 0) explicit_bzero(buffer, static_cast<size_t>(maxLen));
  return rv;
}

}  // namespace

void installPipedPasswordInput(VELK_GUI *gui) {
  consolePasswordFn = VELK_Gui_SetGetPasswordFn(gui, pipedPassword);
}

}  // namespace stvtool
