#pragma once
// The page of the vehicles module: the fixed tab "Vehicles" with the vehicle groups and
// vehicles, and one closeable tab of refuelings per opened vehicle.
#include <widgora/foxclass.h>

#include <engine/lib/book/be_vehicle.h>
#include <modules/shell/fm_shellpage.h>

class FM_VehiclesVehicleTab;
class FM_VehiclesRefuelingTab;

class FM_VehiclesPage : public FM_ShellPage {
  FXX_DECLARE(FM_VehiclesPage)
public:
  FM_VehiclesPage(FF_Module *module, FXComposite *parent, FXuint opts = 0);

  // Switches to the refuelings of v, opening a tab titled with its name, license plate or
  // identification number (the first that is set) when none is open.
  FM_VehiclesRefuelingTab *openRefuelingTab(const BE_VEHICLE *v);

  FM_VehiclesVehicleTab *getVehicleTab() const;
};
