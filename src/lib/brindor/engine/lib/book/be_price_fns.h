#pragma once
// Hand-written functions of BE_Price: lookups by item and day, the latest price, sorting.
#include <engine/lib/book/be_price.h>

#include <cstdint>

// The first price of the item on that day; NULL for a NULL date or when there is none.
BE_PRICE *BE_Price_List_GetByIdAndDate(const BE_PRICE_LIST *p_list, uint32_t commodityId,
                                       const VELK_DATE *date);
// The item's dated price with the latest day (the first of several on that day), or NULL;
// a NULL list gives NULL.
BE_PRICE *BE_Price_List_GetLatestForId(const BE_PRICE_LIST *p_list, uint32_t commodityId);
// Sorts in place by day: ascending puts undated prices first, descending (0) last. The list's
// own sort function is restored afterwards.
void BE_Price_List_SortByDate(BE_PRICE_LIST *p_list, int ascending);
