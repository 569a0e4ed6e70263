#include "views/ff_addresstree.h"

#include <iterator>

#include <app/ff_tr.h>
#include "views/ff_columnsorts.h"
#include "views/ff_treecells.h"

namespace {

struct AddressRows {
  using Item = FF_AddressTreeItem;
  static BE_ADDRESS *record(const Item *i) { return i->getAddress(); }
  static uint32_t id(const BE_ADDRESS *a) { return BE_Address_GetId(a); }
};

constexpr FXint (*kColumnCompares[])(const FF_AddressTreeItem *, const FF_AddressTreeItem *) = {
    ffCompareTextField<AddressRows, BE_Address_GetName>,
    ffCompareTextField<AddressRows, BE_Address_GetStreetNum>,
    ffCompareTextField<AddressRows, BE_Address_GetCity>,
    ffCompareTextField<AddressRows, BE_Address_GetCountry>,
};
static_assert(std::size(kColumnCompares) == FF_AddressTree::COLUMN_COUNT);
using ColumnSorts = FF_ColumnSorts<kColumnCompares>;

constexpr const char *kHeaders[] = {FF_N_("Name"), FF_N_("Street"), FF_N_("City"), FF_N_("Country")};
static_assert(std::size(kHeaders) == FF_AddressTree::COLUMN_COUNT);

constexpr FF_PlacementLines kPlacement = {.missingGroup = "Group for address not found, reassigning to root"};

}  // namespace

FXIMPLEMENT(FF_AddressTreeItem, FF_GroupTreeItem, nullptr, 0)

FF_AddressTreeItem::FF_AddressTreeItem(BE_ADDRESS *a, FXIcon *oi, FXIcon *ci, void *data)
    : FF_GroupTreeItem(oi, ci, data), address(a) {
  updateText();
}

FF_AddressTreeItem::~FF_AddressTreeItem() = default;

void FF_AddressTreeItem::updateText() {
  const BE_ADDRESS *a = address.get();
  setText(ffValueRowText(
      {BE_Address_GetName(a), BE_Address_GetStreetNum(a), BE_Address_GetCity(a), BE_Address_GetCountry(a)}));
}

FXIMPLEMENT(FF_AddressTree, FF_GroupTree, nullptr, 0)

FF_AddressTree::FF_AddressTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                               FXint h)
    : FF_GroupTree(p, tgt, sel, opts, x, y, w, h) {
  appendHeaders(kHeaders);
}

FF_AddressTree::~FF_AddressTree() = default;

void FF_AddressTree::create() { FF_GroupTree::create(); }

void FF_AddressTree::addAddress(BE_ADDRESS *a, int groupId) {
  appendUnderGroup(new FF_AddressTreeItem(a, nullptr, nullptr, nullptr), static_cast<uint32_t>(groupId), kPlacement);
}

FF_AddressTreeItem *FF_AddressTree::findAddressItemById(int id) const {
  return findObjectItemById<AddressRows>(this, id);
}

FF_AddressTreeItem *FF_AddressTree::findAddressItemByPtr(const BE_ADDRESS *a) const {
  return findObjectItemByPtr<AddressRows>(this, a);
}

BE_ADDRESS *FF_AddressTree::getCurrentAddress() const { return currentObject<AddressRows>(this); }

BE_ADDRESS *FF_AddressTree::getFirstSelectedAddress() const { return firstSelectedObject<AddressRows>(this); }

void FF_AddressTree::getSelectedAddresses(BE_ADDRESS_LIST2 *list) const {
  forEachObject<AddressRows>(this, true, [list](BE_ADDRESS *a) { BE_Address_List2_PushBack(list, a); });
}

void FF_AddressTree::selectAddress(int id, FXbool on) { selectObject<AddressRows>(this, id, on); }

void FF_AddressTree::makeAddressVisible(int id) { makeObjectVisible<AddressRows>(this, id); }

void FF_AddressTree::sortByColumn(FXint col, FXbool up) { sortWith(this, ColumnSorts::get(col, up), col, up, nullptr); }
