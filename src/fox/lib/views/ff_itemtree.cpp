/*
 * Shows item records as rows of code, name and memo below their groups. The tables at the top
 * describe the columns, and the constructor, the row text and the sort all depend on their order.
 * Each record enters through addEngineItem, which wraps it in a row and lets the base tree find
 * the group row, so the groups should be in the tree first.
 */
#include "views/ff_itemtree.h"

#include <iterator>

#include <app/ff_tr.h>
#include "views/ff_columnsorts.h"
#include "views/ff_treecells.h"

namespace {

// The tree's Rows, local: the compares below are then internal, their addresses constants.
struct ItemRows : FF_ItemTree::Rows {};

// Indexed by column, so the order must follow FF_ItemTree::Column; the assert below checks only
// the number of entries, not their order.
constexpr FXint (*kItemColumnCompares[])(const FF_ItemTreeItem *, const FF_ItemTreeItem *) = {
    ffCompareTextField<ItemRows, BE_Item_GetCode>,
    ffCompareTextField<ItemRows, BE_Item_GetName>,
    ffCompareTextField<ItemRows, BE_Item_GetMemo>,
};
static_assert(std::size(kItemColumnCompares) == FF_ItemTree::COLUMN_COUNT);
using ItemColumnSorts = FF_ColumnSorts<kItemColumnCompares>;

constexpr const char *kItemHeaders[] = {FF_N_("Code"), FF_N_("Name"), FF_N_("Memo")};
constexpr int kWidths[] = {100, 150, 150};
static_assert(std::size(kItemHeaders) == FF_ItemTree::COLUMN_COUNT);

// An item without a group id is ordinary and logged at debug level only.
constexpr FF_PlacementLines kItemPlacement = {.missingGroup = "Group for item template not found, reassigning to root",
                                              .noGroup = "Item has no gid",
                                              .noGroupLevel = VELK_LoggerLevel_Debug,
                                              .noGroupDomain = nullptr};

}  // namespace

FXIMPLEMENT(FF_ItemTreeItem, FF_GroupTreeItem, nullptr, 0)

void FF_ItemTreeItem::updateText() {
  // The fields must stay in header order, as they become the cells of one row text.
  const BE_ITEM *item = getEngineItem();
  setText(ffValueRowText({BE_Item_GetCode(item), BE_Item_GetName(item), BE_Item_GetMemo(item)}));
}

FXIMPLEMENT(FF_ItemTree, FF_GroupTree, nullptr, 0)

FF_ItemTree::FF_ItemTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FF_GroupTree(p, tgt, sel, opts, x, y, w, h) {
  appendHeaders(kItemHeaders, kWidths);
}

void FF_ItemTree::addEngineItem(BE_ITEM *r) {
  appendUnderGroup(new FF_ItemTreeItem(r, nullptr, nullptr, nullptr), BE_Item_GetGroupId(r), kItemPlacement);
}

// The copy is a non-const pointer, so this call resolves to the owning overload and does not
// recurse.
void FF_ItemTree::addEngineItem(const BE_ITEM *r) { addEngineItem(BE_Item_dup(r)); }

void FF_ItemTree::sortByColumn(FXint col, FXbool up) {
  sortWith(this, ItemColumnSorts::get(col, up), col, up, nullptr);
}
