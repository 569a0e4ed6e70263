// Output files replace their target only when complete, end owner-only, and leave nothing
// behind when they fail, are dropped or the program is ended by a signal.
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <velkano/error.h>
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
  // Runs a child process that opens the target, writes half of it and is ended by sig → its
  // wait status.
  int endWhileWriting(int sig) {
    pid_t child = fork();
    if (child == 0) {
      VELK_OUTFILE *file = VELK_OutFile_Open(target().c_str());
      if (file == nullptr || VELK_OutFile_Write(file, "half", 4) != 0)
        _exit(3);
      raise(sig);
      _exit(4);
    }
    int status = -1;
    EXPECT_LT(0, child);
    EXPECT_EQ(child, waitpid(child, &status, 0));
    return status;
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
  EXPECT_EQ(VELK_ERROR_IO, VELK_OutFile_WriteWhole(dir_.file("none/out.txt").c_str(), "x", 1));
  expectUntouched();
}

// A target that is a folder, a pipe, a device or a write-protected file is never replaced:
// renaming over it would put a plain file in place of /dev/null or of a protected dump.
TEST_F(OutFileTest, RefusedTargetsStayAsTheyAre) {
  const std::string folder = dir_.file("folder");
  const std::string pipe = dir_.file("pipe");
  const std::string device = dir_.file("null");
  const std::string kept = dir_.file("kept.txt");
  ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
  ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
  const bool haveDevice = mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
  writeFile(kept, "kept");
  ASSERT_EQ(0, chmod(kept.c_str(), 0444));
  struct Case {
    std::string path;
    mode_t type;
  };
  std::vector<Case> cases = {{folder, S_IFDIR}, {pipe, S_IFIFO}, {kept, S_IFREG}};
  if (haveDevice)
    cases.push_back({device, S_IFCHR});
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(nullptr, VELK_OutFile_Open(c.path.c_str()));
    EXPECT_EQ(VELK_ERROR_IO, VELK_OutFile_WriteWhole(c.path.c_str(), "x", 1));
    struct stat st {};
    ASSERT_EQ(0, lstat(c.path.c_str(), &st));
    EXPECT_EQ(c.type, st.st_mode & S_IFMT);
  }
  EXPECT_EQ("kept", readFile(kept));
  std::vector<std::string> entries = listFolder(dir_.path());
  EXPECT_EQ(haveDevice ? 5u : 4u, entries.size()) << "no temporary file left";
}

// A run ended by a signal while writing leaves the old file and no temporary file.
TEST_F(OutFileTest, SignalRemovesTheTemporaryFile) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    int status = endWhileWriting(sig);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(sig, WTERMSIG(status));
    expectUntouched();
  }
}

// A writer killed outright (SIGKILL: no handler runs) leaves its temporary file. The next
// file opened for the same target removes it; the temporary file of a writer still at work
// stays.
TEST_F(OutFileTest, NextRunRemovesWhatAKilledRunLeft) {
  int status = endWhileWriting(SIGKILL);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  ASSERT_EQ(2u, listFolder(dir_.path()).size()) << "the killed run's file is left";

  velk::OutFilePtr working(VELK_OutFile_Open(target().c_str()));
  ASSERT_TRUE(working);
  ASSERT_EQ(2u, listFolder(dir_.path()).size()) << "the leftover went, the new file came";
  velk::OutFilePtr next(VELK_OutFile_Open(target().c_str()));
  ASSERT_TRUE(next);
  EXPECT_EQ(3u, listFolder(dir_.path()).size()) << "a file in use stays";
  ASSERT_EQ(0, VELK_OutFile_Write(working.get(), "new", 3));
  ASSERT_EQ(0, VELK_OutFile_Commit(working.get()));
  EXPECT_EQ("new", readFile(target()));
}

}  // namespace
