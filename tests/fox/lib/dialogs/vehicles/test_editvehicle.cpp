// The vehicle dialog on a book: a new vehicle, the fuel capacity's unit rule, the build year
// and buy date read as typed, values shown with all their decimals, and the group picked.
#include <gtest/gtest.h>

#include <string>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_group.h>
#include <strovia/value.h>
#include <velkano/date.h>

#include <app/ff_dialogentries.h>
#include <dialogs/vehicles/ff_editvehicle.h>
#include <editors/ff_dateedit.h>
#include <views/ff_grouptree.h>

#include "../user_steps.h"
#include "window_fixture.h"

namespace {

// Runs the vehicle dialog with scripted user steps on a BE_VEHICLE and checks what the dialog
// leaves in that vehicle or in the book. Each test prepares a vehicle and hands it to run() with a
// step function, which sees the open dialog, fills fields and ends it by ok or cancel. Texts to be
// checked are copied into locals inside that function, and the comparisons follow once run() has
// returned. The book belongs to the fixture, so groups and vehicles a test needs are stored there
// before the dialog opens.
class EditVehicleTest : public foxtest::OwnerWindowTest<> {
protected:
  EditVehicleTest() : OwnerWindowTest("vehicle", 400, 300, foxtest::OWNER_WITH_BOOK) {}
  uint32_t addGroup(const char *name) { return storeGroup(BE_BOOK_TABLE_TYPE_VEHICLEGROUP, name); }
  // Runs the dialog on v; act fills it and ends it.
  bool run(BE_VEHICLE *v, const std::function<void(FF_EditVehicle *)> &act) {
    // Must come before editVehicle(), which returns only when the dialog has ended; scheduled
    // after it, act would find no dialog to work on.
    guitest::laterWithModal<FF_EditVehicle>(act);
    return ffDialogs().editVehicle(foxtest::app(), window_, "Add Vehicle", v);
  }
  static std::string text(const STV_VALUE *v) { return foxtest::valueText(v); }
  // The caller owns the vehicle returned and holds it in a be::VehiclePtr. v starts as NULL, so a
  // read that sets nothing does not hand on a stray pointer.
  BE_VEHICLE *readVehicle(uint32_t id) {
    BE_VEHICLE *v = nullptr;
    EXPECT_EQ(0, BE_Book_ReadVehicle(book_.get(), BE_BOOK_TABLE_TYPE_VEHICLE, id, &v));
    return v;
  }
};

TEST_F(EditVehicleTest, ANewVehicleOpensWithTodayAndLitresAndStoresWhatWasTyped) {
  const uint32_t group = addGroup("Cars");
  be::VehiclePtr v(BE_Vehicle_new());
  // Unit code 1 is "L". The vehicle has no capacity yet, so the field opens as "0.00 L", which
  // also satisfies the unit rule when OK is pressed without touching it.
  BE_Vehicle_SetFuelCapacityUnits(v.get(), 1);
  BE_Vehicle_SetGroupId(v.get(), group);
  std::string capacityShown, yearShown;
  FXDate dateShown;
  EXPECT_TRUE(run(v.get(), [&](FF_EditVehicle *d) {
    capacityShown = d->getFuelCapacityField()->getText().text();
    yearShown = d->getBuildYearField()->getText().text();
    d->getBuyDateField()->getFxDate(dateShown);
    // Blanks at both ends and a run of three inside: the stored name loses the outer ones and
    // keeps one between the words.
    d->getNameField()->setText("  Family   car ");
    usersteps::ok(d);
  }));
  EXPECT_EQ("0.00 L", capacityShown);
  EXPECT_EQ("", yearShown);  // no build year yet: an empty field, not "0"
  EXPECT_EQ(FF_DateEdit::currentDate(), dateShown);
  EXPECT_STREQ("Family car", BE_Vehicle_GetName(v.get()));
  EXPECT_EQ(nullptr, BE_Vehicle_GetMake(v.get()));
  // The untouched "0.00 L" is read back on OK, so the vehicle now holds the value 0.
  EXPECT_EQ("0", text(BE_Vehicle_GetFuelCapacity(v.get())));
  EXPECT_EQ(1, BE_Vehicle_GetFuelCapacityUnits(v.get()));
  EXPECT_EQ(group, BE_Vehicle_GetGroupId(v.get()));
  ASSERT_NE(nullptr, BE_Vehicle_GetBuyDate(v.get()));
}

TEST_F(EditVehicleTest, TheFuelCapacityNeedsAKnownUnit) {
  // stored and units are compared for accepted rows only; in the refused rows they are fillers.
  struct Case {
    const char *typed;
    bool accepted;
    const char *stored;
    int units;
  } cases[] = {{"50", false, "", 0},    {"13,5 gal", false, "", 0},   {"1.234,5 L", false, "", 0},
               {"50 L", true, "50", 1}, {"12,5 km", true, "12.5", 9}, {"", true, "(none)", 0}};
  for (const Case &c : cases) {
    foxtest::MessageBoxes boxes;
    be::VehiclePtr v(BE_Vehicle_new());
    bool stillOpen = false;
    const bool ok = run(v.get(), [&](FF_EditVehicle *d) {
      d->getFuelCapacityField()->setText(c.typed);
      usersteps::ok(d);
      // An accepted dialog has already ended. A refused one is still open and has to be cancelled,
      // or run() would not return; shown() is read before that.
      if (c.accepted) return;
      stillOpen = d->shown();
      usersteps::cancel(d);
    });
    EXPECT_EQ(c.accepted, ok) << c.typed;
    EXPECT_EQ(!c.accepted, stillOpen) << c.typed;
    EXPECT_EQ(!c.accepted, boxes.any("Bad Fuel Capacity")) << c.typed;
    if (c.accepted) {
      EXPECT_EQ(c.stored, text(BE_Vehicle_GetFuelCapacity(v.get()))) << c.typed;
      EXPECT_EQ(c.units, BE_Vehicle_GetFuelCapacityUnits(v.get())) << c.typed;
    }
  }
}

// The build year is stored as typed or refused with a message: a text that is not a whole
// number never becomes a year; an emptied field stores none.
TEST_F(EditVehicleTest, BuildYearIsAWholeNumberOrRefusedAndEmptyStoresNone) {
  // year is what the book holds afterwards: the typed number, 0 for an emptied field, or the
  // earlier 1999 where the text is refused.
  struct Case {
    const char *typed;
    bool accepted;
    int year;
  } cases[] = {{"2004", true, 2004},   {"20x1", false, 1999}, {"2004x", false, 1999},
               {"x2004", false, 1999}, {"", true, 0},         {" 1987 ", true, 1987}};
  for (const Case &c : cases) {
    foxtest::MessageBoxes boxes;
    brindortest::LogCapture log;
    be::VehiclePtr v(BE_Vehicle_new());
    // With a unit set, the untouched capacity field passes its own check, so the build year alone
    // decides whether the dialog accepts.
    BE_Vehicle_SetFuelCapacityUnits(v.get(), 1);
    BE_Vehicle_SetBuildYear(v.get(), 1999);
    ASSERT_EQ(0, BE_Book_AddVehicle(book_.get(), BE_BOOK_TABLE_TYPE_VEHICLE, v.get(), 1));
    bool stillOpen = false;
    const bool ok = run(v.get(), [&](FF_EditVehicle *d) {
      usersteps::retype(d->getBuildYearField(), c.typed);
      guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_ACCEPT));
      if (c.accepted) return;
      stillOpen = d->shown();
      usersteps::cancel(d);
    });
    EXPECT_EQ(c.accepted, ok) << c.typed;
    EXPECT_EQ(!c.accepted, stillOpen) << c.typed;
    EXPECT_EQ(!c.accepted, boxes.any("Input Error")) << c.typed;
    // The log reads the words, never the translation key's context.
    EXPECT_EQ(c.accepted ? 0 : 1,
              log.count(VELK_LoggerLevel_Notice, "Input check: The build year must be a number"))
        << c.typed;
    EXPECT_EQ(0, log.count(VELK_LoggerLevel_Notice, "FF_EditVehicle|"));
    // Only an accepted vehicle is written back. After "20x1" the book still has the record added
    // above, and the read below gives 1999.
    if (ok) ASSERT_EQ(0, BE_Book_WriteVehicle(book_.get(), BE_BOOK_TABLE_TYPE_VEHICLE, v.get(), 1));
    be::VehiclePtr read(readVehicle(BE_Vehicle_GetId(v.get())));
    EXPECT_EQ(c.year, BE_Vehicle_GetBuildYear(read.get())) << c.typed;
  }
}

TEST_F(EditVehicleTest, AStoredVehicleWithoutBuyDateKeepsNoneAndItsDecimals) {
  be::VehiclePtr v(BE_Vehicle_new());
  BE_Vehicle_SetName(v.get(), "Van");
  stv::ValuePtr capacity(STV_Value_fromString("123.456"));
  BE_Vehicle_SetFuelCapacity(v.get(), capacity.get());
  BE_Vehicle_SetFuelCapacityUnits(v.get(), 1);
  // Stored before the dialog opens: a vehicle not yet in the book starts with today's date, while
  // this one must show an empty date field and still have no date after OK.
  ASSERT_EQ(0, BE_Book_AddVehicle(book_.get(), BE_BOOK_TABLE_TYPE_VEHICLE, v.get(), 1));
  std::string dateShown, capacityShown;
  EXPECT_TRUE(run(v.get(), [&](FF_EditVehicle *d) {
    dateShown = d->getBuyDateField()->getText().text();
    capacityShown = d->getFuelCapacityField()->getText().text();
    usersteps::ok(d);
  }));
  EXPECT_EQ("", dateShown);
  // Three decimals matter here: a field showing "123.46 L" would make a plain OK change the stored
  // capacity.
  EXPECT_EQ("123.456 L", capacityShown);
  EXPECT_EQ(nullptr, BE_Vehicle_GetBuyDate(v.get()));
  EXPECT_EQ("123.456", text(BE_Vehicle_GetFuelCapacity(v.get())));

  // An unreadable date keeps the stored one.
  velk::DatePtr bought(VELK_Date_fromGregorian(2020, 5, 17));
  BE_Vehicle_SetBuyDate(v.get(), bought.get());
  // Unlike a bad build year, a bad date does not keep the dialog open: OK is accepted.
  EXPECT_TRUE(run(v.get(), [&](FF_EditVehicle *d) {
    d->getBuyDateField()->setText("no date");
    usersteps::ok(d);
  }));
  ASSERT_NE(nullptr, BE_Vehicle_GetBuyDate(v.get()));
  EXPECT_EQ(0, VELK_Date_Compare(bought.get(), BE_Vehicle_GetBuyDate(v.get())));
}

TEST_F(EditVehicleTest, AMissingGroupSelectsNoneAndCancelChangesNothing) {
  be::VehiclePtr v(BE_Vehicle_new());
  // No group is stored in this test, so id 77 refers to nothing in the book.
  BE_Vehicle_SetGroupId(v.get(), 77);
  BE_Vehicle_SetFuelCapacityUnits(v.get(), 1);
  BE_Vehicle_SetName(v.get(), "Bike");
  EXPECT_FALSE(run(v.get(), [&](FF_EditVehicle *d) {
    d->getNameField()->setText("Changed");
    usersteps::cancel(d);
  }));
  EXPECT_STREQ("Bike", BE_Vehicle_GetName(v.get()));
  EXPECT_EQ(77u, BE_Vehicle_GetGroupId(v.get()));
  // The same vehicle again, still with group 77 after the cancel. The dialog can select no group
  // for it, so OK writes 0 in place of the dangling id.
  EXPECT_TRUE(run(v.get(), [&](FF_EditVehicle *d) { usersteps::ok(d); }));
  EXPECT_EQ(0u, BE_Vehicle_GetGroupId(v.get()));
}

}  // namespace
