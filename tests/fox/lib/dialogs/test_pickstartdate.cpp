// The start date dialog: which input dates are offered, which chosen days are accepted, the
// "no date" marker, a refused day bringing the dialog back, and Cancel.
#include <dialogs/ff_pickstartdate.h>

#include <gtest/gtest.h>

#include <velkano/error.h>

#include <app/ff_dialogentries.h>
#include <editors/ff_dateedit.h>

#include "foxtest.h"
#include "user_steps.h"

namespace {

// Exercises the start date dialog in three ways: through its static range checks, through the
// modal run behind ffDialogs().pickStartDate, and through a dialog object that is built but never
// run modally. A modal run returns only when the dialog ends, so each such test queues its user
// steps with guitest::later or guitest::laterWithModal before making the call. The queued steps
// store what they see in locals of the test, which are checked once the call has returned.
class PickStartDateTest : public foxtest::FoxTest {
protected:
  // The cast gives null both when no modal window is up and when the modal window is of another
  // type, so callers assert on the result before using it.
  static FF_PickStartDate *modal() { return dynamic_cast<FF_PickStartDate *>(guitest::findModal()); }
  // Clicks the radio button of the choice as the user does.
  static void choose(FF_PickStartDate *d, int choice) {
    FXRadioButton *b = d->getChoiceButton(choice);
    guitest::user::click(b, 4, b->getHeight() / 2);
  }
};

TEST_F(PickStartDateTest, InputDatesAreOfferedAndChosenDaysAcceptedWithinTheirRanges) {
  // Read once and used for both the table and the check, so a midnight passing during the test
  // cannot make them disagree.
  const FXDate today = FF_DateEdit::currentDate();
  // The two ranges differ at the upper end: a day is shown from 1900/01/01 to 2500/12/30 but
  // accepted only up to today, so tomorrow is shown and still refused.
  const struct Case {
    const char *what;
    FXDate day;
    bool shown, accepted;
  } cases[] = {
      {"no-date marker", FXDate(1800, 1, 1), false, false},
      {"day before 1900", FXDate(1899, 12, 31), false, false},
      {"first day", FXDate(1900, 1, 1), true, true},
      {"today", today, true, true},
      {"tomorrow", today + 1, true, false},
      {"day before the last", FXDate(2500, 12, 30), true, false},
      {"last day", FXDate(2500, 12, 31), false, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.shown, FF_PickStartDate::isShownDate(c.day)) << c.what;
    EXPECT_EQ(c.accepted, FF_PickStartDate::isAcceptedDate(c.day, today)) << c.what;
  }
}

TEST_F(PickStartDateTest, TheMarkerDisablesItsChoiceAndNoDateReturnsTheMarker) {
  // Each flag starts as the opposite of what is expected, so the checks fail if the queued steps
  // never run.
  bool firstEnabled = true, lastEnabled = false, okEnabled = false;
  FXString firstText, lastText;
  guitest::later([&] {
    FF_PickStartDate *d = modal();
    // A failed ASSERT in here returns from the lambda only; the test body goes on after
    // pickStartDate.
    ASSERT_NE(nullptr, d);
    firstEnabled = d->getChoiceButton(FF_PickStartDate::CHOICE_FIRSTPOSSIBLE)->isEnabled();
    lastEnabled = d->getChoiceButton(FF_PickStartDate::CHOICE_LASTUPDATE)->isEnabled();
    firstText = d->getFirstPossibleLabel()->getText();
    lastText = d->getLastUpdateLabel()->getText();
    okEnabled = d->getOkButton()->isEnabled();
    usersteps::ok(d);
  });
  // Starts as a date that is neither of the two passed in, so finding 1800/01/01 at the end shows
  // that Ok wrote it.
  FXDate result(2000, 1, 1);
  ASSERT_TRUE(ffDialogs().pickStartDate(nullptr, "Start Date", FXDate(1800, 1, 1), FXDate(2024, 3, 15), 0, &result));
  EXPECT_FALSE(firstEnabled);
  EXPECT_TRUE(lastEnabled);
  // The disabled choice shows the bare format instead of 1800/01/01, while a real date is written
  // with padded month and day, as in 2024/03/15.
  EXPECT_EQ(FXString("YYYY/MM/DD"), firstText);
  EXPECT_EQ(FXString("2024/03/15"), lastText);
  EXPECT_TRUE(okEnabled);
  EXPECT_EQ(FXDate(1800, 1, 1), result);
}

TEST_F(PickStartDateTest, ADayAfterTodayIsRefusedAndTheDialogComesBack) {
  foxtest::MessageBoxes boxes;
  const FXDate tomorrow = FF_DateEdit::currentDate() + 1;
  int runs = 0;
  bool okWhileFuture = true;
  // Held in a named std::function because the first run has to queue the same steps again for the
  // second showing; it is captured by reference and outlives both runs.
  std::function<void(FF_PickStartDate *)> act = [&](FF_PickStartDate *d) {
    if (++runs == 1) {
      okWhileFuture = d->getOkButton()->isEnabled();
      // not a user's step: Ok is disabled, its command is sent past it to test the refusal behind
      guitest::command(d, FXDialogBox::ID_ACCEPT);  // refused, shown again
      guitest::laterWithModal(act);
      return;
    }
    choose(d, FF_PickStartDate::CHOICE_FIRSTPOSSIBLE);
    usersteps::ok(d);
  };
  guitest::laterWithModal(act);
  FXDate result;
  ASSERT_TRUE(ffDialogs().pickStartDate(nullptr, "Start Date", FXDate(1990, 6, 1), tomorrow,
                                              FF_PickStartDate::CHOICE_LASTUPDATE, &result));
  EXPECT_EQ(2, runs);
  EXPECT_FALSE(okWhileFuture);
  // One box for two runs: the refusal of tomorrow raises it, and accepting 1990/06/01 raises none.
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Error", boxes.boxes()[0].title);
  EXPECT_EQ("Invalid date entered", boxes.boxes()[0].text);
  EXPECT_EQ(FXDate(1990, 6, 1), result);
}

TEST_F(PickStartDateTest, CustomDatesTodayPassesTheDayBefore1900IsRefusedAndCancelKeepsTheResult) {
  const FXDate today = FF_DateEdit::currentDate();
  FF_PickStartDate dialog(foxtest::app()->getRootWindow(), "Start Date");
  dialog.setChoice(FF_PickStartDate::CHOICE_CUSTOM);
  dialog.create();
  // With the custom choice set and its field empty, toGui leaves the field open for typing but
  // keeps Ok disabled, as there is no date to take yet.
  dialog.getDateField()->setText("");
  dialog.toGui();
  EXPECT_TRUE(dialog.getDateField()->isEnabled());
  EXPECT_FALSE(dialog.getOkButton()->isEnabled());
  const struct Case {
    FXDate day;
    int rv;
  } cases[] = {
      {today, 0}, {FXDate(1900, 1, 1), 0}, {FXDate(1899, 12, 31), VELK_ERROR_INVALID}, {today + 1, VELK_ERROR_INVALID}};
  for (const Case &c : cases) {
    dialog.getDateField()->setFxDate(c.day, true);
    EXPECT_EQ(c.rv, dialog.checkInput(true)) << c.day.year();
    EXPECT_EQ(c.rv == 0, dialog.getOkButton()->isEnabled() != 0) << c.day.year();
    // fromGui may write only on success. For 1899/12/31 it returns the error and out is still
    // 2000/02/02; for 1900/01/01 it returns 0 and out is that day.
    FXDate out(2000, 2, 2);
    EXPECT_EQ(c.rv, dialog.fromGui(&out));
    EXPECT_EQ(c.rv == 0 ? c.day : FXDate(2000, 2, 2), out);
  }
  // Text that is no date at all is refused with the same code as a day out of range.
  dialog.getDateField()->setText("no date");
  EXPECT_EQ(VELK_ERROR_INVALID, dialog.checkInput(true));

  guitest::later([] {
    FF_PickStartDate *d = modal();
    ASSERT_NE(nullptr, d);
    choose(d, FF_PickStartDate::CHOICE_NODATE);
    usersteps::cancel(d);
  });
  // The steps click another choice than the preset one before Cancel, so an unchanged 2000/01/01
  // shows that the clicked choice is dropped.
  FXDate result(2000, 1, 1);
  EXPECT_FALSE(ffDialogs().pickStartDate(nullptr, "Start Date", FXDate(1990, 6, 1), FXDate(2020, 1, 1),
                                               FF_PickStartDate::CHOICE_LASTUPDATE, &result));
  EXPECT_EQ(FXDate(2000, 1, 1), result);
}

}  // namespace
