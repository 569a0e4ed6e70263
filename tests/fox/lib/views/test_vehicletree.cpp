// The vehicle tree: the cell of every column type (units, fuel types, dates, escaped texts),
// the column limits, the sorts per column with groups, the grouping with its log line, the
// list modes in and out and the colour modes.
#include <algorithm>
#include <string>
#include <vector>

#include <views/ff_vehicletree.h>

#include "drawnrows.h"
#include "window_fixture.h"

namespace {

using foxtest::group;
using brindortest::LogCapture;
using foxtest::drawnRows;
using foxtest::firstCells;

// Designated initialisers name only the fields a case cares about. The rest keep these defaults,
// so a spec with just an id makes a vehicle at the root (group 0) without texts, capacity or date.
struct VehicleSpec {
  uint32_t id = 0;
  uint32_t group = 0;
  const char *name = nullptr;
  const char *make = nullptr;
  const char *model = nullptr;
  int buildYear = 0;
  const char *base = nullptr;
  const char *plate = nullptr;
  const char *vin = nullptr;
  const char *memo = nullptr;
  const char *capacity = nullptr;
  int capacityUnits = 0;
  int fuelType = BE_Vehicle_FuelType_Octane95;
  const char *buyDate = nullptr;
};

// The record comes back as a plain pointer without an owner. A caller either passes it to the
// tree, which then keeps it, or puts it in a VehiclePtr to free it.
BE_VEHICLE *vehicle(const VehicleSpec &s) {
  BE_VEHICLE *v = BE_Vehicle_new();
  BE_Vehicle_SetId(v, s.id);
  BE_Vehicle_SetGroupId(v, s.group);
  BE_Vehicle_SetName(v, s.name);
  BE_Vehicle_SetMake(v, s.make);
  BE_Vehicle_SetModel(v, s.model);
  BE_Vehicle_SetBuildYear(v, s.buildYear);
  BE_Vehicle_SetBase(v, s.base);
  BE_Vehicle_SetLicensePlate(v, s.plate);
  BE_Vehicle_SetIdentificationNumber(v, s.vin);
  BE_Vehicle_SetMemo(v, s.memo);
  // The temporary value lives until the end of this statement, so its pointer is good for the
  // setter call and no longer. A spec without a capacity takes the same path and ends as an empty
  // cell.
  BE_Vehicle_SetFuelCapacity(v, brindortest::value(s.capacity).get());
  BE_Vehicle_SetFuelCapacityUnits(v, s.capacityUnits);
  BE_Vehicle_SetFuelType(v, s.fuelType);
  // Unlike the capacity, a missing date is caught here, so the date helper is called only with a
  // text.
  BE_Vehicle_SetBuyDate(v, s.buyDate ? brindortest::date(s.buyDate).get() : nullptr);
  return v;
}

// Gives the ids in list order, which lets a test check content and order in one compare. The
// callback is a plain function pointer and can't capture, so the vector travels through the void
// pointer.
std::vector<int> vehicletreeIdsOf(BE_VEHICLE_LIST2 *list) {
  std::vector<int> ids;
  BE_Vehicle_List2_ForEach(
      list,
      [](BE_VEHICLE *v, void *out) -> BE_VEHICLE * {
        static_cast<std::vector<int> *>(out)->push_back(static_cast<int>(BE_Vehicle_GetId(v)));
        // Null lets the walk go on to the next record; the expected lists of two ids rely on it.
        return nullptr;
      },
      &ids);
  return ids;
}

// Extended select lets several rows be selected at once. In a single or browse select list each
// selectVehicle would drop the selection before it, and the list mode test needs two selected
// rows.
class VehicleTreeTest : public foxtest::WidgetWindowTest<FF_VehicleTree> {
protected:
  VehicleTreeTest() : WidgetWindowTest("vehicles", 900, 300, FOLDINGLIST_EXTENDEDSELECT) {}
  // Groups "Cars" (1) and "bikes" (2) at the root; the vehicles go into them by their group.
  void addGroups() {
    // The names differ in case on purpose of the sort checks: 'C' comes before 'b' in byte order,
    // while a compare that ignores case would put "bikes" first.
    tree_->addGroup(group(1, "Cars"));
    tree_->addGroup(group(2, "bikes"));
  }
};

TEST_F(VehicleTreeTest, EveryColumnTypeShowsItsCell) {
  // The types run without a gap from 1 to 11, so a column's position is its type less one: the
  // licence plate is type 6 and sits at position 5, and the last header is position 10.
  for (int type = FF_VehicleTree::COLUMN_NAME; type < FF_VehicleTree::COLUMN_TYPE_COUNT; type++)
    tree_->addColumn(type, 80);
  ASSERT_EQ(11, tree_->getNumHeaders());
  EXPECT_EQ("License Plate", std::string(tree_->getHeaderText(5).text()));
  EXPECT_EQ(80, tree_->getHeaderSize(10));
  // Every cell ends with a tab, empty ones too, so a row has eleven tabs. Markup characters come
  // out escaped, and the tab inside "Cargo\t2" becomes a space, as it would otherwise start a new
  // column. A capacity gets two decimals and right alignment; unit 1 adds " L", unit 0 adds
  // nothing. Fuel type 12 has no name and reads "unknown".
  const struct {
    VehicleSpec spec;
    std::string row;
  } cases[] = {
      {{.id = 1,
        .name = "Smith & Sons <van>",
        .make = "Sample Motors",
        .model = "Cargo\t2",
        .buildYear = 2019,
        .base = "Depot \"North\"",
        .plate = "AB-C 123",
        .vin = "WVW0001",
        .memo = "<tr><td>x",
        .capacity = "55",
        .capacityUnits = 1,
        .fuelType = BE_Vehicle_FuelType_Diesel,
        .buyDate = "20260504"},
       "Smith &amp; Sons &lt;van&gt;\tSample Motors\tCargo 2\t2019\tDepot &quot;North&quot;\tAB-C 123\tWVW0001\t"
       "&lt;tr&gt;&lt;td&gt;x\t<right>55.00 L</right>\tDiesel\t2026/05/04\t"},
      // Missing texts, capacity and date give empty cells; a build year of 0 shows "0".
      {{.id = 2, .fuelType = BE_Vehicle_FuelType_Gas}, "\t\t\t0\t\t\t\t\t\tGas\t\t"},
      {{.id = 3, .capacity = "40.5", .fuelType = BE_Vehicle_FuelType_Octane95e10},
       "\t\t\t0\t\t\t\t\t<right>40.50</right>\tSuper E10 (95 octane)\t\t"},
      {{.id = 4, .fuelType = 12}, "\t\t\t0\t\t\t\t\t\tunknown\t\t"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.spec.id);
    // FALSE asks for grouping and the last 0 is the colour mode that leaves the row's colours
    // alone. The tree keeps the record, so the test doesn't free it.
    tree_->addVehicle(vehicle(c.spec), FALSE, 0);
    EXPECT_EQ(c.row, std::string(tree_->findVehicleItemById(c.spec.id)->getItemText(tree_).text()));
  }
  // A tree of another class gets no text.
  FXXCheckTree other(win_);
  EXPECT_EQ("", std::string(tree_->findVehicleItemById(1)->getItemText(&other).text()));
}

TEST_F(VehicleTreeTest, UnknownTypesAndColumnsBeyondTheHundredthAreIgnored) {
  // 0 and 12 are the neighbours of the valid range 1 to 11, so these two calls check both ends.
  tree_->addColumn(0, 50);
  tree_->addColumn(12, 50);
  EXPECT_EQ(0, tree_->getNumHeaders());
  // Even rounds add a memo column and odd rounds a name column. Rounds 0 to 99 fill the hundred
  // places; round 100 is the one that must be dropped.
  for (int i = 0; i < 101; i++) tree_->addColumn(i % 2 ? FF_VehicleTree::COLUMN_NAME : FF_VehicleTree::COLUMN_MEMO, 20);
  EXPECT_EQ(100, tree_->getNumHeaders());
  // The column table has to stay in step with the headers, since a row's text is built from it.
  EXPECT_EQ(100, tree_->getColumns().count);
  tree_->addVehicle(vehicle({.id = 1, .name = "N", .memo = "M"}), FALSE, 0);
  const std::string row = tree_->findVehicleItemById(1)->getItemText(tree_).text();
  // One tab per cell, so a hundred tabs mean that the row has no cell for the dropped column.
  EXPECT_EQ(100, std::count(row.begin(), row.end(), '\t'));
  EXPECT_EQ("M\tN\tM\t", row.substr(0, 6));
}

TEST_F(VehicleTreeTest, ColumnsSortByTheirTypeWithVehiclesBeforeGroups) {
  // The sort takes positions in this order, not types: 0 name, 1 build year, 2 capacity, 3 buy
  // date, 4 make.
  for (int type : {FF_VehicleTree::COLUMN_NAME, FF_VehicleTree::COLUMN_BUILD_YEAR, FF_VehicleTree::COLUMN_FUEL_CAPACITY,
                   FF_VehicleTree::COLUMN_BUY_DATE, FF_VehicleTree::COLUMN_MAKE})
    tree_->addColumn(type, 80);
  addGroups();
  // The values tell the right compare from a wrong one. As text "10" would come before "9", but
  // Banana with 9 must come before cherry with 10. The -1 of apple shows that a missing capacity
  // comes before even a negative one and doesn't count as zero.
  const VehicleSpec specs[] = {
      {.id = 1, .name = "cherry", .make = "b", .buildYear = 2010, .capacity = "10", .buyDate = "20260102"},
      {.id = 2, .name = "Banana", .make = "B", .buildYear = 2009, .capacity = "9", .buyDate = "20251231"},
      {.id = 3, .buildYear = 2011, .buyDate = nullptr},
      {.id = 4, .name = "apple", .make = "a", .buildYear = 2012, .capacity = "-1", .buyDate = "20260101"},
  };
  for (const VehicleSpec &s : specs) tree_->addVehicle(vehicle(s), FALSE, 0);
  const struct {
    FXint col;
    FXbool up;
    std::vector<std::string> order;
  } cases[] = {
      // Without a name first; case ignored.
      {0, TRUE, {"", "apple", "Banana", "cherry", "Cars", "bikes"}},
      // Descending: the groups first by falling name (byte order), then the vehicles reversed.
      {0, FALSE, {"bikes", "Cars", "cherry", "Banana", "apple", ""}},
      {1, TRUE, {"Banana", "cherry", "", "apple", "Cars", "bikes"}},
      // Ten after nine; without a capacity first.
      {2, TRUE, {"", "apple", "Banana", "cherry", "Cars", "bikes"}},
      {3, TRUE, {"", "Banana", "apple", "cherry", "Cars", "bikes"}},
      {3, FALSE, {"bikes", "Cars", "cherry", "apple", "Banana", ""}},
  };
  // The cases run on the same tree without a reset, so each one starts from the order the case
  // before it left.
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.col) + (c.up ? " up" : " down"));
    tree_->sortByColumn(c.col, c.up);
    EXPECT_EQ(c.order, firstCells(tree_));
  }

  // The fuel type has no compare: logged, order kept. A position beyond the columns: nothing.
  tree_->addColumn(FF_VehicleTree::COLUMN_FUEL_TYPE, 80);
  // Taken after the last case, so the order to be kept is that of the falling buy dates. The
  // column just added is position 5, which makes 6 the first position past the end.
  const std::vector<std::string> before = firstCells(tree_);
  LogCapture log;
  tree_->sortByColumn(5, TRUE);
  tree_->sortByColumn(6, TRUE);
  tree_->sortByColumn(-1, TRUE);
  EXPECT_EQ(before, firstCells(tree_));
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "Sort by column 5 (up) not implemented"));
  // The shorter text would also match a message for position 6 or -1, so a count of one proves
  // that those two calls stay silent.
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "not implemented"));
}

TEST_F(VehicleTreeTest, VehiclesGoUnderTheirGroupUnlessFlat) {
  tree_->addColumn(FF_VehicleTree::COLUMN_NAME, 80);
  addGroups();
  LogCapture log;
  // The four vehicles cover the four ways to a parent: a known group, an unknown group 9, no group
  // at all, and a known group that the flat flag overrides.
  tree_->addVehicle(vehicle({.id = 1, .group = 2, .name = "in bikes"}), FALSE, 0);
  tree_->addVehicle(vehicle({.id = 2, .group = 9, .name = "lost"}), FALSE, 0);
  tree_->addVehicle(vehicle({.id = 3, .name = "loose"}), FALSE, 0);
  tree_->addVehicle(vehicle({.id = 4, .group = 1, .name = "flat"}), TRUE, 0);
  // Two leading spaces mark a row below a group. Nothing is sorted here, so the groups and the
  // root vehicles stand in the order they were added.
  EXPECT_EQ((std::vector<std::string>{"Cars", "bikes", "  in bikes\t", "lost\t", "loose\t", "flat\t"}),
            drawnRows(tree_));
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Info, "Group for vehicle not found, reassigning to root"));
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Info, "reassigning to root")) << "flat and group 0 log nothing";

  // A group row can be current too, and then there is no current vehicle; callers have to expect
  // null.
  tree_->setCurrentItem(tree_->findGroupItemById(2));
  EXPECT_EQ(nullptr, tree_->getCurrentVehicle());
  tree_->setCurrentItem(tree_->findVehicleItemById(1));
  EXPECT_EQ(1u, BE_Vehicle_GetId(tree_->getCurrentVehicle()));
}

// Mode 0 hands the records themselves over (in) or lends the tree's (out), mode 1 copies that
// outlive a clear, mode 2 new references; any other mode counts as 0.
TEST_F(VehicleTreeTest, ListModesHandRecordsInAndOut) {
  tree_->addColumn(FF_VehicleTree::COLUMN_NAME, 80);
  be::VehicleList2Ptr in(BE_Vehicle_List2_new());
  // These two stay with the test, since modes 1 and 2 leave the caller's records alone. Both are
  // read again at the very end.
  be::VehiclePtr copied(vehicle({.id = 1, .name = "copied"})), shared(vehicle({.id = 2, .name = "shared"}));
  BE_Vehicle_List2_PushBack(in.get(), copied.get());
  tree_->addVehicles(in.get(), 1, FALSE);
  EXPECT_NE(copied.get(), tree_->findVehicleItemById(1)->getVehicle());
  // Clearing empties the list without freeing its records, as the last checks show. Without it the
  // next call would add the earlier vehicle a second time.
  BE_Vehicle_List2_Clear(in.get());
  BE_Vehicle_List2_PushBack(in.get(), shared.get());
  tree_->addVehicles(in.get(), 2, FALSE);
  EXPECT_EQ(shared.get(), tree_->findVehicleItemById(2)->getVehicle());
  BE_Vehicle_List2_Clear(in.get());
  BE_Vehicle_List2_PushBack(in.get(), vehicle({.id = 3, .name = "given"}));
  BE_Vehicle_List2_PushBack(in.get(), vehicle({.id = 4, .name = "given too"}));
  tree_->addVehicles(in.get(), 7, FALSE);  // as 0: the tree takes them over
  EXPECT_EQ((std::vector<std::string>{"copied", "shared", "given", "given too"}), firstCells(tree_));

  // Selected as 4, 1, 3, with 3 taken back through its record. What is left comes out in row
  // order, so the first selected vehicle is 1 although 4 was selected earlier.
  for (int id : {4, 1, 3}) tree_->selectVehicle(id, TRUE);
  tree_->selectVehicleByPtr(tree_->findVehicleItemById(3)->getVehicle(), FALSE);
  EXPECT_EQ(1u, BE_Vehicle_GetId(tree_->getFirstSelectedVehicle()));
  be::VehicleList2Ptr lent(BE_Vehicle_List2_new()), copies(BE_Vehicle_List2_new()), refs(BE_Vehicle_List2_new()),
      other(BE_Vehicle_List2_new());
  tree_->getSelectedVehicles(lent.get(), 0);
  tree_->getSelectedVehicles(copies.get(), 1);
  tree_->getSelectedVehicles(refs.get(), 2);
  tree_->getSelectedVehicles(other.get(), 5);
  EXPECT_EQ((std::vector<int>{1, 4}), vehicletreeIdsOf(lent.get()));
  // The last entry is vehicle 4 in each list. The same pointer means lent or referenced, another
  // pointer means a copy.
  EXPECT_EQ(tree_->findVehicleItemById(4)->getVehicle(), BE_Vehicle_List2_GetBack(lent.get()));
  EXPECT_EQ(tree_->findVehicleItemById(4)->getVehicle(), BE_Vehicle_List2_GetBack(other.get()));
  EXPECT_NE(tree_->findVehicleItemById(4)->getVehicle(), BE_Vehicle_List2_GetBack(copies.get()));
  EXPECT_EQ(tree_->findVehicleItemById(4)->getVehicle(), BE_Vehicle_List2_GetBack(refs.get()));
  // From here on the lent list and the one filled with mode 5 must not be read, because they hold
  // no claim on their records.
  tree_->clearItems();
  // Copies and references outlive the rows; the receiver drops them.
  EXPECT_EQ((std::vector<int>{1, 4}), vehicletreeIdsOf(copies.get()));
  EXPECT_STREQ("given too", BE_Vehicle_GetName(BE_Vehicle_List2_GetBack(refs.get())));
  // Each copy and each reference needs one free of its own, as the lists don't do it. The lent
  // records are left out: they were the tree's to free.
  for (BE_VEHICLE_LIST2 *l : {copies.get(), refs.get()})
    BE_Vehicle_List2_ForEach(
        l,
        [](BE_VEHICLE *v, void *) -> BE_VEHICLE * {
          BE_Vehicle_free(v);
          return nullptr;
        },
        nullptr);
  // The caller's own records stayed the caller's.
  EXPECT_STREQ("copied", BE_Vehicle_GetName(copied.get()));
  EXPECT_STREQ("shared", BE_Vehicle_GetName(shared.get()));
}

TEST_F(VehicleTreeTest, ColourModesColourTheRow) {
  const struct {
    int mode;
    bool own;
    FXColor back, text;
  } cases[] = {{0, false, 0, 0},
               {1, true, FXRGB(247, 248, 96), FXRGB(0, 0, 0)},
               {2, true, FXRGB(255, 127, 0), FXRGB(255, 255, 255)},
               {3, false, 0, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.mode);
    // Adding the mode to 10 gives each row its own id, 10 to 13, so the lookup can't find the row
    // of an earlier case.
    tree_->addVehicle(vehicle({.id = static_cast<uint32_t>(10 + c.mode)}), FALSE, c.mode);
    FF_VehicleTreeItem *item = tree_->findVehicleItemById(10 + c.mode);
    EXPECT_EQ(c.own, static_cast<bool>(item->getUseColors()));
    // Modes 0 and 3 set no colours, so the zeros in their table rows are never compared.
    if (c.own) {
      EXPECT_EQ(c.back, item->getBackColor());
      EXPECT_EQ(c.text, item->getTextColor());
    }
  }
}

}  // namespace
