/*
 * Fits the address tree into the generic object view. kAddressKind gives the texts and switches,
 * AddressViewRows the operations on records, and the macros produce the add, edit and delete
 * handlers from them.
 */
#include "views/ff_addressview.h"

#include <app/ff_dialogentries.h>
#include "views/ff_objectviewops.h"

namespace {

// Addresses have no group: they always lie at the root.
uint32_t noGroup(const BE_ADDRESS *) { return 0; }
// Counterpart of noGroup: a group id set by the shared code is dropped.
void keepNoGroup(BE_ADDRESS *, uint32_t) {}

struct AddressViewRows : FF_ViewRows<FF_AddressTree, BE_ADDRESS_LIST, be::AddressPtr, BE_Address_new, noGroup,
                                     keepNoGroup, BE_Address_List_First, BE_Address_List_Next, BE_Address_List_Add> {
  // Group 0 is the root, and the tree takes the record over.
  static void add(Tree *t, BE_ADDRESS *r) { t->addAddress(r, 0); }
  static bool edit(FF_ObjectView *v, const FXString &title, BE_ADDRESS *r) {
    return ffDialogs().editAddress(v->ffApp(), v, title, r);
  }
};

constexpr FF_ObjectViewKind kAddressKind = {
    .addObjectText = FF_N_("Add Address"),
    .editObjectText = FF_N_("Edit Address"),
    .deleteObjectText = FF_N_("Delete Address"),
    .modifiedLog = "Modified address",
    .notes = 0,
    .addKeepsSelection = true,
    .removesRow = true,
    .deleteCaption = FF_N_("Delete Address"),
    .deleteQuestion = FF_N_("Are you sure you want to delete the selected address?"),
};

}  // namespace

// The handler names here must match those given to the defining macro at the end.
FXDEFMAP(FF_AddressView) FF_AddressViewMap[] = {
    FF_OBJECTVIEW_ENTRIES(FF_AddressView, onCmdAddAddress, onCmdEditAddress, onCmdDeleteAddress),
};

FXIMPLEMENT(FF_AddressView, FXHorizontalFrame, FF_AddressViewMap, ARRAYNUMBER(FF_AddressViewMap))

FF_AddressView::FF_AddressView(FXComposite *p, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FF_ObjectView(kAddressKind, ffMakeTree<FF_AddressTree>, p, opts, x, y, w, h, kTreeOptions) {}

void FF_AddressView::addAddresses(const BE_ADDRESS_LIST *list) {
  // The tree owns what it is given, so each record goes through dup and the list keeps its own.
  // Rows are appended to those already shown, in list order.
  for (auto *r = AddressViewRows::first(list); r; r = AddressViewRows::next(r))
    AddressViewRows::add(getAddressTree(), AddressViewRows::dup(r));
}

void FF_AddressView::sortItems() { tree->sortItems(); }

FF_OBJECTVIEW_DEFINE_HANDLERS(FF_AddressView, AddressViewRows, onCmdAddAddress, onCmdEditAddress, onCmdDeleteAddress)
