#pragma once
// Hand-written functions of BE_Trade: handing trade items to a trade.
#include <engine/lib/book/trade/be_trade.h>

// Makes sure the trade has a trade-item list and, when an item is given, appends it; the
// trade takes over the caller's reference. The item must not sit in another list.
void BE_Trade_AddTmpTradeItem(BE_TRADE *p_trade, BE_TRADEITEM *p_item);
