// Price lookups by item and day and the sort by day.
#include <engine/lib/book/be_price_fns.h>

#include <velkano/date.h>
#include <velkano/init.h>

#include "engine/be_sort_p.h"
#include "engine/lib/book/be_price_p.h"

// Picks prices by commodity and day with plain scans from the head of the list, so among equal
// days the list order decides. Neither lookup needs a sorted list, but sorting can change which of
// several prices of one day is found.
BE_PRICE *BE_Price_List_GetByIdAndDate(const BE_PRICE_LIST *p_list, uint32_t commodityId,
                                       const VELK_DATE *date) {
  VELK_ASSERT(p_list);
  if (!date) return nullptr;
  for (BE_PRICE *price = BE_Price_List_First(p_list); price; price = BE_Price_List_Next(price)) {
    if (price->commodityId == commodityId && price->date && VELK_Date_Compare(date, price->date) == 0)
      return price;
  }
  return nullptr;
}

BE_PRICE *BE_Price_List_GetLatestForId(const BE_PRICE_LIST *p_list, uint32_t commodityId) {
  if (!p_list) return nullptr;
  BE_PRICE *best = nullptr;
  for (BE_PRICE *price = BE_Price_List_First(p_list); price; price = BE_Price_List_Next(price)) {
    // Undated prices drop out before the comparison, so best->date is never null below.
    if (price->commodityId != commodityId || !price->date) continue;
    // Only a strictly later day replaces the choice, so the first of a day wins.
    if (!best || VELK_Date_Compare(best->date, price->date) < 0) best = price;
  }
  return best;
}

namespace {

int compareByDate(const BE_PRICE *a, const BE_PRICE *b, int ascending) {
  // Either date may be null, which is why the comparison goes through compareOptional instead of
  // calling VELK_Date_Compare directly.
  return be_sort::compareOptional(a->date, b->date, ascending, VELK_Date_Compare);
}

}  // namespace

void BE_Price_List_SortByDate(BE_PRICE_LIST *p_list, int ascending) {
  VELK_ASSERT(p_list);
  be_sort::sortWith(p_list, compareByDate, ascending, BE_Price_List_SetSortFn, BE_Price_List_Sort);
}
