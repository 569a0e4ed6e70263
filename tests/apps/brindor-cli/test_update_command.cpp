// The update command against a local HTTP server: releases signed by relpack with a
// throw-away key are listed, chosen by maturity and installed; every failure leaves
// "current" as it was and ends with the documented status.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <velkano/configmgr.h>
#include <velkano/dbnode.h>
#include <velkano/sar.h>

#include "clirun.h"
#include "http_server.h"
#include "release_fixture.h"

namespace clitest {
namespace {

using testsupport::readFile;
using testsupport::ReleaseIdentity;
using testsupport::writeFile;

// Doubles as the folder name under program/ and, with a newline added, as the text of "current". A
// test that expects no install compares current() with exactly that text.
constexpr const char *kInstalled = "20260101120000";

ReleaseIdentity build(int number, int maturity) { return testsupport::releaseOf(number, maturity); }

// Googletest builds a new fixture object for each test, so folders, server and settings start
// afresh, while the signing key in the static members is made once and shared. A test publishes
// releases into served_, runs the command against root_ and then judges the exit status, the error
// text and the "current" file.
class UpdateCommand : public ::testing::Test {
protected:
  // One signing key for the suite, made by relpack.
  static void SetUpTestSuite() {
    // Must come before pem() is called, because pem() builds its path from this folder.
    keys_ = new testsupport::TempDir;
    // The update key must be of 4096 bits at least.
    RunResult key = testsupport::run({testsupport::binPath("relpack"), "keygen", "-o", pem()});
    // A failure is recorded without leaving the function, so keyLines_ is still created and SetUp
    // can look into it.
    EXPECT_EQ(0, key.status) << key.err;
    // What relpack prints is kept as it is: settings lines holding the public key, which
    // writeSettings later parses into the update group.
    keyLines_ = new std::string(key.out);
  }
  static void TearDownTestSuite() {
    delete keyLines_;
    delete keys_;
  }
  static std::string pem() { return keys_->file("signer.pem"); }

  void SetUp() override {
    // Both checks are fatal, and googletest skips the test body after a fatal failure in SetUp. No
    // test therefore runs without a server address or a public key.
    ASSERT_FALSE(server_.url().empty());
    ASSERT_NE(std::string::npos, keyLines_->find("keyModulus = \""));
    // A default ReleaseIdentity stands for the installed release throughout. publishList puts the
    // same identity at the head of the list.
    testsupport::writeReleaseFolder(root_.file(std::string("program/") + kInstalled), ReleaseIdentity());
    writeFile(root_.file("program/current"), std::string(kInstalled) + "\n");
    // Closed to other users whatever the umask, as the release update leaves it.
    ASSERT_EQ(0, chmod(root_.file("program").c_str(), 0755));
    writeSettings(true);
  }

  // The update settings: the local server and, withKey, the signer's public key.
  void writeSettings(bool withKey) {
    // The folder, the "update" and the "server" given here together make up the path that
    // settingsFile() returns, so the two must change together.
    VELK_CONFIGMGR *mgr = VELK_ConfigMgr_Factory(("dir://" + home_.file("settings")).c_str());
    VELK_DB_NODE *group = VELK_DB_Group_new("server");
    // Without the key lines the group holds only the url. The command can then still fetch the
    // list and the archive but has nothing to check the signature with, which the "missing key"
    // case relies on.
    if (withKey) VELK_DB_ReadFromString(group, keyLines_->c_str(), keyLines_->size(), 0);
    VELK_DB_SetCharValue(group, 0, "url", server_.url().c_str());
    ASSERT_EQ(0, VELK_ConfigMgr_SetGroup(mgr, "update", "server", group));
    VELK_DB_Group_free(group);
    VELK_ConfigMgr_free(mgr);
  }

  // The file the update settings are stored in.
  std::string settingsFile() const { return home_.file("settings/update/server.conf"); }

  // Replaces the whole list, so releases of an earlier case are no longer named in it. The
  // installed release comes first and the others follow in the order given; an empty vector leaves
  // just the installed one.
  void publishList(const std::vector<ReleaseIdentity> &releases) {
    std::string text = ReleaseIdentity().versionText() + "\n";
    for (const ReleaseIdentity &r : releases) text += r.versionText() + "\n";
    writeFile(served_.file("brindor-linux-x86_64-1"), text);
  }

  // Publishes the release's info and its signed archive, packed by relpack or, quicker,
  // in the test.
  void publish(ReleaseIdentity id, bool byRelpack = false) {
    // The order matters little to the server, but publish leaves the unpacked release in work_
    // under "release", and the "../" case later takes its files from there.
    std::string archive = archiveOf(id);
    std::string folder = work_.file("release");
    // Emptied first, or files left by the previous release would be packed into this one.
    std::filesystem::remove_all(folder);
    testsupport::writeReleaseFolder(folder, id);
    if (byRelpack) {
      RunResult packed =
          testsupport::run({testsupport::binPath("relpack"), "pack", "-i", folder, "-o", archive, "-k", pem()});
      ASSERT_EQ(0, packed.status) << packed.err;
    } else {
      // Done in two steps, a signed archive in work_ and then its gzipped form under the served
      // name, where relpack does both in one run.
      ASSERT_EQ(0, testsupport::packFolder(folder, work_.file("a.sar"), pem()));
      testsupport::gzipFile(work_.file("a.sar"), archive);
    }
    publishInfo(id);
  }
  void publishInfo(ReleaseIdentity id) {
    // The id is a copy, so the url is set only in the published description and not in the
    // caller's identity. The file name must stay the one archiveOf() builds, or the download would
    // give 404.
    id.url = server_.url() + "/archive-" + id.versionText() + ".sar.gz";
    writeFile(served_.file("brindor-linux-x86_64-" + id.versionText()), id.description());
  }
  std::string archiveOf(const ReleaseIdentity &id) { return served_.file("archive-" + id.versionText() + ".sar.gz"); }

  // Names the root with -D so that the command works on this test's folder; the extra arguments
  // come after it.
  RunResult update(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"update", "-D", root_.path()};
    args.insert(args.end(), extra.begin(), extra.end());
    return cli(args);
  }
  std::string current() { return readFile(root_.file("program/current")); }
  // The version text of the release "current" selects.
  std::string selectedVersion() {
    std::string folder = current();
    // Drops the newline that ends "current", which must not be empty here.
    folder.pop_back();
    std::string conf = readFile(root_.file("program/" + folder + "/version.conf"));
    size_t at = conf.find("versionBuild = ");
    // The searched text "versionBuild = " is 15 characters long. In "versionBuild = 4" the line
    // end lies 16 characters after the start, so one character is taken and the result is "4".
    return conf.substr(at + 15, conf.find('\n', at) - at - 15);
  }

  CliHome home_;
  testsupport::TempDir root_;
  testsupport::TempDir served_;
  // Scratch space apart from served_, so half-made folders and archives are not within the
  // server's reach.
  testsupport::TempDir work_;
  // Has to stay below served_: members are built in the order they are declared, and this one
  // takes its path from served_.
  testsupport::HttpServer server_{served_.path()};
  static testsupport::TempDir *keys_;
  static std::string *keyLines_;
};

testsupport::TempDir *UpdateCommand::keys_ = nullptr;
std::string *UpdateCommand::keyLines_ = nullptr;

TEST_F(UpdateCommand, InstallsTheNewestReleaseOfTheAcceptedMaturity) {
  std::vector<ReleaseIdentity> releases = {build(2, 0), build(3, 2), build(4, 1), build(5, 2)};
  // Only build 4, the one expected to be installed, is packed by relpack, so the real tool's
  // archive goes through the whole install. The others take the quicker way.
  for (const ReleaseIdentity &r : releases) publish(r, r.build == 4);
  publishList(releases);
  RunResult r = update({"-M", "testing"});
  ASSERT_EQ(0, r.status) << r.err;
  expectNoErrorLine(r);
  // Searched for as one block, which also checks that the lines follow the order of the list with
  // nothing between them.
  EXPECT_NE(std::string::npos, r.err.find("Newer release: 1.0.0.2-0 (candidate)\n"
                                          "Newer release: 1.0.0.3-2 (less mature than requested)\n"
                                          "Newer release: 1.0.0.4-1 (candidate)\n"
                                          "Newer release: 1.0.0.5-2 (less mature than requested)\n"))
      << r.err;
  EXPECT_NE(std::string(kInstalled) + "\n", current());
  // Build 5 is newer but has maturity 2, so under "testing" the newest accepted one is 4.
  EXPECT_EQ("4", selectedVersion());
}

// Without -D the root is the one the running copy was installed in: a copy in
// ROOT/program/<release>/bin updates ROOT; a copy elsewhere (a build folder, a package
// manager's /usr) refuses in words and writes nothing beside itself.
TEST_F(UpdateCommand, WithoutARootACopyUpdatesTheRootItWasInstalledIn) {
  ReleaseIdentity newer = build(2, 0);
  publish(newer);
  publishList({newer});
  const std::filesystem::path release = root_.file(std::string("program/") + kInstalled);
  std::filesystem::create_directories(release / "bin");
  std::filesystem::copy_file(testsupport::binPath("brindor-cli"), release / "bin/brindor-cli");
  // Gives the copy the same ../lib beside its bin folder as the original program has.
  std::filesystem::create_directory_symlink(std::filesystem::path(testsupport::binPath("brindor-cli")).parent_path() /
                                                "../lib",
                                            release / "lib");
  RunResult r = testsupport::run({(release / "bin/brindor-cli").string(), "update"});
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ("2", selectedVersion());

  // Two levels above the program: for /w/out/bin/brindor-cli this is /w/out, and the last check
  // looks for /w/program.
  const std::string buildFolder =
      std::filesystem::path(testsupport::binPath("brindor-cli")).parent_path().parent_path().string();
  RunResult refused = cli({"update"});
  EXPECT_EQ(2, refused.status) << refused.err;
  EXPECT_NE(std::string::npos, refused.err.find("not installed by the release update")) << refused.err;
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(buildFolder).parent_path() / "program"));
}

TEST_F(UpdateCommand, NothingToInstall) {
  struct Case {
    const char *what;
    std::vector<ReleaseIdentity> releases;
    std::string message;
  };
  const Case cases[] = {
      {"no newer release", {}, "No new releases.\n"},
      {"only less mature ones (stable by default)",
       {build(2, 1), build(3, 2)},
       "There are newer releases, but none of those match the requested maturity level.\n"},
      // Compared before anything is offered or downloaded (its archive is not even there).
      {"an older release listed after the installed one", {build(0, 0)}, "No new releases.\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Only descriptions are published, never archives, so a case that went on to download would
    // fail instead of ending with status 0.
    for (const ReleaseIdentity &r : c.releases) publishInfo(r);
    publishList(c.releases);
    RunResult r = update();
    EXPECT_EQ(0, r.status);
    EXPECT_NE(std::string::npos, r.err.find(c.message)) << r.err;
    EXPECT_EQ(std::string::npos, r.err.find("(candidate)")) << r.err;
    expectNoErrorLine(r);
    EXPECT_EQ(std::string(kInstalled) + "\n", current());
  }
}

// A release whose description cannot be read or is not given is skipped with a warning and
// no error line; the others are still offered and installed.
TEST_F(UpdateCommand, AnUnreadableDescriptionCostsOnlyItsRelease) {
  // The bad release is the newer one, so it would be the first choice if it could be read. Ending
  // up with build 2 shows that the command fell back to the good one.
  const ReleaseIdentity good = build(2, 0), bad = build(3, 0);
  const struct {
    const char *what;
    const char *description;  // nullptr: none on the server (404)
    const char *warning;
  } cases[] = {
      {"malformed", "{ {\n", "cannot be read (line 1: "},
      {"control byte", "name = \"a\x01b\"\n", "cannot be read (line 1: control byte in a quoted text)"},
      {"not on the server", nullptr, "was not given (HTTP status 404), skipped"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    publish(good);
    publishList({good, bad});
    const std::string described = served_.file("brindor-linux-x86_64-" + bad.versionText());
    // The file may be left over from the case before, so it is overwritten or removed each time;
    // removing a file that does not exist is no error.
    if (c.description) writeFile(described, c.description);
    else std::filesystem::remove(described);
    RunResult r = update();
    // Fatal on purpose of order: after a failed update "current" would still name the installed
    // release, and the clean-up below would delete that folder.
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.err.find(c.warning)) << r.err;
    expectNoErrorLine(r);
    EXPECT_EQ("2", selectedVersion());
    // The next case starts from the installed release again.
    std::string installed = current();
    // Without this reset the next case would find build 2 already selected, and the version check
    // would pass with nothing installed.
    installed.pop_back();
    std::filesystem::remove_all(root_.file("program/" + installed));
    writeFile(root_.file("program/current"), std::string(kInstalled) + "\n");
  }
}

TEST_F(UpdateCommand, FailuresLeaveCurrentAndGiveTheirStatus) {
  const ReleaseIdentity next = build(2, 0);
  const std::string nextArchive = archiveOf(next);
  // Packs signed_ as the listed release's archive.
  auto packAs = [&](const ReleaseIdentity &signed_, const std::string &pem, void (*change)(const std::string &)) {
    std::string folder = work_.file("release");
    std::filesystem::remove_all(folder);
    testsupport::writeReleaseFolder(folder, signed_);
    // Runs after the release folder is written and before it is signed, so a changed file gets a
    // valid signature while the checksums still describe the old content.
    if (change) change(folder);
    testsupport::packFolder(folder, work_.file("a.sar"), pem);
    testsupport::gzipFile(work_.file("a.sar"), nextArchive);
  };
  auto packWith = [&](const std::string &pem, void (*change)(const std::string &)) { packAs(next, pem, change); };
  // A second key that never enters the settings; an archive signed with it is well formed but
  // comes from the wrong signer.
  testsupport::TestKey stranger = testsupport::makeTestKey(work_.file("stranger.pem"));

  // Here prepare damages a setup that is otherwise complete. The statuses fall into three groups:
  // 1 for a bad argument, 2 when the command fails before it tries a release, 3 when a chosen
  // release is not installed. A message without a final newline leaves the rest of the line open.
  struct Case {
    const char *what;
    std::function<void()> prepare;
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"invalid maturity", [] {}, {"-M", "beta"}, 1, "ERROR: Invalid maturity level \"beta\" (unstable, testing or stable)\n"},
      {"release list 404", [&] { std::filesystem::remove(served_.file("brindor-linux-x86_64-1")); }, {}, 2,
       "ERROR: Error downloading new releases (404)\n"},
      {"no selector", [&] { std::filesystem::rename(root_.file("program/current"), root_.file("away")); }, {}, 2,
       "ERROR: Error on BR_Update_Init (-103)\n"},
      // Names that are no regular files are refused, never waited on.
      {"selector is a pipe",
       [&] {
         // Moved aside, not deleted, so that the loop can put it back after the run.
         std::filesystem::rename(root_.file("program/current"), root_.file("away"));
         // Opening a pipe for reading normally blocks until a writer comes, so a command that
         // simply opened it would hang here.
         ASSERT_EQ(0, mkfifo(root_.file("program/current").c_str(), 0600));
       },
       {}, 2, "ERROR: Error on BR_Update_Init (-103)\n"},
      {"settings are a pipe",
       [&] {
         std::filesystem::remove(settingsFile());
         ASSERT_EQ(0, mkfifo(settingsFile().c_str(), 0600));
       },
       {}, 2, "ERROR: Unable to read the update settings (-103)\n"},
      {"archive 404", [&] { std::filesystem::remove(nextArchive); }, {}, 3,
       "ERROR: Release 1.0.0.2-0 not installed: Error downloading update file (404)\n"},
      {"truncated gzip",
       [&] { writeFile(nextArchive, readFile(nextArchive).substr(0, 200)); }, {}, 3,
       "ERROR: Release 1.0.0.2-0 not installed: Error unzipping update file (-101)"},
      {"bad signature", [&] { packWith(stranger.pemPath, nullptr); }, {}, 3,
       "ERROR: Release 1.0.0.2-0 not installed: The update archive is not signed by the configured signer key "
       "(-101)\n"},
      {"missing key", [&] { writeSettings(false); }, {}, 3,
       "ERROR: Release 1.0.0.2-0 not installed: The update archive cannot be checked: no signer key is set up (-6)\n"},
      {"unstable release listed as stable",
       [&] {
         ReleaseIdentity unstable = next;
         unstable.maturity = 2;
         packAs(unstable, pem(), nullptr);
       },
       {"-M", "stable"}, 3, "ERROR: Release 1.0.0.2-0 not installed: Update package holds another release (1.0.0.2-2)"},
      {"the installed release listed as newer",
       [&] { packAs(ReleaseIdentity(), pem(), nullptr); }, {}, 3,
       "ERROR: Release 1.0.0.2-0 not installed: Update package holds another release"},
      {"checksum mismatch",
       [&] {
         // The lambda captures nothing because packWith takes a plain function pointer.
         packWith(pem(), [](const std::string &f) { writeFile(f + "/share/doc/README", "x"); });
       },
       {}, 3, "ERROR: Release 1.0.0.2-0 not installed: Integrity check on update package failed, not updating\n"},
      {"archive with ../ paths",
       [&] {
         std::string folder = work_.file("release");
         VELK_SAR_WRITER *w = VELK_SarWriter_new(work_.file("a.sar").c_str());
         VELK_SarWriter_AddFile(w, "version.conf", (folder + "/version.conf").c_str(), 0);
         VELK_SarWriter_AddFile(w, "checksums.rmd", (folder + "/checksums.rmd").c_str(), 0);
         // Unpacked in a folder directly under program/, this name would lead to "escaped" in the
         // root, which is where the loop looks for it. The content does not matter, so
         // version.conf is used again.
         VELK_SarWriter_AddFile(w, "../../escaped", (folder + "/version.conf").c_str(), 0);
         VELK_SarWriter_Finish(w, "MARROWGATE", pem().c_str());
         VELK_SarWriter_free(w);
         testsupport::gzipFile(work_.file("a.sar"), nextArchive);
       },
       {}, 3, "ERROR: Release 1.0.0.2-0 not installed: Error while checking consistency of the update archive"},
      // Another user could swap the verified release before it starts.
      {"program folder others may write", [&] { ASSERT_EQ(0, chmod(root_.file("program").c_str(), 0777)); }, {}, 3,
       "ERROR: Release 1.0.0.2-0 not installed: The folder " + root_.file("program") +
           " is not safe to install into: other users may write it (use chmod go-w); not updating\n"},
      {"installation root its group may write", [&] { ASSERT_EQ(0, chmod(root_.path().c_str(), 0770)); }, {}, 3,
       "ERROR: Release 1.0.0.2-0 not installed: The folder " + root_.path() +
           " is not safe to install into: other users may write it (use chmod go-w); not updating\n"},
  };
  // Taken before the first case so that the two cases that loosen these modes can be undone
  // exactly.
  const mode_t rootMode = mode_t(std::filesystem::status(root_.path()).permissions());
  const mode_t programMode = mode_t(std::filesystem::status(root_.file("program")).permissions());
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Archive, list and settings are made anew for each case, since the one before may have
    // removed or replaced them. prepare has to come last, or this would repair its damage.
    publish(next);
    publishList({next});
    writeSettings(true);
    c.prepare();
    RunResult r = update(c.args);
    EXPECT_EQ(c.status, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.err.find(c.message)) << r.err;
    // Undone before the checks, because current() reads this very file, which may be missing or a
    // pipe at this point. The rename also replaces a pipe left under that name.
    if (std::filesystem::exists(root_.file("away"))) std::filesystem::rename(root_.file("away"), root_.file("program/current"));
    // Otherwise the next writeSettings would meet the pipe in place of a regular file.
    if (std::filesystem::is_fifo(settingsFile())) std::filesystem::remove(settingsFile());
    chmod(root_.path().c_str(), rootMode);
    chmod(root_.file("program").c_str(), programMode);
    EXPECT_EQ(std::string(kInstalled) + "\n", current());
    // Nothing but the installed release, "current" and its lock.
    for (const auto &e : std::filesystem::directory_iterator(root_.file("program")))
      EXPECT_TRUE(e.path().filename() == kInstalled || e.path().filename() == "current" ||
                  e.path().filename() == "current.lck")
          << e.path();
    EXPECT_FALSE(std::filesystem::exists(root_.file("escaped")));
  }
}

}  // namespace
}  // namespace clitest
