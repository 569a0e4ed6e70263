// The refueling dialog on a book: fuel types by meaning both ways, the entry loop that
// stores and broadcasts each pass, prices in the book's currencies, unit words the engine
// knows, and values shown with all their decimals.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <app/ff_dialogentries.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <modules/ff_modulemanager.h>
#include <strovia/value.h>
#include <velkano/date.h>

#include <dialogs/vehicles/ff_editrefueling.h>
#include <editors/ff_dateedit.h>

#include "../user_steps.h"
#include "entryloop_fixture.h"

namespace {

// Codes 0 to 6 sit at entry code + 2, so code 5 is entry 7. After that the rule breaks: 8 and 9
// are entries 9 and 10, and 7 comes last as entry 11. Code -1 has entry 1 of its own, yet
// fuelTypeOfEntry also answers -1 for entry 0, so the code alone does not tell whether something
// was chosen.
TEST(RefuelingFuelTypes, EntriesAndCodesMapByMeaningBothWays) {
  struct Case {
    int entry;
    int code;
  } cases[] = {{1, -1}, {2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 5}, {8, 6}, {9, 8}, {10, 9}, {11, 7}};
  for (const Case &c : cases) {
    EXPECT_EQ(c.code, FF_EditRefueling::fuelTypeOfEntry(c.entry)) << c.entry;
    EXPECT_EQ(c.entry, FF_EditRefueling::entryOfFuelType(c.code)) << c.code;
  }
  EXPECT_EQ(-1, FF_EditRefueling::fuelTypeOfEntry(0));   // "--select--" is never stored
  EXPECT_EQ(-1, FF_EditRefueling::entryOfFuelType(10));  // no entry stands for it
}

// Adds a currency to the opened book, so that prices typed with "EUR" can be matched to its id.
// The tests then compare the records read back from the book with the texts typed into the dialog.
class EditRefuelingTest : public foxtest::EntryLoopTest {
protected:
  void SetUp() override {
    EntryLoopTest::SetUp();
    openBook();
    eur_ = addCurrency("EUR");
    setUpWindow("refueling");
  }
  // Reads the table anew at each call, so the checks see the book's records and not the dialog's
  // or the template's.
  be::RefuelingListPtr stored() {
    be::RefuelingListPtr list(BE_Refueling_List_new());
    BE_Book_ReadRefuelingList(book_.get(), BE_BOOK_TABLE_TYPE_REFUELING, list.get());
    return list;
  }
  // Sets the texts directly, without key strokes, and leaves fuel type and check box as the dialog
  // shows them. An empty amount or price means that none is given; an empty mileage is refused.
  static void fill(FF_EditRefueling *d, const char *mileage, const char *amount, const char *price) {
    d->getDateField()->setFxDate(FXDate(2024, 3, 1));
    d->getMileageField()->setText(mileage);
    d->getFuelAmountField()->setText(amount);
    d->getFuelPriceField()->setText(price);
  }
  // fuelType is the stored code and not the entry of the list: 5 is shown by entry 7, 8 by entry
  // 9. The vehicle id 3 has to turn up in each stored refueling.
  be::RefuelingPtr templateFor(int fuelType) {
    be::RefuelingPtr r(BE_Refueling_new());
    BE_Refueling_SetVehicleId(r.get(), 3);
    BE_Refueling_SetFuelType(r.get(), fuelType);
    return r;
  }

  FXMainWindow *window_ = nullptr;
  std::vector<std::string> events_;
  // Id of the currency added in SetUp, expected as the commodity of prices typed in EUR.
  uint32_t eur_ = 0;
};

// Each pass queues the actions of the next one from inside its own, following the order in which
// the loop opens its dialogs. Another stores and goes on, Ok stores and ends the loop with true.
TEST_F(EditRefuelingTest, AnotherAnotherOkStoresThreeRefuelingsAndBroadcastsEach) {
  std::vector<std::string> mileageShown;
  std::string amountShown, typeShown;
  // Starts as true, so that the false expected below can only come from the dialog's unchecked
  // box.
  bool fullyShown = true;
  guitest::laterWithModal<FF_EditRefueling>([&](FF_EditRefueling *d) {
    amountShown = d->getFuelAmountField()->getText().text();
    typeShown = d->getFuelTypeCombo()->getText().text();
    fullyShown = d->getFullyFueledButton()->getCheck();
    // Number and unit word are stored apart: "12345 km" becomes 12345 with unit code 9, "40 L"
    // becomes 40 with code 1, and "1,459 EUR" becomes 1.459 with the id of the currency.
    fill(d, "12345 km", "40 L", "1,459 EUR");
    usersteps::press(d, FF_EditRefueling::ID_ANOTHER);
    guitest::laterWithModal<FF_EditRefueling>([&](FF_EditRefueling *d2) {
      mileageShown.emplace_back(d2->getMileageField()->getText().text());
      // The later passes change just the mileage. Amount, price, currency, vehicle and fuel type
      // have to carry over from the pass before, which the loop over the stored records checks.
      d2->getMileageField()->setText("12800 km");
      usersteps::press(d2, FF_EditRefueling::ID_ANOTHER);
      guitest::laterWithModal<FF_EditRefueling>([&](FF_EditRefueling *d3) {
        mileageShown.emplace_back(d3->getMileageField()->getText().text());
        d3->getMileageField()->setText("13300 km");
        usersteps::ok(d3);
      });
    });
  });
  be::RefuelingPtr tmpl = templateFor(5);
  EXPECT_TRUE(ffDialogs().editRefuelings(foxtest::app(), window_, "Add Refueling", tmpl.get()));
  EXPECT_EQ("0.00", amountShown);
  EXPECT_EQ("Super (95 octane)", typeShown);
  EXPECT_FALSE(fullyShown);
  // Each pass starts with the texts just typed.
  EXPECT_EQ((std::vector<std::string>{"12345 km", "12800 km"}), mileageShown);
  be::RefuelingListPtr list = stored();
  ASSERT_EQ(3u, BE_Refueling_List_GetCount(list.get()));
  std::set<uint32_t> ids;
  std::vector<std::string> mileages;
  for (BE_REFUELING *r = BE_Refueling_List_First(list.get()); r; r = BE_Refueling_List_Next(r)) {
    ids.insert(BE_Refueling_GetId(r));
    mileages.push_back(text(BE_Refueling_GetMileage(r)));
    EXPECT_EQ(9, BE_Refueling_GetMileageUnits(r));
    EXPECT_EQ("40", text(BE_Refueling_GetFuelAmount(r)));
    EXPECT_EQ(1, BE_Refueling_GetFuelAmountUnits(r));
    EXPECT_EQ("1.459", text(BE_Refueling_GetFuelPrice(r)));
    EXPECT_EQ(eur_, BE_Refueling_GetCommodityId(r));
    EXPECT_EQ(3u, BE_Refueling_GetVehicleId(r));
    EXPECT_EQ(5, BE_Refueling_GetFuelType(r));
  }
  // Three different ids show that the passes added records of their own instead of writing over
  // one.
  EXPECT_EQ(3u, ids.size());
  EXPECT_EQ((std::vector<std::string>{"12345", "12800", "13300"}), mileages);
  EXPECT_EQ(3, broadcasts(BE_BOOK_TABLE_TYPE_REFUELING));
  EXPECT_EQ("0", text(BE_Refueling_GetMileage(tmpl.get())));  // the template stays the caller's
}

// The result tells how the last pass ended and not whether anything was stored: the first pass
// stays in the book although Cancel makes the call return false.
TEST_F(EditRefuelingTest, AnotherThenCancelStoresOneAndReturnsFalse) {
  guitest::laterWithModal<FF_EditRefueling>([&](FF_EditRefueling *d) {
    fill(d, "100", "", "");
    usersteps::press(d, FF_EditRefueling::ID_ANOTHER);
    guitest::laterWithModal<FF_EditRefueling>(
        [&](FF_EditRefueling *d2) { usersteps::cancel(d2); });
  });
  be::RefuelingPtr tmpl = templateFor(8);
  EXPECT_FALSE(ffDialogs().editRefuelings(foxtest::app(), window_, "Add Refueling", tmpl.get()));
  be::RefuelingListPtr list = stored();
  ASSERT_EQ(1u, BE_Refueling_List_GetCount(list.get()));
  const BE_REFUELING *r = BE_Refueling_List_First(list.get());
  EXPECT_EQ(8, BE_Refueling_GetFuelType(r));
  // An empty amount is stored as absent, with unit code 0, and not as a quantity of 0.
  EXPECT_EQ(nullptr, BE_Refueling_GetFuelAmount(r));
  EXPECT_EQ(0, BE_Refueling_GetFuelAmountUnits(r));
  EXPECT_EQ(1, broadcasts(BE_BOOK_TABLE_TYPE_REFUELING));
}

TEST_F(EditRefuelingTest, RefusedInputKeepsTheDialogOpenWithItsBox) {
  // Each case has a single bad input, so the title of the box shows which check refused it. The
  // units are checked by kind: "gal" fits neither mileage nor amount. A mileage of "100" without a
  // unit passes, as the later cases rely on it. "USD" is refused where "EUR" is known, and entry 0
  // is the unchosen "--select--".
  struct Case {
    const char *mileage, *amount, *price;
    int entry;
    const char *title;
  } cases[] = {
      {"", "40 L", "", 7, "Bad Mileage"},
      {"100 gal", "", "", 7, "Bad Mileage"},
      {"100", "40 gal", "", 7, "Bad Fuel Amount"},
      {"100", "1.234,5", "", 7, "Bad Fuel Amount"},
      {"100", "", "1,459 USD", 7, "Bad Fuel Price"},
      {"100", "", "", 0, "Input Error"},
  };
  for (const Case &c : cases) {
    foxtest::MessageBoxes boxes;
    bool stillOpen = false;
    guitest::laterWithModal<FF_EditRefueling>([&](FF_EditRefueling *d) {
      fill(d, c.mileage, c.amount, c.price);
      // Set after fill, replacing the choice that the template's code 5 brought, so that the last
      // case can go back to entry 0.
      d->getFuelTypeCombo()->setCurrentItem(c.entry);
      usersteps::ok(d);
      // Taken between Ok and Cancel: a refused Ok leaves the dialog open with the input, and
      // Cancel then ends the call with false.
      stillOpen = d->shown();
      usersteps::cancel(d);
    });
    be::RefuelingPtr tmpl = templateFor(5);
    EXPECT_FALSE(ffDialogs().editRefuelings(foxtest::app(), window_, "Add Refueling", tmpl.get()));
    EXPECT_TRUE(stillOpen) << c.mileage << c.amount << c.price;
    EXPECT_TRUE(boxes.any(c.title)) << c.title;
  }
  // Checked once after all cases, since a record stored by one of them would still be in the
  // table.
  EXPECT_EQ(0u, BE_Refueling_List_GetCount(stored().get()));
}

// The first part presses Ok on untouched fields. Texts rounded to two decimals would come back as
// 1.46 and 123.46, so showing all decimals is what keeps the values through an edit.
TEST_F(EditRefuelingTest, EditingShowsAllDecimalsAndOkWithoutChangeKeepsTheValues) {
  be::RefuelingPtr r = templateFor(8);
  stv::ValuePtr price(STV_Value_fromString("1.459")), mileage(STV_Value_fromString("123.456"));
  BE_Refueling_SetFuelPrice(r.get(), price.get());
  BE_Refueling_SetCommodityId(r.get(), eur_);
  BE_Refueling_SetMileage(r.get(), mileage.get());
  BE_Refueling_SetMileageUnits(r.get(), 9);
  std::string priceShown, mileageShown, typeShown;
  guitest::laterWithModal<FF_EditRefueling>([&](FF_EditRefueling *d) {
    priceShown = d->getFuelPriceField()->getText().text();
    mileageShown = d->getMileageField()->getText().text();
    typeShown = d->getFuelTypeCombo()->getText().text();
    usersteps::ok(d);
  });
  EXPECT_TRUE(ffDialogs().editRefueling(foxtest::app(), window_, "Edit Refueling", r.get()));
  // The field text is the full number followed by the name that belongs to the stored currency id;
  // the mileage below is built likewise from unit code 9.
  EXPECT_EQ("1.459 EUR", priceShown);
  EXPECT_EQ("123.456 km", mileageShown);
  EXPECT_EQ("Diesel", typeShown);
  EXPECT_EQ("1.459", text(BE_Refueling_GetFuelPrice(r.get())));
  EXPECT_EQ("123.456", text(BE_Refueling_GetMileage(r.get())));
  EXPECT_EQ(8, BE_Refueling_GetFuelType(r.get()));

  // A bare price keeps the currency; an emptied price keeps price and currency; "other" is 7.
  for (const char *typed : {"1,5", ""}) {
    guitest::laterWithModal<FF_EditRefueling>([&](FF_EditRefueling *d) {
      d->getFuelPriceField()->setText(typed);
      // Entry 11 is the one stored as code 7, out of line with the entries before it.
      d->getFuelTypeCombo()->setCurrentItem(11);
      d->getFullyFueledButton()->setCheck(true);
      usersteps::ok(d);
    });
    EXPECT_TRUE(ffDialogs().editRefueling(foxtest::app(), window_, "Edit Refueling", r.get()));
    // Both passes edit the same r, so their order matters. "1,5" turns 1.459 into 1.5, and the
    // empty text then has to leave that 1.5 in place; the other way round the first pass would
    // still hold 1.459.
    EXPECT_EQ("1.5", text(BE_Refueling_GetFuelPrice(r.get()))) << typed;
    EXPECT_EQ(eur_, BE_Refueling_GetCommodityId(r.get())) << typed;
    EXPECT_EQ(7, BE_Refueling_GetFuelType(r.get()));
    // Compares the whole flags value, so a further flag set by the dialog would fail here too.
    EXPECT_EQ(BE_REFUELING_FLAGS_FULLYFUELED, BE_Refueling_GetFlags(r.get()));
  }
}

// A number typed without a unit word is in the unit the field showed: the stored litres and
// kilometres stay, as read back from the book.
TEST_F(EditRefuelingTest, ANumberTypedWithoutUnitKeepsTheFieldsUnit) {
  // The two cases differ just in the unit words and must give the same record: 42.5 with unit code
  // 1 and 12500 with unit code 9.
  const struct {
    const char *amount, *mileage;
  } cases[] = {{"42,5", "12500"}, {"42,5 L", "12500 km"}};
  for (const auto &c : cases) {
    // A fresh record for each case, starting at 40 and 12000, so that the new numbers must come
    // from the typing of this case.
    be::RefuelingPtr r = templateFor(8);
    stv::ValuePtr amount(STV_Value_fromString("40")), mileage(STV_Value_fromString("12000"));
    BE_Refueling_SetFuelAmount(r.get(), amount.get());
    BE_Refueling_SetFuelAmountUnits(r.get(), 1);
    BE_Refueling_SetMileage(r.get(), mileage.get());
    BE_Refueling_SetMileageUnits(r.get(), 9);
    velk::DatePtr day(VELK_Date_fromGregorian(2024, 3, 1));
    BE_Refueling_SetDate(r.get(), day.get());
    // Stored before the edit, because the write and the read below address the record in the book,
    // the latter by its id.
    ASSERT_EQ(0, BE_Book_AddRefueling(book_.get(), BE_BOOK_TABLE_TYPE_REFUELING, r.get(), 1));
    guitest::laterWithModal<FF_EditRefueling>([&](FF_EditRefueling *d) {
      // Typed by keys over the marked text. This also removes the unit word the field showed, so
      // for "42,5" the unit has to come from the record.
      usersteps::retype(d->getFuelAmountField(), c.amount);
      usersteps::retype(d->getMileageField(), c.mileage);
      guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_ACCEPT));
    });
    ASSERT_TRUE(ffDialogs().editRefueling(foxtest::app(), window_, "Edit Refueling", r.get()));
    // The edit leaves its result in r; the test writes it to the book itself. Reading into a
    // separate record then shows that numbers and unit codes survive storing, not just the dialog.
    ASSERT_EQ(0, BE_Book_WriteRefueling(book_.get(), BE_BOOK_TABLE_TYPE_REFUELING, r.get(), 1));
    BE_REFUELING *raw = nullptr;
    ASSERT_EQ(0, BE_Book_ReadRefueling(book_.get(), BE_BOOK_TABLE_TYPE_REFUELING, BE_Refueling_GetId(r.get()), &raw));
    // Takes over the record handed out through raw, so that it is freed at the end of each case.
    be::RefuelingPtr read(raw);
    EXPECT_EQ("42.5", text(BE_Refueling_GetFuelAmount(read.get()))) << c.amount;
    EXPECT_EQ(1, BE_Refueling_GetFuelAmountUnits(read.get())) << c.amount;
    EXPECT_EQ("12500", text(BE_Refueling_GetMileage(read.get()))) << c.mileage;
    EXPECT_EQ(9, BE_Refueling_GetMileageUnits(read.get())) << c.mileage;
  }
}

// A store that fails does not end the loop: the error is shown and a new dialog opens with the
// typed text, so the user loses no input.
TEST_F(EditRefuelingTest, AFailedStoreIsShownAndTheInputOfferedAgain) {
  foxtest::MessageBoxes boxes;
  bool again = false;
  guitest::laterWithModal<FF_EditRefueling>([&](FF_EditRefueling *d) {
    fill(d, "100 km", "", "");
    // Closing the table while the dialog is open makes the store after Ok fail, although the input
    // itself is good.
    ASSERT_EQ(0, BE_Book_CloseTable(book_.get(), BE_BOOK_TABLE_TYPE_REFUELING, 0));
    usersteps::ok(d);
    guitest::laterWithModal<FF_EditRefueling>([&](FF_EditRefueling *d2) {
      // The text must be the one typed, unit word included, and not one built anew from the
      // template, which has no mileage set.
      again = std::string(d2->getMileageField()->getText().text()) == "100 km";
      usersteps::cancel(d2);
    });
  });
  be::RefuelingPtr tmpl = templateFor(5);
  EXPECT_FALSE(ffDialogs().editRefuelings(foxtest::app(), window_, "Add Refueling", tmpl.get()));
  EXPECT_TRUE(again);
  EXPECT_TRUE(boxes.any("Database Error"));
  // A broadcast belongs to a stored entry; after a failed store, listeners must not be told of a
  // change.
  EXPECT_EQ(0, broadcasts(BE_BOOK_TABLE_TYPE_REFUELING));
}

}  // namespace
