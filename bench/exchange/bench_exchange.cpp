// Times the XML dump of a book in both directions: a book of N transactions with two
// splits each is written to a dump, the dump is restored into an empty book.
// Usage: bench_exchange [transactions]   (default 100000)
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <engine/be_engine.h>
#include <engine/be_holders.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/exchange/xml/be_xml.h>
#include <strovia/holders.h>
#include <strovia/strovia.h>
#include <velkano/date.h>
#include <velkano/holders.h>

namespace {

using Clock = std::chrono::steady_clock;

void Check(int rv, const char *what) {
  if (rv < 0) {
    std::fprintf(stderr, "bench_exchange: %s failed (%d)\n", what, rv);
    std::exit(1);
  }
}

double Seconds(const std::function<void()> &work) {
  Clock::time_point start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A created, opened book with every table created and open.
be::BookPtr FullBook(const std::string &folder) {
  STV_DB *db = nullptr;
  Check(STV_DbFactory(("dir://" + folder).c_str(), &db), "factory");
  be::BookPtr book(BE_Book_new(db));
  STV_DB_free(db);
  Check(BE_Book_Create(book.get(), 0), "create");
  Check(BE_Book_Open(book.get(), BE_BOOK_FLAGS_READWRITE), "open");
  const int *types = BE_Book_GetTableIdList(book.get());
  Check(BE_Book_BeginEdit(book.get(), 0), "begin");
  for (int i = 0; types[i] != BE_BOOK_TABLE_TYPE_END; i++)
    Check(BE_Book_CreateTable(book.get(), types[i], BE_BOOK_FLAGS_READWRITE), "create table");
  Check(BE_Book_EndEdit(book.get(), 0), "end");
  for (int i = 0; types[i] != BE_BOOK_TABLE_TYPE_END; i++)
    Check(BE_Book_OpenTable(book.get(), types[i], BE_BOOK_FLAGS_READWRITE), "open table");
  return book;
}

void Fill(BE_BOOK *book, long transactions) {
  Check(BE_Book_BeginEdit(book, 0), "begin");
  for (long i = 0; i < transactions; i++) {
    be::TransactionPtr t(BE_Transaction_new());
    velk::DatePtr date(
        VELK_Date_fromGregorian(2020 + i % 5, i % 12 + 1, i % 28 + 1));
    BE_Transaction_SetDate(t.get(), date.get());
    BE_Transaction_SetValutaDate(t.get(), date.get());
    BE_Transaction_SetMemo(t.get(),
                           ("Payment " + std::to_string(i) + " to Remote & Co <ref>").c_str());
    Check(BE_Book_AddTransaction(book, BE_BOOK_TABLE_TYPE_TRANSACTION, t.get(), 0),
          "add transaction");
    for (int side = 0; side < 2; side++) {
      be::SplitPtr s(BE_Split_new());
      std::string amount =
          (side ? "-" : "") + std::to_string(i % 5000) + "." + std::to_string(10 + i % 90);
      stv::ValuePtr value(STV_Value_fromString(amount.c_str()));
      BE_Split_SetTransactionId(s.get(), BE_Transaction_GetId(t.get()));
      BE_Split_SetAccountId(s.get(), static_cast<uint32_t>(1 + (i + side) % 40));
      BE_Split_SetAmount(s.get(), value.get());
      BE_Split_SetCommodityId(s.get(), 1);
      Check(BE_Book_AddSplit(book, BE_BOOK_TABLE_TYPE_SPLIT, s.get(), 0), "add split");
    }
  }
  Check(BE_Book_EndEdit(book, 0), "end");
}

void Report(const char *direction, double seconds, double megabytes, long rows) {
  std::printf("%-8s %8.3f s  %8.2f MB/s  %10.0f rows/s\n", direction, seconds, megabytes / seconds,
              static_cast<double>(rows) / seconds);
}

}  // namespace

int main(int argc, char **argv) {
  long transactions = argc > 1 ? std::atol(argv[1]) : 100000;
  char folderTemplate[] = "/tmp/bench-exchange-XXXXXX";
  if (mkdtemp(folderTemplate) == nullptr)
    return 1;
  std::string folder = folderTemplate;
  setenv("BRINDOR_HOME", folder.c_str(), 1);
  Check(STV_Init(), "STV_Init");
  Check(BE_Init(nullptr), "BE_Init");
  {
    be::BookPtr source = FullBook(folder + "/source");
    double fillSeconds = Seconds([&] { Fill(source.get(), transactions); });
    long rows = transactions * 3 + 2;  // transactions, splits, two id counters
    std::printf("book of %ld transactions, %ld rows (filled in %.1f s)\n", transactions, rows,
                fillSeconds);

    std::string dump = folder + "/dump.xml";
    double writeSeconds =
        Seconds([&] { Check(BE_Book_WriteXml(source.get(), dump.c_str(), 0), "write"); });
    double megabytes = static_cast<double>(std::filesystem::file_size(dump)) / 1e6;
    std::printf("dump of %.1f MB\n", megabytes);
    Report("write", writeSeconds, megabytes, rows);

    be::BookPtr target = FullBook(folder + "/target");
    double readSeconds = Seconds([&] {
      Check(BE_Book_BeginEdit(target.get(), 0), "begin");
      Check(BE_Book_ReadXml(target.get(), dump.c_str(), 0), "read");
      Check(BE_Book_EndEdit(target.get(), 0), "end");
    });
    Report("restore", readSeconds, megabytes, rows);
  }
  BE_Fini();
  STV_Fini();
  std::filesystem::remove_all(folder);
  return 0;
}
