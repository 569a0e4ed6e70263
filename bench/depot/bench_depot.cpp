// Imports security transactions of 200 shares (four buys of 10 units, then a sale of 30,
// over and over) into a new book, then builds the depot overview. The import runs at two
// sizes: with lot matching linear in the number of lots the rate stays the same while each
// share holds four times as many lots. The import's holdings listing goes to /dev/null.
// Each step stands beside its floor, SQLite doing the same work on the book's own tables:
// for an import, inserting every row the import left in the book into the tables of a new
// file that has the book's tables and indexes, in one transaction (the rows held in memory,
// nothing parsed); for reading the depot and for the overview, reading every column
// of every row of the tables they read. Each is taken in pairs in turn (step, floor, step,
// floor …), every import into a new book, until the ratio settles; it prints the medians and
// the ratio's median and range.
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
#include <initializer_list>
#include <string>
#include <vector>

#include <engine/be_engine.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/trade/be_storage.h>
#include <engine/lib/business/trade/be_share_info.h>
#include <engine/lib/business/trade/be_trade_import.h>
#include <engine/lib/business/trade/be_trade_utils.h>
#include <strovia/db.h>
#include <strovia/strovia.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <zentavo/holders.h>
#include <zentavo/imexporter.h>
#include <zentavo/transaction.h>
#include <zentavo/value.h>

#include "bench_book_support.h"
#include "bench_pairs.h"
#include "raw_sqlite.h"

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

Seconds overviewSeconds(BE_BOOK *book) {
  BE_SHAREINFO *root = nullptr;
  const Seconds s = secondsOf([&] { root = BE_TradeUtils_CollectShareInfo(book); });
  if (!root) check(-1, "overview");
  BE_ShareInfo_free(root);
  return s;
}

// A new book in folder with the depot's master data and the trades imported; the book stays
// open for the reading steps.
be::BookPtr importInto(const std::string &folder, int trades, int shares, Seconds &import) {
  be::BookPtr book(bench::createBook(folder));
  be::CommodityPtr eur(BE_Commodity_new());
  BE_Commodity_SetCode(eur.get(), "EUR");
  check(BE_Book_AddCommodity(book.get(), BE_BOOK_TABLE_TYPE_COMMODITY, eur.get(), 1), "commodity");
  be::StoragePtr depot(BE_Storage_new());
  BE_Storage_SetName(depot.get(), "Main");
  check(BE_Book_AddStorage(book.get(), BE_BOOK_TABLE_TYPE_STORAGE, depot.get(), 1), "depot");
  zv::ContextPtr ctx(makeContext(trades, shares));

  // The listing and the per-sale log lines go to /dev/null, not to the terminal.
  bench::withoutStderr([&] {
    import = secondsOf([&] {
      check(BE_TradeImport_ImportTradesFromCtx(book.get(), ctx.get(), BE_Storage_GetId(depot.get())), "import");
    });
  });
  return book;
}

std::string bookFile(const std::string &folder) { return folder + "/" STV_DB_DIR_FILENAME; }

// The tables the depot's reading and its overview read.
const std::initializer_list<int> kDepotTables = {
    BE_BOOK_TABLE_TYPE_SHARE,     BE_BOOK_TABLE_TYPE_LOT,       BE_BOOK_TABLE_TYPE_TRADE,
    BE_BOOK_TABLE_TYPE_TRADEITEM, BE_BOOK_TABLE_TYPE_STORAGE,   BE_BOOK_TABLE_TYPE_COMMODITY,
    BE_BOOK_TABLE_TYPE_SHAREPRICE};

struct Step {
  bench::Pairs pairs;
  std::vector<Seconds> runs;  // the step's own figures, in the order taken
  double medianCpu() const {
    std::vector<double> v;
    for (const Seconds &s : runs) v.push_back(s.cpu);
    return bench::Pairs::median(v);
  }
  long medianFaults() const {
    std::vector<double> v;
    for (const Seconds &s : runs) v.push_back(static_cast<double>(s.faults));
    return static_cast<long>(bench::Pairs::median(v));
  }
};

// Imports in pairs with SQLite loading the rows of the book just made; the last book is
// returned open, its folder in lastFolder.
be::BookPtr importPairs(const std::string &root, const std::string &name, int trades, int shares, Step &step,
                        std::string &lastFolder) {
  be::BookPtr book;
  int run = 0;
  bench::raw::RowSet *rows = nullptr;
  step.pairs = bench::measurePairs(
      [&] {
        if (book) {
          BE_Book_Close(book.get(), 0);
          book.reset();
          std::filesystem::remove_all(lastFolder);
        }
        lastFolder = root + "/" + name + std::to_string(run++);
        Seconds s;
        book = importInto(lastFolder, trades, shares, s);
        step.runs.push_back(s);
        return s.wall;
      },
      [&] {
        if (rows == nullptr) rows = bench::raw::readRows(bookFile(lastFolder));
        const std::string raw = root + "/raw.db";
        bench::raw::createTables(*rows, raw);
        const double seconds = bench::secondsOf([&] { bench::raw::insertRows(*rows, raw); });
        for (const char *end : {"", "-wal", "-shm"}) std::filesystem::remove(raw + end);
        return seconds;
      });
  bench::raw::freeRows(rows);
  return book;
}

// A reading step of the open book in pairs with SQLite reading every column of the depot's tables.
void readPairs(BE_BOOK *book, const std::string &folder, Seconds (*work)(BE_BOOK *), Step &step) {
  step.pairs = bench::measurePairs(
      [&] {
        const Seconds s = work(book);
        step.runs.push_back(s);
        return s.wall;
      },
      [&] { return bench::secondsOf([&] { bench::raw::rowsOfTables(bookFile(folder), kDepotTables); }); });
}

}  // namespace

int main(int argc, char **argv) {
  const int trades = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int shares = argc > 2 ? std::atoi(argv[2]) : 200;
  const bench::EngineSession session("depot", bench::EngineSession::Folder::EngineRoot);
  const std::string &root = session.folder();

  Step quarter, full, read, overview;
  std::string folder;
  be::BookPtr book = importPairs(root, "small", trades / 4, shares, quarter, folder);
  BE_Book_Close(book.get(), 0);
  book.reset();
  book = importPairs(root, "full", trades, shares, full, folder);
  readPairs(book.get(), folder, readSeconds, read);
  readPairs(book.get(), folder, overviewSeconds, overview);
  BE_Book_Close(book.get(), 0);
  book.reset();

  std::printf("%-58s %10s %10s %12s %10s  %s\n", "", "wall", "processor", "page faults", "SQLite",
              "step / SQLite");
  auto row = [](const std::string &what, const Step &s, int trades) {
    const double wall = s.pairs.medianWork();
    if (trades)
      std::printf("%-58s %8.0f/s %8.0f/s %12ld %8.0f/s  %s (trades)\n", what.c_str(), trades / wall,
                  trades / s.medianCpu(), s.medianFaults(), trades / s.pairs.medianFloor(), s.pairs.ratioText().c_str());
    else
      std::printf("%-58s %7.1f ms %7.1f ms %12ld %7.1f ms  %s\n", what.c_str(), wall * 1000, s.medianCpu() * 1000,
                  s.medianFaults(), s.pairs.medianFloor() * 1000, s.pairs.ratioText().c_str());
  };
  row("import of " + std::to_string(trades / 4) + " trades", quarter, trades / 4);
  row("import of " + std::to_string(trades) + " trades", full, trades);
  std::printf("processor time per trade, %d vs %d trades (1.00 = linear): %.2f\n", trades, trades / 4,
              (full.medianCpu() / trades) / (quarter.medianCpu() / (trades / 4)));
  row("reading and linking the depot of " + std::to_string(shares) + " shares", read, 0);
  row("overview of " + std::to_string(shares) + " shares with their lots", overview, 0);
  return 0;
}
