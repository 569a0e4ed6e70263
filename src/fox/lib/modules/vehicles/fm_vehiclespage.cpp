/*
 * Builds the tab book of the vehicle log: the constructor hands the base a factory for the fixed
 * tab, and openRefuelingTab passes the base a vehicle id, a title and a factory for the tab of
 * that vehicle.
 */
#include <modules/vehicles/fm_vehiclespage.h>

#include <app/ff_tr.h>
#include <modules/vehicles/fm_vehiclesrefuelingtab.h>
#include <modules/vehicles/fm_vehiclesvehicletab.h>

namespace {

FXString vehicleTitle(const BE_VEHICLE *v) {
  for (const char *text : {BE_Vehicle_GetName(v), BE_Vehicle_GetLicensePlate(v), BE_Vehicle_GetIdentificationNumber(v)})
    if (text && *text) return text;
  return FXString::null;
}

}  // namespace

FXIMPLEMENT(FM_VehiclesPage, FM_ShellPage, nullptr, 0)

FM_VehiclesPage::FM_VehiclesPage(FF_Module *module, FXComposite *parent, FXuint opts)
    : FM_ShellPage(module, parent, opts, FF_N_("Vehicles"),
                   [](FM_ShellPage *book) { return new FM_VehiclesVehicleTab("vehiclePage", book); }) {}

FM_VehiclesVehicleTab *FM_VehiclesPage::getVehicleTab() const {
  // The cast is unchecked and holds only while the constructor's factory makes the first tab.
  return static_cast<FM_VehiclesVehicleTab *>(getFirstTab());
}

FM_VehiclesRefuelingTab *FM_VehiclesPage::openRefuelingTab(const BE_VEHICLE *v) {
  // The factory captures v by reference, so it must run before this method returns.
  return static_cast<FM_VehiclesRefuelingTab *>(
      openDetailTab(BE_Vehicle_GetId(v), vehicleTitle(v),
                    [&](const FXString &name) { return new FM_VehiclesRefuelingTab(v, name, this); }));
}
