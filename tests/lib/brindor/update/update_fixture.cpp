/*
 * Sets up the update tests with real files: signing keys made once per suite, an installed release
 * below the root, and a folder served over HTTP. A test puts releases into the served folder, and
 * the client, created with the server's URL and the root, works against them. Publishing goes in
 * two layers: one packs, signs and gzips a release folder, the other writes the archive and its
 * description and turns the same description text into the returned record. The key pointers are
 * shared by a whole suite, while folders and server belong to one test.
 */
#include "update_fixture.h"

#include <filesystem>

#include <velkano/buffer.h>
#include <velkano/dbnode.h>

namespace updatetest {

testsupport::TempDir *UpdateTest::keys_ = nullptr;
testsupport::TestKey *UpdateTest::signer_ = nullptr;
testsupport::TestKey *UpdateTest::stranger_ = nullptr;

void UpdateTest::SetUpTestSuite() {
  keys_ = new testsupport::TempDir;
  signer_ = new testsupport::TestKey(testsupport::makeTestKey(keys_->file("signer.pem")));
  stranger_ = new testsupport::TestKey(testsupport::makeTestKey(keys_->file("stranger.pem")));
}

void UpdateTest::TearDownTestSuite() {
  delete signer_;
  delete stranger_;
  delete keys_;
}

void UpdateTest::SetUp() {
  // A fatal failure in SetUp skips the test body, so no test runs against a server without an
  // address.
  ASSERT_FALSE(server_.url().empty());
  std::string folder = root() + "/program/" + kInstalledFolder;
  testsupport::writeReleaseFolder(folder, installed_);
  testsupport::writeFile(root() + "/program/current", std::string(kInstalledFolder) + "\n");
}

UpdatePtr UpdateTest::client(bool withKey) {
  UpdatePtr upd(BR_Update_new(server_.url().c_str(), root().c_str()));
  if (withKey) BR_Update_SetPubKey(upd.get(), signer_->publicKey());
  EXPECT_EQ(0, BR_Update_Init(upd.get()));
  return upd;
}

void UpdateTest::publishList(const std::string &text) {
  testsupport::writeFile(served_.file("brindor-linux-x86_64-1"), text);
}

ReleasePtr UpdateTest::publishRaw(testsupport::ReleaseIdentity id, const std::string &archiveBytes) {
  std::string archive = "archive-" + id.versionText() + ".sar.gz";
  testsupport::writeFile(served_.file(archive), archiveBytes);
  // Must come before description() is called, so that the served text and the returned record both
  // carry the archive's address.
  id.url = server_.url() + "/" + archive;
  testsupport::writeFile(served_.file("brindor-linux-x86_64-" + id.versionText()), id.description());
  VELK_DB_NODE *tree = VELK_DB_Group_new("release");
  std::string text = id.description();
  VELK_DB_ReadFromString(tree, text.c_str(), text.size(), 0x10f80000);
  ReleasePtr release(BR_UpdateRelease_fromDb(tree));
  VELK_DB_Group_free(tree);
  return release;
}

ReleasePtr UpdateTest::publish(testsupport::ReleaseIdentity id, const std::string &pem,
                               void (*change)(const std::string &folder)) {
  std::string folder = work_.file("release-" + id.versionText());
  std::filesystem::remove_all(folder);
  testsupport::writeReleaseFolder(folder, id);
  if (change) change(folder);
  std::string sar = work_.file("packed.sar"), gz = work_.file("packed.sar.gz");
  // An empty pem selects the signer, whose public key client() sets; another path gives an archive
  // signed with a key the client does not hold.
  EXPECT_EQ(0, testsupport::packFolder(folder, sar, pem.empty() ? signer_->pemPath : pem));
  testsupport::gzipFile(sar, gz);
  std::string bytes = testsupport::readFile(gz);
  std::filesystem::remove_all(folder);
  std::filesystem::remove(sar);
  std::filesystem::remove(gz);
  return publishRaw(id, bytes);
}

}  // namespace updatetest
