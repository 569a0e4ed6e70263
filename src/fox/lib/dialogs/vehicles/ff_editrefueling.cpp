/*
 * Moves a refueling between its record and the form in both directions. toGui must run first,
 * because it loads the currency list with which checkInput and fromGui interpret the price.
 * fromGui parses amount, mileage, price and date into locals and starts writing only once none of
 * them has failed. A single edit goes through these steps on the caller's record, while the entry
 * loop repeats them on copies and stores each one through the function table defined here.
 */
#include <dialogs/vehicles/ff_editrefueling.h>

#include <engine/be_utils.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <widgora/theme.h>

#include <app/ff_amounttext.h>
#include <app/ff_app.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <dialogs/vehicles/ff_entryloop.h>
#include <dialogs/vehicles/ff_fieldgrid.h>
#include <dialogs/vehicles/ff_valuefield.h>
#include <editors/ff_dateedit.h>

namespace {

// Differs from the -1 that already means unknown, so that "--select--" can be told from a real
// choice.
constexpr int kNoChoice = -2;

// One row of the combo box; its position in kFuelTypes is also the item index in the widget.
struct FuelTypeEntry {
  const char *key;
  int fuelType;  // the engine's BE_Vehicle_FuelType; -1 unknown
};

// By meaning: each entry stores the engine's code of the fuel its text names.
const FuelTypeEntry kFuelTypes[] = {
    {FF_N_("FF_EditRefueling|--select--"), kNoChoice},
    {FF_N_("FF_EditRefueling|unknown"), -1},
    {FF_N_("FF_EditRefueling|Regular (87 octane)"), 0},
    {FF_N_("FF_EditRefueling|Regular (88 octane)"), 1},
    {FF_N_("FF_EditRefueling|Regular (89 octane)"), 2},
    {FF_N_("FF_EditRefueling|Regular (90 octane)"), 3},
    {FF_N_("FF_EditRefueling|Regular (91 octane)"), 4},
    {FF_N_("FF_EditRefueling|Super (95 octane)"), 5},
    {FF_N_("FF_EditRefueling|Super E10 (95 octane, 10% ethanol)"), 6},
    {FF_N_("FF_EditRefueling|Diesel"), 8},
    {FF_N_("FF_EditRefueling|Gas"), 9},
    {FF_N_("FF_EditRefueling|other"), 7},
};
// The count in the header bounds both lookups and sets the number of visible rows, so a row added
// to the table must raise it too.
static_assert(sizeof(kFuelTypes) / sizeof(kFuelTypes[0]) == FF_EditRefueling::kFuelTypeEntries);

// What the fields read into before any of them is written into the refueling.
struct ReadFields {
  FF_ParsedValue amount;
  FF_ParsedValue mileage;
  // Held by an owner, so that a price already parsed is released when the date then cannot be
  // read.
  stv::ValuePtr price;
  // Not freed here; it stays null when the price field is empty.
  BE_COMMODITY *currency = nullptr;
  velk::DatePtr date;
};

// The fuel amount, price and mileage of the next refueling are absent, so that their fields
// keep the texts just typed.
void clearValues(BE_REFUELING *r) {
  // toGui sets these three fields only when the record has a value for them. Units and currency id
  // are not reset here, so a bare number in the next entry can fall back on them.
  BE_Refueling_SetFuelAmount(r, nullptr);
  BE_Refueling_SetFuelPrice(r, nullptr);
  BE_Refueling_SetMileage(r, nullptr);
}

// The order is that of the members of FF_EntryRecord. The two id setters have the same signature,
// so swapping them would go unnoticed by the compiler.
const FF_EntryRecord<BE_REFUELING> kRefuelingEntry = {BE_Refueling_dup,
                                                      BE_Book_AddRefueling,
                                                      BE_Refueling_SetId,
                                                      BE_Refueling_SetDbId,
                                                      clearValues,
                                                      FF_N_("Unable to add refueling (%d)"),
                                                      BE_BOOK_TABLE_TYPE_REFUELING};

}  // namespace

FF_ENTRYDIALOG_IMPLEMENT(FF_EditRefueling)

int FF_EditRefueling::fuelTypeOfEntry(int entry) {
  // Entry 9 (Diesel) gives 8 and entry 11 (other) gives 7, while 0, -1 and 12 all give -1.
  if (entry < 0 || entry >= kFuelTypeEntries || kFuelTypes[entry].fuelType == kNoChoice) return -1;
  return kFuelTypes[entry].fuelType;
}

// Searches the rows, since the codes do not follow their order: 7 is found in row 11, 8 in row 9
// and -1 in row 1. A code without a row, such as 10, makes toGui leave the selection as it is.
int FF_EditRefueling::entryOfFuelType(int fuelType) {
  for (int i = 0; i < kFuelTypeEntries; i++)
    if (kFuelTypes[i].fuelType == fuelType) return i;
  return -1;
}

// The option bit is meant for this constructor alone and is removed before the base class sees it;
// opts still has it when the button row is built.
FF_EditRefueling::FF_EditRefueling(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts)
    : FF_EntryDialog(owner, title, opts & ~EDITREFUELING_CREATE_ANOTHER), app(app) {
  keepSettings("FF_EditRefueling", FF_FallbackSize(100));
  FXVerticalFrame *frame = ffDialogFrame(this);
  FXMatrix *grid = ffFieldGrid(frame);
  dateField = ffGridDate(grid, FF_N_("BE_Refueling|Date"), this, ID_DATE);
  mileageField = ffGridText(grid, FF_N_("BE_Refueling|Mileage"), this, ID_MILEAGE);
  fuelAmountField = ffGridText(grid, FF_N_("BE_Refueling|Fuel Amount"), this, ID_FUEL_AMOUNT);
  fuelPriceField = ffGridText(grid, FF_N_("BE_Refueling|Fuel Price"), this, ID_FUEL_PRICE);
  petrolStationField = ffGridText(grid, FF_N_("BE_Refueling|Petrol Station"), this, ID_PETROL_STATION);
  new FXLabel(grid, FF_Tr("BE_Refueling|Fuel Type"), nullptr, LABEL_NORMAL);
  // The static style keeps the user from typing a text that no row stands for.
  fuelTypeCombo =
      new ThemeComboBox(grid, 40, this, ID_FUEL_TYPE,
                        FXuint(COMBOBOX_STATIC) | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
  // Appended in table order, which is what makes the item index valid in kFuelTypes; sorting the
  // box would break both lookups.
  for (const FuelTypeEntry &e : kFuelTypes) fuelTypeCombo->appendItem(FF_Tr(e.key));
  fuelTypeCombo->setNumVisible(kFuelTypeEntries);
  memoField = ffGridMemo(grid, FF_N_("BE_Refueling|Memo"), this, ID_MEMO);
  fullyFueledButton = new FXCheckButton(frame, FF_Tr("BE_Refueling|Fully Fueled"), this, ID_FULLY_FUELED);
  // An empty stretching frame takes the spare height and keeps the buttons at the bottom.
  new FXVerticalFrame(frame, LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  FF_ButtonRow buttons = ffButtonRow(frame, this);
  if (opts & EDITREFUELING_CREATE_ANOTHER) addAnotherButton(buttons.row, FF_N_("FF_EditRefueling|Another"), ID_ANOTHER);
}

int FF_EditRefueling::toGui(const BE_REFUELING *r) {
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (book == nullptr) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Internal error: No book??");
    return VELK_ERROR_INTERNAL;
  }
  // Read again for each entry shown. A failed read is only logged, and the form is still filled.
  be::CommodityListPtr list(BE_Commodity_List_new());
  if (int rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, list.get()); rv < 0)
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the currencies (%d)", rv);
  // Must be in place before the price is shown below, since its text is made with this list.
  commodities = std::move(list);
  ffShowText(petrolStationField, BE_Refueling_GetPetrolStation(r));
  ffShowMemoText(memoField, BE_Refueling_GetMemo(r));
  if (const STV_VALUE *amount = BE_Refueling_GetFuelAmount(r))
    fuelAmountField->setText(ffFullAmountText(amount, BE_Utils_UnitsToString(BE_Refueling_GetFuelAmountUnits(r))));
  if (const STV_VALUE *price = BE_Refueling_GetFuelPrice(r))
    fuelPriceField->setText(ffFullAmountText(price, BE_Refueling_GetCommodityId(r), commodities.get()));
  if (const STV_VALUE *mileage = BE_Refueling_GetMileage(r))
    mileageField->setText(ffFullAmountText(mileage, BE_Utils_UnitsToString(BE_Refueling_GetMileageUnits(r))));
  if (const VELK_DATE *date = BE_Refueling_GetDate(r)) dateField->setDate(date, false);
  if (const int entry = entryOfFuelType(BE_Refueling_GetFuelType(r)); entry >= 0) fuelTypeCombo->setCurrentItem(entry);
  fullyFueledButton->setCheck((BE_Refueling_GetFlags(r) & BE_REFUELING_FLAGS_FULLYFUELED) != 0);
  return 0;
}

// The checks stop at the first failure, so the user gets one message at a time. The mileage is the
// one value passed as required; amount and price may be empty.
int FF_EditRefueling::checkInput(bool quiet) {
  const bool good = ffCheckValueInput(this, quiet, false, fuelAmountField, FF_N_("FF_EditRefueling|Bad Fuel Amount"),
                                      FF_UnitRule::KnownOrNone) &&
                    ffCheckAmountInput(this, quiet, false, fuelPriceField, FF_N_("FF_EditRefueling|Bad Fuel Price"),
                                       commodities.get()) &&
                    ffCheckValueInput(this, quiet, true, mileageField, FF_N_("FF_EditRefueling|Bad Mileage"),
                                      FF_UnitRule::KnownOrNone);
  if (!good) return VELK_ERROR_BAD_DATA;
  // Row 0 would be stored as -1, the same as "unknown", so it is refused here while the two can
  // still be told apart.
  if (fuelTypeCombo->getCurrentItem() == 0) {
    if (!quiet) FF_ShowInputError(this, fuelTypeCombo, FF_N_("Please select the fuel type"));
    return VELK_ERROR_BAD_DATA;
  }
  return ffCheckDateInput(this, quiet, dateField) ? 0 : VELK_ERROR_BAD_DATA;
}

int FF_EditRefueling::fromGui(BE_REFUELING *r) {
  ReadFields in;
  int rv = ffParseValue(false, ffSimplifiedText(fuelAmountField), in.amount);
  // Parsed only if the amount was good, so that rv keeps the code of the first field that failed.
  if (rv == 0) rv = ffParseValue(true, ffSimplifiedText(mileageField), in.mileage);
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Bad amount");
    return rv;
  }
  const FXString priceText = ffSimplifiedText(fuelPriceField);
  if (!priceText.empty()) {
    if (rv = ffParseAmount(priceText, commodities.get(), in.price, &in.currency); rv < 0) return rv;
  }
  VELK_DATE *rawDate = nullptr;
  if (!dateField->getDate(&rawDate)) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Bad date");
    return VELK_ERROR_BAD_DATA;
  }
  // From here the holder owns the date and frees it on return.
  in.date.reset(rawDate);

  // Nothing below returns early, so a new field whose text can be bad has to be parsed above this
  // point.
  ffStoreText(petrolStationField, r, BE_Refueling_SetPetrolStation);
  ffStoreMemo(memoField, r, BE_Refueling_GetMemo, BE_Refueling_SetMemo);
  // A number typed without a unit word is in the unit the field showed.
  BE_Refueling_SetFuelAmount(r, in.amount.value.get());
  // Units of 0 mean that no unit word was typed; writing them would wipe out the record's unit.
  if (in.amount.units != 0) BE_Refueling_SetFuelAmountUnits(r, in.amount.units);
  if (in.price) {
    BE_Refueling_SetFuelPrice(r, in.price.get());
    // With no currency from the parser, the record keeps its commodity id.
    if (in.currency) BE_Refueling_SetCommodityId(r, BE_Commodity_GetId(in.currency));
  }
  BE_Refueling_SetMileage(r, in.mileage.value.get());
  if (in.mileage.units != 0) BE_Refueling_SetMileageUnits(r, in.mileage.units);
  BE_Refueling_SetDate(r, in.date.get());
  BE_Refueling_SetFuelType(r, fuelTypeOfEntry(fuelTypeCombo->getCurrentItem()));
  // Adds or removes this one flag, so that other flags in the record survive.
  if (fullyFueledButton->getCheck())
    BE_Refueling_AddFlags(r, BE_REFUELING_FLAGS_FULLYFUELED);
  else
    BE_Refueling_SubFlags(r, BE_REFUELING_FLAGS_FULLYFUELED);
  return 0;
}

// The first step only reads r and the second writes it after Ok. A negative code from toGui, as
// without a book, ends the call with false.
bool FF_EditRefueling::editRefueling(FF_App *app, FXWindow *owner, const FXString &title, BE_REFUELING *r) {
  FF_EditRefueling dialog(app, ffDialogOwner(owner), title);
  return ffRunDialog(
      dialog,
      [&] {
        dialog.dateField->setFocus();
        return dialog.toGui(r);
      },
      [&] { return dialog.fromGui(r); });
}

// The shared template does the looping; this call supplies the record's functions and the option
// that makes the constructor build the "Another" button.
bool FF_EditRefueling::editRefuelings(FF_App *app, FXWindow *owner, const FXString &title, const BE_REFUELING *tmpl) {
  return ffEnterRecords<FF_EditRefueling, be::RefuelingPtr>(app, owner, title, EDITREFUELING_CREATE_ANOTHER, tmpl,
                                                            kRefuelingEntry);
}
