#pragma once
// The transfers of one book table (planned transfers, transfer templates or another table of
// statements) with their transfer groups (the frame of views/ff_objectview.h). The target
// gets SEL_INSERTED with a new transfer to store, SEL_OPENED before and SEL_REPLACED after
// an edit, and SEL_DELETED with a deleted transfer, alive during the message only; the view
// writes the groups itself.
#include <engine/lib/book/be_statement.h>
#include <velkano/date.h>
#include <widgora/foxclass.h>

#include "views/ff_objectview.h"
#include "views/ff_transfertree.h"

// The colour mode of a planned transfer due on date (FF_GroupTree::applyColorMode): 2 when
// due within two days or overdue, 1 within three to six days, else 0 (also without a date).
int ffTransferDueColorMode(const VELK_DATE *date, const VELK_DATE *today);

class FF_TransferView : public FF_ObjectView {
  FXX_DECLARE(FF_TransferView)
public:
  // tableType: the BE_BOOK_TABLE_TYPE_ of the transfers shown.
  FF_TransferView(FXComposite *p, int tableType, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);

  // Reload with copies of list (the caller keeps it): planned transfers coloured by their
  // due date, templates at the root, others in their groups; sorted, expanded.
  void setTransfers(const BE_STATEMENT_LIST *list);
  // getTransferTree and getTransfers (a copy of every transfer shown, depth first): views/ff_objectview.h.
  FF_OBJECTVIEW_RECORDS(FF_TransferTree, getTransferTree, BE_STATEMENT_LIST, Transfers, BE_Statement)
  int getTableType() const { return tableType; }
  // The transfer editor's mode for the table: 1 planned transfers, 2 templates, else 0.
  int getDialogMode() const;

  FF_OBJECTVIEW_HANDLERS(onCmdAddTransfer, onCmdEditTransfer, onCmdDeleteTransfer)

private:
  int tableType = 0;
};
