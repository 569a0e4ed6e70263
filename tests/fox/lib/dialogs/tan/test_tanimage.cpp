// The TAN dialog for a challenge picture.
#include <gtest/gtest.h>

#include <vector>

#include <velkano/dbnode.h>
#include <velkano/holders.h>

#include <app/ff_dialogentries.h>
#include <dialogs/tan/ff_tanimagedialog.h>
#include "tan_fixture.h"
#include "../user_steps.h"

namespace {

// A picture of w x h pixels that the caller owns.
class Picture {
public:
  Picture(int w, int h) : pixels(static_cast<size_t>(w) * h, FXRGB(20, 120, 200)) {
    // Without IMAGE_OWNED the image works on the vector's buffer and does not free it; IMAGE_KEEP
    // holds on to the pixels after create(). The vector must therefore keep its buffer and outlive
    // the image.
    image = new FXImage(guitest::app(), pixels.data(), IMAGE_KEEP, w, h);
  }
  // The body runs before the members are destroyed, so the image goes first and the buffer it
  // points to afterwards.
  ~Picture() { delete image; }
  std::vector<FXColor> pixels;
  FXImage *image;
};

void storeSize(FXXApp *app, int w, int h) {
  velk::DbNodePtr config(VELK_DB_Group_new("config"));
  VELK_DB_SetIntValue(config.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "width", w);
  VELK_DB_SetIntValue(config.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "height", h);
  ASSERT_EQ(app->setDialogConfig("FF_TanImageDialog", config.get()), 0);
}

// As in the flicker dialog, the upper bound is exclusive: with 4 and 7, lengths 4 and 6 enable Ok,
// while 3 and 7 do not. Enter obeys the same rule and leaves the dialog open at three characters.
TEST(TanImageDialog, OkAndEnterFollowTheTanLength) {
  tantest::Fixture fx;
  FXMainWindow *owner = fx.owner();
  Picture picture(120, 80);
  std::vector<bool> enabled;
  bool openAfterShortEnter = false;
  guitest::later([&] {
    auto *dialog = dynamic_cast<FF_TanImageDialog *>(guitest::findModal());
    ASSERT_NE(dialog, nullptr);
    FXTextField *field = dialog->getTanField();
    usersteps::clickOn(field);
    for (const char *digits : {"123", "4", "56", "7"}) {  // 3, 4, 6 and 7 characters
      guitest::user::type(digits);
      enabled.push_back(dialog->getOkButton()->isEnabled());
    }
    usersteps::retype(field, "123");
    guitest::user::key(KEY_Return);
    openAfterShortEnter = guitest::findModal() == dialog;
    usersteps::retype(field, "915372");
    guitest::user::key(KEY_Return);
  });
  FXString tan;
  EXPECT_TRUE(ffDialogs().getImageTan(fx.app, owner, "TAN", "Scan the picture.", picture.image, 4, 7, tan));
  EXPECT_EQ(enabled, (std::vector<bool>{false, true, true, false}));
  EXPECT_TRUE(openAfterShortEnter);
  EXPECT_STREQ(tan.text(), "915372");
  EXPECT_FALSE(fx.logged("915372"));
}

TEST(TanImageDialog, PictureKeepsItsSizeAndTheDialogSizeIsKept) {
  tantest::Fixture fx;
  FXMainWindow *owner = fx.owner();
  Picture picture(150, 90);
  const struct {
    // Width and height count as a pair: 640 x 0 is dropped whole, and 60 x 40, too small for the
    // picture of 150 x 90, also gives way to the natural size.
    int w, h;
    bool restored;
  } cases[] = {{640, 420, true}, {640, 0, false}, {60, 40, false}};
  for (const auto &c : cases) {
    storeSize(fx.app, c.w, c.h);
    FXint frameW = 0, frameH = 0, dialogW = 0, dialogH = 0, naturalW = 0;
    guitest::later([&] {
      auto *dialog = dynamic_cast<FF_TanImageDialog *>(guitest::findModal());
      frameW = dialog->getImageFrame()->getWidth();
      frameH = dialog->getImageFrame()->getHeight();
      dialogW = dialog->getWidth();
      dialogH = dialog->getHeight();
      naturalW = dialog->getDefaultWidth();
      usersteps::cancel(dialog);
    });
    FXString tan = "untouched";
    EXPECT_FALSE(ffDialogs().getImageTan(fx.app, owner, "TAN", "text", picture.image, 4, 7, tan));
    EXPECT_STREQ(tan.text(), "untouched");
    EXPECT_EQ(frameW, 150) << c.w << "x" << c.h;
    EXPECT_EQ(frameH, 90) << c.w << "x" << c.h;
    if (c.restored) {
      EXPECT_EQ(dialogW, c.w);
      EXPECT_EQ(dialogH, c.h);
    } else {
      EXPECT_EQ(dialogW, naturalW) << c.w << "x" << c.h;  // natural size; never smaller than the picture
    }
    // The run ended with Cancel, yet the size is stored; after 640 x 0 the settings hold the width
    // the dialog really had.
    velk::DbNodePtr stored(fx.app->getDialogConfig("FF_TanImageDialog"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(VELK_DB_GetIntValue(stored.get(), "width", 0, 0), dialogW);
  }
  // The same image has gone through three dialogs; an id of 0 would mean that its server-side
  // resource had been released.
  EXPECT_NE(picture.image->id(), 0u);  // still the caller's, alive
}

}  // namespace
