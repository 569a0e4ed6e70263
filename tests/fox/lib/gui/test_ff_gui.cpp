// The program's log file: owner-only, five backups shifted at every start, the level limit,
// and no secret of a password request in it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include <flows/ff_gui.h>
#include <velkano/gui.h>
#include <velkano/logger.h>

#include "foxtest.h"

namespace {

class FFGuiTest : public foxtest::FoxTest {
protected:
  std::string log(const std::string &suffix = "") { return home_.file("log" + suffix); }
  mode_t mode(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
  }
};

TEST_F(FFGuiTest, StartShiftsFiveBackupsAndCreatesAnOwnerOnlyLog) {
  testsupport::writeFile(log(), "run 6\n");
  for (int i = 1; i <= 5; i++)
    testsupport::writeFile(log("." + std::to_string(i) + ".bak"), "run " + std::to_string(6 - i) + "\n");
  FF_Gui gui(foxtest::app(), home_.path().c_str());
  EXPECT_EQ(0, gui.writeLogMessage("brindor", VELK_LoggerLevel_Error, "before setup"));
  gui.setupLogFile(false);
  ASSERT_TRUE(gui.isFileLogging());
  EXPECT_EQ("run 6\n", testsupport::readFile(log(".1.bak")));
  EXPECT_EQ("run 2\n", testsupport::readFile(log(".5.bak")));  // run 1 is gone
  EXPECT_NE(0, access(log().c_str(), F_OK));                    // made by the first record

  EXPECT_EQ(1, gui.writeLogMessage("brindor", VELK_LoggerLevel_Info, "opened the book"));
  EXPECT_EQ(0, gui.writeLogMessage("brindor", VELK_LoggerLevel_Debug, "details"));  // above the limit
  EXPECT_EQ(0600u, mode(log()));
  const std::string text = testsupport::readFile(log());
  EXPECT_NE(std::string::npos, text.find("opened the book"));
  EXPECT_EQ(std::string::npos, text.find("details"));
  EXPECT_EQ(std::string::npos, text.find("before setup"));
}

TEST_F(FFGuiTest, DebugRaisesTheLimitAndTheLoggerReachesTheFile) {
  FF_Gui gui(foxtest::app(), home_.path().c_str());
  gui.setupLogFile(true);
  VELK_GUI *previous = VELK_Gui_GetGui();
  VELK_Gui_SetGui(gui.getCInterface());
  VELK_Logger_SetLevel("brindor", VELK_LoggerLevel_Verbous);
  VELK_LOG_DEBUG("brindor", "a debug line");
  VELK_Gui_SetGui(previous);
  EXPECT_NE(std::string::npos, testsupport::readFile(log()).find("a debug line"));
}

TEST_F(FFGuiTest, PinsFromThePasswordCacheNeverReachTheLog) {
  FF_Gui gui(foxtest::app(), home_.path().c_str());
  gui.setupLogFile(true);
  VELK_DB_NODE *cache = VELK_DB_Group_new("TempPasswords");
  gui.setPasswordDb(cache, 0);
  VELK_GUI *previous = VELK_Gui_GetGui();
  VELK_Gui_SetGui(gui.getCInterface());
  VELK_Logger_SetLevel(nullptr, VELK_LoggerLevel_Verbous);
  VELK_Logger_SetLevel("velkano", VELK_LoggerLevel_Verbous);
  VELK_DB_SetCharValue(cache, 0, "PIN_bank_1", "918273");
  char pin[64] = {0};
  int rv = VELK_Gui_GetPassword(0, "PIN_bank_1", "PIN", "Enter the PIN", pin, 4, (int)sizeof(pin), VELK_Gui_PasswordMethod_Text, nullptr, 0);
  VELK_Gui_SetGui(previous);
  EXPECT_EQ(0, rv);
  EXPECT_STREQ("918273", pin);
  EXPECT_EQ(std::string::npos, testsupport::readFile(log()).find("918273"));
}

}  // namespace

namespace {

// A backup that cannot be replaced (a folder in its place) stops the rotation: the logs are
// left where they are and nothing is written for the rest of the run.
TEST_F(FFGuiTest, AFailedRotationLeavesTheLogsAndTurnsFileLoggingOff) {
  testsupport::writeFile(log(), "run 2\n");
  testsupport::writeFile(log(".4.bak"), "run 1\n");
  ASSERT_EQ(0, mkdir(log(".5.bak").c_str(), 0700));
  testsupport::writeFile(log(".5.bak") + "/keep", "x");
  FF_Gui gui(foxtest::app(), home_.path().c_str());
  gui.setupLogFile(false);
  EXPECT_FALSE(gui.isFileLogging());
  EXPECT_EQ(0, gui.writeLogMessage("brindor", VELK_LoggerLevel_Error, "lost"));
  EXPECT_EQ("run 2\n", testsupport::readFile(log()));
  EXPECT_EQ("run 1\n", testsupport::readFile(log(".4.bak")));
}

}  // namespace
