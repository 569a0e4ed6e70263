// The GUI's settings calls: an entry added to a group gets an id of its own and leaves the
// entries already there as they were.
#include <gtest/gtest.h>

#include <string>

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
