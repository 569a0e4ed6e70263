// Memos of several lines in the dialogs that edit a record's memo: the lines are shown in a
// field of several lines, a memo the user did not touch comes back exactly as it was after
// Ok, and a memo typed on keeps its line breaks. Keys and clicks go through the X server.
#include <functional>
#include <string>

#include <fxkeys.h>

#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_refueling.h>
#include <engine/lib/book/be_vehicle.h>
#include <velkano/date.h>
#include <velkano/holders.h>

#include <dialogs/ff_dialog.h>
#include <dialogs/ff_dialogentries.h>

#include "foxbook.h"

namespace {

constexpr const char *kMemo = "MUELLER\nMiete November";

// The fixture book's currency, for the job's item.
uint32_t eurId = 0;

class MemoLinesTest : public foxtest::BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    openBook();
    eurId = addCurrency("EUR");
    window_ = guitest::newWindow("owner", 300, 200);
    guitest::showWindow(window_);
  }
  void TearDown() override {
    delete window_;
    BookTest::TearDown();
  }
  FXMainWindow *window_ = nullptr;
};

// A dialog entry run on a record holding kMemo → the memo the record holds afterwards
// ("<cancelled>" when the entry did not accept).
struct Case {
  const char *entry;
  std::function<std::string(FF_App *, FXWindow *)> run;
};

std::string orText(bool ok, const char *memo) { return !ok ? "<cancelled>" : memo ? memo : "<null>"; }

velk::DatePtr date(const char *yyyymmdd) { return velk::DatePtr(VELK_Date_fromString(yyyymmdd)); }

const Case kCases[] = {
    {"editVehicle",
     [](FF_App *app, FXWindow *owner) {
       be::VehiclePtr v(BE_Vehicle_new());
       BE_Vehicle_SetName(v.get(), "Van");
       BE_Vehicle_SetFuelCapacity(v.get(), brindortest::value("50").get());
       BE_Vehicle_SetFuelCapacityUnits(v.get(), 1);
       BE_Vehicle_SetMemo(v.get(), kMemo);
       const bool ok = ffDialogs().editVehicle(app, owner, "Edit Vehicle", v.get());
       return orText(ok, BE_Vehicle_GetMemo(v.get()));
     }},
    {"editRefueling",
     [](FF_App *app, FXWindow *owner) {
       be::RefuelingPtr r(BE_Refueling_new());
       BE_Refueling_SetDate(r.get(), date("20240301").get());
       BE_Refueling_SetMileage(r.get(), brindortest::value("12345").get());
       BE_Refueling_SetFuelType(r.get(), 0);
       BE_Refueling_SetMemo(r.get(), kMemo);
       const bool ok = ffDialogs().editRefueling(app, owner, "Edit Refueling", r.get());
       return orText(ok, BE_Refueling_GetMemo(r.get()));
     }},
    {"editJob",
     [](FF_App *app, FXWindow *owner) {
       be::JobPtr job(BE_Job_new());
       BE_Job_SetCode(job.get(), "R-1");
       BE_Job_SetEnterDate(job.get(), date("20261110").get());
       BE_Job_SetDueDate(job.get(), date("20261124").get());
       BE_Job_SetMemo(job.get(), kMemo);
       BE_Job_SetItems(job.get(), BE_Item_List_new());
       BE_ITEM *item = BE_Item_new();
       BE_Item_SetMemo(item, "Rent");
       BE_Item_SetCommodityId(item, eurId);
       BE_Item_SetSellPriceValue(item, brindortest::value("750").get());
       BE_Item_SetBuyPriceValue(item, brindortest::value("750").get());
       BE_Item_List_Add(item, BE_Job_GetItems(job.get()));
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

// Opens each dialog, types into a one-line field (not the memo) and clicks Ok: the memo comes
// back as it was, its line break included.
TEST_F(MemoLinesTest, AnUntouchedMemoSurvivesOk) {
  for (const Case &c : kCases) {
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
      FXButton *ok = okButtonOf(d);
      ASSERT_NE(nullptr, ok);
      guitest::user::click(ok);
      if (d->shown()) {
        ADD_FAILURE() << "Ok was refused";
        d->handle(d, FXSEL(SEL_COMMAND, FXDialogBox::ID_CANCEL), nullptr);
      }
    });
    foxtest::MessageBoxes boxes;
    EXPECT_EQ(kMemo, c.run(foxtest::app(), window_));
    EXPECT_EQ(kMemo, shown);
    for (const auto &b : boxes.boxes()) ADD_FAILURE() << b.title << ": " << b.text;
  }
}

// Typing at the end of the memo keeps the line break before it.
TEST_F(MemoLinesTest, TypingOnAMemoKeepsItsLines) {
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.entry);
    guitest::later([&] {
      auto *d = guitest::user::waitForModal<FF_Dialog>();
      ASSERT_NE(nullptr, d);
      FXText *memo = memoFieldOf(d);
      ASSERT_NE(nullptr, memo);
      guitest::user::click(memo);
      guitest::user::key(KEY_End, CONTROLMASK);
      guitest::user::type(" 2026");
      FXButton *ok = okButtonOf(d);
      ASSERT_NE(nullptr, ok);
      guitest::user::click(ok);
      if (d->shown()) {
        ADD_FAILURE() << "Ok was refused";
        d->handle(d, FXSEL(SEL_COMMAND, FXDialogBox::ID_CANCEL), nullptr);
      }
    });
    foxtest::MessageBoxes boxes;
    EXPECT_EQ(std::string(kMemo) + " 2026", c.run(foxtest::app(), window_));
    for (const auto &b : boxes.boxes()) ADD_FAILURE() << b.title << ": " << b.text;
  }
}

}  // namespace
