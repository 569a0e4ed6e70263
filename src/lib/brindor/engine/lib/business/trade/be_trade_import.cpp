// Import of security transactions: trades with first-in-first-out lot matching, and share
// prices. All matching happens in memory; the book sees one edit or nothing.
#include <engine/lib/business/trade/be_trade_import.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_price.h>
#include <engine/lib/book/trade/be_lot_fns.h>
#include <engine/lib/book/trade/be_share_fns.h>
#include <engine/lib/book/trade/be_trade_fns.h>
#include <engine/lib/business/trade/be_trade_utils.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/i18n.h>
#include <velkano/logger.h>
#include <zentavo/banking.h>
#include <zentavo/holders.h>
#include <zentavo/imexporter.h>
#include <zentavo/transaction.h>
#include <zentavo/transaction_source.h>
#include <zentavo/value.h>

#include "engine/be_engine_p.h"
#include "engine/lib/business/trade/be_depot_p.h"

namespace {

using namespace be_trade;

// Passed to both the first and the next lookup, so a walk over the transactions leaves out the
// other types.
constexpr int kSecurity = ZV_Transaction_TypeSecurity;

// Calls fn for every security transaction of the context, account info by account info.
template <typename Fn>
int forEachSecurityTransaction(const ZV_IMEXPORTER_CONTEXT *ctx, Fn fn) {
  for (ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(ctx); info;
       info = ZV_ImExporterAccountInfo_List_Next(info)) {
    for (ZV_TRANSACTION *t = ZV_ImExporterAccountInfo_GetFirstTransaction(info, kSecurity, 0); t;
         t = ZV_Transaction_List_FindNextByType(t, kSecurity, 0)) {
      // A negative result ends both loops at once and becomes the result of the walk. A callback
      // that wants to skip a row returns 0, and the walk goes on with the next one.
      if (int rv = fn(t); rv < 0) return rv;
    }
  }
  return 0;
}

// A banking amount as an exact value (its text carries it without loss); NULL when absent.
ValuePtr valueOf(const ZV_VALUE *amount) {
  if (!amount) return ValuePtr();
  velk::BufferPtr text(VELK_Buffer_new(nullptr, 32, 0, 0));
  // An amount that cannot be turned into text comes back empty, just like an absent one, so
  // callers have to test the result before they calculate with it.
  if (ZV_Value_toString(amount, text.get()) < 0) return ValuePtr();
  return ValuePtr(STV_Value_fromString(VELK_Buffer_GetStart(text.get())));
}

// Commodity ids of the amounts' currencies: the commodity whose code, else whose symbol, is
// the currency; 0 when none. A currency the book has no commodity for is kept as none, which
// the log says once per currency.
class CurrencyIds {
public:
  // Keeps the pointer and reads nothing yet, so the list may be filled after this object is built,
  // as the trade import does. The list must outlive this object.
  explicit CurrencyIds(const BE_COMMODITY_LIST *commodities) : commodities_(commodities) {}

  uint32_t of(const ZV_VALUE *amount) {
    const char *currency = amount ? ZV_Value_GetCurrency(amount) : nullptr;
    if (!currency || !*currency) return 0;
    BE_COMMODITY *c = BE_Commodity_List_GetByCode(commodities_, currency);
    // The symbol is tried after the code has failed, so a commodity whose code matches wins over
    // another one whose symbol is the same text.
    if (!c) c = BE_Commodity_List_GetBySymbol(commodities_, currency);
    if (c) return BE_Commodity_GetId(c);
    // insert() reports true the first time a currency is added, and this is what limits the
    // warning to one per currency.
    if (unknown_.insert(currency).second)
      VELK_LOG_WARN(BE_LOGDOMAIN,
                    "Currency \"%s\" is not a commodity of the book: amounts in it are kept without currency",
                    currency);
    return 0;
  }

private:
  const BE_COMMODITY_LIST *commodities_;
  std::set<std::string> unknown_;
};

// The day of a transaction: its value date, else its booking date.
const VELK_DATE *dayOf(const ZV_TRANSACTION *t) {
  // The result is null when the transaction has neither date. The trade import refuses such a row,
  // while the price import skips it.
  const VELK_DATE *d = ZV_Transaction_GetValutaDate(t);
  return d ? d : ZV_Transaction_GetDate(t);
}

// Refuses the file for one of its rows → VELK_ERROR_BAD_DATA. The row is named by its line in
// the file and by its security.
int refuseRow(const ZV_TRANSACTION *t, const char *why) {
  const char *isin = ZV_Transaction_GetUnitId(t);
  VELK_LOG_ERROR(BE_LOGDOMAIN, "Line %d (%s): %s; nothing of the file is imported", ZV_Transaction_GetSourceLine(t),
                 isin && *isin ? isin : "<no isin>", why);
  // Handed back through forEachSecurityTransaction, the code stops the walk at the first refused
  // row, and inOneEdit then returns without finishing the edit.
  return VELK_ERROR_BAD_DATA;
}

// Text of blanks alone counts as no text. The cast to unsigned char is needed because isspace() is
// undefined for negative char values, which bytes above 127 can be.
bool hasText(const char *text) {
  if (!text) return false;
  for (; *text; text++)
    if (!isspace(static_cast<unsigned char>(*text))) return true;
  return false;
}

// An absent or unreadable amount is not negative, so a row without a price or fee passes the
// checks built on this.
bool isNegative(const ZV_VALUE *amount) {
  ValuePtr v = valueOf(amount);
  return v && STV_Value_IsNegative(v.get());
}

// Text for standard error, written in pieces: a long listing needs no room of its whole size.
class Listing {
public:
  // Writes what is left below the piece size, so the end of a listing appears when the object goes
  // out of scope.
  ~Listing() { flush(); }
  Listing &operator<<(const char *text) {
    out_ += text;
    // The check comes after the append, so a piece can be larger than kPiece by the last text
    // added; no text is split between two writes.
    if (out_.size() >= kPiece) flush();
    return *this;
  }
  Listing &operator<<(const std::string &text) { return *this << text.c_str(); }
  // The value with two decimals.
  Listing &operator<<(const STV_VALUE *v) {
    // The scratch buffer is shared with the overload for days. Its text is copied into out_ before
    // the buffer is used again, so one chain can mix values and days.
    VELK_Buffer_Reset(scratch_.get());
    STV_Value_toHumanReadableString(v, scratch_.get(), 2);
    return *this << VELK_Buffer_GetStart(scratch_.get());
  }
  // The day as "YYYY/MM/DD".
  Listing &operator<<(const VELK_DATE *day) {
    VELK_Buffer_Reset(scratch_.get());
    VELK_Date_toStringWithTemplate(day, "YYYY/MM/DD", scratch_.get());
    return *this << VELK_Buffer_GetStart(scratch_.get());
  }

private:
  static constexpr size_t kPiece = 64 * 1024;
  void flush() {
    fwrite(out_.data(), 1, out_.size(), stderr);
    out_.clear();
  }
  std::string out_;
  velk::BufferPtr scratch_{VELK_Buffer_new(nullptr, 32, 0, 0)};
};

// Makes the keys of the ISIN maps. Filling and searching must both go through it, so that "us12"
// and "US12" meet under one key. The text must not be null; callers test that first.
std::string lowerAscii(const char *s) {
  std::string out(s);
  for (char &c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Runs fn inside one edit of the book, reads included: a second process importing into the
// book meanwhile waits for it or fails, and never works from a depot that changes under it.
// Nothing is kept when fn fails.
template <typename Fn>
int inOneEdit(BE_BOOK *book, Fn fn) {
  be::EditGuard edit(book, 1);
  int rv = edit.begin();
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Could not begin the edit of the import (%d)", rv);
    return rv;
  }
  // Returning here leaves finish() uncalled, and that is what discards the edit. A result of 0 or
  // more from fn is dropped, and the caller gets the result of finish() instead.
  if ((rv = fn()) < 0) return rv;
  return edit.finish();
}

// Undated records come first, as in every sort by day.
int compareDays(const VELK_DATE *a, const VELK_DATE *b) {
  // Two missing days compare as equal, so a stable sort keeps undated records in the order they
  // had.
  if (a && b) return VELK_Date_Compare(a, b);
  return a ? 1 : (b ? -1 : 0);
}

// A share's lots in the order sales take from them: by opening day (undated first), in list
// order within a day; lots before the cursor are used up, so no sale looks at them again.
struct LotQueue {
  // The pointers are borrowed: the lots belong to the lists of their shares, which must live as
  // long as the queue.
  std::vector<BE_LOT *> lots;
  size_t cursor = 0;

  static bool earlier(const BE_LOT *a, const BE_LOT *b) {
    return compareDays(BE_Lot_GetOpeningDate(a), BE_Lot_GetOpeningDate(b)) < 0;
  }
  // A lot without an amount counts as used up, as does one at zero or below.
  static bool usedUp(const BE_LOT *lot) {
    const STV_VALUE *amount = BE_Lot_GetAmount(lot);
    return !amount || !STV_Value_IsPositive(amount);
  }
  void insert(BE_LOT *lot) {
    // upper_bound finds the place behind all lots of the same day, so a new lot is sold after
    // those that were already there.
    auto at = std::upper_bound(lots.begin(), lots.end(), lot, earlier);
    // The position is worked out before the insertion, because inserting invalidates the iterator.
    size_t pos = static_cast<size_t>(at - lots.begin());
    lots.insert(at, lot);
    // A lot placed before the cursor would never be sold. With the cursor at 2 and a new lot at
    // position 1, the cursor goes back to 1; the used-up lot now at position 2 is passed over
    // again later. At or behind the cursor nothing has to change.
    if (pos < cursor) cursor = pos;
  }
  // Stops at the first lot that still holds units. Used-up lots can therefore remain behind the
  // cursor, and whoever walks the queue has to test each lot as well.
  void skipUsedUp() {
    while (cursor < lots.size() && usedUp(lots[cursor])) cursor++;
  }
};

// Carries one import from start to end: rows become trades in newTrades_, these are sorted and
// matched against the lots, and the changed objects are then written. The lists own the objects,
// while the maps and queues point into them. New objects have id 0 until they are stored, and
// modified ones carry a runtime flag; store() decides by these two what to add and what to write.
class TradeImport {
public:
  TradeImport(BE_BOOK *book, uint32_t storageId) : book_(book), storageId_(storageId) {}

  int run(const ZV_IMEXPORTER_CONTEXT *ctx) {
    return inOneEdit(book_, [&] { return importInEdit(ctx); });
  }

private:
  int importInEdit(const ZV_IMEXPORTER_CONTEXT *ctx) {
    int rv = BE_TradeUtils_ReadTradeObjects(book_, shares_.get(), trades_.get(), depots_.get(),
                                            commodities_.get());
    if (rv < 0) return rv;
    for (BE_SHARE *s = BE_Share_List_First(shares_.get()); s; s = BE_Share_List_Next(s)) {
      // emplace() keeps the entry that is already there, so of two shares with the same ISIN the
      // first in the list receives the trades.
      if (const char *isin = BE_Share_GetIsin(s); isin && *isin) sharesByIsin_.emplace(lowerAscii(isin), s);
    }
    // All rows are turned into trades before the first is matched, since matching needs them
    // sorted by day and the file may list them in another order.
    if ((rv = forEachSecurityTransaction(ctx, [this](const ZV_TRANSACTION *t) { return makeTrade(t); })) < 0)
      return rv;
    if ((rv = applyNewTrades()) < 0) return rv;
    // The listing has to come before store(): it recognises new shares and trade items by their id
    // of 0, and storing gives them ids.
    writeListing();
    return store();
  }

  BE_SHARE *shareFor(const ZV_TRANSACTION *t) {
    const char *isin = ZV_Transaction_GetUnitId(t);
    if (isin && *isin) {
      // The ISIN alone identifies a share. A name is not searched for, so a row that has just a
      // name gets a share of its own.
      auto it = sharesByIsin_.find(lowerAscii(isin));
      if (it != sharesByIsin_.end()) return it->second;
    }
    BE_SHARE *share = BE_Share_new();
    if (isin && *isin) BE_Share_SetIsin(share, isin);
    if (const char *name = ZV_Transaction_GetRemoteName(t); name && *name) BE_Share_SetName(share, name);
    BE_Share_SetNote(share, VELK_I18N_Translate("brindor", "automatically created upon import"));
    BE_Share_AddRuntimeFlags(share, BE_SHARE_RTFLAGS_MODIFIED);
    // From here the list holds the share, which keeps the pointers in the map, the trade items and
    // the queues valid and lets store() find it.
    BE_Share_List_Add(share, shares_.get());
    // Later rows with this ISIN then find the new share instead of creating a second one.
    if (isin && *isin) sharesByIsin_.emplace(lowerAscii(isin), share);
    return share;
  }

  // A missing fee is what the trade's value and its gross amount differ by.
  void deriveFee(BE_TRADE *trade, const ZV_VALUE *value) {
    const STV_VALUE *fee = BE_Trade_GetFeeAmount(trade);
    // A fee of zero is treated like a missing one and is derived too.
    if (fee && !STV_Value_IsZero(fee)) return;
    ValuePtr total = valueOf(value);
    if (!total || STV_Value_IsZero(total.get())) return;
    // The sign of the value shows the direction of the payment; the sums below need its size.
    STV_Value_Abs(total.get());
    const STV_VALUE *units = BE_Trade_GetAmount(trade);
    const STV_VALUE *price = BE_Trade_GetPriceAmount(trade);
    if (!units || !price || STV_Value_IsZero(units) || STV_Value_IsZero(price)) return;
    // The multiplication changes its first operand, so it works on a copy and leaves the trade's
    // own units as they are.
    ValuePtr gross(STV_Value_dup(units));
    STV_Value_MultValue(gross.get(), price);
    ValuePtr derived;
    if (BE_Trade_GetType(trade) == BE_TradeType_Buy) {
      derived = std::move(total);
      STV_Value_SubValue(derived.get(), gross.get());
    } else {
      derived = std::move(gross);
      STV_Value_SubValue(derived.get(), total.get());
    }
    BE_Trade_SetFeeAmount(trade, derived.get());
    // The fee comes from units times price, so it takes the currency of the price.
    BE_Trade_SetFeeCommodityId(trade, BE_Trade_GetPriceCommodityId(trade));
  }

  // → 0, or VELK_ERROR_BAD_DATA for a row that would store a wrong trade: without day (it
  // could not be matched first in first out), or with a negative price or fee.
  int makeTrade(const ZV_TRANSACTION *t) {
    ValuePtr units = valueOf(ZV_Transaction_GetUnits(t));
    // This test stands before shareFor(), so a skipped row leaves no new share behind.
    if (!units || STV_Value_IsZero(units.get())) {
      // Neither a buy nor a sale: one odd row must not sink the whole file.
      const char *isin = ZV_Transaction_GetUnitId(t);
      const char *name = ZV_Transaction_GetRemoteName(t);
      VELK_LOG_WARN(BE_LOGDOMAIN, "Security transaction without units skipped: %s (%s) on %s",
                    name ? name : "<no name>", isin ? isin : "<no isin>",
                    dayOf(t) ? dayText(dayOf(t), "YYYY/MM/DD").c_str() : "<no date>");
      return 0;
    }
    if (!dayOf(t)) return refuseRow(t, "trade without date");
    if (!hasText(ZV_Transaction_GetUnitId(t)) && !hasText(ZV_Transaction_GetRemoteName(t)))
      return refuseRow(t, "trade of no security (neither ISIN nor name)");
    if (isNegative(ZV_Transaction_GetUnitPriceValue(t))) return refuseRow(t, "negative price");
    if (isNegative(ZV_Transaction_GetFees(t))) return refuseRow(t, "negative fee");
    BE_SHARE *share = shareFor(t);
    be::TradePtr trade(BE_Trade_new());
    // For a share created by this import the id is still 0 here; storeItem() fills in the real one
    // once the share is stored.
    BE_Trade_SetCommodityId(trade.get(), BE_Share_GetId(share));
    BE_Trade_SetDate(trade.get(), dayOf(t));
    // The sign of the units tells a sale from a buy: -5 becomes a sale of 5. It is removed before
    // the amount is set, because matching and fee derivation work with positive units.
    if (STV_Value_IsNegative(units.get())) {
      VELK_LOG_DEBUG(BE_LOGDOMAIN, "Importing SELL");
      STV_Value_Negate(units.get());
      BE_Trade_SetType(trade.get(), BE_TradeType_Sell);
    } else {
      BE_Trade_SetType(trade.get(), BE_TradeType_Buy);
    }
    BE_Trade_SetAmount(trade.get(), units.get());
    if (const ZV_VALUE *price = ZV_Transaction_GetUnitPriceValue(t)) {
      BE_Trade_SetPriceAmount(trade.get(), valueOf(price).get());
      BE_Trade_SetPriceCommodityId(trade.get(), currencyIds_.of(price));
    }
    if (const ZV_VALUE *fees = ZV_Transaction_GetFees(t)) {
      BE_Trade_SetFeeAmount(trade.get(), valueOf(fees).get());
      BE_Trade_SetFeeCommodityId(trade.get(), currencyIds_.of(fees));
    }
    if (const ZV_VALUE *taxes = ZV_Transaction_GetTaxes(t)) {
      BE_Trade_SetTaxAmount(trade.get(), valueOf(taxes).get());
      BE_Trade_SetTaxCommodityId(trade.get(), currencyIds_.of(taxes));
    }
    // Comes after type, units, price and fee are set, as the derivation reads them from the trade.
    deriveFee(trade.get(), ZV_Transaction_GetValue(t));

    // The item ties the trade to its share until the trade is applied. It covers all the units;
    // matching later makes copies of it for the lots.
    BE_TRADEITEM *item = BE_TradeItem_new();
    BE_TradeItem_SetAmount(item, BE_Trade_GetAmount(trade.get()));
    BE_TradeItem_SetTmpTrade(item, trade.get());
    BE_TradeItem_SetTmpShare(item, share);
    BE_Trade_AddTmpTradeItem(trade.get(), item);
    // Moving the holder does not move the trade itself, so the pointer kept in the item stays
    // valid.
    newTrades_.push_back(std::move(trade));
    return 0;
  }

  // The share's lots in the import's depot: a sale there cannot take units held in another.
  LotQueue &queueOf(BE_SHARE *share) {
    // A queue is built when its share is first needed and kept for the rest of the import, so the
    // cursor carries over from sale to sale. References into an unordered_map survive later
    // insertions, so the returned one stays good.
    auto [it, added] = queues_.try_emplace(share);
    if (added) {
      if (BE_LOT_LIST *lots = BE_Share_GetTmpLotList(share))
        for (BE_LOT *lot = BE_Lot_List_First(lots); lot; lot = BE_Lot_List_Next(lot))
          if (BE_Lot_GetStorageId(lot) == storageId_) it->second.lots.push_back(lot);
      // The sort has to be stable to keep the list order of lots opened on the same day.
      std::stable_sort(it->second.lots.begin(), it->second.lots.end(), LotQueue::earlier);
      it->second.skipUsedUp();
    }
    return it->second;
  }

  void openLot(BE_TRADE *trade, BE_TRADEITEM *item, BE_SHARE *share) {
    // The queue must be fetched before the lot joins the share. A queue first built afterwards
    // would already contain the lot from the share's list, and insert() would add it a second
    // time.
    LotQueue &queue = queueOf(share);
    BE_LOT *lot = BE_Lot_new();
    BE_Lot_AddRuntimeFlags(lot, BE_LOT_RTFLAGS_MODIFIED);
    BE_Lot_SetOpeningDate(lot, BE_Trade_GetDate(trade));
    BE_Lot_SetAmount(lot, BE_TradeItem_GetAmount(item));
    BE_Lot_SetPriceAmount(lot, BE_Trade_GetPriceAmount(trade));
    BE_Lot_SetPriceCommodityId(lot, BE_Trade_GetPriceCommodityId(trade));
    BE_Lot_SetFeeAmount(lot, BE_Trade_GetFeeAmount(trade));
    BE_Lot_SetFeeCommodityId(lot, BE_Trade_GetFeeCommodityId(trade));
    BE_Lot_SetCommodityId(lot, BE_Share_GetId(share));
    BE_Lot_SetStorageId(lot, storageId_);
    BE_Lot_SetTmpShare(lot, share);
    // The lot gets a copy of its own, because the trade's own item list is dropped after matching.
    BE_TRADEITEM *copy = BE_TradeItem_dup(item);
    BE_TradeItem_SetTmpLot(copy, lot);
    BE_Lot_AddTmpTradeItem(lot, copy);
    BE_Share_AddTmpLot(share, lot);
    BE_Share_AddRuntimeFlags(share, BE_SHARE_RTFLAGS_MODIFIED);
    queue.insert(lot);
  }

  // Takes the sale's units from the oldest lots of the depot opened on or before the sale's day.
  int matchSale(BE_TRADE *trade, BE_TRADEITEM *item, BE_SHARE *share) {
    LotQueue &queue = queueOf(share);
    if (queue.lots.empty()) {
      const char *name = BE_Share_GetName(share);
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Shares for \"%s\" sold but no lots.", name ? name : "<no name>");
      return VELK_ERROR_GENERIC;
    }
    const VELK_DATE *saleDay = BE_Trade_GetDate(trade);
    ValuePtr remaining(STV_Value_dup(BE_TradeItem_GetAmount(item)));
    for (size_t i = queue.cursor; i < queue.lots.size() && !STV_Value_IsZero(remaining.get()); i++) {
      BE_LOT *lot = queue.lots[i];
      const VELK_DATE *opened = BE_Lot_GetOpeningDate(lot);
      // The lots are sorted by opening day, so once one was opened after the sale, all behind it
      // were too. A lot opened on the day of the sale can be used, and so can an undated one.
      if (saleDay && opened && VELK_Date_Compare(opened, saleDay) > 0) break;
      // Needed although the walk starts at the cursor: a lot inserted in front of used-up ones
      // pulls the cursor back before them.
      if (LotQueue::usedUp(lot)) continue;
      STV_VALUE *held = BE_Lot_GetAmount(lot);
      // Takes the smaller of what the lot holds and what is still to be sold. It must be a copy:
      // both amounts are reduced below, and a shared one would already be zero at the second
      // subtraction.
      ValuePtr take(STV_Value_dup(STV_Value_Compare(held, remaining.get()) < 0 ? held : remaining.get()));
      BE_TRADEITEM *part = BE_TradeItem_dup(item);
      BE_TradeItem_SetAmount(part, take.get());
      BE_Lot_AddTmpTradeItem(lot, part);
      // This changes the lot's own amount in place, so later sales and store() see what is left.
      STV_Value_SubValue(held, take.get());
      STV_Value_SubValue(remaining.get(), take.get());
      BE_Lot_AddRuntimeFlags(lot, BE_LOT_RTFLAGS_MODIFIED);
    }
    queue.skipUsedUp();
    // Units left over fail the whole import: a sale of 8 against a single lot of 5 ends here with
    // 3 remaining.
    if (!STV_Value_IsZero(remaining.get())) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "More shares sold then are available.");
      return VELK_ERROR_GENERIC;
    }
    return 0;
  }

  // Applies the trades in day order, a day's buys before its sales, so that a sale finds
  // the lots bought before it wherever the file lists them.
  int applyNewTrades() {
    // The stable sort keeps the order of the file among trades of the same day and kind, so two
    // sales of one day take from the lots in the order they are listed.
    std::stable_sort(newTrades_.begin(), newTrades_.end(), [](const be::TradePtr &a, const be::TradePtr &b) {
      int c = compareDays(BE_Trade_GetDate(a.get()), BE_Trade_GetDate(b.get()));
      if (c != 0) return c < 0;
      return BE_Trade_GetType(a.get()) == BE_TradeType_Buy && BE_Trade_GetType(b.get()) != BE_TradeType_Buy;
    });
    for (be::TradePtr &owned : newTrades_) {
      BE_TRADE *trade = owned.get();
      BE_TRADEITEM_LIST *items = BE_Trade_GetTmpTradeItemList(trade);
      // makeTrade() gives each trade exactly one item, so looking at the first is enough.
      BE_TRADEITEM *item = items ? BE_TradeItem_List_First(items) : nullptr;
      if (item) {
        BE_SHARE *share = BE_TradeItem_GetTmpShare(item);
        if (BE_Trade_GetType(trade) == BE_TradeType_Buy) {
          openLot(trade, item, share);
        } else if (int rv = matchSale(trade, item, share); rv < 0) {
          return rv;
        }
      }
      // The copies held by the lots take over from here. The list may go only after matching,
      // which still reads the item in it.
      BE_Trade_SetTmpTradeItemList(trade, nullptr);
      BE_Trade_AddRuntimeFlags(trade, BE_TRADE_RTFLAGS_MODIFIED);
      // Ownership passes to trades_, which keeps the trade alive for the items that point to it.
      BE_Trade_List_Add(owned.release(), trades_.get());
    }
    newTrades_.clear();
    return 0;
  }

  // The shares, their lots and the new trade items, on standard error.
  void writeListing() {
    Listing out;
    for (BE_SHARE *s = BE_Share_List_First(shares_.get()); s; s = BE_Share_List_Next(s)) {
      // "!" marks a share the book does not hold yet, and "* " a share or lot changed by this
      // import.
      if (BE_Share_GetId(s) == 0) out << "!";
      if (BE_Share_GetRuntimeFlags(s) & BE_SHARE_RTFLAGS_MODIFIED) out << "* ";
      const char *name = BE_Share_GetName(s);
      const char *isin = BE_Share_GetIsin(s);
      out << (name ? name : "<no name>") << " (" << (isin ? isin : "<no isin>") << ")\n";
      BE_LOT_LIST *lots = BE_Share_GetTmpLotList(s);
      for (BE_LOT *lot = lots ? BE_Lot_List_First(lots) : nullptr; lot; lot = BE_Lot_List_Next(lot)) {
        out << "  ";
        if (BE_Lot_GetRuntimeFlags(lot) & BE_LOT_RTFLAGS_MODIFIED) out << "* ";
        if (const VELK_DATE *d = BE_Lot_GetOpeningDate(lot)) out << d << " ";
        if (const STV_VALUE *a = BE_Lot_GetAmount(lot)) out << a;
        out << "\n";
        BE_TRADEITEM_LIST *items = BE_Lot_GetTmpTradeItemList(lot);
        for (BE_TRADEITEM *i = items ? BE_TradeItem_List_First(items) : nullptr; i; i = BE_TradeItem_List_Next(i)) {
          // Items with an id were already in the book; the listing shows the new ones.
          if (BE_TradeItem_GetId(i) != 0) continue;
          const BE_TRADE *t = BE_TradeItem_GetTmpTrade(i);
          out << "    ";
          out << ((t && BE_Trade_GetType(t) == BE_TradeType_Buy) ? "Buy " : "Sell ");
          if (const STV_VALUE *a = BE_TradeItem_GetAmount(i)) out << a << " items";
          if (t && BE_Trade_GetDate(t)) out << " on " << BE_Trade_GetDate(t) << " ";
          // The number in brackets is the id of the price's commodity, 0 when the currency was not
          // found.
          if (t && BE_Trade_GetPriceAmount(t))
            out << " for " << BE_Trade_GetPriceAmount(t) << " ["
                << std::to_string(static_cast<int>(BE_Trade_GetPriceCommodityId(t))) << "]";
          out << "\n";
        }
      }
    }
  }

  // Names the failing book operation in the log; the caller discards the edit.
  int failStore(const char *operation, int rv) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "%s(): %d", operation, rv);
    return rv;
  }

  // The lot must already be stored, as the item takes its id. The trade is stored first for the
  // same reason. For a sale over three lots, the first item adds the trade, and the other two find
  // it with an id and no flag and just take over that id.
  int storeItem(BE_TRADEITEM *item, BE_LOT *lot, BE_SHARE *share) {
    int rv;
    if (BE_TRADE *trade = BE_TradeItem_GetTmpTrade(item)) {
      // True for a trade whose share was new when the row was read; the share has its id by now.
      if (BE_Trade_GetCommodityId(trade) == 0) {
        BE_Trade_SetCommodityId(trade, BE_Share_GetId(share));
        BE_Trade_AddRuntimeFlags(trade, BE_TRADE_RTFLAGS_MODIFIED);
      }
      // A sale spread over several lots is stored once: the flag goes once it is written.
      if (BE_Trade_GetId(trade) == 0) {
        if ((rv = BE_Book_AddTrade(book_, BE_BOOK_TABLE_TYPE_TRADE, trade, 0)) < 0)
          return failStore("BE_Book_AddTrade", rv);
        BE_Trade_SubRuntimeFlags(trade, BE_TRADE_RTFLAGS_MODIFIED);
      } else if (BE_Trade_GetRuntimeFlags(trade) & BE_TRADE_RTFLAGS_MODIFIED) {
        if ((rv = BE_Book_WriteTrade(book_, BE_BOOK_TABLE_TYPE_TRADE, trade, 0)) < 0)
          return failStore("BE_Book_WriteTrade", rv);
        BE_Trade_SubRuntimeFlags(trade, BE_TRADE_RTFLAGS_MODIFIED);
      }
      if (BE_TradeItem_GetTradeId(item) == 0) {
        BE_TradeItem_SetTradeId(item, BE_Trade_GetId(trade));
        BE_TradeItem_AddRuntimeFlags(item, BE_TRADEITEM_RTFLAGS_MODIFIED);
      }
    }
    if (BE_TradeItem_GetLotId(item) == 0) {
      BE_TradeItem_SetLotId(item, BE_Lot_GetId(lot));
      BE_TradeItem_AddRuntimeFlags(item, BE_TRADEITEM_RTFLAGS_MODIFIED);
    }
    if (BE_TradeItem_GetId(item) == 0) {
      if ((rv = BE_Book_AddTradeItem(book_, BE_BOOK_TABLE_TYPE_TRADEITEM, item, 0)) < 0)
        return failStore("BE_Book_AddTradeItem", rv);
    } else if (BE_TradeItem_GetRuntimeFlags(item) & BE_TRADEITEM_RTFLAGS_MODIFIED) {
      if ((rv = BE_Book_WriteTradeItem(book_, BE_BOOK_TABLE_TYPE_TRADEITEM, item, 0)) < 0)
        return failStore("BE_Book_WriteTradeItem", rv);
    }
    return 0;
  }

  // The share must be stored before the call, and the lot is stored before its items, since each
  // needs the id of the one above it.
  int storeLot(BE_LOT *lot, BE_SHARE *share) {
    int rv;
    if (BE_Lot_GetCommodityId(lot) == 0) {
      BE_Lot_SetCommodityId(lot, BE_Share_GetId(share));
      BE_Lot_AddRuntimeFlags(lot, BE_LOT_RTFLAGS_MODIFIED);
    }
    if (BE_Lot_GetId(lot) == 0) {
      if ((rv = BE_Book_AddLot(book_, BE_BOOK_TABLE_TYPE_LOT, lot, 0)) < 0) return failStore("BE_Book_AddLot", rv);
    } else if (BE_Lot_GetRuntimeFlags(lot) & BE_LOT_RTFLAGS_MODIFIED) {
      if ((rv = BE_Book_WriteLot(book_, BE_BOOK_TABLE_TYPE_LOT, lot, 0)) < 0) return failStore("BE_Book_WriteLot", rv);
    }
    BE_TRADEITEM_LIST *items = BE_Lot_GetTmpTradeItemList(lot);
    for (BE_TRADEITEM *i = items ? BE_TradeItem_List_First(items) : nullptr; i; i = BE_TradeItem_List_Next(i)) {
      if ((rv = storeItem(i, lot, share)) < 0) return rv;
    }
    return 0;
  }

  // Works from the top down: share, lots, then trade items with their trades. The trades are
  // reached through the items of the lots, so trades_ is not walked here.
  int store() {
    int rv;
    for (BE_SHARE *s = BE_Share_List_First(shares_.get()); s; s = BE_Share_List_Next(s)) {
      if (BE_Share_GetId(s) == 0) {
        if ((rv = BE_Book_AddShare(book_, BE_BOOK_TABLE_TYPE_SHARE, s, 0)) < 0) return failStore("BE_Book_AddShare", rv);
      } else if (BE_Share_GetRuntimeFlags(s) & BE_SHARE_RTFLAGS_MODIFIED) {
        if ((rv = BE_Book_WriteShare(book_, BE_BOOK_TABLE_TYPE_SHARE, s, 0)) < 0)
          return failStore("BE_Book_WriteShare", rv);
      }
      BE_LOT_LIST *lots = BE_Share_GetTmpLotList(s);
      for (BE_LOT *lot = lots ? BE_Lot_List_First(lots) : nullptr; lot; lot = BE_Lot_List_Next(lot)) {
        if ((rv = storeLot(lot, s)) < 0) return rv;
      }
    }
    return 0;
  }

  BE_BOOK *book_;
  uint32_t storageId_;
  // Owns the trades once they are matched; until then newTrades_ does.
  be::TradeListPtr trades_{BE_Trade_List_new()};
  be::ShareListPtr shares_{BE_Share_List_new()};
  be::StorageListPtr depots_{BE_Storage_List_new()};
  be::CommodityListPtr commodities_{BE_Commodity_List_new()};
  // Must be declared after commodities_: members are initialised in the order of declaration, and
  // this one takes the list's pointer.
  CurrencyIds currencyIds_{commodities_.get()};
  std::vector<be::TradePtr> newTrades_;
  // Keys are ISINs in lower case; shares without an ISIN are not in the map.
  std::unordered_map<std::string, BE_SHARE *> sharesByIsin_;
  std::unordered_map<BE_SHARE *, LotQueue> queues_;
};

// Reads the file into a new context with the "csv" importer and the profile, then runs import.
template <typename Import>
int importUsingProfile(ZV_BANKING *banking, const char *fileName, const char *profileName, Import import) {
  // The context lives until this function returns, so import must not keep pointers to its
  // transactions.
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  // The file is read before import opens its edit, so the book is not held during the reading, and
  // an unreadable file never reaches it.
  int rv = ZV_Banking_ImportFromFileLoadProfile(banking, "csv", ctx.get(), profileName, nullptr, fileName);
  if (rv < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Could not read \"%s\" with the profile \"%s\" (%d)", fileName ? fileName : "",
                   profileName ? profileName : "", rv);
    return rv;
  }
  if ((rv = import(ctx.get())) < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Could not import what \"%s\" holds (%d)", fileName ? fileName : "", rv);
    return rv;
  }
  return 0;
}

// Day numbers of the prices the book already holds, per share.
std::set<std::pair<uint32_t, int>> storedPriceDays(const BE_PRICE_LIST *prices) {
  std::set<std::pair<uint32_t, int>> days;
  for (BE_PRICE *p = BE_Price_List_First(prices); p; p = BE_Price_List_Next(p)) {
    // Each entry pairs a commodity id with a day number. Undated prices are left out, as they
    // cannot count as a duplicate of any day.
    if (const VELK_DATE *d = BE_Price_GetDate(p)) days.emplace(BE_Price_GetCommodityId(p), VELK_Date_GetJulian(d));
  }
  return days;
}

// Stops at the first price that cannot be added; the error makes inOneEdit discard those added
// before it.
int storePrices(BE_BOOK *book, std::vector<be::PricePtr> &prices) {
  for (be::PricePtr &p : prices) {
    if (int rv = BE_Book_AddPrice(book, BE_BOOK_TABLE_TYPE_SHAREPRICE, p.get(), 0); rv < 0) {
      VELK_LOG_INFO(BE_LOGDOMAIN, "Could not store a price (%d)", rv);
      return rv;
    }
  }
  return 0;
}

int importPricesInEdit(BE_BOOK *book, const ZV_IMEXPORTER_CONTEXT *ctx) {
  be::ShareListPtr shares(BE_Share_List_new());
  be::CommodityListPtr commodities(BE_Commodity_List_new());
  be::PriceListPtr stored(BE_Price_List_new());
  int rv;
  // A failed read is a failure of the book, not an empty import.
  if ((rv = BE_Book_ReadShareList(book, BE_BOOK_TABLE_TYPE_SHARE, shares.get())) < 0 ||
      (rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, commodities.get())) < 0 ||
      (rv = BE_Book_ReadPriceList(book, BE_BOOK_TABLE_TYPE_SHAREPRICE, stored.get())) < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Could not read the shares, currencies and prices of the book (%d)", rv);
    return rv;
  }
  std::unordered_map<std::string, BE_SHARE *> byIsin;
  for (BE_SHARE *s = BE_Share_List_First(shares.get()); s; s = BE_Share_List_Next(s)) {
    if (const char *isin = BE_Share_GetIsin(s); isin && *isin) byIsin.emplace(lowerAscii(isin), s);
  }

  std::vector<be::PricePtr> prices;
  CurrencyIds currencyIds(commodities.get());
  // The walk just collects prices. Nothing is written until the whole file has passed, so a
  // refused row near the end leaves no earlier price in the book.
  rv = forEachSecurityTransaction(ctx, [&](const ZV_TRANSACTION *t) {
    const char *isin = ZV_Transaction_GetUnitId(t);
    if (!isin || !*isin) return 0;
    auto it = byIsin.find(lowerAscii(isin));
    // Unlike the trade import, this one creates no shares: a price for an ISIN the book does not
    // know is passed over silently.
    if (it == byIsin.end()) return 0;
    const ZV_VALUE *unitPrice = ZV_Transaction_GetUnitPriceValue(t);
    if (!unitPrice) {
      // A zero price would pose as the latest quote and block the real one for that day.
      VELK_LOG_WARN(BE_LOGDOMAIN, "Price without unit price skipped: %s on %s", isin,
                    dayOf(t) ? dayText(dayOf(t), "YYYY/MM/DD").c_str() : "<no date>");
      return 0;
    }
    if (!dayOf(t)) {
      // An undated price is never anyone's latest and never a duplicate: each import would
      // only add another one.
      VELK_LOG_WARN(BE_LOGDOMAIN, "Price without date skipped: %s", isin);
      return 0;
    }
    // A price of zero or below would pose as the latest quote.
    ValuePtr amount = valueOf(unitPrice);
    // Stricter than for a missing price: a price that is present but unreadable, zero or negative
    // refuses the whole file.
    if (!amount || STV_Value_IsNegative(amount.get()) || STV_Value_IsZero(amount.get()))
      return refuseRow(t, "price of zero or below");
    be::PricePtr price(BE_Price_new());
    BE_Price_SetCommodityId(price.get(), BE_Share_GetId(it->second));
    BE_Price_SetDate(price.get(), dayOf(t));
    BE_Price_SetPriceAmount(price.get(), amount.get());
    BE_Price_SetPriceCommodityId(price.get(), currencyIds.of(unitPrice));
    prices.push_back(std::move(price));
    return 0;
  });
  if (rv < 0) return rv;
  // Tested before the known days are removed. A file without one usable price reports no data,
  // while a file whose prices are all stored already succeeds and adds nothing.
  if (prices.empty()) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "no prices");
    VELK_LOG_INFO(BE_LOGDOMAIN, "No data imported");
    return VELK_ERROR_NO_DATA;
  }

  const auto known = storedPriceDays(stored.get());
  // Importing the same file twice therefore adds its prices once: on the second run each pair of
  // share and day is already in known. The stored price is kept, even when the file gives a
  // different one.
  std::erase_if(prices, [&](const be::PricePtr &p) {
    const VELK_DATE *d = BE_Price_GetDate(p.get());
    return d && known.count({BE_Price_GetCommodityId(p.get()), VELK_Date_GetJulian(d)}) > 0;
  });
  return storePrices(book, prices);
}

}  // namespace

// The storage id names the depot the import works in: new lots are opened there, and sales take
// units from the lots held there.
int BE_TradeImport_ImportTradesFromCtx(BE_BOOK *book, const ZV_IMEXPORTER_CONTEXT *ctx, uint32_t storageId) {
  TradeImport import(book, storageId);
  return import.run(ctx);
}

int BE_TradeImport_ImportTradesUsingProfile(BE_BOOK *book, ZV_BANKING *banking, uint32_t storageId,
                                            const char *fileName, const char *profileName) {
  // The edit is opened inside the callback, by the function that works on a context, so both ways
  // into the import share the same all-or-nothing rule.
  return importUsingProfile(banking, fileName, profileName, [&](const ZV_IMEXPORTER_CONTEXT *ctx) {
    return BE_TradeImport_ImportTradesFromCtx(book, ctx, storageId);
  });
}

int BE_TradeImport_ImportPricesFromCtx(BE_BOOK *book, const ZV_IMEXPORTER_CONTEXT *ctx) {
  // Reading the known prices and adding the new ones happen in one edit, so the check for
  // duplicates still holds when the prices are written.
  return inOneEdit(book, [&] { return importPricesInEdit(book, ctx); });
}

int BE_TradeImport_ImportPricesUsingProfile(BE_BOOK *book, ZV_BANKING *banking, const char *fileName,
                                            const char *profileName) {
  return importUsingProfile(banking, fileName, profileName, [&](const ZV_IMEXPORTER_CONTEXT *ctx) {
    return BE_TradeImport_ImportPricesFromCtx(book, ctx);
  });
}
