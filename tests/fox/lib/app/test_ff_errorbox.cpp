// The "Database Error" box says in words what went wrong; the code follows at the end, for
// support, instead of standing alone in brackets.
#include <gtest/gtest.h>

#include <string>

#include <velkano/error.h>

#include <app/ff_errorbox.h>

#include "foxtest.h"

namespace {

using ErrorBoxTest = foxtest::FoxTest;

TEST_F(ErrorBoxTest, DatabaseErrorsSayTheirCodeInWords) {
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
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.step);
    EXPECT_EQ(std::string(c.text), ffStepErrorText(c.step, c.code).text());
  }
}

TEST_F(ErrorBoxTest, TheBoxShowsTheWords) {
  foxtest::MessageBoxes boxes;
  FF_ShowDatabaseError(foxtest::app(), nullptr, "Unable to add group (%d)", VELK_ERROR_BAD_DATA);
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Database Error", boxes.boxes()[0].title);
  EXPECT_EQ("Unable to add group: the data is not in the expected form (error -101).", boxes.boxes()[0].text);
}

}  // namespace
