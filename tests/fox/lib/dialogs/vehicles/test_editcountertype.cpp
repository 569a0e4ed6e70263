// The meter dialog: the name is needed, texts are simplified, units are the engine's unit
// names in any case and an unknown word is refused, and the group is picked.
#include <gtest/gtest.h>

#include <string>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_group.h>

#include <app/ff_dialogentries.h>
#include <dialogs/vehicles/ff_editcountertype.h>

#include "window_fixture.h"
#include "../user_steps.h"

namespace {

// Blank text and "none" both give 0, the code for no unit, while -1 stands for a word that is
// refused. "km" is among the refused words here, so a meter cannot be given that unit by name.
TEST(CounterTypeUnits, UnitNamesInAnyCaseGiveTheirCode) {
  struct Case {
    const char *text;
    int units;
  } cases[] = {{"", 0},        {"  ", 0},     {"none", 0},         {"liters", 1},      {"LITERS", 1},
               {"grammes", 2}, {"meters", 3}, {"squareMeters", 4}, {"cubicMeters", 5}, {"minutes", 6},
               {"hours", 7},   {"km", -1},    {"unknown", -1}};
  for (const Case &c : cases) EXPECT_EQ(c.units, FF_EditCounterType::unitsOfText(c.text)) << c.text;
}

class EditCounterTypeTest : public foxtest::OwnerWindowTest<> {
protected:
  EditCounterTypeTest() : OwnerWindowTest("meter", 400, 300, foxtest::OWNER_WITH_BOOK) {}
  // act is queued before the call, because editCounterType returns once the dialog is closed. act
  // must therefore end with ok or cancel; the result tells which of them closed it.
  bool run(BE_COUNTER_TYPE *ct, const std::function<void(FF_EditCounterType *)> &act) {
    guitest::laterWithModal<FF_EditCounterType>(act);
    return ffDialogs().editCounterType(foxtest::app(), window_, "Add Counter Type", ct);
  }
};

TEST_F(EditCounterTypeTest, TextsAreSimplifiedAndUnitsStoredByName) {
  be::GroupPtr g(BE_Group_new());
  BE_Group_SetName(g.get(), "House");
  // The group is stored before its id is copied into ct, so that ct names a group the book holds.
  ASSERT_EQ(0, BE_Book_AddGroup(book_.get(), BE_BOOK_TABLE_TYPE_COUNTERTYPEGROUP, g.get(), 1));
  be::CounterTypePtr ct(BE_CounterType_new());
  BE_CounterType_SetGroupId(ct.get(), BE_Group_GetId(g.get()));
  BE_CounterType_SetDescription(ct.get(), "old");
  std::string unitsShown;
  EXPECT_TRUE(run(ct.get(), [&](FF_EditCounterType *d) {
    // Read before the field is overwritten below: a new meter has unit code 0, which is shown as
    // "none" and not as an empty field.
    unitsShown = d->getUnitsField(0)->getText().text();
    d->getNameField()->setText("  Water   meter ");
    d->getLabelField(0)->setText("Cold");
    d->getUnitsField(0)->setText("CubicMeters");
    d->getUnitsField(1)->setText("");
    // The field is found by its selector. Its blanks replace "old" and simplify to nothing, which
    // is stored as NULL and not as an empty string.
    guitest::findChild<FXTextField>(d, [](FXTextField *f) {
      return f->getSelector() == FF_EditCounterType::ID_DESCRIPTION;
    })->setText("  ");
    usersteps::ok(d);
  }));
  EXPECT_EQ("none", unitsShown);
  EXPECT_STREQ("Water meter", BE_CounterType_GetName(ct.get()));
  EXPECT_EQ(nullptr, BE_CounterType_GetDescription(ct.get()));
  EXPECT_STREQ("Cold", BE_CounterType_GetXLabel(ct.get()));
  EXPECT_EQ(5, BE_CounterType_GetXUnits(ct.get()));
  EXPECT_EQ(0, BE_CounterType_GetYUnits(ct.get()));
  EXPECT_EQ(BE_Group_GetId(g.get()), BE_CounterType_GetGroupId(ct.get()));
}

TEST_F(EditCounterTypeTest, AMissingNameAndAnUnknownUnitAreRefused) {
  struct Case {
    const char *name, *units;
    const char *text;
  } cases[] = {{"   ", "liters", "Missing counter type name"}, {"Power", "km", "Unknown units."}};
  for (const Case &c : cases) {
    foxtest::MessageBoxes boxes;
    be::CounterTypePtr ct(BE_CounterType_new());
    bool stillOpen = false;
    EXPECT_FALSE(run(ct.get(), [&](FF_EditCounterType *d) {
      d->getNameField()->setText(c.name);
      d->getUnitsField(2)->setText(c.units);
      usersteps::ok(d);
      // Taken between Ok and Cancel: a refused Ok must leave the dialog open, and Cancel then ends
      // it so that run returns false.
      stillOpen = d->shown();
      usersteps::cancel(d);
    }));
    EXPECT_TRUE(stillOpen) << c.text;
    ASSERT_EQ(1u, boxes.boxes().size()) << c.text;
    EXPECT_EQ("Input Error", boxes.boxes()[0].title);
    EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find(c.text)) << boxes.boxes()[0].text;
    // "Power" is a good name, yet it is not stored either: a refused unit keeps the whole record
    // unchanged.
    EXPECT_EQ(nullptr, BE_CounterType_GetName(ct.get()));
  }
}

}  // namespace
