// The console GUI: messages and progress on standard error, questions and secrets on
// the terminal. In non-interactive mode it answers non-critical questions itself and
// never reads the terminal.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <velkano/error.h>
#include <velkano/i18n.h>
#include <velkano/logger.h>

#include "gui_internal.h"
#include "gui_terminal.h"

namespace {

// The key of the console's data on the GUI object; attaching and finding must use the same name.
const char *const kDataName = "VELK_CGUI";
const int kMaxTries = 3;

struct ConsoleData {
  // The id the next progressStart hands out; it is never left at 0.
  uint32_t nextProgressId = 1;
};

ConsoleData *consoleData(VELK_GUI *gui) {
  return static_cast<ConsoleData *>(VELK_Inherit_FindData(VELK_GUI__INHERIT_GETLIST(gui),
                                                          VELK_Inherit_MakeId(kDataName), 0));
}

// Handed over together with the data in VELK_Gui_CGui_new, as the function that deletes it.
void freeConsoleData(void *, void *data) { delete static_cast<ConsoleData *>(data); }

const char *tr(const char *text) { return VELK_I18N_Translate(VELK_LOGDOMAIN, text); }

bool nonInteractive(const VELK_GUI *gui) {
  return (VELK_Gui_GetFlags(gui) & VELK_GUI_FLAGS_NONINTERACTIVE) != 0;
}

// Flushed at once so that a message is out before a question follows on the terminal, which is a
// separate stream.
void writeErr(const VELK_GUI *gui, const std::string &text) {
  std::string out = velk_gui::toOutputCharSet(gui, text);
  fwrite(out.data(), 1, out.size(), stderr);
  fflush(stderr);
}

void writeTty(const VELK_GUI *gui, velk_gui::Terminal &tty, const std::string &text) {
  tty.write(velk_gui::toOutputCharSet(gui, text));
}

bool askTty(const VELK_GUI *gui, velk_gui::Terminal &tty, const std::string &prompt,
            velk_gui::SecretLine &line, bool echo) {
  return tty.ask(velk_gui::toOutputCharSet(gui, prompt), line, echo);
}

// The console shows the plain part of a text; its "<html>…</html>" part is for toolkit GUIs.
std::string plainText(const char *text) {
  std::string s = text ? text : "";
  const char *openTag = strcasestr(s.c_str(), "<html>");
  if (!openTag) return s;
  size_t open = static_cast<size_t>(openTag - s.c_str());
  const char *closeTag = strcasestr(s.c_str() + open, "</html>");
  size_t close = closeTag ? static_cast<size_t>(closeTag - s.c_str()) : s.size();
  // Without a closing tag everything from "<html>" on counts as mark-up. The 7 is the length of
  // "</html>", as the 6 below is that of "<html>".
  std::string outside = s.substr(0, open) + (closeTag ? s.substr(close + 7) : std::string());
  // Text outside the mark-up wins: "Pay now<html><b>Pay</b></html>" gives "Pay now". Mere white
  // space outside does not count.
  if (outside.find_first_not_of(" \t\r\n") != std::string::npos) return outside;
  // Only mark-up: show its text without the tags.
  std::string inner;
  bool inTag = false;
  // Drops everything between '<' and '>': "<html><b>Pay</b> now</html>" gives "Pay now". Character
  // entities are not decoded.
  for (size_t i = open + 6; i < close; i++) {
    if (s[i] == '<')
      inTag = true;
    else if (s[i] == '>')
      inTag = false;
    else if (!inTag)
      inner += s[i];
  }
  return inner;
}

// Removes every '&' from a label, so "&Yes" is shown as "Yes".
std::string buttonText(const char *b) {
  std::string s;
  for (const char *p = b; *p; p++)
    if (*p != '&') s += *p;
  return s;
}

std::string heading(const char *title, const char *text) {
  std::string out = "===== ";
  out += title ? title : "";
  out += " =====\n";
  std::string body = plainText(text);
  if (!body.empty()) out += body + "\n";
  return out;
}

// Returns the number of the chosen button, counted from 1, or a negative error code. The text is
// written to standard error in every case, even when no question follows.
int messageBox(VELK_GUI *gui, uint32_t flags, const char *title, const char *text, const char *b1,
               const char *b2, const char *b3, uint32_t) {
  writeErr(gui, heading(title, text));
  std::vector<std::string> buttons;
  for (const char *b : {b1, b2, b3}) {
    // The first null label ends the list; a label after it is ignored.
    if (!b) break;
    buttons.push_back(buttonText(b));
  }
  // The flags carry the number of the default button, counted from 1, from bit 3 upwards. A
  // missing number or one beyond the buttons falls back to the first button, which keeps the index
  // confirm - 1 below valid.
  size_t confirm = (flags & VELK_GUI_MSG_FLAGS_CONFIRM_MASK) >> 3;
  if (confirm == 0 || confirm > buttons.size()) confirm = 1;
  // A plain message: nothing to choose.
  if (buttons.size() <= 1) return 1;
  if (nonInteractive(gui)) {
    // A dangerous question has no automatic answer, not even the default button; the caller gets
    // an abort instead.
    if (flags & VELK_GUI_MSG_FLAGS_SEVERITY_DANGEROUS) {
      VELK_LOG_ERROR(VELK_LOGDOMAIN, "Critical question refused in non-interactive mode");
      return VELK_ERROR_USER_ABORTED;
    }
    writeErr(gui, std::string(tr("Non-interactive mode: answering")) + " \"" +
                      buttons[confirm - 1] + "\"\n");
    return static_cast<int>(confirm);
  }
  velk_gui::Terminal tty;
  if (!tty.isOpen()) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "No terminal to ask a question on");
    return VELK_ERROR_NOT_AVAILABLE;
  }
  std::string choices;
  for (size_t i = 0; i < buttons.size(); i++)
    choices += "(" + std::to_string(i + 1) + ") " + buttons[i] + "  ";
  velk_gui::SecretLine line;
  // Repeats without a limit until the answer is valid or reading fails.
  for (;;) {
    if (!askTty(gui, tty, choices + "\n" + tr("Please enter your choice: "), line, true))
      return VELK_ERROR_USER_ABORTED;
    std::string_view answer = line.view();
    // Accepts exactly one digit in range. With three buttons "2" returns 2, while "0", "4", "12"
    // and an empty line bring the question again.
    if (answer.size() == 1 && answer[0] >= '1' &&
        static_cast<size_t>(answer[0] - '0') <= buttons.size())
      return answer[0] - '0';
  }
}

// Asks for a text on the terminal: echoed only with VELK_GUI_INPUT_FLAGS_SHOW, asked twice
// with VELK_GUI_INPUT_FLAGS_CONFIRM, minLen to maxLen-1 bytes. The answer is taken byte for
// byte as typed (no character-set conversion), so a secret is the same wherever it is typed.
int askText(VELK_GUI *gui, uint32_t flags, const char *title, const char *text, char *buffer,
            int minLen, int maxLen) {
  if (nonInteractive(gui)) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Input for \"%s\" needed in non-interactive mode", title ? title : "");
    return VELK_ERROR_USER_ABORTED;
  }
  velk_gui::Terminal tty;
  if (!tty.isOpen()) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "No terminal to ask for input on");
    return VELK_ERROR_NOT_AVAILABLE;
  }
  bool echo = (flags & VELK_GUI_INPUT_FLAGS_SHOW) != 0;
  writeErr(gui, heading(title, text));
  std::string label = title && *title ? title : tr("Input");
  velk_gui::SecretLine first;
  velk_gui::SecretLine second;
  // A wrong length and a failed confirmation both use up one of the kMaxTries attempts. After the
  // last one the result is VELK_ERROR_INVALID, whereas a failed read aborts at once.
  for (int attempt = 0; attempt < kMaxTries; attempt++) {
    if (!askTty(gui, tty, label + ": ", first, echo)) return VELK_ERROR_USER_ABORTED;
    size_t len = first.view().size();
    // maxLen includes the terminating NUL: with minLen 4 and maxLen 9 an input of 4 to 8 bytes
    // passes. This check is also what keeps the copy below within the caller's buffer.
    if (first.tooLong() || len < static_cast<size_t>(minLen) || len >= static_cast<size_t>(maxLen)) {
      char msg[160];
      snprintf(msg, sizeof msg, tr("The input must have %d to %d characters.\n"), minLen, maxLen - 1);
      writeTty(gui, tty, msg);
      continue;
    }
    if (flags & VELK_GUI_INPUT_FLAGS_CONFIRM) {
      if (!askTty(gui, tty, label + " " + tr("(again)") + ": ", second, echo))
        return VELK_ERROR_USER_ABORTED;
      // Compared before anything is copied, so buffer stays untouched until an input has passed
      // all checks.
      if (second.view() != first.view()) {
        writeTty(gui, tty, tr("The two inputs differ.\n"));
        continue;
      }
    }
    memcpy(buffer, first.view().data(), len);
    buffer[len] = 0;
    return 0;
  }
  return VELK_ERROR_INVALID;
}

// Passes the flags on unchanged, so here the caller decides whether the input is echoed.
int inputBox(VELK_GUI *gui, uint32_t flags, const char *title, const char *text, char *buffer,
             int minLen, int maxLen, uint32_t) {
  return askText(gui, flags, title, text, buffer, minLen, maxLen);
}

// Accepts text methods and those optical ones that can do with a typed answer, then asks like
// inputBox but without echo.
int getPassword(VELK_GUI *gui, uint32_t flags, const char *, const char *title, const char *text,
                char *buffer, int minLen, int maxLen, VELK_GUI_PASSWORD_METHOD methodId,
                VELK_DB_NODE *methodParams, uint32_t) {
  uint32_t family = methodId & VELK_Gui_PasswordMethod_Mask;
  if (family == VELK_Gui_PasswordMethod_OpticalHHD) {
    // Without parameters or without the entry the method counts as 1, which lies outside the
    // refused range and leads to the plain text prompt.
    int tanMethod = methodParams ? VELK_DB_GetIntValue(methodParams, "tanMethodId", 0, 1) : 1;
    if (tanMethod >= 3 && tanMethod <= 6) {
      VELK_LOG_ERROR(VELK_LOGDOMAIN, "Optical TAN method %d cannot be shown on the console", tanMethod);
      return VELK_ERROR_NOT_SUPPORTED;
    }
  } else if (family != VELK_Gui_PasswordMethod_Text) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Unhandled password method id %08x", methodId);
    return VELK_ERROR_INVALID;
  }
  // Clearing the SHOW flag keeps a password from being echoed even if the caller set it. The
  // CONFIRM flag still takes effect.
  return askText(gui, flags & ~VELK_GUI_INPUT_FLAGS_SHOW, title, text, buffer, minLen, maxLen);
}

// Shows the certificate and returns 0 only for a typed "y" or "yes" in any case. Every other
// outcome, such as an empty line, a missing terminal or non-interactive mode, is a refusal.
int checkCert(VELK_GUI *gui, const VELK_GUI_CERTINFO *cert, uint32_t) {
  auto field = [](const char *label, const char *value) {
    return std::string("  ") + label + ": " + (value ? value : "") + "\n";
  };
  std::string info = std::string("===== ") + tr("Certificate") + " =====\n" +
                     field(tr("Subject"), cert->subject) + field(tr("Issuer"), cert->issuer) +
                     field(tr("Fingerprint"), cert->fingerprint) +
                     field(tr("Valid from"), cert->validFrom) +
                     field(tr("Valid until"), cert->validUntil) +
                     field(tr("Status"), cert->statusText);
  writeErr(gui, info);
  if (nonInteractive(gui)) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Certificate refused: it needs a decision of the user");
    return VELK_ERROR_USER_ABORTED;
  }
  velk_gui::Terminal tty;
  if (!tty.isOpen()) return VELK_ERROR_USER_ABORTED;
  velk_gui::SecretLine line;
  if (!askTty(gui, tty, tr("Do you accept this certificate? (y/N): "), line, true))
    return VELK_ERROR_USER_ABORTED;
  std::string answer(line.view());
  return strcasecmp(answer.c_str(), "y") == 0 || strcasecmp(answer.c_str(), "yes") == 0
             ? 0
             : VELK_ERROR_USER_ABORTED;
}

// The only callback here that writes to standard output, so a printed document can be redirected
// apart from messages and progress on standard error.
int print(VELK_GUI *gui, const char *docTitle, const char *, const char *, const char *text,
          uint32_t) {
  std::string out = velk_gui::toOutputCharSet(gui, heading(docTitle, text));
  fwrite(out.data(), 1, out.size(), stdout);
  fflush(stdout);
  return 0;
}

uint32_t progressStart(VELK_GUI *gui, uint32_t, const char *title, const char *text, uint64_t,
                       uint32_t) {
  writeErr(gui, heading(title, text));
  ConsoleData *data = consoleData(gui);
  uint32_t id = data->nextProgressId++;
  // After 4294967295 the counter wraps to 0 and is set to 1, so 0 is never given out as an id.
  if (data->nextProgressId == 0) data->nextProgressId = 1;
  return id;
}

// Steps are accepted but not shown; on the console a progress consists of its heading and its log
// lines.
int progressAdvance(VELK_GUI *, uint32_t, uint64_t) { return 0; }

int progressLog(VELK_GUI *gui, uint32_t, int level, const char *text) {
  // Levels numbered above Info are dropped without an error.
  if (level <= VELK_LoggerLevel_Info) writeErr(gui, std::string(text) + "\n");
  return 0;
}

int progressEnd(VELK_GUI *, uint32_t) { return 0; }

// Fails at once instead of waiting for input that the console cannot offer.
int execDialog(VELK_GUI *, VELK_DIALOG *, uint32_t) {
  VELK_LOG_ERROR(VELK_LOGDOMAIN, "Dialogs cannot be run on the console");
  return VELK_ERROR_NOT_AVAILABLE;
}

}  // namespace

VELK_GUI *VELK_Gui_CGui_new(void) {
  VELK_GUI *gui = VELK_Gui_new();
  // The data must be attached before the GUI is used, because progressStart uses the result of
  // consoleData without checking it for null.
  VELK_GUI__INHERIT_SETDATA(gui, kDataName, VELK_Inherit_MakeId(kDataName), new ConsoleData,
                            freeConsoleData);
  VELK_Gui_SetMessageBoxFn(gui, messageBox);
  VELK_Gui_SetInputBoxFn(gui, inputBox);
  VELK_Gui_SetGetPasswordFn(gui, getPassword);
  VELK_Gui_SetCheckCertFn(gui, checkCert);
  VELK_Gui_SetPrintFn(gui, print);
  VELK_Gui_SetProgressStartFn(gui, progressStart);
  VELK_Gui_SetProgressAdvanceFn(gui, progressAdvance);
  VELK_Gui_SetProgressLogFn(gui, progressLog);
  VELK_Gui_SetProgressEndFn(gui, progressEnd);
  VELK_Gui_SetExecDialogFn(gui, execDialog);
  return gui;
}
