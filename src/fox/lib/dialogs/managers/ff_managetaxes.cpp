/*
 * Shows the book's taxes in a dialog and stores what the user adds or edits. reload() reads the
 * whole tax table into the view, and addRecord() and writeRecord() write single records back to
 * that same table.
 */
#include <dialogs/managers/ff_managetaxes.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/be_tax.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <views/ff_taxview.h>

FXIMPLEMENT(FF_ManageTaxes, FF_ManageDialog, nullptr, 0)

FF_ManageTaxes::FF_ManageTaxes(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts)
    : FF_ManageDialog(app, owner, title, opts) {
  view = new FF_TaxView(getFrame(), LAYOUT_FILL_X | LAYOUT_FILL_Y);
  addCloseButton();
  manageView(view, "FF_ManageTaxes", FF_FallbackSize(0, 440, 400));
}

FF_ManageTaxes::~FF_ManageTaxes() = default;

void FF_ManageTaxes::manageTaxes(FF_App *app, FXWindow *owner, const FXString &title) {
  FF_ManageTaxes dialog(app, ffDialogOwner(owner), title);
  dialog.run();
}

// The view is emptied before the read, so after a failure it shows no taxes rather than old ones.
// Sorting follows each fill because the rows are built anew.
void FF_ManageTaxes::reload() {
  view->clearItems();
  if (be::TaxListPtr list =
          readList<be::TaxListPtr>(BE_Tax_List_new, BE_Book_ReadTaxList, BE_BOOK_TABLE_TYPE_TAX, "taxes")) {
    view->setTaxes(list.get());
    view->sort();
  }
}

int FF_ManageTaxes::addRecord(void *r) { return storeIn(BE_Book_AddTax, BE_BOOK_TABLE_TYPE_TAX, r); }

int FF_ManageTaxes::writeRecord(void *r, const void *base) {
  return replaceIn(BE_Book_ReplaceTax, BE_BOOK_TABLE_TYPE_TAX, r, base);
}

int FF_ManageTaxes::recordTable() const { return BE_BOOK_TABLE_TYPE_TAX; }
