#pragma once
// The fixed tab of the vehicles module: the book's vehicle groups with their vehicles. A
// double click on a vehicle opens its refuelings; the pop-up menu adds and edits groups
// and vehicles. It rebuilds at once on a change of vehicles or vehicle groups, shown or not.
#include <widgora/foxclass.h>

#include <modules/shell/fm_grouptab.h>

class FF_VehicleTree;
class FM_ShellPage;

class FM_VehiclesVehicleTab : public FM_GroupTab {
  FXX_DECLARE(FM_VehiclesVehicleTab)
public:
  FM_VehiclesVehicleTab(const FXString &name, FM_ShellPage *book);

  FF_VehicleTree *getTree() const { return tree; }

protected:
  void addColumns() override;
  void openItem(FXFoldingItem *item) override;

private:
  FF_VehicleTree *tree = nullptr;
};
