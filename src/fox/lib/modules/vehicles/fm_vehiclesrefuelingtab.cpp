/*
 * Shows the refuelings of one vehicle in a tree and makes new ones from a prefilled template. The
 * constructor copies the vehicle and ties the tree to RefuelingTabRows; reload then fills the tree
 * by the id in that copy. completeUnits supplies missing units both to the template of addRecords
 * and to refuelings that pass through RefuelingTabRows::complete.
 */
#include <modules/vehicles/fm_vehiclesrefuelingtab.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_ownerreads.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <modules/shell/fm_shellrebuild.h>
#include <modules/vehicles/fm_vehiclespage.h>
#include <views/ff_refuelingtree.h>

namespace {

struct RefuelingTabRows {
  FM_DETAIL_ROWS(Refueling, BE_REFUELING, REFUELING, BE_Book_ReadVehicleRefuelings);
  // tab must be a FM_VehiclesRefuelingTab, as the cast is unchecked; that class's constructor and
  // reload are what use these rows.
  static void complete(FM_DetailTab *tab, BE_REFUELING *r) {
    static_cast<const FM_VehiclesRefuelingTab *>(tab)->completeUnits(r);
  }
};

constexpr FM_DetailTabKind kVehiclesRefuelingTabKind = {
    BE_BOOK_TABLE_TYPE_REFUELING, BE_BOOK_TABLE_TYPE_COMMODITY, FF_N_("Add Refueling"),
    FF_N_("Edit Refueling"),      FF_N_("Delete Refueling"),    FF_N_("Unable to write refueling back (%d)")};

constexpr int kVehiclesRefuelingTabColumns[] = {
    FF_RefuelingTree::COLUMN_DATE,       FF_RefuelingTree::COLUMN_MILEAGE, FF_RefuelingTree::COLUMN_FUEL_AMOUNT,
    FF_RefuelingTree::COLUMN_FUEL_PRICE, FF_RefuelingTree::COLUMN_FLAGS,   FF_RefuelingTree::COLUMN_PETROL_STATION,
    FF_RefuelingTree::COLUMN_MEMO};

}  // namespace

FXIMPLEMENT(FM_VehiclesRefuelingTab, FM_DetailTab, nullptr, 0)

FM_VehiclesRefuelingTab::FM_VehiclesRefuelingTab(const BE_VEHICLE *v, const FXString &name, FM_VehiclesPage *book)
    : FM_DetailTab(name, book, "refuelingPage" + name, kVehiclesRefuelingTabKind), vehicle(BE_Vehicle_dup(v)) {
  tree = new FF_RefuelingTree(this, this, ID_TREE, ffShellTreeOptions());
  setDetailTree<RefuelingTabRows>(tree);
}

void FM_VehiclesRefuelingTab::addColumns() {
  for (int type : kVehiclesRefuelingTabColumns) tree->addColumn(type, 100);
}

void FM_VehiclesRefuelingTab::reload() {
  tree->readCommodities();
  const FF_App *app = getFFApp();
  // The same two fallbacks as in completeUnits; without an application object the currency id is
  // 0, which counts there as not set.
  tree->setMissingUnits(BE_Vehicle_GetFuelCapacityUnits(vehicle.get()), app ? app->getMainCommodityId() : 0);
  fmReloadDetailTab<RefuelingTabRows>(getOpenBook(), tree, BE_Vehicle_GetId(vehicle.get()), [](BE_REFUELING_LIST *) {});
}

void FM_VehiclesRefuelingTab::addRecords() {
  be::RefuelingPtr tmpl(BE_Refueling_new());
  BE_Refueling_SetVehicleId(tmpl.get(), BE_Vehicle_GetId(vehicle.get()));
  BE_Refueling_SetFuelType(tmpl.get(), BE_Vehicle_GetFuelType(vehicle.get()));
  // Runs before the dialog, so that editing starts with the vehicle's fuel unit and the main
  // currency.
  completeUnits(tmpl.get());
  if (ffDialogs().editRefuelings(getFFApp(), this, addTitle(), tmpl.get()))
    VELK_LOG_INFO(FF_LOG_DOMAIN, "Added refueling(s)");
}

void FM_VehiclesRefuelingTab::completeUnits(BE_REFUELING *r) const {
  // 0 means not set, so a unit or currency the refueling already has is kept.
  if (BE_Refueling_GetFuelAmountUnits(r) == 0)
    BE_Refueling_SetFuelAmountUnits(r, BE_Vehicle_GetFuelCapacityUnits(vehicle.get()));
  if (BE_Refueling_GetCommodityId(r) == 0)
    if (const FF_App *app = getFFApp()) BE_Refueling_SetCommodityId(r, app->getMainCommodityId());
}
