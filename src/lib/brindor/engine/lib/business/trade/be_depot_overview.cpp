// The depot overview. It reads only the fields it shows, straight from the stored objects,
// into compact tables (figures stay texts until a node needs them), links lots, trades and
// items by index, and then builds the tree: no record is made per lot, trade or item.
#include <engine/lib/business/trade/be_trade_utils.h>

#include <string>
#include <unordered_map>
#include <vector>

#include <engine/lib/book/be_price.h>
#include <engine/lib/book/trade/be_lot.h>
#include <engine/lib/book/trade/be_trade_item.h>
#include <strovia/column.h>
#include <strovia/db.h>
#include <strovia/holders.h>
#include <strovia/object.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/i18n.h>
#include <velkano/logger.h>

#include "engine/be_engine_p.h"
#include "engine/lib/book/be_book_split_facts_p.h"
#include "engine/lib/business/trade/be_depot_p.h"
#include "recgen_forms.h"

namespace {

using namespace be_trade;

constexpr uint32_t kDepotOverviewNone = be_book_detail::DayCache::kNoDay;  // also "no day"

// The texts of the read figures in one block; a figure is its offset, kDepotOverviewNone when the field
// holds none. A text that is no number reads as no figure, as in the records.
class Figures {
public:
  int add(const STV_OBJECT *object, int column, uint32_t *figure) {
    const char *text = nullptr;
    int rv = STV_Object_GetFieldString(object, column, &text);
    if (rv < 0) return rv;
    *figure = kDepotOverviewNone;
    if (text) {
      *figure = static_cast<uint32_t>(texts_.size());
      texts_.append(text).push_back('\0');
    }
    return 0;
  }
  const char *text(uint32_t figure) const { return texts_.c_str() + figure; }

  // Reads the figure into value → value, or NULL for none. A stored text that is no number
  // is noted: the depot cannot be read then, and showing the figure as missing would hide it.
  const STV_VALUE *read(uint32_t figure, STV_VALUE *value) {
    if (figure == kDepotOverviewNone) return nullptr;
    if (STV_Value_SetFromString(value, text(figure)) == 0) return value;
    if (!unreadable_) VELK_LOG_ERROR(BE_LOGDOMAIN, "Stored figure \"%s\" of the depot is no number", text(figure));
    unreadable_ = true;
    return nullptr;
  }
  bool unreadable() const { return unreadable_; }

private:
  std::string texts_;
  bool unreadable_ = false;
};

// One reusable value a figure is read into for a node.
class Scratch {
public:
  // The figure's value (valid until the next read), NULL for none.
  const STV_VALUE *read(Figures &figures, uint32_t figure) { return figures.read(figure, value_.get()); }

private:
  ValuePtr value_{STV_Value_new()};
};

// The read days, each made once (kDepotOverviewNone when the field holds none), with their names.
class Days {
public:
  // VELK_ERROR_BAD_DATA for a text that is no day, as the record reader.
  int add(const STV_OBJECT *object, int column, uint32_t *day) {
    const char *text = nullptr;
    *day = kDepotOverviewNone;
    if (STV_Object_GetFieldString(object, column, &text) < 0) return 0;
    return cache_.add(text, day);
  }
  const VELK_DATE *date(uint32_t day) const { return cache_.date(day); }
  // The day as "YYYY-MM-DD".
  const std::string &name(uint32_t day) {
    if (names_.size() < cache_.count()) names_.resize(cache_.count());
    if (names_[day].empty()) names_[day] = dayText(cache_.date(day), "YYYY-MM-DD");
    return names_[day];
  }

private:
  be_book_detail::DayCache cache_;
  std::vector<std::string> names_;
};

struct LotFacts {
  uint32_t id, shareId, storageId, openingDay;
  uint32_t firstItem = 0, itemCount = 0;  // its items in Depot::lotItems
};

struct TradeFacts {
  uint32_t id;
  int32_t type;
  uint32_t day, amount, price, priceCommodityId, fee;
};

struct ItemFacts {
  uint32_t id, trade, lot, amount;  // trade and lot: indexes, kNone when not read
  bool firstOfTrade;
};

// What the overview needs of the depot tables, linked by index.
struct Depot {
  be::ShareListPtr shares{BE_Share_List_new()};
  be::StorageListPtr depots{BE_Storage_List_new()};
  be::CommodityListPtr commodities{BE_Commodity_List_new()};
  std::vector<LotFacts> lots;
  std::vector<TradeFacts> trades;
  std::vector<ItemFacts> items;
  std::vector<uint32_t> lotItems;  // per lot, its items grouped by trade in trade order
  Figures figures;
  Days days;
  // The latest dated price of each share: its figure (kNone for none), day and commodity.
  struct Latest {
    uint32_t figure, day, commodityId;
  };
  std::unordered_map<uint32_t, Latest> latest;
};

// Calls add(object) for each object of the table.
template <typename Add>
int readTable(BE_BOOK *book, int tableType, Add add) {
  return be_book_detail::forEachQueryObject(book, tableType, 0, nullptr, add);
}

// Index of the first entry of each id.
template <typename T>
std::unordered_map<uint32_t, uint32_t> positionsById(const std::vector<T> &entries) {
  std::unordered_map<uint32_t, uint32_t> positions;
  positions.reserve(entries.size());
  for (uint32_t i = 0; i < entries.size(); i++) positions.emplace(entries[i].id, i);
  return positions;
}

int readLots(BE_BOOK *book, Depot &depot) {
  static const int cId = be_book_detail::columnIndexOf(BE_Lot_CreateColumnList(), "id");
  static const int cCommodity = be_book_detail::columnIndexOf(BE_Lot_CreateColumnList(), "commodityId");
  static const int cStorage = be_book_detail::columnIndexOf(BE_Lot_CreateColumnList(), "storageId");
  static const int cOpened = be_book_detail::columnIndexOf(BE_Lot_CreateColumnList(), "openingDate");
  return readTable(book, BE_BOOK_TABLE_TYPE_LOT, [&](STV_OBJECT *object) {
    LotFacts lot{};
    int rv;
    if ((rv = RecGen_ObjReadInt(object, cId, &lot.id)) < 0 ||
        (rv = RecGen_ObjReadInt(object, cCommodity, &lot.shareId)) < 0 ||
        (rv = RecGen_ObjReadInt(object, cStorage, &lot.storageId)) < 0 ||
        (rv = depot.days.add(object, cOpened, &lot.openingDay)) < 0)
      return rv;
    depot.lots.push_back(lot);
    return 0;
  });
}

int readTrades(BE_BOOK *book, Depot &depot) {
  static const int cId = be_book_detail::columnIndexOf(BE_Trade_CreateColumnList(), "id");
  static const int cType = be_book_detail::columnIndexOf(BE_Trade_CreateColumnList(), "type");
  static const int cDate = be_book_detail::columnIndexOf(BE_Trade_CreateColumnList(), "date");
  static const int cAmount = be_book_detail::columnIndexOf(BE_Trade_CreateColumnList(), "amount");
  static const int cPrice = be_book_detail::columnIndexOf(BE_Trade_CreateColumnList(), "priceAmount");
  static const int cPriceCommodity = be_book_detail::columnIndexOf(BE_Trade_CreateColumnList(), "priceCommodityId");
  static const int cFee = be_book_detail::columnIndexOf(BE_Trade_CreateColumnList(), "feeAmount");
  return readTable(book, BE_BOOK_TABLE_TYPE_TRADE, [&](STV_OBJECT *object) {
    TradeFacts trade{};
    int rv;
    if ((rv = RecGen_ObjReadInt(object, cId, &trade.id)) < 0 ||
        (rv = RecGen_ObjReadInt32(object, cType, &trade.type)) < 0 ||
        (rv = depot.days.add(object, cDate, &trade.day)) < 0 ||
        (rv = depot.figures.add(object, cAmount, &trade.amount)) < 0 ||
        (rv = depot.figures.add(object, cPrice, &trade.price)) < 0 ||
        (rv = RecGen_ObjReadInt(object, cPriceCommodity, &trade.priceCommodityId)) < 0 ||
        (rv = depot.figures.add(object, cFee, &trade.fee)) < 0)
      return rv;
    depot.trades.push_back(trade);
    return 0;
  });
}

int readItems(BE_BOOK *book, Depot &depot) {
  static const int cId = be_book_detail::columnIndexOf(BE_TradeItem_CreateColumnList(), "id");
  static const int cTrade = be_book_detail::columnIndexOf(BE_TradeItem_CreateColumnList(), "tradeId");
  static const int cLot = be_book_detail::columnIndexOf(BE_TradeItem_CreateColumnList(), "lotId");
  static const int cAmount = be_book_detail::columnIndexOf(BE_TradeItem_CreateColumnList(), "amount");
  const auto tradeAt = positionsById(depot.trades);
  const auto lotAt = positionsById(depot.lots);
  auto position = [](const std::unordered_map<uint32_t, uint32_t> &at, uint32_t id) {
    auto it = id ? at.find(id) : at.end();
    return it == at.end() ? kDepotOverviewNone : it->second;
  };
  return readTable(book, BE_BOOK_TABLE_TYPE_TRADEITEM, [&](STV_OBJECT *object) {
    uint32_t tradeId = 0, lotId = 0;
    ItemFacts item{};
    int rv;
    if ((rv = RecGen_ObjReadInt(object, cId, &item.id)) < 0 ||
        (rv = RecGen_ObjReadInt(object, cTrade, &tradeId)) < 0 ||
        (rv = RecGen_ObjReadInt(object, cLot, &lotId)) < 0 ||
        (rv = depot.figures.add(object, cAmount, &item.amount)) < 0)
      return rv;
    item.trade = position(tradeAt, tradeId);
    item.lot = position(lotAt, lotId);
    depot.items.push_back(item);
    return 0;
  });
}

// Keeps the latest dated price of each share (the first of several on that day).
int readPrices(BE_BOOK *book, Depot &depot) {
  static const int cCommodity = be_book_detail::columnIndexOf(BE_Price_CreateColumnList(), "commodityId");
  static const int cDate = be_book_detail::columnIndexOf(BE_Price_CreateColumnList(), "date");
  static const int cPrice = be_book_detail::columnIndexOf(BE_Price_CreateColumnList(), "priceAmount");
  static const int cPriceCommodity = be_book_detail::columnIndexOf(BE_Price_CreateColumnList(), "priceCommodityId");
  return readTable(book, BE_BOOK_TABLE_TYPE_SHAREPRICE, [&](STV_OBJECT *object) {
    uint32_t commodityId = 0, day = kDepotOverviewNone;
    int rv;
    if ((rv = RecGen_ObjReadInt(object, cCommodity, &commodityId)) < 0 ||
        (rv = depot.days.add(object, cDate, &day)) < 0)
      return rv;
    if (day == kDepotOverviewNone) return 0;
    auto [it, added] = depot.latest.try_emplace(commodityId, Depot::Latest{kDepotOverviewNone, day, 0});
    if (!added && VELK_Date_Compare(depot.days.date(it->second.day), depot.days.date(day)) >= 0) return 0;
    it->second.day = day;
    if ((rv = RecGen_ObjReadInt(object, cPriceCommodity, &it->second.commodityId)) < 0) return rv;
    return depot.figures.add(object, cPrice, &it->second.figure);
  });
}

// Each lot's items, grouped by trade in trade order (items in book order within a trade);
// the first item of each trade is marked. Items of no read trade or lot are left out.
void linkItems(Depot &depot) {
  std::vector<uint32_t> tradeStart(depot.trades.size() + 1, 0);
  for (const ItemFacts &item : depot.items)
    if (item.trade != kDepotOverviewNone) tradeStart[item.trade + 1]++;
  for (size_t t = 0; t < depot.trades.size(); t++) tradeStart[t + 1] += tradeStart[t];
  std::vector<uint32_t> byTrade(tradeStart.back());
  std::vector<uint32_t> fill(tradeStart.begin(), tradeStart.end() - 1);
  for (uint32_t i = 0; i < depot.items.size(); i++) {
    ItemFacts &item = depot.items[i];
    if (item.trade == kDepotOverviewNone) continue;
    item.firstOfTrade = fill[item.trade] == tradeStart[item.trade];
    byTrade[fill[item.trade]++] = i;
  }

  for (uint32_t i : byTrade)
    if (depot.items[i].lot != kDepotOverviewNone) depot.lots[depot.items[i].lot].itemCount++;
  uint32_t start = 0;
  for (LotFacts &lot : depot.lots) {
    lot.firstItem = start;
    start += lot.itemCount;
    lot.itemCount = 0;
  }
  depot.lotItems.resize(start);
  for (uint32_t i : byTrade) {
    if (depot.items[i].lot == kDepotOverviewNone) continue;
    LotFacts &lot = depot.lots[depot.items[i].lot];
    depot.lotItems[lot.firstItem + lot.itemCount++] = i;
  }
}

int readDepot(BE_BOOK *book, Depot &depot) {
  int rv;
  if ((rv = BE_Book_ReadShareList(book, BE_BOOK_TABLE_TYPE_SHARE, depot.shares.get())) < 0 ||
      (rv = readLots(book, depot)) < 0 || (rv = readTrades(book, depot)) < 0 || (rv = readItems(book, depot)) < 0 ||
      (rv = BE_Book_ReadStorageList(book, BE_BOOK_TABLE_TYPE_STORAGE, depot.depots.get())) < 0 ||
      (rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, depot.commodities.get())) < 0 ||
      (rv = readPrices(book, depot)) < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Could not read the depot records of the book (%d)", rv);
    return rv;
  }
  linkItems(depot);
  return 0;
}

// Reads the whole depot within one read state of the book.
int readDepotOnce(BE_BOOK *book, Depot &depot) {
  STV_DB *db = BE_Book_GetDataBase(book);
  const bool held = db && STV_DB_BeginRead(db) == 0;
  const int rv = readDepot(book, depot);
  if (held) STV_DB_EndRead(db);
  return rv;
}

using Getter = STV_VALUE *(*)(const BE_SHAREINFO *);
using Setter = void (*)(BE_SHAREINFO *, const STV_VALUE *);

// A figure that cannot be computed is unknown (absent), never zero.
void setUnknown(BE_SHAREINFO *node, std::initializer_list<Setter> setters) {
  for (Setter set : setters) set(node, nullptr);
}

// gain(a, b, n) = (b - a) x n; zero is a figure like any other. Unknown when one is missing.
void setGain(BE_SHAREINFO *node, Getter get, Setter set, const STV_VALUE *a, const STV_VALUE *b,
             const STV_VALUE *n) {
  if (!a || !b || !n) return setUnknown(node, {set});
  set(node, b);
  STV_VALUE *gain = get(node);
  STV_Value_SubValue(gain, a);
  STV_Value_MultValue(gain, n);
}

// value(p, n) = p x n; unknown when one is missing.
void setValue(BE_SHAREINFO *node, const STV_VALUE *p, const STV_VALUE *n) {
  if (!p || !n) return setUnknown(node, {BE_ShareInfo_SetCurrentValue});
  BE_ShareInfo_SetCurrentValue(node, p);
  STV_Value_MultValue(BE_ShareInfo_GetCurrentValue(node), n);
}

// performance(a, b) = (b - a) / a x 100; unknown when one is missing or a is zero (a
// percentage of nothing).
void setPerformance(BE_SHAREINFO *node, const STV_VALUE *a, const STV_VALUE *b, const STV_VALUE *hundred) {
  if (!a || !b || STV_Value_IsZero(a)) return setUnknown(node, {BE_ShareInfo_SetPerformance});
  BE_ShareInfo_SetPerformance(node, b);
  STV_VALUE *perf = BE_ShareInfo_GetPerformance(node);
  STV_Value_SubValue(perf, a);
  STV_Value_DivValue(perf, a);
  STV_Value_MultValue(perf, hundred);
}

// Adds a part's figure to the total's. A figure the part does not know (absent) makes the
// total's unknown as well: a sum without it would be wrong, not smaller.
void addKnown(BE_SHAREINFO *total, const BE_SHAREINFO *part, Getter get, Setter set) {
  STV_VALUE *sum = get(total);
  if (!sum) return;
  if (const STV_VALUE *v = get(part))
    STV_Value_AddValue(sum, v);
  else
    set(total, nullptr);
}

// The money figures a total sums up.
void addMoney(BE_SHAREINFO *total, const BE_SHAREINFO *part, bool withCurrentValue) {
  addIfPresent(BE_ShareInfo_GetTotalFeesAmount(total), BE_ShareInfo_GetTotalFeesAmount(part));
  addKnown(total, part, BE_ShareInfo_GetRealizedGain, BE_ShareInfo_SetRealizedGain);
  addKnown(total, part, BE_ShareInfo_GetUnrealizedGain, BE_ShareInfo_SetUnrealizedGain);
  if (withCurrentValue)
    addKnown(total, part, BE_ShareInfo_GetCurrentValue, BE_ShareInfo_SetCurrentValue);
}

// Money in currencies a and b (codes, nullptr for one the book does not know) can be set
// against each other only when both are the same known currency: two currencies the book
// does not know cannot be told apart.
bool sameMoney(const char *a, const char *b) { return a && b && std::string(a) == b; }

// Sums parts into a total without ever adding money of two currencies: the total takes the
// first currency met; a part in another one, or money of a currency the book does not know
// beside any other money, makes the total mixed, and a mixed total shows no money figures
// and no currency.
class Total {
public:
  Total(BE_SHAREINFO *node, bool withCurrentValue) : node_(node), withCurrentValue_(withCurrentValue) {}

  void add(const BE_SHAREINFO *part, bool partMixed = false) {
    addIfPresent(BE_ShareInfo_GetAmount(node_), BE_ShareInfo_GetAmount(part));
    if (partMixed) mixed_ = true;
    const char *currency = BE_ShareInfo_GetCurrency(part);
    // A part without trades below it (a share without lots) holds no money.
    if (currency || BE_ShareInfo_Tree2_GetFirstChild(part)) {
      if (moneyParts_++ == 0)
        BE_ShareInfo_SetCurrency(node_, currency);
      else if (!sameMoney(BE_ShareInfo_GetCurrency(node_), currency))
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
  int moneyParts_ = 0;
};

class OverviewBuilder {
public:
  explicit OverviewBuilder(Depot &depot) : depot_(depot), hundred_(STV_Value_fromDouble(100.0)) {
    for (BE_COMMODITY *c = BE_Commodity_List_First(depot.commodities.get()); c; c = BE_Commodity_List_Next(c))
      currencies_.emplace(BE_Commodity_GetId(c), BE_Commodity_GetCode(c));
    for (BE_STORAGE *s = BE_Storage_List_First(depot.depots.get()); s; s = BE_Storage_List_Next(s))
      depotNames_.emplace(BE_Storage_GetId(s), BE_Storage_GetName(s));
    for (uint32_t i = 0; i < depot.lots.size(); i++) {
      const uint32_t shareId = depot.lots[i].shareId;
      if (shareId) lotsOfShare_[shareId].push_back(i);
    }
  }

  // The node of a share with its lots; mixed tells whether its lots carry several currencies.
  be::ShareInfoPtr shareNode(BE_SHARE *share, bool &mixed) {
    be::ShareInfoPtr node(BE_ShareInfo_new());
    BE_ShareInfo_SetType(node.get(), BE_ShareInfoType_Share);
    BE_ShareInfo_SetId(node.get(), BE_Share_GetId(share));
    BE_ShareInfo_SetName(node.get(), BE_Share_GetName(share));
    BE_ShareInfo_SetIsin(node.get(), BE_Share_GetIsin(share));
    BE_ShareInfo_SetGroupId(node.get(), BE_Share_GetGroupId(share));
    // A share without a dated price keeps its zero latest price.
    const STV_VALUE *latest = zero_.get();
    uint32_t latestCurrency = 0;
    auto price = depot_.latest.find(BE_Share_GetId(share));
    const bool quoted = price != depot_.latest.end();
    if (quoted) {
      latest = latest_.read(depot_.figures, price->second.figure);
      latestCurrency = price->second.commodityId;
    }
    BE_ShareInfo_SetPriceAmount(node.get(), latest);
    // The overview computes no performance of a share: unknown, never 0.
    setUnknown(node.get(), {BE_ShareInfo_SetPerformance});

    Total total(node.get(), false);
    auto lots = lotsOfShare_.find(BE_Share_GetId(share));
    if (lots != lotsOfShare_.end()) {
      for (uint32_t lot : lots->second) {
        be::ShareInfoPtr lotNode = this->lotNode(depot_.lots[lot], quoted, latest, latestCurrency);
        if (!lotNode) continue;
        total.add(lotNode.get());
        BE_ShareInfo_Tree2_AddChild(node.get(), lotNode.release());
      }
      // A share id met twice in the book takes its lots once, as a share owns them.
      lotsOfShare_.erase(lots);
    }
    total.finish();
    mixed = total.mixed();
    if (!mixed && sameMoney(codeOf(latestCurrency), BE_ShareInfo_GetCurrency(node.get())))
      setValue(node.get(), latest, BE_ShareInfo_GetAmount(node.get()));
    else if (quoted && !mixed)
      setUnknown(node.get(), {BE_ShareInfo_SetCurrentValue});
    return node;
  }

private:
  // The code of a commodity the book knows; nullptr for none or one it does not know.
  const char *codeOf(uint32_t commodityId) const {
    auto it = commodityId ? currencies_.find(commodityId) : currencies_.end();
    return it == currencies_.end() || !it->second || !*it->second ? nullptr : it->second;
  }

  // Whether money of the commodities a and b can be set against each other.
  bool sameCurrency(uint32_t a, uint32_t b) const { return sameMoney(codeOf(a), codeOf(b)); }

  const TradeFacts *tradeOf(const ItemFacts &item) const {
    return item.trade == kDepotOverviewNone ? nullptr : &depot_.trades[item.trade];
  }

  be::ShareInfoPtr tradeNode(const ItemFacts &item, const TradeFacts &trade, const STV_VALUE *price) {
    be::ShareInfoPtr node(BE_ShareInfo_new());
    BE_ShareInfo_SetType(node.get(), BE_ShareInfoType_Trade);
    BE_ShareInfo_SetId(node.get(), item.id);
    BE_ShareInfo_SetDate(node.get(), depot_.days.date(trade.day));
    BE_ShareInfo_SetPriceAmount(node.get(), price);
    if (uint32_t cid = trade.priceCommodityId) {
      auto it = currencies_.find(cid);
      if (it != currencies_.end())
        BE_ShareInfo_SetCurrency(node.get(), it->second);
      else
        VELK_LOG_ERROR(BE_LOGDOMAIN, "Currency \"%d\" not found", static_cast<int>(cid));
    }
    return node;
  }

  // The node of a lot with its buy and sales; NULL for a lot without a buy item. Gains,
  // value and performance compare prices of one currency only.
  be::ShareInfoPtr lotNode(const LotFacts &lot, bool quoted, const STV_VALUE *latest, uint32_t latestCurrency) {
    const uint32_t *first = depot_.lotItems.data() + lot.firstItem;
    const uint32_t *end = first + lot.itemCount;
    const ItemFacts *buy = nullptr;
    for (const uint32_t *i = first; i != end && !buy; i++) {
      const TradeFacts *t = tradeOf(depot_.items[*i]);
      if (t && t->type == BE_TradeType_Buy) buy = &depot_.items[*i];
    }
    if (!buy) return be::ShareInfoPtr();
    const TradeFacts &buyTrade = *tradeOf(*buy);
    const STV_VALUE *buyPrice = buyPrice_.read(depot_.figures, buyTrade.price);

    be::ShareInfoPtr node(BE_ShareInfo_new());
    BE_ShareInfo_SetType(node.get(), BE_ShareInfoType_Lot);
    BE_ShareInfo_SetId(node.get(), lot.id);
    BE_ShareInfo_SetPriceAmount(node.get(), buyPrice);
    if (lot.openingDay != kDepotOverviewNone) BE_ShareInfo_SetName(node.get(), depot_.days.name(lot.openingDay).c_str());
    if (lot.storageId) {
      auto depotName = depotNames_.find(lot.storageId);
      if (depotName != depotNames_.end()) BE_ShareInfo_SetDepotName(node.get(), depotName->second);
    }
    const STV_VALUE *buyFee = other_.read(depot_.figures, buyTrade.fee);
    addIfPresent(BE_ShareInfo_GetTotalFeesAmount(node.get()), buyFee);
    addIfPresent(BE_ShareInfo_GetAmount(node.get()), units_.read(depot_.figures, buy->amount));

    be::ShareInfoPtr buyNode = tradeNode(*buy, buyTrade, buyPrice);
    BE_ShareInfo_SetAmount(buyNode.get(), units_.read(depot_.figures, buyTrade.amount));
    BE_ShareInfo_SetTotalFeesAmount(buyNode.get(), buyFee);
    BE_ShareInfo_SetCurrency(node.get(), BE_ShareInfo_GetCurrency(buyNode.get()));
    BE_ShareInfo_Tree2_AddChild(node.get(), buyNode.release());

    for (const uint32_t *i = first; i != end; i++) {
      const ItemFacts &item = depot_.items[*i];
      const TradeFacts *sale = tradeOf(item);
      if (!sale || sale->type != BE_TradeType_Sell) continue;
      const STV_VALUE *salePrice = salePrice_.read(depot_.figures, sale->price);
      be::ShareInfoPtr saleNode = tradeNode(item, *sale, salePrice);
      const STV_VALUE *units = units_.read(depot_.figures, item.amount);
      if (units) STV_Value_SubValue(BE_ShareInfo_GetAmount(saleNode.get()), units);  // zero minus units
      if (item.firstOfTrade)
        BE_ShareInfo_SetTotalFeesAmount(saleNode.get(), other_.read(depot_.figures, sale->fee));
      // A sale in another currency than the buy keeps its money to itself; its gain is unknown,
      // and so is the lot's.
      const bool comparable = sameCurrency(buyTrade.priceCommodityId, sale->priceCommodityId);
      if (comparable) {
        setGain(saleNode.get(), BE_ShareInfo_GetRealizedGain, BE_ShareInfo_SetRealizedGain, buyPrice, salePrice,
                units);
        setPerformance(saleNode.get(), buyPrice, salePrice, hundred_.get());
      } else {
        setUnknown(saleNode.get(), {BE_ShareInfo_SetRealizedGain, BE_ShareInfo_SetPerformance});
      }

      if (!BE_ShareInfo_GetCurrency(node.get()))
        BE_ShareInfo_SetCurrency(node.get(), BE_ShareInfo_GetCurrency(saleNode.get()));
      addIfPresent(BE_ShareInfo_GetAmount(node.get()), BE_ShareInfo_GetAmount(saleNode.get()));
      if (comparable) {
        addKnown(node.get(), saleNode.get(), BE_ShareInfo_GetRealizedGain, BE_ShareInfo_SetRealizedGain);
        addIfPresent(BE_ShareInfo_GetTotalFeesAmount(node.get()),
                     BE_ShareInfo_GetTotalFeesAmount(saleNode.get()));
      } else {
        setUnknown(node.get(), {BE_ShareInfo_SetRealizedGain});
      }
      BE_ShareInfo_Tree2_AddChild(node.get(), saleNode.release());
    }

    // Without any quote nothing is unrealized yet (the figures stay zero); a quote in money
    // the buy cannot be set against leaves gain, value and performance unknown.
    if (quoted && sameCurrency(buyTrade.priceCommodityId, latestCurrency)) {
      const STV_VALUE *held = BE_ShareInfo_GetAmount(node.get());
      setGain(node.get(), BE_ShareInfo_GetUnrealizedGain, BE_ShareInfo_SetUnrealizedGain, buyPrice, latest, held);
      setValue(node.get(), latest, held);
      setPerformance(node.get(), buyPrice, latest, hundred_.get());
    } else if (quoted) {
      setUnknown(node.get(),
                 {BE_ShareInfo_SetUnrealizedGain, BE_ShareInfo_SetCurrentValue, BE_ShareInfo_SetPerformance});
    }
    return node;
  }

  Depot &depot_;
  std::unordered_map<uint32_t, const char *> currencies_;
  std::unordered_map<uint32_t, const char *> depotNames_;
  std::unordered_map<uint32_t, std::vector<uint32_t>> lotsOfShare_;
  ValuePtr hundred_;
  ValuePtr zero_{STV_Value_new()};
  Scratch latest_, buyPrice_, salePrice_, units_, other_;
};

// What a total over shares leaves unknown: its performance and unit price always, its units
// when it counts several shares (units of different shares do not add up).
void blankTotalFigures(BE_SHAREINFO *total, int shares) {
  setUnknown(total, {BE_ShareInfo_SetPerformance, BE_ShareInfo_SetPriceAmount});
  if (shares > 1) setUnknown(total, {BE_ShareInfo_SetAmount});
}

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
      shares_.push_back(0);
      node = totals_.back().get();
      BE_ShareInfo_SetType(node, BE_ShareInfoType_Share);
      BE_ShareInfo_SetName(node, VELK_I18N_Translate("brindor", "Total"));
      BE_ShareInfo_SetCurrency(node, currency);
    }
    addIfPresent(BE_ShareInfo_GetAmount(node), BE_ShareInfo_GetAmount(shareNode));
    addMoney(node, shareNode, true);
    for (size_t i = 0; i < totals_.size(); i++)
      if (totals_[i].get() == node) shares_[i]++;
  }
  // Appends the totals below the root.
  void appendTo(BE_SHAREINFO *root) {
    for (size_t i = 0; i < totals_.size(); i++) {
      blankTotalFigures(totals_[i].get(), shares_[i]);
      BE_ShareInfo_Tree2_AddChild(root, totals_[i].release());
    }
    totals_.clear();
    shares_.clear();
  }

private:
  std::vector<be::ShareInfoPtr> totals_;
  std::vector<int> shares_;  // shares counted in each total
};

}  // namespace

BE_SHAREINFO *BE_TradeUtils_CollectShareInfo(BE_BOOK *book) {
  BE_SHAREINFO *root = nullptr;
  BE_TradeUtils_BuildShareInfo(book, &root);
  return root;
}

int BE_TradeUtils_BuildShareInfo(BE_BOOK *book, BE_SHAREINFO **tree) {
  *tree = nullptr;
  Depot depot;
  if (int rv = readDepotOnce(book, depot); rv < 0) return rv;
  if (BE_Share_List_GetCount(depot.shares.get()) == 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "No shares in list.");
    return 0;
  }

  OverviewBuilder builder(depot);
  be::ShareInfoPtr root(BE_ShareInfo_new());
  BE_ShareInfo_SetType(root.get(), BE_ShareInfoType_Share);
  BE_ShareInfo_SetName(root.get(), VELK_I18N_Translate("brindor", "Total"));
  Total total(root.get(), true);
  CurrencyTotals perCurrency;
  int shares = 0;
  for (BE_SHARE *share = BE_Share_List_First(depot.shares.get()); share; share = BE_Share_List_Next(share)) {
    bool mixed = false;
    be::ShareInfoPtr node = builder.shareNode(share, mixed);
    total.add(node.get(), mixed);
    perCurrency.add(node.get());
    BE_ShareInfo_Tree2_AddChild(root.get(), node.release());
    shares++;
  }
  total.finish();
  blankTotalFigures(root.get(), shares);
  if (total.mixed()) perCurrency.appendTo(root.get());
  if (depot.figures.unreadable()) return VELK_ERROR_BAD_DATA;
  if (BE_ShareInfo_Tree2_GetFirstChild(root.get())) *tree = root.release();
  return 0;
}
