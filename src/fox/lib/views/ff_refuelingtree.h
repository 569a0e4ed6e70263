#pragma once
// The refuelings of one vehicle, one row per refueling at the root, with the columns the owner
// appends by type; prices carry the symbol of their currency from the book's commodities,
// which the tree reads itself. Each item owns its refueling.
#include <fx.h>
#include <widgora/foxclass.h>

#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_refueling.h>

#include "views/ff_grouptree.h"
#include "views/ff_typedcolumns.h"

class FF_RefuelingTreeItem : public FF_GroupTreeItem {
  FXX_DECLARE(FF_RefuelingTreeItem)
public:
  // The cell of every column of tree, each followed by a TAB; empty for another kind of tree.
  FXString getItemText(const FXXCheckTree *tree) const override;
  FF_GROUPTREE_DRAWN_ITEM(FF_RefuelingTreeItem, BE_REFUELING, be::RefuelingPtr, getRefueling)
};

class FF_RefuelingTree : public FF_GroupTree {
  FXX_DECLARE(FF_RefuelingTree)
public:
  // The column types of addColumn.
  enum ColumnType {
    COLUMN_PETROL_STATION = 1,
    COLUMN_FUEL_AMOUNT,
    COLUMN_FUEL_PRICE,
    COLUMN_MILEAGE,
    COLUMN_DATE,
    COLUMN_MEMO,
    COLUMN_FLAGS,
    COLUMN_TYPE_COUNT
  };
  using FF_GroupTree::FF_GroupTree;

  // Columns, addColumn, getColumns and sortByColumn, for at most 100 columns:
  // views/ff_typedcolumns.h.
  FF_TYPED_COLUMNS(100)

  // Reads the open book's commodities anew; without a book, or when the read fails (logged),
  // the list read before stays.
  void readCommodities();
  // The commodities last read, NULL before the first read.
  const BE_COMMODITY_LIST *getCommodities() const { return commodities.get(); }
  // The fuel unit and the currency a refueling stored without them (earlier releases) is
  // shown in: its vehicle's unit and the book's currency (0: none).
  void setMissingUnits(int fuelUnits, uint32_t commodityId) {
    missingFuelUnits = fuelUnits;
    missingCommodityId = commodityId;
  }
  int getMissingFuelUnits() const { return missingFuelUnits; }
  uint32_t getMissingCommodityId() const { return missingCommodityId; }

  // Takes r over and appends its item at the root in colour mode colorMode.
  void addRefueling(BE_REFUELING *r, int colorMode);
  // addRefueling for each refueling of the list in list mode (0 the records, 1 copies, 2 new
  // references; others as 0). The list stays the caller's.
  void addRefuelings(const BE_REFUELING_LIST2 *list, int mode);

  // findRefuelingItemById, findRefuelingItemByPtr, getCurrentRefueling, getFirstSelectedRefueling, selectRefueling,
  // selectRefuelingByPtr, makeRefuelingVisible and getSelectedRefuelings (list mode, other modes as 0):
  // views/ff_grouptree.h.
  FF_GROUPTREE_ROWS(FF_RefuelingTreeItem, getRefueling, BE_REFUELING, BE_REFUELING_LIST2, BE_Refueling)
  FF_GROUPTREE_LOOKUPS(Refueling, RefuelingItem)
  FF_GROUPTREE_PTR_LOOKUPS(Refueling, RefuelingItem)
  FF_GROUPTREE_SELECTED_IN_MODE(Refuelings)
  // sortByColumn: a column of the type without compare (Flags) logs and keeps the order.

private:
  be::CommodityListPtr commodities;
  int missingFuelUnits = 0;
  uint32_t missingCommodityId = 0;
};
