#pragma once
// The fixed tab of the vehicles module: the book's vehicle groups with their vehicles. A
// double click on a vehicle opens its refuelings; the pop-up menu adds and edits groups
// and vehicles. It rebuilds at once on a change of vehicles or vehicle groups, shown or not.
#include <modules/shell/fm_shelltab.h>

class FF_VehicleTree;
class FM_VehiclesPage;

class FM_VehiclesVehicleTab : public FM_ShellTab {
  FXDECLARE(FM_VehiclesVehicleTab)
protected:
  FM_VehiclesVehicleTab() = default;

public:
  enum {
    ID_ADD_GROUP = FM_ShellTab::ID_FIRST_COMMAND,
    ID_EDIT_GROUP,
    ID_DELETE_GROUP,
    ID_ADD_VEHICLE,
    ID_EDIT_VEHICLE,
    ID_DELETE_VEHICLE,
    ID_LAST
  };
  static_assert(ID_ADD_GROUP == 55 && ID_DELETE_VEHICLE == 60, "command ids of the vehicle tab");

  FM_VehiclesVehicleTab(const FXString &name, FM_VehiclesPage *book);

  void tableChanged(int tableType) override;

  FF_VehicleTree *getTree() const { return tree; }

  long onCmdAddGroup(FXObject *, FXSelector, void *);
  long onCmdEditGroup(FXObject *, FXSelector, void *);
  long onCmdDeleteGroup(FXObject *, FXSelector, void *);
  long onCmdAddVehicle(FXObject *, FXSelector, void *);
  long onCmdEditVehicle(FXObject *, FXSelector, void *);
  long onCmdDeleteVehicle(FXObject *, FXSelector, void *);
  long onTreeChanged(FXObject *, FXSelector, void *);
  long onTreeDoubleClicked(FXObject *, FXSelector, void *);
  long onTreeRightButtonPress(FXObject *, FXSelector, void *);

protected:
  void addColumns() override;

private:
  FF_VehicleTree *tree = nullptr;
};
