// Reading the depot of a book into one linked graph, and the depot overview built from it.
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
  std::unordered_map<uint32_t, T *> index;
  for (T *r = first; r; r = next(r)) index.emplace(getId(r), r);
  return index;
}

template <typename T>
T *find(const std::unordered_map<uint32_t, T *> &index, uint32_t id) {
  auto it = index.find(id);
  return it == index.end() ? nullptr : it->second;
}

// The latest dated price of every commodity (the first of several on that day).
std::unordered_map<uint32_t, BE_PRICE *> latestPrices(const BE_PRICE_LIST *prices) {
  std::unordered_map<uint32_t, BE_PRICE *> latest;
  for (BE_PRICE *p = BE_Price_List_First(prices); p; p = BE_Price_List_Next(p)) {
    if (!BE_Price_GetDate(p)) continue;
    auto [it, added] = latest.emplace(BE_Price_GetCommodityId(p), p);
    if (!added && VELK_Date_Compare(BE_Price_GetDate(it->second), BE_Price_GetDate(p)) < 0)
      it->second = p;
  }
  return latest;
}

int readAll(BE_BOOK *book, BE_SHARE_LIST *shares, BE_LOT_LIST *lots, BE_TRADE_LIST *trades,
            BE_TRADEITEM_LIST *items, BE_STORAGE_LIST *depots, BE_COMMODITY_LIST *commodities,
            BE_PRICE_LIST *prices) {
  int rv;
  if ((rv = BE_Book_ReadShareList(book, BE_BOOK_TABLE_TYPE_SHARE, shares)) < 0 ||
      (rv = BE_Book_ReadLotList(book, BE_BOOK_TABLE_TYPE_LOT, lots)) < 0 ||
      (rv = BE_Book_ReadTradeList(book, BE_BOOK_TABLE_TYPE_TRADE, trades)) < 0 ||
      (rv = BE_Book_ReadTradeItemList(book, BE_BOOK_TABLE_TYPE_TRADEITEM, items)) < 0 ||
      (rv = BE_Book_ReadStorageList(book, BE_BOOK_TABLE_TYPE_STORAGE, depots)) < 0 ||
      (rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, commodities)) < 0 ||
      (rv = BE_Book_ReadPriceList(book, BE_BOOK_TABLE_TYPE_SHAREPRICE, prices)) < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "here (%d)", rv);
    return rv;
  }
  return 0;
}

}  // namespace

int BE_TradeUtils_ReadTradeObjects(BE_BOOK *book, BE_SHARE_LIST *shares, BE_TRADE_LIST *trades,
                                   BE_STORAGE_LIST *depots, BE_COMMODITY_LIST *commodities) {
  be::LotListPtr lots(BE_Lot_List_new());
  be::TradeItemListPtr items(BE_TradeItem_List_new());
  be::PriceListPtr prices(BE_Price_List_new());
  int rv = readAll(book, shares, lots.get(), trades, items.get(), depots, commodities, prices.get());
  if (rv < 0) return rv;

  const auto sharesById = indexById(BE_Share_List_First(shares), BE_Share_List_Next, BE_Share_GetId);
  const auto lotsById = indexById(BE_Lot_List_First(lots.get()), BE_Lot_List_Next, BE_Lot_GetId);
  const auto tradesById = indexById(BE_Trade_List_First(trades), BE_Trade_List_Next, BE_Trade_GetId);
  const auto depotsById = indexById(BE_Storage_List_First(depots), BE_Storage_List_Next, BE_Storage_GetId);

  const auto latest = latestPrices(prices.get());
  for (BE_SHARE *s = BE_Share_List_First(shares); s; s = BE_Share_List_Next(s)) {
    if (BE_PRICE *p = find(latest, BE_Share_GetId(s))) {
      BE_Share_SetTmpLatestPriceAmount(s, BE_Price_GetPriceAmount(p));
      BE_Share_SetTmpLatestPriceCommodityId(s, BE_Price_GetPriceCommodityId(p));
    }
  }

  for (BE_LOT *lot = BE_Lot_List_First(lots.get()); lot; lot = BE_Lot_List_Next(lot)) {
    if (BE_Lot_GetStorageId(lot)) BE_Lot_SetTmpStorage(lot, find(depotsById, BE_Lot_GetStorageId(lot)));
  }

  for (BE_TRADEITEM *item = BE_TradeItem_List_First(items.get()); item; item = BE_TradeItem_List_Next(item)) {
    if (BE_TradeItem_GetTradeId(item))
      BE_TradeItem_SetTmpTrade(item, find(tradesById, BE_TradeItem_GetTradeId(item)));
    if (BE_TradeItem_GetLotId(item))
      BE_TradeItem_SetTmpLot(item, find(lotsById, BE_TradeItem_GetLotId(item)));
  }

  // Items go to their trades first, so that each lot receives them grouped by trade.
  while (BE_TRADEITEM *item = BE_TradeItem_List_First(items.get())) {
    BE_TradeItem_List_Del(item);
    if (BE_TRADE *trade = BE_TradeItem_GetTmpTrade(item))
      BE_Trade_AddTmpTradeItem(trade, item);
    else
      BE_TradeItem_free(item);
  }
  for (BE_TRADE *trade = BE_Trade_List_First(trades); trade; trade = BE_Trade_List_Next(trade)) {
    BE_TRADEITEM_LIST *own = BE_Trade_GetTmpTradeItemList(trade);
    if (!own) continue;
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
  return 0;
}

namespace {

using Getter = STV_VALUE *(*)(const BE_SHAREINFO *);
using Setter = void (*)(BE_SHAREINFO *, const STV_VALUE *);

bool allNonZero(std::initializer_list<const STV_VALUE *> values) {
  for (const STV_VALUE *v : values)
    if (!v || STV_Value_IsZero(v)) return false;
  return true;
}

// gain(a, b, n) = (b - a) x n when a, b and n are all present and non-zero.
void setGain(BE_SHAREINFO *node, Getter get, Setter set, const STV_VALUE *a, const STV_VALUE *b,
             const STV_VALUE *n) {
  if (!allNonZero({a, b, n})) return;
  set(node, b);
  STV_VALUE *gain = get(node);
  STV_Value_SubValue(gain, a);
  STV_Value_MultValue(gain, n);
}

// value(p, n) = p x n when both are present and non-zero.
void setValue(BE_SHAREINFO *node, const STV_VALUE *p, const STV_VALUE *n) {
  if (!allNonZero({p, n})) return;
  BE_ShareInfo_SetCurrentValue(node, p);
  STV_Value_MultValue(BE_ShareInfo_GetCurrentValue(node), n);
}

// performance(a, b) = (b - a) / a x 100 when both are present and non-zero.
void setPerformance(BE_SHAREINFO *node, const STV_VALUE *a, const STV_VALUE *b, const STV_VALUE *hundred) {
  if (!allNonZero({a, b})) return;
  BE_ShareInfo_SetPerformance(node, b);
  STV_VALUE *perf = BE_ShareInfo_GetPerformance(node);
  STV_Value_SubValue(perf, a);
  STV_Value_DivValue(perf, a);
  STV_Value_MultValue(perf, hundred);
}

// Prices in commodities a and b can be compared; an unknown commodity (0) is taken to be
// the same as any other.
bool sameCurrency(uint32_t a, uint32_t b) { return a == 0 || b == 0 || a == b; }

// The money figures a total sums up.
void addMoney(BE_SHAREINFO *total, const BE_SHAREINFO *part, bool withCurrentValue) {
  addIfPresent(BE_ShareInfo_GetTotalFeesAmount(total), BE_ShareInfo_GetTotalFeesAmount(part));
  addIfPresent(BE_ShareInfo_GetRealizedGain(total), BE_ShareInfo_GetRealizedGain(part));
  addIfPresent(BE_ShareInfo_GetUnrealizedGain(total), BE_ShareInfo_GetUnrealizedGain(part));
  if (withCurrentValue)
    addIfPresent(BE_ShareInfo_GetCurrentValue(total), BE_ShareInfo_GetCurrentValue(part));
}

// Sums parts into a total without ever adding money of two currencies: the total takes the
// first currency met; a part in another one makes the total mixed, and a mixed total shows
// no money figures and no currency.
class Total {
public:
  Total(BE_SHAREINFO *node, bool withCurrentValue) : node_(node), withCurrentValue_(withCurrentValue) {}

  void add(const BE_SHAREINFO *part, bool partMixed = false) {
    addIfPresent(BE_ShareInfo_GetAmount(node_), BE_ShareInfo_GetAmount(part));
    const char *currency = BE_ShareInfo_GetCurrency(part);
    if (partMixed) mixed_ = true;
    if (currency) {
      const char *own = BE_ShareInfo_GetCurrency(node_);
      if (!own && !mixed_)
        BE_ShareInfo_SetCurrency(node_, currency);
      else if (!own || std::string(own) != currency)
        mixed_ = true;
    }
    if (!mixed_) addMoney(node_, part, withCurrentValue_);
  }

  bool mixed() const { return mixed_; }

  // Clears the money figures of a mixed total.
  void finish() {
    if (!mixed_) return;
    BE_ShareInfo_SetCurrency(node_, nullptr);
    BE_ShareInfo_SetTotalFeesAmount(node_, nullptr);
    BE_ShareInfo_SetRealizedGain(node_, nullptr);
    BE_ShareInfo_SetUnrealizedGain(node_, nullptr);
    BE_ShareInfo_SetCurrentValue(node_, nullptr);
  }

private:
  BE_SHAREINFO *node_;
  bool withCurrentValue_;
  bool mixed_ = false;
};

class OverviewBuilder {
public:
  explicit OverviewBuilder(const BE_COMMODITY_LIST *commodities)
      : commodities_(indexById(BE_Commodity_List_First(commodities), BE_Commodity_List_Next,
                               BE_Commodity_GetId)),
        hundred_(STV_Value_fromDouble(100.0)) {}

  // The node of a share with its lots; mixed tells whether its lots carry several currencies.
  be::ShareInfoPtr shareNode(BE_SHARE *share, bool &mixed) {
    be::ShareInfoPtr node(BE_ShareInfo_new());
    BE_ShareInfo_SetType(node.get(), BE_ShareInfoType_Share);
    BE_ShareInfo_SetId(node.get(), BE_Share_GetId(share));
    BE_ShareInfo_SetName(node.get(), BE_Share_GetName(share));
    BE_ShareInfo_SetIsin(node.get(), BE_Share_GetIsin(share));
    BE_ShareInfo_SetGroupId(node.get(), BE_Share_GetGroupId(share));
    const STV_VALUE *latest = BE_Share_GetTmpLatestPriceAmount(share);
    const uint32_t latestCurrency = BE_Share_GetTmpLatestPriceCommodityId(share);
    BE_ShareInfo_SetPriceAmount(node.get(), latest);

    Total total(node.get(), false);
    if (BE_LOT_LIST *lots = BE_Share_GetTmpLotList(share)) {
      for (BE_LOT *lot = BE_Lot_List_First(lots); lot; lot = BE_Lot_List_Next(lot)) {
        be::ShareInfoPtr lotNode = this->lotNode(lot, latest, latestCurrency);
        if (!lotNode) continue;
        total.add(lotNode.get());
        BE_ShareInfo_Tree2_AddChild(node.get(), lotNode.release());
      }
    }
    total.finish();
    mixed = total.mixed();
    if (!mixed && isCurrency(latestCurrency, BE_ShareInfo_GetCurrency(node.get())))
      setValue(node.get(), latest, BE_ShareInfo_GetAmount(node.get()));
    return node;
  }

private:
  // True unless the commodity is known and its code is not the given currency.
  bool isCurrency(uint32_t commodityId, const char *currency) const {
    const BE_COMMODITY *c = commodityId && currency ? find(commodities_, commodityId) : nullptr;
    const char *code = c ? BE_Commodity_GetCode(c) : nullptr;
    return !code || std::string(code) == currency;
  }

  be::ShareInfoPtr tradeNode(const BE_TRADEITEM *item, const BE_TRADE *trade) {
    be::ShareInfoPtr node(BE_ShareInfo_new());
    BE_ShareInfo_SetType(node.get(), BE_ShareInfoType_Trade);
    BE_ShareInfo_SetId(node.get(), BE_TradeItem_GetId(item));
    BE_ShareInfo_SetDate(node.get(), BE_Trade_GetDate(trade));
    BE_ShareInfo_SetPriceAmount(node.get(), BE_Trade_GetPriceAmount(trade));
    if (uint32_t cid = BE_Trade_GetPriceCommodityId(trade)) {
      if (BE_COMMODITY *c = find(commodities_, cid))
        BE_ShareInfo_SetCurrency(node.get(), BE_Commodity_GetCode(c));
      else
        VELK_LOG_ERROR(BE_LOGDOMAIN, "Currency \"%d\" not found", static_cast<int>(cid));
    }
    return node;
  }

  static const BE_TRADEITEM *buyItem(const BE_TRADEITEM_LIST *items) {
    for (BE_TRADEITEM *i = BE_TradeItem_List_First(items); i; i = BE_TradeItem_List_Next(i)) {
      const BE_TRADE *t = BE_TradeItem_GetTmpTrade(i);
      if (t && BE_Trade_GetType(t) == BE_TradeType_Buy) return i;
    }
    return nullptr;
  }

  // The node of a lot with its buy and sales; NULL for a lot without a buy item. Gains,
  // value and performance compare prices of one currency only.
  be::ShareInfoPtr lotNode(BE_LOT *lot, const STV_VALUE *latest, uint32_t latestCurrency) {
    const BE_TRADEITEM_LIST *items = BE_Lot_GetTmpTradeItemList(lot);
    const BE_TRADEITEM *buy = items ? buyItem(items) : nullptr;
    if (!buy) return be::ShareInfoPtr();
    const BE_TRADE *buyTrade = BE_TradeItem_GetTmpTrade(buy);
    const STV_VALUE *buyPrice = BE_Trade_GetPriceAmount(buyTrade);
    const uint32_t buyCurrency = BE_Trade_GetPriceCommodityId(buyTrade);

    be::ShareInfoPtr node(BE_ShareInfo_new());
    BE_ShareInfo_SetType(node.get(), BE_ShareInfoType_Lot);
    BE_ShareInfo_SetId(node.get(), BE_Lot_GetId(lot));
    BE_ShareInfo_SetPriceAmount(node.get(), buyPrice);
    if (const VELK_DATE *opened = BE_Lot_GetOpeningDate(lot))
      BE_ShareInfo_SetName(node.get(), dayText(opened, "YYYY-MM-DD").c_str());
    if (const BE_STORAGE *depot = BE_Lot_GetTmpStorage(lot))
      BE_ShareInfo_SetDepotName(node.get(), BE_Storage_GetName(depot));
    addIfPresent(BE_ShareInfo_GetTotalFeesAmount(node.get()), BE_Trade_GetFeeAmount(buyTrade));
    addIfPresent(BE_ShareInfo_GetAmount(node.get()), BE_TradeItem_GetAmount(buy));

    be::ShareInfoPtr buyNode = tradeNode(buy, buyTrade);
    BE_ShareInfo_SetAmount(buyNode.get(), BE_Trade_GetAmount(buyTrade));
    BE_ShareInfo_SetTotalFeesAmount(buyNode.get(), BE_Trade_GetFeeAmount(buyTrade));
    BE_ShareInfo_SetCurrency(node.get(), BE_ShareInfo_GetCurrency(buyNode.get()));
    BE_ShareInfo_Tree2_AddChild(node.get(), buyNode.release());

    for (BE_TRADEITEM *i = BE_TradeItem_List_First(items); i; i = BE_TradeItem_List_Next(i)) {
      const BE_TRADE *sale = BE_TradeItem_GetTmpTrade(i);
      if (!sale || BE_Trade_GetType(sale) != BE_TradeType_Sell) continue;
      be::ShareInfoPtr saleNode = tradeNode(i, sale);
      const STV_VALUE *units = BE_TradeItem_GetAmount(i);
      if (units) STV_Value_SubValue(BE_ShareInfo_GetAmount(saleNode.get()), units);  // zero minus units
      if (BE_TradeItem_GetRuntimeFlags(i) & BE_TRADEITEM_RTFLAGS_FIRSTOFTRADE)
        BE_ShareInfo_SetTotalFeesAmount(saleNode.get(), BE_Trade_GetFeeAmount(sale));
      // A sale in another currency than the buy keeps its money to itself.
      const bool sameMoney = sameCurrency(buyCurrency, BE_Trade_GetPriceCommodityId(sale));
      if (sameMoney) {
        setGain(saleNode.get(), BE_ShareInfo_GetRealizedGain, BE_ShareInfo_SetRealizedGain, buyPrice,
                BE_Trade_GetPriceAmount(sale), units);
        setPerformance(saleNode.get(), buyPrice, BE_Trade_GetPriceAmount(sale), hundred_.get());
      }

      if (!BE_ShareInfo_GetCurrency(node.get()))
        BE_ShareInfo_SetCurrency(node.get(), BE_ShareInfo_GetCurrency(saleNode.get()));
      addIfPresent(BE_ShareInfo_GetAmount(node.get()), BE_ShareInfo_GetAmount(saleNode.get()));
      if (sameMoney) {
        addIfPresent(BE_ShareInfo_GetRealizedGain(node.get()), BE_ShareInfo_GetRealizedGain(saleNode.get()));
        addIfPresent(BE_ShareInfo_GetTotalFeesAmount(node.get()),
                     BE_ShareInfo_GetTotalFeesAmount(saleNode.get()));
      }
      BE_ShareInfo_Tree2_AddChild(node.get(), saleNode.release());
    }

    if (sameCurrency(buyCurrency, latestCurrency)) {
      const STV_VALUE *held = BE_ShareInfo_GetAmount(node.get());
      setGain(node.get(), BE_ShareInfo_GetUnrealizedGain, BE_ShareInfo_SetUnrealizedGain, buyPrice, latest, held);
      setValue(node.get(), latest, held);
      setPerformance(node.get(), buyPrice, latest, hundred_.get());
    }
    return node;
  }

  std::unordered_map<uint32_t, BE_COMMODITY *> commodities_;
  ValuePtr hundred_;
};

// One "Total" node per currency, in the order the currencies are first met.
class CurrencyTotals {
public:
  void add(const BE_SHAREINFO *shareNode) {
    const char *currency = BE_ShareInfo_GetCurrency(shareNode);
    if (!currency) return;
    BE_SHAREINFO *node = nullptr;
    for (auto &t : totals_)
      if (BE_ShareInfo_GetCurrency(t.get()) == std::string(currency)) node = t.get();
    if (!node) {
      totals_.emplace_back(BE_ShareInfo_new());
      node = totals_.back().get();
      BE_ShareInfo_SetType(node, BE_ShareInfoType_Share);
      BE_ShareInfo_SetName(node, VELK_I18N_Translate("brindor", "Total"));
      BE_ShareInfo_SetCurrency(node, currency);
    }
    addIfPresent(BE_ShareInfo_GetAmount(node), BE_ShareInfo_GetAmount(shareNode));
    addMoney(node, shareNode, true);
  }
  // Appends the totals below the root.
  void appendTo(BE_SHAREINFO *root) {
    for (auto &t : totals_) BE_ShareInfo_Tree2_AddChild(root, t.release());
    totals_.clear();
  }

private:
  std::vector<be::ShareInfoPtr> totals_;
};

}  // namespace

BE_SHAREINFO *BE_TradeUtils_CollectShareInfo(BE_BOOK *book) {
  be::ShareListPtr shares(BE_Share_List_new());
  be::TradeListPtr trades(BE_Trade_List_new());
  be::StorageListPtr depots(BE_Storage_List_new());
  be::CommodityListPtr commodities(BE_Commodity_List_new());
  int rv = BE_TradeUtils_ReadTradeObjects(book, shares.get(), trades.get(), depots.get(), commodities.get());
  if (rv < 0) return nullptr;
  if (BE_Share_List_GetCount(shares.get()) == 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "No shares in list.");
    return nullptr;
  }

  OverviewBuilder builder(commodities.get());
  be::ShareInfoPtr root(BE_ShareInfo_new());
  BE_ShareInfo_SetType(root.get(), BE_ShareInfoType_Share);
  BE_ShareInfo_SetName(root.get(), VELK_I18N_Translate("brindor", "Total"));
  Total total(root.get(), true);
  CurrencyTotals perCurrency;
  for (BE_SHARE *share = BE_Share_List_First(shares.get()); share; share = BE_Share_List_Next(share)) {
    bool mixed = false;
    be::ShareInfoPtr node = builder.shareNode(share, mixed);
    // The tree holds copies: the share's lots and items go now, and the next nodes reuse
    // their memory instead of growing the heap by the whole tree.
    BE_Share_SetTmpLotList(share, nullptr);
    total.add(node.get(), mixed);
    perCurrency.add(node.get());
    BE_ShareInfo_Tree2_AddChild(root.get(), node.release());
  }
  total.finish();
  if (total.mixed()) perCurrency.appendTo(root.get());
  if (!BE_ShareInfo_Tree2_GetFirstChild(root.get())) return nullptr;
  return root.release();
}
