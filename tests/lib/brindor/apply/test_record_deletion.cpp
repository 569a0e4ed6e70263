// Deleting taxes, item templates, vehicles, refuelings, counters, readings, shares, report
// profiles and the groups of these through the deletion flow: one table of cases per shape
// (groups with members, records owning others, records nothing refers to), each built with
// what refers to it, resolved one way, and the book read back.
#include <engine/lib/book/be_counter_type.h>
#include <engine/lib/book/be_counter_value.h>
#include <engine/lib/book/be_data10k.h>
#include <engine/lib/book/be_price.h>
#include <engine/lib/book/be_refueling.h>
#include <engine/lib/book/be_vehicle.h>
#include <engine/lib/book/trade/be_lot.h>
#include <engine/lib/book/trade/be_share.h>
#include <engine/lib/book/trade/be_trade_item.h>

#include "apply_test_support.h"

using namespace applytest;

namespace {

// Adds a record to the table with one reference field (a group, an owner) set → its id.
using Adder = uint32_t (*)(BE_BOOK *book, int tableType, uint32_t reference);

// Binds one record type's API functions at compile time, so that each instantiation is a plain
// function of the same signature and fits Adder, whatever the record type. The table stays a
// run-time argument, which lets one instantiation serve several tables that hold the same type.
template <typename R, R *(*New)(), int (*Add)(BE_BOOK *, int, R *, int), uint32_t (*GetId)(const R *),
          void (*Free)(R *), void (*Set)(R *, uint32_t)>
uint32_t add(BE_BOOK *book, int tableType, uint32_t reference) {
  return storeRecord<R, New, Add, GetId, Free>(book, tableType, [&](R *r) { Set(r, reference); });
}

// The reference is the parent group; 0 makes a top-level group. All group tables hold BE_GROUP
// records, so this one adder serves each row of kGroupCases.
constexpr Adder kGroup = add<BE_GROUP, BE_Group_new, BE_Book_AddGroup, BE_Group_GetId, BE_Group_free,
                             BE_Group_SetParentId>;
constexpr Adder kTaxInGroup =
    add<BE_TAX, BE_Tax_new, BE_Book_AddTax, BE_Tax_GetId, BE_Tax_free, BE_Tax_SetGroupId>;
constexpr Adder kItemInGroup =
    add<BE_ITEM, BE_Item_new, BE_Book_AddItem, BE_Item_GetId, BE_Item_free, BE_Item_SetGroupId>;
constexpr Adder kVehicleInGroup = add<BE_VEHICLE, BE_Vehicle_new, BE_Book_AddVehicle, BE_Vehicle_GetId,
                                      BE_Vehicle_free, BE_Vehicle_SetGroupId>;
constexpr Adder kCounterInGroup = add<BE_COUNTER_TYPE, BE_CounterType_new, BE_Book_AddCounterType,
                                      BE_CounterType_GetId, BE_CounterType_free, BE_CounterType_SetGroupId>;
constexpr Adder kShareInGroup =
    add<BE_SHARE, BE_Share_new, BE_Book_AddShare, BE_Share_GetId, BE_Share_free, BE_Share_SetGroupId>;
// Used with three different tables of report settings, since all of them store BE_DATA10K records.
constexpr Adder kProfileInGroup = add<BE_DATA10K, BE_Data10k_new, BE_Book_AddData10k, BE_Data10k_GetId,
                                      BE_Data10k_free, BE_Data10k_SetGroupId>;
constexpr Adder kRefuelingOfVehicle = add<BE_REFUELING, BE_Refueling_new, BE_Book_AddRefueling,
                                          BE_Refueling_GetId, BE_Refueling_free, BE_Refueling_SetVehicleId>;
constexpr Adder kReadingOfCounter =
    add<BE_COUNTER_VALUE, BE_CounterValue_new, BE_Book_AddCounterValue, BE_CounterValue_GetId,
        BE_CounterValue_free, BE_CounterValue_SetCounterId>;
// A price names its share through the commodity id field, and so does a lot below; the id passed
// here is a share's id.
constexpr Adder kPriceOfShare = add<BE_PRICE, BE_Price_new, BE_Book_AddPrice, BE_Price_GetId, BE_Price_free,
                                    BE_Price_SetCommodityId>;
constexpr Adder kLotOfShare =
    add<BE_LOT, BE_Lot_new, BE_Book_AddLot, BE_Lot_GetId, BE_Lot_free, BE_Lot_SetCommodityId>;
constexpr Adder kTradeItemOfLot = add<BE_TRADEITEM, BE_TradeItem_new, BE_Book_AddTradeItem,
                                      BE_TradeItem_GetId, BE_TradeItem_free, BE_TradeItem_SetLotId>;

// One group table with the table of its members. addMember has to create the record type that
// memberTable holds and write the group's id into it, because the tests find the member again
// through its "groupid" field.
struct GroupCase {
  int groupTable;
  int memberTable;
  Adder addMember;
};

const GroupCase kGroupCases[] = {
    {BE_BOOK_TABLE_TYPE_TAXGROUP, BE_BOOK_TABLE_TYPE_TAX, kTaxInGroup},
    {BE_BOOK_TABLE_TYPE_ITEMTEMPLATEGROUP, BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, kItemInGroup},
    {BE_BOOK_TABLE_TYPE_VEHICLEGROUP, BE_BOOK_TABLE_TYPE_VEHICLE, kVehicleInGroup},
    {BE_BOOK_TABLE_TYPE_COUNTERTYPEGROUP, BE_BOOK_TABLE_TYPE_COUNTERTYPE, kCounterInGroup},
    {BE_BOOK_TABLE_TYPE_SHAREGROUP, BE_BOOK_TABLE_TYPE_SHARE, kShareInGroup},
    {BE_BOOK_TABLE_TYPE_GRAPHICREPORTGROUP, BE_BOOK_TABLE_TYPE_GRAPHICREPORTSETTINGS, kProfileInGroup},
    {BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTGRP, BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTSETTINGS, kProfileInGroup},
    {BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTGRP, BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTSETTINGS, kProfileInGroup},
};

// A group below a top group, with a sub-group and a member in each of the two.
class GroupDeletionTest : public BookTest, public ::testing::WithParamInterface<GroupCase> {
protected:
  // Builds the chain top_ > group_ > sub_, from the top down because each record needs the id of
  // the one above it. The tests delete group_, so there is a parent to move things to and a level
  // below that only a further step reaches. Expected id lists follow the order of creation here.
  void SetUp() override {
    BookTest::SetUp();
    const GroupCase &c = GetParam();
    top_ = kGroup(book(), c.groupTable, 0);
    group_ = kGroup(book(), c.groupTable, top_);
    sub_ = kGroup(book(), c.groupTable, group_);
    member_ = c.addMember(book(), c.memberTable, group_);
    subMember_ = c.addMember(book(), c.memberTable, sub_);
    // Sits directly in top_, which no test deletes, so it shows that a deletion does not reach
    // beyond group_.
    outside_ = c.addMember(book(), c.memberTable, top_);
  }
  uint32_t top_ = 0, group_ = 0, sub_ = 0, member_ = 0, subMember_ = 0, outside_ = 0;
};

TEST_P(GroupDeletionTest, MovingHandsTheSubGroupAndTheMembersToTheParent) {
  const GroupCase &c = GetParam();
  ASSERT_EQ(0, deleteWithConflicts(c.groupTable, group_));
  // The outer list has one entry per pass, the inner one a pair of table and number of records per
  // conflict. Only sub_ and member_ name group_, which gives one conflict of one record in each
  // table. subMember_ names sub_, which stays, so no second pass follows.
  EXPECT_EQ((std::vector<std::vector<std::pair<int, size_t>>>{{{c.groupTable, 1}, {c.memberTable, 1}}}), passes_);
  EXPECT_EQ((std::vector<uint32_t>{top_, sub_}), ids(c.groupTable));
  EXPECT_EQ(top_, field(c.groupTable, sub_, "parentid"));
  EXPECT_EQ((std::vector<uint32_t>{member_, subMember_, outside_}), ids(c.memberTable));
  EXPECT_EQ(top_, field(c.memberTable, member_, "groupid"));
  // Only direct references to the deleted group are rewritten; the sub-group keeps its own member.
  EXPECT_EQ(sub_, field(c.memberTable, subMember_, "groupid"));
  EXPECT_TRUE(danglingReferences().empty());
}

TEST_P(GroupDeletionTest, DeletingTakesTheGroupsAndMembersBelowWithIt) {
  const GroupCase &c = GetParam();
  // Deleting sub_ as part of the solution makes subMember_ refer to a record that is going too,
  // which is why a single pass is not enough here, unlike when sub_ is moved.
  ASSERT_EQ(0, deleteWithConflicts(c.groupTable, group_, preferAction(BE_DBCONFLICTSOLUTION_ACTIONTYPE_DELETE)));
  // The sub-group's own member is found in the second pass.
  ASSERT_EQ(2u, passes_.size());
  EXPECT_EQ((std::vector<std::pair<int, size_t>>{{c.memberTable, 1}}), passes_[1]);
  EXPECT_EQ(std::vector<uint32_t>{top_}, ids(c.groupTable));
  // member_ went because it was in group_, subMember_ because it was in sub_; outside_ is in
  // neither.
  EXPECT_EQ(std::vector<uint32_t>{outside_}, ids(c.memberTable));
  EXPECT_TRUE(danglingReferences().empty());
}

TEST_P(GroupDeletionTest, MembersOfDeletedSubGroupsMoveToTheSurvivingParent) {
  const GroupCase &c = GetParam();
  // Answers each conflict by its table: 2 for the sub-group, which is then deleted, and 1 for
  // members, which are then moved. The mix matters because subMember_ loses its group only through
  // the first answer.
  Chooser deleteGroupsMoveMembers = [&c](const BE_DBCONFLICT *conflict) {
    return BE_DbConflict_GetDbType(conflict) == c.groupTable ? 2 : 1;
  };
  ASSERT_EQ(0, deleteWithConflicts(c.groupTable, group_, deleteGroupsMoveMembers));
  EXPECT_EQ(std::vector<uint32_t>{top_}, ids(c.groupTable));
  EXPECT_EQ((std::vector<uint32_t>{member_, subMember_, outside_}), ids(c.memberTable));
  // subMember_ must end in top_ and not in group_, the parent of its own group, since group_ is
  // being deleted as well. outside_ was in top_ from the start and passes through the same check.
  for (uint32_t m : ids(c.memberTable)) EXPECT_EQ(top_, field(c.memberTable, m, "groupid"));
  EXPECT_TRUE(danglingReferences().empty());
}

// GoogleTest needs a unique name for each parameter, made of letters, digits and underscores. Each
// row has its own group table, so the number of that table is enough.
INSTANTIATE_TEST_SUITE_P(EveryGroupTable, GroupDeletionTest, ::testing::ValuesIn(kGroupCases),
                         [](const ::testing::TestParamInfo<GroupCase> &info) {
                           return "table" + std::to_string(info.param.groupTable);
                         });

// A table of owners and a table of records that name their owner. The tests call addOwner with 0,
// so the owner itself belongs to no group, and addOwned with the owner's id.
struct OwnerCase {
  int ownerTable;
  Adder addOwner;
  int ownedTable;
  Adder addOwned;
};

// The share row covers prices only. Lots bring trade items and with them a second pass, so they
// have a test of their own further down.
const OwnerCase kOwnerCases[] = {
    {BE_BOOK_TABLE_TYPE_VEHICLE, kVehicleInGroup, BE_BOOK_TABLE_TYPE_REFUELING, kRefuelingOfVehicle},
    {BE_BOOK_TABLE_TYPE_COUNTERTYPE, kCounterInGroup, BE_BOOK_TABLE_TYPE_COUNTERVALUE, kReadingOfCounter},
    {BE_BOOK_TABLE_TYPE_SHARE, kShareInGroup, BE_BOOK_TABLE_TYPE_SHAREPRICE, kPriceOfShare},
};

class OwnerDeletionTest : public BookTest, public ::testing::WithParamInterface<OwnerCase> {};

// No chooser is passed, as in the moving test of the groups, but here the outcome is that the
// referring records are deleted instead of handed on. The second owner with its one record shows
// that the choice goes by owner and not by table.
TEST_P(OwnerDeletionTest, TheOwnedRecordsGoWithTheirOwnerOnly) {
  const OwnerCase &c = GetParam();
  const uint32_t owner = c.addOwner(book(), c.ownerTable, 0);
  const uint32_t other = c.addOwner(book(), c.ownerTable, 0);
  c.addOwned(book(), c.ownedTable, owner);
  c.addOwned(book(), c.ownedTable, owner);
  const uint32_t kept = c.addOwned(book(), c.ownedTable, other);
  ASSERT_EQ(0, deleteWithConflicts(c.ownerTable, owner));
  // Both records of the owner share one conflict with a count of 2; they are not two conflicts of
  // one record each.
  EXPECT_EQ((std::vector<std::vector<std::pair<int, size_t>>>{{{c.ownedTable, 2}}}), passes_);
  EXPECT_EQ(std::vector<uint32_t>{other}, ids(c.ownerTable));
  EXPECT_EQ(std::vector<uint32_t>{kept}, ids(c.ownedTable));
  EXPECT_TRUE(danglingReferences().empty());
}

TEST_P(OwnerDeletionTest, AnAbortLeavesTheBookAsItWas) {
  const OwnerCase &c = GetParam();
  const uint32_t owner = c.addOwner(book(), c.ownerTable, 0);
  c.addOwned(book(), c.ownedTable, owner);
  // Taken after the owner and its record are stored, so the comparison at the end covers both: a
  // solution applied without the owner's deletion, or the other way round, would show as a
  // difference.
  const std::string before = snapshot();
  ProgressGui gui(1);  // aborted while the solutions run
  EXPECT_EQ(VELK_ERROR_USER_ABORTED, deleteWithConflicts(c.ownerTable, owner));
  EXPECT_EQ(before, snapshot());
}

// The name joins the numbers of both tables, so a further row for the same owner with another
// owned table would still get a unique name.
INSTANTIATE_TEST_SUITE_P(EveryOwner, OwnerDeletionTest, ::testing::ValuesIn(kOwnerCases),
                         [](const ::testing::TestParamInfo<OwnerCase> &info) {
                           return "table" + std::to_string(info.param.ownerTable) + "_" +
                                  std::to_string(info.param.ownedTable);
                         });

// Records nothing refers to are deleted without conflicts; the others of their table stay.
TEST_F(BookTest, LeavesAreDeletedWithoutConflicts) {
  // All cases run in one book, so each row needs a table of its own: a second row for the same
  // table would also find the record kept by the first one, and the id check would fail.
  const struct {
    int table;
    Adder addRecord;
  } cases[] = {
      {BE_BOOK_TABLE_TYPE_REFUELING, kRefuelingOfVehicle},
      {BE_BOOK_TABLE_TYPE_COUNTERVALUE, kReadingOfCounter},
      {BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, kItemInGroup},
      {BE_BOOK_TABLE_TYPE_GRAPHICREPORTSETTINGS, kProfileInGroup},
      {BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTSETTINGS, kProfileInGroup},
      {BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTSETTINGS, kProfileInGroup},
      {BE_BOOK_TABLE_TYPE_TAX, kTaxInGroup},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.table);
    // Reference 0 leaves both records without a vehicle, counter or group. The second one is there
    // to show that only the record asked for goes.
    const uint32_t gone = c.addRecord(book(), c.table, 0);
    const uint32_t kept = c.addRecord(book(), c.table, 0);
    ASSERT_EQ(0, deleteWithConflicts(c.table, gone));
    EXPECT_TRUE(passes_.empty());
    EXPECT_EQ(std::vector<uint32_t>{kept}, ids(c.table));
  }
}

// A share's lots go with it, and with each lot its trade items (found in a second pass).
TEST_F(BookTest, AShareTakesItsPricesLotsAndTheirTradeItems) {
  const uint32_t share = kShareInGroup(book(), BE_BOOK_TABLE_TYPE_SHARE, 0);
  kPriceOfShare(book(), BE_BOOK_TABLE_TYPE_SHAREPRICE, share);
  const uint32_t lot = kLotOfShare(book(), BE_BOOK_TABLE_TYPE_LOT, share);
  kTradeItemOfLot(book(), BE_BOOK_TABLE_TYPE_TRADEITEM, lot);
  kTradeItemOfLot(book(), BE_BOOK_TABLE_TYPE_TRADEITEM, lot);
  ASSERT_EQ(0, deleteWithConflicts(BE_BOOK_TABLE_TYPE_SHARE, share));
  // The price and the lot name the share and so appear together in the first pass. The two trade
  // items name only the lot, so they come up once the lot itself is to be deleted.
  EXPECT_EQ((std::vector<std::vector<std::pair<int, size_t>>>{
                {{BE_BOOK_TABLE_TYPE_SHAREPRICE, 1}, {BE_BOOK_TABLE_TYPE_LOT, 1}}, {{BE_BOOK_TABLE_TYPE_TRADEITEM, 2}}}),
            passes_);
  EXPECT_TRUE(ids(BE_BOOK_TABLE_TYPE_SHARE).empty());
  EXPECT_TRUE(ids(BE_BOOK_TABLE_TYPE_SHAREPRICE).empty());
  EXPECT_TRUE(ids(BE_BOOK_TABLE_TYPE_LOT).empty());
  EXPECT_TRUE(ids(BE_BOOK_TABLE_TYPE_TRADEITEM).empty());
}

// Items and item templates that name a deleted tax as buy or sell tax keep their record
// without it; a tax nobody deleted stays where it is used.
TEST_F(BookTest, ItemsAndTemplatesLoseADeletedTax) {
  const uint32_t tax = kTaxInGroup(book(), BE_BOOK_TABLE_TYPE_TAX, 0);
  const uint32_t other = kTaxInGroup(book(), BE_BOOK_TABLE_TYPE_TAX, 0);
  // Stored directly instead of through an Adder, because an Adder sets one reference field and
  // these records need a buy tax and a sell tax.
  const uint32_t item = storeRecord<BE_ITEM, BE_Item_new, BE_Book_AddItem, BE_Item_GetId, BE_Item_free>(
      book(), BE_BOOK_TABLE_TYPE_ITEM, [&](BE_ITEM *i) {
        BE_Item_SetBuyTaxId(i, tax);
        BE_Item_SetSellTaxId(i, other);
      });
  const uint32_t templ = storeRecord<BE_ITEM, BE_Item_new, BE_Book_AddItem, BE_Item_GetId, BE_Item_free>(
      book(), BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, [&](BE_ITEM *i) {
        // Both fields name the same tax, so this one record is expected to come up twice.
        BE_Item_SetBuyTaxId(i, tax);
        BE_Item_SetSellTaxId(i, tax);
      });
  ASSERT_EQ(0, deleteWithConflicts(BE_BOOK_TABLE_TYPE_TAX, tax));
  // Conflicts are counted per referring field: one for the item's buy tax, then one each for the
  // template's buy and sell tax, which is why the template table appears twice with a single
  // record. The item's sell tax names the other tax and adds nothing.
  EXPECT_EQ((std::vector<std::vector<std::pair<int, size_t>>>{{{BE_BOOK_TABLE_TYPE_ITEM, 1},
                                                                {BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, 1},
                                                                {BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, 1}}}),
            passes_);
  EXPECT_EQ(std::vector<uint32_t>{other}, ids(BE_BOOK_TABLE_TYPE_TAX));
  // A cleared reference reads as 0. The item's sell tax next to it must keep its value, so
  // clearing works on the field and not on the whole record.
  EXPECT_EQ(0, field(BE_BOOK_TABLE_TYPE_ITEM, item, "buytaxid"));
  EXPECT_EQ(other, field(BE_BOOK_TABLE_TYPE_ITEM, item, "selltaxid"));
  EXPECT_EQ(0, field(BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, templ, "buytaxid"));
  EXPECT_EQ(0, field(BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, templ, "selltaxid"));
  EXPECT_TRUE(danglingReferences().empty());
}

// The record step: a table it does not know, and a record that is not there.
TEST_F(BookTest, DeleteRecordRefusesUnknownTablesAndMissingRecords) {
  const uint32_t vehicle = kVehicleInGroup(book(), BE_BOOK_TABLE_TYPE_VEHICLE, 0);
  const std::string before = snapshot();
  EXPECT_EQ(VELK_ERROR_INVALID, BE_Book_DeleteRecord(book(), BE_BOOK_TABLE_TYPE_COMMODITY, 1, 1));
  // The table holds a single vehicle, so its id plus 100 cannot exist.
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, BE_Book_DeleteRecord(book(), BE_BOOK_TABLE_TYPE_VEHICLE, vehicle + 100, 1));
  EXPECT_EQ(before, snapshot());
  // The valid deletion comes after the snapshot check, and shows that the two refusals above were
  // due to their arguments and not to the state of the book.
  EXPECT_EQ(0, BE_Book_DeleteRecord(book(), BE_BOOK_TABLE_TYPE_VEHICLE, vehicle, 1));
  EXPECT_TRUE(ids(BE_BOOK_TABLE_TYPE_VEHICLE).empty());
}

}  // namespace
