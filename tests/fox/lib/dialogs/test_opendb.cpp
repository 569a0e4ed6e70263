// The database URL rule and the open-database dialog.
#include <string>

#include <app/ff_dialogentries.h>
#include <dialogs/ff_dburl.h>
#include <dialogs/ff_opendb.h>
#include <velkano/error.h>
#include <velkgui/fox16_html.h>

#include "window_fixture.h"
#include "user_steps.h"

namespace {

TEST(DbUrlRule, BackEndAndPathGiveTheUrl) {
  struct Case {
    int index;
    const char *path;
    int rv;
    const char *url;
  } cases[] = {
      {1, "/home/user/book", 0, "dir:///home/user/book"},
      {0, "  /tmp/book.db  ", 0, "file:///tmp/book.db"},
      // Blanks inside a path belong to the folder's name and are kept.
      {1, "/home/user/my  books", 0, "dir:///home/user/my  books"},
      {0, "   ", -6, ""},
      {0, "", -6, ""},
      {2, "/tmp/book", -6, ""},
      {-1, "/tmp/book", -6, ""},
  };
  for (const auto &c : cases) {
    // A new string for each row, so that the empty url expected with -6 shows that a refused input
    // leaves no partial URL behind.
    FXString url;
    EXPECT_EQ(c.rv, ffDbUrlFromInput(c.index, c.path, true, url)) << c.path;
    EXPECT_STREQ(c.url, url.text()) << c.path;
  }
}

TEST(DbUrlRule, APresetShowsItsBackEndAndPath) {
  struct Case {
    const char *url;
    int rv;
    int index;
    const char *path;
  } cases[] = {
      {"dir:///home/user/book", 0, 1, "/home/user/book"},
      {"FILE:///tmp/b.db", 0, 0, "/tmp/b.db"},
      {"file://books/main.db", 0, 0, "books/main.db"},
      {"/plain/path", 0, 0, "/plain/path"},
      {"", 1, 0, ""},
      {"http://example.org/book", -6, 0, ""},
  };
  for (const auto &c : cases) {
    int index = 0;
    FXString path;
    EXPECT_EQ(c.rv, ffDbUrlToInput(c.url, index, path)) << c.url;
    // After a refusal only the return value counts; index and path are not checked.
    if (c.rv < 0) continue;
    EXPECT_EQ(c.index, index) << c.url;
    EXPECT_STREQ(c.path, path.text()) << c.url;
  }
}

class OpenDbTest : public foxtest::OwnerWindowTest<> {
protected:
  OpenDbTest() : OwnerWindowTest("owner", 100, 100, foxtest::OWNER_HIDDEN) {}
};

// Although the URL rule answers 1 for an empty preset, toGui returns 0 and sets up the file back
// end.
TEST_F(OpenDbTest, AnUnparsablePresetShowsTheFileBackEndWithItsHelp) {
  FF_OpenDB dlg(foxtest::app(), window_, "Open");
  dlg.create();
  ASSERT_EQ(0, dlg.toGui(""));
  EXPECT_EQ(0, dlg.getModuleCombo()->getCurrentItem());
  EXPECT_STREQ("File", dlg.getPathLabel()->getText().text());
  EXPECT_NE(-1, dlg.getHelpLabel()->getText().find("uses a file"));
  EXPECT_TRUE(dlg.getPathField()->getText().empty());
}

// A preset moves the combo box without running the code for a user's choice, so the label and help
// keep their initial state. The refused URL comes last so that it cannot disturb the checks before
// it.
TEST_F(OpenDbTest, ADirPresetSelectsFolderWithoutChangingLabelOrHelp) {
  FF_OpenDB dlg(foxtest::app(), window_, "Open");
  dlg.create();
  ASSERT_EQ(0, dlg.toGui("dir:///home/user/book"));
  EXPECT_EQ(1, dlg.getModuleCombo()->getCurrentItem());
  EXPECT_STREQ("/home/user/book", dlg.getPathField()->getText().text());
  EXPECT_STREQ("Path", dlg.getPathLabel()->getText().text());
  EXPECT_TRUE(dlg.getHelpLabel()->getText().empty());
  EXPECT_EQ(VELK_ERROR_INVALID, dlg.toGui("http://example.org/x"));
}

TEST_F(OpenDbTest, SelectingFolderAndPathReturnsTheDirUrl) {
  // Scheduled first, because selectExistingDb does not return until its dialog is closed.
  guitest::later([] {
    auto *dlg = dynamic_cast<FF_OpenDB *>(guitest::findModal());
    ASSERT_NE(nullptr, dlg);
    // The true makes the combo box notify its target as if the user had chosen, which is what
    // updates the label.
    dlg->getModuleCombo()->setCurrentItem(1, true);
    EXPECT_STREQ("Path", dlg->getPathLabel()->getText().text());
    dlg->getPathField()->setText("/home/user/book");
    usersteps::ok(dlg);
  });
  EXPECT_STREQ("dir:///home/user/book",
               ffDialogs().selectExistingDb(foxtest::app(), window_, "Open Existing Database", "").text());
}

TEST_F(OpenDbTest, OkWithAnEmptyPathReopensTheDialogAndCancelReturnsNothing) {
  int shown = 0;
  // The function captures itself by reference so that it can schedule itself again for the
  // reopened dialog; it therefore has to be a named std::function that outlives the entry's call.
  std::function<void(FF_OpenDB *)> act = [&shown, &act](FF_OpenDB *dlg) {
    if (++shown == 1) {
      dlg->getPathField()->setText("   ");
      usersteps::ok(dlg);
      guitest::laterWithModal(act);
    } else {
      EXPECT_STREQ("   ", dlg->getPathField()->getText().text());  // kept for the next try
      usersteps::cancel(dlg);
    }
  };
  guitest::laterWithModal(act);
  EXPECT_TRUE(ffDialogs().selectNewDb(foxtest::app(), window_, "Create Database", "").empty());
  // Two showings prove that the refused Ok led to exactly one more dialog.
  EXPECT_EQ(2, shown);
}

}  // namespace
