// Reports over books of growing size. For books of 10,000, 100,000 and 1,000,000
// transactions (two splits each, made by the scaling benchmark's book generator) it prints
// per size: the HTML split report of every euro split (read and written), a category graph
// report of the expense accounts drawn to a PNG, and raw SQLite summing the same splits per
// account (GROUP BY, exact cents) on the same database file. Each report and the raw sum are
// taken in pairs in turn (report, raw, report, raw …) until the ratio settles; it prints the
// median processor seconds of each and the ratio's median and range.
//
// bench_report [--keep DIR] [transactions ...]      (default 10000 100000 1000000)
// --keep DIR keeps the written reports as DIR/report<transactions>.html and .png, so the output
// of two builds can be compared byte for byte.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <engine/be_engine.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/exchange/report/br_report.h>
#include <engine/lib/exchange/report/br_report_outfile.h>
#include <report2/br_report2.h>
#include <report2/br_report2_settings.h>
#include <report2/br_report2_settings_fns.h>
#include <report2/br_report2_settings_graph.h>
#include <strovia/strovia.h>
#include <velkano/holders.h>

#include "bench_book_support.h"
#include "bench_pairs.h"
#include "book_generator.h"
#include "raw_sqlite.h"

namespace {

using bench::check;
using velk::Owned;
using Book = be::BookPtr;
using Settings = br::Report2SettingsPtr;

struct Timing {
  double cpu = 0;
  double wall = 0;
};

template <typename Fn>
Timing timed(Fn work) {
  const double cpu0 = bench::processorSeconds();
  Timing t;
  t.wall = bench::secondsOf(work);
  t.cpu = bench::processorSeconds() - cpu0;
  return t;
}

Book openBook(const std::string &folder) {
  STV_DB *db = nullptr;
  check(STV_DbFactory(("dir://" + folder).c_str(), &db), "factory");
  Book book(BE_Book_new(db));
  STV_DB_free(db);
  check(BE_Book_Open(book.get(), BE_BOOK_FLAGS_READ), "open");
  const int *types = BE_Book_GetTableIdList(book.get());
  for (int i = 0; types[i] != BE_BOOK_TABLE_TYPE_END; i++)
    BE_Book_OpenTable(book.get(), types[i], BE_BOOK_FLAGS_READ);
  return book;
}

// Every euro split read and written as the HTML split report of all account groups, as the
// report command does it.
void splitReport(BE_BOOK *book, const std::string &outPath) {
  br_report::OutFile out(outPath);
  check(out.open(), "output");
  check(BR_Report_BuildHtmlSplitReportFromBook(book, "Benchmark", nullptr, nullptr, nullptr, "EUR",
                                               BR_REPORT_SPLIT_ALL, out.stream()),
        "report");
  check(out.commit(), "commit");
}

// The ten largest expense accounts of the whole book as bars.
void categoryReport(BE_BOOK *book, const std::string &pngPath) {
  Settings s(BR_Report2_Settings_new());
  BR_Report2_Settings_SetDefaults(s.get());
  BR_Report2_Settings_SetWidth(s.get(), 800);
  BR_Report2_Settings_SetHeight(s.get(), 600);
  BR_REPORT2_SETTINGS_GRAPH *line = BR_Report2_SettingsGraph_new();
  BR_Report2_SettingsGraph_SetGraphType(line, BR_GRAPH_TYPE_BARS);
  BR_Report2_SettingsGraph_SetFlags(line, BR_REPORT2_FLAGS_ENABLED);
  BR_Report2_SettingsGraph_AddCategoryName(line, "Expenses");
  BR_Report2_SettingsGraph_List_Add(line, BR_Report2_Settings_GetGraphList(s.get()));
  check(BR_Report2_CreateCategoryReport(book, s.get(), pngPath.c_str()), "category report");
}

// The book is made in a process of its own: the reports then run in a heap like that of a
// program that opens the book, not in one the generator has filled and freed.
void generateApart(const std::string &folder, long transactions) {
  bench::runApart("bench_report: making the book of " + std::to_string(transactions) + " transactions failed", [&] {
    bench::generateBook(folder, transactions);
  });
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<long> sizes;
  std::string keep;
  for (int i = 1; i < argc; i++) {
    if (std::string(argv[i]) == "--keep" && i + 1 < argc)
      keep = argv[++i];
    else
      sizes.push_back(std::atol(argv[i]));
  }
  if (sizes.empty())
    sizes = {10000, 100000, 1000000};
  const bench::EngineSession session("report", bench::EngineSession::Folder::EngineRoot);
  const std::string &root = session.folder();
  if (!keep.empty())
    std::filesystem::create_directories(keep);
  std::printf("%12s %9s | %-32s | %-32s\n", "transactions", "splits",
              "split report s / raw s, ratio", "category graph s / raw s, ratio");
  for (long n : sizes) {
    const std::string folder = root + "/book" + std::to_string(n);
    generateApart(folder, n);
    const std::string dbPath = folder + "/" STV_DB_DIR_FILENAME;
    auto rawSum = [&] { return timed([&] { bench::raw::sumsPerAccount(dbPath); }).cpu; };
    bench::Pairs split, graph;
    {
      Book book = openBook(folder);
      const std::string out = (keep.empty() ? root : keep) + "/report" + (keep.empty() ? "" : std::to_string(n));
      split = bench::measurePairs([&] { return timed([&] { splitReport(book.get(), out + ".html"); }).cpu; }, rawSum);
      graph = bench::measurePairs([&] { return timed([&] { categoryReport(book.get(), out + ".png"); }).cpu; }, rawSum);
    }
    std::printf("%12ld %9ld | %.3f / %.3f, %s | %.3f / %.3f, %s\n", n, 2 * n, split.medianWork(),
                split.medianFloor(), split.ratioText().c_str(), graph.medianWork(), graph.medianFloor(),
                graph.ratioText().c_str());
    std::fflush(stdout);
    std::filesystem::remove_all(folder);
  }
  return 0;
}
