// Question boxes answered by Enter, as a hasty user answers them: the toolkit's first
// button, or with MBOX_SAFE_DEFAULT the safe answer, which also has the focus.
#include <gtest/gtest.h>

#include <fxkeys.h>

#include <widgora/question.h>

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
