/*
 * Shows the book's item templates in a dialog and stores what the user changes. manageItems()
 * builds the dialog on the stack and runs it; reload() fills the view from the book, while
 * addRecord() and writeRecord() pass one record to the book through storeIn() and replaceIn().
 * Reading and writing must name the same table, the one recordTable() returns.
 */
#include <dialogs/managers/ff_manageitems.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/be_item.h>
#include <velkano/logger.h>
#include <velkgui/fox16_html.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <views/ff_itemview.h>

FXIMPLEMENT(FF_ManageItems, FF_ManageDialog, nullptr, 0)

FF_ManageItems::FF_ManageItems(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts)
    : FF_ManageDialog(app, owner, title, opts) {
  ffExplanation(getFrame(), FF_Tr("Manage items."));
  view = new FF_ItemView(BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, getFrame(), LAYOUT_FILL_X | LAYOUT_FILL_Y);
  // Single selection: Edit and Delete wait for a row the user chose.
  view->getItemTree()->setListStyle(FOLDINGLIST_SINGLESELECT | FOLDINGLIST_SHOWS_LINES | FOLDINGLIST_SHOWS_BOXES |
                                    FOLDINGLIST_ROOT_BOXES);
  addCloseButton();
  // Without a kept size: 200 pixels above its layout's height, wide enough for the item
  // columns beside the buttons.
  manageView(view, "FF_ManageItems", FF_FallbackSize(200, 560));
}

FF_ManageItems::~FF_ManageItems() = default;

void FF_ManageItems::manageItems(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts) {
  FF_ManageItems dialog(app, ffDialogOwner(owner), title, opts);
  if (!dialog.run()) VELK_LOG_DEBUG(FF_LOG_DOMAIN, "User aborted");
}

// Clearing comes first, so a failed read leaves an empty view instead of outdated rows.
void FF_ManageItems::reload() {
  view->clearItems();
  if (be::ItemListPtr list = readList<be::ItemListPtr>(BE_Item_List_new, BE_Book_ReadItemList,
                                                       BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, "item templates")) {
    view->setEngineItems(list.get());
    view->sort();
  }
}

int FF_ManageItems::addRecord(void *r) { return storeIn(BE_Book_AddItem, BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, r); }

// base is the record that r takes the place of; both go to replaceIn(), so the old record can be
// told from the new one.
int FF_ManageItems::writeRecord(void *r, const void *base) {
  return replaceIn(BE_Book_ReplaceItem, BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, r, base);
}

int FF_ManageItems::recordTable() const { return BE_BOOK_TABLE_TYPE_ITEMTEMPLATES; }
