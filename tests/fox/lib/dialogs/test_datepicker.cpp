// The calendar dialog: days from 1900-01-01 to 2500-12-31 are accepted, the day clicked is
// returned on Ok, Cancel keeps the caller's date, and Ok on a day outside the range says so
// and keeps the dialog open.
#include <gtest/gtest.h>

#include <app/ff_dialogentries.h>
#include <editors/ff_datepicker.h>
#include <velkano/error.h>
#include <widgora/datepicker.h>

#include "window_fixture.h"
#include "user_steps.h"

namespace {

class DatePickerTest : public foxtest::OwnerWindowTest<foxtest::FoxTest> {
protected:
  DatePickerTest() : OwnerWindowTest("owner", 100, 100) {}
};

// Clicks the calendar's cell of day (shown in the month on display).
void clickDay(FF_DatePicker *dialog, const FXDate &day) {
  FXXDatePicker *calendar = dialog->getCalendar();
  // The calendar has 42 cells, six weeks of seven days. Comparing whole dates and not day numbers
  // keeps a day of a neighbouring month from being taken for the wanted one.
  for (FXint cell = 0; cell < 42; cell++)
    if (calendar->dateOfCell(cell) == day) {
      FXButton *button = calendar->getDayButton(cell);
      guitest::user::click(button);
      return;
    }
  // A non-fatal failure: the steps after it still run, so the dialog gets its closing click and
  // the modal loop ends.
  ADD_FAILURE() << "day not shown";
}

TEST_F(DatePickerTest, AcceptsTheDaysFrom1900To2500Only) {
  FF_DatePicker dialog(window_, "Date Picker");
  dialog.create();
  // Both ends of the range and the days just outside them, plus a leap day.
  const struct {
    FXDate day;
    bool accepted;
  } cases[] = {{FXDate(1900, 1, 1), true},    {FXDate(2500, 12, 31), true}, {FXDate(2024, 2, 29), true},
               {FXDate(1899, 12, 31), false}, {FXDate(2501, 1, 1), false}};
  for (const auto &c : cases) {
    // setDate takes a day outside the range as well; the refusal comes from checkInput and
    // fromGui.
    dialog.setDate(c.day);
    EXPECT_EQ(c.accepted ? 0 : VELK_ERROR_BAD_DATA, dialog.checkInput(true)) << c.day.year();
    // A date unlike any of the cases, so an output written despite the error would show up.
    FXDate out(2000, 1, 1);
    EXPECT_EQ(c.accepted ? 0 : VELK_ERROR_BAD_DATA, dialog.fromGui(&out)) << c.day.year();
    EXPECT_EQ(c.accepted ? c.day : FXDate(2000, 1, 1), out) << c.day.year();
  }
}

TEST_F(DatePickerTest, OkReturnsTheClickedDayAndCancelKeepsTheDate) {
  FXDate date(2024, 2, 10);
  FXDate shown;
  guitest::later([&] {
    auto *dialog = dynamic_cast<FF_DatePicker *>(guitest::findModal());
    ASSERT_NE(nullptr, dialog);
    shown = dialog->getCalendar()->getSelectedDate();
    clickDay(dialog, FXDate(2024, 2, 20));
    usersteps::ok(dialog);
  });
  EXPECT_TRUE(ffDialogs().pickDate(window_, "Date Picker", &date));
  EXPECT_EQ(FXDate(2024, 2, 10), shown);
  EXPECT_EQ(FXDate(2024, 2, 20), date);

  guitest::later([&] {
    auto *dialog = dynamic_cast<FF_DatePicker *>(guitest::findModal());
    ASSERT_NE(nullptr, dialog);
    clickDay(dialog, FXDate(2024, 2, 1));
    usersteps::cancel(dialog);
  });
  EXPECT_FALSE(ffDialogs().pickDate(window_, "Date Picker", &date));
  // Still the 20th from the first run: the click on the 1st stayed inside the cancelled dialog.
  EXPECT_EQ(FXDate(2024, 2, 20), date);
}

TEST_F(DatePickerTest, OkOnADayOutsideTheRangeSaysSoAndKeepsTheDialogOpen) {
  FXDate date(1899, 12, 31);
  foxtest::MessageBoxes boxes;
  bool stillOpen = false;
  guitest::later([&] {
    auto *dialog = dynamic_cast<FF_DatePicker *>(guitest::findModal());
    ASSERT_NE(nullptr, dialog);
    usersteps::ok(dialog);
    stillOpen = guitest::findModal() == dialog && dialog->shown();
    // The six weeks shown for December 1899 run on into January, so this day can be clicked
    // without changing the month.
    clickDay(dialog, FXDate(1900, 1, 1));
    usersteps::ok(dialog);
  });
  EXPECT_TRUE(ffDialogs().pickDate(window_, "Date Picker", &date));
  EXPECT_TRUE(stillOpen);
  // One box for the refused Ok; the second Ok passes the check and adds none.
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Input Error", boxes.boxes()[0].title);
  EXPECT_EQ("Invalid date selected", boxes.boxes()[0].text);
  EXPECT_EQ(FXDate(1900, 1, 1), date);
}

}  // namespace
