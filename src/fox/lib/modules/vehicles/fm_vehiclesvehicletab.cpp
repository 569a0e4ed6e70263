/*
 * Shows the vehicle groups and their vehicles in a tree and leads from a vehicle to its
 * refuelings. The constructor creates the tree and ties it to VehicleTabRows, through which the
 * group tab base handles the records, while kVehiclesVehicleTabKind gives that base the tables and
 * texts. openItem passes the chosen vehicle on to the page, which owns the choice of tab.
 */
#include <modules/vehicles/fm_vehiclesvehicletab.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>

#include <modules/shell/fm_shellrebuild.h>
#include <modules/vehicles/fm_vehiclespage.h>
#include <views/ff_vehicletree.h>

namespace {

struct VehicleTabRows {
  FM_GROUP_ROWS(Vehicle, BE_VEHICLE, VEHICLE);
  // A new vehicle's fuel capacity is in liters.
  static BE_VEHICLE *newRecord() {
    // Nothing here frees the vehicle, so it passes to the caller.
    BE_VEHICLE *v = BE_Vehicle_new();
    BE_Vehicle_SetFuelCapacityUnits(v, 1);
    return v;
  }
};

// The texts are matched to fields by position. The two pairs "Add Vehicle" and "Edit Vehicle" fill
// different fields, so neither is a duplicate to drop, and swapping texts would still compile.
constexpr FM_GroupTabKind kVehiclesVehicleTabKind = {BE_BOOK_TABLE_TYPE_VEHICLE,
                                                     BE_BOOK_TABLE_TYPE_VEHICLEGROUP,
                                                     FF_N_("Add Vehicle Group"),
                                                     FF_N_("Edit Vehicle Group"),
                                                     FF_N_("Add Vehicle"),
                                                     FF_N_("Edit Vehicle"),
                                                     FF_N_("Delete Vehicle"),
                                                     FF_N_("Add Vehicle"),
                                                     FF_N_("Edit Vehicle"),
                                                     FF_N_("Unable to add vehicle (%d)"),
                                                     FF_N_("Unable to write vehicle back (%d)")};

// The columns of the tab, in order.
constexpr int kVehiclesVehicleTabColumns[] = {FF_VehicleTree::COLUMN_NAME,     FF_VehicleTree::COLUMN_MAKE,
                                              FF_VehicleTree::COLUMN_MODEL,    FF_VehicleTree::COLUMN_LICENSE_PLATE,
                                              FF_VehicleTree::COLUMN_MEMO,     FF_VehicleTree::COLUMN_FUEL_CAPACITY,
                                              FF_VehicleTree::COLUMN_FUEL_TYPE};

}  // namespace

FXIMPLEMENT(FM_VehiclesVehicleTab, FM_GroupTab, nullptr, 0)

FM_VehiclesVehicleTab::FM_VehiclesVehicleTab(const FXString &name, FM_ShellPage *book)
    : FM_GroupTab(name, book, "vehiclePage", kVehiclesVehicleTabKind) {
  // The tree must exist before setGroupTree gets it and before addColumns uses it.
  tree = new FF_VehicleTree(this, this, ID_TREE, ffShellTreeOptions());
  setGroupTree<VehicleTabRows>(tree);
}

void FM_VehiclesVehicleTab::addColumns() {
  for (int type : kVehiclesVehicleTabColumns) tree->addColumn(type, 100);
}

void FM_VehiclesVehicleTab::openItem(FXFoldingItem *folding) {
  auto *item = dynamic_cast<FF_VehicleTreeItem *>(folding);
  // A row that is no object item, or that has no vehicle, does nothing. The page cast is
  // unchecked, so although the constructor takes a FM_ShellPage, this tab works only inside a
  // FM_VehiclesPage.
  if (item && item->isObjectItem() && item->getVehicle())
    static_cast<FM_VehiclesPage *>(getShellPage())->openRefuelingTab(item->getVehicle());
}
