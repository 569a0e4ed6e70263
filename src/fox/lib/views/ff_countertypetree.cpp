/*
 * Shows counters as tree rows whose headers, cells and sort functions come from tables indexed by
 * column type, so the owner may append the columns in any order. A list is added record by record
 * through addCounterType, which wraps each counter in an item and places it under its group.
 */
#include "views/ff_countertypetree.h"

#include <iterator>

#include <velkano/init.h>
#include <velkano/logger.h>

#include <app/ff_tr.h>
#include "views/ff_treecells.h"

namespace {

// The tree's Rows, local: the compares below are then internal, their addresses constants.
struct CounterTypeRows : FF_CounterTypeTree::Rows {};

// Header keys, fields and compares by column type (index 0 names no type).
constexpr const char *kCounterTypeHeaders[] = {
    nullptr,
    FF_N_("BE_CounterType|Name"),
    FF_N_("BE_CounterType|Description"),
    FF_N_("BE_CounterType|Quantity 1"),
    FF_N_("BE_CounterType|Quantity 2"),
    FF_N_("BE_CounterType|Quantity 3"),
};
static_assert(std::size(kCounterTypeHeaders) == FF_CounterTypeTree::COLUMN_TYPE_COUNT);

constexpr const char *(*kFields[])(const BE_COUNTER_TYPE *) = {
    nullptr,
    BE_CounterType_GetName,
    BE_CounterType_GetDescription,
    BE_CounterType_GetXLabel,
    BE_CounterType_GetYLabel,
    BE_CounterType_GetZLabel,
};
static_assert(std::size(kFields) == FF_CounterTypeTree::COLUMN_TYPE_COUNT);

// Only the name has a compare: it ignores case and, ascending, puts a missing name before a
// present one. The NULL entries keep each index equal to its column type.
constexpr FXint (*kCounterTypeColumnCompares[])(const FF_CounterTypeTreeItem *, const FF_CounterTypeTreeItem *) = {
    nullptr, ffCompareTextField<CounterTypeRows, BE_CounterType_GetName>, nullptr, nullptr, nullptr, nullptr,
};
static_assert(std::size(kCounterTypeColumnCompares) == FF_CounterTypeTree::COLUMN_TYPE_COUNT);
using CounterTypeColumnSorts = FF_ColumnSorts<kCounterTypeColumnCompares>;

constexpr FF_PlacementLines kCounterTypePlacement = {
    .missingGroup = "Group for counter type not found, reassigning to root", .missingLevel = VELK_LoggerLevel_Info};

}  // namespace

FXIMPLEMENT(FF_CounterTypeTreeItem, FF_GroupTreeItem, nullptr, 0)

FXString FF_CounterTypeTreeItem::getItemText(const FXXCheckTree *tree) const {
  // kFields[type] is called without a check, so type has to be 1 to 5; entry 0 is NULL.
  return ffTypedItemText<FF_CounterTypeTree>(
      tree, [this](const FF_CounterTypeTree *, int type) { return ffMarkupEscape(kFields[type](getCounterType())); });
}

FXIMPLEMENT(FF_CounterTypeTree, FF_GroupTree, nullptr, 0)

FF_TYPED_NAMED_COLUMNS_DEFINE(FF_CounterTypeTree, kCounterTypeHeaders, CounterTypeColumnSorts)

void FF_CounterTypeTree::addCounterType(BE_COUNTER_TYPE *ct, FXbool flat, int colorMode) {
  auto *item = new FF_CounterTypeTreeItem(ct, nullptr);
  applyColorMode(item, colorMode);
  // Group id 0 means the root, so a flat tree never looks at the counter's own group.
  appendUnderGroup(item, flat ? 0 : BE_CounterType_GetGroupId(ct), kCounterTypePlacement);
}

void FF_CounterTypeTree::addCounterTypes(const BE_COUNTER_TYPE_LIST2 *list, int mode, FXbool flat) {
  ffForEachListed(list, BE_CounterType_List2_ForEach, [&](BE_COUNTER_TYPE *ct) {
    // In mode 0 the item takes over the list's own record, so the caller must not free that record
    // along with the list.
    addCounterType(inListMode<CounterTypeRows>(ct, mode, FF_LIST_POINTERS), flat, 0);
  });
}
