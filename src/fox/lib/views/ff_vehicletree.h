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
  // Takes v over.
  FF_VehicleTreeItem(BE_VEHICLE *v, void *data);
  ~FF_VehicleTreeItem() override;

  BE_VEHICLE *getVehicle() const { return vehicle.get(); }
  // The cell of every column of tree, each followed by a TAB; empty for another kind of tree.
  FXString getItemText(const FXXCheckTree *tree) const override;

private:
  be::VehiclePtr vehicle;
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
  using Columns = FF_ColumnTypes<100>;

  FF_VehicleTree(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
                 FXint w = 0, FXint h = 0);
  ~FF_VehicleTree() override;

  void create() override;

  // Appends a column of a type above with its header (another type or a 101st column: nothing).
  void addColumn(int type, int width);
  const Columns &getColumns() const { return columns; }

  // Takes v over and appends its item under its group (flat, group id 0 or a missing group:
  // the root, the last logged) in colour mode colorMode.
  void addVehicle(BE_VEHICLE *v, FXbool flat, int colorMode);
  // addVehicle for each vehicle of the list in list mode (0 the records, 1 copies, 2 new
  // references; others as 0). The list stays the caller's.
  void addVehicles(const BE_VEHICLE_LIST2 *list, int mode, FXbool flat);

  FF_VehicleTreeItem *findVehicleItemById(int id) const;
  FF_VehicleTreeItem *findVehicleItemByPtr(const BE_VEHICLE *v) const;
  // The vehicle of the current item; NULL when there is none or it is a group item.
  BE_VEHICLE *getCurrentVehicle() const;
  BE_VEHICLE *getFirstSelectedVehicle() const;
  // Appends the selected vehicles in list mode (others as 0), depth first.
  void getSelectedVehicles(BE_VEHICLE_LIST2 *list, int mode) const;
  // The item's own selected state: no repaint, no message.
  void selectVehicle(int id, FXbool on);
  void selectVehicleByPtr(const BE_VEHICLE *v, FXbool on);
  void makeVehicleVisible(int id);

  // Sorts by the column's type; a position beyond the columns does nothing, a type without
  // compare (Fuel Type) logs and keeps the order.
  void sortByColumn(FXint col, FXbool up) override;

private:
  Columns columns;
};
