#pragma once
// Edits one vehicle of the vehicle log: names and identifiers, memo, fuel capacity with its
// unit, buy date and vehicle group. The fuel type is left as the caller set it. The dialog
// never writes the book; the caller stores the vehicle.
#include <widgora/foxclass.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>
#include <dialogs/ff_editrecord.h>

#include <engine/lib/book/be_vehicle.h>

class FF_App;
class FF_DateEdit;
class FF_GroupTree;

class FF_EditVehicle : public FF_Dialog {
  FXX_DECLARE(FF_EditVehicle)
public:
  enum {
    ID_NAME = FF_Dialog::ID_LAST,
    ID_MAKE,
    ID_MODEL,
    ID_BUILD_YEAR,
    ID_BASE,
    ID_LICENSE_PLATE,
    ID_VIN,
    ID_MEMO,
    ID_FUEL_CAPACITY,
    ID_BUY_DATE,
    ID_GROUP_TREE,
    ID_LAST
  };
  static_assert(ID_NAME == 62 && ID_GROUP_TREE == 72, "the input widgets send under ids 62 to 72");

  FF_EditVehicle(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog on v → true after Ok, v changed in place; Cancel leaves it untouched.
  static bool editVehicle(FF_App *app, FXWindow *owner, const FXString &title, BE_VEHICLE *v);

public:
  FXint getDefaultHeight() override;

  // toGui: Shows v; a stored vehicle without buy date shows an empty date field, a new one today.
  // checkInput: Only the fuel capacity is checked: empty, or a number with a known unit word.
  // → 0 or VELK_ERROR_BAD_DATA.
  // fromGui: Writes the fields into v → 0 or the fuel capacity's parse code.
  FF_RECORD_DIALOG_IO(BE_VEHICLE);

private:
  FF_DIALOG_WIDGET(FXTextField, nameField, getNameField);
  FF_DIALOG_WIDGET(FXTextField, buildYearField, getBuildYearField);
  FF_DIALOG_WIDGET(FXTextField, fuelCapacityField, getFuelCapacityField);
  FF_DIALOG_WIDGET(FF_DateEdit, buyDateField, getBuyDateField);
  FF_DIALOG_WIDGET(FF_GroupTree, groupTree, getGroupTree);

  FF_App *app = nullptr;
  FXTextField *makeField = nullptr;
  FXTextField *modelField = nullptr;
  FXTextField *baseField = nullptr;
  FXTextField *licensePlateField = nullptr;
  FXTextField *vinField = nullptr;
  FXText *memoField = nullptr;
};
