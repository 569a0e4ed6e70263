// relpack pack: a release folder is packed into an archive outside it; a folder that is
// no release, or an archive that would land inside the folder, is refused before anything
// is written.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "release_fixture.h"
#include "testsupport.h"

namespace {

namespace fs = std::filesystem;

class RelpackPack : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    keys_ = new testsupport::TempDir;
    testsupport::makeTestKey(keys_->file("signer.pem"));
  }
  static void TearDownTestSuite() { delete keys_; }

  testsupport::RunResult pack(const std::string &folder, const std::string &output, std::string key = "") {
    if (key.empty()) key = keys_->file("signer.pem");
    return testsupport::run({testsupport::binPath("relpack"), "pack", "-i", folder, "-o", output, "-k", key});
  }

  static testsupport::TempDir *keys_;
  testsupport::TempDir work_;
};

testsupport::TempDir *RelpackPack::keys_ = nullptr;

TEST_F(RelpackPack, PacksAReleaseFolderIntoAnArchiveOutsideIt) {
  testsupport::writeReleaseFolder(work_.file("release"), testsupport::ReleaseIdentity());
  testsupport::RunResult r = pack(work_.file("release"), work_.file("release.sar.gz"));
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_GT(fs::file_size(work_.file("release.sar.gz")), 0u);
  EXPECT_FALSE(fs::exists(work_.file("release.sar.gz.sar")));
}

TEST_F(RelpackPack, RefusesWhatIsNoReleaseOrWouldPackItself) {
  struct Case {
    const char *what;
    std::string folder;
    std::string output;
    std::string message;
  };
  const std::string release = work_.file("release");
  const Case cases[] = {
      {"archive inside the folder", release, release + "/release.sar.gz", "inside the release folder"},
      {"archive in a subfolder", release, release + "/share/doc/release.sar.gz", "inside the release folder"},
      {"archive reached through a link to the folder", release, work_.file("link/release.sar.gz"),
       "inside the release folder"},
      {"archive path leaving and re-entering the folder", release, release + "/../release/x.sar.gz",
       "inside the release folder"},
      {"folder without version.conf", work_.file("plain"), work_.file("plain.sar.gz"), "holds no version.conf"},
      {"no folder", work_.file("missing"), work_.file("missing.sar.gz"), "is not a folder"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(release);
    fs::remove_all(work_.file("plain"));
    fs::remove(work_.file("link"));
    testsupport::writeReleaseFolder(release, testsupport::ReleaseIdentity());
    fs::remove(release + "/checksums.rmd");
    fs::create_directories(work_.file("plain/bin"));
    testsupport::writeFile(work_.file("plain/bin/tool"), "tool\n");
    fs::create_directory_symlink(release, work_.file("link"));
    auto contents = [&] {
      return fs::exists(c.folder) ? testsupport::listFolder(c.folder) : std::vector<std::string>{};
    };
    const std::vector<std::string> before = contents();

    testsupport::RunResult r = pack(c.folder, c.output);
    EXPECT_EQ(2, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.err.find(c.message)) << r.err;
    // Nothing written: no archive, no digest list in the folder.
    EXPECT_FALSE(fs::exists(c.output));
    EXPECT_FALSE(fs::exists(c.output + ".sar"));
    EXPECT_EQ(before, contents());
  }
}

// Names that are no regular files are refused before any work instead of being waited on:
// an archive or a key that is a pipe. A failed run leaves an older archive as it was.
TEST_F(RelpackPack, RefusesPipesAndKeepsTheOldArchiveOnFailure) {
  const std::string release = work_.file("release");
  testsupport::writeReleaseFolder(release, testsupport::ReleaseIdentity());
  ASSERT_EQ(0, mkfifo(work_.file("pipe").c_str(), 0600));
  struct Case {
    const char *what;
    std::string output;
    std::string key;
    std::string message;
  };
  const Case cases[] = {
      {"archive is a pipe", work_.file("pipe"), "", "Cannot replace"},
      {"key is a pipe", work_.file("old.sar.gz"), work_.file("pipe"), "cannot read the key"},
      {"key is missing", work_.file("old.sar.gz"), work_.file("nosuch.pem"), "cannot read the key"},
  };
  testsupport::writeFile(work_.file("old.sar.gz"), "old");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::RunResult r = pack(release, c.output, c.key);
    EXPECT_EQ(2, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.err.find(c.message)) << r.err;
    EXPECT_EQ("old", testsupport::readFile(work_.file("old.sar.gz")));
    EXPECT_TRUE(fs::is_fifo(work_.file("pipe")));
  }
  // A folder that cannot be packed whole (it holds a pipe) fails with the old archive kept.
  ASSERT_EQ(0, mkfifo((release + "/bin/pipe").c_str(), 0600));
  testsupport::RunResult r = pack(release, work_.file("old.sar.gz"));
  EXPECT_EQ(2, r.status) << r.err;
  EXPECT_EQ("old", testsupport::readFile(work_.file("old.sar.gz")));
  EXPECT_EQ((std::vector<std::string>{"old.sar.gz", "pipe", "release"}), testsupport::listFolder(work_.path()));
}

// The signing key is a secret: a key others may read is refused before anything is
// written, and keygen never writes over a file, saying that it exists.
TEST_F(RelpackPack, KeyOthersMayReadIsRefusedAndAnExistingFileIsNamed) {
  testsupport::writeReleaseFolder(work_.file("release"), testsupport::ReleaseIdentity());
  const std::string key = work_.file("open.pem");
  fs::copy_file(keys_->file("signer.pem"), key);
  ASSERT_EQ(0, chmod(key.c_str(), 0644));
  testsupport::RunResult r = pack(work_.file("release"), work_.file("release.sar.gz"), key);
  EXPECT_EQ(2, r.status);
  EXPECT_NE(std::string::npos, r.err.find("others may access it")) << r.err;
  EXPECT_FALSE(fs::exists(work_.file("release.sar.gz")));
  ASSERT_EQ(0, chmod(key.c_str(), 0600));
  r = pack(work_.file("release"), work_.file("release.sar.gz"), key);
  EXPECT_EQ(0, r.status) << r.err;

  const std::string before = testsupport::readFile(key);
  r = testsupport::run({testsupport::binPath("relpack"), "keygen", "-o", key});
  EXPECT_EQ(2, r.status);
  EXPECT_NE(std::string::npos, r.err.find("exists already")) << r.err;
  EXPECT_EQ(before, testsupport::readFile(key));
}

// One run for every exit status, and the README's table lists exactly these statuses.
TEST_F(RelpackPack, ExitStatusesAreThoseOfTheReadme) {
  const std::vector<std::pair<int, std::vector<std::string>>> cases = {
      {0, {"-h"}},
      {0, {"--help"}},
      {1, {"nosuch"}},
      {1, {"keygen", "-o", work_.file("weak.pem"), "-b", "1024"}},
      // A key that would take hours to make is refused at once, as is a count that is no number.
      {1, {"keygen", "-o", work_.file("huge.pem"), "-b", "999999999"}},
      {1, {"keygen", "-o", work_.file("huge.pem"), "-b", "16385"}},
      {1, {"keygen", "-o", work_.file("odd.pem"), "-b", "4096x"}},
      {2, {"pack", "-i", work_.file("missing"), "-o", work_.file("a.sar.gz"), "-k", keys_->file("signer.pem")}},
  };
  std::vector<int> seen;
  for (const auto &[status, args] : cases) {
    std::vector<std::string> argv = {testsupport::binPath("relpack")};
    argv.insert(argv.end(), args.begin(), args.end());
    SCOPED_TRACE(args.front());
    testsupport::RunResult r = testsupport::run(argv);
    EXPECT_EQ(status, r.status) << r.err;
    if (status == 0) EXPECT_NE(std::string::npos, r.out.find("Usage:")) << r.out;
    if (seen.empty() || seen.back() != status) seen.push_back(status);
  }
  EXPECT_EQ(testsupport::readmeExitStatuses("relpack"), seen);
}

}  // namespace
