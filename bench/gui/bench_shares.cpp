// The shares tab over a depot of 200 shares of 10 lots each (every share bought ten times,
// then partly sold): rebuilt as on a change of shares — the depots and share groups read,
// the overview built from the book, the tree filled, sorted and painted — beside the
// overview built alone (BE_TradeUtils_CollectShareInfo), in pairs in the same run. Goal:
// within 2 times the overview and under 300 ms.
//
// bench_shares [shares] [lots]
#include <cstdio>
#include <cstdlib>
#include <string>

#include <engine/be_engine.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/trade/be_storage.h>
#include <engine/lib/business/trade/be_share_info.h>
#include <engine/lib/business/trade/be_trade_import.h>
#include <engine/lib/business/trade/be_trade_utils.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <widgora/app.h>
#include <zentavo/holders.h>
#include <zentavo/imexporter.h>
#include <zentavo/transaction.h>
#include <zentavo/value.h>

#include <app/ff_app.h>
#include <modules/ff_modulemanager.h>
#include <modules/shares/fm_shares.h>
#include <modules/shares/fm_sharesmaintab.h>
#include <modules/shares/fm_sharespage.h>
#include <views/ff_tradetree.h>

#include "bench_book_support.h"
#include "bench_gui_session.h"
#include "bench_module_window.h"
#include "bench_pairs.h"
#include "bench_settle.h"

namespace {

zv::ValuePtr amount(const char *text, const char *currency) {
  zv::ValuePtr v(ZV_Value_fromString(text));
  if (currency) ZV_Value_SetCurrency(v.get(), currency);
  return v;
}

// Adds one security transaction of share to the context.
void addTrade(ZV_IMEXPORTER_ACCOUNTINFO *info, int share, int day, const char *units, const char *price) {
  ZV_TRANSACTION *t = ZV_Transaction_new();
  ZV_Transaction_SetType(t, ZV_Transaction_TypeSecurity);
  char isin[16];
  std::snprintf(isin, sizeof(isin), "XS%010d", share);
  ZV_Transaction_SetUnitId(t, isin);
  ZV_Transaction_SetRemoteName(t, isin);
  velk::DatePtr start(VELK_Date_fromGregorian(2000, 1, 1));
  velk::DatePtr date(VELK_Date_AddDays(start.get(), day));
  ZV_Transaction_SetDate(t, date.get());
  zv::ValuePtr u = amount(units, nullptr), p = amount(price, "EUR"), fees = amount("1.95", "EUR");
  ZV_Transaction_SetUnits(t, u.get());
  ZV_Transaction_SetUnitPriceValue(t, p.get());
  ZV_Transaction_SetFees(t, fees.get());
  ZV_ImExporterAccountInfo_AddTransaction(info, t);
}

// A book with a depot holding shares × lots buys of 10 units and, per share, a sale of 15
// units (the first lot and half the second); the import's listing goes to /dev/null.
void fillDepot(BE_BOOK *book, int shares, int lots) {
  be::CommodityPtr eur(BE_Commodity_new());
  BE_Commodity_SetCode(eur.get(), "EUR");
  bench::check(BE_Book_AddCommodity(book, BE_BOOK_TABLE_TYPE_COMMODITY, eur.get(), 1), "commodity");
  be::StoragePtr depot(BE_Storage_new());
  BE_Storage_SetName(depot.get(), "Main");
  bench::check(BE_Book_AddStorage(book, BE_BOOK_TABLE_TYPE_STORAGE, depot.get(), 1), "depot");
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetOrAddAccountInfo(ctx.get(), 0, nullptr, nullptr, "1", 0);
  for (int s = 0; s < shares; s++) {
    for (int l = 0; l < lots; l++) addTrade(info, s, l, "10", "10.25");
    addTrade(info, s, lots, "-15", "12.50");
  }
  bench::withoutStderr([&] {
    bench::check(BE_TradeImport_ImportTradesFromCtx(book, ctx.get(), BE_Storage_GetId(depot.get())), "import");
  });
}

// Every row of the tree, at any depth.
int countRows(const FXFoldingItem *item) {
  int n = 0;
  for (; item; item = item->getNext()) n += 1 + countRows(item->getFirst());
  return n;
}

}  // namespace

int main(int argc, char **argv) {
  const int shares = argc > 1 ? std::atoi(argv[1]) : 200;
  const int lots = argc > 2 ? std::atoi(argv[2]) : 10;
  // The module manager shown, so that every measured step paints the page.
  bench::ModuleBook ui("shares");
  BE_BOOK *book = ui.book();
  fillDepot(book, shares, lots);
  auto *module = ui.openOnBook<FM_Shares>("shares");
  FM_SharesMainTab *tab = static_cast<FM_SharesPage *>(module->getPage())->getMainTab();
  module->bookOpened(book);
  bench::settle(&ui.app());
  const bench::Pairs pairs = ui.measureTableChanged(tab, BE_BOOK_TABLE_TYPE_SHARE, [&] {
    be::ShareInfoPtr root(BE_TradeUtils_CollectShareInfo(book));
    if (!root) bench::check(-1, "overview");
  });
  const int rows = countRows(tab->getTree()->getFirstItem());
  ui.close();
  std::printf(
      "shares tab over %d shares of %d lots (%d rows): rebuild (depots, groups, overview, fill, paint) median "
      "%.1f ms; the overview alone median %.1f ms; ratio %s %s\n",
      shares, lots, rows, pairs.medianWork() * 1000.0, pairs.medianFloor() * 1000.0, pairs.ratioText().c_str(),
      bench::goalText("at most 2, under 300 ms", pairs.medianRatio() <= 2 && pairs.medianWork() < 0.3).c_str());
  return 0;
}
