// Reading the depot of a book into one linked graph of records.
#include <engine/lib/business/trade/be_trade_utils.h>

#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include <engine/lib/book/be_price_fns.h>
#include <engine/lib/book/trade/be_lot_fns.h>
#include <engine/lib/book/trade/be_share_fns.h>
#include <engine/lib/book/trade/be_trade_fns.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <velkano/i18n.h>
#include <velkano/logger.h>

#include "engine/be_engine_p.h"
#include "engine/lib/business/trade/be_depot_p.h"

namespace {

using namespace be_trade;

// The first record of a list with each id, so look-ups by id cost no scan.
template <typename T, typename Next, typename GetId>
std::unordered_map<uint32_t, T *> indexById(T *first, Next next, GetId getId) {
  // emplace leaves an entry that is already there alone, which is why the first record of an id
  // wins. The map only points at the records: they may move to another list, but a look-up must
  // not follow the freeing of its record.
  std::unordered_map<uint32_t, T *> index;
  for (T *r = first; r; r = next(r)) index.emplace(getId(r), r);
  return index;
}

template <typename T>
T *find(const std::unordered_map<uint32_t, T *> &index, uint32_t id) {
  // An unknown id gives null, and the callers store or test that null as "no such record".
  auto it = index.find(id);
  return it == index.end() ? nullptr : it->second;
}

// The latest dated price of every commodity (the first of several on that day).
std::unordered_map<uint32_t, BE_PRICE *> latestPrices(const BE_PRICE_LIST *prices) {
  std::unordered_map<uint32_t, BE_PRICE *> latest;
  for (BE_PRICE *p = BE_Price_List_First(prices); p; p = BE_Price_List_Next(p)) {
    // An undated price cannot be ranked by day, so a commodity with only undated prices gets no
    // entry.
    if (!BE_Price_GetDate(p)) continue;
    auto [it, added] = latest.emplace(BE_Price_GetCommodityId(p), p);
    // The strict comparison keeps the earlier record on a tie. With prices of 3 March, 5 March and
    // again 5 March, the second replaces the first and the third changes nothing.
    if (!added && VELK_Date_Compare(BE_Price_GetDate(it->second), BE_Price_GetDate(p)) < 0)
      it->second = p;
  }
  return latest;
}

int readAll(BE_BOOK *book, BE_SHARE_LIST *shares, BE_LOT_LIST *lots, BE_TRADE_LIST *trades,
            BE_TRADEITEM_LIST *items, BE_STORAGE_LIST *depots, BE_COMMODITY_LIST *commodities,
            BE_PRICE_LIST *prices) {
  int rv;
  // The chain stops at the first negative code, so rv holds the code of the read that failed and
  // the later tables are not touched.
  if ((rv = BE_Book_ReadShareList(book, BE_BOOK_TABLE_TYPE_SHARE, shares)) < 0 ||
      (rv = BE_Book_ReadLotList(book, BE_BOOK_TABLE_TYPE_LOT, lots)) < 0 ||
      (rv = BE_Book_ReadTradeList(book, BE_BOOK_TABLE_TYPE_TRADE, trades)) < 0 ||
      (rv = BE_Book_ReadTradeItemList(book, BE_BOOK_TABLE_TYPE_TRADEITEM, items)) < 0 ||
      (rv = BE_Book_ReadStorageList(book, BE_BOOK_TABLE_TYPE_STORAGE, depots)) < 0 ||
      (rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, commodities)) < 0 ||
      (rv = BE_Book_ReadPriceList(book, BE_BOOK_TABLE_TYPE_SHAREPRICE, prices)) < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Could not read the depot records of the book (%d)", rv);
    return rv;
  }
  return 0;
}

}  // namespace

int BE_TradeUtils_ReadTradeObjects(BE_BOOK *book, BE_SHARE_LIST *shares, BE_TRADE_LIST *trades,
                                   BE_STORAGE_LIST *depots, BE_COMMODITY_LIST *commodities) {
  // Lots, items and prices are read into local lists. Lots and items leave theirs below for their
  // new owners; the prices stay and go away with the list on return.
  be::LotListPtr lots(BE_Lot_List_new());
  be::TradeItemListPtr items(BE_TradeItem_List_new());
  be::PriceListPtr prices(BE_Price_List_new());
  int rv = readAll(book, shares, lots.get(), trades, items.get(), depots, commodities, prices.get());
  if (rv < 0) return rv;

  // The four indexes are built while every record is still in the list it was read into, before
  // the loops below empty the lot list.
  const auto sharesById = indexById(BE_Share_List_First(shares), BE_Share_List_Next, BE_Share_GetId);
  const auto lotsById = indexById(BE_Lot_List_First(lots.get()), BE_Lot_List_Next, BE_Lot_GetId);
  const auto tradesById = indexById(BE_Trade_List_First(trades), BE_Trade_List_Next, BE_Trade_GetId);
  const auto depotsById = indexById(BE_Storage_List_First(depots), BE_Storage_List_Next, BE_Storage_GetId);

  const auto latest = latestPrices(prices.get());
  for (BE_SHARE *s = BE_Share_List_First(shares); s; s = BE_Share_List_Next(s)) {
    // A share without a dated price is left as it was read. The others take over the amount and
    // its currency id, not the price record, which does not outlive this call.
    if (BE_PRICE *p = find(latest, BE_Share_GetId(s))) {
      BE_Share_SetTmpLatestPriceAmount(s, BE_Price_GetPriceAmount(p));
      BE_Share_SetTmpLatestPriceCommodityId(s, BE_Price_GetPriceCommodityId(p));
    }
  }

  for (BE_LOT *lot = BE_Lot_List_First(lots.get()); lot; lot = BE_Lot_List_Next(lot)) {
    // A lot whose depot id is zero or unknown is kept, just without a depot.
    if (BE_Lot_GetStorageId(lot)) BE_Lot_SetTmpStorage(lot, find(depotsById, BE_Lot_GetStorageId(lot)));
  }

  for (BE_TRADEITEM *item = BE_TradeItem_List_First(items.get()); item; item = BE_TradeItem_List_Next(item)) {
    // Both links are set before an item moves, because the two moves below choose the new owner by
    // these pointers.
    if (BE_TradeItem_GetTradeId(item))
      BE_TradeItem_SetTmpTrade(item, find(tradesById, BE_TradeItem_GetTradeId(item)));
    if (BE_TradeItem_GetLotId(item))
      BE_TradeItem_SetTmpLot(item, find(lotsById, BE_TradeItem_GetLotId(item)));
  }

  // Items go to their trades first, so that each lot receives them grouped by trade.
  while (BE_TRADEITEM *item = BE_TradeItem_List_First(items.get())) {
    // The loop takes the head each time, so unlinking is what moves it forward. It also frees the
    // item to join the trade's list.
    BE_TradeItem_List_Del(item);
    if (BE_TRADE *trade = BE_TradeItem_GetTmpTrade(item))
      BE_Trade_AddTmpTradeItem(trade, item);
    else
      BE_TradeItem_free(item);
  }
  for (BE_TRADE *trade = BE_Trade_List_First(trades); trade; trade = BE_Trade_List_Next(trade)) {
    BE_TRADEITEM_LIST *own = BE_Trade_GetTmpTradeItemList(trade);
    if (!own) continue;
    // The flag has to be set while the items still stand together under their trade. If a sale has
    // item A from lot 1 and item B from lot 2, A is flagged and B is not, and then each goes to
    // its own lot.
    if (BE_TRADEITEM *first = BE_TradeItem_List_First(own))
      BE_TradeItem_AddRuntimeFlags(first, BE_TRADEITEM_RTFLAGS_FIRSTOFTRADE);
    while (BE_TRADEITEM *item = BE_TradeItem_List_First(own)) {
      BE_TradeItem_List_Del(item);
      if (BE_LOT *lot = BE_TradeItem_GetTmpLot(item))
        BE_Lot_AddTmpTradeItem(lot, item);
      else
        BE_TradeItem_free(item);
    }
  }

  // Lots are handed over last: the item loops above still reach them through lotsById, and a lot
  // without a share is freed here.
  while (BE_LOT *lot = BE_Lot_List_First(lots.get())) {
    BE_Lot_List_Del(lot);
    BE_SHARE *share = BE_Lot_GetCommodityId(lot) ? find(sharesById, BE_Lot_GetCommodityId(lot)) : nullptr;
    if (share) {
      BE_Lot_SetTmpShare(lot, share);
      BE_Share_AddTmpLot(share, lot);
    } else {
      BE_Lot_free(lot);
    }
  }
  // By now the item lists of the trades are empty again; an item is reached through its lot and
  // leads back to its trade.
  return 0;
}
