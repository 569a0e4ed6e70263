/*
 * Binds the picker base to the book's taxes: reloadList fills the combo from them, and positions
 * in the book's order link text and tax id in both directions.
 */
#include <editors/ff_taxedit.h>

#include <app/ff_app.h>
#include <app/ff_dialogentries.h>
#include <app/ff_tr.h>

FXIMPLEMENT(FF_TaxEdit, FF_PickerEdit, nullptr, 0)

FF_TaxEdit::FF_TaxEdit(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FF_PickerEdit(p, tgt, sel, opts, x, y, w, h, 0, 0, 0, 0) {}

FF_TaxEdit::~FF_TaxEdit() = default;

void FF_TaxEdit::reloadList() { fillList(taxes.reload(ffPickerBook(getApp()), BE_BOOK_TABLE_TYPE_TAX)); }

void FF_TaxEdit::setTaxId(uint32_t id) { showRecord(taxes.indexOfId(id)); }

uint32_t FF_TaxEdit::getTaxId() const { return taxes.idAt(resolveText()); }

// The holder keeps the dialog's tax alive until showSelected has reloaded the list and looked its
// name up.
void FF_TaxEdit::runSelectDialog() {
  showSelected(taxes, be::TaxPtr(ffDialogs().selectTax(dynamic_cast<FF_App *>(getApp()), this, FF_Tr("Select a Tax"),
                                                       kDialogDecor)));
}
