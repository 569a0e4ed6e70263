/*
 * Loads the book's currencies into a tree and returns the id of the selected one. Unlike a picker
 * that keeps its list, toGui uses a list only for reading and hands each record on to the tree.
 * The caller's id goes in as the preselection and is overwritten only when a selected currency is
 * read back.
 */
#include <dialogs/ff_selectcurrency.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_commodity.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkgui/fox16_html.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <dialogs/ff_pickedid.h>
#include <views/ff_currencytree.h>

// Has no message map of its own, so messages from the tree go to FF_Dialog's handlers.
FXIMPLEMENT(FF_SelectCurrency, FF_Dialog, nullptr, 0)

FF_SelectCurrency::FF_SelectCurrency(FF_App *app, FXWindow *owner, const FXString &title, uint32_t currentId,
                                     FXuint opts)
    : FF_Dialog(owner, title, opts), app(app), currentId(currentId) {
  // The picker keeps no settings; it opens at 440 pixels wide.
  setFallbackSize(FF_FallbackSize(100, 440));
  // Ok ends the run at once; without a selection the entry shows the dialog again.
  setAcceptStyle(FF_ACCEPT_LOOPING);
  FXVerticalFrame *frame = ffDialogFrame(this);
  ffExplanation(frame, FF_Tr("Please select the currency from the list below"));
  tree = new FF_CurrencyTree(
      frame, this, ID_TREE,
      FXuint(FOLDINGLIST_SINGLESELECT) | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  ffOkCancelRow(frame, this);
}

FF_SelectCurrency::~FF_SelectCurrency() = default;

int FF_SelectCurrency::toGui(uint32_t id) {
  BE_BOOK *book = app ? app->getBook() : nullptr;
  // Neither a missing book nor a failed read stops the dialog: it opens with no currencies added,
  // and checkInput then finds nothing selected.
  if (book) {
    be::CommodityListPtr list(BE_Commodity_List_new());
    if (int rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, list.get()); rv < 0) {
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the currencies (%d)", rv);
    } else {
      // Takes the first record until none is left. Each must be unlinked before it goes to the
      // tree, because the list is freed at the end of this block with whatever it still holds.
      while (BE_COMMODITY *c = BE_Commodity_List_First(list.get())) {
        BE_Commodity_List_Del(c);
        tree->addCurrency(c, 0);
      }
    }
  }
  // Clears the selection first, so that only the currency with this id can end up selected.
  tree->deselectAll();
  tree->selectCurrency(static_cast<int>(id), TRUE);
  tree->makeCurrencyVisible(static_cast<int>(id));
  return 0;
}

int FF_SelectCurrency::checkInput(bool) { return tree->getFirstSelectedCurrency() ? 0 : VELK_ERROR_GENERIC; }

int FF_SelectCurrency::fromGui(uint32_t *commodityId) {
  return ffPickedId(tree->getFirstSelectedCurrency(), BE_Commodity_GetId, commodityId);
}

bool FF_SelectCurrency::selectCurrency(FF_App *app, FXWindow *owner, const FXString &title, uint32_t *commodityId) {
  // *commodityId must hold a value on entry, 0 included, as it is read here and again by toGui.
  FF_SelectCurrency dialog(app, owner ? owner : app->getRootWindow(), title, *commodityId);
  return ffRunDialog(
      dialog, [&] { return dialog.toGui(*commodityId); }, [&] { return dialog.fromGui(commodityId); });
}
