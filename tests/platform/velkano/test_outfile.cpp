// Output files replace their target only when complete, end owner-only, and leave nothing
// behind when they fail, are dropped or the program is ended by a signal.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <velkano/holders.h>
#include <velkano/outfile.h>

#include "testsupport.h"

using testsupport::listFolder;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

class OutFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    writeFile(target(), "old");
    ASSERT_EQ(0, chmod(target().c_str(), 0644));
  }
  std::string target() const { return dir_.file("out.txt"); }
  // The target holds "old" and is the folder's only entry.
  void expectUntouched() {
    EXPECT_EQ("old", readFile(target()));
    EXPECT_EQ(std::vector<std::string>{"out.txt"}, listFolder(dir_.path()));
  }
  testsupport::TempDir dir_;
};

TEST_F(OutFileTest, CommitReplacesOwnerOnly) {
  velk::OutFilePtr file(VELK_OutFile_Open(target().c_str()));
  ASSERT_TRUE(file);
  ASSERT_EQ(0, VELK_OutFile_Write(file.get(), "new", 3));
  EXPECT_EQ("old", readFile(target())) << "nothing replaced before the commit";
  ASSERT_EQ(0, VELK_OutFile_Commit(file.get()));
  file.reset();
  EXPECT_EQ("new", readFile(target()));
  EXPECT_EQ(std::vector<std::string>{"out.txt"}, listFolder(dir_.path()));
  struct stat st {};
  ASSERT_EQ(0, stat(target().c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
}

TEST_F(OutFileTest, DroppedFileLeavesTheOldOne) {
  velk::OutFilePtr file(VELK_OutFile_Open(target().c_str()));
  ASSERT_TRUE(file);
  ASSERT_EQ(0, VELK_OutFile_Write(file.get(), "half", 4));
  file.reset();
  expectUntouched();
}

TEST_F(OutFileTest, MissingFolderFails) {
  EXPECT_EQ(nullptr, VELK_OutFile_Open(dir_.file("none/out.txt").c_str()));
  EXPECT_EQ(-103, VELK_OutFile_WriteWhole(dir_.file("none/out.txt").c_str(), "x", 1));
  expectUntouched();
}

// A run ended by a signal while writing leaves the old file and no temporary file.
TEST_F(OutFileTest, SignalRemovesTheTemporaryFile) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      VELK_OUTFILE *file = VELK_OutFile_Open(target().c_str());
      if (file == nullptr || VELK_OutFile_Write(file, "half", 4) != 0)
        _exit(3);
      raise(sig);
      _exit(4);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(sig, WTERMSIG(status));
    expectUntouched();
  }
}

}  // namespace
