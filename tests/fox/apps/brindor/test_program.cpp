// The program brindor itself: its command line, and a run that opens a book, is closed like
// a user closes its window, leaves its settings behind and logs nothing at error level.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "foxtest.h"

extern char **environ;

namespace {

using brindortest::DbNode;

// Libraries below the toolkit keep caches for the life of the process.
const char kLeakSuppressions[] =
    "leak:libfontconfig.so\nleak:libX11.so\nleak:libXft.so\nleak:libfreetype.so\nleak:libxcb.so\n"
    "leak:libFOX-1.6.so\n";

class ProgramTest : public foxtest::FoxTest {
protected:
  void SetUp() override {
    FoxTest::SetUp();
    guitest::app();  // a display for the program
    testsupport::writeFile(home_.file("lsan.supp"), kLeakSuppressions);
    setenv("LSAN_OPTIONS", ("suppressions=" + home_.file("lsan.supp")).c_str(), 1);
  }
  void TearDown() override {
    unsetenv("LSAN_OPTIONS");
    FoxTest::TearDown();
  }
  std::string program() { return testsupport::binPath("brindor"); }

  // The top-level window whose name begins with prefix, or 0.
  Window findWindow(Display *d, Window w, const std::string &prefix) {
    char *name = nullptr;
    if (XFetchName(d, w, &name) && name) {
      bool match = std::string(name).rfind(prefix, 0) == 0;
      XFree(name);
      if (match) return w;
    }
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
      for (unsigned int i = 0; i < n && !found; i++) found = findWindow(d, children[i], prefix);
      if (children) XFree(children);
    }
    return found;
  }
  // Asks the window to close, as the window manager does for its close button.
  void closeWindow(Display *d, Window w) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &ev);
    XFlush(d);
  }
};

TEST_F(ProgramTest, HelpEndsWithZeroAndAParseErrorWithOne) {
  testsupport::RunResult help = testsupport::run({program(), "--help"});
  EXPECT_EQ(0, help.status) << help.err;
  EXPECT_NE(std::string::npos, help.err.find("Usage: " + program() + " [GLOBAL OPTIONS][LOCAL OPTIONS]"));
  EXPECT_NE(std::string::npos, help.err.find("\nGlobal Options:\n"));
  EXPECT_NE(std::string::npos, help.err.find("Specify the database to open"));
  EXPECT_NE(std::string::npos, help.err.find("brindor-cli <COMMAND> --help"));
  // Nothing was started: the engine made no user data folder content.
  EXPECT_EQ(std::vector<std::string>{"lsan.supp"}, testsupport::listFolder(home_.path()));

  testsupport::RunResult bad = testsupport::run({program(), "--nosuchoption"});
  EXPECT_EQ(1, bad.status);
  EXPECT_NE(std::string::npos, bad.err.find("ERROR: Could not parse arguments main"));
}

TEST_F(ProgramTest, RunOpensTheBookAndStoresItsSettingsWhenClosed) {
  const std::string book = makeBook("home");
  // The run must not open a password store.
  DbNode app(VELK_DB_Group_new("app"));
  VELK_DB_SetIntValue(app.get(), 0, "usePasswordStore", 0);
  ASSERT_EQ(0, VELK_ConfigMgr_SetGroup(BE_GetConfigManager(), "main", "app", app.get()));

  std::vector<std::string> args = {program(), "-D", book};
  std::vector<char *> argv;
  for (auto &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, home_.file("stderr.txt").c_str(), O_WRONLY | O_CREAT, 0600);
  pid_t pid = 0;
  ASSERT_EQ(0, posix_spawn(&pid, args[0].c_str(), &fa, nullptr, argv.data(), environ));
  posix_spawn_file_actions_destroy(&fa);

  Display *d = XOpenDisplay(nullptr);
  ASSERT_NE(nullptr, d);
  Window w = 0;
  for (int i = 0; i < 600 && !w; i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    w = findWindow(d, DefaultRootWindow(d), "Brindor v1.1.9 - ");
  }
  if (w) closeWindow(d, w);
  XCloseDisplay(d);
  int status = -1;
  for (int i = 0; i < 600; i++) {
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    status = -1;
  }
  if (status == -1) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_NE(0u, w) << "the main window with the book never showed";
  ASSERT_TRUE(WIFEXITED(status)) << testsupport::readFile(home_.file("stderr.txt"));
  EXPECT_EQ(0, WEXITSTATUS(status)) << testsupport::readFile(home_.file("stderr.txt"));
  // A start, an open, a close and a quit that go well log nothing at error level.
  const std::string logged = testsupport::readFile(home_.file("stderr.txt"));
  EXPECT_EQ(std::string::npos, logged.find(":error:")) << logged;

  VELK_DB_NODE *raw = nullptr;
  ASSERT_EQ(0, VELK_ConfigMgr_GetGroup(BE_GetConfigManager(), "main", "main", &raw));
  DbNode mainGroup(raw);
  EXPECT_LT(0, VELK_DB_GetIntValue(mainGroup.get(), "MainWin/w", 0, 0));
  EXPECT_EQ(5, VELK_DB_ValueCount(mainGroup.get(), "recentFiles"));
  raw = nullptr;
  ASSERT_EQ(0, VELK_ConfigMgr_GetGroup(BE_GetConfigManager(), "main", "app", &raw));
  DbNode appGroup(raw);
  EXPECT_STREQ("stable", VELK_DB_GetCharValue(appGroup.get(), "acceptedMaturity", 0, ""));
  EXPECT_EQ(0, VELK_DB_GetIntValue(appGroup.get(), "usePasswordStore", 0, -1));
  raw = nullptr;
  ASSERT_EQ(0, VELK_ConfigMgr_GetGroup(BE_GetConfigManager(), "modules", "main", &raw));
  DbNode modulesGroup(raw);
  EXPECT_TRUE(VELK_DB_VariableExists(modulesGroup.get(), "splitterColumn"));
  EXPECT_NE(0, access(home_.file("passwd.db").c_str(), F_OK));
  EXPECT_EQ(0, access(home_.file("log").c_str(), F_OK));
}

}  // namespace
