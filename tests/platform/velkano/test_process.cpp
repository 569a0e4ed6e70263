/*
 * Starts real programs through VELK_Process_Start and judges the outcome by its result code and by
 * the files the programs leave behind. touch serves as the probe: each argument it receives
 * becomes a file name, so a sorted folder listing shows how the argument line was split. Since the
 * programs run on their own, the tests poll the folder instead of reading it once.
 */
#include <gtest/gtest.h>
#include <velkano/error.h>
#include <velkano/process.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <velkano/holders.h>

#include "testsupport.h"

namespace fs = std::filesystem;

namespace {

velk::ProcessPtr newProcess() { return velk::ProcessPtr(VELK_Process_new()); }

std::vector<std::string> entriesOf(const std::string &folder) {
  std::vector<std::string> names;
  for (const auto &e : fs::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  // Directory iteration has no set order; sorting makes the lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

// The started program runs on its own; give it a generous while to leave its traces.
std::vector<std::string> waitForEntries(const std::string &folder, size_t count) {
  // Waits at most about ten seconds (1000 times 10 ms). On a timeout the caller gets whatever is
  // there, so its comparison fails and shows the names.
  for (int i = 0; i < 1000 && entriesOf(folder).size() < count; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return entriesOf(folder);
}

// Runs the test body in a folder of its own, since started programs inherit it.
class InFolder {
 public:
  explicit InFolder(const std::string &folder) : previous_(fs::current_path()) {
    fs::current_path(folder);
  }
  // The current folder belongs to the whole process. Declared after the TempDir, this object is
  // destroyed first, so the old folder is current again before the temporary one goes.
  ~InFolder() { fs::current_path(previous_); }

 private:
  fs::path previous_;
};

}  // namespace

TEST(VelkProcess, QuotedArgumentWithABlankReachesTheProgramWhole) {
  testsupport::TempDir dir;
  auto process = newProcess();
  const std::string line = "\"" + dir.file("with blank.txt") + "\"";
  ASSERT_EQ(VELK_ProcessStateRunning,
            VELK_Process_Start(process.get(), "/usr/bin/touch", line.c_str()));
  process.reset();  // releasing the object does not stop the program
  EXPECT_EQ(std::vector<std::string>{"with blank.txt"}, waitForEntries(dir.path(), 1));
}

TEST(VelkProcess, NoShellInterpretsTheArgumentLine) {
  testsupport::TempDir dir;
  InFolder here(dir.path());
  auto process = newProcess();
  // Blanks split arguments unless quoted or escaped, so $(touch c) yields two names. A backslash
  // vanishes before a quote, a blank or another backslash, but stays in i\j.
  const char *line = R"(a;touch b  $(touch c) "d e" \"f\" g\\h "" i\j k\ l "m\ n")";
  ASSERT_EQ(VELK_ProcessStateRunning, VELK_Process_Start(process.get(), "touch", line));
  // The empty argument makes touch fail after it has made every other file.
  const std::vector<std::string> expected = {"\"f\"", "$(touch", "a;touch", "b",   "c)",
                                             "d e",   "g\\h",    "i\\j",    "k l", "m n"};
  EXPECT_EQ(expected, waitForEntries(dir.path(), expected.size()));
}

TEST(VelkProcess, FailuresToStart) {
  testsupport::TempDir dir;
  testsupport::writeFile(dir.file("not-executable"), "#!/bin/sh\n");
  const struct {
    const char *program;
    const char *line;
    int result;
  } cases[] = {{"/usr/bin/touch", "\"unterminated", VELK_ERROR_INVALID},
               {"/no/such/program", "x", VELK_ERROR_NOT_FOUND},
               {"no-such-program-anywhere", "x", VELK_ERROR_NOT_FOUND},
               {"", "x", VELK_ERROR_INVALID}};
  for (const auto &c : cases) {
    auto process = newProcess();
    EXPECT_EQ(c.result, VELK_Process_Start(process.get(), c.program, c.line)) << c.program;
  }
  // One object goes through all three starts: a failed start leaves it usable, while a successful
  // one makes the next return VELK_ERROR_FOUND.
  auto process = newProcess();
  EXPECT_EQ(VELK_ERROR_NOT_FOUND,
            VELK_Process_Start(process.get(), dir.file("not-executable").c_str(), nullptr));
  ASSERT_EQ(VELK_ProcessStateRunning, VELK_Process_Start(process.get(), "/usr/bin/true", nullptr));
  EXPECT_EQ(VELK_ERROR_FOUND, VELK_Process_Start(process.get(), "/usr/bin/true", nullptr));
  VELK_Process_free(nullptr);
}
