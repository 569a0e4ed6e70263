// Imports security transactions of 200 shares (four buys of 10 units, then a sale of 30,
// over and over) into a new book, then builds the depot overview. The import runs at two
// sizes: with lot matching linear in the number of lots the rate stays the same while each
// share holds four times as many lots. The import's holdings listing goes to /dev/null.
//
// bench_depot [trades] [shares]
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include <engine/be_engine.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/trade/be_storage.h>
#include <engine/lib/business/trade/be_share_info.h>
#include <engine/lib/business/trade/be_trade_import.h>
#include <engine/lib/business/trade/be_trade_utils.h>
#include <strovia/strovia.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <zentavo/holders.h>
#include <zentavo/imexporter.h>
#include <zentavo/transaction.h>
#include <zentavo/value.h>

#include "bench_book_support.h"

namespace {

using bench::check;

long minorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Wall-clock and processor seconds of the work: on a shared machine the processor time
// tells what the work costs when the wall clock also counts waiting for a core. The page
// faults count the fresh memory the work touches, which costs much on a virtual machine.
struct Seconds {
  double wall = 0, cpu = 0;
  long faults = 0;
};
Seconds secondsOf(const std::function<void()> &work) {
  const std::clock_t start = std::clock();
  const long faults = minorFaults();
  Seconds s;
  s.wall = bench::secondsOf(work);
  s.cpu = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  s.faults = minorFaults() - faults;
  return s;
}

ZV_VALUE *amount(const char *text, const char *currency) {
  ZV_VALUE *v = ZV_Value_fromString(text);
  if (currency) ZV_Value_SetCurrency(v, currency);
  return v;
}

// Trade i is of share i % shares; each share buys 10 units four times, then sells 30.
ZV_IMEXPORTER_CONTEXT *makeContext(int trades, int shares) {
  ZV_IMEXPORTER_CONTEXT *ctx = ZV_ImExporterContext_new();
  ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetOrAddAccountInfo(ctx, 0, nullptr, nullptr, "1", 0);
  velk::DatePtr start(VELK_Date_fromGregorian(2000, 1, 1));
  for (int i = 0; i < trades; i++) {
    const int round = i / shares;
    const bool sale = round % 5 == 4;
    ZV_TRANSACTION *t = ZV_Transaction_new();
    ZV_Transaction_SetType(t, ZV_Transaction_TypeSecurity);
    char isin[16];
    std::snprintf(isin, sizeof(isin), "XS%010d", i % shares);
    ZV_Transaction_SetUnitId(t, isin);
    ZV_Transaction_SetRemoteName(t, isin);
    velk::DatePtr day(VELK_Date_AddDays(start.get(), round));
    ZV_Transaction_SetDate(t, day.get());
    zv::ValuePtr units(amount(sale ? "-30" : "10", nullptr));
    zv::ValuePtr price(amount(sale ? "12.50" : "10.25", "EUR"));
    zv::ValuePtr fees(amount("1.95", "EUR"));
    ZV_Transaction_SetUnits(t, units.get());
    ZV_Transaction_SetUnitPriceValue(t, price.get());
    ZV_Transaction_SetFees(t, fees.get());
    ZV_ImExporterAccountInfo_AddTransaction(info, t);
  }
  return ctx;
}

struct Run {
  Seconds importSeconds, readSeconds, overviewSeconds;
};

// Reads and links the whole depot (the first half of the overview's work).
Seconds readSeconds(BE_BOOK *book) {
  be::ShareListPtr shares(BE_Share_List_new());
  be::TradeListPtr trades(BE_Trade_List_new());
  be::StorageListPtr depots(BE_Storage_List_new());
  be::CommodityListPtr commodities(BE_Commodity_List_new());
  return secondsOf([&] {
    check(BE_TradeUtils_ReadTradeObjects(book, shares.get(), trades.get(), depots.get(), commodities.get()),
          "read");
  });
}

Run runOnce(const std::string &folder, int trades, int shares) {
  BE_BOOK *book = bench::createBook(folder);
  be::CommodityPtr eur(BE_Commodity_new());
  BE_Commodity_SetCode(eur.get(), "EUR");
  check(BE_Book_AddCommodity(book, BE_BOOK_TABLE_TYPE_COMMODITY, eur.get(), 1), "commodity");
  be::StoragePtr depot(BE_Storage_new());
  BE_Storage_SetName(depot.get(), "Main");
  check(BE_Book_AddStorage(book, BE_BOOK_TABLE_TYPE_STORAGE, depot.get(), 1), "depot");
  zv::ContextPtr ctx(makeContext(trades, shares));

  // The listing and the per-sale log lines go to /dev/null, not to the terminal.
  fflush(stderr);
  const int savedErr = dup(2);
  const int devNull = open("/dev/null", O_WRONLY);
  dup2(devNull, 2);
  Run run;
  run.importSeconds = secondsOf([&] {
    check(BE_TradeImport_ImportTradesFromCtx(book, ctx.get(), BE_Storage_GetId(depot.get())), "import");
  });
  fflush(stderr);
  dup2(savedErr, 2);
  close(devNull);
  close(savedErr);

  run.readSeconds = readSeconds(book);
  BE_SHAREINFO *root = nullptr;
  run.overviewSeconds = secondsOf([&] { root = BE_TradeUtils_CollectShareInfo(book); });
  if (!root) check(-1, "overview");
  BE_ShareInfo_free(root);
  BE_Book_Close(book, 0);
  BE_Book_free(book);
  return run;
}

}  // namespace

int main(int argc, char **argv) {
  const int trades = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int shares = argc > 2 ? std::atoi(argv[2]) : 200;
  char pattern[] = "/tmp/bench-depot-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const std::string root = pattern;
  check(STV_Init(), "strovia");
  check(BE_Init(root.c_str()), "engine");

  const Run quarter = runOnce(root + "/small", trades / 4, shares);
  const Run full = runOnce(root + "/full", trades, shares);
  std::printf("%-58s %10s %10s %12s\n", "", "wall", "processor", "page faults");
  auto row = [](const std::string &what, const Seconds &s, int trades) {
    if (trades)
      std::printf("%-58s %8.0f/s %8.0f/s %12ld  (trades)\n", what.c_str(), trades / s.wall, trades / s.cpu,
                  s.faults);
    else
      std::printf("%-58s %7.1f ms %7.1f ms %12ld\n", what.c_str(), s.wall * 1000, s.cpu * 1000, s.faults);
  };
  row("import of " + std::to_string(trades / 4) + " trades", quarter.importSeconds, trades / 4);
  row("import of " + std::to_string(trades) + " trades", full.importSeconds, trades);
  std::printf("processor time per trade, %d vs %d trades (1.00 = linear): %.2f\n", trades, trades / 4,
              (full.importSeconds.cpu / trades) / (quarter.importSeconds.cpu / (trades / 4)));
  row("reading and linking the depot of " + std::to_string(shares) + " shares", full.readSeconds, 0);
  row("overview of " + std::to_string(shares) + " shares with their lots", full.overviewSeconds, 0);

  BE_Fini();
  STV_Fini();
  std::filesystem::remove_all(root);
  return 0;
}
