/*
 * Lets the user pick an item template from the book and hands it out after Ok. selectItem runs the
 * picker, which fills the view through reloadList before the dialog shows and takes the current
 * item afterwards. Items added or edited meanwhile go to the same table through the two store
 * hooks.
 */
#include <dialogs/business/ff_selectitem.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/be_item.h>
#include <velkano/error.h>

#include <app/ff_app.h>
#include <views/ff_itemview.h>

FXIMPLEMENT(FF_SelectItem, FF_ObjectPicker, nullptr, 0)

FF_SelectItem::FF_SelectItem(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts)
    : FF_ObjectPicker(app, owner, title, opts, "FF_SelectItem", "itemView") {
  ffExplanation(getFrame(), FF_Tr("Please select the item from the list below"));
  itemView = new FF_ItemView(BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, getFrame(), LAYOUT_FILL_X | LAYOUT_FILL_Y);
  // Comes last, since it needs the finished view and puts the button row below it.
  setView(itemView);
}

void FF_SelectItem::reloadList() {
  itemView->clearItems();
  be::ItemListPtr list =
      readList<be::ItemListPtr>(BE_Item_List_new, BE_Book_ReadItemList, BE_BOOK_TABLE_TYPE_ITEMTEMPLATES);
  // The view was cleared first, so without a book or after a failed read it stays empty.
  if (!list) return;
  itemView->setEngineItems(list.get());
  itemView->sort();
}

BE_ITEM *FF_SelectItem::getCurrentItem() const { return itemView->getItemTree()->getCurrentEngineItem(); }

int FF_SelectItem::storeInserted(void *record, const char **stepText) {
  *stepText = "Unable to add item template (%d)";
  return storeIn(BE_Book_AddItem, BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, record);
}

int FF_SelectItem::storeReplaced(void *record, const char **stepText) {
  *stepText = "Unable to write item template (%d)";
  // Needs the version the edit began with; outside an edit the result is VELK_ERROR_INVALID and
  // nothing is written.
  return replaceIn(BE_Book_ReplaceItem, BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, record);
}

void FF_SelectItem::opened(void *) { VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Item opened"); }

BE_ITEM *FF_SelectItem::selectItem(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts) {
  FF_SelectItem picker(app, ffDialogOwner(owner), title, opts);
  // The item is attached while the picker still exists, so it can outlive the dialog; the caller
  // holds that reference.
  return ffRunPicker<BE_ITEM, FF_SelectItem>(
      picker, [](const FF_SelectItem &p) { return p.getCurrentItem(); }, BE_Item_GetId, BE_Item_Attach);
}
