// The user's hands of the GUI tests: clicks and keys sent through the X server arrive where
// a user's would, by the toolkit's focus chain, with click counts and modifiers.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fxkeys.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "guitest.h"

namespace {

// Counts the presses of the left button and the clicks each reported.
class PressCounter : public FXFrame {
  FXDECLARE(PressCounter)
protected:
  PressCounter() = default;

public:
  int presses = 0;
  int lastClicks = 0;
  PressCounter(FXComposite *p) : FXFrame(p, FRAME_SUNKEN | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 80, 40) {
    enable();
  }
  long onPress(FXObject *, FXSelector, void *ptr) {
    presses++;
    lastClicks = static_cast<FXEvent *>(ptr)->click_count;
    return 1;
  }
};
FXDEFMAP(PressCounter) PressCounterMap[] = {FXMAPFUNC(SEL_LEFTBUTTONPRESS, 0, PressCounter::onPress)};
FXIMPLEMENT(PressCounter, FXFrame, PressCounterMap, ARRAYNUMBER(PressCounterMap))

// A window with two text fields and a press counter.
class UserTest : public ::testing::Test {
protected:
  FXMainWindow *window = nullptr;
  FXTextField *first = nullptr;
  FXTextField *second = nullptr;
  PressCounter *counter = nullptr;
  void SetUp() override {
    window = guitest::newWindow("user", 400, 200);
    auto *box = new FXVerticalFrame(window, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    first = new FXTextField(box, 20);
    second = new FXTextField(box, 20);
    counter = new PressCounter(box);
    guitest::showWindow(window);
  }
  void TearDown() override {
    delete window;
    guitest::flush();
  }
};

TEST_F(UserTest, ClickFocusesTheFieldAndTypedTextArrives) {
  guitest::user::click(second);
  ASSERT_TRUE(guitest::user::waitForFocus(second));
  guitest::user::type("Gehalt 12,50 (Mai)");
  EXPECT_STREQ("Gehalt 12,50 (Mai)", second->getText().text());
  EXPECT_STREQ("", first->getText().text());
}

TEST_F(UserTest, CharactersOutsideTheKeyboardMapArrive) {
  guitest::user::click(first);
  guitest::user::type("Büro Maß");
  EXPECT_STREQ("Büro Maß", first->getText().text());
}

TEST_F(UserTest, TabMovesTheFocusAndModifiersAreHeld) {
  guitest::user::click(first);
  guitest::user::type("abc");
  guitest::user::key(KEY_Tab);
  EXPECT_TRUE(second->hasFocus());
  guitest::user::key(KEY_Tab, SHIFTMASK);
  EXPECT_TRUE(first->hasFocus());
  guitest::user::key(KEY_BackSpace);
  EXPECT_STREQ("", first->getText().text());  // the whole text was selected on focus
}

TEST_F(UserTest, ClicksCountAsTheyWereMeant) {
  guitest::user::click(counter);
  guitest::user::click(counter);
  EXPECT_EQ(2, counter->presses);
  EXPECT_EQ(1, counter->lastClicks);  // two single clicks stay single
  guitest::user::doubleClick(counter, 10, 10);
  EXPECT_EQ(4, counter->presses);
  EXPECT_EQ(2, counter->lastClicks);
}

TEST_F(UserTest, KeysGoToTheModalDialog) {
  FXDialogBox dialog(window, "modal");
  auto *field = new FXTextField(&dialog, 20);
  new FXButton(&dialog, "OK", nullptr, &dialog, FXDialogBox::ID_ACCEPT, BUTTON_DEFAULT | BUTTON_INITIAL | FRAME_RAISED);
  dialog.create();
  field->setFocus();
  FXString typed;
  FXuint rc = guitest::runModal(&dialog, [&](FXDialogBox *) {
    ASSERT_EQ(&dialog, guitest::user::waitForModal<FXDialogBox>());
    guitest::user::type("x");
    typed = field->getText();
    guitest::user::key(KEY_Tab);
    guitest::user::key(KEY_Return);  // on the focused default button
  });
  EXPECT_EQ(1u, rc);
  EXPECT_STREQ("x", typed.text());
}

// Opens a message box over its dialog, as code under test does, and leaves it to the test.
class BoxOpener : public FXObject {
  FXDECLARE(BoxOpener)
public:
  enum { ID_OPEN = 1 };
  FXWindow *owner = nullptr;
  long onOpen(FXObject *, FXSelector, void *) {
    FXMessageBox::information(owner, MBOX_OK, "nobody answers", "A box no queued action answers.");
    return 1;
  }
};
FXDEFMAP(BoxOpener) BoxOpenerMap[] = {FXMAPFUNC(SEL_COMMAND, BoxOpener::ID_OPEN, BoxOpener::onOpen)};
FXIMPLEMENT(BoxOpener, FXObject, BoxOpenerMap, ARRAYNUMBER(BoxOpenerMap))

// A modal loop that nothing will end fails the running test once the modal wait limit has
// passed with no queued action over it: the failure names the waiting window and the picture
// of the screen, and every modal loop ends (each returns 0) instead of waiting for the test's
// time limit.
TEST_F(UserTest, AModalLoopNobodyEndsFailsTheTest) {
  const int limitBefore = guitest::setModalWaitLimit(1000);
  const struct {
    const char *what;
    bool openBox;       // the action clicks the button that opens a message box
    const char *named;  // the window the failure names
  } cases[] = {
      {"the Ok click sent to the main window behind the dialog", false, "\"lost click\" (FXDialogBox)"},
      {"a message box of the code under test that nothing answers", true, "\"nobody answers\" (FXMessageBox)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    FXDialogBox dialog(window, "lost click", DECOR_TITLE | DECOR_BORDER, 500, 400);
    BoxOpener opener;
    opener.owner = &dialog;
    auto *ask = new FXButton(&dialog, "Ask", nullptr, &opener, BoxOpener::ID_OPEN, FRAME_RAISED);
    new FXButton(&dialog, "OK", nullptr, &dialog, FXDialogBox::ID_ACCEPT, BUTTON_DEFAULT | FRAME_RAISED);
    dialog.create();
    testing::TestPartResultArray failures;
    FXuint rc = 99;
    {
      testing::ScopedFakeTestPartResultReporter capture(
          testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      rc = guitest::runModal(&dialog, [&](FXDialogBox *) {
        if (c.openBox)
          guitest::user::click(ask);
        else
          guitest::user::click(window, 5, 5);  // not the dialog's Ok: the modal loop drops it
      });
    }
    EXPECT_EQ(0u, rc);
    EXPECT_EQ(nullptr, guitest::findModal());
    EXPECT_EQ(1, failures.size());
    if (failures.size() < 1) continue;
    const std::string message = failures.GetTestPartResult(0).message();
    EXPECT_NE(std::string::npos, message.find(c.named)) << message;
    const std::string::size_type at = message.find("screen: ");
    EXPECT_NE(std::string::npos, at) << message;
    if (at == std::string::npos) continue;
    const std::string picture = message.substr(at + 8, message.find('\n', at) - at - 8);
    EXPECT_EQ(0, access(picture.c_str(), R_OK)) << picture;
    std::remove(picture.c_str());
  }
  guitest::setModalWaitLimit(limitBefore);
}

}  // namespace
