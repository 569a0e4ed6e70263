#pragma once
// Hand-written functions of BE_Lot: handing trade items to a lot.
#include <engine/lib/book/trade/be_lot.h>

// Makes sure the lot has a trade-item list and, when an item is given, appends it; the lot
// takes over the caller's reference. The item must not sit in another list.
void BE_Lot_AddTmpTradeItem(BE_LOT *p_lot, BE_TRADEITEM *p_item);
