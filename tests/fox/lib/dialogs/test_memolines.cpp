// Memos of several lines in the dialogs that edit a record's memo: the lines are shown in a
// field of several lines, a memo the user did not touch comes back exactly as it was after
// Ok, and a memo typed on keeps its line breaks. Keys and clicks go through the X server.
#include <functional>
#include <string>

#include <fxkeys.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogentries.h>

#include "dialog_records.h"
#include "user_steps.h"

namespace {

constexpr const char *kMemo = "MUELLER\nMiete November";

class MemoLinesTest : public dialogrecords::DialogEntryTest {
protected:
  // Runs the case's entry; an error box it shows is a failure.
  std::string runWithoutBoxes(const struct MemoCase &c);
};

// Each entry runs on a record holding kMemo → the memo the record holds afterwards
// ("<cancelled>" when the entry did not accept).

using usersteps::orText;

// The cases; run gets the book's currency for the job's item.
struct MemoCase {
  const char *entry;
  std::function<std::string(FF_App *, FXWindow *, uint32_t eur)> run;
};

const MemoCase kCases[] = {
    {"editVehicle",
     [](FF_App *app, FXWindow *owner, uint32_t) {
       be::VehiclePtr v = dialogrecords::van();
       BE_Vehicle_SetMemo(v.get(), kMemo);
       const bool ok = ffDialogs().editVehicle(app, owner, "Edit Vehicle", v.get());
       return orText(ok, BE_Vehicle_GetMemo(v.get()));
     }},
    {"editRefueling",
     [](FF_App *app, FXWindow *owner, uint32_t) {
       be::RefuelingPtr r = dialogrecords::refueling();
       BE_Refueling_SetMemo(r.get(), kMemo);
       const bool ok = ffDialogs().editRefueling(app, owner, "Edit Refueling", r.get());
       return orText(ok, BE_Refueling_GetMemo(r.get()));
     }},
    {"editJob",
     [](FF_App *app, FXWindow *owner, uint32_t eur) {
       be::JobPtr job = dialogrecords::job(eur);
       BE_Job_SetMemo(job.get(), kMemo);
       const bool ok = ffDialogs().editJob(app, owner, "Edit Job", job.get(), 0);
       return orText(ok, BE_Job_GetMemo(job.get()));
     }},
};

// The memo field of the dialog: its one text of several lines.
FXText *memoFieldOf(FXWindow *dialog) { return guitest::findChild<FXText>(dialog); }

// The dialog's button that accepts.
FXButton *okButtonOf(FXWindow *dialog) {
  return guitest::findChild<FXButton>(dialog, [](FXButton *b) {
    return b->getSelector() == FXDialogBox::ID_ACCEPT && b->shown();
  });
}

std::string MemoLinesTest::runWithoutBoxes(const MemoCase &c) {
  foxtest::MessageBoxes boxes;
  std::string memo = c.run(foxtest::app(), owner(), eur());
  for (const auto &b : boxes.boxes()) ADD_FAILURE() << b.title << ": " << b.text;
  return memo;
}

// Clicks the dialog's Ok; a dialog that refuses is cancelled, so that the entry returns.
void clickOk(FXWindow *dialog) {
  FXButton *ok = okButtonOf(dialog);
  ASSERT_NE(nullptr, ok);
  guitest::user::click(ok);
  if (dialog->shown()) {
    ADD_FAILURE() << "Ok was refused";
    usersteps::cancel(dialog);
  }
}

// Opens each dialog, types into a one-line field (not the memo) and clicks Ok: the memo comes
// back as it was, its line break included.
TEST_F(MemoLinesTest, AnUntouchedMemoSurvivesOk) {
  for (const MemoCase &c : kCases) {
    SCOPED_TRACE(c.entry);
    std::string shown;
    guitest::later([&] {
      auto *d = guitest::user::waitForModal<FF_Dialog>();
      ASSERT_NE(nullptr, d);
      FXText *memo = memoFieldOf(d);
      ASSERT_NE(nullptr, memo);
      shown = memo->getText().text();
      FXTextField *other = guitest::findChild<FXTextField>(d, [](FXTextField *f) { return f->shown() && f->isEditable(); });
      ASSERT_NE(nullptr, other);
      guitest::user::click(other);
      guitest::user::key(KEY_End);
      guitest::user::type("x");
      guitest::user::key(KEY_BackSpace);
      clickOk(d);
    });
    EXPECT_EQ(kMemo, runWithoutBoxes(c));
    EXPECT_EQ(kMemo, shown);
  }
}

// Typing at the end of the memo keeps the line break before it.
TEST_F(MemoLinesTest, TypingOnAMemoKeepsItsLines) {
  for (const MemoCase &c : kCases) {
    SCOPED_TRACE(c.entry);
    guitest::later([&] {
      auto *d = guitest::user::waitForModal<FF_Dialog>();
      ASSERT_NE(nullptr, d);
      FXText *memo = memoFieldOf(d);
      ASSERT_NE(nullptr, memo);
      guitest::user::click(memo);
      guitest::user::key(KEY_End, CONTROLMASK);
      guitest::user::type(" 2026");
      clickOk(d);
    });
    EXPECT_EQ(std::string(kMemo).append(" 2026"), runWithoutBoxes(c));
  }
}

}  // namespace
