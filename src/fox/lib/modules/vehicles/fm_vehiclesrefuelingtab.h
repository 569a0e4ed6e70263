#pragma once
// A closeable tab with the refuelings of one vehicle. It keeps a copy of the vehicle taken
// when it opened: the copy fixes the rows it shows, its title and the vehicle id and fuel
// type of new refuelings. It reloads at once on a change of refuelings or currencies.
#include <engine/lib/book/be_refueling.h>
#include <engine/lib/book/be_vehicle.h>
#include <modules/shell/fm_shelltab.h>

class FF_RefuelingTree;
class FM_VehiclesPage;

class FM_VehiclesRefuelingTab : public FM_ShellTab {
  FXDECLARE(FM_VehiclesRefuelingTab)
protected:
  FM_VehiclesRefuelingTab() = default;

public:
  enum { ID_ADD_REFUELING = FM_ShellTab::ID_FIRST_COMMAND, ID_EDIT_REFUELING, ID_DELETE_REFUELING, ID_LAST };
  static_assert(ID_ADD_REFUELING == 55 && ID_DELETE_REFUELING == 57, "command ids of the refueling tab");

  // v must not be NULL; the tab keeps its own copy.
  FM_VehiclesRefuelingTab(const BE_VEHICLE *v, const FXString &name, FM_VehiclesPage *book);

  void tableChanged(int tableType) override;
  // The vehicle's refuelings, read anew; the current one stays current.
  void reload() override;

  FF_RefuelingTree *getTree() const { return tree; }
  const BE_VEHICLE *getVehicle() const { return vehicle.get(); }

  long onCmdAddRefueling(FXObject *, FXSelector, void *);
  long onCmdEditRefueling(FXObject *, FXSelector, void *);
  long onCmdDeleteRefueling(FXObject *, FXSelector, void *);
  long onTreeChanged(FXObject *, FXSelector, void *);
  long onTreeDoubleClicked(FXObject *, FXSelector, void *);
  long onTreeRightButtonPress(FXObject *, FXSelector, void *);

protected:
  void addColumns() override;
  bool reloadsOnRestore() const override { return true; }

private:
  void editRefueling(BE_REFUELING *r);

  be::VehiclePtr vehicle;
  FF_RefuelingTree *tree = nullptr;
};
