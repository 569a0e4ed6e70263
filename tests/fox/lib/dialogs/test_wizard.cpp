// The page wizard: navigation, button labels and states, and the stored configuration.
#include <string>
#include <vector>

#include <dialogs/ff_wizard.h>
#include <fxkeys.h>
#include <widgora/theme.h>

#include "window_fixture.h"
#include "wizard_user_steps.h"

namespace {

std::vector<std::string> calls;

// A page that notes every operation the wizard calls and, as the program's pages do, sets the
// forward button on entry: disabled when asked to block, else enabled.
class NotingPage : public FF_WizardPage {
public:
  NotingPage(FF_Wizard *w, const char *name, bool blocks = false) : FF_WizardPage(w, name), blocks(blocks) {}
  void enterForward() override { note("enterForward"); }
  void enterBackward() override { note("enterBackward"); }
  void leaveForward() override { note("leaveForward"); }
  void leaveBackward() override { note("leaveBackward"); }
  void init(VELK_DB_NODE *group) override {
    note("init:" + std::to_string(VELK_DB_GetIntValue(group, "visits", 0, 0)));
  }
  void fini(VELK_DB_NODE *group) override {
    note("fini");
    VELK_DB_SetIntValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, "visits", 1);
  }

private:
  void note(const std::string &what) {
    calls.push_back(getName().text() + (":" + what));
    if (what.rfind("enter", 0) != 0) return;
    if (blocks)
      getWizard()->disableNextButton();
    else
      getWizard()->enableNextButton();
  }
  bool blocks;
};

class WizardTest : public foxtest::OwnerWindowTest<> {
protected:
  WizardTest() : OwnerWindowTest("owner", 100, 100, foxtest::OWNER_HIDDEN) {}
  void SetUp() override {
    OwnerWindowTest::SetUp();
    calls.clear();
  }
  FF_Wizard *makeWizard(int pages) {
    auto *w = new FF_Wizard(window_, "Test", "TestWizard", nullptr);
    const char *names[] = {"one", "two", "three"};
    for (int i = 0; i < pages; i++) new NotingPage(w, names[i], i == 1);
    w->create();
    return w;
  }
};

TEST_F(WizardTest, NextAndBackMoveThroughThePagesAndRelabelTheButtons) {
  FF_Wizard *w = makeWizard(3);
  FXuint result = foxtest::runWizard(w, [](FXDialogBox *d) {
    auto *w = static_cast<FF_Wizard *>(d);
    EXPECT_STREQ("Next", w->getNextButton()->getText().text());
    EXPECT_FALSE(w->getBackButton()->isEnabled());
    EXPECT_TRUE(usersteps::press(w, FF_Wizard::ID_NEXT));
    EXPECT_TRUE(w->getBackButton()->isEnabled());
    EXPECT_FALSE(w->getNextButton()->isEnabled());  // page two blocks
    w->enableNextButton();  // not a user's step: the page's own input would enable it
    EXPECT_TRUE(usersteps::press(w, FF_Wizard::ID_NEXT));
    EXPECT_STREQ("Finish", w->getNextButton()->getText().text());
    EXPECT_TRUE(usersteps::press(w, FF_Wizard::ID_BACK));
    EXPECT_STREQ("Next", w->getNextButton()->getText().text());
    EXPECT_FALSE(w->getNextButton()->isEnabled());  // page two blocked again on entry
    // By keys: Tab reaches Back, Space presses it.
    wizardsteps::pressByKeys(w->getBackButton());
    EXPECT_FALSE(w->getBackButton()->isEnabled());
    EXPECT_FALSE(usersteps::press(w, FF_Wizard::ID_BACK));  // nothing before the first page
    EXPECT_EQ(0, w->getCurrentPage()->getIndex());
    wizardsteps::pressByKeys(w->getNextButton());
    EXPECT_EQ(1, w->getCurrentPage()->getIndex());
    w->enableNextButton();  // not a user's step: the page's own input would enable it
    wizardsteps::pressByKeys(w->getNextButton());
    EXPECT_EQ(2, w->getCurrentPage()->getIndex());
    wizardsteps::pressByKeys(w->getNextButton(), KEY_Return);  // Finish
  });
  EXPECT_EQ(1u, result);
  const std::vector<std::string> expected = {
      "one:init:0", "two:init:0", "three:init:0", "one:enterForward", "one:leaveForward", "two:enterForward",
      "two:leaveForward", "three:enterForward", "three:leaveBackward", "two:enterBackward", "two:leaveBackward",
      "one:enterBackward", "one:leaveForward", "two:enterForward", "two:leaveForward", "three:enterForward",
      "one:fini", "two:fini", "three:fini"};
  EXPECT_EQ(expected, calls);
  delete w;
}

TEST_F(WizardTest, AOnePageWizardFinishesAtOnceWithoutLeavingThePage) {
  FF_Wizard *w = makeWizard(1);
  FXuint result = foxtest::runWizard(w, [](FXDialogBox *d) {
    auto *w = static_cast<FF_Wizard *>(d);
    EXPECT_STREQ("Finish", w->getNextButton()->getText().text());
    EXPECT_FALSE(w->getBackButton()->isEnabled());
    EXPECT_TRUE(usersteps::press(w, FF_Wizard::ID_NEXT));
  });
  EXPECT_EQ(1u, result);
  EXPECT_EQ((std::vector<std::string>{"one:init:0", "one:enterForward", "one:fini"}), calls);
  delete w;
}

TEST_F(WizardTest, CancelStillStoresTheSizeAndThePagesSettings) {
  FF_Wizard *w = makeWizard(2);
  EXPECT_EQ(0u, foxtest::runWizard(w, [](FXDialogBox *d) {
              d->resize(640, 420);  // not a user's step: the size a user dragged the frame to
              usersteps::cancel(d);
            }));
  delete w;
  velk::DbNodePtr cfg(foxtest::app()->getDialogConfig("TestWizard"));
  ASSERT_NE(nullptr, cfg);
  EXPECT_EQ(640, VELK_DB_GetIntValue(cfg.get(), "width", 0, 0));
  EXPECT_EQ(420, VELK_DB_GetIntValue(cfg.get(), "height", 0, 0));
  EXPECT_EQ(1, VELK_DB_GetIntValue(cfg.get(), "two/visits", 0, 0));

  // The next run gets the stored size and each page its settings.
  calls.clear();
  w = makeWizard(2);
  foxtest::runWizard(w, [](FXDialogBox *d) {
    EXPECT_EQ(640, d->getWidth());
    EXPECT_EQ(420, d->getHeight());
    wizardsteps::pressByKeys(usersteps::buttonWithId(d, FXDialogBox::ID_CANCEL));
  });
  EXPECT_EQ("one:init:1", calls.front());
  delete w;
}

// The wizard's buttons stand in the dialogs' one row, "Back", the forward button, "Cancel"
// from left to right, and the forward button is the default: Enter moves to the next page.
TEST_F(WizardTest, EnterOnTheDefaultButtonMovesForwardAndTheRowReadsBackNextCancel) {
  FF_Wizard *w = makeWizard(3);
  int pageAfterEnter = -1;
  bool nextIsInitial = false, backIsInitial = true;
  FXint backX = 0, nextX = 0, cancelX = 0;
  foxtest::runWizard(w, [&](FXDialogBox *d) {
    auto *wiz = static_cast<FF_Wizard *>(d);
    guitest::flush();
    nextIsInitial = wiz->getNextButton()->isInitial();
    backIsInitial = wiz->getBackButton()->isInitial();
    FXButton *cancel =
        guitest::findChild<FXButton>(wiz, [](FXButton *b) { return b->getSelector() == FXDialogBox::ID_CANCEL; });
    backX = wiz->getBackButton()->getX();
    nextX = wiz->getNextButton()->getX();
    cancelX = cancel ? cancel->getX() : 0;
    ASSERT_TRUE(wizardsteps::tabTo(wiz->getNextButton()));
    guitest::user::key(KEY_Return);
    pageAfterEnter = wiz->getCurrentPage()->getIndex();
    usersteps::cancel(wiz);
  });
  EXPECT_TRUE(nextIsInitial);
  EXPECT_FALSE(backIsInitial);
  EXPECT_LT(backX, nextX);
  EXPECT_LT(nextX, cancelX);
  EXPECT_EQ(1, pageAfterEnter);
  delete w;
}

}  // namespace
