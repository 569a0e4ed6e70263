// Engine start and stop: the user data folder, the getters, the log level and the
// installed data folders.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <velkano/configmgr.h>
#include <velkano/error.h>
#include <velkano/stringlist.h>

#include "book_test_support.h"

using testsupport::ScopedEnv;
using testsupport::TempDir;

namespace {

// Starts the engine and stops it again when the test ends.
struct EngineRun {
  explicit EngineRun(const char *folder) : rv(BE_Init(folder)) {}
  ~EngineRun() { BE_Fini(); }
  int rv;
};

std::string folderOrEmpty() {
  const char *f = BE_GetUserDataFolder();
  return f ? f : "";
}

}  // namespace

TEST(EngineStart, GettersAreEmptyWithoutEngine) {
  EXPECT_EQ(nullptr, BE_GetUserDataFolder());
  EXPECT_EQ(nullptr, BE_GetConfigManager());
  {
    TempDir dir;
    EngineRun run(dir.path().c_str());
    ASSERT_EQ(0, run.rv);
    EXPECT_NE(nullptr, BE_GetConfigManager());
  }
  EXPECT_EQ(nullptr, BE_GetUserDataFolder());
  EXPECT_EQ(nullptr, BE_GetConfigManager());
}

TEST(EngineStart, ChoosesTheUserDataFolder) {
  TempDir home, env, arg;
  struct Case {
    const char *what;
    const char *brindorHome;  // nullptr: unset
    bool passArgument;
    std::string expected;
  } cases[] = {
      {"argument wins", env.path().c_str(), true, arg.path()},
      {"environment", env.path().c_str(), false, env.path()},
      {"empty environment counts as unset", "", false, home.path() + "/.brindor"},
      {"home folder", nullptr, false, home.path() + "/.brindor"},
  };
  ScopedEnv homeEnv("HOME", home.path().c_str());
  for (const Case &c : cases) {
    ScopedEnv brindorHome("BRINDOR_HOME", c.brindorHome);
    EngineRun run(c.passArgument ? arg.path().c_str() : nullptr);
    ASSERT_EQ(0, run.rv) << c.what;
    EXPECT_EQ(c.expected, folderOrEmpty()) << c.what;
  }
}

TEST(EngineStart, RelativeArgumentBecomesAbsolute) {
  TempDir dir;
  char cwd[4096];
  ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
  ASSERT_EQ(0, chdir(dir.path().c_str()));
  {
    EngineRun run("data");
    ASSERT_EQ(0, run.rv);
    EXPECT_EQ(dir.path() + "/data", folderOrEmpty());
  }
  ASSERT_EQ(0, chdir(cwd));
}

TEST(EngineStart, CreatesTheFolderOwnerOnly) {
  TempDir dir;
  const std::string folder = dir.path() + "/new/user";
  EngineRun run(folder.c_str());
  ASSERT_EQ(0, run.rv);
  struct stat st;
  ASSERT_EQ(0, stat(folder.c_str(), &st));
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(0700u, st.st_mode & 0777u);
}

// A home folder that cannot be determined (longer than the lookup allows) must not end the
// process: without any folder the start fails, with BRINDOR_HOME it succeeds.
TEST(EngineStart, UnknownHomeFolderIsNoAbort) {
  TempDir dir;
  ScopedEnv home("HOME", ("/" + std::string(400, 'h')).c_str());
  {
    ScopedEnv brindorHome("BRINDOR_HOME", nullptr);
    EngineRun run(nullptr);
    EXPECT_EQ(VELK_ERROR_INTERNAL, run.rv);
    EXPECT_EQ(nullptr, BE_GetUserDataFolder());
  }
  {
    ScopedEnv brindorHome("BRINDOR_HOME", dir.path().c_str());
    EngineRun run(nullptr);
    EXPECT_EQ(0, run.rv);
    EXPECT_EQ(dir.path(), folderOrEmpty());
  }
}

TEST(EngineStart, UnreachableFolderFails) {
  TempDir dir;
  const std::string file = dir.file("plain");
  testsupport::writeFile(file, "x");
  EngineRun run((file + "/sub").c_str());
  EXPECT_EQ(VELK_ERROR_INTERNAL, run.rv);
  EXPECT_EQ(nullptr, BE_GetConfigManager());
}

TEST(EngineStart, SecondInitReplacesTheStateAndKeepsOldTexts) {
  TempDir first, second;
  EngineRun run(first.path().c_str());
  ASSERT_EQ(0, run.rv);
  const char *oldFolder = BE_GetUserDataFolder();
  ASSERT_EQ(0, BE_Init(second.path().c_str()));
  EXPECT_EQ(second.path(), folderOrEmpty());
  EXPECT_EQ(first.path(), std::string(oldFolder));  // still valid until BE_Fini
  BE_Fini();  // undoes the second start; the run undoes the first
}

TEST(EngineStart, LogLevelFromEnvironment) {
  TempDir dir;
  struct Case {
    const char *value;
    int level;
  } cases[] = {{nullptr, VELK_LoggerLevel_Notice},
               {"", VELK_LoggerLevel_Notice},
               {"debug", VELK_LoggerLevel_Debug},
               {"error", VELK_LoggerLevel_Error}};
  for (const Case &c : cases) {
    ScopedEnv level("BE_LOGLEVEL", c.value);
    EngineRun run(dir.path().c_str());
    ASSERT_EQ(0, run.rv);
    EXPECT_EQ(c.level, VELK_Logger_GetLevel("be")) << (c.value ? c.value : "unset");
  }
}

TEST(EngineStart, GlobalDataDirsEndInShareBrindor) {
  TempDir dir;
  EngineRun run(dir.path().c_str());
  ASSERT_EQ(0, run.rv);
  VELK_STRINGLIST *dirs = BE_GetGlobalDataDirs();
  ASSERT_NE(nullptr, dirs);
  std::string first = VELK_StringList_FirstString(dirs);
  VELK_StringList_free(dirs);
  const std::string suffix = "share/brindor";
  ASSERT_GE(first.size(), suffix.size());
  EXPECT_EQ(suffix, first.substr(first.size() - suffix.size()));
}

// The data folder holds settings, the password store and the programs the GUI runs: an own
// folder open to others is made owner-only, one of another user (played by chown where the
// test runs as root) or one the user may not tighten is refused.
TEST(EngineStart, DataFolderOthersMayChangeIsRefused) {
  TempDir dir;
  const std::string folder = dir.path() + "/data";
  ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
  ASSERT_EQ(0, chmod(folder.c_str(), 0755));
  {
    EngineRun run(folder.c_str());
    ASSERT_EQ(0, run.rv);
    struct stat st;
    ASSERT_EQ(0, stat(folder.c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 0777u);
  }
  if (geteuid() != 0) GTEST_SKIP() << "no second user to play";
  ASSERT_EQ(0, chmod(folder.c_str(), 0777));
  ASSERT_EQ(0, chown(folder.c_str(), 4242, 4242));
  EngineRun run(folder.c_str());
  EXPECT_LT(run.rv, 0);
  EXPECT_EQ(nullptr, BE_GetUserDataFolder());
}
