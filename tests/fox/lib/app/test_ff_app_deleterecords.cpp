// Deleting the records of every kind the GUI deletes through the application object, acting
// as the user: Yes on the question by a click, Ok on each pass of the conflicts dialog by a
// click, both through the X server; the book is read back afterwards. A No changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <string>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/be_counter_type.h>
#include <engine/lib/book/be_counter_value.h>
#include <engine/lib/book/be_data10k.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_price.h>
#include <engine/lib/book/be_refueling.h>
#include <engine/lib/book/be_tax.h>
#include <engine/lib/book/be_vehicle.h>
#include <engine/lib/book/trade/be_share.h>

#include "../dialogs/user_steps.h"
#include "user_windows.h"
#include "window_fixture.h"

namespace {

// Builds small sets of linked records in a book, deletes one of them through the application
// object while scripted clicks answer its windows, and then counts what the book still holds. The
// fixture's helpers add the records and hand back their ids, and stored() counts the records
// matching a query by passing the function below to the book's iteration. The table-driven test
// compares counts from before and after each deletion; the other two tests cover a refused
// question and a record that a second handle alters while the question is open. Answers must be
// scheduled before the deletion is called, because its windows open and close inside that call.
void *countObject(BE_BOOK *, int, STV_OBJECT *, void *count) {
  ++*static_cast<size_t *>(count);
  return nullptr;
}

// Each helper adds one record with just the fields the tests need and returns its id. Helpers that
// return an id use EXPECT rather than ASSERT, since a fatal assertion needs a void function; a
// failed add is therefore reported and the test goes on.
class AppDeleteRecordsTest : public foxtest::OwnerWindowTest<> {
protected:
  AppDeleteRecordsTest() : OwnerWindowTest("owner", 400, 300, foxtest::OWNER_WITH_BOOK) {}

public:
  // Records of the table matching query (NULL: all).
  size_t stored(int tableType, const char *query = nullptr) {
    // Starts at zero because countObject only increments; a table with no match gives 0.
    size_t count = 0;
    BE_Book_ForEveryQueryObject(book_.get(), tableType, 0, query, countObject, &count, nullptr);
    return count;
  }

  // The helpers are public because the build lambdas call them through a Fixture reference. Those
  // lambdas stand in a test body, which belongs to a class derived from this one, and protected
  // members could not be reached through a reference to the base. The id is read after the add,
  // from the same object that was added.
  uint32_t group(int tableType) {
    be::GroupPtr g(BE_Group_new());
    BE_Group_SetName(g.get(), "Group");
    EXPECT_EQ(0, BE_Book_AddGroup(book_.get(), tableType, g.get(), 1));
    return BE_Group_GetId(g.get());
  }
  // A group id of 0 puts the profile in no group; the queries on $groupId==0 count such records.
  uint32_t profile(int tableType, uint32_t groupId) {
    be::Data10kPtr d(BE_Data10k_new());
    BE_Data10k_SetName(d.get(), "Profile");
    BE_Data10k_SetGroupId(d.get(), groupId);
    EXPECT_EQ(0, BE_Book_AddData10k(book_.get(), tableType, d.get(), 1));
    return BE_Data10k_GetId(d.get());
  }
  uint32_t tax(uint32_t groupId) {
    be::TaxPtr t(BE_Tax_new());
    BE_Tax_SetName(t.get(), "VAT");
    BE_Tax_SetGroupId(t.get(), groupId);
    EXPECT_EQ(0, BE_Book_AddTax(book_.get(), BE_BOOK_TABLE_TYPE_TAX, t.get(), 1));
    return BE_Tax_GetId(t.get());
  }
  // Either id may be 0, so a template can depend on a group, on a tax or on neither. A case links
  // just the one it is about to delete.
  uint32_t itemTemplate(uint32_t groupId, uint32_t taxId) {
    be::ItemPtr i(BE_Item_new());
    BE_Item_SetName(i.get(), "Screw");
    BE_Item_SetGroupId(i.get(), groupId);
    BE_Item_SetBuyTaxId(i.get(), taxId);
    EXPECT_EQ(0, BE_Book_AddItem(book_.get(), BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, i.get(), 1));
    return BE_Item_GetId(i.get());
  }
  uint32_t vehicle(uint32_t groupId) {
    be::VehiclePtr v(BE_Vehicle_new());
    BE_Vehicle_SetName(v.get(), "Golf");
    BE_Vehicle_SetGroupId(v.get(), groupId);
    EXPECT_EQ(0, BE_Book_AddVehicle(book_.get(), BE_BOOK_TABLE_TYPE_VEHICLE, v.get(), 1));
    return BE_Vehicle_GetId(v.get());
  }
  // The vehicle must be added first, as its id is what ties the refueling to it.
  uint32_t refueling(uint32_t vehicleId) {
    be::RefuelingPtr r(BE_Refueling_new());
    BE_Refueling_SetVehicleId(r.get(), vehicleId);
    EXPECT_EQ(0, BE_Book_AddRefueling(book_.get(), BE_BOOK_TABLE_TYPE_REFUELING, r.get(), 1));
    return BE_Refueling_GetId(r.get());
  }
  uint32_t counter(uint32_t groupId) {
    be::CounterTypePtr c(BE_CounterType_new());
    BE_CounterType_SetName(c.get(), "Water");
    BE_CounterType_SetGroupId(c.get(), groupId);
    EXPECT_EQ(0, BE_Book_AddCounterType(book_.get(), BE_BOOK_TABLE_TYPE_COUNTERTYPE, c.get(), 1));
    return BE_CounterType_GetId(c.get());
  }
  uint32_t reading(uint32_t counterId) {
    be::CounterValuePtr v(BE_CounterValue_new());
    BE_CounterValue_SetCounterId(v.get(), counterId);
    EXPECT_EQ(0, BE_Book_AddCounterValue(book_.get(), BE_BOOK_TABLE_TYPE_COUNTERVALUE, v.get(), 1));
    return BE_CounterValue_GetId(v.get());
  }
  uint32_t share(uint32_t groupId) {
    be::SharePtr s(BE_Share_new());
    BE_Share_SetName(s.get(), "ACME");
    BE_Share_SetGroupId(s.get(), groupId);
    EXPECT_EQ(0, BE_Book_AddShare(book_.get(), BE_BOOK_TABLE_TYPE_SHARE, s.get(), 1));
    return BE_Share_GetId(s.get());
  }
  uint32_t price(uint32_t shareId) {
    be::PricePtr p(BE_Price_new());
    BE_Price_SetCommodityId(p.get(), shareId);
    EXPECT_EQ(0, BE_Book_AddPrice(book_.get(), BE_BOOK_TABLE_TYPE_SHAREPRICE, p.get(), 1));
    return BE_Price_GetId(p.get());
  }
};

using Fixture = AppDeleteRecordsTest;

// One kind of deletion: what is built (→ the id to delete), what the user sees, and how the
// number of records of some tables changes (table, query, change).
struct Case {
  const char *name;
  int table;
  // Run when the case has its turn, not when the table is filled, so records of later cases are
  // not yet in the book. It may add several records but returns the id of the one to delete, which
  // must lie in the table named above.
  std::function<uint32_t(Fixture &)> build;
  // Windows in the order they appear. "conflicts" is expected once, and only where build adds a
  // record that refers to the deleted one.
  std::vector<std::string> seen;
  // Differences rather than totals, because the cases share one book and some leave records
  // behind. A null query counts the whole table.
  std::vector<std::tuple<int, const char *, int>> change;
};

}  // namespace

TEST_F(AppDeleteRecordsTest, EveryKindIsDeletedThroughTheQuestionAndTheConflictsDialog) {
  constexpr int kCatGroup = BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTGRP;
  constexpr int kCatProfile = BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTSETTINGS;
  // Two outcomes for dependents are told apart here. Members of a group, and templates using a
  // tax, stay and have their reference set to 0, which shows as +1 on the ==0 query; refuelings,
  // readings and prices go with their owner, which shows as -1.
  const std::vector<Case> cases = {
      {"report profile", BE_BOOK_TABLE_TYPE_GRAPHICREPORTSETTINGS,
       [](Fixture &f) { return f.profile(BE_BOOK_TABLE_TYPE_GRAPHICREPORTSETTINGS, 0); },
       {"Delete Settings"},
       {{BE_BOOK_TABLE_TYPE_GRAPHICREPORTSETTINGS, nullptr, -1}}},
      {"report group", kCatGroup,
       [](Fixture &f) {
         const uint32_t g = f.group(kCatGroup);
         f.profile(kCatProfile, g);
         return g;
       },
       {"Delete Group", "conflicts"},
       {{kCatGroup, nullptr, -1}, {kCatProfile, "$groupId==0", +1}}},
      {"tax", BE_BOOK_TABLE_TYPE_TAX,
       [](Fixture &f) {
         // The template is in no group but refers to the tax, so $buyTaxId==0 misses it before the
         // deletion and finds it afterwards: 0 becomes 1.
         const uint32_t t = f.tax(0);
         f.itemTemplate(0, t);
         return t;
       },
       {"Delete Tax", "conflicts"},
       {{BE_BOOK_TABLE_TYPE_TAX, nullptr, -1}, {BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, "$buyTaxId==0", +1}}},
      {"tax group", BE_BOOK_TABLE_TYPE_TAXGROUP,
       [](Fixture &f) {
         const uint32_t g = f.group(BE_BOOK_TABLE_TYPE_TAXGROUP);
         f.tax(g);
         return g;
       },
       {"Delete Group", "conflicts"},
       {{BE_BOOK_TABLE_TYPE_TAXGROUP, nullptr, -1}, {BE_BOOK_TABLE_TYPE_TAX, "$groupId==0", +1}}},
      {"item template", BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, [](Fixture &f) { return f.itemTemplate(0, 0); },
       {"Delete Item"},
       {{BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, nullptr, -1}}},
      {"item template group", BE_BOOK_TABLE_TYPE_ITEMTEMPLATEGROUP,
       [](Fixture &f) {
         const uint32_t g = f.group(BE_BOOK_TABLE_TYPE_ITEMTEMPLATEGROUP);
         // The template left by the tax case is already in no group, so the $groupId==0 count goes
         // from 1 to 2 here; a fixed total would depend on the order of the cases.
         f.itemTemplate(g, 0);
         return g;
       },
       {"Delete Group", "conflicts"},
       {{BE_BOOK_TABLE_TYPE_ITEMTEMPLATEGROUP, nullptr, -1}, {BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, "$groupId==0", +1}}},
      {"vehicle", BE_BOOK_TABLE_TYPE_VEHICLE,
       [](Fixture &f) {
         // The refueling refers to the vehicle, so both tables must lose one record, whereas
         // deleting a refueling must leave its vehicle (change 0).
         const uint32_t v = f.vehicle(0);
         f.refueling(v);
         return v;
       },
       {"Delete Vehicle", "conflicts"},
       {{BE_BOOK_TABLE_TYPE_VEHICLE, nullptr, -1}, {BE_BOOK_TABLE_TYPE_REFUELING, nullptr, -1}}},
      {"vehicle group", BE_BOOK_TABLE_TYPE_VEHICLEGROUP,
       [](Fixture &f) {
         const uint32_t g = f.group(BE_BOOK_TABLE_TYPE_VEHICLEGROUP);
         f.vehicle(g);
         return g;
       },
       {"Delete Group", "conflicts"},
       {{BE_BOOK_TABLE_TYPE_VEHICLEGROUP, nullptr, -1}, {BE_BOOK_TABLE_TYPE_VEHICLE, "$groupId==0", +1}}},
      {"refueling", BE_BOOK_TABLE_TYPE_REFUELING, [](Fixture &f) { return f.refueling(f.vehicle(0)); },
       {"Delete Refueling"},
       {{BE_BOOK_TABLE_TYPE_REFUELING, nullptr, -1}, {BE_BOOK_TABLE_TYPE_VEHICLE, nullptr, 0}}},
      {"counter", BE_BOOK_TABLE_TYPE_COUNTERTYPE,
       [](Fixture &f) {
         const uint32_t c = f.counter(0);
         f.reading(c);
         return c;
       },
       {"Delete Counter", "conflicts"},
       {{BE_BOOK_TABLE_TYPE_COUNTERTYPE, nullptr, -1}, {BE_BOOK_TABLE_TYPE_COUNTERVALUE, nullptr, -1}}},
      {"counter group", BE_BOOK_TABLE_TYPE_COUNTERTYPEGROUP,
       [](Fixture &f) {
         const uint32_t g = f.group(BE_BOOK_TABLE_TYPE_COUNTERTYPEGROUP);
         f.counter(g);
         return g;
       },
       {"Delete Group", "conflicts"},
       {{BE_BOOK_TABLE_TYPE_COUNTERTYPEGROUP, nullptr, -1}, {BE_BOOK_TABLE_TYPE_COUNTERTYPE, "$groupId==0", +1}}},
      {"reading", BE_BOOK_TABLE_TYPE_COUNTERVALUE, [](Fixture &f) { return f.reading(f.counter(0)); },
       {"Delete Value"},
       {{BE_BOOK_TABLE_TYPE_COUNTERVALUE, nullptr, -1}, {BE_BOOK_TABLE_TYPE_COUNTERTYPE, nullptr, 0}}},
      {"share", BE_BOOK_TABLE_TYPE_SHARE,
       [](Fixture &f) {
         const uint32_t s = f.share(0);
         f.price(s);
         return s;
       },
       {"Delete Share", "conflicts"},
       {{BE_BOOK_TABLE_TYPE_SHARE, nullptr, -1}, {BE_BOOK_TABLE_TYPE_SHAREPRICE, nullptr, -1}}},
      {"share group", BE_BOOK_TABLE_TYPE_SHAREGROUP,
       [](Fixture &f) {
         const uint32_t g = f.group(BE_BOOK_TABLE_TYPE_SHAREGROUP);
         f.share(g);
         return g;
       },
       {"Delete Group", "conflicts"},
       {{BE_BOOK_TABLE_TYPE_SHAREGROUP, nullptr, -1}, {BE_BOOK_TABLE_TYPE_SHARE, "$groupId==0", +1}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t id = c.build(*this);
    std::vector<size_t> before;
    // Counted after build and before the deletion, so the new records are part of the baseline and
    // the difference is the deletion's work alone.
    for (const auto &[table, query, change] : c.change) before.push_back(stored(table, query));
    std::vector<std::string> seen;
    // Scheduled first because askAndDeleteRecord does not return until its windows are answered.
    usersteps::answerDeletion(true, &seen);
    EXPECT_TRUE(foxtest::app()->askAndDeleteRecord(window_, c.table, id));
    // Drops answers still waiting, so that none reaches the next case or writes to this pass's
    // seen list after it is gone.
    guitest::dropPendingActions();
    EXPECT_EQ(c.seen, seen);
    for (size_t i = 0; i < c.change.size(); i++) {
      const auto &[table, query, change] = c.change[i];
      // Compared as signed numbers, so that a baseline of 0 with a change of -1 reads as -1
      // instead of wrapping to a huge count.
      EXPECT_EQ(static_cast<int>(before[i]) + change, static_cast<int>(stored(table, query)))
          << table << " " << (query ? query : "");
    }
  }
}

TEST_F(AppDeleteRecordsTest, NoOnTheQuestionKeepsEverything) {
  // The refueling would bring up the conflicts dialog after a Yes; seeing just the question's
  // title shows that a No ends the deletion before that step.
  const uint32_t v = vehicle(0);
  refueling(v);
  std::vector<std::string> seen;
  usersteps::answerDeletion(false, &seen);
  EXPECT_FALSE(foxtest::app()->askAndDeleteRecord(window_, BE_BOOK_TABLE_TYPE_VEHICLE, v));
  guitest::dropPendingActions();
  EXPECT_EQ((std::vector<std::string>{"Delete Vehicle"}), seen);
  EXPECT_EQ(1u, stored(BE_BOOK_TABLE_TYPE_VEHICLE));
  EXPECT_EQ(1u, stored(BE_BOOK_TABLE_TYPE_REFUELING));
}

// While the question is open another program deletes the record, or changes it: the deletion
// says so in words, reports no success and leaves the other program's version.
TEST_F(AppDeleteRecordsTest, ARecordDeletedOrChangedMeanwhileIsReportedInWords) {
  // The order matters, as both passes use one book: the deleting pass leaves no vehicle behind,
  // while the changing pass leaves a "Polo" that would spoil the count of 0 expected after a
  // deletion.
  for (bool deleteIt : {true, false}) {
    SCOPED_TRACE(deleteIt ? "deleted" : "changed");
    const uint32_t v = vehicle(0);
    // A second handle on the same book plays the other program; it is opened after the vehicle is
    // added and closed at the end of each pass.
    brindortest::Book other = openSecondHandle();
    ASSERT_TRUE(other);
    std::vector<std::string> seen;
    // Looks for an open message box, answers it and schedules itself again, whether or not one was
    // found, so any number of boxes in a row is handled. It ends only when the pending actions are
    // dropped.
    std::function<void()> watch = [&] {
      guitest::later([&] {
        if (auto *box = dynamic_cast<FXMessageBox *>(guitest::findModal())) {
          // Noted before the click, while the box is still open to be read.
          seen.push_back(std::string(box->getTitle().text()) + ": " + foxtest::boxText(box));
          FXButton *ok = usersteps::buttonWithId(box, FXMessageBox::ID_CLICKED_OK);
          // Without an Ok button the box is taken for a question and refused.
          guitest::user::click(ok ? ok : usersteps::buttonWithId(box, FXMessageBox::ID_CLICKED_NO));
        }
        watch();
      });
    };
    // The first question gets its own step, because the other program has to write between its
    // opening and the click on Yes.
    guitest::laterWithModal<FXMessageBox>([&](FXMessageBox *box) {
      BE_VEHICLE *raw = nullptr;
      ASSERT_EQ(0, BE_Book_ReadVehicle(other.get(), BE_BOOK_TABLE_TYPE_VEHICLE, v, &raw));
      // One copy stays as read and the other is renamed; the replacement below needs the old
      // version as well as the new one.
      be::VehiclePtr read(raw), changed(BE_Vehicle_dup(raw));
      BE_Vehicle_SetName(changed.get(), "Polo");
      // A null new version deletes the record, so one call serves both passes.
      EXPECT_EQ(0, BE_Book_ReplaceVehicle(other.get(), BE_BOOK_TABLE_TYPE_VEHICLE, deleteIt ? nullptr : changed.get(),
                                          read.get(), 1));
      guitest::user::click(usersteps::buttonWithId(box, FXMessageBox::ID_CLICKED_YES));
      // Started after the Yes, since the watcher would otherwise meet the question itself and
      // could answer it with No.
      watch();
    });
    const bool deleted = foxtest::app()->askAndDeleteRecord(window_, BE_BOOK_TABLE_TYPE_VEHICLE, v);
    // The watcher refers to locals of this pass, so its pending run must be dropped before they go
    // out of scope.
    guitest::dropPendingActions();
    EXPECT_FALSE(deleted);
    // Searches titles and texts of the noted boxes together, so the wording is checked without
    // fixing which box carries it.
    EXPECT_NE(std::string::npos, testing::PrintToString(seen).find("meanwhile")) << testing::PrintToString(seen);
    // After the deleting pass no "Polo" exists (0); after the changing pass the renamed record
    // must have survived the confirmed deletion (1).
    EXPECT_EQ(deleteIt ? 0u : 1u, stored(BE_BOOK_TABLE_TYPE_VEHICLE, "$name==\"Polo\""));
    BE_Book_Close(other.get(), 0);
  }
}
