/*
 * Runs csv imports against a book of their own and reads back what they stored. SetUp makes the
 * book first, then the commodities and the depot whose ids later calls need, and last the banking
 * handle with its profile file. An import writes its text to a file under home_ and passes the
 * path on; counts, lotAmounts and overview then read from the book again, so they show what was
 * stored. The free functions turn the nodes of the overview into vectors and texts, so one
 * comparison covers all figures of a node.
 */
#pragma once
// A book with the depot tables, the currencies EUR and USD and one depot, a banking handle
// whose csv profiles include "trades" and "prices" (tests/data/depot/trades.conf), and
// short ways to import csv texts and to read what the book holds.
#include <filesystem>
#include <string>
#include <vector>

#include <engine/lib/book/trade/be_lot.h>
#include <engine/lib/book/trade/be_share.h>
#include <engine/lib/book/trade/be_storage.h>
#include <engine/lib/book/trade/be_trade.h>
#include <engine/lib/book/trade/be_trade_item.h>
#include <engine/lib/business/trade/be_share_info.h>
#include <engine/lib/business/trade/be_trade_import.h>
#include <engine/lib/business/trade/be_trade_utils.h>
#include <velkano/error.h>
#include <zentavo/banking.h>
#include <zentavo/holders.h>

#include "brindor_test_support.h"

namespace depottest {

// The shared helpers this area uses.
using brindortest::Book, brindortest::Commodity, brindortest::Date, brindortest::DbNode, brindortest::EngineTest, brindortest::LogCapture, brindortest::Owned, brindortest::Price,
    brindortest::date, brindortest::text, brindortest::value, brindortest::valueText;
using Banking = zv::BankingPtr;
using ShareInfo = be::ShareInfoPtr;
using ShareList = be::ShareListPtr;
using LotList = be::LotListPtr;
using TradeList = be::TradeListPtr;
using TradeItemList = be::TradeItemListPtr;
using PriceList = be::PriceListPtr;
using StorageList = be::StorageListPtr;
using CommodityList = be::CommodityListPtr;

class DepotTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A fatal failure in the base SetUp ends that function alone, so it has to be asked for here
    // before the set-up goes on.
    if (HasFatalFailure()) return;
    // The helpers below expect their reads and adds to succeed, so a table they use belongs in
    // this list.
    book_ = createBook("dir://", "book",
                       {BE_BOOK_TABLE_TYPE_IDCOUNTER, BE_BOOK_TABLE_TYPE_COMMODITY, BE_BOOK_TABLE_TYPE_SHARE,
                        BE_BOOK_TABLE_TYPE_LOT, BE_BOOK_TABLE_TYPE_TRADE, BE_BOOK_TABLE_TYPE_TRADEITEM,
                        BE_BOOK_TABLE_TYPE_STORAGE, BE_BOOK_TABLE_TYPE_SHAREPRICE});
    ASSERT_TRUE(book_);
    eur_ = addCommodity("EUR");
    usd_ = addCommodity("USD");
    be::StoragePtr depot(BE_Storage_new());
    BE_Storage_SetName(depot.get(), "Main");
    ASSERT_EQ(0, BE_Book_AddStorage(book_.get(), BE_BOOK_TABLE_TYPE_STORAGE, depot.get(), 1));
    // The id is taken from the object after the add; importTrades passes it as the depot of the
    // trades.
    depotId_ = BE_Storage_GetId(depot.get());

    const std::string zentavo = home_.file("zentavo");
    banking_.reset(ZV_Banking_new("brindor-test", zentavo.c_str(), 0));
    ASSERT_TRUE(banking_);
    ASSERT_EQ(0, ZV_Banking_Init(banking_.get()));
    // The copy is called depot.conf, but an import picks a profile by the name "trades" or
    // "prices", not by the file name. It has to be in place before the first import.
    std::filesystem::create_directories(zentavo + "/profiles/csv");
    testsupport::writeFile(zentavo + "/profiles/csv/depot.conf",
                           testsupport::readFile(testsupport::dataPath("depot/trades.conf")));
  }
  void TearDown() override {
    // GoogleTest calls TearDown even when SetUp failed, so the handle may be missing. Fini needs
    // the handle and therefore comes before the reset.
    if (banking_) ZV_Banking_Fini(banking_.get());
    banking_.reset();
    book_.reset();
    EngineTest::TearDown();
  }

  // EXPECT is used because ASSERT cannot stand in a function that returns a value; after a failed
  // add the test goes on with whatever id the object has.
  uint32_t addCommodity(const char *code) {
    Commodity c(BE_Commodity_new());
    BE_Commodity_SetCode(c.get(), code);
    EXPECT_EQ(0, BE_Book_AddCommodity(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, c.get(), 1));
    return BE_Commodity_GetId(c.get());
  }

  // Writes the csv text to a file and imports it with the profile "trades" or "prices".
  int importTrades(const std::string &csv) {
    // The result code is handed back unchecked, so a test can also expect an import to fail. The
    // temporary path lives until the call returns.
    return BE_TradeImport_ImportTradesUsingProfile(book_.get(), banking_.get(), depotId_,
                                                   writeCsv(csv).c_str(), "trades");
  }
  // Takes no depot, unlike importTrades.
  int importPrices(const std::string &csv) {
    return BE_TradeImport_ImportPricesUsingProfile(book_.get(), banking_.get(), writeCsv(csv).c_str(),
                                                   "prices");
  }
  std::string writeCsv(const std::string &csv) {
    // The counter goes up first, giving import-1.csv, import-2.csv and so on, so a second import
    // in one test does not overwrite the file of the first.
    const std::string path = home_.file("import-" + std::to_string(++files_) + ".csv");
    testsupport::writeFile(path, csv);
    return path;
  }

  // Number of records of each depot table: shares, lots, trades, trade items, prices.
  std::vector<uint32_t> counts() {
    ShareList shares(BE_Share_List_new());
    LotList lots(BE_Lot_List_new());
    TradeList trades(BE_Trade_List_new());
    TradeItemList items(BE_TradeItem_List_new());
    PriceList prices(BE_Price_List_new());
    EXPECT_EQ(0, BE_Book_ReadShareList(book_.get(), BE_BOOK_TABLE_TYPE_SHARE, shares.get()));
    EXPECT_EQ(0, BE_Book_ReadLotList(book_.get(), BE_BOOK_TABLE_TYPE_LOT, lots.get()));
    EXPECT_EQ(0, BE_Book_ReadTradeList(book_.get(), BE_BOOK_TABLE_TYPE_TRADE, trades.get()));
    EXPECT_EQ(0, BE_Book_ReadTradeItemList(book_.get(), BE_BOOK_TABLE_TYPE_TRADEITEM, items.get()));
    EXPECT_EQ(0, BE_Book_ReadPriceList(book_.get(), BE_BOOK_TABLE_TYPE_SHAREPRICE, prices.get()));
    // Tests compare the vector by position, so a new table belongs at the end.
    return {BE_Share_List_GetCount(shares.get()), BE_Lot_List_GetCount(lots.get()),
            BE_Trade_List_GetCount(trades.get()), BE_TradeItem_List_GetCount(items.get()),
            BE_Price_List_GetCount(prices.get())};
  }

  // The stored lots' remaining units, in book order.
  std::vector<std::string> lotAmounts() {
    LotList lots(BE_Lot_List_new());
    EXPECT_EQ(0, BE_Book_ReadLotList(book_.get(), BE_BOOK_TABLE_TYPE_LOT, lots.get()));
    std::vector<std::string> out;
    // The texts are copies and outlive the list, which is freed on return.
    for (BE_LOT *l = BE_Lot_List_First(lots.get()); l; l = BE_Lot_List_Next(l))
      out.push_back(text(BE_Lot_GetAmount(l)));
    return out;
  }

  // The caller owns the tree. Node pointers, such as those from children, are good only while this
  // holder lives.
  ShareInfo overview() { return ShareInfo(BE_TradeUtils_CollectShareInfo(book_.get())); }

  Book book_;
  Banking banking_;
  uint32_t eur_ = 0, usd_ = 0, depotId_ = 0;
  int files_ = 0;
};

// The children of a node in order.
inline std::vector<BE_SHAREINFO *> children(const BE_SHAREINFO *node) {
  // Collects direct children alone; deeper levels need a further call on a child.
  std::vector<BE_SHAREINFO *> out;
  for (BE_SHAREINFO *c = BE_ShareInfo_Tree2_GetFirstChild(node); c; c = BE_ShareInfo_Tree2_GetNext(c))
    out.push_back(c);
  return out;
}

// The money and unit figures of a node, as exact texts, for one comparison.
struct Figures {
  std::string amount, fees, realized, unrealized, value, performance, currency;
  // The default comparison covers all seven fields, so a field added later is compared too.
  bool operator==(const Figures &) const = default;
};
inline Figures figures(const BE_SHAREINFO *n) {
  // The values are matched to the fields by position, and all are strings, so a swapped pair would
  // still compile. The order must be that of the struct, here and in expected.
  return {text(BE_ShareInfo_GetAmount(n)),         text(BE_ShareInfo_GetTotalFeesAmount(n)),
          text(BE_ShareInfo_GetRealizedGain(n)),   text(BE_ShareInfo_GetUnrealizedGain(n)),
          text(BE_ShareInfo_GetCurrentValue(n)),   text(BE_ShareInfo_GetPerformance(n)),
          text(BE_ShareInfo_GetCurrency(n))};
}
// Lets GoogleTest print both sides in words when a comparison fails.
inline std::ostream &operator<<(std::ostream &os, const Figures &f) {
  return os << "amount " << f.amount << ", fees " << f.fees << ", realized " << f.realized << ", unrealized "
            << f.unrealized << ", value " << f.value << ", performance " << f.performance << ", "
            << f.currency;
}
// Figures from decimal texts ("<null>" for absent).
inline Figures expected(const char *amount, const char *fees, const char *realized, const char *unrealized,
                        const char *value, const char *performance, const char *currency) {
  // Numbers go through valueText to get the same spelling that figures reads from a node; "<null>"
  // is no number and is kept as it is. The currency is a code and skips this step.
  auto v = [](const char *d) { return std::string(d) == "<null>" ? std::string(d) : valueText(d); };
  return {v(amount), v(fees), v(realized), v(unrealized), v(value), v(performance), currency};
}

}  // namespace depottest
