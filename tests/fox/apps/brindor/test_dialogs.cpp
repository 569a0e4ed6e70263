// The about and ask-update dialogs: the stored size per class name, the about text and the
// answer of the ask-update dialog.
#include <gtest/gtest.h>

#include <brindor_version.h>
#include <velkgui/fox16_html.h>

#include "ff_about.h"
#include "ff_askupdate.h"
#include "user_actions.h"
#include "window_fixture.h"

namespace {

using brindortest::DbNode;

// Checks dialog sizes by going through the application's dialog configuration, where each dialog
// class has a group under its own name. A test stores a size before a dialog opens, lets the
// dialog run, and reads back what it left there. Dialogs that wait for an answer are driven by a
// step queued beforehand.
class DialogTest : public foxtest::OwnerWindowTest<foxtest::FoxTest> {
protected:
  DialogTest() : OwnerWindowTest("owner", 300, 200, foxtest::OWNER_HIDDEN) {}
  void storeSize(const char *name, int w, int h) {
    DbNode g(VELK_DB_Group_new("config"));
    VELK_DB_SetIntValue(g.get(), 0, "width", w);
    VELK_DB_SetIntValue(g.get(), 0, "height", h);
    ASSERT_EQ(0, foxtest::app()->setDialogConfig(name, g.get()));
  }
  // Gives -1 both for a missing group and for a group without a width, so "nothing stored" differs
  // from a real width.
  int storedWidth(const char *name) {
    DbNode g(foxtest::app()->getDialogConfig(name));
    return g ? VELK_DB_GetIntValue(g.get(), "width", 0, -1) : -1;
  }
};

// One unusable value discards the pair: with 600 x 0 stored, the width becomes 480 too, not 600.
TEST_F(DialogTest, SizeWithoutUsableConfigurationIs480x400) {
  storeSize("FF_About", 600, 0);
  FF_About about(foxtest::app(), window_, "About");
  about.create();
  about.init();
  EXPECT_EQ(480, about.getWidth());
  EXPECT_EQ(400, about.getHeight());
  // The text is HTML shown by the HTML label (never as mark-up), without a made-up web
  // address.
  EXPECT_NE(-1, about.getLabel()->getText().find((std::string("<h2>Brindor v") + BRINDOR_VERSION + "</h2>").c_str()));
  EXPECT_GT(about.getLabel()->getDefaultHeight(), about.getApp()->getNormalFont()->getFontHeight());
  EXPECT_EQ(-1, about.getLabel()->getText().find("example"));
}

TEST_F(DialogTest, EachDialogKeepsItsOwnSize) {
  storeSize("FF_AskUpdate", 640, 500);
  bool updated = true;
  // Queued before askUpdate, which returns only once the dialog is answered.
  guitest::later([] {
    auto *dialog = dynamic_cast<FF_AskUpdate *>(guitest::findModal());
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(640, dialog->getWidth());
    // Differs from the stored 640, so the 700 read back below can only come from the closing
    // dialog.
    dialog->resize(700, 520);
    guitest::user::click(dialog->getAbortButton());
  });
  updated = FF_AskUpdate::askUpdate(foxtest::app(), window_, "Update", "1.2.0 (stable)");
  EXPECT_FALSE(updated);
  EXPECT_EQ(700, storedWidth("FF_AskUpdate"));
  EXPECT_EQ(-1, storedWidth("FF_About"));

  guitest::later([] { usersteps::ok(guitest::findModal()); });
  EXPECT_EQ(0, FF_About::showAbout(foxtest::app(), window_, "About"));
  EXPECT_NE(-1, storedWidth("FF_About"));
}

TEST_F(DialogTest, AbortIsTheDefaultAndOnlyUpdateSaysYes) {
  FF_AskUpdate dialog(foxtest::app(), window_, "Update", "1.2.0");
  dialog.create();
  EXPECT_TRUE(dialog.getAbortButton()->isDefault());
  EXPECT_TRUE(dialog.getAbortButton()->isInitial());
  EXPECT_FALSE(dialog.getUpdateButton()->isInitial());
  EXPECT_EQ(FXString("1.2.0"), dialog.getText()->getText());

  // askUpdate shows a dialog of its own, not the one inspected above, so the step looks it up as
  // the modal window.
  guitest::later([] {
    auto *d = dynamic_cast<FF_AskUpdate *>(guitest::findModal());
    ASSERT_NE(nullptr, d);
    guitest::user::click(d->getUpdateButton());
  });
  EXPECT_TRUE(FF_AskUpdate::askUpdate(foxtest::app(), window_, "Update", "1.2.0"));
}

}  // namespace
