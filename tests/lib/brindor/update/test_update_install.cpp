// Installation of signed releases: the new folder is selected in "current" only after
// every check passed; every failure leaves "current", the program folder and the
// temporary folder as they were.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <update/br_update.h>
#include <velkano/error.h>
#include <velkano/sar.h>

#include "brindor_test_support.h"
#include "update_fixture.h"

namespace updatetest {
namespace {

using testsupport::ReleaseIdentity;
using testsupport::writeFile;

ReleaseIdentity newer() {
  ReleaseIdentity id;
  id.minor = 1;
  return id;
}

std::set<std::string> entriesOf(const std::string &folder) {
  std::set<std::string> names;
  for (const auto &e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

TEST_F(UpdateTest, SignedReleaseIsInstalledAndSelected) {
  ReleasePtr release = publish(newer());
  UpdatePtr upd = client();
  ASSERT_EQ(0, BR_Update_InstallRelease(upd.get(), release.get(), 0));

  std::string selected = current();
  ASSERT_EQ('\n', selected.back());
  selected.pop_back();
  EXPECT_EQ(0u, selected.rfind("20", 0)) << selected;  // time-named folder below program/
  EXPECT_EQ(selected.npos, selected.find('/'));
  std::string folder = root() + "/program/" + selected;
  EXPECT_EQ(newer().description(), testsupport::readFile(folder + "/version.conf"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/checksums.rmd"));
  EXPECT_EQ(0, access((folder + "/bin/brindor").c_str(), X_OK));
  // Working files are gone; nothing else was left in program/.
  EXPECT_EQ((std::set<std::string>{}), entriesOf(work_.path()));
  EXPECT_EQ((std::set<std::string>{"current", kInstalledFolder, selected}), entriesOf(root() + "/program"));

  // The next client runs as the new release.
  UpdatePtr next = client();
  publishList("1.0.0.1-0\n1.1.0.1-0\n");
  ReleaseListPtr list(BR_UpdateRelease_List_new());
  EXPECT_EQ(0, BR_Update_DownloadNewReleaseInfos(next.get(), list.get()));
  EXPECT_EQ(0u, BR_UpdateRelease_List_GetCount(list.get()));
}

void changeAFile(const std::string &folder) { writeFile(folder + "/share/doc/README", "changed after listing\n"); }
void addAFile(const std::string &folder) { writeFile(folder + "/extra", "not listed\n"); }

TEST_F(UpdateTest, FailedInstallationsLeaveEverythingAsItWas) {
  ReleaseIdentity otherProgram = newer();
  otherProgram.name = "other";
  ReleaseIdentity older;
  older.build = 0;

  struct Case {
    const char *what;
    std::function<ReleasePtr()> publishRelease;
    int expected;
    bool withKey = true;
  };
  const Case cases[] = {
      {"archive missing (404)",
       [&] {
         ReleasePtr r = publishRaw(newer(), "");
         std::filesystem::remove(served_.file("archive-" + newer().versionText() + ".sar.gz"));
         return r;
       },
       404},
      {"truncated gzip",
       [&] {
         publish(newer());
         std::string gz = testsupport::readFile(served_.file("archive-" + newer().versionText() + ".sar.gz"));
         return publishRaw(newer(), gz.substr(0, gz.size() / 2));
       },
       VELK_ERROR_BAD_DATA},
      {"not compressed", [&] { return publishRaw(newer(), "plain bytes"); }, VELK_ERROR_BAD_DATA},
      {"bad signature", [&] { return publish(newer(), stranger_->pemPath); }, VELK_ERROR_BAD_DATA},
      {"missing key", [&] { return publish(newer()); }, VELK_ERROR_INVALID, false},
      {"file changed after its digest", [&] { return publish(newer(), "", changeAFile); }, VELK_ERROR_BAD_DATA},
      {"file not in the digest list", [&] { return publish(newer(), "", addAFile); }, VELK_ERROR_BAD_DATA},
      {"archive path leaving the folder",
       [&] {
         ReleaseIdentity id = newer();
         testsupport::writeReleaseFolder(work_.file("evil"), id);
         VELK_SAR_WRITER *w = VELK_SarWriter_new(work_.file("evil.sar").c_str());
         VELK_SarWriter_AddFile(w, "version.conf", work_.file("evil/version.conf").c_str(), 0);
         VELK_SarWriter_AddFile(w, "checksums.rmd", work_.file("evil/checksums.rmd").c_str(), 0);
         VELK_SarWriter_AddFile(w, "../../escaped", work_.file("evil/version.conf").c_str(), 0);
         VELK_SarWriter_Finish(w, "MARROWGATE", signer_->pemPath.c_str());
         VELK_SarWriter_free(w);
         testsupport::gzipFile(work_.file("evil.sar"), work_.file("evil.sar.gz"));
         std::string bytes = testsupport::readFile(work_.file("evil.sar.gz"));
         std::filesystem::remove_all(work_.file("evil"));
         std::filesystem::remove(work_.file("evil.sar"));
         std::filesystem::remove(work_.file("evil.sar.gz"));
         return publishRaw(id, bytes);
       },
       VELK_ERROR_BAD_DATA},
      {"another program", [&] { return publish(otherProgram); }, VELK_ERROR_BAD_DATA},
      {"older than installed", [&] { return publish(older); }, VELK_ERROR_INVALID},
      {"release info without URL",
       [&] {
         ReleasePtr r = publish(newer());
         BR_UpdateRelease_SetUrl(r.get(), nullptr);
         return r;
       },
       VELK_ERROR_INVALID},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ReleasePtr release = c.publishRelease();
    UpdatePtr upd = client(c.withKey);
    EXPECT_EQ(c.expected, BR_Update_InstallRelease(upd.get(), release.get(), 0));
    EXPECT_EQ(std::string(kInstalledFolder) + "\n", current());
    EXPECT_EQ((std::set<std::string>{"current", kInstalledFolder}), entriesOf(root() + "/program"));
    EXPECT_EQ((std::set<std::string>{}), entriesOf(work_.path()));
    EXPECT_FALSE(std::filesystem::exists(root() + "/escaped"));
  }
}

TEST_F(UpdateTest, OlderReleaseOnlyWhenAskedFor) {
  ReleaseIdentity older;
  older.build = 0;
  ReleasePtr release = publish(older);
  UpdatePtr upd = client();
  BR_Update_SetAllowOlder(upd.get(), 1);
  EXPECT_EQ(0, BR_Update_InstallRelease(upd.get(), release.get(), 0));
  EXPECT_NE(std::string(kInstalledFolder) + "\n", current());
}

TEST_F(UpdateTest, ArchiveSwappedForAnotherSignedReleaseIsRefused) {
  // The server describes 1.1.0.1 but hands out the (validly signed) archive of 1.0.5.1.
  ReleaseIdentity other;
  other.patch = 5;
  publish(other);
  std::string bytes = testsupport::readFile(served_.file("archive-" + other.versionText() + ".sar.gz"));
  ReleasePtr release = publishRaw(newer(), bytes);
  UpdatePtr upd = client();
  EXPECT_EQ(VELK_ERROR_BAD_DATA, BR_Update_InstallRelease(upd.get(), release.get(), 0));
  EXPECT_EQ(std::string(kInstalledFolder) + "\n", current());
}

TEST_F(UpdateTest, DownloadLimitAndTooLongTemporaryPath) {
  ReleasePtr release = publish(newer());
  UpdatePtr upd = client();
  BR_Update_SetSizeLimits(upd.get(), 100, 0);
  EXPECT_EQ(VELK_ERROR_BAD_DATA, BR_Update_InstallRelease(upd.get(), release.get(), 0));
  BR_Update_SetSizeLimits(upd.get(), 0, 0);

  std::string deep = work_.path();
  while (deep.size() < 250) deep += "/d";
  std::filesystem::create_directories(deep);
  testsupport::ScopedEnv tmp("TMPDIR", deep.c_str());
  brindortest::LogCapture log;
  EXPECT_EQ(VELK_ERROR_INTERNAL, BR_Update_InstallRelease(upd.get(), release.get(), 0));
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "Internal error: Path too long"));
  EXPECT_FALSE(log.contains(VELK_LoggerLevel_Error, "Downloading"));
  EXPECT_EQ(std::string(kInstalledFolder) + "\n", current());
}

TEST_F(UpdateTest, PlainHttpArchiveRefusedForAnHttpsServer) {
  ReleasePtr release = publish(newer());
  std::string https = "https" + server_.url().substr(4);
  UpdatePtr upd(BR_Update_new(https.c_str(), root().c_str()));
  BR_Update_SetPubKey(upd.get(), signer_->publicKey());
  ASSERT_EQ(0, BR_Update_Init(upd.get()));
  EXPECT_EQ(VELK_ERROR_INVALID, BR_Update_InstallRelease(upd.get(), release.get(), 0));
}

}  // namespace
}  // namespace updatetest
