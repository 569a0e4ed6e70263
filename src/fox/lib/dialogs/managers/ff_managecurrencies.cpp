/*
 * Puts the currency view into the frame of a manager dialog and runs it, filling the view through
 * reload().
 */
#include <dialogs/managers/ff_managecurrencies.h>

#include <engine/lib/book/be_book.h>

#include <app/ff_app.h>
#include <views/ff_currencyview.h>

FXIMPLEMENT(FF_ManageCurrencies, FF_ManageDialog, nullptr, 0)

FF_ManageCurrencies::FF_ManageCurrencies(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts)
    : FF_ManageDialog(app, owner, title, opts) {
  // The frame stacks its children in the order they are made, so the view has to come before the
  // closing row.
  view = new FF_CurrencyView(getFrame(), LAYOUT_FILL_X | LAYOUT_FILL_Y);
  addCloseButton();
  // The currency view writes the book itself; it reports nothing to the dialog.
  keepSettings("FF_ManageCurrencies", FF_FallbackSize(0, 440, 400), view->getGroupTree());
}

FF_ManageCurrencies::~FF_ManageCurrencies() = default;

void FF_ManageCurrencies::manageCurrencies(FF_App *app, FXWindow *owner, const FXString &title) {
  FF_ManageCurrencies dialog(app, ffDialogOwner(owner), title);
  dialog.run();
}

void FF_ManageCurrencies::reload() { view->reloadCurrencies(); }

// The base class asks for a table; currencies are stored under the commodity type.
int FF_ManageCurrencies::recordTable() const { return BE_BOOK_TABLE_TYPE_COMMODITY; }
