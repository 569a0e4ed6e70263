#pragma once
// One refueling of a vehicle: date, mileage, fuel amount, fuel price in a currency, petrol
// station, fuel type, memo and whether the tank was filled up. editRefueling edits a
// refueling in place (the caller stores it); editRefuelings enters new ones one after
// another and stores each accepted entry itself (table 35).
#include <widgora/foxclass.h>

#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_refueling.h>

#include <app/ff_dialogwidgets.h>
#include <dialogs/ff_editrecord.h>
#include <dialogs/vehicles/ff_entrydialog.h>

class FF_App;
class FF_DateEdit;

// Constructor option: the "Another" button of the entry loop.
#define EDITREFUELING_CREATE_ANOTHER 0x04000000u

class FF_EditRefueling : public FF_EntryDialog {
  FXX_DECLARE(FF_EditRefueling)
public:
  enum {
    ID_DATE = FF_Dialog::ID_LAST,
    ID_MILEAGE,
    ID_FUEL_AMOUNT,
    ID_FUEL_PRICE,
    ID_PETROL_STATION,
    ID_FUEL_TYPE,
    ID_MEMO,
    ID_FULLY_FUELED,
    ID_ANOTHER = 71,
    ID_LAST
  };
  static_assert(ID_FULLY_FUELED < ID_ANOTHER, "\"Another\" has the id 71");

  // The fuel-type entries of the combo box: 0 "--select--" (refused), then "unknown" and
  // the engine's fuel types by meaning.
  static constexpr int kFuelTypeEntries = 12;
  // The fuel type an entry stores (-1 for "unknown", for "--select--" and other numbers).
  static int fuelTypeOfEntry(int entry);
  // The entry that shows a stored fuel type, -1 for a number no entry stands for.
  static int entryOfFuelType(int fuelType);

  FF_EditRefueling(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Edits r in place → true after Ok; Cancel leaves it untouched. Without a book: false.
  static bool editRefueling(FF_App *app, FXWindow *owner, const FXString &title, BE_REFUELING *r);
  // Enters refuelings starting from tmpl (the caller's, never changed), storing each
  // accepted one → true when the last pass ended with Ok and was stored.
  static bool editRefuelings(FF_App *app, FXWindow *owner, const FXString &title, const BE_REFUELING *tmpl);

public:
  // toGui: Reads the book's currencies and shows r; values r does not hold leave their field's
  // text → 0, or VELK_ERROR_INTERNAL without a book.
  // checkInput: → 0 or VELK_ERROR_BAD_DATA; unless quiet the user is told why.
  // fromGui: Writes the fields into r → 0 or the code of the first field that cannot be read (r is
  // then unchanged).
  FF_RECORD_DIALOG_IO(BE_REFUELING);

private:
  FF_DIALOG_WIDGET(FF_DateEdit, dateField, getDateField);
  FF_DIALOG_WIDGET(FXTextField, fuelAmountField, getFuelAmountField);
  FF_DIALOG_WIDGET(FXTextField, fuelPriceField, getFuelPriceField);
  FF_DIALOG_WIDGET(FXTextField, mileageField, getMileageField);
  FF_DIALOG_WIDGET(FXCheckButton, fullyFueledButton, getFullyFueledButton);
  FF_DIALOG_WIDGET(FXTextField, petrolStationField, getPetrolStationField);
  FF_DIALOG_WIDGET(FXComboBox, fuelTypeCombo, getFuelTypeCombo);
  FF_DIALOG_WIDGET(FXText, memoField, getMemoField);

  FF_App *app = nullptr;
  be::CommodityListPtr commodities;
};
