#pragma once
// What the tests over several dialog entries share: a book with the currency EUR and an
// owner window, and records filled so that their editors accept them as they are.
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_refueling.h>
#include <engine/lib/book/be_vehicle.h>
#include <velkano/date.h>
#include <velkano/holders.h>

#include "window_fixture.h"

namespace dialogrecords {

// A book with EUR (eur()) and a shown owner window (owner()).
class DialogEntryTest : public foxtest::OwnerWindowTest<> {
protected:
  DialogEntryTest() : OwnerWindowTest("owner", 300, 200, foxtest::OWNER_WITH_BOOK) {}
  void SetUp() override {
    OwnerWindowTest::SetUp();
    eur_ = addCurrency("EUR");
  }
  uint32_t eur() const { return eur_; }
  FXWindow *owner() const { return window_; }

private:
  uint32_t eur_ = 0;
};

inline velk::DatePtr date(const char *yyyymmdd) { return velk::DatePtr(VELK_Date_fromString(yyyymmdd)); }

// The van "Van" with a tank of 50 litres.
inline be::VehiclePtr van() {
  be::VehiclePtr v(BE_Vehicle_new());
  BE_Vehicle_SetName(v.get(), "Van");
  BE_Vehicle_SetFuelCapacity(v.get(), brindortest::value("50").get());
  BE_Vehicle_SetFuelCapacityUnits(v.get(), 1);
  return v;
}

// A refueling on 2024-03-01 at 12345 of the mileage, at "Ring Road".
inline be::RefuelingPtr refueling() {
  be::RefuelingPtr r(BE_Refueling_new());
  BE_Refueling_SetDate(r.get(), date("20240301").get());
  BE_Refueling_SetMileage(r.get(), brindortest::value("12345").get());
  BE_Refueling_SetFuelType(r.get(), 0);
  BE_Refueling_SetPetrolStation(r.get(), "Ring Road");
  return r;
}

// The job "R-1" of November with one item of 750 in currency.
inline be::JobPtr job(uint32_t currency) {
  be::JobPtr job(BE_Job_new());
  BE_Job_SetCode(job.get(), "R-1");
  BE_Job_SetEnterDate(job.get(), date("20261110").get());
  BE_Job_SetDueDate(job.get(), date("20261124").get());
  BE_Job_SetItems(job.get(), BE_Item_List_new());
  BE_ITEM *item = BE_Item_new();
  BE_Item_SetMemo(item, "Rent");
  BE_Item_SetCommodityId(item, currency);
  BE_Item_SetSellPriceValue(item, brindortest::value("750").get());
  BE_Item_SetBuyPriceValue(item, brindortest::value("750").get());
  BE_Item_List_Add(item, BE_Job_GetItems(job.get()));
  return job;
}

}  // namespace dialogrecords
