#include "views/ff_itemview.h"

#include <engine/lib/book/be_book_tabletypes.h>

#include <app/ff_dialogentries.h>
#include "views/ff_objectviewops.h"

namespace {

struct ItemRows
    : FF_RecordRows<BE_ITEM, BE_ITEM_LIST, be::ItemPtr, BE_Item_new, BE_Item_Attach, BE_Item_dup, BE_Item_GetId,
                    BE_Item_GetGroupId, BE_Item_SetGroupId, BE_Item_List_First, BE_Item_List_Next, BE_Item_List_Add> {
  using Tree = FF_ItemTree;
  using Item = FF_ItemTreeItem;
  static BE_ITEM *record(const Item *i) { return i->getEngineItem(); }
  static void add(Tree *t, BE_ITEM *r) { t->addEngineItem(r); }
  // An item for r (taken over) to append under its group.
  static Item *makeItem(BE_ITEM *r) { return new FF_ItemTreeItem(r, nullptr, nullptr, nullptr); }
  static Item *find(const Tree *t, const BE_ITEM *r) { return t->findEngineItemByPtr(r); }
  static bool edit(FF_ObjectView *v, const FXString &title, BE_ITEM *r) {
    return ffDialogs().editItem(v->ffApp(), v, title, static_cast<FF_ItemView *>(v)->getItemTableType(), r);
  }
};

constexpr FF_ObjectViewKind kItemKind = {
    .addObjectText = FF_N_("Add Item"),
    .editObjectText = FF_N_("Edit Item"),
    .deleteObjectText = FF_N_("Delete Item"),
    .addTitle = FF_N_("Add Item"),
    .editTitle = FF_N_("Edit Item"),
    .modifiedLog = "Modified item",
    .groupTable = BE_BOOK_TABLE_TYPE_ITEMTEMPLATEGROUP,
    .addGroupTitle = FF_N_("Add Item Group"),
    .editGroupTitle = FF_N_("Edit Item Group"),
    .groupWriteFailedLog = "Unable to write group (%d)",
    // Deletes go to the view's own table (onCmdDeleteItem).
    .deleteTable = BE_BOOK_TABLE_TYPE_ITEMTEMPLATES,
    .deletesGroups = true,
};

FF_GroupTree *makeTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts) {
  return new FF_ItemTree(p, tgt, sel, opts);
}

}  // namespace

FXDEFMAP(FF_ItemView) FF_ItemViewMap[] = {
    FF_OBJECTVIEW_OBJECT_ENTRIES(FF_ItemView, onCmdAddItem, onCmdEditItem, onCmdDeleteItem),
    FF_OBJECTVIEW_GROUP_ENTRIES(FF_ItemView),
    FXMAPFUNC(SEL_CHANGED, FF_OBJECTVIEW_ID_TREE, FF_ItemView::onChgTree),
};

FXIMPLEMENT(FF_ItemView, FXHorizontalFrame, FF_ItemViewMap, ARRAYNUMBER(FF_ItemViewMap))

FF_ItemView::FF_ItemView(int tableType, FXComposite *p, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FF_ObjectView(kItemKind, makeTree, p, opts, x, y, w, h, kTreeOptions), itemTableType(tableType) {}

void FF_ItemView::setEngineItems(const BE_ITEM_LIST *list) { ffSetObjects<ItemRows>(this, list); }

void FF_ItemView::getEngineItems(BE_ITEM_LIST *list) const { ffGetObjects<ItemRows>(this, list); }

FF_ItemTree *FF_ItemView::getItemTree() const { return ffViewTree<ItemRows>(this); }

long FF_ItemView::onCmdAddItem(FXObject *, FXSelector, void *) { return ffAddObject<ItemRows>(this); }

long FF_ItemView::onCmdEditItem(FXObject *, FXSelector, void *) { return ffEditObject<ItemRows>(this); }

long FF_ItemView::onCmdDeleteItem(FXObject *, FXSelector, void *) {
  // The record lives in the view's own table.
  if (const BE_ITEM *item = FF_GroupTree::currentObject<ItemRows>(getItemTree()))
    deleteThroughApp(itemTableType, BE_Item_GetId(item));
  return 1;
}
