// The error boxes of the GUI: the "Database Error" box of a failed step of the book (with the
// code in words, with more values than the code, without a step text), the refusal of input
// and a notice that is no error.
#include <app/ff_errorbox.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <velkano/error.h>
#include <velkano/error_reason.h>

#include "window_fixture.h"

namespace {

// Supplies window_, a hidden owner window of 200 by 100. Tests that pass nullptr as owner check
// that a box can be shown without one.
class ErrorBoxTest : public foxtest::OwnerWindowTest<foxtest::FoxTest> {
protected:
  ErrorBoxTest() : OwnerWindowTest("errors", 200, 100, foxtest::OWNER_HIDDEN) {}
};

// Each row wraps its call in a function because the number and types of the format values differ
// from row to row, so one loop can check them all.
TEST_F(ErrorBoxTest, ADatabaseErrorFillsTheStepWithItsValuesInOrder) {
  struct Case {
    std::function<void()> show;
    const char *text;
  };
  // With the code as the sole value, the words for it replace "(%d)"; with 42 before the code, the
  // step is filled as it stands and no words are added. A step without a placeholder is shown
  // unchanged, and a null step gives the general sentence with the code -3.
  const Case cases[] = {
      {[&] { FF_ShowDatabaseError(foxtest::app(), window_, "Unable to write account (%d)", -5); },
       "Unable to write account: an entry of that kind is there already (error -5)."},
      {[&] {
         // The literal is 42ul so that its type matches %lu; the code comes last, after the values
         // of the step.
         FF_ShowDatabaseError(foxtest::app(), window_, "Error reading bank account %lu from database (%d)", 42ul, -51);
       },
       "Error reading bank account 42 from database (-51)"},
      {[&] { FF_ShowDatabaseError(foxtest::app(), window_, "The XML file must lie outside the book's folder."); },
       "The XML file must lie outside the book's folder."},
      {[&] { FF_ShowDatabaseError(foxtest::app(), nullptr, nullptr, -3); },
       "An unexpected error occurred (error -3)."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // Made anew for each row and before the call, so the count of one box belongs to this row
    // alone.
    foxtest::MessageBoxes boxes;
    c.show();
    // Asserted rather than expected, because the next lines read boxes()[0], which must not be
    // touched when no box came.
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("Database Error", boxes.boxes()[0].title);
    EXPECT_EQ(c.text, boxes.boxes()[0].text);
  }
}

TEST_F(ErrorBoxTest, RefusedInputIsShownUnlessQuietAndGivesTheCode) {
  // window_ owns the field as its parent and deletes it, so the test does not. The field needs its
  // own create() because it is added to a window that exists already.
  auto *field = new FXTextField(window_, 10);
  field->create();
  {
    // The block ends this collector before the second one starts, so the quiet call and the loud
    // call are counted apart.
    foxtest::MessageBoxes boxes;
    // Quiet suppresses the box but not the result: the caller still gets the code it passed in.
    EXPECT_EQ(VELK_ERROR_NO_DATA, FF_RefuseInput(true, window_, field, "Missing name", VELK_ERROR_NO_DATA));
    EXPECT_TRUE(boxes.boxes().empty());
  }
  foxtest::MessageBoxes boxes;
  EXPECT_EQ(VELK_ERROR_BAD_DATA, FF_RefuseInput(false, window_, field, "Bad amount input", VELK_ERROR_BAD_DATA));
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Input Error", boxes.boxes()[0].title);
  EXPECT_EQ("Bad amount input", boxes.boxes()[0].text);
  // The refusal also moves the focus to the field at fault, so the user can correct it at once.
  EXPECT_EQ(field, window_->getFocus());
}

TEST_F(ErrorBoxTest, DatabaseErrorsSayTheirCodeInWords) {
  // The placeholder is cut off in each of its spellings, " (%d)", " (error: %d)", ": %d" and "
  // (%d).", before the words follow. An unknown code such as -9999 gets a general phrase. The last
  // step gives its own reason after a colon, so -51 adds its number there but not the words it
  // adds in the third row.
  const struct {
    const char *step;
    int code;
    const char *text;
  } cases[] = {
      {"Unable to add bank account (%d)", VELK_ERROR_BAD_DATA,
       "Unable to add bank account: the data is not in the expected form (error -101)."},
      {"The edit session could not be closed (error: %d)", VELK_ERROR_IO,
       "The edit session could not be closed: a file could not be read or written (error -103)."},
      {"Unable to open database: %d", VELK_ERROR_NOT_FOUND,
       "Unable to open database: what it needs was not found; it may have been deleted meanwhile (error -51)."},
      {"Could not store job (%d).", VELK_ERROR_FOUND,
       "Could not store job: an entry of that kind is there already (error -5)."},
      {"Unable to write partner (%d)", -9999, "Unable to write partner: an unexpected error occurred (error -9999)."},
      {"Unable to write partner (%d)", STV_ERROR_CHANGED,
       "Unable to write partner: another program or window changed the record meanwhile (error -70)."},
      {"Unable to open the database: there is no book at this place (error %d).", VELK_ERROR_NOT_FOUND,
       "Unable to open the database: there is no book at this place (error -51)."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.step);
    // Wrapped in std::string because EXPECT_EQ on two char pointers would compare addresses, not
    // text.
    EXPECT_EQ(std::string(c.text), ffStepErrorText(c.step, c.code).text());
  }
}

// The engine's reason of a failure stands below the step in place of the code's general words,
// in lines a small screen shows; it is taken once, so a later failure gets its own words.
TEST_F(ErrorBoxTest, TheEnginesReasonReplacesTheGeneralWordsOnce) {
  VELK_Error_SetReasonf(
      "The split of 99.00 USD cannot be booked on the account \"Assets/Giro\", which is kept in EUR. "
      "Give the amount in EUR, or choose an account kept in USD.");
  // Copied into a std::string at once, since the returned string is a temporary and its text()
  // pointer ends with this statement.
  const std::string text = ffStepErrorText("Unable to store (%d)", VELK_ERROR_INVALID).text();
  // The first line of the reason has 78 characters; the next word, "kept", would bring it to 83,
  // so it moves down. The reason keeps its own full stop and the code follows it in brackets.
  EXPECT_EQ(
      "Unable to store:\nThe split of 99.00 USD cannot be booked on the account \"Assets/Giro\", which is\n"
      "kept in EUR. Give the amount in EUR, or choose an account kept in USD. (error -6)",
      text);
  // The same step and code as above now give the general words, which proves that the first call
  // used up the reason.
  EXPECT_EQ("Unable to store: the request was not valid (error -6).",
            std::string(ffStepErrorText("Unable to store (%d)", VELK_ERROR_INVALID).text()));
}

TEST_F(ErrorBoxTest, TheBoxShowsTheWords) {
  foxtest::MessageBoxes boxes;
  FF_ShowDatabaseError(foxtest::app(), nullptr, "Unable to add group (%d)", VELK_ERROR_BAD_DATA);
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Database Error", boxes.boxes()[0].title);
  EXPECT_EQ("Unable to add group: the data is not in the expected form (error -101).", boxes.boxes()[0].text);
}

TEST_F(ErrorBoxTest, ANoticeShowsItsTitleAndTextOnTheOwnerOrTheApplication) {
  // Both elements are cast to FXWindow * because the braced list needs one common type, which a
  // derived pointer and a bare nullptr do not give.
  for (FXWindow *owner : {static_cast<FXWindow *>(window_), static_cast<FXWindow *>(nullptr)}) {
    SCOPED_TRACE(owner ? "owner" : "application");
    foxtest::MessageBoxes boxes;
    FF_ShowInformation(foxtest::app(), owner, "Nothing New", "Nothing new was imported.");
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("Nothing New", boxes.boxes()[0].title);
    EXPECT_EQ("Nothing new was imported.", boxes.boxes()[0].text);
  }
}

}  // namespace
