#pragma once
// The book's counters (meters of up to three quantities) in their counter groups, one row per
// counter, with the columns the owner appends by type; each item owns its counter.
#include <fx.h>
#include <widgora/foxclass.h>

#include <engine/lib/book/be_counter_type.h>

#include "views/ff_grouptree.h"
#include "views/ff_typedcolumns.h"

class FF_CounterTypeTreeItem : public FF_GroupTreeItem {
  FXX_DECLARE(FF_CounterTypeTreeItem)
public:
  // The cell of every column of tree, each followed by a TAB; empty for another kind of tree.
  FXString getItemText(const FXXCheckTree *tree) const override;
  FF_GROUPTREE_DRAWN_ITEM(FF_CounterTypeTreeItem, BE_COUNTER_TYPE, be::CounterTypePtr, getCounterType)
};

class FF_CounterTypeTree : public FF_GroupTree {
  FXX_DECLARE(FF_CounterTypeTree)
public:
  // The column types of addColumn.
  enum ColumnType {
    COLUMN_NAME = 1,
    COLUMN_DESCRIPTION,
    COLUMN_X_LABEL,
    COLUMN_Y_LABEL,
    COLUMN_Z_LABEL,
    COLUMN_TYPE_COUNT
  };
  using FF_GroupTree::FF_GroupTree;

  // Columns, addColumn (by type, or with the caller's header text), getColumns and
  // sortByColumn, for at most 32 columns: views/ff_typedcolumns.h.
  FF_TYPED_NAMED_COLUMNS(32)

  // Takes ct over and appends its item under its group (flat, group id 0 or a missing group:
  // the root, the last logged) in colour mode colorMode.
  void addCounterType(BE_COUNTER_TYPE *ct, FXbool flat, int colorMode);
  // addCounterType for each counter of the list in list mode (0 the records, 1 copies, 2 new
  // references; others as 0). The list stays the caller's.
  void addCounterTypes(const BE_COUNTER_TYPE_LIST2 *list, int mode, FXbool flat);

  // findCounterTypeItemById, findCounterTypeItemByPtr, getCurrentCounterType, getFirstSelectedCounterType,
  // selectCounterType, selectCounterTypeByPtr, makeCounterTypeVisible and getSelectedCounterTypes (list mode, other
  // modes as 0): views/ff_grouptree.h.
  FF_GROUPTREE_ROWS(FF_CounterTypeTreeItem, getCounterType, BE_COUNTER_TYPE, BE_COUNTER_TYPE_LIST2, BE_CounterType)
  FF_GROUPTREE_LOOKUPS(CounterType, CounterTypeItem)
  FF_GROUPTREE_PTR_LOOKUPS(CounterType, CounterTypeItem)
  FF_GROUPTREE_SELECTED_IN_MODE(CounterTypes)
  // sortByColumn sorts by the Name column; another type logs and keeps the order.
};
