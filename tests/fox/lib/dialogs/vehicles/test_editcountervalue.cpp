// The meter-reading dialog on a book: the entry loop that stores and broadcasts each pass,
// values shown with all their decimals and without unit words, and refused input.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <app/ff_dialogentries.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_counter_type.h>
#include <modules/ff_modulemanager.h>
#include <strovia/value.h>

#include <dialogs/vehicles/ff_editcountervalue.h>
#include <editors/ff_dateedit.h>

#include "entryloop_fixture.h"
#include "../user_steps.h"

namespace {

// Opens the book before the window, then lets each test drive the dialog through actions queued
// ahead of the call.
class EditCounterValueTest : public foxtest::EntryLoopTest {
protected:
  void SetUp() override {
    EntryLoopTest::SetUp();
    openBook();
    setUpWindow("reading");
  }
  // Reads the table anew at each call, so the checks see what reached the book and not what a
  // dialog holds.
  be::CounterValueListPtr stored() {
    be::CounterValueListPtr list(BE_CounterValue_List_new());
    BE_Book_ReadCounterValueList(book_.get(), BE_BOOK_TABLE_TYPE_COUNTERVALUE, list.get());
    return list;
  }
};

// The quantities are named as the meter names them; one the meter leaves unnamed keeps its
// number.
TEST_F(EditCounterValueTest, TheQuantitiesAreNamedAsTheMeterNamesThem) {
  // The meter goes into the book because the reading refers to it by id alone. With just the first
  // label set, the other two quantities fall back to their numbers, counted from 1.
  be::CounterTypePtr meter(BE_CounterType_new());
  BE_CounterType_SetName(meter.get(), "Power");
  BE_CounterType_SetXLabel(meter.get(), "kWh");
  ASSERT_EQ(0, BE_Book_AddCounterType(book_.get(), BE_BOOK_TABLE_TYPE_COUNTERTYPE, meter.get(), 1));
  std::vector<std::string> labels;
  guitest::laterWithModal<FF_EditCounterValue>([&](FF_EditCounterValue *d) {
    // The caption is the widget directly before the value field among its siblings. If something
    // else stood there, labels would come out shorter and the comparison below would fail.
    for (int i = 0; i < 3; i++)
      if (auto *label = dynamic_cast<FXLabel *>(d->getValueField(i)->getPrev()))
        labels.emplace_back(label->getText().text());
    usersteps::cancel(d);
  });
  be::CounterValuePtr reading(BE_CounterValue_new());
  BE_CounterValue_SetCounterId(reading.get(), BE_CounterType_GetId(meter.get()));
  ffDialogs().editCounterValue(foxtest::app(), window_, "Edit Value", reading.get());
  EXPECT_EQ((std::vector<std::string>{"kWh", "Quantity 2", "Quantity 3"}), labels);
}

// Each pass queues the actions of the next one from inside its own, so the three run in the order
// in which the loop opens its dialogs.
TEST_F(EditCounterValueTest, AnotherAnotherOkStoresThreeReadingsThenAnotherCancelStoresOne) {
  std::vector<std::string> shown;
  guitest::laterWithModal<FF_EditCounterValue>([&](FF_EditCounterValue *d) {
    shown.emplace_back(d->getValueField(0)->getText().text());
    d->getDateField()->setFxDate(FXDate(2024, 1, 1));
    // A decimal comma and a unit word are both accepted: "100,5 kWh" is stored as 100.5. The next
    // pass still shows the text as typed.
    d->getValueField(0)->setText("100,5 kWh");
    // An emptied second or third quantity is stored as absent, not as 0.
    d->getValueField(1)->setText("");
    d->getValueField(2)->setText("");
    d->getNoteField()->setText("start");
    usersteps::press(d, FF_EditCounterValue::ID_ANOTHER);
    guitest::laterWithModal<FF_EditCounterValue>([&](FF_EditCounterValue *d2) {
      shown.emplace_back(std::string(d2->getValueField(0)->getText().text()) + "|" +
                         d2->getNoteField()->getText().text());
      d2->getValueField(0)->setText("130");
      usersteps::press(d2, FF_EditCounterValue::ID_ANOTHER);
      guitest::laterWithModal<FF_EditCounterValue>([&](FF_EditCounterValue *d3) {
        d3->getValueField(0)->setText("160");
        usersteps::ok(d3);
      });
    });
  });
  be::CounterValuePtr tmpl(BE_CounterValue_new());
  BE_CounterValue_SetCounterId(tmpl.get(), 6);
  EXPECT_TRUE(ffDialogs().editCounterValues(foxtest::app(), window_, "Add Value", tmpl.get()));
  EXPECT_EQ((std::vector<std::string>{"0.00", "100,5 kWh|start"}), shown);
  be::CounterValueListPtr list = stored();
  ASSERT_EQ(3u, BE_CounterValue_List_GetCount(list.get()));
  // Three different ids show that each pass adds a record of its own instead of writing over the
  // one before.
  std::set<uint32_t> ids;
  std::vector<std::string> xs;
  for (BE_COUNTER_VALUE *cv = BE_CounterValue_List_First(list.get()); cv; cv = BE_CounterValue_List_Next(cv)) {
    ids.insert(BE_CounterValue_GetId(cv));
    xs.push_back(text(BE_CounterValue_GetValueX(cv)));
    EXPECT_EQ(nullptr, BE_CounterValue_GetValueY(cv));
    EXPECT_EQ(6u, BE_CounterValue_GetCounterId(cv));
    EXPECT_STREQ("start", BE_CounterValue_GetNote(cv));
  }
  EXPECT_EQ(3u, ids.size());
  EXPECT_EQ((std::vector<std::string>{"100.5", "130", "160"}), xs);
  EXPECT_EQ(3, broadcasts(BE_BOOK_TABLE_TYPE_COUNTERVALUE));

  // A second run on the same template: the first pass is stored, the second cancelled. The result
  // is false although a reading was added, so a caller cannot take false to mean that nothing
  // changed.
  guitest::laterWithModal<FF_EditCounterValue>([&](FF_EditCounterValue *d) {
    d->getValueField(0)->setText("200");
    usersteps::press(d, FF_EditCounterValue::ID_ANOTHER);
    guitest::laterWithModal<FF_EditCounterValue>(
        [&](FF_EditCounterValue *d2) { usersteps::cancel(d2); });
  });
  EXPECT_FALSE(ffDialogs().editCounterValues(foxtest::app(), window_, "Add Value", tmpl.get()));
  // Book and event list carry on from the first run, hence 3 + 1 = 4 for both counts.
  EXPECT_EQ(4u, BE_CounterValue_List_GetCount(stored().get()));
  EXPECT_EQ(4, broadcasts(BE_BOOK_TABLE_TYPE_COUNTERVALUE));
}

TEST_F(EditCounterValueTest, EditingShowsAllDecimalsAndRefusesBadInput) {
  be::CounterValuePtr cv(BE_CounterValue_new());
  stv::ValuePtr x(STV_Value_fromString("123.456"));
  BE_CounterValue_SetValueX(cv.get(), x.get());
  BE_CounterValue_SetValueY(cv.get(), nullptr);
  std::string xShown;
  guitest::laterWithModal<FF_EditCounterValue>([&](FF_EditCounterValue *d) {
    xShown = d->getValueField(0)->getText().text();
    // Emptied so that the quantity set to NULL above is still NULL after Ok.
    d->getValueField(1)->setText("");
    usersteps::ok(d);
  });
  EXPECT_TRUE(ffDialogs().editCounterValue(foxtest::app(), window_, "Edit Value", cv.get()));
  EXPECT_EQ("123.456", xShown);
  EXPECT_EQ("123.456", text(BE_CounterValue_GetValueX(cv.get())));
  EXPECT_EQ(nullptr, BE_CounterValue_GetValueY(cv.get()));

  struct Case {
    int axis;
    const char *typed;
    // Titles count the quantities from 1 while axis counts from 0, so axis 2 is reported as
    // quantity 3. "1.234,5" is refused rather than read as 1234.5, and an empty text is refused
    // for the first quantity though the second may be empty.
    const char *title;
  } cases[] = {{0, "1.234,5", "Bad value for quantity 1"},
               {0, "", "Bad value for quantity 1"},
               {2, "abc", "Bad value for quantity 3"}};
  for (const Case &c : cases) {
    foxtest::MessageBoxes boxes;
    bool stillOpen = false;
    guitest::laterWithModal<FF_EditCounterValue>([&](FF_EditCounterValue *d) {
      d->getValueField(c.axis)->setText(c.typed);
      usersteps::ok(d);
      stillOpen = d->shown();
      usersteps::cancel(d);
    });
    EXPECT_FALSE(ffDialogs().editCounterValue(foxtest::app(), window_, "Edit Value", cv.get()));
    EXPECT_TRUE(stillOpen) << c.typed;
    EXPECT_TRUE(boxes.any(c.title)) << c.typed;
  }
  // cv is shared by the three refused cases; the old value shows that neither a refused Ok nor a
  // Cancel wrote to it.
  EXPECT_EQ("123.456", text(BE_CounterValue_GetValueX(cv.get())));
}

}  // namespace
