#include "views/ff_addressview.h"

#include <app/ff_dialogentries.h>
#include "views/ff_objectviewops.h"

namespace {

// Addresses have no group: they always lie at the root.
uint32_t noGroup(const BE_ADDRESS *) { return 0; }
void keepNoGroup(BE_ADDRESS *, uint32_t) {}

struct AddressRows : FF_RecordRows<BE_ADDRESS, BE_ADDRESS_LIST, be::AddressPtr, BE_Address_new, BE_Address_Attach,
                                   BE_Address_dup, BE_Address_GetId, noGroup, keepNoGroup, BE_Address_List_First,
                                   BE_Address_List_Next, BE_Address_List_Add> {
  using Tree = FF_AddressTree;
  using Item = FF_AddressTreeItem;
  static BE_ADDRESS *record(const Item *i) { return i->getAddress(); }
  static void add(Tree *t, BE_ADDRESS *r) { t->addAddress(r, 0); }
  static Item *find(const Tree *t, const BE_ADDRESS *r) { return t->findAddressItemByPtr(r); }
  static bool edit(FF_ObjectView *v, const FXString &title, BE_ADDRESS *r) {
    return ffDialogs().editAddress(v->ffApp(), v, title, r);
  }
};

constexpr FF_ObjectViewKind kAddressKind = {
    .addObjectText = FF_N_("Add Address"),
    .editObjectText = FF_N_("Edit Address"),
    .deleteObjectText = FF_N_("Delete Address"),
    .addTitle = FF_N_("Add Address"),
    .editTitle = FF_N_("Edit Address"),
    .modifiedLog = "Modified address",
    .notes = 0,
    .addKeepsSelection = true,
    .removesRow = true,
    .deleteCaption = FF_N_("Delete Address"),
    .deleteQuestion = FF_N_("Are you sure you want to delete the selected address?"),
};

FF_GroupTree *makeTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts) {
  return new FF_AddressTree(p, tgt, sel, opts);
}

}  // namespace

FXDEFMAP(FF_AddressView) FF_AddressViewMap[] = {
    FF_OBJECTVIEW_OBJECT_ENTRIES(FF_AddressView, onCmdAddAddress, onCmdEditAddress, onCmdDeleteAddress),
    FXMAPFUNC(SEL_CHANGED, FF_OBJECTVIEW_ID_TREE, FF_AddressView::onChgTree),
};

FXIMPLEMENT(FF_AddressView, FXHorizontalFrame, FF_AddressViewMap, ARRAYNUMBER(FF_AddressViewMap))

FF_AddressView::FF_AddressView(FXComposite *p, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FF_ObjectView(kAddressKind, makeTree, p, opts, x, y, w, h, kTreeOptions) {}

void FF_AddressView::addAddresses(const BE_ADDRESS_LIST *list) {
  for (auto *r = AddressRows::first(list); r; r = AddressRows::next(r))
    AddressRows::add(getAddressTree(), AddressRows::dup(r));
}

void FF_AddressView::getAddresses(BE_ADDRESS_LIST *list) const { ffGetObjects<AddressRows>(this, list); }

void FF_AddressView::sortItems() { tree->sortItems(); }

FF_AddressTree *FF_AddressView::getAddressTree() const { return ffViewTree<AddressRows>(this); }

long FF_AddressView::onCmdAddAddress(FXObject *, FXSelector, void *) { return ffAddObject<AddressRows>(this); }

long FF_AddressView::onCmdEditAddress(FXObject *, FXSelector, void *) { return ffEditObject<AddressRows>(this); }

long FF_AddressView::onCmdDeleteAddress(FXObject *, FXSelector, void *) { return ffDeleteObject<AddressRows>(this); }
