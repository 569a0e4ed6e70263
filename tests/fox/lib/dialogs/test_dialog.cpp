// The one way a dialog runs: the steps of the runner in their order, the accept handler
// that keeps a dialog open on a failed check and puts the focus on the field, the lines
// logged for Ok, Cancel and the close box, the kept size, and the one button row.
#include <app/ff_dialog.h>

#include <gtest/gtest.h>
#include <fxkeys.h>

#include <string>
#include <vector>

#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/logger.h>
#include <velkgui/fox16_dialogs.h>

#include <app/ff_errorbox.h>
#include <widgora/workarea.h>

#include "testsupport.h"
#include "window_fixture.h"
#include "user_steps.h"

namespace {

std::vector<std::string> &logLines() {
  static std::vector<std::string> lines;
  return lines;
}

// Keeps the text of each message, without the source position the logger puts before it.
void recordLog(const char *, int, const char *text) {
  logLines().push_back(testsupport::replacePattern(text ? text : "", "^.*?:\\s*[0-9]+: ", "", true));
}

// A dialog with two fields whose check wants a name in the second one.
class NameDialog : public FF_Dialog {
public:
  explicit NameDialog(FXWindow *owner) : FF_Dialog(owner, "Name") {
    keepSettings("NameDialog", FF_FallbackSize(100));
    FXVerticalFrame *frame = ffDialogFrame(this);
    note = new FXTextField(frame, 10);
    name = new FXTextField(frame, 20);
    okButton = ffOkCancelRow(frame, this);
  }
  int checkInput(bool quiet) override {
    checks++;
    if (!name->getText().simplify().empty()) return 0;
    if (!quiet) FF_ShowInputError(this, name, "Please enter a name.");
    return VELK_ERROR_NO_DATA;
  }
  FXTextField *note = nullptr;
  FXTextField *name = nullptr;
  FXButton *okButton = nullptr;
  int checks = 0;
};

class DialogRunnerTest : public foxtest::OwnerWindowTest<foxtest::FoxTest> {
protected:
  DialogRunnerTest() : OwnerWindowTest("owner", 600, 400) {}
  void SetUp() override {
    OwnerWindowTest::SetUp();
    logLines().clear();
    previousHook = VELK_Logger_SetHookFn(recordLog);
  }
  void TearDown() override {
    VELK_Logger_SetHookFn(previousHook);
    OwnerWindowTest::TearDown();
  }
  // The dialog's trace lines in order.
  static std::vector<std::string> traced() {
    std::vector<std::string> out;
    for (const std::string &line : logLines())
      if (line == "Accept" || line == "Cancel" || line.rfind("Result: ", 0) == 0 || line == "toGui" ||
          line == "fromGui")
        out.push_back(line);
    return out;
  }
  // Runs a NameDialog through the runner while act works on it; → what the runner returned.
  bool run(const std::function<void(NameDialog *)> &act) {
    NameDialog dialog(window_);
    guitest::later([&dialog, act] {
      ASSERT_EQ(&dialog, guitest::findModal());
      act(&dialog);
    });
    const auto toGui = [] {
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "toGui");
      return 0;
    };
    const auto fromGui = [] {
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "fromGui");
      return 0;
    };
    return ffRunDialog(dialog, toGui, fromGui);
  }
  void storeConfig(const std::function<void(VELK_DB_NODE *)> &fill) {
    velk::DbNodePtr group(VELK_DB_Group_new("config"));
    fill(group.get());
    ASSERT_EQ(0, foxtest::app()->setDialogConfig("NameDialog", group.get()));
  }
  VELK_LOGGER_HOOK_FN previousHook = nullptr;
};

TEST_F(DialogRunnerTest, OkCancelAndTheCloseBoxEndTheRunAndLogTheirLines) {
  const struct Case {
    const char *what;
    std::function<void(NameDialog *)> act;
    bool accepted;
    std::vector<std::string> lines;
  } cases[] = {
      {"Ok",
       [](NameDialog *d) {
         d->name->setText("Erika");
         usersteps::ok(d);
       },
       true,
       {"toGui", "Accept", "Result: 1", "fromGui"}},
      {"Cancel", [](NameDialog *d) { usersteps::cancel(d); }, false,
       {"toGui", "Cancel", "Result: 0"}},
      {"close box", [](NameDialog *d) { usersteps::closeBox(d); }, false,
       {"toGui", "Cancel", "Result: 0"}},
      {"Enter on the default button",
       [](NameDialog *d) {
         d->name->setText("Erika");
         d->okButton->setFocus();  // not a user's step: the focus put on Ok as Tab would
         guitest::user::key(KEY_Return);
       },
       true,
       {"toGui", "Accept", "Result: 1", "fromGui"}},
  };
  for (const Case &c : cases) {
    logLines().clear();
    EXPECT_EQ(c.accepted, run(c.act)) << c.what;
    EXPECT_EQ(c.lines, traced()) << c.what;
  }
}

TEST_F(DialogRunnerTest, AFailedCheckKeepsTheDialogOpenAndFocusesTheField) {
  foxtest::MessageBoxes boxes;
  bool stayedOpen = false, focused = false;
  int checksBeforeFix = 0;
  const bool accepted = run([&](NameDialog *d) {
    d->note->setFocus();
    d->note->setText("typed before");
    usersteps::ok(d);
    // The refusal's box comes once the click is handed over (a window manager may hold it).
    guitest::user::waitUntil([&] { return !boxes.boxes().empty() && guitest::findModal() == d; });
    stayedOpen = guitest::findModal() == d && d->shown();
    focused = guitest::user::waitForFocus(d->name);
    checksBeforeFix = d->checks;
    EXPECT_EQ(FXString("typed before"), d->note->getText());
    d->name->setText("Erika");
    usersteps::ok(d);
  });
  EXPECT_TRUE(accepted);
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(focused);
  EXPECT_EQ(1, checksBeforeFix);
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Input Error", boxes.boxes()[0].title);
  EXPECT_EQ("Please enter a name.", boxes.boxes()[0].text);
  EXPECT_EQ((std::vector<std::string>{"toGui", "Accept", "Accept", "Result: 1", "fromGui"}), traced());
}

TEST_F(DialogRunnerTest, AFailingToGuiShowsNothingAndAFailingFromGuiReportsNoSuccess) {
  NameDialog unseen(window_);
  bool shown = false;
  guitest::later([&shown] { shown = guitest::findModal() != nullptr; });
  EXPECT_FALSE(ffRunDialog(unseen, [] { return VELK_ERROR_NOT_OPEN; }, nullptr));
  guitest::flush();
  guitest::dropPendingActions();
  EXPECT_FALSE(shown);
  EXPECT_FALSE(unseen.shown());

  NameDialog refused(window_);
  guitest::later([&refused] {
    refused.name->setText("Erika");
    usersteps::ok(&refused);
  });
  EXPECT_FALSE(ffRunDialog(refused, nullptr, [] { return VELK_ERROR_BAD_DATA; }));
}

TEST_F(DialogRunnerTest, SizesComeFromTheKeptSettingsOrFitTheContent) {
  const struct Case {
    const char *what;
    std::function<void(VELK_DB_NODE *)> stored;
    FXint width, height;  // 0: the content's size (default width, default height + 100)
  } cases[] = {
      {"missing", nullptr, 0, 0},
      {"kept", [](VELK_DB_NODE *g) {
         VELK_DB_SetIntValue(g, VELK_DB_FLAGS_OVERWRITE_VARS, "width", 510);
         VELK_DB_SetIntValue(g, VELK_DB_FLAGS_OVERWRITE_VARS, "height", 330);
       }, 510, 330},
      {"short: width only", [](VELK_DB_NODE *g) {
         VELK_DB_SetIntValue(g, VELK_DB_FLAGS_OVERWRITE_VARS, "width", 510);
       }, 0, 0},
      {"damaged: zero and negative", [](VELK_DB_NODE *g) {
         VELK_DB_SetIntValue(g, VELK_DB_FLAGS_OVERWRITE_VARS, "width", 0);
         VELK_DB_SetIntValue(g, VELK_DB_FLAGS_OVERWRITE_VARS, "height", -7);
       }, 0, 0},
      {"damaged: words", [](VELK_DB_NODE *g) {
         VELK_DB_SetCharValue(g, VELK_DB_FLAGS_OVERWRITE_VARS, "width", "wide");
         VELK_DB_SetCharValue(g, VELK_DB_FLAGS_OVERWRITE_VARS, "height", "tall");
       }, 0, 0},
  };
  for (const Case &c : cases) {
    if (c.stored) storeConfig(c.stored);  // the first case finds nothing stored
    FXint w = 0, h = 0, defaultW = 0, defaultH = 0;
    FXint centreX = 0, centreY = 0;
    run([&](NameDialog *d) {
      w = d->getWidth();
      h = d->getHeight();
      defaultW = d->getDefaultWidth();
      defaultH = d->getDefaultHeight();
      centreX = d->getX() + w / 2;
      centreY = d->getY() + h / 2;
      usersteps::cancel(d);
    });
    EXPECT_EQ(c.width ? c.width : defaultW, w) << c.what;
    EXPECT_EQ(c.height ? c.height : defaultH + 100, h) << c.what;
    // Centred on its owner.
    EXPECT_NEAR(window_->getX() + window_->getWidth() / 2, centreX, 2) << c.what;
    EXPECT_NEAR(window_->getY() + window_->getHeight() / 2, centreY, 2) << c.what;
  }
  // What the last run stored (also after Cancel) comes back.
  velk::DbNodePtr kept(foxtest::app()->getDialogConfig("NameDialog"));
  ASSERT_NE(nullptr, kept);
  EXPECT_GT(VELK_DB_GetIntValue(kept.get(), "width", 0, 0), 0);
}

// On a 1366 × 768 screen every dialog opens inside the work area, its title bar on the
// screen; one larger than the area is shrunk to it.
TEST_F(DialogRunnerTest, DialogsOpenWithinTheScreensWorkArea) {
  struct AreaCleanup {
    ~AreaCleanup() { guitest::setServerWorkArea(0, 0, 0, 0); }
  } cleanup;
  guitest::setServerWorkArea(0, 24, 1366, 744);  // a panel of 24 pixels at the top
  const FXint top = 24 + widgora::kFrameTop, bottom = 768 - widgora::kFrameBorder;
  const struct Case {
    const char *what;
    FXint keptW, keptH;  // 0: nothing kept, the content's size
    FXint width, height;  // expected; 0: the content's size
  } cases[] = {
      {"small, kept", 500, 300, 500, 300},
      {"taller than the area", 835, 766, 835, bottom - top},
      {"wider than the area", 1600, 400, 1366 - 2 * widgora::kFrameBorder, 400},
      {"nothing kept: the content", 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    storeConfig([&c](VELK_DB_NODE *g) {
      VELK_DB_SetIntValue(g, VELK_DB_FLAGS_OVERWRITE_VARS, "width", c.keptW);
      VELK_DB_SetIntValue(g, VELK_DB_FLAGS_OVERWRITE_VARS, "height", c.keptH);
    });
    FXint x = 0, y = 0, w = 0, h = 0, defaultW = 0, defaultH = 0;
    run([&](NameDialog *d) {
      x = d->getX();
      y = d->getY();
      w = d->getWidth();
      h = d->getHeight();
      defaultW = d->getDefaultWidth();
      defaultH = d->getDefaultHeight();
      guitest::user::key(KEY_Escape);
    });
    EXPECT_EQ(c.width ? c.width : defaultW, w);
    EXPECT_EQ(c.height ? c.height : defaultH + 100, h);
    EXPECT_GE(x, widgora::kFrameBorder);
    EXPECT_LE(x + w, 1366 - widgora::kFrameBorder);
    EXPECT_GE(y, top);
    EXPECT_LE(y + h, bottom);
  }
}

TEST_F(DialogRunnerTest, ALoopingEntryRunsTheDialogAgainWithItsContentsUntilCheckAndWritePass) {
  foxtest::MessageBoxes boxes;
  NameDialog dialog(window_);
  dialog.setAcceptStyle(FF_ACCEPT_LOOPING);
  int runs = 0, writes = 0;
  FXString noteOnSecondRun;
  // Run 1: Ok with an empty name ends the run at once; the failed check shows the box and
  // the dialog comes back. Run 2: the name is given but the write fails once. Run 3: Ok.
  std::function<void(NameDialog *)> act = [&](NameDialog *) {
    runs++;
    if (runs == 1) dialog.note->setText("kept");
    if (runs == 2) {
      noteOnSecondRun = dialog.note->getText();
      dialog.name->setText("Erika");
    }
    usersteps::ok(&dialog);
    if (runs < 3) guitest::laterWithModal(act);
  };
  guitest::laterWithModal(act);
  const auto fromGui = [&writes] {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "fromGui");
    return ++writes == 1 ? VELK_ERROR_BAD_DATA : 0;
  };
  EXPECT_TRUE(ffRunDialog(dialog, nullptr, fromGui));
  EXPECT_EQ(3, runs);
  EXPECT_EQ(2, writes);
  EXPECT_EQ(FXString("kept"), noteOnSecondRun);
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Please enter a name.", boxes.boxes()[0].text);
  EXPECT_EQ((std::vector<std::string>{"Accept", "Result: 1", "Accept", "Result: 1", "fromGui", "Accept", "Result: 1",
                                      "fromGui"}),
            traced());

  // Cancel ends a looping entry at once.
  NameDialog cancelled(window_);
  cancelled.setAcceptStyle(FF_ACCEPT_LOOPING);
  guitest::later([&cancelled] { usersteps::cancel(&cancelled); });
  EXPECT_FALSE(ffRunDialog(cancelled, nullptr, fromGui));
  EXPECT_EQ(2, writes);
}

// A dialog opens with its first field ready for typing: what the user types at once, without
// clicking a field, goes into the first shown, enabled, editable text field; a label, a
// disabled or read-only field and a field of a hidden frame are passed over, and a dialog
// that focused a field of its own keeps it.
TEST_F(DialogRunnerTest, WhatTheUserTypesAtOnceGoesIntoTheFirstFieldThatTakesText) {
  struct FormDialog : FF_Dialog {
    explicit FormDialog(FXWindow *owner) : FF_Dialog(owner, "Form") {
      FXVerticalFrame *frame = ffDialogFrame(this);
      new FXLabel(frame, "Name");
      disabled = new FXTextField(frame, 10);
      disabled->disable();
      readOnly = new FXTextField(frame, 10, nullptr, 0, TEXTFIELD_READONLY | TEXTFIELD_NORMAL);
      hidden = new FXVerticalFrame(frame);
      inHidden = new FXTextField(hidden, 10);
      hidden->hide();
      first = new FXTextField(frame, 10);
      second = new FXTextField(frame, 10);
      ffOkCancelRow(frame, this);
    }
    FXTextField *disabled, *readOnly, *inHidden, *first, *second;
    FXVerticalFrame *hidden;
  };
  for (const bool ownFocus : {false, true}) {
    SCOPED_TRACE(ownFocus ? "focused by the dialog" : "nothing focused");
    FormDialog dialog(window_);
    const auto toGui = [&] {
      if (ownFocus) dialog.second->setFocus();
      return 0;
    };
    guitest::later([&dialog] {
      ASSERT_EQ(&dialog, guitest::findModal());
      // A window manager gives the shown dialog the keyboard when it has placed it.
      guitest::user::waitUntil([&dialog] { return dialog.hasFocus() != FALSE; });
      guitest::user::type("Erika");
      usersteps::cancel(&dialog);
    });
    ffRunDialog(dialog, toGui, nullptr);
    EXPECT_EQ(FXString(ownFocus ? "" : "Erika"), dialog.first->getText());
    EXPECT_EQ(FXString(ownFocus ? "Erika" : ""), dialog.second->getText());
    for (FXTextField *skipped : {dialog.disabled, dialog.readOnly, dialog.inHidden})
      EXPECT_EQ(FXString(""), skipped->getText());
  }
}

// A question made with new is created, run and deleted; the result is the number of the button
// the user clicked, 0 after the close box.
TEST_F(DialogRunnerTest, ARunAndDeleteQuestionGivesTheButtonClickedAndIsGone) {
  struct Question : FOX16_MessageDialog {
    Question(FXWindow *owner, bool *gone)
        : FOX16_MessageDialog(owner, VELK_GUI_MSG_FLAGS_TYPE_WARN | VELK_GUI_MSG_FLAGS_CONFIRM_B3, "Question",
                              "Which one?", "One", "Two", "Three"),
          gone(gone) {}
    ~Question() override { *gone = true; }
    bool *gone;
  };
  for (const int button : {1, 2, 3, 0}) {
    SCOPED_TRACE(button);
    bool gone = false;
    guitest::laterWithModal<Question>([button](Question *q) {
      if (button == 0)
        usersteps::closeBox(q);
      else
        guitest::user::click(q->getButton(button));
    });
    EXPECT_EQ(FXuint(button), ffRunAndDelete(new Question(window_, &gone)));
    EXPECT_TRUE(gone);
  }
}

TEST_F(DialogRunnerTest, TheButtonRowHasCancelAtTheRightEdgeOkLeftOfItAndExtrasFurtherLeft) {
  FXDialogBox dialog(window_, "Row");
  FXVerticalFrame *frame = ffDialogFrame(&dialog);
  const FF_ButtonRow row = ffButtonRow(frame, &dialog, FF_N_("Next"), FXDialogBox::ID_ACCEPT);
  auto *extra = new ThemeButton(row.row, "Back", nullptr, &dialog, 0, FXuint(BUTTON_NORMAL) | LAYOUT_RIGHT);
  dialog.create();
  dialog.resize(500, 300);
  dialog.show();
  guitest::flush();
  EXPECT_LT(extra->getX(), row.ok->getX());
  EXPECT_LT(row.ok->getX(), row.cancel->getX());
  EXPECT_STREQ("Next", row.ok->getText().text());
  EXPECT_TRUE(row.ok->isInitial());
  EXPECT_FALSE(row.cancel->isInitial());
}

}  // namespace
