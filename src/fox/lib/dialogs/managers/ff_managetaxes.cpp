#include <dialogs/managers/ff_managetaxes.h>

#include <engine/lib/book/be_book.h>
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

void FF_ManageTaxes::reload() {
  view->clearItems();
  BE_BOOK *book = getFFApp() ? getFFApp()->getBook() : nullptr;
  if (book == nullptr) return;
  be::TaxListPtr list(BE_Tax_List_new());
  if (int rv = BE_Book_ReadTaxList(book, BE_BOOK_TABLE_TYPE_TAX, list.get()); rv < 0) {
    VELK_LOG_INFO(FF_LOG_DOMAIN, "Error reading taxes (%d)", rv);
    return;
  }
  view->setTaxes(list.get());
  view->sort();
}

int FF_ManageTaxes::addRecord(void *r) {
  return BE_Book_AddTax(getFFApp()->getBook(), BE_BOOK_TABLE_TYPE_TAX, static_cast<BE_TAX *>(r), 1);
}

int FF_ManageTaxes::writeRecord(void *r) {
  return BE_Book_WriteTax(getFFApp()->getBook(), BE_BOOK_TABLE_TYPE_TAX, static_cast<BE_TAX *>(r), 1);
}

int FF_ManageTaxes::recordTable() const { return BE_BOOK_TABLE_TYPE_TAX; }
