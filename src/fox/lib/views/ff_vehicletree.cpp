/*
 * Shows vehicles as rows under their groups, with the column type as the common key: it indexes
 * the header table and the compare table and selects the case in cellText. addVehicle wraps a
 * record in an item and places it; the item builds its row text from the columns its tree has at
 * that moment. Sorting goes from header position to column type to compare.
 */
#include "views/ff_vehicletree.h"

#include <iterator>

#include <engine/be_utils.h>
#include <velkano/logger.h>

#include <app/ff_datetext.h>
#include <app/ff_tr.h>
#include "views/ff_treecells.h"

namespace {

// The tree's Rows, local: the compares below are then internal, their addresses constants.
struct VehicleRows : FF_VehicleTree::Rows {};

// Header keys and compares by column type (index 0 names no type).
constexpr const char *kVehicleHeaders[] = {
    nullptr,
    FF_N_("BE_Vehicle|Name"),
    FF_N_("BE_Vehicle|Make"),
    FF_N_("BE_Vehicle|Model"),
    FF_N_("BE_Vehicle|Build Year"),
    FF_N_("BE_Vehicle|Base"),
    FF_N_("BE_Vehicle|License Plate"),
    FF_N_("BE_Vehicle|VIN"),
    FF_N_("BE_Vehicle|Memo"),
    FF_N_("BE_Vehicle|Fuel Capacity"),
    FF_N_("BE_Vehicle|Fuel Type"),
    FF_N_("BE_Vehicle|Buy Date"),
};
// Checks the count only: the entries must also stand in the order of ColumnType, or a column gets
// another one's header.
static_assert(std::size(kVehicleHeaders) == FF_VehicleTree::COLUMN_TYPE_COUNT);

// Indexed by ColumnType like the headers. A null entry makes sorting by that column log and leave
// the rows as they are.
constexpr FXint (*kVehicleColumnCompares[])(const FF_VehicleTreeItem *, const FF_VehicleTreeItem *) = {
    nullptr,
    ffCompareTextField<VehicleRows, BE_Vehicle_GetName>,
    ffCompareTextField<VehicleRows, BE_Vehicle_GetMake>,
    ffCompareTextField<VehicleRows, BE_Vehicle_GetModel>,
    ffCompareNumberField<VehicleRows, BE_Vehicle_GetBuildYear>,
    ffCompareTextField<VehicleRows, BE_Vehicle_GetBase>,
    ffCompareTextField<VehicleRows, BE_Vehicle_GetLicensePlate>,
    ffCompareTextField<VehicleRows, BE_Vehicle_GetIdentificationNumber>,
    ffCompareTextField<VehicleRows, BE_Vehicle_GetMemo>,
    ffCompareValueField<VehicleRows, BE_Vehicle_GetFuelCapacity>,
    nullptr,  // Fuel Type
    ffCompareDateField<VehicleRows, BE_Vehicle_GetBuyDate>,
};
static_assert(std::size(kVehicleColumnCompares) == FF_VehicleTree::COLUMN_TYPE_COUNT);
using VehicleColumnSorts = FF_ColumnSorts<kVehicleColumnCompares>;

constexpr FF_PlacementLines kVehiclePlacement = {.missingGroup = "Group for vehicle not found, reassigning to root",
                                                 .missingLevel = VELK_LoggerLevel_Info};

// The result is mark-up, so texts from the record are escaped here. A type without a case gives an
// empty text, and ffTypedRowText still adds its TAB, so the columns after it do not shift.
FXString cellText(const BE_VEHICLE *v, int type) {
  switch (type) {
  case FF_VehicleTree::COLUMN_NAME: return ffMarkupEscape(BE_Vehicle_GetName(v));
  case FF_VehicleTree::COLUMN_MAKE: return ffMarkupEscape(BE_Vehicle_GetMake(v));
  case FF_VehicleTree::COLUMN_MODEL: return ffMarkupEscape(BE_Vehicle_GetModel(v));
  case FF_VehicleTree::COLUMN_BUILD_YEAR: return FXStringFormat(FF_Tr("%d"), BE_Vehicle_GetBuildYear(v));
  case FF_VehicleTree::COLUMN_BASE: return ffMarkupEscape(BE_Vehicle_GetBase(v));
  case FF_VehicleTree::COLUMN_LICENSE_PLATE: return ffMarkupEscape(BE_Vehicle_GetLicensePlate(v));
  case FF_VehicleTree::COLUMN_VIN: return ffMarkupEscape(BE_Vehicle_GetIdentificationNumber(v));
  case FF_VehicleTree::COLUMN_MEMO: return ffMarkupEscape(BE_Vehicle_GetMemo(v));
  case FF_VehicleTree::COLUMN_FUEL_CAPACITY: {
    const STV_VALUE *capacity = BE_Vehicle_GetFuelCapacity(v);
    // Checked here because ffRightAlignedUnits would write a missing capacity as zero; the cell
    // stays empty instead.
    return capacity ? ffRightAlignedUnits(capacity, BE_Vehicle_GetFuelCapacityUnits(v)) : FXString();
  }
  case FF_VehicleTree::COLUMN_FUEL_TYPE: return ffMarkupEscape(BE_Utils_FuelType_toString(BE_Vehicle_GetFuelType(v)));
  case FF_VehicleTree::COLUMN_BUY_DATE: return ffDateText(BE_Vehicle_GetBuyDate(v));
  default: return FXString();
  }
}

}  // namespace

FXIMPLEMENT(FF_VehicleTreeItem, FF_GroupTreeItem, nullptr, 0)

FXString FF_VehicleTreeItem::getItemText(const FXXCheckTree *tree) const {
  // The lambda ignores the tree, since a cell depends only on the vehicle and the column type.
  return ffTypedItemText<FF_VehicleTree>(
      tree, [this](const FF_VehicleTree *, int type) { return cellText(getVehicle(), type); });
}

FXIMPLEMENT(FF_VehicleTree, FF_GroupTree, nullptr, 0)

FF_TYPED_COLUMNS_DEFINE(FF_VehicleTree, kVehicleHeaders, VehicleColumnSorts)

void FF_VehicleTree::addVehicle(BE_VEHICLE *v, FXbool flat, int colorMode) {
  // The item owns v from here on, and is coloured before it enters the tree.
  auto *item = new FF_VehicleTreeItem(v, nullptr);
  applyColorMode(item, colorMode);
  // Group id 0 stands for the root, so a flat list takes the same path as a vehicle without a
  // group and logs nothing.
  appendUnderGroup(item, flat ? 0 : BE_Vehicle_GetGroupId(v), kVehiclePlacement);
}

void FF_VehicleTree::addVehicles(const BE_VEHICLE_LIST2 *list, int mode, FXbool flat) {
  // inListMode runs first, so the item takes over the record, copy or reference that the mode asks
  // for. Rows added this way get colour mode 0.
  ffForEachListed(list, BE_Vehicle_List2_ForEach,
                  [&](BE_VEHICLE *v) { addVehicle(inListMode<VehicleRows>(v, mode, FF_LIST_POINTERS), flat, 0); });
}
