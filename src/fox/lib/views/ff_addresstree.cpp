/*
 * Shows addresses as rows of four text cells on top of FF_GroupTree. addAddress wraps a record in
 * an item and leaves its placing to appendUnderGroup, and sorting takes its compare from a table
 * indexed by column. A row's text is a snapshot, so updateText has to run after the record
 * changes.
 */
#include "views/ff_addresstree.h"

#include <iterator>

#include <app/ff_tr.h>
#include "views/ff_columnsorts.h"
#include "views/ff_treecells.h"

namespace {

// The tree's Rows, local: the compares below are then internal, their addresses constants.
struct AddressRows : FF_AddressTree::Rows {};

constexpr FXint (*kAddressColumnCompares[])(const FF_AddressTreeItem *, const FF_AddressTreeItem *) = {
    ffCompareTextField<AddressRows, BE_Address_GetName>,
    ffCompareTextField<AddressRows, BE_Address_GetStreetNum>,
    ffCompareTextField<AddressRows, BE_Address_GetCity>,
    ffCompareTextField<AddressRows, BE_Address_GetCountry>,
};
// A new column needs its compare at the same position as in the Column enum, or the build stops.
static_assert(std::size(kAddressColumnCompares) == FF_AddressTree::COLUMN_COUNT);
using AddressColumnSorts = FF_ColumnSorts<kAddressColumnCompares>;

constexpr const char *kAddressHeaders[] = {FF_N_("Name"), FF_N_("Street"), FF_N_("City"), FF_N_("Country")};
static_assert(std::size(kAddressHeaders) == FF_AddressTree::COLUMN_COUNT);

constexpr FF_PlacementLines kAddressPlacement = {.missingGroup = "Group for address not found, reassigning to root"};

}  // namespace

FXIMPLEMENT(FF_AddressTreeItem, FF_GroupTreeItem, nullptr, 0)

void FF_AddressTreeItem::updateText() {
  const BE_ADDRESS *a = getAddress();
  // Cells are told apart by position alone, so the values follow the order of kAddressHeaders.
  setText(ffValueRowText(
      {BE_Address_GetName(a), BE_Address_GetStreetNum(a), BE_Address_GetCity(a), BE_Address_GetCountry(a)}));
}

FXIMPLEMENT(FF_AddressTree, FF_GroupTree, nullptr, 0)

FF_AddressTree::FF_AddressTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                               FXint h)
    : FF_GroupTree(p, tgt, sel, opts, x, y, w, h) {
  appendHeaders(kAddressHeaders);
}

void FF_AddressTree::addAddress(BE_ADDRESS *a, int groupId) {
  appendUnderGroup(new FF_AddressTreeItem(a, nullptr, nullptr, nullptr), static_cast<uint32_t>(groupId),
                   kAddressPlacement);
}

void FF_AddressTree::sortByColumn(FXint col, FXbool up) {
  // Each of the four columns has a compare, so the lookup goes straight to sortWith.
  sortWith(this, AddressColumnSorts::get(col, up), col, up, nullptr);
}
