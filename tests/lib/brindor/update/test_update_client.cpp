// The update client and release descriptions: the installed identity read through
// "program/current", maturity texts, and the configuration-tree forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <engine/be_engine.h>
#include <update/br_update.h>
#include <update/br_update_settings.h>
#include <velkano/configmgr.h>
#include <velkano/crypt.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/holders.h>

#include "brindor_test_support.h"
#include "update_fixture.h"

namespace updatetest {
namespace {

using testsupport::writeFile;

// Feeds the update client small identities and settings and checks what it reads from them.
// Selector and description files are written below a temporary root before a client is created,
// because BR_Update_Init is the call that reads "program/current" and reports what is wrong with
// it. The release tests need no server and call the maturity and WriteDb functions directly. The
// key test goes through the engine's configuration, so each of its cases replaces the same
// "update"/"server" group.
TEST_F(UpdateTest, SelectorNamesTheInstalledRelease) {
  struct Case {
    const char *what;
    std::string selector;
    int expected;
  };
  const std::string f = kInstalledFolder;
  const Case cases[] = {
      {"name and line feed", f + "\n", 0},
      {"name without line feed", f, 0},
      {"only the first line counts", f + "\nother\n", 0},
      {"empty", "", VELK_ERROR_IO},
      {"a path outside program/", "../../etc\n", VELK_ERROR_IO},
      {"a path below a release", f + "/bin\n", VELK_ERROR_IO},
      {"dot dot", "..\n", VELK_ERROR_IO},
      {"unknown folder", "20260101000000\n", VELK_ERROR_NOT_FOUND},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(root() + "/program/current", c.selector);
    UpdatePtr upd(BR_Update_new(server_.url().c_str(), root().c_str()));
    int rv = BR_Update_Init(upd.get());
    // The unknown folder has a well-formed name, so this row asks just for some negative result;
    // the other rows fix the exact code.
    if (c.expected == VELK_ERROR_NOT_FOUND)
      EXPECT_LT(rv, 0);
    else
      EXPECT_EQ(c.expected, rv);
  }
  std::filesystem::remove(root() + "/program/current");
  UpdatePtr upd(BR_Update_new(server_.url().c_str(), root().c_str()));
  EXPECT_EQ(VELK_ERROR_IO, BR_Update_Init(upd.get()));
  // Fini has to return 0 even though Init failed on this client.
  EXPECT_EQ(0, BR_Update_Fini(upd.get()));
}

TEST_F(UpdateTest, IdentityWithoutNameBuildsNoUrl) {
  // A description without name reads, but nothing can be fetched for it.
  writeFile(root() + "/program/" + kInstalledFolder + "/version.conf", "versionMajor = 1\narchitecture = \"\"\n");
  UpdatePtr upd = client();
  ReleaseListPtr list(BR_UpdateRelease_List_new());
  // No list is published here, so a request would come back as 404; VELK_ERROR_INVALID shows that
  // the refusal comes first.
  EXPECT_EQ(VELK_ERROR_INVALID, BR_Update_DownloadNewReleaseInfos(upd.get(), list.get()));
}

TEST(UpdateReleaseTest, MaturityTexts) {
  struct Case {
    const char *text;
    int level;
  };
  // Case does not matter when reading, so "TeStInG" gives 1; unknown, empty and null texts give
  // -1.
  const Case cases[] = {{"stable", 0}, {"TeStInG", 1}, {"unstable", 2}, {"beta", -1}, {"", -1}, {nullptr, -1}};
  for (const Case &c : cases) EXPECT_EQ(c.level, BR_UpdateRelease_Maturity_fromString(c.text)) << (c.text ? c.text : "NULL");
  EXPECT_STREQ("testing", BR_UpdateRelease_Maturity_toString(1));
  EXPECT_STREQ("unknown", BR_UpdateRelease_Maturity_toString(7));
  // Levels outside the known range still give a text, so the -1 of a failed reading can be
  // printed.
  EXPECT_STREQ("unknown", BR_UpdateRelease_Maturity_toString(-1));
}

TEST(UpdateReleaseTest, WriteWithoutUrlDeletesTheStoredUrl) {
  VELK_DB_NODE *group = VELK_DB_Group_new("release");
  // Planted beforehand: without an old url, its absence after WriteDb would prove nothing.
  VELK_DB_SetCharValue(group, 0, "url", "https://example.invalid/a");
  ReleasePtr release(BR_UpdateRelease_new());
  BR_UpdateRelease_SetVersionMajor(release.get(), 3);
  EXPECT_EQ(0, BR_UpdateRelease_WriteDb(release.get(), group));
  EXPECT_EQ(nullptr, VELK_DB_GetCharValue(group, "url", 0, nullptr));
  EXPECT_EQ(3, VELK_DB_GetIntValue(group, "versionMajor", 0, -1));
  // The default of -1 tells a stored 0 from a value that was not written.
  EXPECT_EQ(0, VELK_DB_GetIntValue(group, "maturityLevel", 0, -1));
  VELK_DB_Group_free(group);
}

using ConfiguredKeyTest = brindortest::EngineTest;

TEST_F(ConfiguredKeyTest, WeakSignerKeysAreRefused) {
  // Odd moduli in hex, their top bits set; a leading zero byte does not count.
  const std::string m4096 = "C" + std::string(1022, '0') + "1";
  struct Case {
    const char *what;
    std::string modulus;
    std::string exponent;
    bool usable;
  };
  // "C" is binary 1100, so 1 + 1022 + 1 digits make 1024 * 4 = 4096 bits. "00C" with 1020 zeros
  // and "1" also fills 512 bytes, but its first 8 bits are zero and 4088 remain. Exponent 1 padded
  // to three bytes shows that the value counts, not the length.
  const Case cases[] = {
      {"4096 bits, exponent 65537", m4096, "010001", true},
      {"8192 bits", "C" + std::string(2046, '0') + "1", "010001", true},
      {"4096 bits, exponent 1", m4096, "01", false},
      {"4096 bits, exponent 1 in three bytes", m4096, "000001", false},
      {"4096 bits, exponent 0", m4096, "00", false},
      {"2048 bits", "C" + std::string(510, '0') + "1", "010001", false},
      {"512 bytes but 4088 bits", "00C" + std::string(1020, '0') + "1", "010001", false},
      {"not hex", "xyz", "010001", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    velk::DbNodePtr group(VELK_DB_Group_new("server"));
    VELK_DB_SetCharValue(group.get(), 0, "keyModulus", c.modulus.c_str());
    VELK_DB_SetCharValue(group.get(), 0, "keyExponent", c.exponent.c_str());
    // Must come before the key is created, since that call takes no argument and reads this group.
    ASSERT_EQ(0, VELK_ConfigMgr_SetGroup(BE_GetConfigManager(), "update", "server", group.get()));
    brindortest::LogCapture log;
    velk::CryptKeyPtr key(BR_Update_CreateConfiguredKey());
    EXPECT_EQ(c.usable, key != nullptr);
    if (!c.usable) {
      EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "The configured update key"));
    }
  }
}

}  // namespace
}  // namespace updatetest
