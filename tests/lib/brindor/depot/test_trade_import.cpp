// Trades and prices imported from csv files through profiles: shares, lots first in first
// out, fees, refused files and duplicates.
#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <engine/lib/book/be_price_fns.h>
#include <velkano/error.h>

#include "depot_test_support.h"

namespace depottest {
namespace {

const char *kHeader = "Date;ISIN;Name;Units;Price;Currency;Fees;Amount\n";

class TradeImportTest : public DepotTest {
protected:
  // The stored trades as "type units @price fee fee", sorted.
  std::vector<std::string> trades() {
    be::TradeListPtr list(BE_Trade_List_new());
    EXPECT_EQ(0, BE_Book_ReadTradeList(book_.get(), BE_BOOK_TABLE_TYPE_TRADE, list.get()));
    std::vector<std::string> out;
    for (BE_TRADE *t = BE_Trade_List_First(list.get()); t; t = BE_Trade_List_Next(t))
      out.push_back(std::string(BE_TradeType_toString(BE_Trade_GetType(t))) + " " + text(BE_Trade_GetAmount(t)) +
                    " @" + text(BE_Trade_GetPriceAmount(t)) + " fee " + text(BE_Trade_GetFeeAmount(t)));
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(TradeImportTest, TwoBuysAndALargerSale) {
  testing::internal::CaptureStderr();
  ASSERT_EQ(0, importTrades(testsupport::readFile(testsupport::dataPath("depot/two-buys-one-sale.csv"))));
  const std::string listing = testing::internal::GetCapturedStderr();

  EXPECT_EQ((std::vector<uint32_t>{1, 2, 3, 4, 0}), counts());
  // The sale emptied the first lot and took 20 of the second.
  EXPECT_EQ((std::vector<std::string>{valueText("0"), valueText("30")}), lotAmounts());
  // The second buy had no fee: value 555.00 less 50 x 11.00.
  EXPECT_EQ((std::vector<std::string>{"buy 100 @10 fee 5", "buy 50 @11 fee 5", "sell 120 @12 fee 3"}), trades());

  be::ShareListPtr shares(BE_Share_List_new());
  ASSERT_EQ(0, BE_Book_ReadShareList(book_.get(), BE_BOOK_TABLE_TYPE_SHARE, shares.get()));
  BE_SHARE *share = BE_Share_List_First(shares.get());
  EXPECT_EQ("XS0000000001", text(BE_Share_GetIsin(share)));
  EXPECT_EQ("Alpha Mining", text(BE_Share_GetName(share)));
  EXPECT_EQ("automatically created upon import", text(BE_Share_GetNote(share)));

  // Each lot holds its buy item and the part of the sale it gave; lots sit in the depot.
  be::TradeListPtr tradeList(BE_Trade_List_new());
  be::StorageListPtr depots(BE_Storage_List_new());
  be::CommodityListPtr commodities(BE_Commodity_List_new());
  be::ShareListPtr graph(BE_Share_List_new());
  ASSERT_EQ(0, BE_TradeUtils_ReadTradeObjects(book_.get(), graph.get(), tradeList.get(), depots.get(),
                                              commodities.get()));
  BE_LOT_LIST *lots = BE_Share_GetTmpLotList(BE_Share_List_First(graph.get()));
  ASSERT_EQ(2u, BE_Lot_List_GetCount(lots));
  for (BE_LOT *lot = BE_Lot_List_First(lots); lot; lot = BE_Lot_List_Next(lot)) {
    EXPECT_EQ(depotId_, BE_Lot_GetStorageId(lot));
    EXPECT_EQ(eur_, BE_Lot_GetPriceCommodityId(lot));
    EXPECT_EQ(2u, BE_TradeItem_List_GetCount(BE_Lot_GetTmpTradeItemList(lot)));
  }

  EXPECT_NE(std::string::npos, listing.find("!* Alpha Mining (XS0000000001)\n")) << listing;
  EXPECT_NE(std::string::npos, listing.find("  * 2024/02/10 30.00\n")) << listing;
  EXPECT_NE(std::string::npos, listing.find("    Sell 20.00 items on 2024/03/10  for 12.00 [")) << listing;
}

struct SaleCase {
  const char *what;
  const char *rows;
  int result;
  std::vector<const char *> lots;  // remaining units after the import; empty: nothing stored
};

const SaleCase kSaleCases[] = {
    {"exactly all units", "2024-01-10;XS1;A;100;10;EUR;1;\n2024-02-10;XS1;A;-100;11;EUR;1;\n", 0, {"0"}},
    {"one unit more", "2024-01-10;XS1;A;100;10;EUR;1;\n2024-02-10;XS1;A;-101;11;EUR;1;\n", -1, {}},
    {"sale listed before its buy", "2024-02-10;XS1;A;-40;11;EUR;1;\n2024-01-10;XS1;A;100;10;EUR;1;\n", 0,
     {"60"}},
    {"same day: the buy comes first", "2024-01-10;XS1;A;-40;11;EUR;1;\n2024-01-10;XS1;A;100;10;EUR;1;\n", 0,
     {"60"}},
    {"a lot bought after the sale is not used",
     "2024-01-10;XS1;A;50;10;EUR;1;\n2024-03-10;XS1;A;50;10;EUR;1;\n2024-02-10;XS1;A;-60;11;EUR;1;\n", -1, {}},
    {"sale without any lot", "2024-02-10;XS1;A;-1;11;EUR;1;\n", -1, {}},
};

class SaleMatchingTest : public DepotTest, public testing::WithParamInterface<SaleCase> {};

TEST_P(SaleMatchingTest, UnitsComeOnlyFromLotsHeldOnTheSalesDay) {
  const SaleCase &c = GetParam();
  testing::internal::CaptureStderr();
  LogCapture log;
  EXPECT_EQ(c.result, importTrades(std::string(kHeader) + c.rows));
  testing::internal::GetCapturedStderr();
  std::vector<std::string> lots;
  for (const char *l : c.lots) lots.push_back(valueText(l));
  EXPECT_EQ(lots, lotAmounts());
  if (c.result < 0) {
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, 0, 0}), counts());
    EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "More shares sold then are available.") ||
                log.contains(VELK_LoggerLevel_Error, "Shares for \"A\" sold but no lots."));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaleMatchingTest, testing::ValuesIn(kSaleCases),
                         [](const testing::TestParamInfo<SaleCase> &info) { return "case" + std::to_string(info.index); });

TEST_F(TradeImportTest, StoredLotsAreTakenOldestFirst) {
  testing::internal::CaptureStderr();
  ASSERT_EQ(0, importTrades(std::string(kHeader) + "2024-02-01;XS1;A;10;10;EUR;1;\n"));
  ASSERT_EQ(0, importTrades(std::string(kHeader) + "2024-01-01;XS1;A;10;10;EUR;1;\n"));
  ASSERT_EQ(0, importTrades(std::string(kHeader) + "2024-03-01;XS1;A;-15;11;EUR;1;\n"));
  testing::internal::GetCapturedStderr();
  // Book order: the February lot, then the January lot, which the sale emptied first.
  EXPECT_EQ((std::vector<std::string>{valueText("5"), valueText("0")}), lotAmounts());
}

TEST_F(TradeImportTest, SalesTakeOnlyFromLotsOfTheirDepot) {
  be::StoragePtr second(BE_Storage_new());
  BE_Storage_SetName(second.get(), "Second");
  ASSERT_EQ(0, BE_Book_AddStorage(book_.get(), BE_BOOK_TABLE_TYPE_STORAGE, second.get(), 1));
  auto importInto = [&](const BE_STORAGE *depot, const char *rows) {
    return BE_TradeImport_ImportTradesUsingProfile(book_.get(), banking_.get(), BE_Storage_GetId(depot),
                                                   writeCsv(std::string(kHeader) + rows).c_str(), "trades");
  };
  testing::internal::CaptureStderr();
  LogCapture log;
  ASSERT_EQ(0, importTrades(std::string(kHeader) + "2024-01-10;XS1;A;100;10;EUR;1;\n"));
  // The second depot holds nothing of the share: its sale is refused, the first depot keeps all.
  EXPECT_EQ(VELK_ERROR_GENERIC, importInto(second.get(), "2024-02-10;XS1;A;-40;11;EUR;1;\n"));
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "Shares for \"A\" sold but no lots."));
  EXPECT_EQ((std::vector<uint32_t>{1, 1, 1, 1, 0}), counts());
  EXPECT_EQ(0, importInto(second.get(), "2024-01-20;XS1;A;10;10;EUR;1;\n"));
  EXPECT_EQ(VELK_ERROR_GENERIC, importInto(second.get(), "2024-02-10;XS1;A;-40;11;EUR;1;\n"));
  EXPECT_EQ(0, importInto(second.get(), "2024-02-10;XS1;A;-4;11;EUR;1;\n"));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ((std::vector<std::string>{valueText("100"), valueText("6")}), lotAmounts());
}

// While it lives, the process's default SQLite file layer is the one before it with a sleep
// that first notes that a connection waits: SQLite sleeps only while another connection holds
// the lock it wants. Connections opened while it lives use it.
class LockWaitWatch {
public:
  LockWaitWatch() : base_(sqlite3_vfs_find(nullptr)), vfs_(*base_) {
    current_ = this;
    vfs_.zName = "brindor-test-lockwait";
    vfs_.xSleep = &LockWaitWatch::sleep;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~LockWaitWatch() {
    sqlite3_vfs_register(base_, 1);
    sqlite3_vfs_unregister(&vfs_);
    current_ = nullptr;
  }
  // Returns once a connection has waited for a lock or stop() was called → whether one waited.
  bool awaitWaiter() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return waited_ || stopped_; });
    return waited_;
  }
  void stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
  }

private:
  static int sleep(sqlite3_vfs *, int microseconds) {
    LockWaitWatch *self = current_;
    {
      std::lock_guard<std::mutex> lock(self->mutex_);
      self->waited_ = true;
    }
    self->changed_.notify_all();
    return self->base_->xSleep(self->base_, microseconds);
  }
  static inline LockWaitWatch *current_ = nullptr;
  sqlite3_vfs *base_;
  sqlite3_vfs vfs_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool waited_ = false;
  bool stopped_ = false;
};

// The book's connections are opened in the fixture, under the watch.
class TradeImportWaitTest : public TradeImportTest {
protected:
  LockWaitWatch watch_;
};

TEST_F(TradeImportWaitTest, ImportWorksFromTheDepotAnotherWriterLeaves) {
  // Another handle on the book, as a second process has, holds an edit that adds the share.
  Book other = newBook("dir://");
  ASSERT_EQ(0, BE_Book_Open(other.get(), BE_BOOK_FLAGS_READWRITE));
  for (int type : {BE_BOOK_TABLE_TYPE_IDCOUNTER, BE_BOOK_TABLE_TYPE_SHARE})
    ASSERT_EQ(0, BE_Book_OpenTable(other.get(), type, BE_BOOK_FLAGS_READWRITE));
  ASSERT_EQ(0, BE_Book_BeginEdit(other.get(), 0));
  be::SharePtr share(BE_Share_new());
  BE_Share_SetIsin(share.get(), "XS1");
  ASSERT_EQ(0, BE_Book_AddShare(other.get(), BE_BOOK_TABLE_TYPE_SHARE, share.get(), 0));
  // The other writer ends its edit once the import waits for it.
  std::thread writer([&] {
    EXPECT_TRUE(watch_.awaitWaiter()) << "the import did not wait for the other writer";
    EXPECT_EQ(0, BE_Book_EndEdit(other.get(), 0));
  });
  // The import waits for that edit and then finds the share instead of adding a second one.
  testing::internal::CaptureStderr();
  EXPECT_EQ(0, importTrades(std::string(kHeader) + "2024-01-10;XS1;A;100;10;EUR;1;\n"));
  testing::internal::GetCapturedStderr();
  watch_.stop();
  writer.join();
  EXPECT_EQ((std::vector<uint32_t>{1, 1, 1, 1, 0}), counts());
}

TEST_F(TradeImportTest, CurrenciesTheBookLacksAreNamedOnce) {
  testing::internal::CaptureStderr();
  LogCapture log;
  ASSERT_EQ(0, importTrades(std::string(kHeader) + "2024-01-10;CH1;A;10;10;CHF;1;\n2024-01-11;CH1;A;-5;11;CHF;1;\n"));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Warning, "Currency \"CHF\" is not a commodity of the book"));
  ASSERT_EQ(0, importPrices("Date;ISIN;Price;Currency\n2024-02-01;CH1;12;CHF\n2024-02-01;CH1;12;EUR\n"));
  EXPECT_EQ(2, log.count(VELK_LoggerLevel_Warning, "Currency \"CHF\" is not a commodity of the book"));
}

TEST_F(TradeImportTest, FeesAreDerivedFromTheValueWhenMissing) {
  testing::internal::CaptureStderr();
  ASSERT_EQ(0, importTrades(std::string(kHeader) +
                            "2024-01-10;XS1;A;100;10.00;EUR;;1005.00\n"   // buy: value - gross
                            "2024-01-11;XS1;A;-50;10.00;EUR;0;495.00\n"   // sale: gross - value
                            "2024-01-12;XS1;A;10;10.00;EUR;;\n"           // no value: no fee
                            "2024-01-13;XS1;A;10;10.00;EUR;2.50;999.00\n"  // a fee is kept
                            ));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ((std::vector<std::string>{"buy 10 @10 fee 0", "buy 10 @10 fee 2.5", "buy 100 @10 fee 5",
                                      "sell 50 @10 fee 5"}),
            trades());
}

TEST_F(TradeImportTest, RowsWithoutUnitsAreSkippedWithAWarning) {
  testing::internal::CaptureStderr();
  LogCapture log;
  ASSERT_EQ(0, importTrades(std::string(kHeader) + "2024-01-10;XS1;A;100;10;EUR;1;\n" +
                            "2024-01-11;XS2;Beta Oil;;10;EUR;1;\n" + "2024-01-12;XS3;C;0;10;EUR;1;\n"));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ((std::vector<uint32_t>{1, 1, 1, 1, 0}), counts());
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Warning, "without units skipped: Beta Oil (XS2) on 2024/01/11"));
}

TEST_F(TradeImportTest, MalformedFilesNameTheLineAndStoreNothing) {
  const char *files[] = {
      "2024-01-10;XS1;A;100;10;EUR;1;\n2024-01-11;XS1;A;ten;10;EUR;1;\n",  // bad number
      "2024-01-10;XS1;A;100;10;EUR;1;\n2024-13-11;XS1;A;1;10;EUR;1;\n",    // bad date
      "2024-01-10;XS1;A;100;10;EUR;1;\n2024-01-11;XS1;A;1;10\n",           // fields missing
  };
  for (const char *rows : files) {
    SCOPED_TRACE(rows);
    LogCapture log;
    EXPECT_EQ(VELK_ERROR_BAD_DATA, importTrades(std::string(kHeader) + rows));
    EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "line 3")) << rows;
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, 0, 0}), counts());
  }
  LogCapture log;
  EXPECT_EQ(VELK_ERROR_BAD_DATA, importPrices("Date;ISIN;Price;Currency\n2024-01-01;XS1;1.2.3;EUR\n"));
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "line 2"));
}

TEST_F(TradeImportTest, SecondImportUsesTheStoredLots) {
  testing::internal::CaptureStderr();
  ASSERT_EQ(0, importTrades(std::string(kHeader) + "2024-01-10;XS1;A;100;10;EUR;1;\n"));
  ASSERT_EQ(0, importTrades(std::string(kHeader) + "2024-02-10;XS1;A;-30;11;EUR;1;\n"));
  EXPECT_EQ(VELK_ERROR_GENERIC, importTrades(std::string(kHeader) + "2024-03-10;XS1;A;-71;11;EUR;1;\n"));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ((std::vector<uint32_t>{1, 1, 2, 2, 0}), counts());
  EXPECT_EQ((std::vector<std::string>{valueText("70")}), lotAmounts());
}

TEST_F(TradeImportTest, PricesOfKnownSharesWithoutDuplicatesOfStoredDays) {
  testing::internal::CaptureStderr();
  ASSERT_EQ(0, importTrades(std::string(kHeader) + "2024-01-10;XS0000000001;A;100;10;EUR;1;\n"));
  testing::internal::GetCapturedStderr();
  const std::string prices = testsupport::readFile(testsupport::dataPath("depot/prices.csv"));
  LogCapture log;
  // Two prices of one day in one file are both kept; the row without a price is skipped and
  // the unknown ISIN is ignored.
  ASSERT_EQ(0, importPrices(prices));
  EXPECT_EQ(2u, counts()[4]);
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Warning, "Price without unit price skipped: XS0000000001 on 2024/03/02"));
  // The same file again: both prices are already held for that share and day.
  ASSERT_EQ(0, importPrices(prices));
  EXPECT_EQ(2u, counts()[4]);

  be::PriceListPtr list(BE_Price_List_new());
  ASSERT_EQ(0, BE_Book_ReadPriceList(book_.get(), BE_BOOK_TABLE_TYPE_SHAREPRICE, list.get()));
  BE_PRICE *first = BE_Price_List_First(list.get());
  EXPECT_EQ(valueText("11.5"), text(BE_Price_GetPriceAmount(first)));
  EXPECT_EQ(eur_, BE_Price_GetPriceCommodityId(first));
  EXPECT_EQ("20240301", text(BE_Price_GetDate(first)));

  EXPECT_EQ(VELK_ERROR_NO_DATA, importPrices("Date;ISIN;Price;Currency\n2024-03-01;XS9;1.00;EUR\n"));
}

TEST_F(TradeImportTest, PricesWithoutADayAreSkipped) {
  testing::internal::CaptureStderr();
  ASSERT_EQ(0, importTrades(std::string(kHeader) + "2024-01-10;XS1;A;100;10;EUR;1;\n"));
  testing::internal::GetCapturedStderr();
  const std::string prices = "Date;ISIN;Price;Currency\n;XS1;13.00;EUR\n2024-03-01;XS1;12.00;EUR\n";
  LogCapture log;
  ASSERT_EQ(0, importPrices(prices));
  ASSERT_EQ(0, importPrices(prices));
  EXPECT_EQ(1u, counts()[4]);
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Warning, "Price without date skipped: XS1"));
}

TEST_F(TradeImportTest, FailedReadsAreFailuresNotEmptyImports) {
  // Without its price table the book cannot be read; that is not "nothing to import".
  ASSERT_EQ(0, BE_Book_CloseTable(book_.get(), BE_BOOK_TABLE_TYPE_SHAREPRICE, 0));
  const int rv = importPrices("Date;ISIN;Price;Currency\n2024-03-01;XS9;1.00;EUR\n");
  EXPECT_LT(rv, 0);
  EXPECT_NE(VELK_ERROR_NO_DATA, rv);
  EXPECT_LT(importTrades(std::string(kHeader) + "2024-01-10;XS1;A;100;10;EUR;1;\n"), 0);
}

TEST_F(TradeImportTest, UnknownProfileAndMissingFile) {
  EXPECT_EQ(VELK_ERROR_NOT_FOUND,
            BE_TradeImport_ImportTradesUsingProfile(book_.get(), banking_.get(), depotId_,
                                                    writeCsv(kHeader).c_str(), "no-such-profile"));
  EXPECT_EQ(VELK_ERROR_NOT_FOUND,
            BE_TradeImport_ImportPricesUsingProfile(book_.get(), banking_.get(),
                                                    home_.file("missing.csv").c_str(), "prices"));
}

}  // namespace
}  // namespace depottest
