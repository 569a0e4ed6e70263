// The depot overview built from a book: units, fees, gains, value and performance per lot,
// share and total, with totals kept per currency.
#include <tuple>

#include "depot_test_support.h"

namespace depottest {
namespace {

const char *kTrades = "Date;ISIN;Name;Units;Price;Currency;Fees;Amount\n";
const char *kPrices = "Date;ISIN;Price;Currency\n";

class OverviewTest : public DepotTest {
protected:
  void importQuietly(const std::string &rows) {
    testing::internal::CaptureStderr();
    ASSERT_EQ(0, importTrades(kTrades + rows));
    testing::internal::GetCapturedStderr();
  }
};

TEST_F(OverviewTest, WorkedExampleOfOneLot) {
  importQuietly("2024-01-10;XS1;Alpha;100;10.00;EUR;5.00;\n2024-02-10;XS1;Alpha;-40;12.00;EUR;3.00;\n");
  ASSERT_EQ(0, importPrices(std::string(kPrices) + "2024-01-31;XS1;10.50;EUR\n2024-03-01;XS1;11.00;EUR\n"));

  be::ShareInfoPtr root = overview();
  ASSERT_TRUE(root);
  EXPECT_EQ("Total", text(BE_ShareInfo_GetName(root.get())));
  auto shares = children(root.get());
  ASSERT_EQ(1u, shares.size());
  auto lots = children(shares[0]);
  ASSERT_EQ(1u, lots.size());
  BE_SHAREINFO *lot = lots[0];
  EXPECT_EQ(BE_ShareInfoType_Lot, BE_ShareInfo_GetType(lot));
  EXPECT_EQ("2024-01-10", text(BE_ShareInfo_GetName(lot)));
  EXPECT_EQ("Main", text(BE_ShareInfo_GetDepotName(lot)));
  EXPECT_EQ(expected("60", "8", "80", "60", "660", "10", "EUR"), figures(lot));

  auto trades = children(lot);
  ASSERT_EQ(2u, trades.size());
  EXPECT_EQ(expected("100", "5", "0", "0", "0", "0", "EUR"), figures(trades[0]));
  EXPECT_EQ(expected("-40", "3", "80", "0", "0", "20", "EUR"), figures(trades[1]));
  EXPECT_EQ("20240210", text(BE_ShareInfo_GetDate(trades[1])));

  EXPECT_EQ(valueText("11"), text(BE_ShareInfo_GetPriceAmount(shares[0])));
  // A share and a total have no performance of their own: unknown, never 0.
  EXPECT_EQ(expected("60", "8", "80", "60", "660", "<null>", "EUR"), figures(shares[0]));
  EXPECT_EQ(expected("60", "8", "80", "60", "660", "<null>", "EUR"), figures(root.get()));
  EXPECT_EQ(nullptr, BE_ShareInfo_GetPriceAmount(root.get()));
}

TEST_F(OverviewTest, SaleOverTwoLotsCountsItsFeeOnce) {
  importQuietly(testsupport::readFile(testsupport::dataPath("depot/two-buys-one-sale.csv")).substr(
      std::string(kTrades).size()));
  be::ShareInfoPtr root = overview();
  ASSERT_TRUE(root);
  auto lots = children(children(root.get())[0]);
  ASSERT_EQ(2u, lots.size());
  // No price yet: nothing unrealized, no value.
  EXPECT_EQ(expected("0", "8", "200", "0", "0", "0", "EUR"), figures(lots[0]));
  EXPECT_EQ(expected("30", "5", "20", "0", "0", "0", "EUR"), figures(lots[1]));
  EXPECT_EQ(valueText("0"), text(BE_ShareInfo_GetTotalFeesAmount(children(lots[1])[1])));
  EXPECT_EQ(expected("30", "13", "220", "0", "0", "<null>", "EUR"), figures(root.get()));
}

TEST_F(OverviewTest, TotalsArePerCurrency) {
  importQuietly("2024-01-10;XS1;Alpha;10;10.00;EUR;1.00;\n2024-01-10;US2;Beta;4;50.00;USD;2.00;\n"
                "2024-01-11;XS3;Gamma;5;20.00;EUR;1.00;\n");
  ASSERT_EQ(0, importPrices(std::string(kPrices) +
                            "2024-02-01;XS1;12.00;EUR\n2024-02-01;US2;55.00;USD\n2024-02-01;XS3;20.00;EUR\n"));
  be::ShareInfoPtr root = overview();
  ASSERT_TRUE(root);
  auto nodes = children(root.get());
  ASSERT_EQ(5u, nodes.size());  // three shares, then one total per currency
  // Units of several shares do not add up: unknown, as the performance of every total.
  EXPECT_EQ(expected("<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>"), figures(root.get()));
  EXPECT_EQ(expected("<null>", "2", "0", "20", "220", "<null>", "EUR"), figures(nodes[3]));
  EXPECT_EQ(expected("4", "2", "0", "20", "220", "<null>", "USD"), figures(nodes[4]));
  EXPECT_EQ("Total", text(BE_ShareInfo_GetName(nodes[4])));
  EXPECT_EQ(0u, BE_ShareInfo_GetId(nodes[4]));
}

TEST_F(OverviewTest, GainsCompareOnlyPricesOfOneCurrency) {
  // Alpha is bought in euros, sold and quoted in dollars; Beta's quote names no currency.
  importQuietly("2024-01-10;XS1;Alpha;10;10.00;EUR;1.00;\n2024-02-10;XS1;Alpha;-4;12.00;USD;1.00;\n"
                "2024-01-10;XS2;Beta;10;10.00;EUR;1.00;\n");
  ASSERT_EQ(0, importPrices(std::string(kPrices) + "2024-03-01;XS1;11.00;USD\n2024-03-01;XS2;12.00;\n"));
  be::ShareInfoPtr root = overview();
  ASSERT_TRUE(root);
  auto shares = children(root.get());
  ASSERT_EQ(2u, shares.size());
  // Gains, values and performances across currencies cannot be computed: they are unknown
  // (absent), never zero, and so is every sum that would hold them. A quote whose currency
  // the book does not know is never set against a buy in euros.
  BE_SHAREINFO *alphaLot = children(shares[0])[0];
  EXPECT_EQ(expected("6", "1", "<null>", "<null>", "<null>", "<null>", "EUR"), figures(alphaLot));
  EXPECT_EQ(expected("-4", "1", "<null>", "0", "0", "<null>", "USD"), figures(children(alphaLot)[1]));
  EXPECT_EQ(expected("6", "1", "<null>", "<null>", "<null>", "<null>", "EUR"), figures(shares[0]));
  EXPECT_EQ(expected("10", "1", "0", "<null>", "<null>", "<null>", "EUR"), figures(children(shares[1])[0]));
  EXPECT_EQ(expected("10", "1", "0", "<null>", "<null>", "<null>", "EUR"), figures(shares[1]));
  EXPECT_EQ(expected("<null>", "2", "<null>", "<null>", "<null>", "<null>", "EUR"), figures(root.get()));
}

TEST_F(OverviewTest, ShareBoughtInTwoCurrenciesShowsNoMoneyTotal) {
  importQuietly("2024-01-10;XS1;Alpha;10;10.00;EUR;1.00;\n2024-01-11;XS1;Alpha;5;11.00;USD;2.00;\n");
  be::ShareInfoPtr root = overview();
  ASSERT_TRUE(root);
  auto shares = children(root.get());
  ASSERT_EQ(1u, shares.size());
  EXPECT_EQ(expected("15", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>"), figures(shares[0]));
  EXPECT_EQ(expected("5", "2", "0", "0", "0", "0", "USD"), figures(children(shares[0])[1]));
  EXPECT_EQ(expected("15", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>"), figures(root.get()));
}

TEST_F(OverviewTest, EmptyBookSharesWithoutLotsAndDanglingRecords) {
  EXPECT_FALSE(overview());

  be::SharePtr watched(BE_Share_new());
  BE_Share_SetName(watched.get(), "Watched");
  ASSERT_EQ(0, BE_Book_AddShare(book_.get(), BE_BOOK_TABLE_TYPE_SHARE, watched.get(), 1));
  // A lot of no share and an item of no trade are left out.
  be::LotPtr orphan(BE_Lot_new());
  BE_Lot_SetCommodityId(orphan.get(), 999);
  BE_Lot_SetAmount(orphan.get(), nullptr);
  ASSERT_EQ(0, BE_Book_AddLot(book_.get(), BE_BOOK_TABLE_TYPE_LOT, orphan.get(), 1));
  be::TradeItemPtr item(BE_TradeItem_new());
  BE_TradeItem_SetTradeId(item.get(), 777);
  BE_TradeItem_SetLotId(item.get(), BE_Lot_GetId(orphan.get()));
  ASSERT_EQ(0, BE_Book_AddTradeItem(book_.get(), BE_BOOK_TABLE_TYPE_TRADEITEM, item.get(), 1));

  be::ShareInfoPtr root = overview();
  ASSERT_TRUE(root);
  auto shares = children(root.get());
  ASSERT_EQ(1u, shares.size());
  EXPECT_TRUE(children(shares[0]).empty());
  EXPECT_EQ(expected("0", "0", "0", "0", "0", "<null>", "<null>"), figures(shares[0]));
}

TEST_F(OverviewTest, LotShowsItsTradesInTradeOrderWhateverOrderTheItemsAreStoredIn) {
  be::SharePtr share(BE_Share_new());
  BE_Share_SetName(share.get(), "Alpha");
  ASSERT_EQ(0, BE_Book_AddShare(book_.get(), BE_BOOK_TABLE_TYPE_SHARE, share.get(), 1));
  be::LotPtr lot(BE_Lot_new());
  BE_Lot_SetCommodityId(lot.get(), BE_Share_GetId(share.get()));
  ASSERT_EQ(0, BE_Book_AddLot(book_.get(), BE_BOOK_TABLE_TYPE_LOT, lot.get(), 1));
  // Buy, then two sales, stored in that order; their items are stored the other way round.
  std::vector<uint32_t> tradeIds;
  for (const auto &[type, day, fee] : {std::tuple{BE_TradeType_Buy, "20240110", "5"},
                                       std::tuple{BE_TradeType_Sell, "20240210", "3"},
                                       std::tuple{BE_TradeType_Sell, "20240310", "2"}}) {
    be::TradePtr trade(BE_Trade_new());
    BE_Trade_SetType(trade.get(), type);
    BE_Trade_SetDate(trade.get(), date(day).get());
    BE_Trade_SetPriceAmount(trade.get(), value("10").get());
    BE_Trade_SetPriceCommodityId(trade.get(), eur_);
    BE_Trade_SetFeeAmount(trade.get(), value(fee).get());
    ASSERT_EQ(0, BE_Book_AddTrade(book_.get(), BE_BOOK_TABLE_TYPE_TRADE, trade.get(), 1));
    tradeIds.push_back(BE_Trade_GetId(trade.get()));
  }
  for (const auto &[trade, units] :
       {std::pair{tradeIds[2], "4"}, std::pair{tradeIds[1], "5"}, std::pair{tradeIds[0], "20"}}) {
    be::TradeItemPtr item(BE_TradeItem_new());
    BE_TradeItem_SetTradeId(item.get(), trade);
    BE_TradeItem_SetLotId(item.get(), BE_Lot_GetId(lot.get()));
    BE_TradeItem_SetAmount(item.get(), value(units).get());
    ASSERT_EQ(0, BE_Book_AddTradeItem(book_.get(), BE_BOOK_TABLE_TYPE_TRADEITEM, item.get(), 1));
  }

  be::ShareInfoPtr root = overview();
  ASSERT_TRUE(root);
  auto trades = children(children(children(root.get())[0])[0]);
  ASSERT_EQ(3u, trades.size());
  std::vector<std::string> days;
  for (BE_SHAREINFO *t : trades) days.push_back(text(BE_ShareInfo_GetDate(t)));
  EXPECT_EQ((std::vector<std::string>{"20240110", "20240210", "20240310"}), days);
  EXPECT_EQ(expected("-5", "3", "0", "0", "0", "0", "EUR"), figures(trades[1]));
  EXPECT_EQ(expected("-4", "2", "0", "0", "0", "0", "EUR"), figures(trades[2]));
}

TEST_F(OverviewTest, LotWithoutAmountNeverBreaksMatching) {
  importQuietly("2024-01-10;XS1;Alpha;100;10.00;EUR;5.00;\n");
  // A damaged stored lot without amount comes first; the sale passes it over.
  be::LotListPtr lots(BE_Lot_List_new());
  ASSERT_EQ(0, BE_Book_ReadLotList(book_.get(), BE_BOOK_TABLE_TYPE_LOT, lots.get()));
  be::LotPtr damaged(BE_Lot_dup(BE_Lot_List_First(lots.get())));
  BE_Lot_SetId(damaged.get(), 0);
  BE_Lot_SetAmount(damaged.get(), nullptr);
  BE_Lot_SetOpeningDate(damaged.get(), date("20230101").get());
  ASSERT_EQ(0, BE_Book_AddLot(book_.get(), BE_BOOK_TABLE_TYPE_LOT, damaged.get(), 1));
  importQuietly("2024-02-10;XS1;Alpha;-40;12.00;EUR;3.00;\n");
  EXPECT_EQ((std::vector<std::string>{valueText("60"), "<null>"}), lotAmounts());
}

}  // namespace
}  // namespace depottest

namespace depottest {
namespace {

// A trade stored without currency (its currency unknown to the book) is never set against a
// quote in euros, nor a sale in euros against it, nor two such trades against each other.
TEST_F(OverviewTest, TradesInCurrenciesTheBookLacksAreNeverSetAgainstKnownOnes) {
  importQuietly("2024-01-10;XS1;Alpha;10;10.00;CHF;1.00;\n2024-02-10;XS1;Alpha;-4;12.00;EUR;1.00;\n"
                "2024-01-10;XS2;Beta;10;10.00;CHF;1.00;\n2024-02-10;XS2;Beta;-4;12.00;CHF;1.00;\n");
  ASSERT_EQ(0, importPrices(std::string(kPrices) + "2024-03-01;XS1;11.00;EUR\n2024-03-01;XS2;11.00;EUR\n"));
  be::ShareInfoPtr root = overview();
  ASSERT_TRUE(root);
  auto shares = children(root.get());
  ASSERT_EQ(3u, shares.size());  // Beta's money stands alone: the root is split by currency
  BE_SHAREINFO *alphaLot = children(shares[0])[0];
  // The lot takes the sale's currency as its label, as it has none of its own.
  EXPECT_EQ(expected("6", "1", "<null>", "<null>", "<null>", "<null>", "EUR"), figures(alphaLot));
  EXPECT_EQ(expected("-4", "1", "<null>", "0", "0", "<null>", "EUR"), figures(children(alphaLot)[1]));
  BE_SHAREINFO *betaLot = children(shares[1])[0];
  EXPECT_EQ(expected("6", "1", "<null>", "<null>", "<null>", "<null>", "<null>"), figures(betaLot));
  EXPECT_EQ(expected("-4", "1", "<null>", "0", "0", "<null>", "<null>"), figures(children(betaLot)[1]));
}

// Bought in one currency the book does not know, sold and quoted in another: the two cannot be
// told apart, so nothing is set against anything, and no total adds that money to other money.
TEST_F(OverviewTest, TwoCurrenciesTheBookLacksAreNeverSetAgainstEachOther) {
  importQuietly(
      "2024-01-10;XS1;Alpha;15;10.00;CHF;1.00;\n2024-02-10;XS1;Alpha;-5;12.00;GBP;1.00;\n"
      "2024-01-10;XS2;Beta;10;10.00;EUR;1.00;\n");
  ASSERT_EQ(0, importPrices(std::string(kPrices) + "2024-03-01;XS1;15.00;GBP\n2024-03-01;XS2;11.00;EUR\n"));
  be::ShareInfoPtr root = overview();
  ASSERT_TRUE(root);
  auto shares = children(root.get());
  ASSERT_EQ(3u, shares.size());  // two shares and the euro total
  BE_SHAREINFO *lot = children(shares[0])[0];
  EXPECT_EQ(expected("10", "1", "<null>", "<null>", "<null>", "<null>", "<null>"), figures(lot));
  EXPECT_EQ(expected("-5", "1", "<null>", "0", "0", "<null>", "<null>"), figures(children(lot)[1]));
  EXPECT_EQ(expected("<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>"), figures(root.get()));
  EXPECT_EQ(expected("10", "1", "0", "10", "110", "<null>", "EUR"), figures(shares[2]));
}

// Zero is a price like any other: bought for nothing and sold for 5 gains 5 a unit; sold for
// nothing loses the buy price; bought for nothing and quoted at 15 gains 15 a unit held. A
// performance on a buy price of zero is unknown.
TEST_F(OverviewTest, ZeroPricesAreFigures) {
  importQuietly(
      "2024-01-10;XS1;Alpha;10;0.00;EUR;0.00;\n2024-02-10;XS1;Alpha;-10;5.00;EUR;0.00;\n"
      "2024-01-10;XS2;Beta;10;10.00;EUR;0.00;\n2024-02-10;XS2;Beta;-10;0.00;EUR;0.00;\n"
      "2024-01-10;XS3;Gamma;10;0.00;EUR;0.00;\n");
  ASSERT_EQ(0, importPrices(std::string(kPrices) + "2024-03-01;XS3;15.00;EUR\n"));
  be::ShareInfoPtr root = overview();
  ASSERT_TRUE(root);
  auto shares = children(root.get());
  ASSERT_EQ(3u, shares.size());
  BE_SHAREINFO *alpha = children(shares[0])[0];
  EXPECT_EQ(expected("0", "0", "50", "0", "0", "0", "EUR"), figures(alpha));
  EXPECT_EQ(expected("-10", "0", "50", "0", "0", "<null>", "EUR"), figures(children(alpha)[1]));
  BE_SHAREINFO *beta = children(shares[1])[0];
  EXPECT_EQ(expected("0", "0", "-100", "0", "0", "0", "EUR"), figures(beta));
  EXPECT_EQ(expected("-10", "0", "-100", "0", "0", "-100", "EUR"), figures(children(beta)[1]));
  EXPECT_EQ(expected("10", "0", "0", "150", "150", "<null>", "EUR"), figures(children(shares[2])[0]));
  EXPECT_EQ(expected("<null>", "0", "-50", "150", "150", "<null>", "EUR"), figures(root.get()));
}

}  // namespace
}  // namespace depottest
