// Pictures of the vehicles and counters modules and their dialogs, for brindor-shots.
#include <functional>
#include <string>

#include <app/ff_app.h>
#include <dialogs/business/ff_edititem.h>
#include <dialogs/currency/ff_editcurrency.h>
#include <dialogs/vehicles/ff_editcountertype.h>
#include <dialogs/vehicles/ff_editcountervalue.h>
#include <dialogs/vehicles/ff_editrefueling.h>
#include <dialogs/vehicles/ff_editvehicle.h>
#include <editors/ff_amountedit.h>
#include <engine/be_utils.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_conflicts.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_counter_type.h>
#include <engine/lib/book/be_counter_value.h>
#include <engine/lib/book/be_dbconflict.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_refueling.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_vehicle.h>
#include <engine/lib/business/trade/be_trade_import.h>
#include <engine/lib/statements/be_stm_book.h>
#include <modules/business/fm_bus_taskpage.h>
#include <modules/business/fm_businesspage.h>
#include <modules/counters/fm_counters.h>
#include <modules/counters/fm_counterspage.h>
#include <modules/ff_modulemanager.h>
#include <modules/partners/fm_partnerpage.h>
#include <modules/vehicles/fm_vehicles.h>
#include <modules/vehicles/fm_vehiclespage.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/holders.h>

#include "guitest.h"
#include "listview_shots.h"
#include "mainwindow.h"
#include "shots.h"

namespace shots {

namespace {

// The shell module M (its page of class Page) on the fixture book's records: the group tab
// saved as name, the detail tab that open opens saved as detailName (wide: in a wider window),
// then the group tab again → the page, NULL when the module is missing.
template <class M, class Page>
Page *shootShellModule(const std::string &dir, FF_App *app, MainWindow *win, const char *name,
                       const char *detailName, bool wide, const std::function<void(Page *)> &open) {
  // The fixture was written directly to the book, so the views are told before the module is
  // selected.
  app->signalTableChanged(0);
  auto *module = selectModule<M>(win);
  // A missing module gives no pictures, and the null result lets the caller skip its remaining
  // ones.
  if (module == nullptr) return nullptr;
  // The cast is not checked at run time, so the caller must pair M with the page class that module
  // really uses.
  auto *page = static_cast<Page *>(module->getPage());
  save(win, dir, name);
  // The group tab is already saved at this point. The callback opens the detail tab for a record
  // the caller knows, and events are flushed before the second picture.
  open(page);
  guitest::flush();
  if (wide)
    saveWide(win, dir, detailName);
  else
    save(win, dir, detailName);
  page->setCurrentPage(page->getPageAt(0));
  return page;
}

// Two vehicles, one in a group, and three refuelings of the first → the first vehicle.
be::VehiclePtr addVehicleFixture(BE_BOOK *book) {
  // The group is stored first, because the first vehicle needs its id.
  be::GroupPtr group(BE_Group_new());
  BE_Group_SetName(group.get(), "Family");
  BE_Book_AddGroup(book, BE_BOOK_TABLE_TYPE_VEHICLEGROUP, group.get(), 1);
  // Creates and stores one vehicle and returns it, so its id can be used by the refuelings. Model,
  // fuel type, units and purchase date are the same for both vehicles.
  auto vehicle = [&](const char *name, const char *make, const char *plate, uint32_t groupId, const char *capacity) {
    be::VehiclePtr v(BE_Vehicle_new());
    BE_Vehicle_SetName(v.get(), name);
    BE_Vehicle_SetMake(v.get(), make);
    BE_Vehicle_SetModel(v.get(), "Estate");
    BE_Vehicle_SetLicensePlate(v.get(), plate);
    BE_Vehicle_SetGroupId(v.get(), groupId);
    stv::ValuePtr c(STV_Value_fromString(capacity));
    BE_Vehicle_SetFuelCapacity(v.get(), c.get());
    BE_Vehicle_SetFuelCapacityUnits(v.get(), 1);
    BE_Vehicle_SetFuelType(v.get(), 8);
    velk::DatePtr bought(VELK_Date_fromString("20190415"));
    BE_Vehicle_SetBuyDate(v.get(), bought.get());
    if (BE_Book_AddVehicle(book, BE_BOOK_TABLE_TYPE_VEHICLE, v.get(), 1) < 0) failures++;
    return v;
  };
  // The van gets group id 0, meaning no group, and its returned holder is dropped at once, since
  // only the stored record is needed.
  be::VehiclePtr first = vehicle("Family car", "Volta", "B-FC 2019", BE_Group_GetId(group.get()), "55");
  vehicle("Van", "Lastro", "B-VN 77", 0, "80.5");
  be::CommodityListPtr commodities(BE_Commodity_List_new());
  BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, commodities.get());
  // Points into the list, so it is valid only while commodities lives. In a book without
  // commodities it is null and the refuelings get commodity id 0.
  const BE_COMMODITY *currency = BE_Commodity_List_First(commodities.get());
  // The mileage rises from row to row and each refueling is marked as a full tank, so consumption
  // can be worked out: 41910 - 41230 = 680, and 51.75 of fuel over 680 is about 7.6 per hundred.
  // The last row gives nearly the same.
  const struct {
    const char *date, *mileage, *amount, *price, *station;
  } rows[] = {{"20260105", "41230", "48.20", "1.659", "Ring Road"},
              {"20260201", "41910", "51.75", "1.709", "Harbour"},
              {"20260302", "42555", "49.10", "1.689", "Ring Road"}};
  for (const auto &r : rows) {
    be::RefuelingPtr f(BE_Refueling_new());
    // All three rows belong to the first vehicle, so the van stays without refuelings.
    BE_Refueling_SetVehicleId(f.get(), BE_Vehicle_GetId(first.get()));
    velk::DatePtr date(VELK_Date_fromString(r.date));
    BE_Refueling_SetDate(f.get(), date.get());
    stv::ValuePtr mileage(STV_Value_fromString(r.mileage)), amount(STV_Value_fromString(r.amount)),
        price(STV_Value_fromString(r.price));
    BE_Refueling_SetMileage(f.get(), mileage.get());
    BE_Refueling_SetMileageUnits(f.get(), 9);
    BE_Refueling_SetFuelAmount(f.get(), amount.get());
    BE_Refueling_SetFuelAmountUnits(f.get(), 1);
    BE_Refueling_SetFuelPrice(f.get(), price.get());
    BE_Refueling_SetCommodityId(f.get(), currency ? BE_Commodity_GetId(currency) : 0);
    BE_Refueling_SetFuelType(f.get(), 8);
    BE_Refueling_SetFlags(f.get(), BE_REFUELING_FLAGS_FULLYFUELED);
    BE_Refueling_SetPetrolStation(f.get(), r.station);
    if (BE_Book_AddRefueling(book, BE_BOOK_TABLE_TYPE_REFUELING, f.get(), 1) < 0) failures++;
  }
  return first;
}

}  // namespace

// Adds the vehicle records, then saves the module, the two editors and the conflicts of deleting
// the car. The records remain in the book for whatever is shot after it.
void shootVehicles(const std::string &dir, FF_App *app, MainWindow *win) {
  be::VehiclePtr car = addVehicleFixture(win->getBook());
  // The page pointer serves only as a success flag. The callback uses car by reference, which is
  // fine because it runs before the call returns.
  if (!shootShellModule<FM_Vehicles, FM_VehiclesPage>(dir, app, win, "vehicles", "vehicles-refuelings", false,
                                                      [&](FM_VehiclesPage *page) { page->openRefuelingTab(car.get()); }))
    return;
  shootEditor<FF_EditVehicle>(dir, "editvehicle", car.get(), app, win, "Edit Vehicle");
  {
    // The editor gets the first entry of the list as it was read, which need not be the newest
    // refueling. The entry belongs to the list, so the list must live until shootEditor is done.
    be::RefuelingListPtr list(BE_Refueling_List_new());
    BE_Book_ReadRefuelingList(win->getBook(), BE_BOOK_TABLE_TYPE_REFUELING, list.get());
    shootEditor<FF_EditRefueling>(dir, "editrefueling", BE_Refueling_List_First(list.get()), app, win, "Add Refueling",
                                  DECOR_ALL | EDITREFUELING_CREATE_ANOTHER);
  }
  // Deleting the vehicle takes its refuelings along.
  shootConflicts(dir, app, win->getBook(), BE_BOOK_TABLE_TYPE_VEHICLE, BE_Vehicle_GetId(car.get()), "vehicle",
                 "conflicts-vehicle");
}

namespace {

// A power meter with a quarter of monthly readings → the meter.
be::CounterTypePtr addMeterFixture(BE_BOOK *book) {
  // As with the vehicles, the group is stored before its id goes into the meter, and the meter
  // before its id goes into the readings.
  be::GroupPtr group(BE_Group_new());
  BE_Group_SetName(group.get(), "House");
  BE_Book_AddGroup(book, BE_BOOK_TABLE_TYPE_COUNTERTYPEGROUP, group.get(), 1);
  be::CounterTypePtr meter(BE_CounterType_new());
  BE_CounterType_SetName(meter.get(), "Power");
  BE_CounterType_SetDescription(meter.get(), "Main meter in the cellar");
  // One meter counts two values, with X labelled Day and Y labelled Night. The readings below must
  // keep to this order.
  BE_CounterType_SetXLabel(meter.get(), "Day");
  BE_CounterType_SetYLabel(meter.get(), "Night");
  BE_CounterType_SetGroupId(meter.get(), BE_Group_GetId(group.get()));
  if (BE_Book_AddCounterType(book, BE_BOOK_TABLE_TYPE_COUNTERTYPE, meter.get(), 1) < 0) failures++;
  // Readings are running totals, not usage. From the first to the second row the day value grows
  // by 10490 - 10230 = 260 and the night value by 111.5; the rows lie 30 days apart. The half in
  // 4231.5 puts a decimal on show.
  const struct {
    const char *date, *day, *night;
  } rows[] = {{"20260101", "10230", "4120"}, {"20260131", "10490", "4231.5"}, {"20260302", "10745", "4350"}};
  for (const auto &r : rows) {
    be::CounterValuePtr cv(BE_CounterValue_new());
    BE_CounterValue_SetCounterId(cv.get(), BE_CounterType_GetId(meter.get()));
    velk::DatePtr date(VELK_Date_fromString(r.date));
    BE_CounterValue_SetDate(cv.get(), date.get());
    stv::ValuePtr x(STV_Value_fromString(r.day)), y(STV_Value_fromString(r.night));
    BE_CounterValue_SetValueX(cv.get(), x.get());
    BE_CounterValue_SetValueY(cv.get(), y.get());
    if (BE_Book_AddCounterValue(book, BE_BOOK_TABLE_TYPE_COUNTERVALUE, cv.get(), 1) < 0) failures++;
  }
  return meter;
}

}  // namespace

// Follows the same path as the vehicles: records, module, two editors, conflicts. The conflicts
// concern the meter's group instead of the meter itself.
void shootCounters(const std::string &dir, FF_App *app, MainWindow *win) {
  be::CounterTypePtr meter = addMeterFixture(win->getBook());
  // The detail tab with the readings is saved in the wider window here, while the group tab keeps
  // the usual size.
  if (!shootShellModule<FM_Counters, FM_CountersPage>(dir, app, win, "counters", "counters-values", true,
                                                      [&](FM_CountersPage *page) { page->openValueTab(meter.get()); }))
    return;
  shootEditor<FF_EditCounterType>(dir, "editcountertype", meter.get(), app, win, "Edit Counter Type");
  {
    // The list owns the reading shown in the editor, so the block keeps it alive for the call and
    // frees it right after.
    be::CounterValueListPtr list(BE_CounterValue_List_new());
    BE_Book_ReadCounterValueList(win->getBook(), BE_BOOK_TABLE_TYPE_COUNTERVALUE, list.get());
    shootEditor<FF_EditCounterValue>(dir, "editcountervalue", BE_CounterValue_List_First(list.get()), app, win,
                                     "Add Value", DECOR_ALL | EDITCOUNTERVALUE_CREATE_ANOTHER);
  }
  // Deleting the meter's group: its meter moves up or goes with it.
  shootConflicts(dir, app, win->getBook(), BE_BOOK_TABLE_TYPE_COUNTERTYPEGROUP, BE_CounterType_GetGroupId(meter.get()),
                 "counter group", "conflicts-countergroup");
}

}  // namespace shots
