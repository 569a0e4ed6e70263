#pragma once
// The book's vehicles in their vehicle groups, one row per vehicle, with the columns the owner
// appends by type; each item owns its vehicle.
#include <fx.h>
#include <widgora/foxclass.h>

#include <engine/lib/book/be_vehicle.h>

#include "views/ff_grouptree.h"
#include "views/ff_typedcolumns.h"

class FF_VehicleTreeItem : public FF_GroupTreeItem {
  FXX_DECLARE(FF_VehicleTreeItem)
public:
  // The cell of every column of tree, each followed by a TAB; empty for another kind of tree.
  FXString getItemText(const FXXCheckTree *tree) const override;
  FF_GROUPTREE_DRAWN_ITEM(FF_VehicleTreeItem, BE_VEHICLE, be::VehiclePtr, getVehicle)
};

class FF_VehicleTree : public FF_GroupTree {
  FXX_DECLARE(FF_VehicleTree)
public:
  // The column types of addColumn.
  enum ColumnType {
    COLUMN_NAME = 1,
    COLUMN_MAKE,
    COLUMN_MODEL,
    COLUMN_BUILD_YEAR,
    COLUMN_BASE,
    COLUMN_LICENSE_PLATE,
    COLUMN_VIN,
    COLUMN_MEMO,
    COLUMN_FUEL_CAPACITY,
    COLUMN_FUEL_TYPE,
    COLUMN_BUY_DATE,
    COLUMN_TYPE_COUNT
  };
  using FF_GroupTree::FF_GroupTree;

  // Columns, addColumn, getColumns and sortByColumn, for at most 100 columns:
  // views/ff_typedcolumns.h.
  FF_TYPED_COLUMNS(100)

  // Takes v over and appends its item under its group (flat, group id 0 or a missing group:
  // the root, the last logged) in colour mode colorMode.
  void addVehicle(BE_VEHICLE *v, FXbool flat, int colorMode);
  // addVehicle for each vehicle of the list in list mode (0 the records, 1 copies, 2 new
  // references; others as 0). The list stays the caller's.
  void addVehicles(const BE_VEHICLE_LIST2 *list, int mode, FXbool flat);

  // findVehicleItemById, findVehicleItemByPtr, getCurrentVehicle, getFirstSelectedVehicle, selectVehicle,
  // selectVehicleByPtr, makeVehicleVisible and getSelectedVehicles (list mode, other modes as 0): views/ff_grouptree.h.
  FF_GROUPTREE_ROWS(FF_VehicleTreeItem, getVehicle, BE_VEHICLE, BE_VEHICLE_LIST2, BE_Vehicle)
  FF_GROUPTREE_LOOKUPS(Vehicle, VehicleItem)
  FF_GROUPTREE_PTR_LOOKUPS(Vehicle, VehicleItem)
  FF_GROUPTREE_SELECTED_IN_MODE(Vehicles)
  // sortByColumn: a column of the type without compare (Fuel Type) logs and keeps the order.
};
