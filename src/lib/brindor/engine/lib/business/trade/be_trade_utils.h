#pragma once
// The depot of a book in memory: every share with its lots, every lot with its trade items,
// and the depot overview built from that graph.
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/trade/be_share.h>
#include <engine/lib/book/trade/be_storage.h>
#include <engine/lib/book/trade/be_trade.h>
#include <engine/lib/business/trade/be_share_info.h>

// Reads every share, lot, trade, trade item, depot, commodity and share price of the book
// and links them: shares own their lots (in book order), lots own their trade items
// (grouped by trade in trade order; the first item of each trade flagged
// BE_TRADEITEM_RTFLAGS_FIRSTOFTRADE), items point to their trade and lot, lots to their
// share and depot, and each share carries its latest dated price. Records are appended to
// the caller's lists. Items without trade or lot and lots without share are dropped.
// → 0, or the code of the first failing read (the lists then hold what was read, unlinked).
int BE_TradeUtils_ReadTradeObjects(BE_BOOK *book, BE_SHARE_LIST *shares, BE_TRADE_LIST *trades,
                                   BE_STORAGE_LIST *depots, BE_COMMODITY_LIST *commodities);

// The depot overview: a root "Total" with one node per share, below it one node per lot,
// below each lot its buy and its sales, with units, fees, gains, value and performance.
// Money is never added across currencies: a share or the root whose children carry
// different currencies (or money of a currency the book does not know beside other money)
// shows no money figures and no currency, and the root then gets one "Total" node per
// currency after the share nodes (type share, id 0, that currency). Prices are compared only
// within one currency the book knows; a gain, value or performance that cannot be computed
// (a figure missing, currencies that differ or are unknown, a performance on a price of zero)
// is absent, never zero; zero prices are figures like any other.
// → a new tree the caller frees with BE_ShareInfo_free, NULL without shares or when a read
// failed.
BE_SHAREINFO *BE_TradeUtils_CollectShareInfo(BE_BOOK *book);
// The same overview, telling a book without shares from one that cannot be read: → 0 with
// the tree in *tree (NULL when the book holds no shares), or the failing read's negative code
// (VELK_ERROR_BAD_DATA for a stored price, amount or fee that is no number; *tree NULL).
int BE_TradeUtils_BuildShareInfo(BE_BOOK *book, BE_SHAREINFO **tree);
