// Trade items handed to a lot.
#include <engine/lib/book/trade/be_lot_fns.h>

#include <velkano/init.h>

#include "engine/lib/book/trade/be_lot_p.h"

// Collects trade items on a lot; the list is created on first use, even when no item is given.
void BE_Lot_AddTmpTradeItem(BE_LOT *p_lot, BE_TRADEITEM *p_item) {
  VELK_ASSERT(p_lot);
  VELK_ASSERT(p_lot->_refCount);
  if (!p_lot->tmpTradeItemList) p_lot->tmpTradeItemList = BE_TradeItem_List_new();
  if (p_item) BE_TradeItem_List_Add(p_item, p_lot->tmpTradeItemList);
}
