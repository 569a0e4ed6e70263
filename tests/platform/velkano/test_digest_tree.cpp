// Digest lists of folder trees: a written list checks; every difference fails.
#include <gtest/gtest.h>
#include <unistd.h>
#include <velkano/digest.h>
#include <velkano/error.h>
#include <velkano/holders.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "testsupport.h"

namespace {

using testsupport::writeFile;
using DigestPtr = velk::MDigestPtr;

class DigestTreeTest : public ::testing::Test {
protected:
  // Also called by DifferencesFail to rebuild a removed tree, so it has to make everything itself,
  // the folders included. The list is written last because it covers the files before it.
  void SetUp() override {
    std::filesystem::create_directories(dir_.file("tree/sub"));
    writeFile(dir_.file("tree/a"), "alpha");
    writeFile(dir_.file("tree/sub/b"), "beta");
    ASSERT_EQ(0, VELK_MDigest_WriteFileTreeList(md_.get(), tree().c_str(), "checksums.rmd"));
  }
  std::string tree() const { return dir_.file("tree"); }
  int check() { return VELK_MDigest_CheckFileTree(md_.get(), tree().c_str(), "checksums.rmd", 0, 0); }

  testsupport::TempDir dir_;
  DigestPtr md_{VELK_MDigest_Rmd160_new()};
};

TEST_F(DigestTreeTest, WrittenListNamesEveryFileAndChecks) {
  // RIPEMD-160 of "alpha" and "beta", lower-case hex, two blanks, path; the list itself is
  // not listed.
  EXPECT_EQ("5b84145ee5826f7bc32eb95b8acfb9eef8739bd6  a\n"
            "c6c4628a7e0a42e8e0904434c4002824cafe1d65  sub/b\n",
            testsupport::readFile(tree() + "/checksums.rmd"));
  // The list lies inside the tree it describes and must not count as an added file.
  EXPECT_EQ(0, check());
}

TEST_F(DigestTreeTest, DifferencesFail) {
  struct Case {
    const char *what;
    std::function<void(const std::string &)> change;
  };
  // In the case of the path that leaves the tree, the line has the usual form of 40 digits and two
  // blanks; the malformed line lacks both. The added file is empty, so its mere presence has to
  // fail.
  const Case cases[] = {
      {"file changed", [](const std::string &t) { writeFile(t + "/a", "alpha!"); }},
      {"file added", [](const std::string &t) { writeFile(t + "/sub/c", ""); }},
      {"file removed", [](const std::string &t) { unlink((t + "/sub/b").c_str()); }},
      {"link added", [](const std::string &t) { ASSERT_EQ(0, symlink("/etc/passwd", (t + "/l").c_str())); }},
      {"list path leaves the tree",
       [](const std::string &t) { writeFile(t + "/checksums.rmd", std::string(40, '0').append("  ../a\n")); }},
      {"list line malformed", [](const std::string &t) { writeFile(t + "/checksums.rmd", "abc a\n"); }},
      {"list missing", [](const std::string &t) { unlink((t + "/checksums.rmd").c_str()); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case from a fresh tree and list. A change left over from the case before would
    // make the check fail for the wrong reason.
    std::filesystem::remove_all(tree());
    SetUp();
    c.change(tree());
    // All differences give the same code, even a missing list, which is not reported as not found.
    EXPECT_EQ(VELK_ERROR_BAD_DATA, check());
  }
}

}  // namespace
