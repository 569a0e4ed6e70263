#pragma once
// A closeable tab with the refuelings of one vehicle. It keeps a copy of the vehicle taken
// when it opened: the copy fixes the rows it shows, its title and the vehicle id and fuel
// type of new refuelings, and the fuel unit of refuelings stored without one. It reloads at once on a change of
// refuelings or currencies.
#include <widgora/foxclass.h>

#include <engine/lib/book/be_refueling.h>
#include <engine/lib/book/be_vehicle.h>
#include <modules/shell/fm_detailtab.h>

class FF_RefuelingTree;
class FM_VehiclesPage;

class FM_VehiclesRefuelingTab : public FM_DetailTab {
  FXX_DECLARE(FM_VehiclesRefuelingTab)
public:
  // v must not be NULL; the tab keeps its own copy.
  FM_VehiclesRefuelingTab(const BE_VEHICLE *v, const FXString &name, FM_VehiclesPage *book);

  // The vehicle's refuelings, read anew; the current one stays current.
  void reload() override;

  FF_RefuelingTree *getTree() const { return tree; }
  const BE_VEHICLE *getVehicle() const { return vehicle.get(); }
  // Gives a refueling without fuel unit the vehicle's and one without currency the book's main
  // currency: a number typed without unit word is in these, and refuelings of earlier
  // releases were stored without them.
  void completeUnits(BE_REFUELING *r) const;

protected:
  void addColumns() override;
  void addRecords() override;

private:
  be::VehiclePtr vehicle;
  FF_RefuelingTree *tree = nullptr;
};
