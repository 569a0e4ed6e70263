#pragma once
// Bank orders kept as statements (transfers, standing orders, planned transfers, templates) in
// the columns their owner appends by type, at most 100. Row texts and tool tips are built from
// the record on every request, so a redrawn row shows fields changed in place. Each item owns
// its statement.
#include <fx.h>
#include <widgora/foxclass.h>

#include <engine/lib/book/be_statement.h>

#include "views/ff_columnsorts.h"
#include "views/ff_grouptree.h"

class FF_TransferTreeItem : public FF_GroupTreeItem {
  FXX_DECLARE(FF_TransferTreeItem)
public:
  // A transfer row is one line of text (its purpose's lines are joined): measured once from
  // the tree's fonts, not from the row text built for it.
  FXint getHeight(const FXFoldingList *list) const override;
  // One tab-terminated cell per column of an FF_TransferTree, by its type; empty in any other tree.
  FXString getItemText(const FXXCheckTree *tree) const override;
  // The same mark-up table for every column: sender, recipient, amount, status and purpose.
  FXString getColumnTooltipText(FXint col) override;
  FF_GROUPTREE_DRAWN_ITEM(FF_TransferTreeItem, BE_STATEMENT, be::StatementPtr, getTransfer)
};

class FF_TransferTree : public FF_GroupTree {
  FXX_DECLARE(FF_TransferTree)
public:
  // The column types an owner appends.
  enum ColumnType {
    COLUMN_DATE = 1,
    COLUMN_NAME,
    COLUMN_PURPOSE,
    COLUMN_TYPE,
    COLUMN_AMOUNT,
    COLUMN_STATUS,
    COLUMN_START_DATE,
    COLUMN_END_DATE,
    COLUMN_LAST,
    COLUMN_LAST_UPDATE,
    COLUMN_PERIOD,
    COLUMN_ID,
    COLUMN_TYPE_END
  };
  static constexpr int MAX_COLUMNS = 100;

  using FF_GroupTree::FF_GroupTree;

  // Appends a column of type (1 to 12) with its translated header and width; a 101st column or
  // an unknown type is ignored.
  void addColumn(int type, int width);
  int getColumnCount() const { return columns.count; }
  // The type of header position col; 0 outside the appended columns.
  int getColumnType(FXint col) const { return columns.typeAt(col); }

  // Takes st over and appends its item in colorMode (FF_GroupTree::applyColorMode): at the
  // root when flat, else under the group item of its group id (root for 0, and, logged at info
  // level, for a group id without group item).
  void addTransfer(BE_STATEMENT *st, FXbool flat, int colorMode);
  // The same under the group item of groupId.
  void addTransferToGroup(BE_STATEMENT *st, int groupId, int colorMode);
  // Takes st over and appends its item as the last child of parent; without parent at the root,
  // logged as an error.
  void addTransferToItem(BE_STATEMENT *st, FXFoldingItem *parent, int colorMode);
  // addTransfer for every statement of list in list order, in list mode (FF_ListMode): copies,
  // new references, or (any other mode) the records themselves.
  void addTransfers(BE_STATEMENT_LIST2 *list, int mode, FXbool flat);

  // findTransferItemById, findTransferItemByPtr, getCurrentTransfer, getFirstSelectedTransfer, selectTransfer,
  // selectTransferByPtr, makeTransferVisible and getSelectedTransfers (list mode, other modes as 0):
  // views/ff_grouptree.h.
  FF_GROUPTREE_ROWS(FF_TransferTreeItem, getTransfer, BE_STATEMENT, BE_STATEMENT_LIST2, BE_Statement)
  FF_GROUPTREE_LOOKUPS(Transfer, TransferItem)
  FF_GROUPTREE_PTR_LOOKUPS(Transfer, TransferItem)
  FF_GROUPTREE_SELECTED_IN_MODE(Transfers)

  void sortByColumn(FXint col, FXbool up) override;

private:
  FF_ColumnTypes<MAX_COLUMNS> columns;
};
