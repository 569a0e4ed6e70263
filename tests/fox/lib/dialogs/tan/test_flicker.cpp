// The flicker code widget (framing, frame sequence, painting) and the flicker TAN dialog.
#include <gtest/gtest.h>

#include <algorithm>

#include <velkano/dbnode.h>
#include <velkano/holders.h>

#include <app/ff_dialogentries.h>
#include <dialogs/tan/ff_flickerdialog.h>
#include <dialogs/tan/ff_flickerwidget.h>
#include "tan_fixture.h"
#include "../user_steps.h"

namespace {

// not a user's step: the widget's own timer
void tick(FF_FlickerWidget *w) { w->handle(nullptr, FXSEL(SEL_TIMEOUT, FF_FlickerWidget::ID_TIMER), nullptr); }

// The framed code is F0FF followed by the input with the two digits of each pair swapped: 0A 1B
// becomes A0 B1, and 11 04 87 at the start of the long case becomes 11 40 78. With 123 the pair 12
// gives 21 and the 3 is dropped. An empty code is still framed, as F0FF alone.
TEST(FlickerWidget, FramesTheCode) {
  FXMainWindow *window = guitest::newWindow("flicker", 300, 200);
  auto *w = new FF_FlickerWidget(window);
  const struct {
    const char *input;
    const char *framed;
  } cases[] = {
      {"0A1B", "F0FFA0B1"},
      {"", "F0FF"},
      {"11048714955205123456789F14302C303107", "F0FF1140784159255021436587F94103C2031370"},
      {"123", "F0FF21"},  // an odd last digit has no partner
  };
  for (const auto &c : cases) {
    w->setFlickerCode(c.input);
    EXPECT_STREQ(w->getCode().text(), c.framed) << c.input;
  }
  // Null is not the same as an empty string: it leaves the code set last, here the table's final
  // case 123, where an empty string would have given F0FF.
  w->setFlickerCode(nullptr);
  EXPECT_STREQ(w->getCode().text(), "F0FF21");
  delete window;
}

TEST(FlickerWidget, StepsThroughTheDigitsWithTheClock) {
  FXMainWindow *window = guitest::newWindow("flicker", 300, 200);
  auto *w = new FF_FlickerWidget(window);
  w->create();
  // Never given a code: all white, and starting arms no timer.
  EXPECT_EQ(w->getFrame(), -1);
  w->start();
  EXPECT_FALSE(w->isRunning());
  EXPECT_FALSE(guitest::app()->hasTimeout(w, FF_FlickerWidget::ID_TIMER));

  w->setFlickerCode("0A1B");
  w->start();
  EXPECT_TRUE(w->isRunning());
  EXPECT_TRUE(guitest::app()->hasTimeout(w, FF_FlickerWidget::ID_TIMER));
  // Bit 0 is the clock (white in the first half), bits 1-4 the digit, lowest first.
  auto frame = [](int digit, int half) { return (digit << 1) | (half == 0 ? 1 : 0); };
  // The digits come in the order of the framed code F0FFA0B1, each for two periods that differ
  // only in the clock bit. Digit A gives (10 << 1) | 1 = 21 and then 20. Eight digits make 16
  // frames, and the three added below bring the list to 19.
  std::vector<int> expected;
  for (int digit : {0xF, 0x0, 0xF, 0xF, 0xA, 0x0, 0xB, 0x1})
    for (int half : {0, 1}) expected.push_back(frame(digit, half));
  expected.push_back(-1);             // one all-white period after the last digit
  // The blank period takes the place of the first digit's white half, so the second round begins
  // with F at clock 0, which is 30, and not with 31.
  expected.push_back(frame(0xF, 1));  // then the first digit again, in its second half
  expected.push_back(frame(0x0, 0));
  // start() already shows the first frame, so it is recorded before any tick; 18 ticks then supply
  // the rest.
  std::vector<int> seen{w->getFrame()};
  while (seen.size() < expected.size()) {
    tick(w);
    seen.push_back(w->getFrame());
  }
  EXPECT_EQ(seen, expected);

  // A new code while running starts again at the first digit, still running.
  w->setFlickerCode("12");
  EXPECT_TRUE(w->isRunning());
  // The widget stood at the second digit, frame 1, so the jump to frame 31 shows that a new code
  // resets the position too.
  EXPECT_EQ(w->getFrame(), frame(0xF, 0));
  EXPECT_TRUE(guitest::app()->hasTimeout(w, FF_FlickerWidget::ID_TIMER));
  w->stop();
  EXPECT_FALSE(w->isRunning());
  EXPECT_FALSE(guitest::app()->hasTimeout(w, FF_FlickerWidget::ID_TIMER));
  delete window;
}

TEST(FlickerWidget, PaintsFiveBars) {
  testsupport::TempDir dir;
  FXMainWindow *window = guitest::newWindow("flicker", 300, 200);
  // The fixed size makes each of the five bars 205 / 5 = 41 pixels wide; the layout flags keep the
  // parent from stretching the widget.
  auto *w = new FF_FlickerWidget(window, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 205, 100);
  guitest::showWindow(window);
  w->setFlickerCode("0A1B");
  w->start();
  // F, 0, F and F take two periods each, so eight ticks from the first frame land on the white
  // half of the fifth digit, A.
  for (int i = 0; i < 8; i++) tick(w);  // digit A, clock white
  w->stop();
  // Stopping leaves the last frame in place, so a still picture can be taken. A is binary 1010;
  // shifted left by one with the clock bit added it gives 10101.
  ASSERT_EQ(w->getFrame(), 0b10101);
  w->update();
  const std::string path = dir.file("flicker.png");
  ASSERT_TRUE(guitest::savePicture(w, path));
  FXPNGImage picture(guitest::app());
  FXFileStream stream;
  ASSERT_TRUE(stream.open(path.c_str(), FXStreamLoad));
  ASSERT_TRUE(picture.loadPixels(stream));
  const FXint bar = w->getWidth() / 5;
  for (int i = 0; i < 5; i++) {
    // Takes the middle of each bar, at x = 20, 61, 102, 143 and 184, away from the edges between
    // bars. Bar 0, the clock, is the leftmost, so bars 0, 2 and 4 must be white and 1 and 3 black.
    const FXColor c = picture.getPixel(i * bar + bar / 2, w->getHeight() / 2) & FXRGB(255, 255, 255);
    EXPECT_EQ(c, (0b10101 >> i) & 1 ? FXRGB(255, 255, 255) : FXRGB(0, 0, 0)) << "bar " << i;
  }
  EXPECT_EQ(picture.getPixel(2, 2) & FXRGB(255, 255, 255), FXRGB(255, 255, 255));  // the margin
  delete window;
}

TEST(FlickerDialog, SizeButtonsStopAtTheSmallestSize) {
  tantest::Fixture fx;
  FXMainWindow *owner = fx.owner(false);
  FF_FlickerDialog dialog(fx.app, owner, "TAN");
  dialog.create();
  FF_FlickerWidget *w = dialog.getFlickerWidget();
  usersteps::press(&dialog, FF_FlickerDialog::ID_WIDER);
  EXPECT_EQ(w->getWidth(), 207);
  usersteps::press(&dialog, FF_FlickerDialog::ID_HIGHER);
  EXPECT_EQ(w->getHeight(), 102);
  // not a user's step: the code's size as a stored setting gives it
  w->setWidth(54);
  w->setHeight(24);
  // The width goes 54, 52, 50, 50 and the height 24, 22, 20, 20.
  for (int i = 0; i < 3; i++) {  // two steps reach the smallest size, the third stops there
    usersteps::press(&dialog, FF_FlickerDialog::ID_NARROWER);
    usersteps::press(&dialog, FF_FlickerDialog::ID_LOWER);
  }
  EXPECT_EQ(w->getWidth(), 50);
  EXPECT_EQ(w->getHeight(), 20);
  usersteps::press(&dialog, FF_FlickerDialog::ID_PLUS);  // shown, without effect
  usersteps::press(&dialog, FF_FlickerDialog::ID_MINUS);
  EXPECT_EQ(w->getWidth(), 50);
}

TEST(FlickerDialog, OkFollowsTheTanLength) {
  tantest::Fixture fx;
  FXMainWindow *owner = fx.owner(false);
  FF_FlickerDialog dialog(fx.app, owner, "TAN");
  dialog.create();
  // The upper bound is exclusive: with 4 and 6, lengths 4 and 5 enable Ok, while 3 and 6 do not.
  dialog.setTanBounds(4, 6);
  // Keys as a user types them: 3, 4, 5 and 6 digits, then one taken back.
  FXTextField *field = dialog.getTanField();
  std::vector<bool> enabled;
  usersteps::clickOn(field);
  guitest::user::type("123");
  enabled.push_back(dialog.getOkButton()->isEnabled());
  for (const char *digit : {"4", "5", "6"}) {
    guitest::user::type(digit);
    enabled.push_back(dialog.getOkButton()->isEnabled());
  }
  guitest::user::key(KEY_BackSpace);
  enabled.push_back(dialog.getOkButton()->isEnabled());
  EXPECT_EQ(enabled, (std::vector<bool>{false, true, true, false, true}));
}

TEST(FlickerDialog, GetTanRunsModallyAndNeverLogsTheTan) {
  tantest::Fixture fx;
  FXMainWindow *owner = fx.owner();
  bool sawEarlyEnter = false;
  // getFlickerTan does not return until the dialog closes, so the steps are queued first and run
  // inside its modal loop.
  guitest::later([&] {
    auto *dialog = dynamic_cast<FF_FlickerDialog *>(guitest::findModal());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->getFlickerWidget()->isRunning());
    usersteps::clickOn(dialog->getTanField());
    guitest::user::type("481");
    guitest::user::key(KEY_Return);  // too short: nothing happens
    sawEarlyEnter = guitest::findModal() == dialog;
    // The refused Enter kept the three digits, so these are appended: 481516 has six, within the
    // bounds 4 and 7.
    guitest::user::type("516");
    guitest::user::key(KEY_Return);
  });
  FXString tan = "untouched";
  EXPECT_TRUE(ffDialogs().getFlickerTan(fx.app, owner, "Transfer", "<b>Please</b> hold the generator here.", "0A1B",
                                       4, 7, tan));
  EXPECT_TRUE(sawEarlyEnter);
  EXPECT_STREQ(tan.text(), "481516");
  // Finding the code in the log shows that messages are being recorded, without which the missing
  // TAN on the next line would prove nothing.
  EXPECT_TRUE(fx.logged("Setting flickercode [0A1B]"));
  EXPECT_FALSE(fx.logged("481516"));

  guitest::later([] { usersteps::cancel(guitest::findModal()); });
  // The marker is set again because the first run overwrote it; after Cancel the caller's string
  // must still hold it.
  tan = "untouched";
  EXPECT_FALSE(ffDialogs().getFlickerTan(fx.app, owner, "Transfer", "text", "0A1B", 4, 7, tan));
  EXPECT_STREQ(tan.text(), "untouched");
  EXPECT_TRUE(fx.logged("Cancel"));
}

TEST(FlickerDialog, TestRunShowsTheBuiltInCode) {
  tantest::Fixture fx;
  FXMainWindow *owner = fx.owner();
  FXString title, code;
  guitest::later([&] {
    auto *dialog = dynamic_cast<FF_FlickerDialog *>(guitest::findModal());
    title = dialog->getTitle();
    code = dialog->getFlickerWidget()->getCode();
    usersteps::clickOn(dialog->getTanField());
    guitest::user::type("123456");
    usersteps::ok(dialog);
  });
  EXPECT_TRUE(ffDialogs().testFlickerTan(fx.app, owner));
  EXPECT_STREQ(title.text(), "Test Dialog");
  // This is the framed form of the long case in FramesTheCode, so the built-in code passes through
  // the same framing.
  EXPECT_STREQ(code.text(), "F0FF1140784159255021436587F94103C2031370");
}

TEST(FlickerDialog, SizesAreRestoredAndStored) {
  tantest::Fixture fx;
  FXMainWindow *owner = fx.owner();
  auto store = [&](int w, int h, int fw, int fh) {
    velk::DbNodePtr config(VELK_DB_Group_new("config"));
    VELK_DB_SetIntValue(config.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "width", w);
    VELK_DB_SetIntValue(config.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "height", h);
    VELK_DB_SetIntValue(config.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "flickerWidth", fw);
    VELK_DB_SetIntValue(config.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "flickerHeight", fh);
    ASSERT_EQ(fx.app->setDialogConfig("FF_FlickerDialog", config.get()), 0);
  };
  // A stored dialog size smaller than the code (the last case) grows to the dialog's
  // natural size, so that the code is never cut.
  const struct {
    // The code's size is restored as a pair: a zero in either number drops both, so 0 x 150 and
    // 260 x 0 open at 205 x 100.
    int w, h, fw, fh, wantW, wantH;
  } cases[] = {{700, 500, 300, 150, 300, 150},
               {700, 500, 0, 150, 205, 100},
               {700, 500, 260, 0, 205, 100},
               {60, 40, 300, 150, 300, 150}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << ", code " << c.fw << "x" << c.fh);
    // Written anew for each case, because closing the dialog stores its own sizes, which would
    // otherwise feed the next case.
    store(c.w, c.h, c.fw, c.fh);
    FXint seenW = 0, seenH = 0, dialogW = 0, dialogH = 0, naturalW = 0, naturalH = 0;
    guitest::later([&] {
      auto *dialog = dynamic_cast<FF_FlickerDialog *>(guitest::findModal());
      seenW = dialog->getFlickerWidget()->getWidth();
      seenH = dialog->getFlickerWidget()->getHeight();
      dialogW = dialog->getWidth();
      dialogH = dialog->getHeight();
      naturalW = dialog->getDefaultWidth();
      naturalH = dialog->getDefaultHeight();
      // The sizes are read first, then one press widens the code by two pixels. The stored width
      // now differs from the restored one, so the check below sees a fresh write: 302 for 300, 207
      // for 205. Cancel stores the sizes too.
      usersteps::press(dialog, FF_FlickerDialog::ID_WIDER);
      usersteps::cancel(dialog);
    });
    FXString tan;
    ffDialogs().getFlickerTan(fx.app, owner, "TAN", "", "0A1B", 4, 6, tan);
    EXPECT_EQ(seenW, c.wantW);
    EXPECT_EQ(seenH, c.wantH);
    EXPECT_EQ(dialogW, std::max(c.w, naturalW));
    EXPECT_EQ(dialogH, std::max(c.h, naturalH));
    EXPECT_GT(dialogW, c.wantW);
    velk::DbNodePtr stored(fx.app->getDialogConfig("FF_FlickerDialog"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(VELK_DB_GetIntValue(stored.get(), "flickerWidth", 0, 0), c.wantW + 2);
    EXPECT_EQ(VELK_DB_GetIntValue(stored.get(), "flickerHeight", 0, 0), c.wantH);
    EXPECT_EQ(VELK_DB_GetIntValue(stored.get(), "height", 0, 0), std::max(c.h, naturalH));
  }
}

}  // namespace
