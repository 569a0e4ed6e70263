/*
 * Shows the transfers of one book table in a dialog and stores what the user adds, edits or
 * deletes. The table is chosen by the caller and kept in tableType, which reload(), the write
 * methods and recordTable() share, so all of them work on the same table.
 */
#include <dialogs/managers/ff_managetransfers.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/be_statement.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <views/ff_transferview.h>

FXIMPLEMENT(FF_ManageTransfers, FF_ManageDialog, nullptr, 0)

FF_ManageTransfers::FF_ManageTransfers(FF_App *app, FXWindow *owner, const FXString &title, int tableType, FXuint opts)
    : FF_ManageDialog(app, owner, title, opts), tableType(tableType) {
  view = new FF_TransferView(getFrame(), tableType, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  view->getTransferTree()->addColumn(FF_TransferTree::COLUMN_NAME, 200);
  view->getTransferTree()->addColumn(FF_TransferTree::COLUMN_PURPOSE, 200);
  view->getTransferTree()->addColumn(FF_TransferTree::COLUMN_AMOUNT, 100);
  addCloseButton();
  // Wide enough for the three columns beside the buttons.
  manageView(view, "FF_ManageTransfers", FF_FallbackSize(0, 640, 400));
}

FF_ManageTransfers::~FF_ManageTransfers() = default;

void FF_ManageTransfers::manageTransfers(FF_App *app, FXWindow *owner, const FXString &title, int tableType) {
  FF_ManageTransfers dialog(app, ffDialogOwner(owner), title, tableType);
  dialog.run();
}

void FF_ManageTransfers::reload() {
  view->clearItems();
  // The type of table decides which transfers are read; a null list leaves the view cleared.
  if (be::StatementListPtr list =
          readList<be::StatementListPtr>(BE_Statement_List_new, BE_Book_ReadStatementList, tableType, "transfers")) {
    view->setTransfers(list.get());
  }
}

int FF_ManageTransfers::addRecord(void *r) { return storeIn(BE_Book_AddStatement, tableType, r); }

int FF_ManageTransfers::writeRecord(void *r, const void *base) {
  return replaceIn(BE_Book_ReplaceStatement, tableType, r, base);
}

// Deleting is a replacement by nothing: the new record is null and r is the one to be replaced.
int FF_ManageTransfers::deleteRecord(void *r) { return replaceIn(BE_Book_ReplaceStatement, tableType, nullptr, r); }

int FF_ManageTransfers::recordTable() const { return tableType; }

// The text is only marked for translation here, and its %d is left for the caller to fill in.
const char *FF_ManageTransfers::deleteStep() const {
  return tableType == BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE ? FF_N_("Could not delete the transfer template (%d)")
                                                              : FF_N_("Could not delete the transfer (%d)");
}
