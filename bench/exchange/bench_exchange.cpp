// Times the XML dump of a book in both directions: the scaling benchmark's book of N
// transactions with two splits each (accounts, commodity and stored balances included, every
// split naming an account of the book) is written to a dump, the dump is restored into an
// empty book.
// Usage: bench_exchange [transactions]   (default 100000)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <engine/be_engine.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/exchange/xml/be_xml.h>
#include <strovia/strovia.h>

#include "bench_book_support.h"
#include "bench_pairs.h"
#include "book_generator.h"

namespace {

using bench::check;
using bench::openBook;
using bench::secondsOf;

void report(const char *direction, double seconds, double megabytes, long rows) {
  std::printf("%-8s %8.3f s  %8.2f MB/s  %10.0f rows/s\n", direction, seconds, megabytes / seconds,
              static_cast<double>(rows) / seconds);
}

}  // namespace

int main(int argc, char **argv) {
  const double loadFirst = bench::loadAverage();
  long transactions = argc > 1 ? std::atol(argv[1]) : 100000;
  const bench::EngineSession session("exchange", bench::EngineSession::Folder::UserHome);
  const std::string &folder = session.folder();
  {
    double fillSeconds = secondsOf([&] { bench::generateBook(folder + "/source", transactions); });
    be::BookPtr source = openBook(folder + "/source");
    long rows = transactions * 3;  // transactions and their splits
    std::printf("book of %ld transactions, %ld rows of transactions and splits (filled in %.1f s)\n",
                transactions, rows, fillSeconds);

    std::string dump = folder + "/dump.xml";
    double writeSeconds = secondsOf([&] { check(BE_Book_WriteXml(source.get(), dump.c_str(), 0), "write"); });
    double megabytes = static_cast<double>(std::filesystem::file_size(dump)) / 1e6;
    std::printf("dump of %.1f MB\n", megabytes);
    report("write", writeSeconds, megabytes, rows);

    be::BookPtr target(bench::createBook(folder + "/target"));
    double readSeconds = secondsOf([&] {
      check(BE_Book_BeginEdit(target.get(), 0), "begin");
      check(BE_Book_ReadXml(target.get(), dump.c_str(), 0), "read");
      check(BE_Book_EndEdit(target.get(), 0), "end");
    });
    report("restore", readSeconds, megabytes, rows);
  }
  std::printf("%s while measured\n", bench::loadText(loadFirst, bench::loadAverage()).c_str());
  return 0;
}
