// Installation of signed releases: the new folder is selected in "current" only after
// every check passed; every failure leaves "current", the program folder and the
// temporary folder as they were.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <update/br_update.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <velkano/sar.h>

#include "brindor_test_support.h"
#include "trickle_server.h"
#include "update_fixture.h"

namespace updatetest {
namespace {

using testsupport::ReleaseIdentity;
using testsupport::writeFile;

// Builds signed releases, lets a client install them and compares the disk afterwards. publish()
// serves an archive with its matching description, publishRaw() serves chosen bytes under a
// description, and BR_Update_InstallRelease then works on the release they return. Results are
// read back through current(), entriesOf() and modeOf(). Refused installations must leave the old
// selector, and most tests also compare folder contents. The client keeps its working files in
// work_, so a test that prepares files there has to remove them before comparing.
ReleaseIdentity newer() {
  ReleaseIdentity id;
  id.minor = 1;
  return id;
}

// Lists one level only. The set makes the comparison independent of the order in which the
// directory returns its entries.
std::set<std::string> entriesOf(const std::string &folder) {
  std::set<std::string> names;
  for (const auto &e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// What the program folder holds besides new releases: the selector, its lock and the
// installed release.
std::set<std::string> programEntries(std::set<std::string> more = {}) {
  // The parameter is a copy, so the caller's extra names are merged with the three standing ones
  // without changing anything outside.
  more.insert({"current", "current.lck", kInstalledFolder});
  return more;
}

// lstat shows a symbolic link as itself instead of its target. The mask drops the file type but
// keeps the setuid, setgid and sticky bits, so expecting 0755 also rules those out.
mode_t modeOf(const std::string &path) {
  struct stat st {};
  EXPECT_EQ(0, lstat(path.c_str(), &st)) << path;
  return st.st_mode & 07777;
}

TEST_F(UpdateTest, SignedReleaseIsInstalledAndSelected) {
  ReleasePtr release = publish(newer());
  UpdatePtr upd = client();
  ASSERT_EQ(0, BR_Update_InstallRelease(upd.get(), release.get(), 0));

  std::string selected = current();
  ASSERT_EQ('\n', selected.back());
  // The line feed ends the selector's line and is no part of the folder name, so it must go before
  // the name is used in a path.
  selected.pop_back();
  EXPECT_EQ(0u, selected.rfind("20", 0)) << selected;  // time-named folder below program/
  EXPECT_EQ(selected.npos, selected.find('/'));
  std::string folder = root() + "/program/" + selected;
  EXPECT_EQ(newer().description(), testsupport::readFile(folder + "/version.conf"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/checksums.rmd"));
  EXPECT_EQ(0, access((folder + "/bin/brindor").c_str(), X_OK));
  // Working files are gone; nothing else was left in program/.
  EXPECT_EQ((std::set<std::string>{}), entriesOf(work_.path()));
  // The formerly selected folder is still expected here beside the new one.
  EXPECT_EQ(programEntries({selected}), entriesOf(root() + "/program"));
  // Every user of the machine can run the new release.
  EXPECT_EQ(0644u, modeOf(root() + "/program/current"));
  EXPECT_EQ(0755u, modeOf(folder));
  EXPECT_EQ(0755u, modeOf(folder + "/bin"));
  EXPECT_EQ(0755u, modeOf(folder + "/bin/brindor"));
  EXPECT_EQ(0644u, modeOf(folder + "/version.conf"));
  EXPECT_EQ(0644u, modeOf(folder + "/share/doc/README"));

  // The next client runs as the new release.
  UpdatePtr next = client();
  publishList("1.0.0.1-0\n1.1.0.1-0\n");
  ReleaseListPtr list(BR_UpdateRelease_List_new());
  EXPECT_EQ(0, BR_Update_DownloadNewReleaseInfos(next.get(), list.get()));
  EXPECT_EQ(0u, BR_UpdateRelease_List_GetCount(list.get()));
}

// These two are handed to publish() to spoil the release folder: one alters a file that has a
// digest, the other adds a file that has none. Together they check the digest list in both
// directions.
void changeAFile(const std::string &folder) { writeFile(folder + "/share/doc/README", "changed after listing\n"); }
void addAFile(const std::string &folder) { writeFile(folder + "/extra", "not listed\n"); }

TEST_F(UpdateTest, FailedInstallationsLeaveEverythingAsItWas) {
  ReleaseIdentity otherProgram = newer();
  // Same version as newer(), so the name is the only difference.
  otherProgram.name = "other";
  ReleaseIdentity older;
  older.build = 0;

  ReleaseIdentity unstable = newer();
  unstable.maturity = 2;
  // The signed archive of `real`, described by the server as `described`.
  auto describedAs = [&](const ReleaseIdentity &real, const ReleaseIdentity &described) {
    // The bytes keep their valid signature and are served again under the other description. A
    // refusal therefore has to come from comparing the description with the identity inside the
    // archive.
    publish(real);
    return publishRaw(described, testsupport::readFile(served_.file("archive-" + real.versionText() + ".sar.gz")));
  };
  struct Case {
    const char *what;
    // A function rather than a finished release, because many cases publish the same version and
    // would overwrite each other's archive if all were prepared up front.
    std::function<ReleasePtr()> publishRelease;
    int expected;
    bool withKey = true;
    // -1 leaves the client's own setting alone; 0 is a real level, stable.
    int acceptedMaturity = -1;
  };
  // VELK_ERROR_BAD_DATA stands for served content that fails a check, and for another program's
  // release. VELK_ERROR_INVALID stands for a request that is refused as such: no key, no URL, a
  // version not newer than the installed one or a maturity that is not accepted. An HTTP status is
  // passed on as it is.
  const Case cases[] = {
      {"archive missing (404)",
       [&] {
         // The release needs a description and a URL, so both are published first and just the
         // archive is taken away.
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
         // Written entry by entry, because the name "../../escaped" cannot come from a file inside
         // the release folder.
         VELK_SAR_WRITER *w = VELK_SarWriter_new(work_.file("evil.sar").c_str());
         VELK_SarWriter_AddFile(w, "version.conf", work_.file("evil/version.conf").c_str(), 0);
         VELK_SarWriter_AddFile(w, "checksums.rmd", work_.file("evil/checksums.rmd").c_str(), 0);
         // Releases are unpacked in a folder directly below program/, so two steps up lead to the
         // root. That is where the loop looks for "escaped".
         VELK_SarWriter_AddFile(w, "../../escaped", work_.file("evil/version.conf").c_str(), 0);
         // Signed with the expected key, so the entry's path is what gets the archive refused and
         // not its signature.
         VELK_SarWriter_Finish(w, "MARROWGATE", signer_->pemPath.c_str());
         VELK_SarWriter_free(w);
         testsupport::gzipFile(work_.file("evil.sar"), work_.file("evil.sar.gz"));
         std::string bytes = testsupport::readFile(work_.file("evil.sar.gz"));
         // work_ is also the client's temporary folder and has to be empty again for the check
         // after the installation.
         std::filesystem::remove_all(work_.file("evil"));
         std::filesystem::remove(work_.file("evil.sar"));
         std::filesystem::remove(work_.file("evil.sar.gz"));
         return publishRaw(id, bytes);
       },
       VELK_ERROR_BAD_DATA},
      {"another program", [&] { return publish(otherProgram); }, VELK_ERROR_BAD_DATA},
      {"older than installed", [&] { return publish(older); }, VELK_ERROR_INVALID},
      {"the installed version again", [&] { return publish(ReleaseIdentity()); }, VELK_ERROR_INVALID},
      {"unstable release described as stable", [&] { return describedAs(unstable, newer()); }, VELK_ERROR_BAD_DATA},
      {"unstable release described as stable, stable accepted", [&] { return describedAs(unstable, newer()); },
       VELK_ERROR_BAD_DATA, true, 0},
      {"unstable release, stable accepted", [&] { return publish(unstable); }, VELK_ERROR_INVALID, true, 0},
      {"the installed version described as newer", [&] { return describedAs(ReleaseIdentity(), newer()); },
       VELK_ERROR_BAD_DATA},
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
    // Runs the case's function now, so that the served files belong to this case when the client
    // downloads.
    ReleasePtr release = c.publishRelease();
    UpdatePtr upd = client(c.withKey);
    if (c.acceptedMaturity >= 0) BR_Update_SetAcceptedMaturity(upd.get(), c.acceptedMaturity);
    EXPECT_EQ(c.expected, BR_Update_InstallRelease(upd.get(), release.get(), 0));
    EXPECT_EQ(std::string(kInstalledFolder) + "\n", current());
    // A staging folder left under program/ would show up here. All cases share one root, so a
    // leftover would also fail the cases after it.
    EXPECT_EQ(programEntries(), entriesOf(root() + "/program"));
    EXPECT_EQ((std::set<std::string>{}), entriesOf(work_.path()));
    EXPECT_FALSE(std::filesystem::exists(root() + "/escaped"));
  }
}

TEST_F(UpdateTest, OlderReleaseOnlyWhenAskedFor) {
  ReleaseIdentity older;
  older.build = 0;
  ReleasePtr release = publish(older);
  UpdatePtr upd = client();
  // The same release is refused with VELK_ERROR_INVALID in the failure cases; this switch is what
  // lets it through.
  BR_Update_SetAllowOlder(upd.get(), 1);
  EXPECT_EQ(0, BR_Update_InstallRelease(upd.get(), release.get(), 0));
  // The new folder is named after the time of installation, so the test can just check that the
  // selection changed.
  EXPECT_NE(std::string(kInstalledFolder) + "\n", current());
}

TEST_F(UpdateTest, AcceptedMaturityLetsMatureReleasesThrough) {
  ReleaseIdentity testing = newer();
  testing.maturity = 1;
  ReleasePtr release = publish(testing);
  UpdatePtr upd = client();
  // The limit is inclusive: level 1 passes a limit of 1, while the failure cases show level 2
  // refused at a limit of 0.
  BR_Update_SetAcceptedMaturity(upd.get(), 1);
  EXPECT_EQ(0, BR_Update_InstallRelease(upd.get(), release.get(), 0));
  EXPECT_NE(std::string(kInstalledFolder) + "\n", current());
}

TEST_F(UpdateTest, LeftoversOfInterruptedRunsAreSwept) {
  // What runs killed half-way left: working files in the temporary folder, a release
  // unpacked under its staging name and an unfinished selector.
  writeFile(work_.file("update.sar.abc123"), "decompressed archive");
  writeFile(work_.file("update.sar.abc123.gz"), "download");
  // A download without its decompressed partner, as left by a run that stopped before unpacking,
  // has to be swept as well.
  writeFile(work_.file("update.sar.def456.gz"), "download of a run killed later");
  writeFile(root() + "/program/.partial-20260102030405-ghi789/bin/brindor", "half");
  writeFile(root() + "/program/current.jkl012", "2026");
  // A run that is still going, and files that only look alike, stay.
  writeFile(work_.file("update.sar.live01"), "in use");
  writeFile(work_.file("update.sar.live01.gz"), "in use");
  // Working names end in six characters; "notes" has five, so the name does not match. The same
  // goes for "current.bak".
  writeFile(work_.file("update.sar.notes"), "not ours");
  writeFile(root() + "/program/current.bak", "kept");
  // An flock belongs to the open file, not to the process, so the client meets this lock as if
  // another run held it. The lock on the decompressed file also protects the matching .gz.
  int live = open(work_.file("update.sar.live01").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(0, flock(live, LOCK_EX));

  ReleasePtr release = publish(newer());
  UpdatePtr upd = client();
  ASSERT_EQ(0, BR_Update_InstallRelease(upd.get(), release.get(), 0));
  // Closing gives up the lock, so it must wait until the installation has done its sweeping.
  close(live);
  std::string selected = current();
  selected.pop_back();
  EXPECT_EQ((std::set<std::string>{"update.sar.live01", "update.sar.live01.gz", "update.sar.notes"}),
            entriesOf(work_.path()));
  EXPECT_EQ(programEntries({selected, "current.bak"}), entriesOf(root() + "/program"));
}

// Release folders that "current" no longer names and that are older than the new one go
// with the next successful installation: one that an installation interrupted after
// unpacking left complete and never selected (20260101130000-…), and older ones. The release that was selected
// before stays, for going back; so do newer folders and names that are no release's.
TEST_F(UpdateTest, ReleasesNoLongerSelectedAreSwept) {
  // The names start with a time written from year to second, so their text order is their time
  // order. The December 2025 and January 2026 folders lie before the new one and go, while the one
  // from 2099 lies after it and stays. "20260101120000.bak" and "notes" do not have the form of
  // time, hyphen and six characters.
  for (const char *folder :
       {"20251201080000-abc123", "20260101130000-def456", "20991231235959-ghi789", "20260101120000.bak", "notes"}) {
    std::filesystem::create_directories(root() + "/program/" + folder + "/bin");
    writeFile(root() + "/program/" + folder + "/bin/brindor", folder);
  }

  ReleasePtr release = publish(newer());
  UpdatePtr upd = client();
  ASSERT_EQ(0, BR_Update_InstallRelease(upd.get(), release.get(), 0));
  std::string selected = current();
  selected.pop_back();
  // programEntries() adds the installed folder, which stays although it is older than the new one.
  EXPECT_EQ(programEntries({selected, "20991231235959-ghi789", "20260101120000.bak", "notes"}),
            entriesOf(root() + "/program"));
  // Checks the contents too, since an emptied folder would be of no use for going back.
  EXPECT_TRUE(std::filesystem::exists(root() + "/program/" + kInstalledFolder + "/version.conf"));
}

TEST_F(UpdateTest, FailuresNameTheirCause) {
  ReleasePtr release = publish(newer());
  UpdatePtr upd = client();
  {
    // The program folder went away after the client started.
    std::filesystem::rename(root() + "/program", root() + "/away");
    brindortest::LogCapture log;
    EXPECT_GT(0, BR_Update_InstallRelease(upd.get(), release.get(), 0));
    // Moved back at once, because the following blocks and the final checks need the folder.
    std::filesystem::rename(root() + "/away", root() + "/program");
    EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "in " + root() + "/program"));
    EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, strerror(ENOENT)));
  }
  {
    // The decompressed archive cannot be written: the file system's answer is shown.
    ReleaseIdentity big = newer();
    // A version of its own gives this release a separate archive.
    big.patch = 7;
    release = publish(big, "", [](const std::string &folder) {
      // 256 KiB of zeros compress to very little, so the download stays below the 64 KiB file
      // limit and the decompressed archive is what exceeds it.
      writeFile(folder + "/share/big", std::string(256 * 1024, '\0'));
    });
    struct sigaction ignore {}, old {};
    // Writing past the limit raises SIGXFSZ, which ends the process by default. When it is
    // ignored, the write fails with EFBIG instead, and the client can report that.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old);
    rlimit before {};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    // Only the soft limit is lowered; a process without privileges could not raise the hard limit
    // again.
    small.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    brindortest::LogCapture log;
    int rv = BR_Update_InstallRelease(upd.get(), release.get(), 0);
    // The limit is lifted before the signal's old handling returns. In the other order, a write in
    // between could end the test program.
    setrlimit(RLIMIT_FSIZE, &before);
    sigaction(SIGXFSZ, &old, nullptr);
    EXPECT_EQ(VELK_ERROR_IO, rv);
    EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "Error unzipping update file"));
    EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, strerror(EFBIG)));
    EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, work_.path() + "/update.sar."));
  }
  {
    // A compressed file that holds no signed archive is refused at its first bytes, before
    // the rest is decompressed and stored.
    ReleaseIdentity other = newer();
    other.patch = 8;
    writeFile(work_.file("plain"), std::string(1024 * 1024, 'x'));
    testsupport::gzipFile(work_.file("plain"), work_.file("plain.gz"));
    release = publishRaw(other, testsupport::readFile(work_.file("plain.gz")));
    std::filesystem::remove(work_.file("plain"));
    std::filesystem::remove(work_.file("plain.gz"));
    brindortest::LogCapture log;
    EXPECT_EQ(VELK_ERROR_BAD_DATA, BR_Update_InstallRelease(upd.get(), release.get(), 0));
    EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "The update file holds no signed archive"));
    // The consistency check would be a later step, so its message must not appear when the first
    // bytes already give the file away.
    EXPECT_FALSE(log.contains(VELK_LoggerLevel_Error, "checking consistency"));
  }
  EXPECT_EQ(std::string(kInstalledFolder) + "\n", current());
  EXPECT_EQ((std::set<std::string>{}), entriesOf(work_.path()));
}

TEST_F(UpdateTest, TricklingServerIsLeftAtTheDeadline) {
  {
    // The release list comes too slowly.
    testsupport::TricklingServer slow;
    UpdatePtr upd(BR_Update_new(slow.url().c_str(), root().c_str()));
    ASSERT_EQ(0, BR_Update_Init(upd.get()));
    // The first number limits the list and the second the archive; each block sets the one it
    // tests.
    BR_Update_SetDeadlines(upd.get(), 300, 0);
    ReleaseListPtr list(BR_UpdateRelease_List_new());
    EXPECT_EQ(VELK_ERROR_TIMEOUT, BR_Update_DownloadNewReleaseInfos(upd.get(), list.get()));
  }
  {
    // So does the archive.
    testsupport::TricklingServer slow;
    ReleasePtr release = publish(newer());
    // Just the URL is redirected to the slow server; the release itself is valid and would
    // otherwise install.
    BR_UpdateRelease_SetUrl(release.get(), (slow.url() + "/archive.sar.gz").c_str());
    UpdatePtr upd = client();
    BR_Update_SetDeadlines(upd.get(), 0, 300);
    brindortest::LogCapture log;
    EXPECT_EQ(VELK_ERROR_TIMEOUT, BR_Update_InstallRelease(upd.get(), release.get(), 0));
    EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "Error downloading update file (-34): timed out"));
  }
  EXPECT_EQ(std::string(kInstalledFolder) + "\n", current());
  EXPECT_EQ((std::set<std::string>{}), entriesOf(work_.path()));
}

// A GUI whose progress displays answer "aborted" at once.
class AbortingGui {
public:
  AbortingGui() : gui_(VELK_Gui_new()) {
    // Lambdas without captures convert to the plain function pointers these setters take.
    VELK_Gui_SetProgressStartFn(gui_.get(), [](VELK_GUI *, uint32_t, const char *, const char *, uint64_t,
                                               uint32_t) -> uint32_t { return 1; });
    VELK_Gui_SetProgressAdvanceFn(gui_.get(), [](VELK_GUI *, uint32_t, uint64_t) { return VELK_ERROR_USER_ABORTED; });
    VELK_Gui_SetProgressEndFn(gui_.get(), [](VELK_GUI *, uint32_t) { return 0; });
    // Makes this the GUI that progress is reported to until the destructor withdraws it.
    VELK_Gui_SetGui(gui_.get());
  }
  // The body runs before gui_ is destroyed, so the library is not left with a pointer to a freed
  // GUI.
  ~AbortingGui() { VELK_Gui_SetGui(nullptr); }

private:
  velk::GuiPtr gui_;
};

TEST_F(UpdateTest, UserAbortsTheArchiveDownload) {
  testsupport::TricklingServer slow;
  ReleasePtr release = publish(newer());
  BR_UpdateRelease_SetUrl(release.get(), (slow.url() + "/archive.sar.gz").c_str());
  UpdatePtr upd = client();
  AbortingGui gui;
  // No deadline is set here, so the end of the slow download has to come from the answer of the
  // progress display.
  EXPECT_EQ(VELK_ERROR_USER_ABORTED, BR_Update_InstallRelease(upd.get(), release.get(), 0));
  EXPECT_EQ(std::string(kInstalledFolder) + "\n", current());
  EXPECT_EQ((std::set<std::string>{}), entriesOf(work_.path()));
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
  // Takes the 100-byte limit back, so the second failure cannot come from it.
  BR_Update_SetSizeLimits(upd.get(), 0, 0);

  std::string deep = work_.path();
  while (deep.size() < 250) deep += "/d";
  // The folder really exists and each part of its path is short, so the total length is the only
  // thing wrong with it.
  std::filesystem::create_directories(deep);
  // Set after the client was created: the temporary folder is looked up when the installation
  // runs.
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
  // Without a key the result would be VELK_ERROR_INVALID as well, and the test would say nothing
  // about the URL.
  BR_Update_SetPubKey(upd.get(), signer_->publicKey());
  ASSERT_EQ(0, BR_Update_Init(upd.get()));
  // The release still carries its http URL. The code is that of a refused request, not of a failed
  // connection, so the scheme is checked before any transfer.
  EXPECT_EQ(VELK_ERROR_INVALID, BR_Update_InstallRelease(upd.get(), release.get(), 0));
}

}  // namespace
}  // namespace updatetest
