/*
 * Tests the GUI layer through two kinds of GUI: one whose slots are recording functions, and the
 * console one. The tests call free functions such as VELK_Gui_GetPassword, which reach the GUI
 * last given to VELK_Gui_SetGui; the fake slots note their calls in one global list, the log hook
 * fills another, and the tests compare both with what they expect. The lists are global because
 * the slots are plain functions without access to the fixture, so SetUp has to empty them for each
 * test. Console input is tested in a forked child on a pseudo-terminal.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/logger.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <velkano/holders.h>

namespace {

// Everything the installed GUI's slots and its log hook were handed.
std::vector<std::string> calls;
std::vector<std::string> logLines;
// What fakePassword answers. SetUp does not reset it, so a test that changes it has to put it
// back.
std::string fakeSecret = "typed-secret";

// Joins level, domain and text with spaces and writes "-" for a null domain, so tests can search
// for a whole line such as "3 - error line".
int recordLog(VELK_GUI *, const char *domain, int level, const char *text) {
  logLines.push_back(std::to_string(level) + " " + (domain ? domain : "-") + " " + text);
  return 1;
}

uint32_t fakeStart(VELK_GUI *, uint32_t flags, const char *title, const char *, uint64_t total, uint32_t) {
  // Starts above 0 because id 0 stands for the innermost open display. The counter runs on across
  // tests, so expectations are built from the returned ids, not from 100.
  static uint32_t next = 100;
  calls.push_back("start " + std::string(title) + " " + std::to_string(total));
  return next++;
}
int fakeAdvance(VELK_GUI *, uint32_t id, uint64_t progress) {
  calls.push_back("advance " + std::to_string(id) + " " + std::to_string(progress));
  return 0;
}
int fakeLog(VELK_GUI *, uint32_t id, int level, const char *text) {
  calls.push_back("log " + std::to_string(id) + " " + text);
  return 0;
}
int fakeEnd(VELK_GUI *, uint32_t id) {
  calls.push_back("end " + std::to_string(id));
  return 0;
}
int fakePassword(VELK_GUI *, uint32_t, const char *token, const char *, const char *, char *buffer, int,
                 int maxLen, VELK_GUI_PASSWORD_METHOD, VELK_DB_NODE *, uint32_t) {
  // Records the token but not the secret; the number of entries tells a test how often the GUI was
  // really asked.
  calls.push_back(std::string("password ") + (token ? token : ""));
  snprintf(buffer, static_cast<size_t>(maxLen), "%s", fakeSecret.c_str());
  return 0;
}

// A GUI of recording slots, installed for the test's lifetime.
class GuiTest : public ::testing::Test {
protected:
  void SetUp() override {
    calls.clear();
    logLines.clear();
  }
  void TearDown() override { VELK_Gui_SetGui(nullptr); }

  // The returned pointer is still owned by gui_, so callers must not free it.
  VELK_GUI *installFake() {
    gui_.reset(VELK_Gui_new());
    VELK_Gui_SetProgressStartFn(gui_.get(), fakeStart);
    VELK_Gui_SetProgressAdvanceFn(gui_.get(), fakeAdvance);
    VELK_Gui_SetProgressLogFn(gui_.get(), fakeLog);
    VELK_Gui_SetProgressEndFn(gui_.get(), fakeEnd);
    VELK_Gui_SetGetPasswordFn(gui_.get(), fakePassword);
    VELK_Gui_SetLogHookFn(gui_.get(), recordLog);
    VELK_Gui_SetGui(gui_.get());
    return gui_.get();
  }

  VELK_GUI *installConsole(bool nonInteractive) {
    gui_.reset(VELK_Gui_CGui_new());
    if (nonInteractive) VELK_Gui_AddFlags(gui_.get(), VELK_GUI_FLAGS_NONINTERACTIVE);
    VELK_Gui_SetLogHookFn(gui_.get(), recordLog);
    VELK_Gui_SetGui(gui_.get());
    return gui_.get();
  }

  // Builds a one-entry group with the token as variable name and the PIN as value. Callers pass it
  // straight to VELK_Gui_SetPasswordDb and do not free it themselves.
  static VELK_DB_NODE *pinGroup(const char *token, const char *pin) {
    VELK_DB_NODE *pins = VELK_DB_Group_new("pins");
    VELK_DB_SetCharValue(pins, VELK_DB_FLAGS_OVERWRITE_VARS, token, pin);
    return pins;
  }

  static bool anyLogHolds(const std::string &text) {
    for (const std::string &line : logLines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  // Freed with the fixture, which is after TearDown has uninstalled it, so the installed pointer
  // does not outlive its object.
  velk::GuiPtr gui_;
};

TEST_F(GuiTest, ProgressIdZeroAddressesTheInnermostOpenDisplay) {
  installFake();
  uint32_t outer = VELK_Gui_ProgressStart(0x25, "Outer", "", 10, 0);
  uint32_t inner = VELK_Gui_ProgressStart(0x34, "Inner", "", 2, 0);
  ASSERT_NE(0u, outer);
  ASSERT_NE(outer, inner);
  VELK_Gui_ProgressLog(0, VELK_LoggerLevel_Notice, "to inner");
  // As an unsigned 64-bit number, -2 is 18446744073709551614; the slot has to receive it as
  // VELK_GUI_PROGRESS_ONE.
  VELK_Gui_ProgressAdvance(0, static_cast<uint64_t>(-2));
  // Closes the inner display, after which id 0 means the outer one: the next log line must carry
  // the outer id.
  VELK_Gui_ProgressEnd(0);
  VELK_Gui_ProgressLog2(0, VELK_LoggerLevel_Error, "to outer %d", 7);
  VELK_Gui_ProgressAdvance(outer, 5);
  VELK_Gui_ProgressEnd(0);
  const std::vector<std::string> expected = {
      "start Outer 10", "start Inner 2", "log " + std::to_string(inner) + " to inner",
      "advance " + std::to_string(inner) + " " + std::to_string(VELK_GUI_PROGRESS_ONE),
      "end " + std::to_string(inner), "log " + std::to_string(outer) + " to outer 7",
      "advance " + std::to_string(outer) + " 5", "end " + std::to_string(outer)};
  EXPECT_EQ(expected, calls);

  // Nothing open: the log line goes to the log, the rest does nothing.
  calls.clear();
  EXPECT_EQ(0, VELK_Gui_ProgressAdvance(0, 1));
  EXPECT_EQ(0, VELK_Gui_ProgressEnd(0));
  EXPECT_EQ(0, VELK_Gui_ProgressLog(0, VELK_LoggerLevel_Error, "No new releases"));
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(anyLogHolds("No new releases"));
}

TEST_F(GuiTest, WithoutGuiProgressDoesNothing) {
  EXPECT_EQ(0u, VELK_Gui_ProgressStart(0x25, "t", "x", 1, 0));
  EXPECT_EQ(0, VELK_Gui_ProgressAdvance(0, 1));
  EXPECT_EQ(0, VELK_Gui_ProgressLog(0, VELK_LoggerLevel_Debug, "quiet"));
  EXPECT_EQ(0, VELK_Gui_ProgressEnd(0));
  char buf[8];
  // Progress calls may be ignored without a GUI, but a password request has to fail, or the caller
  // would go on with a buffer nobody filled.
  EXPECT_EQ(VELK_ERROR_NOT_AVAILABLE,
            VELK_Gui_GetPassword(0, "t", "T", "x", buf, 0, sizeof buf, VELK_Gui_PasswordMethod_Text, nullptr, 0));
}

TEST_F(GuiTest, PasswordsComeFromTheGroupFirstAndAreNeverLogged) {
  VELK_GUI *gui = installFake();
  // The last argument 1 makes the group persistent: secrets are read from it, but typed ones are
  // not added. With 0, as in the cache test, typed secrets are kept.
  VELK_Gui_SetPasswordDb(gui, pinGroup("PIN_12345678_bob", "12345"), 1);
  char buf[65];
  ASSERT_EQ(0, VELK_Gui_GetPassword(0, "PIN_12345678_bob", "PIN", "Enter PIN", buf, 4, sizeof buf,
                                    VELK_Gui_PasswordMethod_Text, nullptr, 0));
  EXPECT_STREQ("12345", buf);
  EXPECT_TRUE(calls.empty());

  // Too short for the request, a new secret, a TAN or another token: the GUI is asked.
  struct Case {
    uint32_t flags;
    const char *token;
    int minLen;
    VELK_GUI_PASSWORD_METHOD method;
  };
  // The stored PIN has 5 characters, so a minimum of 6 rules it out. The other rows keep the
  // minimum of 4 and each differ from the successful request in one thing: the flag, the method or
  // the token.
  const Case asked[] = {{0, "PIN_12345678_bob", 6, VELK_Gui_PasswordMethod_Text},
                        {VELK_GUI_INPUT_FLAGS_CONFIRM, "PIN_12345678_bob", 4, VELK_Gui_PasswordMethod_Text},
                        {0, "PIN_12345678_bob", 4, VELK_Gui_PasswordMethod_OpticalHHD},
                        {0, "PIN_other", 4, VELK_Gui_PasswordMethod_Text}};
  for (const Case &c : asked) {
    calls.clear();
    ASSERT_EQ(0, VELK_Gui_GetPassword(c.flags, c.token, "PIN", "x", buf, c.minLen, sizeof buf, c.method, nullptr, 0));
    EXPECT_EQ(fakeSecret, buf);
    EXPECT_EQ(1u, calls.size());
  }
  // A persistent group is only read.
  EXPECT_EQ(nullptr, VELK_DB_GetCharValue(VELK_Gui_GetPasswordDb(gui), "PIN_other", 0, nullptr));
  // The token itself contains "12345" and may be logged, so a plain search would hit it. The PIN
  // is therefore looked for with a line end behind it or a space before it.
  EXPECT_FALSE(anyLogHolds("12345\n"));
  for (const std::string &line : logLines) {
    EXPECT_EQ(std::string::npos, line.find(" 12345")) << line;
    EXPECT_EQ(std::string::npos, line.find(fakeSecret)) << line;
  }
}

TEST_F(GuiTest, CacheKeepsEnteredSecretsUntilRemoved) {
  VELK_GUI *gui = installFake();
  VELK_Gui_SetPasswordDb(gui, VELK_DB_Group_new("TempPasswords"), 0);
  char buf[32];
  auto ask = [&](const char *token) {
    return VELK_Gui_GetPassword(0, token, "PIN", "x", buf, 0, sizeof buf, VELK_Gui_PasswordMethod_Text, nullptr, 0);
  };
  ASSERT_EQ(0, ask("PIN_a"));
  ASSERT_EQ(0, ask("PIN_a"));
  EXPECT_EQ(1u, calls.size());  // the second answer came from the cache

  // A secret reported bad leaves the cache, so the third request reaches the GUI again and the
  // count goes from 1 to 2.
  VELK_Gui_SetPasswordStatus("PIN_a", nullptr, VELK_Gui_PasswordStatus_Bad, 0);
  ASSERT_EQ(0, ask("PIN_a"));
  EXPECT_EQ(2u, calls.size());

  ASSERT_EQ(0, ask("PIN_b"));
  // Without a token the removal applies to the whole group, so neither PIN_a nor PIN_b remains.
  VELK_Gui_SetPasswordStatus(nullptr, nullptr, VELK_Gui_PasswordStatus_Remove, 0);
  EXPECT_EQ(0, VELK_DB_Variables_Count(VELK_Gui_GetPasswordDb(gui)));

  // A PIN file keeps its secrets on remove but loses one reported bad.
  VELK_Gui_SetPasswordDb(gui, pinGroup("PIN_f", "9999"), 1);
  VELK_Gui_SetPasswordStatus(nullptr, nullptr, VELK_Gui_PasswordStatus_Remove, 0);
  EXPECT_STREQ("9999", VELK_DB_GetCharValue(VELK_Gui_GetPasswordDb(gui), "PIN_f", 0, nullptr));
  VELK_Gui_SetPasswordStatus("PIN_f", nullptr, VELK_Gui_PasswordStatus_Bad, 0);
  EXPECT_EQ(nullptr, VELK_DB_GetCharValue(VELK_Gui_GetPasswordDb(gui), "PIN_f", 0, nullptr));
}

TEST_F(GuiTest, InvalidPasswordMethodsAreRefusedWithoutAsking) {
  installFake();
  char buf[16];
  for (uint32_t method : {0x00000000u, 0x00000005u, 0xffff0000u, 0xffff0001u}) {
    EXPECT_EQ(VELK_ERROR_INVALID, VELK_Gui_GetPassword(0, "t", "T", "x", buf, 0, sizeof buf, method, nullptr, 0));
  }
  // A buffer of 5 bytes holds at most 4 characters and the terminator, so a minimum of 5 can never
  // be met.
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_Gui_GetPassword(0, "t", "T", "x", buf, 5, 5, VELK_Gui_PasswordMethod_Text,
                                                     nullptr, 0));
  EXPECT_TRUE(calls.empty());
}

// A GUI answer that fills the whole buffer has no room for its terminator: it is refused
// and wiped, never cut or read past the buffer's end.
int unterminatedPassword(VELK_GUI *, uint32_t, const char *, const char *, const char *, char *buffer, int,
                         int maxLen, VELK_GUI_PASSWORD_METHOD, VELK_DB_NODE *, uint32_t) {
  // Fills every byte up to maxLen, leaving no terminator inside the buffer.
  memset(buffer, 'x', static_cast<size_t>(maxLen));
  return 0;
}

TEST_F(GuiTest, PasswordAnswerWithoutTerminatorIsRefusedAndWiped) {
  VELK_GUI *gui = installFake();
  VELK_Gui_SetGetPasswordFn(gui, unterminatedPassword);
  char buf[9];
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_Gui_GetPassword(0, "t", "T", "x", buf, 0, sizeof buf,
                                                     VELK_Gui_PasswordMethod_Text, nullptr, 0));
  // Compares all 9 bytes; a comparison as C strings would already pass if just the first byte were
  // zero.
  EXPECT_EQ(std::string(sizeof buf, '\0'), std::string(buf, sizeof buf));

  // The longest answer that fits, maxLen - 1 characters, is taken whole.
  VELK_Gui_SetGetPasswordFn(gui, fakePassword);
  // 8 characters and the terminator fill the 9 bytes exactly.
  fakeSecret = std::string(sizeof buf - 1, 'p');
  EXPECT_EQ(0, VELK_Gui_GetPassword(0, "t", "T", "x", buf, 0, sizeof buf, VELK_Gui_PasswordMethod_Text,
                                    nullptr, 0));
  EXPECT_EQ(fakeSecret, buf);
  // Reached even when a check above fails, because EXPECT, unlike ASSERT, does not leave the test.
  fakeSecret = "typed-secret";
}

TEST_F(GuiTest, LogHookSeesEveryMessageWhileInstalled) {
  installFake();
  VELK_Logger_Log("be", VELK_LoggerLevel_Debug, "debug line");
  VELK_Logger_Log(nullptr, VELK_LoggerLevel_Error, "error line");
  EXPECT_TRUE(anyLogHolds("7 be debug line"));
  EXPECT_TRUE(anyLogHolds("3 - error line"));
  // The hook belongs to the installed GUI, so uninstalling it also ends the recording, though gui_
  // still exists.
  VELK_Gui_SetGui(nullptr);
  logLines.clear();
  VELK_Logger_Log(nullptr, VELK_LoggerLevel_Error, "after");
  EXPECT_TRUE(logLines.empty());
}

TEST_F(GuiTest, ConsoleAnswersByItselfInNonInteractiveMode) {
  VELK_GUI *gui = installConsole(true);
  VELK_Gui_SetPasswordDb(gui, pinGroup("PIN_x", "s3cr3t-pin"), 1);
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  EXPECT_EQ(1, VELK_Gui_MessageBox(0, "Question", "Go on?", "Yes", "No", nullptr, 0));
  // The flag names button 2 as the confirming one, so the automatic answer is 2 instead of the 1
  // given above.
  EXPECT_EQ(2, VELK_Gui_MessageBox(VELK_GUI_MSG_FLAGS_CONFIRM_B2, "Question", "Keep?", "Delete", "Keep", nullptr, 0));
  // A dangerous question is not confirmed on the user's behalf, and neither is the certificate
  // below: both count as aborted.
  EXPECT_EQ(VELK_ERROR_USER_ABORTED,
            VELK_Gui_MessageBox(VELK_GUI_MSG_FLAGS_SEVERITY_DANGEROUS, "Danger", "Really?", "Yes", "No", nullptr, 0));
  VELK_GUI_CERTINFO cert = {"CN=bank", "CN=ca", "AB:CD", "20260101", "20270101", "unknown issuer"};
  EXPECT_EQ(VELK_ERROR_USER_ABORTED, VELK_Gui_CheckCert(&cert, 0));
  char buf[65];
  EXPECT_EQ(0, VELK_Gui_GetPassword(0, "PIN_x", "PIN", "x", buf, 5, sizeof buf, VELK_Gui_PasswordMethod_Text,
                                    nullptr, 0));
  EXPECT_STREQ("s3cr3t-pin", buf);
  // PIN_y is not in the group and nobody can be asked, so the request ends as aborted instead of
  // waiting for input.
  EXPECT_EQ(VELK_ERROR_USER_ABORTED, VELK_Gui_GetPassword(0, "PIN_y", "PIN", "x", buf, 5, sizeof buf,
                                                          VELK_Gui_PasswordMethod_Text, nullptr, 0));
  EXPECT_EQ(VELK_ERROR_USER_ABORTED, VELK_Gui_InputBox(VELK_GUI_INPUT_FLAGS_SHOW, "Name", "x", buf, 0, sizeof buf, 0));
  EXPECT_EQ(0, VELK_Gui_ShowError("IO Error", "Error reading \"%s\" (%d)", "f.dat", -103));
  velk::DialogPtr dlg(VELK_Dialog_new("setup"));
  VELK_Dialog_SetWidgetText(dlg.get(), "", "Import Transactions");
  EXPECT_STREQ("Import Transactions", VELK_Dialog_GetWidgetText(dlg.get(), ""));
  EXPECT_EQ(VELK_ERROR_NOT_AVAILABLE, VELK_Gui_ExecDialog(dlg.get(), 0));
  // The HTML part is dropped and the plain text behind it goes to standard output.
  EXPECT_EQ(0, VELK_Gui_Print("Letter", "ini", "", "<html><b>ignored</b></html>Printed text", 0));
  std::string out = testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();

  EXPECT_NE(std::string::npos, err.find("Go on?"));
  EXPECT_NE(std::string::npos, err.find("\"Keep\""));
  EXPECT_NE(std::string::npos, err.find("CN=bank"));
  EXPECT_NE(std::string::npos, err.find("Error reading \"f.dat\" (-103)"));
  EXPECT_NE(std::string::npos, out.find("Printed text"));
  EXPECT_EQ(std::string::npos, out.find("ignored"));
  EXPECT_EQ(std::string::npos, err.find("s3cr3t-pin"));
  for (const std::string &line : logLines) EXPECT_EQ(std::string::npos, line.find("s3cr3t-pin")) << line;
}

TEST_F(GuiTest, ConsoleProgressGoesToStandardErrorInItsCharacterSet) {
  VELK_GUI *gui = installConsole(true);
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_Gui_SetCharSet(gui, "NO-SUCH-CHARSET"));
  // Set after the refused name, so the output below shows that a failed attempt does not block a
  // later valid one.
  ASSERT_EQ(0, VELK_Gui_SetCharSet(gui, "ISO-8859-15"));
  testing::internal::CaptureStderr();
  uint32_t id = VELK_Gui_ProgressStart(0x34, "Reading Transactions", "Reading bank statement files", 2, 0);
  EXPECT_NE(0u, id);
  EXPECT_EQ(0, VELK_Gui_ProgressAdvance(0, VELK_GUI_PROGRESS_ONE));
  VELK_Gui_ProgressLog2(0, VELK_LoggerLevel_Notice, "Price %d \xE2\x82\xAC", 5);
  VELK_Gui_ProgressLog(0, VELK_LoggerLevel_Debug, "hidden detail");
  EXPECT_EQ(0, VELK_Gui_ProgressEnd(id));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, err.find("Reading Transactions"));
  // The euro sign goes in as the three UTF-8 bytes E2 82 AC and comes out as the single byte A4,
  // its place in ISO-8859-15.
  EXPECT_NE(std::string::npos, err.find("Price 5 \xA4\n"));
  EXPECT_EQ(std::string::npos, err.find("hidden detail"));
}

// Runs body in a child whose controlling terminal is a new pseudo-terminal, types one line
// of input after each new prompt (output ending in ": ") and returns what the terminal
// showed; *status receives the child's exit status.
std::string onTerminal(const std::function<int()> &body, const std::string &input, int *status) {
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  // The child ends here with the body's result as its exit status and must not return into the
  // test runner. A failed EXPECT inside body would not reach the parent, so bodies return 0 or 1
  // instead.
  if (pid == 0) _exit(body());
  EXPECT_GT(pid, 0);
  std::string shown;
  size_t typed = 0;
  size_t shownWhenTyped = 0;
  char chunk[512];
  for (;;) {
    // A prompt can arrive split over several reads, so the end of all text so far is examined, not
    // the last chunk. Lines are typed one by one because the terminal would show input that
    // arrives while echo is still on.
    bool atPrompt = shown.size() > shownWhenTyped && shown.size() >= 2 &&
                    shown.compare(shown.size() - 2, 2, ": ") == 0;
    if (typed < input.size() && atPrompt) {
      // Each line of input must end in a newline. With "7\n2\ny\n" the first round finds it at 1,
      // types "7\n" and moves typed to 2, where "2\n" begins.
      size_t nl = input.find('\n', typed);
      std::string line = input.substr(typed, nl - typed + 1);
      EXPECT_EQ(static_cast<ssize_t>(line.size()), write(master, line.data(), line.size()));
      typed = nl + 1;
      shownWhenTyped = shown.size();
    }
    // A safety net against a child that waits for input it will never get.
    struct pollfd pfd = {master, POLLIN, 0};
    // The limit of 30 seconds applies to each wait for output, not to the whole run.
    if (poll(&pfd, 1, 30000) <= 0) {
      ADD_FAILURE() << "terminal stalled: " << shown;
      kill(pid, SIGKILL);
      break;
    }
    ssize_t n = read(master, chunk, sizeof chunk);
    // On Linux, reading the master fails with EIO once the child has closed the terminal, so an
    // error here is the normal end as well.
    if (n <= 0) break;
    shown.append(chunk, static_cast<size_t>(n));
  }
  close(master);
  // Also reaps a child killed after a stall; its status then shows a signal, and the callers'
  // WIFEXITED check fails.
  waitpid(pid, status, 0);
  return shown;
}

TEST_F(GuiTest, ConsoleReadsSecretsFromTheTerminalWithoutEcho) {
  int status = 0;
  std::string shown = onTerminal(
      [] {
        VELK_GUI *gui = VELK_Gui_CGui_new();
        VELK_Gui_SetGui(gui);
        char buf[65];
        int rv = VELK_Gui_GetPassword(VELK_GUI_INPUT_FLAGS_CONFIRM, "bob", "Password", "New password:", buf, 5,
                                      sizeof buf, VELK_Gui_PasswordMethod_Text, nullptr, 0);
        int code = rv == 0 && strcmp(buf, "good-pass") == 0 ? 0 : 1;
        VELK_Gui_free(gui);
        return code;
      },
      "abc\ngood-pass\nother-pass\ngood-pass\ngood-pass\n", &status);
  // The typed lines run through three rounds: "abc" is shorter than 5 and is rejected, "good-pass"
  // and "other-pass" do not match, and "good-pass" twice is accepted. The upper limit of 64 in the
  // message is the 65-byte buffer less its terminator.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status)) << shown;
  EXPECT_NE(std::string::npos, shown.find("5 to 64 characters")) << shown;
  EXPECT_NE(std::string::npos, shown.find("differ")) << shown;
  EXPECT_EQ(std::string::npos, shown.find("good-pass")) << shown;
  EXPECT_EQ(std::string::npos, shown.find("other-pass")) << shown;
}

TEST_F(GuiTest, ConsoleAsksQuestionsOnTheTerminal) {
  int status = 0;
  std::string shown = onTerminal(
      [] {
        VELK_GUI *gui = VELK_Gui_CGui_new();
        VELK_Gui_SetGui(gui);
        int rv = VELK_Gui_MessageBox(VELK_GUI_MSG_FLAGS_SEVERITY_DANGEROUS, "Delete", "Delete all?", "&Yes", "&No",
                                     "Cancel", 0);
        VELK_GUI_CERTINFO cert = {"CN=bank", "CN=ca", "AB", "", "", "unknown issuer"};
        int certRv = VELK_Gui_CheckCert(&cert, 0);
        VELK_Gui_free(gui);
        // "7" names no button, so the question is put again; "2" then picks No, and "y" accepts
        // the certificate, which gives 0.
        return rv == 2 && certRv == 0 ? 0 : 1;
      },
      "7\n2\ny\n", &status);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status)) << shown;
  // The "&" in the label "&No" must not be shown.
  EXPECT_NE(std::string::npos, shown.find("(2) No")) << shown;
}

}  // namespace

namespace {

// A callback set on no object is a programming error reported at the setter.
TEST(GuiSlots, SettingACallbackOnNoObjectFailsTheAssertionAtTheSetter) {
  // The statement runs in a child process that has to die, and its error output must contain the
  // setter's name.
  EXPECT_DEATH(VELK_Gui_SetPrintFn(nullptr, nullptr), "VELK_Gui_SetPrintFn");
}

}  // namespace

// A logger message below the domain's level reaches the GUI's log slot; without a slot it is not
// even formatted ("%n" shows that).
TEST_F(GuiTest, GuiWithoutLogSlotLeavesQuietMessagesUnformatted) {
  for (bool withSlot : {false, true}) {
    SCOPED_TRACE(withSlot);
    logLines.clear();
    gui_.reset(VELK_Gui_CGui_new());
    if (withSlot) VELK_Gui_SetLogHookFn(gui_.get(), recordLog);
    VELK_Gui_SetGui(gui_.get());
    int length = -1;
    // "%n" stores the number of characters written so far: 5 after "quiet" if the text is
    // formatted, while an untouched length stays -1.
    VELK_Logger_Logf("guitest", VELK_LoggerLevel_Verbous, "%s%n", "quiet", &length);
    EXPECT_EQ(withSlot ? 5 : -1, length);
    EXPECT_EQ(withSlot, anyLogHolds("quiet"));
    // Uninstalls the GUI before the next round's reset frees it.
    VELK_Gui_SetGui(nullptr);
  }
}
