// The GUI's settings calls: an entry added to a group gets an id of its own and leaves the
// entries already there as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <engine/be_engine.h>
#include <velkano/error.h>
#include <velkano/holders.h>

#include <app/ff_settings.h>

#include "foxtest.h"

namespace {

using SettingsTest = foxtest::FoxTest;

velk::DbNodePtr entry(const char *text) {
  velk::DbNodePtr node(VELK_DB_Group_new("entry"));
  VELK_DB_SetCharValue(node.get(), 0, "text", text);
  return node;
}

std::string storedText(const char *group, const std::string &id) {
  velk::DbNodePtr node = FF_ReadSettings(BE_GetConfigManager(), group, id.c_str());
  return node ? VELK_DB_GetCharValue(node.get(), "text", 0, "") : "(unreadable)";
}

// Stores the group probe/probe (its text "kept") → the path of its file, empty when none is found.
std::string storedProbeFile(const std::string &home) {
  velk::DbNodePtr probe(VELK_DB_Group_new("probe"));
  VELK_DB_SetCharValue(probe.get(), 0, "text", "kept");
  if (FF_WriteSettings(BE_GetConfigManager(), "probe", "probe", probe.get()) != 0) return "";
  for (const auto &e : std::filesystem::recursive_directory_iterator(home))
    if (e.path().filename() == "probe.conf") return e.path().string();
  return "";
}

// A damaged group reads as none and is told once, in words; its file stays beside.
TEST_F(SettingsTest, ADamagedGroupIsNotedOnceAndItsFileKeptBeside) {
  const std::string file = storedProbeFile(home_.path());
  ASSERT_FALSE(file.empty());
  EXPECT_TRUE(FF_TakeDamagedSettingsNote().empty());
  testsupport::writeFile(file, std::string("\0\x01\xff{{ binary", 12));
  EXPECT_EQ(nullptr, FF_ReadSettings(BE_GetConfigManager(), "probe", "probe"));
  const std::string note = FF_TakeDamagedSettingsNote().text();
  EXPECT_NE(std::string::npos, note.find("\"probe/probe\" were damaged")) << note;
  EXPECT_TRUE(FF_TakeDamagedSettingsNote().empty());
  EXPECT_TRUE(std::filesystem::exists(file + ".damaged"));
  EXPECT_EQ("", storedText("probe", "probe"));
}

// A value the program refused and a damaged group are told in the one note, in the order they
// were found, and once.
TEST_F(SettingsTest, RefusedValuesAndDamagedGroupsShareOneNote) {
  const std::string file = storedProbeFile(home_.path());
  ASSERT_FALSE(file.empty());
  EXPECT_TRUE(FF_TakeDamagedSettingsNote().empty());
  FF_NoteDamagedSettings("The size was refused.");
  testsupport::writeFile(file, std::string("\0\x01\xff{{ binary", 12));
  EXPECT_EQ(nullptr, FF_ReadSettings(BE_GetConfigManager(), "probe", "probe"));
  const std::string note = FF_TakeDamagedSettingsNote().text();
  EXPECT_EQ(0u, note.find("The size was refused.\nThe settings \"probe/probe\" were damaged")) << note;
  EXPECT_EQ(note.npos, note.find("\n", note.size() - 1)) << "no line break at the end";
  EXPECT_TRUE(FF_TakeDamagedSettingsNote().empty());
}

TEST_F(SettingsTest, AddedEntriesGetFreshIdsAndKeepTheOthers) {
  std::string first, second;
  ASSERT_EQ(0, FF_AddSettings(BE_GetConfigManager(), "archive", entry("one").get(), &first));
  ASSERT_EQ(0, FF_AddSettings(BE_GetConfigManager(), "archive", entry("two").get(), &second));
  EXPECT_FALSE(first.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ("one", storedText("archive", first));
  EXPECT_EQ("two", storedText("archive", second));
}

TEST_F(SettingsTest, AddingWithoutAStoreIsRefused) {
  std::string id = "untouched";
  EXPECT_EQ(VELK_ERROR_NOT_AVAILABLE, FF_AddSettings(nullptr, "archive", entry("one").get(), &id));
  EXPECT_EQ("untouched", id);
}

}  // namespace

// Settings that cannot be kept are named with the folder and the reason; a folder that can be
// written (made when missing) is no problem. The read-only folder is a read-only mount made
// here.
TEST_F(SettingsTest, AFolderWhereSettingsCannotBeKeptIsNamedWithTheReason) {
  testsupport::writeFile(home_.file("plainfile"), "text");
  const std::string readOnly = home_.file("readonly");
  ASSERT_EQ(0, mkdir(readOnly.c_str(), 0700));
  const bool mounted = mount(readOnly.c_str(), readOnly.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                       mount(nullptr, readOnly.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
  // A link planted where the store keeps the lock of the program's own settings.
  const std::string planted = home_.file("planted");
  std::filesystem::create_directories(planted + "/settings/main");
  ASSERT_EQ(0, symlink(home_.file("elsewhere").c_str(), (planted + "/settings/main/app.lck").c_str()));
  const struct {
    std::string folder;
    const char *reason;  // NULL: no problem
  } cases[] = {
      {home_.file("data/brindor"), nullptr},
      {planted, "/settings/main/app.lck\" is a link or a folder"},
      {home_.file("plainfile/brindor"), "Not a directory"},
      {"", "no folder for your data"},
      {readOnly, mounted ? "Read-only file system" : nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string text = FF_SettingsFolderProblem(c.folder.c_str()).text();
    if (c.reason == nullptr) {
      EXPECT_EQ("", text);
      continue;
    }
    EXPECT_NE(std::string::npos, text.find("Your settings cannot be kept")) << text;
    EXPECT_NE(std::string::npos, text.find(c.folder)) << text;
    EXPECT_NE(std::string::npos, text.find(c.reason)) << text;
  }
  if (mounted) umount(readOnly.c_str());
}
