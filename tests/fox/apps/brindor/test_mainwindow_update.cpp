// Extra > Check for Update against a local HTTP server: the newest release of the accepted
// maturity is offered in the ask-update dialog, installed when the user agrees, and the
// program asks to restart; failures of the server are reported with their status.
#include <gtest/gtest.h>

#include <fxkeys.h>

#include <functional>
#include <string>
#include <vector>

#include <engine/be_engine.h>
#include <velkano/configmgr.h>
#include <velkano/dbnode.h>
#include <velkano/holders.h>

#include "app_user_steps.h"
#include "ff_askupdate.h"
#include "foxtest.h"
#include "http_server.h"
#include "mainwindow.h"
#include "release_fixture.h"

namespace {

using testsupport::ReleaseIdentity;
using testsupport::writeFile;

constexpr const char *kInstalled = "20260101120000";

ReleaseIdentity release(int build, int maturity) { return testsupport::releaseOf(build, maturity); }

// The main window with the installation root of the test.
class UpdateWindow : public MainWindow {
public:
  using MainWindow::MainWindow;
  std::string root;

protected:
  int getUpdateDataFolder(FXString &folder) override {
    folder = root.c_str();
    return 0;
  }
};

class MainWindowUpdateTest : public foxtest::FoxTest {
protected:
  static void SetUpTestSuite() {
    keys_ = new testsupport::TempDir;
    // The configured update key must have 4096 bits.
    key_ = new testsupport::TestKey(testsupport::makeTestKey(keys_->file("signer.pem"), 4096));
  }
  static void TearDownTestSuite() {
    delete key_;
    delete keys_;
  }

  void SetUp() override {
    FoxTest::SetUp();
    testsupport::writeReleaseFolder(root_.file(std::string("program/") + kInstalled), ReleaseIdentity());
    writeFile(root_.file("program/current"), std::string(kInstalled) + "\n");
    velk::DbNodePtr group(VELK_DB_Group_new("server"));
    VELK_DB_SetCharValue(group.get(), 0, "url", server_.url().c_str());
    VELK_DB_SetCharValue(group.get(), 0, "keyModulus", key_->modulusHex.c_str());
    VELK_DB_SetCharValue(group.get(), 0, "keyExponent", key_->exponentHex.c_str());
    ASSERT_EQ(0, VELK_ConfigMgr_SetGroup(BE_GetConfigManager(), "update", "server", group.get()));
    win = new UpdateWindow(foxtest::app(), "Brindor", nullptr, nullptr, DECOR_ALL, 0, 0, 800, 600);
    win->root = root_.path();
    win->create();
  }
  void TearDown() override {
    delete win;
    FoxTest::TearDown();
  }

  // Publishes the list of releases and, for each, its description and signed archive.
  void publish(const std::vector<ReleaseIdentity> &releases) {
    std::string list = ReleaseIdentity().versionText() + "\n";
    for (ReleaseIdentity id : releases) {
      list += id.versionText() + "\n";
      const std::string archive = served_.file("archive-" + id.versionText() + ".sar.gz");
      const std::string folder = work_.file("release-" + id.versionText());
      testsupport::writeReleaseFolder(folder, id);
      ASSERT_EQ(0, testsupport::packFolder(folder, work_.file("a.sar"), key_->pemPath));
      testsupport::gzipFile(work_.file("a.sar"), archive);
      id.url = server_.url() + "/archive-" + id.versionText() + ".sar.gz";
      writeFile(served_.file("brindor-linux-x86_64-" + id.versionText()), id.description());
    }
    writeFile(served_.file("brindor-linux-x86_64-1"), list);
  }
  std::string current() { return testsupport::readFile(root_.file("program/current")); }

  // Answers the ask-update dialog (a click on Update or Abort) and records its text (left
  // empty when none is shown). With waitForIt the answer waits for the dialog (a menu
  // entry opens it after a while), else it looks once.
  void answerAskUpdate(bool install, std::string *text, bool waitForIt = false) {
    auto answer = [install, text](FF_AskUpdate *ask) {
      *text = ask->getText()->getText().text();
      guitest::user::click(install ? ask->getUpdateButton() : ask->getAbortButton());
    };
    if (waitForIt) {
      guitest::laterWithModal<FF_AskUpdate>(answer);
      return;
    }
    guitest::later([answer] {
      if (auto *ask = dynamic_cast<FF_AskUpdate *>(guitest::findModal())) answer(ask);
    });
  }

  // Answers the restart question once it shows, with a click on Yes or No.
  void answerRestart(bool yes, int waited = 0) {
    guitest::later([this, yes, waited] {
      auto *box = dynamic_cast<FXMessageBox *>(guitest::findModal());
      if (box == nullptr) {
        if (waited < 500) answerRestart(yes, waited + 1);
        return;
      }
      usersteps::press(box, yes ? FXMessageBox::ID_CLICKED_YES : FXMessageBox::ID_CLICKED_NO);
    });
  }

  static testsupport::TempDir *keys_;
  static testsupport::TestKey *key_;
  testsupport::TempDir root_;
  testsupport::TempDir served_;
  testsupport::TempDir work_;
  testsupport::HttpServer server_{served_.path()};
  UpdateWindow *win = nullptr;
};

testsupport::TempDir *MainWindowUpdateTest::keys_ = nullptr;
testsupport::TestKey *MainWindowUpdateTest::key_ = nullptr;

}  // namespace

TEST_F(MainWindowUpdateTest, OffersTheNewestReleaseOfTheAcceptedMaturity) {
  publish({release(2, 0), release(3, 2), release(4, 1), release(5, 2)});
  foxtest::app()->setAcceptedMaturity(1);  // testing
  std::string asked;
  answerAskUpdate(false, &asked);
  EXPECT_EQ(0, win->checkForUpdate());
  EXPECT_NE(std::string::npos, asked.find("(There are newer versions with lower maturity available)")) << asked;
  EXPECT_EQ(std::string(kInstalled) + "\n", current());

  answerAskUpdate(true, &asked);
  EXPECT_EQ(1, win->checkForUpdate());
  EXPECT_NE(std::string(kInstalled) + "\n", current());
  EXPECT_NE(std::string::npos,
            testsupport::readFile(root_.file("program/" + current().substr(0, current().size() - 1) + "/version.conf"))
                .find("versionBuild = 4"));
}

TEST_F(MainWindowUpdateTest, NothingOfferedWithoutAReleaseOfTheAcceptedMaturityOrAList) {
  publish({release(2, 1), release(3, 2)});
  std::string asked;
  answerAskUpdate(true, &asked);
  EXPECT_EQ(0, win->checkForUpdate());  // stable accepted
  guitest::flush();
  EXPECT_TRUE(asked.empty());

  std::remove(served_.file("brindor-linux-x86_64-1").c_str());
  foxtest::MessageBoxes boxes;
  EXPECT_EQ(404, win->checkForUpdate());
  EXPECT_EQ(std::string(kInstalled) + "\n", current());
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Error", boxes.boxes()[0].title);
  EXPECT_EQ("Error downloading new release infos (404)", boxes.boxes()[0].text);
}

// A release whose archive the server does not have: the user is told, nothing is installed.
TEST_F(MainWindowUpdateTest, AMissingArchiveIsReportedAndNothingInstalled) {
  publish({release(2, 0)});
  std::remove(served_.file("archive-" + release(2, 0).versionText() + ".sar.gz").c_str());
  std::string asked;
  answerAskUpdate(true, &asked);
  foxtest::MessageBoxes boxes;
  EXPECT_NE(1, win->checkForUpdate());
  EXPECT_FALSE(asked.empty());
  EXPECT_EQ(std::string(kInstalled) + "\n", current());
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Error", boxes.boxes()[0].title);
  EXPECT_EQ(0u, boxes.boxes()[0].text.find("Error on downloading release (")) << boxes.boxes()[0].text;
}

TEST_F(MainWindowUpdateTest, AfterAnInstallationYesRestartsAndNoKeepsRunning) {
  publish({release(2, 0)});
  for (bool restart : {false, true}) {
    writeFile(root_.file("program/current"), std::string(kInstalled) + "\n");
    std::string asked;
    answerAskUpdate(true, &asked, true);
    answerRestart(restart);
    appsteps::choose(win, "Extra", {"Check for Update"});
    EXPECT_NE(std::string(kInstalled) + "\n", current());
    EXPECT_EQ(restart, foxtest::app()->getRestartRequested());
    if (restart) win = nullptr;  // the window closed itself
  }
}

// A hasty Return at the restart question keeps the program running: No is the default.
TEST_F(MainWindowUpdateTest, ReturnAtTheRestartQuestionKeepsRunning) {
  publish({release(2, 0)});
  std::string asked, question;
  answerAskUpdate(true, &asked, true);
  std::function<void(int)> pressReturn = [&](int waited) {
    guitest::later([&, waited] {
      auto *box = dynamic_cast<FXMessageBox *>(guitest::findModal());
      if (box == nullptr) {
        if (waited < 500) pressReturn(waited + 1);
        return;
      }
      question = box->getTitle().text();
      guitest::user::key(KEY_Return);
    });
  };
  pressReturn(0);
  appsteps::choose(win, "Extra", {"Check for Update"});
  EXPECT_EQ("Restart Required", question);
  EXPECT_FALSE(foxtest::app()->getRestartRequested());
}

// Without a configured signer key the user is told so, not that a key could not be made.
TEST_F(MainWindowUpdateTest, WithoutAnUpdateKeyTheUserIsToldSo) {
  velk::DbNodePtr group(VELK_DB_Group_new("server"));
  VELK_DB_SetCharValue(group.get(), 0, "url", server_.url().c_str());
  ASSERT_EQ(0, VELK_ConfigMgr_SetGroup(BE_GetConfigManager(), "update", "server", group.get()));
  foxtest::MessageBoxes boxes;
  EXPECT_GT(0, win->checkForUpdate());
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Check for Update", boxes.boxes()[0].title);
  EXPECT_EQ(0u, boxes.boxes()[0].text.find("No update key is configured")) << boxes.boxes()[0].text;
}
