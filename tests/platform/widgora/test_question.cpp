// Question boxes answered by Enter, as a hasty user answers them: the toolkit's first
// button, or with MBOX_SAFE_DEFAULT the safe answer, which also has the focus.
#include <gtest/gtest.h>

#include <fxkeys.h>

#include <widgora/question.h>
#include <widgora/theme.h>

#include "guitest.h"

namespace {

class QuestionTest : public ::testing::Test {
protected:
  void SetUp() override { window = guitest::newWindow("questions", 300, 200); }
  void TearDown() override { delete window; }
  FXMainWindow *window = nullptr;
};

TEST_F(QuestionTest, EnterGivesTheSafeAnswerWhereTheCallerAsksForIt) {
  const struct Case {
    FXuint opts;
    bool warning;
    FXuint enterGives;
  } cases[] = {
      {MBOX_YES_NO, false, MBOX_CLICKED_YES},
      {MBOX_YES_NO | MBOX_SAFE_DEFAULT, false, MBOX_CLICKED_NO},
      {MBOX_YES_NO | MBOX_SAFE_DEFAULT, true, MBOX_CLICKED_NO},
      {MBOX_OK_CANCEL | MBOX_SAFE_DEFAULT, false, MBOX_CLICKED_CANCEL},
      {MBOX_YES_NO_CANCEL | MBOX_SAFE_DEFAULT, true, MBOX_CLICKED_NO},
      {MBOX_OK | MBOX_SAFE_DEFAULT, false, MBOX_CLICKED_OK},
  };
  for (const Case &c : cases) {
    std::string title;
    bool focusOnDefault = false;
    guitest::later([&] {
      auto *box = guitest::user::waitForModal<FXMessageBox>();
      ASSERT_NE(nullptr, box);
      title = box->getTitle().text();
      FXWindow *focus = box;
      while (focus->getFocus()) focus = focus->getFocus();
      focusOnDefault = focus->isDefault();
      guitest::user::key(KEY_Return);
    });
    const FXuint answer =
        c.warning ? FXXWarning(window, c.opts, "Delete", "Really?") : FXXQuestion(window, c.opts, "Delete", "Really?");
    EXPECT_EQ(c.enterGives, answer) << std::hex << c.opts;
    EXPECT_EQ("Delete", title);
    EXPECT_TRUE(focusOnDefault) << std::hex << c.opts;
  }
}

}  // namespace
namespace {

FXButton *answer(FXWindow *box, FXSelector id) {
  return guitest::findChild<FXButton>(box, [id](FXButton *b) { return b->getSelector() == id; });
}

// The default look (the theme's frame of a default button) moves from Yes to the safe answer
// with the default role and the focus; Alt and the underlined letter still answer.
TEST_F(QuestionTest, TheSafeAnswerHasTheDefaultLook) {
  FXMessageBox box(window, "Delete", "Really?", nullptr, MBOX_YES_NO | DECOR_TITLE | DECOR_BORDER);
  FXXMakeSafeAnswerDefault(&box);
  guitest::showWindow(&box);
  FXButton *yes = answer(&box, FXMessageBox::ID_CLICKED_YES), *no = answer(&box, FXMessageBox::ID_CLICKED_NO);
  ASSERT_NE(nullptr, yes);
  ASSERT_NE(nullptr, no);
  EXPECT_NE(nullptr, dynamic_cast<ThemeButton *>(no));
  EXPECT_NE(nullptr, dynamic_cast<ThemeButton *>(yes));
  EXPECT_TRUE(no->isDefault());
  EXPECT_TRUE(no->getButtonStyle() & BUTTON_DEFAULT);  // the theme draws the frame for these only
  EXPECT_TRUE(no->isInitial());
  EXPECT_FALSE(yes->isDefault());
  FXWindow *focus = &box;
  while (focus->getFocus()) focus = focus->getFocus();
  EXPECT_EQ(no, focus);
  EXPECT_STREQ("Yes", yes->getText().text());
  guitest::user::activate(&box);
  bool answered = false;
  guitest::later([&] {
    guitest::user::key(KEY_y, ALTMASK);
    answered = !box.shown();
    EXPECT_TRUE(answered);  // else the watchdog ends the box
  });
  EXPECT_EQ(MBOX_CLICKED_YES, box.execute());
  EXPECT_LT(yes->getX(), no->getX());  // the buttons keep their places
}

}  // namespace
namespace {

// A short text gives a narrow box: the box still leaves a title bar room for its whole
// caption beside the window manager's buttons, for errors and questions alike.
TEST_F(QuestionTest, ABoxLeavesItsTitleRoom) {
  for (const bool error : {true, false}) {
    FXint width = 0, captionWidth = 0;
    guitest::later([&] {
      auto *box = guitest::user::waitForModal<FXMessageBox>();
      ASSERT_NE(nullptr, box);
      width = box->getWidth();
      captionWidth = box->getApp()->getNormalFont()->getTextWidth(box->getTitle());
      guitest::user::key(KEY_Return);
    });
    if (error)
      FXXError(window->getApp(), window, "Input Error", "Bad");
    else
      FXXQuestion(window, MBOX_YES_NO | MBOX_SAFE_DEFAULT, "Delete Account", "Sure?");
    EXPECT_GE(width, captionWidth + 160) << error;
  }
}

}  // namespace
