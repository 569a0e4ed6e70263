/*
 * Exercises the logger through its two outlets: lines written to standard error, and a hook that
 * collects what it gets in a shared vector. The fixture empties that vector and installs the hook
 * before each test, then restores the former hook and closes the domain. Tests that look at
 * written lines redirect standard error into a file. Together they show that the domain's level
 * limits only the writing, and that a message nobody wants is not even formatted.
 */
#include <gtest/gtest.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkano/logger_hook.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "buffer_testing.h"
#include "testsupport.h"

namespace {

struct Received {
  std::string domain;
  int level;
  std::string text;
};

// Global because the hook is a plain function pointer with no argument for a test's own data.
std::vector<Received> received;

void recordingHook(const char *domain, int level, const char *text) {
  // A std::string cannot be built from a null pointer, so a null domain is noted as "(null)".
  received.push_back({domain ? domain : "(null)", level, text});
}

// Sends standard error into a file while it lives.
class StderrCapture {
public:
  StderrCapture() : path_(dir_.file("stderr")) {
    // Text buffered earlier must still go to the old target, so it is flushed before the switch.
    fflush(stderr);
    // freopen closes the stream's descriptor; this duplicate keeps the old target reachable for
    // restore.
    saved_ = dup(STDERR_FILENO);
    FILE *f = freopen(path_.c_str(), "w", stderr);
    EXPECT_NE(nullptr, f);
  }
  ~StderrCapture() { restore(); }
  // Ends the capture before reading, so lines logged afterwards are not in the file.
  std::string text() {
    restore();
    return testsupport::readFile(path_);
  }

private:
  // Called by text() and again by the destructor; saved_ at -1 turns the second call into a no-op.
  // The flush must come before dup2, or buffered lines would miss the file and reach the restored
  // target.
  void restore() {
    if (saved_ < 0) return;
    fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }
  // Must stay declared before path_: members are initialised in declaration order, and path_ is
  // made from this folder.
  testsupport::TempDir dir_;
  std::string path_;
  int saved_ = -1;
};

// Installs the recording hook for one test and puts the previous one back.
class VelkLogger : public ::testing::Test {
protected:
  void SetUp() override {
    received.clear();
    // The setter returns the hook it replaces, which TearDown puts back.
    previous_ = VELK_Logger_SetHookFn(recordingHook);
  }
  void TearDown() override {
    VELK_Logger_SetHookFn(previous_);
    VELK_Logger_Close("test");
  }
  VELK_LOGGER_HOOK_FN previous_ = nullptr;
};

}  // namespace

TEST_F(VelkLogger, MacroLinesCarryTreePathAndFiveWideLine) {
  // The next line works out this call's line number as its own minus one, so the two must stay
  // adjacent.
  VELK_LOG_ERROR("test", "value %d", 42);
  const int line = __LINE__ - 1;
  ASSERT_EQ(1u, received.size());
  EXPECT_EQ("test", received[0].domain);
  EXPECT_EQ(VELK_LoggerLevel_Error, received[0].level);
  char expected[64];
  snprintf(expected, sizeof expected, ":%5d: value 42", line);
  // The file is named by its path in the source tree, never by a folder of the build machine.
  EXPECT_EQ(std::string("tests/platform/velkano/test_logger.cpp") + expected, received[0].text);
  VELK_LOG_INFO(nullptr, "no arguments");
  ASSERT_EQ(2u, received.size());
  EXPECT_TRUE(testsupport::matchesPattern(received[1].text, ".*test_logger\\.cpp: +[0-9]+: no arguments"));
}

TEST_F(VelkLogger, ConsoleFiltersByLevelButTheHookSeesEverything) {
  ASSERT_EQ(0, VELK_Logger_Open("test", "prog", nullptr, VELK_LoggerType_Console,
                                VELK_LoggerFacility_User));
  EXPECT_TRUE(VELK_Logger_IsOpen("test"));
  VELK_Logger_SetLevel("test", VELK_LoggerLevel_Info);
  EXPECT_EQ(VELK_LoggerLevel_Info, VELK_Logger_GetLevel("test"));
  StderrCapture capture;
  VELK_Logger_Log("test", VELK_LoggerLevel_Info, "shown");
  VELK_Logger_Log("test", VELK_LoggerLevel_Debug, "hidden");
  // This line is written although debug lies beyond the info level that hid the one before it.
  VELK_LOG_ALWAYS(VELK_LoggerLevel_Debug, "test", "always %s", "written");
  const std::string out = capture.text();
  EXPECT_NE(std::string::npos, out.find("prog:info: shown\n"));
  EXPECT_EQ(std::string::npos, out.find("hidden"));
  EXPECT_NE(std::string::npos, out.find("always written"));
  ASSERT_EQ(3u, received.size());
  // The hook got the line that the console left out.
  EXPECT_EQ("hidden", received[1].text);
  EXPECT_EQ(VELK_LoggerLevel_Debug, received[1].level);
}

TEST_F(VelkLogger, UnopenedDomainWritesAtTheDefaultLevel) {
  EXPECT_FALSE(VELK_Logger_IsOpen("test"));
  // Error is written and notice is not, so the default level lies at error or warning.
  EXPECT_EQ(VELK_LOGGER_DEFAULT_LEVEL, VELK_Logger_GetLevel("test"));
  StderrCapture capture;
  VELK_Logger_Log("test", VELK_LoggerLevel_Error, "to stderr");
  VELK_Logger_Log("test", VELK_LoggerLevel_Notice, "too low");
  const std::string out = capture.text();
  EXPECT_NE(std::string::npos, out.find("to stderr"));
  EXPECT_EQ(std::string::npos, out.find("too low"));
}

TEST_F(VelkLogger, HookCanBeReplacedAndRemoved) {
  EXPECT_EQ(recordingHook, VELK_Logger_SetHookFn(nullptr));
  StderrCapture capture;
  VELK_Logger_Log("test", VELK_LoggerLevel_Debug, "nobody hears");
  capture.text();
  EXPECT_TRUE(received.empty());
  // The null result shows that no hook was left after the removal above.
  EXPECT_EQ(nullptr, VELK_Logger_SetHookFn(recordingHook));
}

TEST(VelkLoggerLevels, NamesMapToLevels) {
  // Larger numbers are less severe. Case does not matter, as "DEBUG" shows, and unknown or empty
  // names give -1.
  const std::pair<const char *, int> cases[] = {
      {"emergency", 0}, {"alert", 1},  {"critical", 2}, {"error", 3},   {"warning", 4},
      {"notice", 5},    {"info", 6},   {"debug", 7},    {"DEBUG", 7},   {"verbous", 8},
      {"chatty", -1},   {"", -1},
  };
  for (const auto &[name, level] : cases) EXPECT_EQ(level, VELK_Logger_Name2Level(name)) << name;
  EXPECT_EQ(-1, VELK_Logger_Name2Level(nullptr));
}

TEST(VelkLoggerRecord, CreateLogMessageAppendsOneRecord) {
  auto buf = velktest::newBuffer();
  ASSERT_EQ(0, VELK_Logger_CreateLogMessage("be", VELK_LoggerLevel_Notice, "first", buf.get()));
  ASSERT_EQ(0, VELK_Logger_CreateLogMessage(nullptr, VELK_LoggerLevel_Error, "second", buf.get()));
  const std::string text = VELK_Buffer_GetStart(buf.get());
  // Both records land in one buffer, the second behind the first. The two fields before the text
  // read "be:be" for that domain and are empty for a null one.
  EXPECT_TRUE(testsupport::matchesPattern(
      text, "notice:[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}:be:be:first\n"
            "error:[^\n]*::second\n"))
      << text;
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_Logger_CreateLogMessage("be", 3, nullptr, buf.get()));
}

namespace {

// Tells the logger whether the hook wants a level: yes up to debug, no for verbous.
int wantsUpToDebug(const char *, int level) { return level <= VELK_LoggerLevel_Debug; }

}  // namespace

// The domain writes up to info; "%n" shows whether the message was formatted at all.
TEST_F(VelkLogger, FormatsOnlyWhatIsWrittenOrWantedByTheHook) {
  enum Hook { None, Plain, UpToDebug };
  struct Case {
    Hook hook;
    int level;
    bool formatted;
    bool hookReceives;
    bool written;
  };
  // A row's formatted flag is true exactly when the hook receives the message or the domain writes
  // it. For verbous with UpToDebug neither holds, so nothing is formatted.
  const Case cases[] = {
      {None, VELK_LoggerLevel_Debug, false, false, false},
      {None, VELK_LoggerLevel_Info, true, false, true},
      {None, VELK_LoggerLevel_Error, true, false, true},
      {Plain, VELK_LoggerLevel_Verbous, true, true, false},
      {Plain, VELK_LoggerLevel_Info, true, true, true},
      {UpToDebug, VELK_LoggerLevel_Debug, true, true, false},
      {UpToDebug, VELK_LoggerLevel_Verbous, false, false, false},
      {UpToDebug, VELK_LoggerLevel_Notice, true, true, true},
  };
  ASSERT_EQ(0, VELK_Logger_Open("test", "prog", nullptr, VELK_LoggerType_Console,
                                VELK_LoggerFacility_User));
  VELK_Logger_SetLevel("test", VELK_LoggerLevel_Info);
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "hook " << c.hook << " level " << c.level);
    // Each case replaces the hook left by the one before; TearDown later restores the hook from
    // before the test.
    if (c.hook == None) VELK_Logger_SetHookFn(nullptr);
    if (c.hook == Plain) VELK_Logger_SetHookFn(recordingHook);
    if (c.hook == UpToDebug) VELK_Logger_SetHookFnWithWants(recordingHook, wantsUpToDebug);
    received.clear();
    int length = -1;
    StderrCapture capture;
    // %n stores the number of characters produced so far, 7 for "message". Without formatting,
    // length keeps its -1, yet the call still returns 0.
    EXPECT_EQ(0, VELK_Logger_Logf("test", c.level, "%s%n", "message", &length));
    const std::string out = capture.text();
    EXPECT_EQ(c.formatted ? 7 : -1, length);
    // A written line must match the console pattern; otherwise standard error must have stayed
    // empty.
    EXPECT_EQ(c.written ? testsupport::matchesPattern(out, "prog:[a-z]+: message\n") : out.empty(), true)
        << out;
    ASSERT_EQ(c.hookReceives ? 1u : 0u, received.size());
    if (c.hookReceives) {
      EXPECT_EQ("message", received[0].text);
      EXPECT_EQ(c.level, received[0].level);
      EXPECT_EQ("test", received[0].domain);
    }
  }
}

TEST_F(VelkLogger, HookGetsOnlyWhatItWantsUntilReplaced) {
  VELK_Logger_SetHookFnWithWants(recordingHook, wantsUpToDebug);
  VELK_Logger_Log("test", VELK_LoggerLevel_Verbous, "unwanted");
  EXPECT_TRUE(received.empty());
  // Setting a plain hook also drops the former level check, so a verbous message now arrives.
  VELK_Logger_SetHookFn(recordingHook);
  VELK_Logger_Logf("test", VELK_LoggerLevel_Verbous, "%s", "every level");
  ASSERT_EQ(1u, received.size());
  EXPECT_EQ("every level", received[0].text);
}
