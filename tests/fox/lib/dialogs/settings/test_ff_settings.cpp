// The settings dialog: conversions of the cache size and the maturity, every setting shown
// and written back, "(select)" keeping a value, Cancel writing nothing, and the business's
// sender data typed on their tab reaching the engine's settings.
#include <gtest/gtest.h>

#include <fxkeys.h>

#include <string>

#include <app/ff_appspec.h>
#include <app/ff_dialogentries.h>
#include <dialogs/settings/ff_settings.h>
#include <engine/be_engine.h>
#include <velkano/dbnode.h>
#include <velkano/holders.h>

#include "../user_steps.h"
#include "window_fixture.h"

namespace {

TEST(SettingsConversions, CacheSize) {
  const struct {
    int bytes;
    int megabytes;
  } shown[] = {{10485760, 10}, {10485759, 9}, {0, 0}, {1048575, 0}, {2147483647, 2047}};
  for (const auto &c : shown) EXPECT_EQ(c.megabytes, ffCacheBytesToMegabytes(c.bytes)) << c.bytes;
  const struct {
    int megabytes;
    int bytes;
  } stored[] = {{9, 9437184},       {10, 10485760},       {0, 0}, {2047, 2146435072},
                {2048, 2146435072}, {100000, 2146435072}, {-3, 0}};
  for (const auto &c : stored) EXPECT_EQ(c.bytes, ffCacheMegabytesToBytes(c.megabytes)) << c.megabytes;
}

TEST(SettingsConversions, Maturity) {
  const struct { int maturity, entry; } shown[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {-1, 0}};
  for (const auto &c : shown) EXPECT_EQ(c.entry, ffMaturityEntry(c.maturity)) << c.maturity;
  EXPECT_EQ(2, ffMaturityOfEntry(3, 0));
  EXPECT_EQ(0, ffMaturityOfEntry(1, 2));
  EXPECT_EQ(2, ffMaturityOfEntry(0, 2));  // "(select)" keeps the value
}

class SettingsTest : public foxtest::OwnerWindowTest<foxtest::FoxTest> {
protected:
  SettingsTest() : OwnerWindowTest("settings", 400, 300) {}
  void SetUp() override {
    OwnerWindowTest::SetUp();
    setSpecs(foxtest::app()->getPdfViewerSpecs(), {"Evince", "Okular", ""});
    setSpecs(foxtest::app()->getEmailClientSpecs(), {});
  }
  void TearDown() override {
    FF_AppSpec_List_Clear(foxtest::app()->getPdfViewerSpecs());
    FF_AppSpec_List_Clear(foxtest::app()->getEmailClientSpecs());
    OwnerWindowTest::TearDown();
  }
  static void setSpecs(FF_APPSPEC_LIST *list, std::initializer_list<const char *> names) {
    FF_AppSpec_List_Clear(list);
    for (const char *n : names) {
      FF_APPSPEC *s = FF_AppSpec_new();
      FF_AppSpec_SetName(s, n);
      FF_AppSpec_List_Add(s, list);
    }
  }
  // Runs the dialog; action gets it once shown and ends it.
  bool run(const std::function<void(FF_Settings *)> &action) {
    guitest::laterWithModal<FF_Settings>([action](FF_Settings *d) { action(d); });
    return ffDialogs().editSettings(foxtest::app(), window_, "Application Settings");
  }
};

// Experimental modules come and go with the next start: the dialog says so while the box
// differs from what the running program has. The note's room is there from the start: it is
// read whole and nothing moves when it appears.
TEST_F(SettingsTest, ChangingTheExperimentalModulesSaysTheyNeedARestart) {
  bool hiddenFirst = false, shownWhenEnabled = false, hiddenWhenBack = false, whole = false, unmoved = false;
  std::string note;
  EXPECT_FALSE(run([&](FF_Settings *d) {
    FXLabel *label = d->getRestartNote();
    hiddenFirst = label->getText().empty();
    FXGroupBox *group = guitest::findChild<FXGroupBox>(d, [](FXGroupBox *) { return true; });
    ASSERT_NE(nullptr, group);
    const FXint groupHeight = group->getHeight(), checkY = d->getExperimentalCheck()->getY();
    // A window manager may hold a click a while before it hands it over: wait for its effect.
    guitest::user::click(d->getExperimentalCheck());
    shownWhenEnabled = guitest::user::waitUntil(
        [&] { return !label->getText().empty() && d->getExperimentalCheck()->getCheck() == TRUE; });
    note = label->getText().text();
    guitest::flush();
    whole = label->getWidth() >= label->getFont()->getTextWidth(label->getText()) && label->shown();
    unmoved = group->getHeight() == groupHeight && d->getExperimentalCheck()->getY() == checkY;
    guitest::user::click(d->getExperimentalCheck());
    hiddenWhenBack = guitest::user::waitUntil(
        [&] { return label->getText().empty() && d->getExperimentalCheck()->getCheck() == FALSE; });
    guitest::user::key(KEY_Escape);
  }));
  EXPECT_TRUE(whole);
  EXPECT_TRUE(unmoved);
  EXPECT_TRUE(hiddenFirst);
  EXPECT_TRUE(shownWhenEnabled);
  EXPECT_EQ("Takes effect when the program is started next.", note);
  EXPECT_TRUE(hiddenWhenBack);
}

TEST_F(SettingsTest, EverySettingIsShownAndWrittenBack) {
  FF_App *app = foxtest::app();
  app->setPdfViewer("okular");  // case ignored
  app->setCacheMaxSize(10485759);
  app->setAcceptedMaturity(1);
  EXPECT_TRUE(run([](FF_Settings *d) {
    // Shown: the names with a name, the setting found, 9 MB.
    EXPECT_EQ(3, d->getPdfViewerCombo()->getNumItems());
    EXPECT_EQ(2, d->getPdfViewerCombo()->getCurrentItem());
    EXPECT_EQ(1, d->getEmailClientCombo()->getNumItems());  // only "(select)"
    EXPECT_EQ(10000, d->getCacheEntriesSpinner()->getValue());
    EXPECT_EQ(9, d->getCacheSizeSpinner()->getValue());
    EXPECT_EQ(TRUE, d->getShowGraphsCheck()->getCheck());
    EXPECT_EQ(TRUE, d->getPasswordStoreCheck()->getCheck());
    EXPECT_EQ(FALSE, d->getExperimentalCheck()->getCheck());
    EXPECT_EQ(2, d->getMaturityCombo()->getCurrentItem());
    // The cache size cannot go beyond what the setting holds.
    d->getCacheSizeSpinner()->setValue(5000);
    EXPECT_EQ(FF_SETTINGS_MAX_CACHE_MB, d->getCacheSizeSpinner()->getValue());

    d->getPdfViewerCombo()->setCurrentItem(1);
    d->getCacheEntriesSpinner()->setValue(500);
    d->getShowGraphsCheck()->setCheck(FALSE);
    d->getPasswordStoreCheck()->setCheck(FALSE);
    d->getExperimentalCheck()->setCheck(TRUE);
    d->getMaturityCombo()->setCurrentItem(3);
    usersteps::ok(d);
  }));
  EXPECT_STREQ("Evince", app->getPdfViewer().text());
  EXPECT_STREQ("", app->getEmailClient().text());
  EXPECT_EQ(500, app->getCacheMaxEntries());
  EXPECT_EQ(2146435072, app->getCacheMaxSize());
  EXPECT_FALSE(app->getShowBankAccountGraphs());
  EXPECT_FALSE(app->getUsePasswordStore());
  EXPECT_TRUE(app->getEnableExperimentalModules());
  EXPECT_EQ(2, app->getAcceptedMaturity());
}

// A viewer that is no longer installed shows "(select)" and keeps its value; so does a
// maturity outside 0 to 2; the cache size is rounded down to whole megabytes.
TEST_F(SettingsTest, SelectKeepsTheEarlierValues) {
  FF_App *app = foxtest::app();
  app->setPdfViewer("gone");
  app->setEmailClient("mutt");
  app->setAcceptedMaturity(7);
  app->setCacheMaxSize(10485759);
  EXPECT_TRUE(run([](FF_Settings *d) {
    EXPECT_EQ(0, d->getPdfViewerCombo()->getCurrentItem());
    EXPECT_EQ(0, d->getMaturityCombo()->getCurrentItem());
    usersteps::ok(d);
  }));
  EXPECT_STREQ("gone", app->getPdfViewer().text());
  EXPECT_STREQ("mutt", app->getEmailClient().text());
  EXPECT_EQ(7, app->getAcceptedMaturity());
  EXPECT_EQ(9437184, app->getCacheMaxSize());
}

TEST_F(SettingsTest, CancelWritesNothing) {
  FF_App *app = foxtest::app();
  EXPECT_FALSE(run([](FF_Settings *d) {
    d->getCacheEntriesSpinner()->setValue(1);
    d->getExperimentalCheck()->setCheck(TRUE);
    d->getPdfViewerCombo()->setCurrentItem(1);
    usersteps::cancel(d);
  }));
  EXPECT_EQ(10000, app->getCacheMaxEntries());
  EXPECT_FALSE(app->getEnableExperimentalModules());
  EXPECT_STREQ("", app->getPdfViewer().text());
}

TEST_F(SettingsTest, TheSenderOfTheBusinessDocumentsIsShownAndStored) {
  velk::DbNodePtr stored(VELK_DB_Group_new("sender"));
  VELK_DB_SetCharValue(stored.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "name", "Bäckerei Groß");
  VELK_DB_SetCharValue(stored.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "taxNumber", "215/5678/1234");
  ASSERT_EQ(0, BE_WriteSenderSettings(stored.get()));
  EXPECT_TRUE(run([](FF_Settings *d) {
    EXPECT_STREQ("Bäckerei Groß", d->getSenderField(0)->getText().text());
    EXPECT_STREQ("215/5678/1234", d->getSenderField(6)->getText().text());
    usersteps::retype(d->getSenderField(7), "DE123456789 ");
    usersteps::retype(d->getSenderField(9), "DE02370501980001802057");
    usersteps::retype(d->getSenderField(6), "");
    usersteps::ok(d);
  }));
  velk::DbNodePtr sender(BE_ReadSenderSettings());
  ASSERT_TRUE(sender);
  EXPECT_STREQ("Bäckerei Groß", VELK_DB_GetCharValue(sender.get(), "name", 0, "-"));
  EXPECT_STREQ("DE123456789", VELK_DB_GetCharValue(sender.get(), "vatId", 0, "-"));
  EXPECT_STREQ("DE02370501980001802057", VELK_DB_GetCharValue(sender.get(), "iban", 0, "-"));
  EXPECT_STREQ("", VELK_DB_GetCharValue(sender.get(), "taxNumber", 0, "-"));
}

}  // namespace
