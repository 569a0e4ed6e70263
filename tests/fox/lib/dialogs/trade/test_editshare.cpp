// The share dialog: name and ISIN are needed, texts are simplified, a note of blanks
// clears the note, and Cancel leaves the share as it was.
#include <gtest/gtest.h>

#include <string>

#include <app/ff_dialogentries.h>
#include <dialogs/trade/ff_editshare.h>

#include "window_fixture.h"
#include "../user_steps.h"

namespace {

// Runs the modal share dialog the way the program does, through the dialog table, on a share built
// in the test. The steps a user would take are queued first; the call that opens the dialog then
// blocks, and the checks on the share follow once it has returned.
class EditShareTest : public foxtest::OwnerWindowTest<foxtest::FoxTest> {
protected:
  EditShareTest() : OwnerWindowTest("share", 300, 200) {}
  bool run(BE_SHARE *share, const std::function<void(FF_EditShare *)> &act) {
    // Queued before the call below, because that call does not return until the dialog closes. For
    // the same reason the steps must end by closing the dialog.
    guitest::laterWithModal<FF_EditShare>(act);
    return ffDialogs().editShare(foxtest::app(), window_, "Add Share", share);
  }
};

TEST_F(EditShareTest, TextsAreSimplifiedAndABlankNoteClearsIt) {
  be::SharePtr share(BE_Share_new());
  BE_Share_SetName(share.get(), "Old");
  BE_Share_SetIsin(share.get(), "DE0001");
  BE_Share_SetNote(share.get(), "keep?");
  std::string shown;
  EXPECT_TRUE(run(share.get(), [&](FF_EditShare *d) {
    shown = std::string(d->getNameField()->getText().text()) + "|" + d->getIsinField()->getText().text() + "|" +
            d->getNoteField()->getText().text();
    usersteps::retype(d->getNameField(), "  Acme   Industries ");
    usersteps::retype(d->getNoteField(), "   ");
    usersteps::ok(d);
  }));
  EXPECT_EQ("Old|DE0001|keep?", shown);
  // Outer blanks go and inner runs shrink to one. The note "   " shrinks to nothing, and an empty
  // note is stored as null, not as "".
  EXPECT_STREQ("Acme Industries", BE_Share_GetName(share.get()));
  EXPECT_STREQ("DE0001", BE_Share_GetIsin(share.get()));
  EXPECT_EQ(nullptr, BE_Share_GetNote(share.get()));
}

TEST_F(EditShareTest, MissingNameOrIsinKeepsTheDialogOpenAndStoresNothing) {
  struct Case {
    const char *name, *isin, *message;
  } cases[] = {{"  ", "DE0001", "Missing name"}, {"Acme", "", "Missing ISIN code"}};
  for (const Case &c : cases) {
    foxtest::MessageBoxes boxes;
    be::SharePtr share(BE_Share_new());
    bool stillOpen = false;
    EXPECT_FALSE(run(share.get(), [&](FF_EditShare *d) {
      usersteps::retype(d->getNameField(), c.name);
      usersteps::retype(d->getIsinField(), c.isin);
      usersteps::ok(d);
      stillOpen = d->shown();
      // The refused Ok left the dialog open, so this Cancel is what lets run() return, with false.
      usersteps::cancel(d);
    }));
    EXPECT_TRUE(stillOpen) << c.message;
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ(c.message, boxes.boxes()[0].text);
    EXPECT_EQ(nullptr, BE_Share_GetName(share.get()));
    EXPECT_EQ(nullptr, BE_Share_GetIsin(share.get()));
  }
}

}  // namespace
