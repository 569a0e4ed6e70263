/*
 * Connects the general object picker to the tax table and the tax view. reloadList() fills the
 * view from the book, the store hooks write added and edited taxes back through the base class
 * helpers, and selectTax() runs the picker and returns the current tax with its own reference.
 */
#include <dialogs/business/ff_selecttax.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/be_tax.h>
#include <velkano/error.h>

#include <app/ff_app.h>
#include <views/ff_taxview.h>

FXIMPLEMENT(FF_SelectTax, FF_ObjectPicker, nullptr, 0)

FF_SelectTax::FF_SelectTax(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts)
    : FF_ObjectPicker(app, owner, title, opts, "FF_SelectTax", "taxView") {
  ffExplanation(getFrame(), FF_Tr("Please select the tax from the list below"));
  taxView = new FF_TaxView(getFrame(), LAYOUT_FILL_X | LAYOUT_FILL_Y);
  setView(taxView);
}

void FF_SelectTax::reloadList() {
  // Clearing comes first, so that no old rows remain when the read gives no list.
  taxView->clearItems();
  be::TaxListPtr list = readList<be::TaxListPtr>(BE_Tax_List_new, BE_Book_ReadTaxList, BE_BOOK_TABLE_TYPE_TAX);
  if (!list) return;
  taxView->setTaxes(list.get());
  taxView->sort();
}

BE_TAX *FF_SelectTax::getCurrentTax() const { return taxView->getTaxTree()->getCurrentTax(); }

int FF_SelectTax::storeInserted(void *record, const char **stepText) {
  *stepText = "Unable to add tax (%d)";
  // The step text is set before the call, so it is there for the caller when storing fails.
  return storeIn(BE_Book_AddTax, BE_BOOK_TABLE_TYPE_TAX, record);
}

int FF_SelectTax::storeReplaced(void *record, const char **stepText) {
  *stepText = "Unable to write tax (%d)";
  // Unlike an added tax, an edited one goes through the replace function for the same table.
  return replaceIn(BE_Book_ReplaceTax, BE_BOOK_TABLE_TYPE_TAX, record);
}

void FF_SelectTax::opened(void *) { VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Tax opened"); }

BE_TAX *FF_SelectTax::selectTax(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts) {
  FF_SelectTax picker(app, ffDialogOwner(owner), title, opts);
  // The added reference keeps the tax valid after the local picker and its view are gone.
  return ffRunPicker<BE_TAX, FF_SelectTax>(
      picker, [](const FF_SelectTax &p) { return p.getCurrentTax(); }, BE_Tax_GetId, BE_Tax_Attach);
}
