/*
 * Fills a form from a vehicle and, after Ok, writes the form back into the same record.
 * ffEditRecord runs the dialog, and toGui, checkInput and fromGui are the steps it needs. These
 * agree on what an empty field means: no build year is 0 in the record, and no buy date is a null
 * date. The group travels as an id, which selects a tree item on the way in and is read from the
 * selection on the way out.
 */
#include <dialogs/vehicles/ff_editvehicle.h>

#include <engine/be_utils.h>
#include <engine/lib/book/be_book.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include <app/ff_amounttext.h>
#include <app/ff_app.h>
#include <app/ff_dialogdecimal.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <dialogs/ff_editrecord.h>
#include <dialogs/vehicles/ff_fieldgrid.h>
#include <dialogs/vehicles/ff_valuefield.h>
#include <editors/ff_dateedit.h>
#include <views/ff_grouptree.h>

// There is no message map: the input widgets send their ids to the dialog, but this class handles
// none of them.
FXIMPLEMENT(FF_EditVehicle, FF_Dialog, nullptr, 0)

FF_EditVehicle::FF_EditVehicle(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts)
    : FF_Dialog(owner, title, opts), app(app) {
  keepSettings("FF_EditVehicle", FF_FallbackSize(100));
  FXVerticalFrame *frame = ffDialogFrame(this);
  FXMatrix *grid = ffFieldGrid(frame);
  nameField = ffGridText(grid, FF_N_("BE_Vehicle|Name"), this, ID_NAME);
  makeField = ffGridText(grid, FF_N_("BE_Vehicle|Make"), this, ID_MAKE);
  modelField = ffGridText(grid, FF_N_("BE_Vehicle|Model"), this, ID_MODEL);
  buildYearField = ffGridText(grid, FF_N_("BE_Vehicle|Build Year"), this, ID_BUILD_YEAR);
  baseField = ffGridText(grid, FF_N_("BE_Vehicle|Base"), this, ID_BASE);
  licensePlateField = ffGridText(grid, FF_N_("BE_Vehicle|License Plate"), this, ID_LICENSE_PLATE);
  vinField = ffGridText(grid, FF_N_("BE_Vehicle|Identification Number (VIN)"), this, ID_VIN);
  memoField = ffGridMemo(grid, FF_N_("BE_Vehicle|Memo"), this, ID_MEMO);
  fuelCapacityField = ffGridText(grid, FF_N_("BE_Vehicle|Fuel Capacity"), this, ID_FUEL_CAPACITY);
  buyDateField = ffGridDate(grid, FF_N_("BE_Vehicle|Buy Date"), this, ID_BUY_DATE);
  // Takes its width from the name field, which must therefore exist by now.
  groupTree = ffGroupPicker(frame, FF_N_("Vehicle Group"), this, ID_GROUP_TREE, nameField->getDefaultWidth());
  new FXVerticalFrame(frame, LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  ffOkCancelRow(frame, this);
}

// The 100 pixels are added to the height the base class works out.
FXint FF_EditVehicle::getDefaultHeight() { return FF_Dialog::getDefaultHeight() + 100; }

bool FF_EditVehicle::editVehicle(FF_App *app, FXWindow *owner, const FXString &title, BE_VEHICLE *v) {
  return ffEditRecord<FF_EditVehicle>(app, owner, title, v);
}

int FF_EditVehicle::toGui(const BE_VEHICLE *v) {
  ffShowText(nameField, BE_Vehicle_GetName(v));
  ffShowText(makeField, BE_Vehicle_GetMake(v));
  ffShowText(modelField, BE_Vehicle_GetModel(v));
  ffShowText(baseField, BE_Vehicle_GetBase(v));
  ffShowText(licensePlateField, BE_Vehicle_GetLicensePlate(v));
  ffShowText(vinField, BE_Vehicle_GetIdentificationNumber(v));
  ffShowMemoText(memoField, BE_Vehicle_GetMemo(v));
  // No build year (0) shows as an empty field, and an emptied field stores none.
  buildYearField->setText(BE_Vehicle_GetBuildYear(v) > 0 ? FXStringVal(BE_Vehicle_GetBuildYear(v)) : FXString());
  // A vehicle without a capacity leaves the field's text untouched.
  if (const STV_VALUE *capacity = BE_Vehicle_GetFuelCapacity(v))
    fuelCapacityField->setText(ffFullAmountText(capacity, BE_Utils_UnitsToString(BE_Vehicle_GetFuelCapacityUnits(v))));
  // A stored vehicle without buy date keeps none unless the user types one; a new
  // vehicle starts with today.
  if (const VELK_DATE *date = BE_Vehicle_GetBuyDate(v))
    buyDateField->setDate(date, false);
  else if (BE_Vehicle_GetId(v) != 0)
    buyDateField->setText(FXString::null);
  // Passing the stored group id lets the tree open on the vehicle's group.
  ffFillGroupPicker(app, groupTree, BE_BOOK_TABLE_TYPE_VEHICLEGROUP, BE_Vehicle_GetGroupId(v));
  return 0;
}

int FF_EditVehicle::checkInput(bool quiet) {
  // A number needs its unit word here, unlike in a refueling, because fromGui stores the parsed
  // unit as it is: a bare number would replace the vehicle's unit with none.
  if (!ffCheckValueInput(this, quiet, false, fuelCapacityField, FF_N_("FF_EditVehicle|Bad Fuel Capacity"),
                         FF_UnitRule::Required))
    return VELK_ERROR_BAD_DATA;
  // Only whether the text can be read counts, and the number is dropped. An empty field and "1998"
  // pass, "abc" is refused.
  int year = 0;
  if (const FXString typed = ffSimplifiedText(buildYearField); !typed.empty() && !ffReadWholeNumber(typed, &year))
    return FF_RefuseInput(quiet, this, buildYearField, FF_N_("FF_EditVehicle|The build year must be a number"),
                          VELK_ERROR_BAD_DATA);
  return 0;
}

int FF_EditVehicle::fromGui(BE_VEHICLE *v) {
  FF_ParsedValue capacity;
  // Parsed ahead of the first setter, so that a bad capacity returns with v unchanged.
  if (int rv = ffParseValue(false, ffSimplifiedText(fuelCapacityField), capacity); rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Bad amount");
    return rv;
  }
  ffStoreText(nameField, v, BE_Vehicle_SetName);
  ffStoreText(makeField, v, BE_Vehicle_SetMake);
  ffStoreText(modelField, v, BE_Vehicle_SetModel);
  ffStoreText(baseField, v, BE_Vehicle_SetBase);
  ffStoreText(licensePlateField, v, BE_Vehicle_SetLicensePlate);
  ffStoreText(vinField, v, BE_Vehicle_SetIdentificationNumber);
  ffStoreMemo(memoField, v, BE_Vehicle_GetMemo, BE_Vehicle_SetMemo);
  // Value and unit are written together, so that a new number is not left with an old unit.
  BE_Vehicle_SetFuelCapacity(v, capacity.value.get());
  BE_Vehicle_SetFuelCapacityUnits(v, capacity.units);
  // Stays 0, the mark for no build year, when the field is empty, because the read is then
  // skipped.
  int year = 0;
  if (const FXString typed = ffSimplifiedText(buildYearField); !typed.empty() && !ffReadWholeNumber(typed, &year))
    return VELK_ERROR_BAD_DATA;
  BE_Vehicle_SetBuildYear(v, year);
  // Blank text is tested before the date is parsed, as it means that a stored buy date is to be
  // removed.
  if (ffSimplifiedText(buyDateField).empty()) {
    BE_Vehicle_SetBuyDate(v, nullptr);
  } else {
    VELK_DATE *raw = nullptr;
    if (buyDateField->getDate(&raw)) {
      // The date is this block's to free, which the holder does at its end.
      velk::DatePtr date(raw);
      BE_Vehicle_SetBuyDate(v, date.get());
    }
  }
  BE_Vehicle_SetGroupId(v, ffPickedGroupId(groupTree));
  return 0;
}
