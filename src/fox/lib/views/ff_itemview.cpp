/*
 * Connects the item tree to the shared add, edit and delete machinery of the object views.
 * ItemViewRows tells the generic templates how to append a record and how to open its dialog,
 * kItemKind supplies texts and tables, and the handlers merely forward to those templates. The
 * table type given to the constructor decides which table the dialog and the delete work on.
 */
#include "views/ff_itemview.h"

#include <engine/lib/book/be_book_tabletypes.h>

#include <app/ff_dialogentries.h>
#include "views/ff_objectviewops.h"

namespace {

struct ItemViewRows : FF_OBJECTVIEW_ROWS(FF_ItemTree, BE_ITEM_LIST, be::ItemPtr, BE_Item) {
  // The non-const overload is chosen here, so the tree takes over r and the caller must not free
  // it.
  static void add(Tree *t, BE_ITEM *r) { t->addEngineItem(r); }
  // The downcast holds because these rows are used only with an FF_ItemView, whose table type the
  // dialog needs.
  static bool edit(FF_ObjectView *v, const FXString &title, BE_ITEM *r) {
    return ffDialogs().editItem(v->ffApp(), v, title, static_cast<FF_ItemView *>(v)->getItemTableType(), r);
  }
};

// One constant shared by all views of this class, so it cannot hold a table that differs from view
// to view.
constexpr FF_ObjectViewKind kItemKind = {
    .addObjectText = FF_N_("Add Item"),
    .editObjectText = FF_N_("Edit Item"),
    .deleteObjectText = FF_N_("Delete Item"),
    .modifiedLog = "Modified item",
    .groupTable = BE_BOOK_TABLE_TYPE_ITEMTEMPLATEGROUP,
    // Deletes go to the view's own table (onCmdDeleteItem).
    .deleteTable = BE_BOOK_TABLE_TYPE_ITEMTEMPLATES,
    .deletesGroups = true,
    .buttonsFollowSelection = true,
};

}  // namespace

FXDEFMAP(FF_ItemView) FF_ItemViewMap[] = {
    FF_OBJECTVIEW_ENTRIES(FF_ItemView, onCmdAddItem, onCmdEditItem, onCmdDeleteItem),
    FF_OBJECTVIEW_GROUP_ENTRIES(FF_ItemView),
};

FXIMPLEMENT(FF_ItemView, FXHorizontalFrame, FF_ItemViewMap, ARRAYNUMBER(FF_ItemViewMap))

FF_ItemView::FF_ItemView(int tableType, FXComposite *p, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FF_ObjectView(kItemKind, ffMakeTree<FF_ItemTree>, p, opts, x, y, w, h, kTreeOptions), itemTableType(tableType) {}

void FF_ItemView::setEngineItems(const BE_ITEM_LIST *list) { ffSetObjects<ItemViewRows>(this, list); }

long FF_ItemView::onCmdAddItem(FXObject *, FXSelector, void *) { return ffAddObject<ItemViewRows>(this); }

long FF_ItemView::onCmdEditItem(FXObject *, FXSelector, void *) { return ffEditObject<ItemViewRows>(this); }

// Without a current item record nothing is deleted, and the command still counts as handled.
long FF_ItemView::onCmdDeleteItem(FXObject *, FXSelector, void *) {
  // The record lives in the view's own table.
  if (const BE_ITEM *item = FF_GroupTree::currentObject<ItemViewRows>(getItemTree()))
    deleteThroughApp(itemTableType, BE_Item_GetId(item));
  return 1;
}
