// The deletion conflicts dialog: one conflict widget per conflict with its radio buttons;
// the first solution is preselected, a click writes its index into the conflict at once,
// and the dialog's answer tells Ok from Cancel.
#include <gtest/gtest.h>
#include <fxkeys.h>

#include <functional>
#include <string>
#include <vector>

#include <app/ff_dialogentries.h>
#include <dialogs/ff_conflicthandler.h>
#include <dialogs/ff_conflictwidget.h>
#include <engine/lib/book/be_dbconflict.h>
#include <engine/lib/book/be_dbconflictsolution.h>
#include <velkano/dbnode.h>
#include <velkano/holders.h>
#include <velkgui/fox16_html.h>

#include "foxtest.h"
#include "user_steps.h"

namespace {

// A conflict with a text (may be NULL) and solutions of the given texts.
BE_DBCONFLICT *newConflict(const char *text, const std::vector<const char *> &solutions) {
  BE_DBCONFLICT *c = BE_DbConflict_new();
  BE_DbConflict_SetText(c, text);
  for (const char *s : solutions) {
    BE_DBCONFLICTSOLUTION *solution = BE_DbConflictSolution_new();
    BE_DbConflictSolution_SetText(solution, s);
    // The solution joins the conflict's own list, so the one returned pointer carries the text and
    // all choices.
    BE_DbConflictSolution_List_Add(solution, BE_DbConflict_GetSolutionList(c));
  }
  return c;
}

// Two conflicts of different shape: three solutions with a text, one solution without. Indices
// count from 1, so the 0 set at the end means that nothing is chosen yet, and a later 1 has to
// come from the dialog.
be::DbConflictListPtr twoConflicts() {
  be::DbConflictListPtr list(BE_DbConflict_List_new());
  BE_DbConflict_List_Add(newConflict("<p>3 splits refer to this account.</p>", {"Move them", "Delete them", "Keep"}),
                         list.get());
  BE_DbConflict_List_Add(newConflict(nullptr, {"Delete the rule"}), list.get());
  for (BE_DBCONFLICT *c = BE_DbConflict_List_First(list.get()); c; c = BE_DbConflict_List_Next(c))
    BE_DbConflict_SetSelectedSolutionIndex(c, 0);
  return list;
}

// findChild serves as a walk over the descendants: the predicate collects each match and returns
// false, so the search goes on to the end and its own result is of no use. The order is that of
// the walk, which the tests take to be the order of the conflicts.
std::vector<FF_ConflictWidget *> conflictWidgets(FXWindow *dialog) {
  std::vector<FF_ConflictWidget *> out;
  guitest::findChild<FF_ConflictWidget>(dialog, [&](FF_ConflictWidget *w) {
    out.push_back(w);
    return false;
  });
  return out;
}

// The same walk within one conflict widget; the tests rely on element 0 being its first solution's
// button.
std::vector<FXRadioButton *> radios(FXWindow *widget) {
  std::vector<FXRadioButton *> out;
  guitest::findChild<FXRadioButton>(widget, [&](FXRadioButton *r) {
    out.push_back(r);
    return false;
  });
  return out;
}

// Reads the list itself and not the buttons, so it shows what a caller of the dialog would find.
std::vector<int> selected(BE_DBCONFLICT_LIST *list) {
  std::vector<int> out;
  for (BE_DBCONFLICT *c = BE_DbConflict_List_First(list); c; c = BE_DbConflict_List_Next(c))
    out.push_back(BE_DbConflict_GetSelectedSolutionIndex(c));
  return out;
}

class ConflictHandlerTest : public foxtest::FoxTest {};

}  // namespace

TEST_F(ConflictHandlerTest, OkWithoutChoosingSelectsTheFirstSolutionOfEveryConflict) {
  be::DbConflictListPtr list = twoConflicts();
  std::vector<size_t> buttons;
  std::vector<bool> firstChecked;
  // presentConflicts blocks until the dialog closes, so the steps are queued before the call and
  // the results copied out for the checks after it.
  guitest::later([&] {
    FXWindow *dialog = guitest::findModal();
    ASSERT_NE(nullptr, dialog);
    dialog->getApp()->forceRefresh();  // the data targets show their values on update
    for (FF_ConflictWidget *w : conflictWidgets(dialog)) {
      buttons.push_back(radios(w).size());
      firstChecked.push_back(radios(w).front()->getCheck() == TRUE);
    }
    usersteps::ok(dialog);
  });
  EXPECT_TRUE(ffDialogs().presentConflicts(foxtest::app(), "Data Conflicts", "<p>text</p>", list.get()));
  EXPECT_EQ((std::vector<size_t>{3, 1}), buttons);
  EXPECT_EQ((std::vector<bool>{true, true}), firstChecked);
  // No button was clicked, so the dialog itself replaced the initial 0 by 1 in both conflicts.
  EXPECT_EQ((std::vector<int>{1, 1}), selected(list.get()));
}

TEST_F(ConflictHandlerTest, AClickStoresTheChoiceAtOnceAndCancelKeepsIt) {
  be::DbConflictListPtr list = twoConflicts();
  std::vector<int> beforeAnswer;
  guitest::later([&] {
    FXWindow *dialog = guitest::findModal();
    ASSERT_NE(nullptr, dialog);
    // Element 2 is the third button, whose click stores index 3.
    FXRadioButton *third = radios(conflictWidgets(dialog).front())[2];
    guitest::user::click(third, 4, third->getHeight() / 2);
    // Read while the dialog is still open, to tell a write on the click from one made at the
    // answer.
    beforeAnswer = selected(list.get());
    usersteps::cancel(dialog);
  });
  EXPECT_FALSE(ffDialogs().presentConflicts(foxtest::app(), "Data Conflicts", "", list.get()));
  EXPECT_EQ((std::vector<int>{3, 1}), beforeAnswer);
  // Cancel rolls nothing back, so a caller has to go by the returned false and not by the indices.
  EXPECT_EQ((std::vector<int>{3, 1}), selected(list.get()));
}

// Opens the dialog on list without a kept size and hands look the shown dialog and its
// scrolled list; Escape closes it then.
static void openFirstTime(BE_DBCONFLICT_LIST *list, const std::function<void(FXWindow *, FXScrollWindow *)> &look) {
  // An empty group replaces whatever size an earlier run stored, so the dialog has to work out its
  // own.
  velk::DbNodePtr none(VELK_DB_Group_new("config"));
  ASSERT_EQ(0, foxtest::app()->setDialogConfig("FF_ConflictHandler", none.get()));
  guitest::later([&] {
    FXWindow *dialog = guitest::findModal();
    ASSERT_NE(nullptr, dialog);
    // Lets pending work finish before look measures the widgets.
    guitest::flush();
    auto *scroll = guitest::findChild<FXScrollWindow>(dialog);
    ASSERT_NE(nullptr, scroll);
    look(dialog, scroll);
    guitest::user::key(KEY_Escape);
  });
  ffDialogs().presentConflicts(foxtest::app(), "Data Conflicts", "<p>Choose.</p>", list);
}

// Without a kept size the dialog opens tall enough to show every conflict and its choices
// without scrolling.
TEST_F(ConflictHandlerTest, OpensWithEveryChoiceInView) {
  be::DbConflictListPtr list = twoConflicts();
  FXint content = 0, viewport = 0;
  openFirstTime(list.get(), [&](FXWindow *, FXScrollWindow *scroll) {
    content = scroll->getContentHeight();
    viewport = scroll->getViewportHeight();
  });
  // Guards the next check, which a content height of 0 would pass without showing anything.
  EXPECT_GT(content, 0);
  EXPECT_LE(content, viewport);
}

// A long reason wraps at the dialog's width: the list never scrolls sideways and the words
// stand inside the label, which grows in height instead.
TEST_F(ConflictHandlerTest, ALongReasonWrapsInsteadOfWideningTheList) {
  std::string reason = "<p>";
  // Twelve sentences of 73 characters, 876 in all, are far too long for one line of the dialog.
  for (int i = 0; i < 12; i++) reason += "The account Expenses/Office Supplies is used by 3 splits of the journal. ";
  reason += "</p>";
  be::DbConflictListPtr list(BE_DbConflict_List_new());
  BE_DbConflict_List_Add(newConflict(reason.c_str(), {"Move them", "Keep"}), list.get());
  FXint contentWidth = 0, viewportWidth = 0, labelWidth = 0, textWidth = 0, labelHeight = 0, lineHeight = 0;
  openFirstTime(list.get(), [&](FXWindow *dialog, FXScrollWindow *scroll) {
    contentWidth = scroll->getContentWidth();
    viewportWidth = scroll->getViewportWidth();
    auto *label = guitest::findChild<FOX16_HtmlLabel>(conflictWidgets(dialog).front());
    ASSERT_NE(nullptr, label);
    labelWidth = label->getWidth();
    textWidth = label->getHtml()->getWidth();
    labelHeight = label->getHeight();
    lineHeight = dialog->getApp()->getNormalFont()->getFontHeight();
  });
  EXPECT_GT(viewportWidth, 0);
  EXPECT_LE(contentWidth, viewportWidth) << "the list scrolls sideways";
  EXPECT_LE(textWidth, labelWidth) << "the reason is cut";
  EXPECT_GT(labelHeight, 3 * lineHeight) << "the reason stands in one line";
}

// Two rounds over the same list: the first resizes the dialog to 500 x 300 and closes it with Ok,
// the second sets no size and must open with the one kept.
TEST_F(ConflictHandlerTest, KeepsItsSizeAndScrollsManyConflicts) {
  be::DbConflictListPtr list(BE_DbConflict_List_new());
  for (int i = 0; i < 30; i++)
    BE_DbConflict_List_Add(newConflict("<p>A conflict</p>", {"First", "Second"}), list.get());
  FXint firstSize[2] = {0, 0}, secondSize[2] = {0, 0};
  for (FXint *size : {firstSize, secondSize}) {
    // size is a pointer captured by value; comparing it with firstSize tells which round is
    // running.
    guitest::later([&, size] {
      FXTopWindow *dialog = dynamic_cast<FXTopWindow *>(guitest::findModal());
      ASSERT_NE(nullptr, dialog);
      if (size == firstSize) {
        dialog->resize(500, 300);
        // A window manager answers the request when it has handled it.
        guitest::user::waitUntil([dialog] { return dialog->getWidth() == 500 && dialog->getHeight() == 300; });
      }
      guitest::flush();
      size[0] = dialog->getWidth();
      size[1] = dialog->getHeight();
      auto *scroll = guitest::findChild<FXScrollWindow>(dialog);
      ASSERT_NE(nullptr, scroll);
      // Thirty conflicts do not fit in a height of 300, so the list must scroll and not force the
      // dialog to grow.
      EXPECT_GT(scroll->getContentHeight(), scroll->getViewportHeight());
      usersteps::ok(dialog);
    });
    ffDialogs().presentConflicts(foxtest::app(), "Data Conflicts", "<p>Many conflicts.</p>", list.get());
  }
  EXPECT_EQ(500, firstSize[0]);
  EXPECT_EQ(300, firstSize[1]);
  EXPECT_EQ(500, secondSize[0]);
  EXPECT_EQ(300, secondSize[1]);
}
