// Release discovery and decompression against a local HTTP server.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include <update/br_update.h>
#include <update/br_update_p.h>
#include <velkano/error.h>

#include "brindor_test_support.h"
#include "update_fixture.h"

namespace updatetest {
namespace {

using testsupport::ReleaseIdentity;
using testsupport::writeFile;

// Serves release lists and descriptions from a folder and checks which releases a client makes of
// them; the last test checks decompression of files on disk. Descriptions and the list are put in
// place first, then BR_Update_DownloadNewReleaseInfos fills a release list, which versionsOf()
// turns into short texts for comparison. A log capture opened just before the call shows what was
// requested, skipped or cleaned. Decompression gets its input from compress(), which builds gzip
// or zlib data in memory.
ReleaseIdentity version(int build, int maturity) {
  ReleaseIdentity id;
  id.build = build;
  id.maturity = maturity;
  return id;
}

// Keeps the order of the list, so comparing the result checks the sorting too. Build 2 with
// maturity 1 gives "2-1"; the other version numbers are left out because the tests here vary just
// these two.
std::vector<std::string> versionsOf(const BR_UPDATE_RELEASE_LIST *list) {
  std::vector<std::string> texts;
  for (BR_UPDATE_RELEASE *r = BR_UpdateRelease_List_First(list); r; r = BR_UpdateRelease_List_Next(r))
    texts.push_back(std::to_string(BR_UpdateRelease_GetVersionBuild(r)) + "-" +
                    std::to_string(BR_UpdateRelease_GetMaturityLevel(r)));
  return texts;
}

TEST_F(UpdateTest, ReleasesAfterTheInstalledOneAreListedOldestFirst) {
  // Builds 2 and 3 have descriptions for all cases and build 9 has none, so the list text alone
  // decides each result.
  publish(version(2, 1));
  publish(version(3, 0));
  struct Case {
    const char *what;
    std::string list;
    int expected;
    std::vector<std::string> releases;
  };
  const Case cases[] = {
      {"line feeds and commas", "1.0.0.0-0\n1.0.0.1-0\n1.0.0.2-1,1.0.0.3-0\n", 0, {"2-1", "3-0"}},
      {"CR LF and duplicates", "1.0.0.1-0\r\n1.0.0.2-1\r\n1.0.0.2-1\r\n", 0, {"2-1"}},
      {"installed release last", "1.0.0.0-0,1.0.0.1-0", 0, {}},
      {"installed release missing", "1.0.0.2-1,1.0.0.3-0", VELK_ERROR_NOT_FOUND, {}},
      {"no entries", "\n,\n", VELK_ERROR_BAD_DATA, {}},
      // A description the server does not give costs only its own release.
      {"info missing on the server", "1.0.0.1-0,1.0.0.2-1,1.0.0.9-0", 0, {"2-1"}},
      // Entries that do not read as versions are left out, never fetched.
      {"entry that is no plain word", "1.0.0.1-0,../../x", 0, {}},
      {"entry of numbers too large", "1.0.0.1-0,99999999999999999999.-1.0.4-0,1.0.0.2-1", 0, {"2-1"}},
      {"entry of a negative number", "1.0.0.1-0,1.0.0.-3-0,1.0.0.3-0", 0, {"3-0"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    publishList(c.list);
    // A new client and a new release list per case keep the results of one case out of the next.
    UpdatePtr upd = client();
    ReleaseListPtr list(BR_UpdateRelease_List_new());
    brindortest::LogCapture log;
    EXPECT_EQ(c.expected, BR_Update_DownloadNewReleaseInfos(upd.get(), list.get()));
    EXPECT_EQ(c.releases, versionsOf(list.get()));
    // The result alone would not show a refused entry that was requested first and then dropped,
    // so the log is searched for the request.
    EXPECT_EQ(0, log.count(VELK_LoggerLevel_Info, "Downloading release info [../")) << "fetched";
    EXPECT_EQ(0, log.count(VELK_LoggerLevel_Info, "Downloading release info [9999")) << "fetched";
  }
}

// Which list entries read as versions: five numbers below 2^31 in the form of the list.
TEST(UpdateListEntries, ReadAsVersionsOnlyInTheirForm) {
  // The form must match exactly: "01", "-0" and "+1" are refused although they could be converted
  // to numbers. The limit shown is one of digits: 999999999 reads and 1000000000 does not. Nine
  // digits fit a 32-bit int in every case, ten may not.
  const struct {
    const char *entry;
    bool reads;
  } cases[] = {
      {"1.0.0.2-1", true},          {"0.0.0.0-0", true},         {"999999999.1.2.3-4", true},
      {"1000000000.1.2.3-4", false}, {"99999999999999999999.-1.0.4-0", false},
      {"1.0.0.2", false},           {"1.0.0.2-", false},         {"1.0.0.2-1x", false},
      {"1.0.-0.2-1", false},        {"01.0.0.2-1", false},       {"1..0.2-1", false},
      {"", false},                  {"1.0.0.2-1-1", false},      {"+1.0.0.2-1", false},
  };
  for (const auto &c : cases) EXPECT_EQ(c.reads, br_update::readsAsVersion(c.entry)) << c.entry;
}

// A description that cannot be read is skipped with a warning naming why, and logs no
// error: an update that installs another release succeeds without an error line.
TEST_F(UpdateTest, UnreadableDescriptionIsSkippedWithoutAnErrorLine) {
  publish(version(2, 0));
  // The change log holds a raw control byte, not an escape written out in the text, and that makes
  // the whole description unreadable.
  writeFile(served_.file("brindor-linux-x86_64-" + version(3, 0).versionText()),
            version(3, 0).description() + "changeLog = \"a\x01b\"\n");
  publishList("1.0.0.1-0\n1.0.0.2-0\n1.0.0.3-0\n");
  UpdatePtr upd = client();
  ReleaseListPtr list(BR_UpdateRelease_List_new());
  brindortest::LogCapture log;
  EXPECT_EQ(0, BR_Update_DownloadNewReleaseInfos(upd.get(), list.get()));
  EXPECT_EQ(std::vector<std::string>{"2-0"}, versionsOf(list.get()));
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Warning, "control byte in a quoted text), skipped"));
  EXPECT_EQ(0, log.count(VELK_LoggerLevel_Error, ""));
}

TEST_F(UpdateTest, ListServerAnswering404FetchesNothingElse) {
  UpdatePtr upd = client();
  ReleaseListPtr list(BR_UpdateRelease_List_new());
  brindortest::LogCapture log;
  // The HTTP status comes back unchanged as a positive number, so a caller that tests just for
  // negative results would take it for success.
  EXPECT_EQ(404, BR_Update_DownloadNewReleaseInfos(upd.get(), list.get()));
  EXPECT_EQ(0u, BR_UpdateRelease_List_GetCount(list.get()));
  EXPECT_FALSE(log.contains(VELK_LoggerLevel_Info, "Downloading release info"));
}

// Publishes the release list: the installed release, then `count` newer builds, each with
// an info whose change log has changeLogBytes bytes.
void publishNewer(const std::string &served, int count, size_t changeLogBytes) {
  // Builds run from 2 to count + 1; a count of 20 gives 2 to 21.
  std::string list = "1.0.0.1-0\n";
  for (int build = 2; build < 2 + count; build++) {
    ReleaseIdentity id = version(build, 0);
    list += id.versionText() + "\n";
    writeFile(served + "/brindor-linux-x86_64-" + id.versionText(),
              id.description() + "changeLog = \"" + std::string(changeLogBytes, 'x') + "\"\n");
  }
  // Replaces the list of an earlier call. Descriptions that call left behind stay in the folder
  // but are no longer listed.
  writeFile(served + "/brindor-linux-x86_64-1", list);
}

TEST_F(UpdateTest, ReleaseInfosAreBoundedInNumberAndSize) {
  UpdatePtr upd = client();
  {
    // Only the newest are described.
    publishNewer(served_.path(), BR_UPDATE_MAX_RELEASE_INFOS + 10, 10);
    ReleaseListPtr list(BR_UpdateRelease_List_new());
    EXPECT_EQ(0, BR_Update_DownloadNewReleaseInfos(upd.get(), list.get()));
    std::vector<std::string> got = versionsOf(list.get());
    // Has to stop the test on a wrong size, because front() and back() of an empty vector are
    // undefined.
    ASSERT_EQ(size_t{BR_UPDATE_MAX_RELEASE_INFOS}, got.size());
    // Builds 2 to BR_UPDATE_MAX_RELEASE_INFOS + 11 were listed, ten more than allowed. The ten
    // oldest, 2 to 11, fall away and 12 comes first.
    EXPECT_EQ("12-0", got.front());
    EXPECT_EQ(std::to_string(BR_UPDATE_MAX_RELEASE_INFOS + 11) + "-0", got.back());
  }
  struct Case {
    const char *what;
    int count;
    size_t changeLogBytes;
  };
  // The first case carries 20 * 60 = 1200 KiB of change logs in total, the second a single one of
  // 100 KiB.
  const Case tooMuch[] = {
      {"descriptions too large together", 20, 60 * 1024},
      {"one description too large", 1, 100 * 1024},
  };
  for (const Case &c : tooMuch) {
    SCOPED_TRACE(c.what);
    publishNewer(served_.path(), c.count, c.changeLogBytes);
    ReleaseListPtr list(BR_UpdateRelease_List_new());
    // Too much data fails the whole call, unlike an unreadable description, which costs just its
    // own release.
    EXPECT_EQ(VELK_ERROR_BAD_DATA, BR_Update_DownloadNewReleaseInfos(upd.get(), list.get()));
  }
}

TEST_F(UpdateTest, ControlCharactersOfServerTextsAreDropped) {
  ReleaseIdentity id = version(2, 0);
  // The doubled backslash puts the four characters \x1b into the file. The reader turns them into
  // the control character, so cleaning has to happen after the escapes are resolved.
  id.url = "http://127.0.0.1/a\\x1b[8mb";
  // The bytes c2 9b are the UTF-8 form of the control character U+009B. The literal is split after
  // them because "31" would otherwise be read as more hex digits of the escape.
  writeFile(served_.file("brindor-linux-x86_64-" + id.versionText()),
            id.description() + "changeLog = \"Fixes\\x1b]0;title\\x07\\n\\tmore\xc2\x9b" "31m\\r\"\n");
  publishList("1.0.0.0-0\x1b[2J\n1.0.0.1-0\n1.0.0.2-0\n");
  UpdatePtr upd = client();
  ReleaseListPtr list(BR_UpdateRelease_List_new());
  brindortest::LogCapture log;
  ASSERT_EQ(0, BR_Update_DownloadNewReleaseInfos(upd.get(), list.get()));
  ASSERT_EQ(1u, BR_UpdateRelease_List_GetCount(list.get()));
  const BR_UPDATE_RELEASE *r = BR_UpdateRelease_List_First(list.get());
  // Line feed and tab survive, the carriage return goes. Just the control characters are removed,
  // so the printable rest of a sequence, such as "]0;title" or "31m", stays.
  EXPECT_STREQ("Fixes]0;title\n\tmore31m", BR_UpdateRelease_GetChangeLog(r));
  EXPECT_STREQ("http://127.0.0.1/a[8mb", BR_UpdateRelease_GetUrl(r));
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Info, "Version \"1.0.0.0-0[2J\" is older"));
  EXPECT_FALSE(log.contains(VELK_LoggerLevel_Info, "\x1b"));
}

// zlib output of text in the given format (window bits 31 gzip, 15 zlib).
std::string compress(const std::string &text, int windowBits) {
  // Zeroed fields make zlib use its own allocation functions.
  z_stream zs{};
  deflateInit2(&zs, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  // deflateBound gives the largest output for this input, so one deflate call with Z_FINISH is
  // enough and no loop is needed.
  std::string out(deflateBound(&zs, text.size()) + 32, '\0');
  zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data()));
  zs.avail_in = text.size();
  zs.next_out = reinterpret_cast<Bytef *>(out.data());
  zs.avail_out = out.size();
  deflate(&zs, Z_FINISH);
  // Cuts the buffer to the bytes really written; total_out is read before deflateEnd releases the
  // stream.
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

TEST_F(UpdateTest, UnzipStreamsGzipAndZlibAndRefusesBrokenInput) {
  std::string text;
  for (int i = 0; i < 5000; i++) text += "line " + std::to_string(i) + "\n";
  const std::string gz = compress(text, 31);
  struct Case {
    const char *what;
    std::string input;
    int expected;
    std::string output;
  };
  // A gzip file may hold several members in a row. Reading stops after the first, so "more" must
  // not appear in the output.
  const Case cases[] = {
      {"gzip", gz, 0, text},
      {"zlib", compress(text, 15), 0, text},
      {"second member not read", gz + compress("more", 31), 0, text},
      {"cut short", gz.substr(0, gz.size() / 2), VELK_ERROR_BAD_DATA, ""},
      {"not compressed", text, VELK_ERROR_BAD_DATA, ""},
      {"empty", "", VELK_ERROR_BAD_DATA, ""},
  };
  UpdatePtr upd = client();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(work_.file("in.gz"), c.input);
    EXPECT_EQ(c.expected, BR_Update_UnzipFile(upd.get(), work_.file("in.gz").c_str(), work_.file("out").c_str()));
    if (c.expected == 0) {
      EXPECT_EQ(c.output, testsupport::readFile(work_.file("out")));
    }
  }
  // An input that does not exist is VELK_ERROR_IO, while one that exists but is empty is
  // VELK_ERROR_BAD_DATA.
  EXPECT_EQ(VELK_ERROR_IO, BR_Update_UnzipFile(upd.get(), work_.file("missing").c_str(), work_.file("out").c_str()));

  // A bomb: more decompressed bytes than allowed.
  BR_Update_SetSizeLimits(upd.get(), 0, 1000);
  // The last case left an empty input behind, which would give the same error for another reason.
  // The full text has 48890 bytes, far above the limit of 1000.
  writeFile(work_.file("in.gz"), gz);
  EXPECT_EQ(VELK_ERROR_BAD_DATA, BR_Update_UnzipFile(upd.get(), work_.file("in.gz").c_str(), work_.file("out").c_str()));
}

}  // namespace
}  // namespace updatetest
