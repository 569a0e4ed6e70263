// The application object: its settings in "main"/"app", the settings-group operations, the
// account-group colours and the change broadcast before a module manager exists.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <engine/be_engine.h>
#include <velkano/configmgr.h>
#include <zentavo/transaction.h>

#include "foxtest.h"

namespace {

using brindortest::DbNode;

// The programs the defaults look for are the test's own, present in its folder: what the
// host has installed does not count.
class FFAppTest : public foxtest::FoxTest {
protected:
  // The base set-up runs first, because home_ is used right after it. Two empty files then stand
  // in for installed programs, and the default specs point at them, so the test knows which
  // programs will be found. The paths are kept in members so that the c_str() pointers handed over
  // here stay valid for the whole test.
  void SetUp() override {
    foxtest::FoxTest::SetUp();
    viewer_ = home_.file("viewer");
    mailer_ = home_.file("mailer");
    testsupport::writeFile(viewer_, "");
    testsupport::writeFile(mailer_, "");
    // Just the first of the two elements is filled. The second keeps the zeros from its
    // initializer, and setDefaultAppSpecs() is given no count, so a spec added here needs a larger
    // array that still leaves a zeroed last element.
    pdfViewers_[0] = {"evince", viewer_.c_str(), "$(filename)"};
    emailClients_[0] = {"claws-mail", mailer_.c_str(), "$(filename)"};
    foxtest::app()->setDefaultAppSpecs(pdfViewers_, emailClients_);
  }
  // Reads the group straight from the configuration manager, not through the application object,
  // so a test sees what was really written. The returned DbNode owns the group.
  DbNode stored() {
    VELK_DB_NODE *g = nullptr;
    EXPECT_EQ(0, VELK_ConfigMgr_GetGroup(BE_GetConfigManager(), "main", "app", &g));
    return DbNode(g);
  }
  // Writes a fresh "app" group holding just what fill puts in, as the state found by the next
  // loadSettings(). The ASSERT ends this helper on failure, not the calling test.
  void store(const std::function<void(VELK_DB_NODE *)> &fill) {
    DbNode g(VELK_DB_Group_new("app"));
    fill(g.get());
    ASSERT_EQ(0, VELK_ConfigMgr_SetGroup(BE_GetConfigManager(), "main", "app", g.get()));
  }

private:
  std::string viewer_, mailer_;
  FF_AppSpecDefault pdfViewers_[2] = {};
  FF_AppSpecDefault emailClients_[2] = {};
};

TEST_F(FFAppTest, FirstStartTakesTheDefaultsAndSavesThemWithoutEmptyTexts) {
  FF_App *app = foxtest::app();
  EXPECT_TRUE(app->getShowBankAccountGraphs());  // until the settings are loaded
  ASSERT_EQ(0, app->loadSettings());
  // Nothing was stored before, so these are the defaults of the load. The graph flag differs from
  // its value before the load, true against false, which is why the order of the checks matters.
  EXPECT_EQ(10000, app->getCacheMaxEntries());
  EXPECT_EQ(10485760, app->getCacheMaxSize());
  EXPECT_FALSE(app->getShowBankAccountGraphs());
  EXPECT_FALSE(app->getUseAccountingTerms());
  EXPECT_TRUE(app->getUsePasswordStore());
  EXPECT_EQ(0, app->getAcceptedMaturity());
  EXPECT_FALSE(app->getEnableExperimentalModules());

  ASSERT_EQ(0, app->saveSettings());
  DbNode g = stored();
  // The fallback of -1 tells a missing variable from a stored 0, so these lines also prove that
  // zero and false values are written.
  EXPECT_EQ(10000, VELK_DB_GetIntValue(g.get(), "cacheMaxEntries", 0, -1));
  EXPECT_EQ(10485760, VELK_DB_GetIntValue(g.get(), "cacheMaxSize", 0, -1));
  EXPECT_EQ(0, VELK_DB_GetIntValue(g.get(), "showBankAccountGraphs", 0, -1));
  EXPECT_EQ(0, VELK_DB_GetIntValue(g.get(), "useAccountingTerms", 0, -1));
  EXPECT_EQ(1, VELK_DB_GetIntValue(g.get(), "usePasswordStore", 0, -1));
  // The maturity is a number in memory and a word in the group: 0 is saved as "stable".
  EXPECT_STREQ("stable", VELK_DB_GetCharValue(g.get(), "acceptedMaturity", 0, ""));
  EXPECT_EQ(0, VELK_DB_GetIntValue(g.get(), "enableExperimentalModules", 0, -1));
  // Existence is tested here because reading with a fallback text could not tell a missing
  // variable from an empty one.
  EXPECT_FALSE(VELK_DB_VariableExists(g.get(), "pdfViewer"));
  EXPECT_FALSE(VELK_DB_VariableExists(g.get(), "emailClient"));
  // The installed programs got their entry files, but none was chosen as the setting.
  EXPECT_EQ(std::vector<std::string>{"evince.conf"}, testsupport::listFolder(home_.file("appspecs/pdfViewer")));
  EXPECT_EQ(std::vector<std::string>{"claws-mail.conf"}, testsupport::listFolder(home_.file("appspecs/emailClient")));
  EXPECT_TRUE(app->getPdfViewer().empty());
}

// Stored values, how they load and how they are saved back.
struct SettingCase {
  const char *variable;
  const char *storedText;  // stored as text when set
  // Ignored when storedText is set, so the text cases in the table simply pass 0.
  int storedInt;           // else stored as integer
  const char *savedText;   // expected text after the round trip, NULL: compare savedInt
  int savedInt;
};

class FFAppSettingsTable : public FFAppTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(FFAppSettingsTable, LoadsAndSavesBack) {
  const SettingCase &c = GetParam();
  // The lambda holds c by reference, which is fine because store() calls it before returning.
  store([&](VELK_DB_NODE *g) {
    if (c.storedText)
      VELK_DB_SetCharValue(g, VELK_DB_FLAGS_OVERWRITE_VARS, c.variable, c.storedText);
    else
      VELK_DB_SetIntValue(g, VELK_DB_FLAGS_OVERWRITE_VARS, c.variable, c.storedInt);
  });
  FF_App *app = foxtest::app();
  ASSERT_EQ(0, app->loadSettings());
  ASSERT_EQ(0, app->saveSettings());
  DbNode g = stored();
  // The fallbacks are values that no setting takes. "(missing)" also serves as an expectation: the
  // case with an empty pdfViewer passes because the save leaves the variable out.
  if (c.savedText)
    EXPECT_STREQ(c.savedText, VELK_DB_GetCharValue(g.get(), c.variable, 0, "(missing)"));
  else
    EXPECT_EQ(c.savedInt, VELK_DB_GetIntValue(g.get(), c.variable, 0, -99));
}

// An unknown or empty maturity falls back to "stable", and any non-zero flag is normalised: 5, -1
// and 2 are all saved as 1. Sizes pass through unchanged, and a stored cacheMaxEntries of 0 stays
// 0 instead of turning into the default 10000, so a default replaces a missing value, not a zero.
INSTANTIATE_TEST_SUITE_P(Settings, FFAppSettingsTable,
                         ::testing::Values(SettingCase{"acceptedMaturity", "nightly", 0, "stable", 0},
                                           SettingCase{"acceptedMaturity", "testing", 0, "testing", 0},
                                           SettingCase{"acceptedMaturity", "", 0, "stable", 0},
                                           SettingCase{"showBankAccountGraphs", nullptr, 5, nullptr, 1},
                                           SettingCase{"useAccountingTerms", nullptr, -1, nullptr, 1},
                                           SettingCase{"usePasswordStore", nullptr, 0, nullptr, 0},
                                           SettingCase{"enableExperimentalModules", nullptr, 2, nullptr, 1},
                                           SettingCase{"cacheMaxEntries", nullptr, 0, nullptr, 0},
                                           SettingCase{"cacheMaxSize", nullptr, 4096, nullptr, 4096},
                                           SettingCase{"pdfViewer", "evince", 0, "evince", 0},
                                           SettingCase{"emailClient", "claws-mail", 0, "claws-mail", 0},
                                           SettingCase{"pdfViewer", "", 0, "(missing)", 0}));

// Saving replaces the whole group and does not merge into it. Without that, variables of earlier
// settings would stay in the configuration for good.
TEST_F(FFAppTest, SaveDropsVariablesTheNewSettingsLack) {
  store([](VELK_DB_NODE *g) { VELK_DB_SetCharValue(g, 0, "leftOver", "x"); });
  ASSERT_EQ(0, foxtest::app()->saveSettings());
  EXPECT_FALSE(VELK_DB_VariableExists(stored().get(), "leftOver"));
}

TEST_F(FFAppTest, ConfigGroupsRoundTripAndReleaseTheirLocks) {
  FF_App *app = foxtest::app();
  DbNode g(VELK_DB_Group_new("generic"));
  VELK_DB_SetCharValue(g.get(), 0, "profile", "default");
  // The first flag takes the lock before the access and the second releases it afterwards. With
  // both true, a call leaves the group unlocked.
  ASSERT_EQ(0, app->setConfigGroup("importprefs", "generic", g.get(), true, true));
  DbNode back(app->getConfigGroup("importprefs", "generic", true, true));
  ASSERT_TRUE(back);
  EXPECT_STREQ("default", VELK_DB_GetCharValue(back.get(), "profile", 0, ""));
  // The locks were released: the group can be locked again at once.
  EXPECT_EQ(0, VELK_ConfigMgr_LockGroup(BE_GetConfigManager(), "importprefs", "generic"));
  // A group locked by someone else cannot be read with a lock of our own.
  EXPECT_EQ(nullptr, app->getConfigGroup("importprefs", "generic", true, true));
  // This lock was taken directly from the configuration manager, so it has to be given back there
  // too.
  EXPECT_EQ(0, VELK_ConfigMgr_UnlockGroup(BE_GetConfigManager(), "importprefs", "generic"));
}

// The read-modify-write sequence: the read locks and keeps the lock, the write skips locking and
// releases. Nobody else can change the group between the two calls.
TEST_F(FFAppTest, ConfigGroupHeldFromReadToWriteIsReleasedByTheWrite) {
  FF_App *app = foxtest::app();
  DbNode held(app->getConfigGroup("importprefs", "generic", true, false));
  ASSERT_TRUE(held);
  // Still held: a second lock by the same handle is refused.
  EXPECT_EQ(nullptr, app->getConfigGroup("importprefs", "generic", true, true));
  VELK_DB_SetCharValue(held.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "profile", "held");
  // Asking for the lock here would fail, since it is still held, as the refused read above shows.
  ASSERT_EQ(0, app->setConfigGroup("importprefs", "generic", held.get(), false, true));
  // This read takes the lock itself, so it succeeds just when the write has released it.
  DbNode back(app->getConfigGroup("importprefs", "generic", true, true));
  ASSERT_TRUE(back);
  EXPECT_STREQ("held", VELK_DB_GetCharValue(back.get(), "profile", 0, ""));
}

// Several account types share one colour: income has that of the asset type, and tax expense that
// of the liabilities. A type that belongs to no group, such as 0xa0000000, yields 0xffffffff,
// which callers can tell from the colours above.
TEST_F(FFAppTest, AccountTypeColoursFollowTheGroups) {
  FF_App *app = foxtest::app();
  EXPECT_EQ(app->getAssetColor(), app->getAccountTypeColor(BE_AccountType_Bank));
  EXPECT_EQ(app->getAccountTypeColor(BE_AccountType_Income), app->getAccountTypeColor(BE_AccountType_Asset));
  EXPECT_EQ(FXRGB(161, 255, 162), app->getAccountTypeColor(BE_AccountType_Income));
  EXPECT_EQ(FXRGB(255, 166, 166), app->getAccountTypeColor(BE_AccountType_Payable));
  EXPECT_EQ(FXRGB(254, 255, 152), app->getAccountTypeColor(BE_AccountType_AutoEquity));
  EXPECT_EQ(app->getLiabilityColor(), app->getAccountTypeColor((uint32_t)BE_AccountType_TaxExpense));
  EXPECT_EQ(0xffffffffu, app->getAccountTypeColor(0xa0000000u));
}

TEST_F(FFAppTest, BroadcastsWithoutModuleManagerDoNothing) {
  FF_App *app = foxtest::app();
  // The precondition of the test: with no listener, each signal must return without using one. The
  // calls have no result to compare, so reaching the last lines is the proof.
  ASSERT_EQ(nullptr, app->getListener());
  app->signalTableChanged(0);
  app->signalBookOpened(nullptr);
  app->signalBookClosing();
  app->signalBookClosed();
  app->signalOutboxChanged();
  app->signalBeforeOnlineSession();
  EXPECT_EQ(nullptr, app->getListener());
  EXPECT_EQ(nullptr, app->getBook());
}

TEST_F(FFAppTest, FiniEmptiesTheOutbox) {
  FF_App *app = foxtest::app();
  ZV_Transaction_List_Add(app->getOutbox(), ZV_Transaction_new());
  // Shows that the list was filled; otherwise the check after fini() would pass on a list that was
  // empty all along.
  ASSERT_NE(nullptr, ZV_Transaction_List_First(app->getOutbox()));
  app->fini();
  // The outbox is asked for again after fini(), so the list itself has to outlive its contents.
  EXPECT_EQ(nullptr, ZV_Transaction_List_First(app->getOutbox()));
}

}  // namespace
