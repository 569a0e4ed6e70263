#pragma once
// The readings of one counter, one row per reading at the root, with the columns the owner
// appends by type: the date, the quantities read, the note, and the differences and rates
// the owner computed into the readings. Each item owns its reading.
#include <fx.h>
#include <widgora/foxclass.h>

#include <engine/lib/book/be_counter_value.h>

#include "views/ff_grouptree.h"
#include "views/ff_typedcolumns.h"

class FF_CounterValueTreeItem : public FF_GroupTreeItem {
  FXX_DECLARE(FF_CounterValueTreeItem)
public:
  // The cell of every column of tree, each followed by a TAB; empty for another kind of tree.
  FXString getItemText(const FXXCheckTree *tree) const override;
  // One line of text: every cell is a date, a number or a one-line note, so the height is
  // known without formatting and measuring the cells (which the tree asks for every row).
  FXint getHeight(const FXFoldingList *list) const override;
  FF_GROUPTREE_DRAWN_ITEM(FF_CounterValueTreeItem, BE_COUNTER_VALUE, be::CounterValuePtr, getCounterValue)
};

class FF_CounterValueTree : public FF_GroupTree {
  FXX_DECLARE(FF_CounterValueTree)
public:
  // The column types of addColumn: the reading, then per quantity its difference to the
  // previous reading, its rates per day, month and year since then, and the same rates since
  // the first reading.
  enum ColumnType {
    COLUMN_DATE = 1,
    COLUMN_X_VALUE,
    COLUMN_Y_VALUE,
    COLUMN_Z_VALUE,
    COLUMN_NOTE,
    COLUMN_DAYS_DIFFERENCE,
    COLUMN_X_DIFFERENCE,
    COLUMN_Y_DIFFERENCE,
    COLUMN_Z_DIFFERENCE,
    COLUMN_X_PER_DAY,
    COLUMN_X_PER_MONTH,
    COLUMN_X_PER_YEAR,
    COLUMN_Y_PER_DAY,
    COLUMN_Y_PER_MONTH,
    COLUMN_Y_PER_YEAR,
    COLUMN_Z_PER_DAY,
    COLUMN_Z_PER_MONTH,
    COLUMN_Z_PER_YEAR,
    COLUMN_TOTAL_X_PER_DAY,
    COLUMN_TOTAL_X_PER_MONTH,
    COLUMN_TOTAL_X_PER_YEAR,
    COLUMN_TOTAL_Y_PER_DAY,
    COLUMN_TOTAL_Y_PER_MONTH,
    COLUMN_TOTAL_Y_PER_YEAR,
    COLUMN_TOTAL_Z_PER_DAY,
    COLUMN_TOTAL_Z_PER_MONTH,
    COLUMN_TOTAL_Z_PER_YEAR,
    COLUMN_TYPE_COUNT
  };
  using FF_GroupTree::FF_GroupTree;

  // Columns, addColumn (by type, or with the caller's header text), getColumns and
  // sortByColumn, for at most 32 columns: views/ff_typedcolumns.h.
  FF_TYPED_NAMED_COLUMNS(32)

  // Takes cv over and appends its item at the root in colour mode colorMode.
  void addCounterValue(BE_COUNTER_VALUE *cv, int colorMode);
  // addCounterValue for each reading of the list in list mode (0 the records, 1 copies, 2 new
  // references; others as 0). The list stays the caller's.
  void addCounterValues(const BE_COUNTER_VALUE_LIST2 *list, int mode);

  // findCounterValueItemById, findCounterValueItemByPtr, getCurrentCounterValue, getFirstSelectedCounterValue,
  // selectCounterValue, selectCounterValueByPtr, makeCounterValueVisible and getSelectedCounterValues (list mode, other
  // modes as 0): views/ff_grouptree.h.
  FF_GROUPTREE_ROWS(FF_CounterValueTreeItem, getCounterValue, BE_COUNTER_VALUE, BE_COUNTER_VALUE_LIST2, BE_CounterValue)
  FF_GROUPTREE_LOOKUPS(CounterValue, CounterValueItem)
  FF_GROUPTREE_PTR_LOOKUPS(CounterValue, CounterValueItem)
  FF_GROUPTREE_SELECTED_IN_MODE(CounterValues)
  // sortByColumn sorts by the date, the quantities read, the days and the differences;
  // another type logs and keeps the order.

  // The meter's first reading, which has no reading before it: its "Days since Previous"
  // cell is empty, as its differences and rates are (0: none named).
  void setFirstReadingId(uint32_t id) { firstReadingId = id; }
  uint32_t getFirstReadingId() const { return firstReadingId; }

private:
  uint32_t firstReadingId = 0;
};
