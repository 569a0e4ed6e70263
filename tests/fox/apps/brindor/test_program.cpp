// The program brindor itself: its command line, and a run that opens a book, is closed like
// a user closes its window, leaves its settings behind and logs nothing at error level.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <brindor_version.h>

#include "foxtest.h"
#include "program_run.h"

namespace {

using brindortest::DbNode;

class ProgramTest : public foxtest::FoxTest {
protected:
  void SetUp() override {
    FoxTest::SetUp();
    guitest::app();  // a display for the program
    foxtest::suppressProgramLeaks(home_.file("lsan.supp"));
  }
  void TearDown() override {
    unsetenv("LSAN_OPTIONS");
    FoxTest::TearDown();
  }
  std::string program() { return testsupport::binPath("brindor"); }
};

TEST_F(ProgramTest, HelpAndVersionEndWithZeroAndAParseErrorWithOne) {
  // The usage asked for is the answer: on standard output.
  testsupport::RunResult help = testsupport::run({program(), "--help"});
  EXPECT_EQ(0, help.status) << help.err;
  EXPECT_EQ("", help.err);
  EXPECT_NE(std::string::npos, help.out.find("Usage: " + program() + " [GLOBAL OPTIONS][LOCAL OPTIONS]"));
  EXPECT_NE(std::string::npos, help.out.find("\nGlobal Options:\n"));
  EXPECT_NE(std::string::npos, help.out.find("Specify the database to open"));
  EXPECT_NE(std::string::npos, help.out.find("--version"));
  EXPECT_NE(std::string::npos, help.out.find("brindor-cli <COMMAND> --help"));
  // Nothing was started: the engine made no user data folder content.
  EXPECT_EQ(std::vector<std::string>{"lsan.supp"}, testsupport::listFolder(home_.path()));

  // A user who asks for the usage on a console without an X server gets it too.
  const std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
  unsetenv("DISPLAY");
  testsupport::RunResult noDisplay = testsupport::run({program(), "-h"});
  testsupport::RunResult version = testsupport::run({program(), "--version"});
  setenv("DISPLAY", display.c_str(), 1);
  EXPECT_EQ(0, noDisplay.status) << noDisplay.err;
  EXPECT_NE(std::string::npos, noDisplay.out.find("Usage: " + program())) << noDisplay.out;
  EXPECT_EQ(std::string::npos, noDisplay.err.find("unable to open display")) << noDisplay.err;
  EXPECT_EQ(0, version.status) << version.err;
  EXPECT_EQ(std::string("brindor ") + BRINDOR_VERSION + "\n", version.out);

  testsupport::RunResult bad = testsupport::run({program(), "--nosuchoption"});
  EXPECT_EQ(1, bad.status);
  EXPECT_NE(std::string::npos, bad.err.find("ERROR: Could not parse arguments main"));
}

// A data folder of another user (played by chown where the test runs as root) is refused in
// words: a box says why (a program started from a desktop menu has no console), the program
// then ends with 2 and keeps nothing elsewhere.
TEST_F(ProgramTest, ADataFolderOfAnotherUserIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "no second user to play";
  const std::string foreign = home_.file("foreign");
  ASSERT_EQ(0, mkdir(foreign.c_str(), 0777));
  ASSERT_EQ(0, chmod(foreign.c_str(), 0777));
  ASSERT_EQ(0, chown(foreign.c_str(), 4242, 4242));
  testsupport::ScopedEnv data("BRINDOR_HOME", foreign.c_str());
  foxtest::ProgramRun run({}, home_.file("stderr.txt"));
  ASSERT_TRUE(run.started());
  const unsigned long box = foxtest::ProgramRun::waitForWindow("Data Folder Not Usable");
  const int status = run.closeAndWait(box);
  EXPECT_NE(0u, box) << "no box said why";
  EXPECT_EQ(2, status);
  const std::string err = testsupport::readFile(home_.file("stderr.txt"));
  EXPECT_NE(std::string::npos, err.find("belongs to another user")) << err;
  EXPECT_NE(std::string::npos, err.find("ERROR: Unable to init the engine")) << err;
  EXPECT_EQ(std::vector<std::string>{}, testsupport::listFolder(foreign));
}

TEST_F(ProgramTest, RunOpensTheBookAndStoresItsSettingsWhenClosed) {
  const std::string book = makeBook("home");
  // The run must not open a password store.
  DbNode app(VELK_DB_Group_new("app"));
  VELK_DB_SetIntValue(app.get(), 0, "usePasswordStore", 0);
  ASSERT_EQ(0, VELK_ConfigMgr_SetGroup(BE_GetConfigManager(), "main", "app", app.get()));

  foxtest::ProgramRun run({"-D", book}, home_.file("stderr.txt"));
  ASSERT_TRUE(run.started());
  const unsigned long w = foxtest::ProgramRun::waitForWindow(std::string("Brindor v") + BRINDOR_VERSION + " - ");
  const int status = run.closeAndWait(w);
  ASSERT_NE(0u, w) << "the main window with the book never showed";
  EXPECT_EQ(0, status) << run.errors();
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
