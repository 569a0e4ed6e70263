// Ownership among depot records in memory (shares own lots, lots and trades own trade
// items, copies own no lists, readers drop them), the look-up by ISIN, the text forms of
// the kinds and the overview tree's own operations.
#include <engine/lib/book/trade/be_lot_fns.h>
#include <engine/lib/book/trade/be_share_fns.h>
#include <engine/lib/book/trade/be_trade_fns.h>

#include "depot_test_support.h"

namespace depottest {
namespace {

using Share = be::SharePtr;
using Lot = be::LotPtr;
using Trade = be::TradePtr;
using TradeItem = be::TradeItemPtr;

// A null record still creates the list but puts nothing in it. A list that was never made (null)
// and one that is empty (count 0) are therefore different states, and the check before the first
// add pins the former.
TEST(DepotRecords, AddingNothingMakesAnEmptyList) {
  Share share(BE_Share_new());
  Lot lot(BE_Lot_new());
  Trade trade(BE_Trade_new());
  EXPECT_EQ(nullptr, BE_Share_GetTmpLotList(share.get()));
  BE_Share_AddTmpLot(share.get(), nullptr);
  BE_Lot_AddTmpTradeItem(lot.get(), nullptr);
  BE_Trade_AddTmpTradeItem(trade.get(), nullptr);
  ASSERT_NE(nullptr, BE_Share_GetTmpLotList(share.get()));
  EXPECT_EQ(0u, BE_Lot_List_GetCount(BE_Share_GetTmpLotList(share.get())));
  EXPECT_EQ(0u, BE_TradeItem_List_GetCount(BE_Lot_GetTmpTradeItemList(lot.get())));
  EXPECT_EQ(0u, BE_TradeItem_List_GetCount(BE_Trade_GetTmpTradeItemList(trade.get())));
}

// Adding a record hands one reference to the holder, which releases it when it is freed itself.
// The kept records are declared outside the inner block so that they can be read after the share
// is gone.
TEST(DepotRecords, OwnersFreeWhatTheyHoldAndSharedHoldersSurvive) {
  TradeItem kept(BE_TradeItem_new());
  BE_TradeItem_SetAmount(kept.get(), value("7").get());
  Lot keptLot(BE_Lot_new());
  {
    Share share(BE_Share_new());
    // Held by a raw pointer because the share takes over this only reference below; a smart
    // pointer here would release it a second time.
    BE_LOT *lot = BE_Lot_new();
    BE_Lot_SetTmpShare(lot, share.get());
    BE_Lot_AddTmpTradeItem(lot, BE_TradeItem_new());
    // The lot will release one reference and `kept` another, so a second one is taken before the
    // add. The same holds for `keptLot` and the share.
    BE_TradeItem_Attach(kept.get());
    BE_Lot_AddTmpTradeItem(lot, kept.get());
    BE_Share_AddTmpLot(share.get(), lot);
    BE_Lot_Attach(keptLot.get());
    BE_Share_AddTmpLot(share.get(), keptLot.get());

    // Copies own no lists but keep the runtime members.
    BE_Share_SetDbId(share.get(), 12);
    BE_Share_SetTmpLatestPriceAmount(share.get(), value("3.5").get());
    Share copy(BE_Share_dup(share.get()));
    EXPECT_EQ(nullptr, BE_Share_GetTmpLotList(copy.get()));
    EXPECT_EQ(12u, BE_Share_GetDbId(copy.get()));
    EXPECT_EQ(valueText("3.5"), text(BE_Share_GetTmpLatestPriceAmount(copy.get())));
    // The copy keeps the plain address of the share. Locals go in reverse order, so the copy is
    // gone before the share it points to.
    Lot lotCopy(BE_Lot_dup(lot));
    EXPECT_EQ(nullptr, BE_Lot_GetTmpTradeItemList(lotCopy.get()));
    EXPECT_EQ(share.get(), BE_Lot_GetTmpShare(lotCopy.get()));
    // Copying onto a share with lots leaves its lots alone.
    BE_Share_copy(share.get(), copy.get());
    // The source of the copy has no list at all, yet the target still counts 2: `lot` and
    // `keptLot`.
    EXPECT_EQ(2u, BE_Lot_List_GetCount(BE_Share_GetTmpLotList(share.get())));
  }
  // The share freed its lots and their items; the second holders keep theirs.
  EXPECT_EQ(valueText("7"), text(BE_TradeItem_GetAmount(kept.get())));
  EXPECT_EQ(valueText("0"), text(BE_Lot_GetAmount(keptLot.get())));
}

// Each record is written and then read back into the same object, so a runtime member that the
// reader failed to reset would still show its old value: the price 9 and commodity id 4 must both
// come back as 0.
TEST(DepotRecords, ReadersDropRuntimeLists) {
  Share share(BE_Share_new());
  BE_Share_SetIsin(share.get(), "XS1");
  BE_Share_AddTmpLot(share.get(), BE_Lot_new());
  BE_Share_SetTmpLatestPriceAmount(share.get(), value("9").get());
  BE_Share_SetTmpLatestPriceCommodityId(share.get(), 4);
  DbNode group(VELK_DB_Group_new("record"));
  ASSERT_EQ(0, BE_Share_WriteDb(share.get(), group.get()));
  BE_Share_ReadDb(share.get(), group.get());
  EXPECT_EQ(nullptr, BE_Share_GetTmpLotList(share.get()));
  EXPECT_EQ(valueText("0"), text(BE_Share_GetTmpLatestPriceAmount(share.get())));
  EXPECT_EQ(0u, BE_Share_GetTmpLatestPriceCommodityId(share.get()));

  Trade trade(BE_Trade_new());
  // The kind is stored and must survive the round trip, while the storage id 3 is a runtime member
  // and falls back to 0.
  BE_Trade_SetType(trade.get(), BE_TradeType_Sell);
  BE_Trade_AddTmpTradeItem(trade.get(), BE_TradeItem_new());
  BE_Trade_SetTmpStorageId(trade.get(), 3);
  DbNode tradeGroup(VELK_DB_Group_new("record"));
  ASSERT_EQ(0, BE_Trade_WriteDb(trade.get(), tradeGroup.get()));
  BE_Trade_ReadDb(trade.get(), tradeGroup.get());
  EXPECT_EQ(nullptr, BE_Trade_GetTmpTradeItemList(trade.get()));
  EXPECT_EQ(0u, BE_Trade_GetTmpStorageId(trade.get()));
  EXPECT_EQ(BE_TradeType_Sell, BE_Trade_GetType(trade.get()));
}

// The look-up ignores case and returns the first match in list order: the lower-case text finds
// the second entry, not the third that is spelled exactly so. A null ISIN matches the share that
// has none.
TEST(DepotRecords, ShareByIsin) {
  be::ShareListPtr list(BE_Share_List_new());
  const char *isins[] = {nullptr, "DE000EXMPL01", "de000exmpl01"};
  for (const char *isin : isins) {
    BE_SHARE *s = BE_Share_new();
    BE_Share_SetIsin(s, isin);
    BE_Share_List_Add(s, list.get());
  }
  BE_SHARE *first = BE_Share_List_First(list.get());
  EXPECT_EQ(BE_Share_List_Next(first), BE_Share_List_GetByIsin(list.get(), "de000exmpl01"));
  EXPECT_EQ(first, BE_Share_List_GetByIsin(list.get(), nullptr));
  EXPECT_EQ(nullptr, BE_Share_List_GetByIsin(list.get(), "XS1"));
}

TEST(DepotRecords, KindTexts) {
  struct {
    const char *text;
    // Expected results of the two parsers for the same text; -1 means that the parser does not
    // know it. "sell" is a trade kind (1) but no node kind, and "LOT" the reverse.
    int trade, node;
  } cases[] = {{"sell", 1, -1}, {"SeLL", 1, -1}, {"buy", 0, -1}, {"LOT", -1, 1},
               {"unknown", -1, -1}, {"", -1, -1}, {nullptr, -1, -1}};
  for (const auto &c : cases) {
    EXPECT_EQ(c.trade, BE_TradeType_fromString(c.text)) << text(c.text);
    EXPECT_EQ(c.node, BE_ShareInfoType_fromString(c.text)) << text(c.text);
  }
  // Numbers outside the known kinds give a text too, never null, and "unknown" parses back to -1.
  EXPECT_STREQ("unknown", BE_TradeType_toString(-1));
  EXPECT_STREQ("unknown", BE_ShareInfoType_toString(7));
}

TEST(DepotRecords, OverviewTreeLinksAndSearch) {
  be::ShareInfoPtr root(BE_ShareInfo_new());
  BE_SHAREINFO *a = BE_ShareInfo_new();
  BE_SHAREINFO *b = BE_ShareInfo_new();
  BE_SHAREINFO *leaf = BE_ShareInfo_new();
  // All three nodes share the id 5, so the node returned shows the order of the search: a, then
  // its child leaf, then b.
  BE_ShareInfo_SetId(a, 5);
  BE_ShareInfo_SetId(leaf, 5);
  BE_ShareInfo_SetId(b, 5);
  BE_ShareInfo_Tree2_AddChild(root.get(), a);
  BE_ShareInfo_Tree2_AddChild(a, leaf);
  BE_ShareInfo_Tree2_AddChild(root.get(), b);
  EXPECT_EQ(a, BE_ShareInfo_Tree2_GetById(root.get(), 5));
  // The search is not confined to the start node's subtree: leaf has no children, so it climbs to
  // a and goes on to the sibling b.
  EXPECT_EQ(b, BE_ShareInfo_Tree2_GetById(leaf, 5));  // the leaf itself is not compared
  // A copy has no children; freeing a child unlinks it from its parent.
  be::ShareInfoPtr copy(BE_ShareInfo_dup(a));
  // The source node a does have a child, leaf, so the null here comes from the copying.
  EXPECT_EQ(nullptr, BE_ShareInfo_Tree2_GetFirstChild(copy.get()));
  // Were a still linked after this, root would hold a pointer to freed memory; only b may remain.
  BE_ShareInfo_free(a);
  EXPECT_EQ((std::vector<BE_SHAREINFO *>{b}), children(root.get()));
}

}  // namespace
}  // namespace depottest
