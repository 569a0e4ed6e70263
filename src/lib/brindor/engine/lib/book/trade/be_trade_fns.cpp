// Trade items handed to a trade.
#include <engine/lib/book/trade/be_trade_fns.h>

#include <velkano/init.h>

#include "engine/lib/book/trade/be_trade_p.h"

// Collects trade items on a trade, creating the list when it is missing and leaving an existing
// one in use.
void BE_Trade_AddTmpTradeItem(BE_TRADE *p_trade, BE_TRADEITEM *p_item) {
  VELK_ASSERT(p_trade);
  VELK_ASSERT(p_trade->_refCount);
  if (!p_trade->tmpTradeItemList) p_trade->tmpTradeItemList = BE_TradeItem_List_new();
  if (p_item) BE_TradeItem_List_Add(p_item, p_trade->tmpTradeItemList);
}
