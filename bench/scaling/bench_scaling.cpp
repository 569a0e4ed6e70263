// How the book's reading, dump, restore and reports grow with its size. For books of 10,000,
// 100,000 and 1,000,000 transactions (two splits each) it prints, per size, each piece of work
// done through the engine beside its floor, raw SQLite doing the same work on the same data in
// the same run: the median processor seconds of each side, the ratio's median and range over
// pairs taken in turn (engine, raw, engine, raw …), the peak memory of each side, and the growth
// exponent per tenfold. Processor time is what the work itself costs on a shared machine (wall
// time is printed beside it).
//
// Every piece of work runs in a process of its own (this program started again with
// "--child", or brindor-cli for the graph reports), so that peak memory is that work's alone.
// The graph reports are whole brindor-cli processes, as a user runs them, and so is their floor.
// The restore's floor is SQLite's own shell (sqlite3, found on PATH) loading the same rows
// from CSV files with ".import" into the same tables of a new file, indexes built after the
// rows, as a whole process: the fastest way SQLite's tool reads rows from files into a new
// database. As the engine's new book, the new file with its tables is made before the clock.
//
// bench_scaling [transactions ...]      (default 10000 100000 1000000)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ctime>
#include <chrono>
#include <algorithm>
#include <string>
#include <vector>

#include <engine/be_engine.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/exchange/xml/be_xml.h>
#include <strovia/strovia.h>
#include <velkano/date.h>
#include <velkano/holders.h>

#include "bench_book_support.h"
#include "bench_pairs.h"
#include "bench_process.h"
#include "book_generator.h"
#include "raw_sqlite.h"

namespace {

using bench::check;
using bench::secondsOf;
using bench::Measured;
using bench::runProcess;

// The month the split selection reads: in the middle of the book's years.
constexpr int kMonthYear = bench::kFirstYear + bench::kYears / 2;
constexpr const char *kMonthFirst = "20200601";
constexpr const char *kMonthLast = "20200630";

std::string bookFolder(const std::string &folder) { return folder + "/book"; }
std::string bookFile(const std::string &folder) { return bookFolder(folder) + "/" STV_DB_DIR_FILENAME; }

// Opens the generated book with every table, as the programs do.
be::BookPtr openBook(const std::string &folder, uint32_t flags) {
  STV_DB *db = nullptr;
  check(STV_DbFactory(("dir://" + bookFolder(folder)).c_str(), &db), "factory");
  be::BookPtr book(BE_Book_new(db));
  STV_DB_free(db);
  check(BE_Book_Open(book.get(), flags), "open");
  const int *types = BE_Book_GetTableIdList(book.get());
  for (int i = 0; types[i] != BE_BOOK_TABLE_TYPE_END; i++)
    check(BE_Book_OpenTable(book.get(), types[i], flags), "open table");
  return book;
}

// One piece of work in a child process → seconds and a count of what it handled.
struct Work {
  double seconds = 0;
  double count = 0;
};

long minorPageFaults() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Wall and processor seconds of the timed part of a piece of work (the machine may be busy
// with other work: processor time is what the work itself costs), and its page faults: on a
// virtual machine each first touch of new memory can cost more than the work done in it.
double lastCpuSeconds = 0;
long lastPageFaults = 0;
double timed(const std::function<void()> &work) {
  long faultsStart = minorPageFaults();
  double cpuStart = bench::processorSeconds();
  double wall = secondsOf(work);
  lastCpuSeconds = bench::processorSeconds() - cpuStart;
  lastPageFaults = minorPageFaults() - faultsStart;
  return wall;
}

Work runWork(const std::string &mode, const std::string &folder, const std::string &arg) {
  Work w;
  if (mode == "generate") {
    w.seconds = timed([&] { bench::generateBook(bookFolder(folder), std::atol(arg.c_str())); });
  } else if (mode == "dump") {
    be::BookPtr book = openBook(folder, BE_BOOK_FLAGS_READ);
    w.seconds = timed([&] { check(BE_Book_WriteXml(book.get(), (folder + "/dump.xml").c_str(), 0), "dump"); });
    w.count = static_cast<double>(std::filesystem::file_size(folder + "/dump.xml"));
  } else if (mode == "raw-dump") {
    w.seconds = timed([&] { w.count = static_cast<double>(bench::raw::dump(bookFile(folder), folder + "/raw.xml")); });
  } else if (mode == "restore") {
    be::BookPtr book(bench::createBook(folder + "/restored"));
    w.seconds = timed([&] {
      check(BE_Book_BeginEdit(book.get(), 0), "begin");
      check(BE_Book_ReadXml(book.get(), (folder + "/dump.xml").c_str(), 0), "restore");
      check(BE_Book_EndEdit(book.get(), 0), "end");
    });
  } else if (mode == "write-csv") {
    size_t rows = 0;
    w.seconds = timed([&] { bench::raw::writeCsvLoad(bookFile(folder), folder, &rows); });
    w.count = static_cast<double>(rows);
  } else if (mode == "sums") {
    w.seconds = timed([&] {
      be::BookPtr book = openBook(folder, BE_BOOK_FLAGS_READ);
      be::AccountTreePtr tree(BE_Account_Tree_new());
      check(BE_Book_ReadAccountTree(book.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()), "tree");
      check(BE_Book_CalcAccountTreeBalances(book.get(), tree.get()), "sums");
      w.count = BE_Account_Tree_GetCount(tree.get());
    });
  } else if (mode == "raw-sums") {
    w.seconds = timed([&] { w.count = static_cast<double>(bench::raw::sumsPerAccount(bookFile(folder))); });
  } else if (mode == "month") {
    be::BookPtr book = openBook(folder, BE_BOOK_FLAGS_READ);
    velk::DatePtr first(VELK_Date_fromGregorian(kMonthYear, 6, 1));
    velk::DatePtr last(VELK_Date_fromGregorian(kMonthYear, 6, 30));
    w.seconds = timed([&] {
      be::SplitListPtr splits(BE_Split_List_new());
      check(BE_Book_ReadSplitListByDateAndAccount(book.get(), first.get(), last.get(), nullptr, "EUR", splits.get()),
            "month");
      w.count = BE_Split_List_GetCount(splits.get());
    });
  } else if (mode == "raw-month") {
    w.seconds = timed(
        [&] { w.count = static_cast<double>(bench::raw::splitsOfDates(bookFile(folder), kMonthFirst, kMonthLast)); });
  } else if (mode == "raw-graph") {
    // The floor of dbgraphreport -ia 'Income*' -ea 'Expenses*': the same two lines' monthly sums.
    w.seconds = timed([&] {
      w.count = static_cast<double>(bench::raw::monthSumsOfAccounts(bookFile(folder), "Income*", "EUR") +
                                    bench::raw::monthSumsOfAccounts(bookFile(folder), "Expenses*", "EUR"));
    });
  } else if (mode == "raw-graph2") {
    // The floor of dbgraphreport2 without a pattern: the monthly sums of every euro split.
    w.seconds = timed([&] { w.count = static_cast<double>(bench::raw::monthSumsOfAccounts(bookFile(folder), nullptr, "EUR")); });
  } else if (mode == "open") {
    w.seconds = timed([&] {
      be::BookPtr book = openBook(folder, BE_BOOK_FLAGS_READWRITE);
      be::AccountTreePtr tree(BE_Account_Tree_new());
      check(BE_Book_ReadAccountTree(book.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()), "tree");
      check(BE_Book_ReadAccountTreeBalances(book.get(), tree.get()), "balances");
      w.count = BE_Account_Tree_GetCount(tree.get());
    });
  } else if (mode == "raw-open") {
    w.seconds = timed([&] { w.count = static_cast<double>(bench::raw::accountsWithBalances(bookFile(folder))); });
  } else {
    std::fprintf(stderr, "bench_scaling: unknown work %s\n", mode.c_str());
    std::exit(2);
  }
  return w;
}

int childMain(int argc, char **argv) {
  const std::string mode = argv[2];
  const std::string folder = argv[3];
  const std::string arg = argc > 4 ? argv[4] : "";
  check(STV_Init(), "strovia");
  check(BE_Init(nullptr), "engine");
  Work w = runWork(mode, folder, arg);
  BE_Fini();
  STV_Fini();
  std::printf("%.6f %.6f %.0f %ld\n", w.seconds, lastCpuSeconds, w.count, lastPageFaults);
  return 0;
}

// One piece of work in a new process of this program: the times and count it reports itself.
Measured measure(const std::string &self, const std::string &mode, const std::string &folder, const std::string &arg = "") {
  std::string out;
  Measured m = runProcess({self, "--child", mode, folder, arg}, &out);
  if (std::sscanf(out.c_str(), "%lf %lf %lf %ld", &m.wall, &m.seconds, &m.count, &m.pageFaults) != 4) {
    std::fprintf(stderr, "bench_scaling: work %s failed\n", mode.c_str());
    std::exit(1);
  }
  return m;
}

// How a side of a row is run.
enum class Run {
  Child,        // a "--child" mode of this program, timed inside it
  WholeChild,   // the same, timed as a whole process
  Cli,          // brindor-cli, timed as a whole process
  CsvShell,     // SQLite's shell loading the book's rows from CSV files, timed as a whole process
};

struct Side {
  Run run;
  const char *mode;                 // child mode, or the brindor-cli command
  std::vector<std::string> options; // of brindor-cli, after "-D book"
};

struct Row {
  const char *label;
  Side engine;
  Side raw;
  double maxRatio;    // of the ratio's median; 0: none
  double maxSeconds;  // of the engine's median at 1,000,000 transactions; 0: none
  double maxMb;       // of the engine's peak memory; 0: none
};

const std::vector<Row> &rows() {
  static const std::vector<Row> kRows = {
      {"dump (whole book to XML)", {Run::Child, "dump", {}}, {Run::Child, "raw-dump", {}}, 2, 0, 0},
      {"restore (dump into a new book, 1 edit)", {Run::Child, "restore", {}}, {Run::CsvShell, "csv-load", {}}, 1.5, 0, 0},
      {"per-account sums (tree + splits)", {Run::Child, "sums", {}}, {Run::Child, "raw-sums", {}}, 2, 0, 0},
      {"split selection over one month", {Run::Child, "month", {}}, {Run::Child, "raw-month", {}}, 0, 0.050, 0},
      {"open + account tree with balances", {Run::Child, "open", {}}, {Run::Child, "raw-open", {}}, 0, 0.100, 0},
      {"graph: dbgraphreport -ia Income* -ea Expenses*",
       {Run::Cli, "dbgraphreport", {"-ia", "Income*", "-ea", "Expenses*"}},
       {Run::WholeChild, "raw-graph", {}},
       1.5,
       0,
       64},
      {"graph: dbgraphreport2 (every account)",
       {Run::Cli, "dbgraphreport2", {}},
       {Run::WholeChild, "raw-graph2", {}},
       1.5,
       0,
       64},
  };
  return kRows;
}

// What a side leaves behind is removed before it runs again.
void clearOutputs(const std::string &folder) {
  std::filesystem::remove_all(folder + "/restored");
  for (const char *name : {"/raw.db", "/raw.db-wal", "/raw.db-shm", "/graph.png"})
    std::filesystem::remove(folder + name);
}

Measured runSide(const Side &side, const std::string &self, const std::string &cli, const std::string &folder) {
  clearOutputs(folder);
  if (side.run == Run::Child)
    return measure(self, side.mode, folder);
  if (side.run == Run::WholeChild)
    return runProcess({self, "--child", side.mode, folder, ""}, nullptr);
  if (side.run == Run::CsvShell) {
    // The CSV files and the shell's script are written once per book, untimed.
    const std::string script = folder + "/csv-load.sql";
    if (!std::filesystem::exists(script))
      runProcess({self, "--child", "write-csv", folder, ""}, nullptr);
    // The new file with the book's tables is made untimed, as the engine's new book is.
    runProcess({"sqlite3", "-batch", folder + "/raw.db", ".read " + folder + "/csv-schema.sql"}, nullptr);
    return runProcess({"sqlite3", "-batch", folder + "/raw.db", ".read " + script}, nullptr);
  }
  std::vector<std::string> args = {cli, side.mode, "-D", "dir://" + bookFolder(folder), "-o", folder + "/graph.png"};
  args.insert(args.end(), side.options.begin(), side.options.end());
  return runProcess(args, nullptr);
}

struct RowResult {
  bench::Pairs pairs;
  std::vector<Measured> engine, raw;
  double engineSeconds() const { return pairs.medianWork(); }
  double rawSeconds() const { return pairs.medianFloor(); }
  static double medianWall(const std::vector<Measured> &ms) {
    std::vector<double> v;
    for (const Measured &m : ms)
      v.push_back(m.wall);
    return bench::Pairs::median(v);
  }
  static double peakMb(const std::vector<Measured> &ms) {
    long peak = 0;
    for (const Measured &m : ms)
      peak = std::max(peak, m.peakKb);
    return static_cast<double>(peak) / 1024.0;
  }
};

struct SizeResult {
  long transactions = 0;
  std::vector<RowResult> rows;
};

// Few pairs at the largest sizes, where one restore takes many seconds.
bench::PairRule ruleFor(long transactions) {
  bench::PairRule rule;
  rule.minPairs = transactions >= 1000000 ? 3 : 5;
  rule.maxPairs = transactions >= 1000000 ? 7 : 15;
  rule.maxSeconds = transactions >= 1000000 ? 120 : 60;
  return rule;
}

// The row's goal, marked missed when the figures of this size miss it.
std::string goalOf(const Row &row, const RowResult &x, long transactions) {
  std::string goal;
  bool met = true;
  char part[48];
  auto add = [&](const char *text, bool partMet) {
    goal += goal.empty() ? text : std::string(", ") + text;
    met = met && partMet;
  };
  if (row.maxRatio > 0) {
    std::snprintf(part, sizeof(part), "ratio <= %.1f", row.maxRatio);
    add(part, x.pairs.medianRatio() <= row.maxRatio);
  }
  if (row.maxSeconds > 0) {
    std::snprintf(part, sizeof(part), "< %.3f s at 1,000,000", row.maxSeconds);
    add(part, transactions != 1000000 || x.engineSeconds() < row.maxSeconds);
  }
  if (row.maxMb > 0) {
    std::snprintf(part, sizeof(part), "< %.0f MB", row.maxMb);
    add(part, RowResult::peakMb(x.engine) < row.maxMb);
  }
  return met ? goal : goal + " MISSED";
}

void printSize(const SizeResult &r, double generateSeconds) {
  std::printf("\n%ld transactions, %ld splits (book generated in %.1f s of processor time)\n", r.transactions,
              2 * r.transactions, generateSeconds);
  std::printf("  %-48s %9s %9s  %-48s %-29s %-17s %s\n", "work (median processor s)", "engine", "raw",
              "ratio median (range, pairs)", "goal", "peak MB eng/raw", "wall s eng/raw");
  for (size_t i = 0; i < rows().size(); i++) {
    const RowResult &x = r.rows[i];
    char peak[32], wall[40];
    std::snprintf(peak, sizeof(peak), "%.1f / %.1f", RowResult::peakMb(x.engine), RowResult::peakMb(x.raw));
    std::snprintf(wall, sizeof(wall), "%.4f / %.4f", RowResult::medianWall(x.engine), RowResult::medianWall(x.raw));
    std::printf("  %-48s %9.4f %9.4f  %-48s %-29s %-17s %s\n", rows()[i].label, x.engineSeconds(), x.rawSeconds(),
                x.pairs.ratioText().c_str(), goalOf(rows()[i], x, r.transactions).c_str(), peak, wall);
  }
  std::printf("  dump %.1f MB (raw scan %.1f MB), month selection %.0f splits (raw %.0f)\n",
              r.rows[0].engine.back().count / 1e6, r.rows[0].raw.back().count / 1e6, r.rows[3].engine.back().count,
              r.rows[3].raw.back().count);
  std::fflush(stdout);
}

// Exponent of growth between two sizes: 1 is linear.
double exponent(double t1, double t2, double n1, double n2) { return std::log(t2 / t1) / std::log(n2 / n1); }

void printGrowth(const std::vector<SizeResult> &results) {
  if (results.size() < 2)
    return;
  std::printf("\ngrowth exponent per step (1.00 = linear; engine / raw), peak memory of the engine per size\n");
  for (size_t i = 0; i < rows().size(); i++) {
    std::printf("  %-48s", rows()[i].label);
    for (size_t k = 1; k < results.size(); k++) {
      double n1 = static_cast<double>(results[k - 1].transactions);
      double n2 = static_cast<double>(results[k].transactions);
      std::printf("  %ld->%ld: %.2f / %.2f", results[k - 1].transactions, results[k].transactions,
                  exponent(results[k - 1].rows[i].engineSeconds(), results[k].rows[i].engineSeconds(), n1, n2),
                  exponent(results[k - 1].rows[i].rawSeconds(), results[k].rows[i].rawSeconds(), n1, n2));
    }
    std::printf("   peak MB:");
    for (const SizeResult &r : results)
      std::printf(" %.0f", RowResult::peakMb(r.rows[i].engine));
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char **argv) {
  if (argc >= 4 && std::strcmp(argv[1], "--child") == 0)
    return childMain(argc, argv);
  std::vector<long> sizes;
  for (int i = 1; i < argc; i++)
    sizes.push_back(std::atol(argv[i]));
  if (sizes.empty())
    sizes = {10000, 100000, 1000000};
  char pattern[] = "/tmp/bench-scaling-XXXXXX";
  if (mkdtemp(pattern) == nullptr)
    return 1;
  const std::string root = pattern;
  setenv("BRINDOR_HOME", root.c_str(), 1);
  setenv("ZENTAVO_HOME", (root + "/zentavo").c_str(), 1);
  const std::string self = std::filesystem::canonical("/proc/self/exe");
  const std::string cli = std::filesystem::path(self).parent_path() / "brindor-cli";
  std::vector<SizeResult> results;
  for (long n : sizes) {
    const std::string folder = root + "/" + std::to_string(n);
    std::filesystem::create_directories(folder);
    Measured generated = measure(self, "generate", folder, std::to_string(n));
    SizeResult r;
    r.transactions = n;
    // In the rows' order: the dump comes first, the restore reads it.
    for (const Row &row : rows()) {
      RowResult x;
      x.pairs = bench::measurePairs(
          [&] {
            x.engine.push_back(runSide(row.engine, self, cli, folder));
            return x.engine.back().seconds;
          },
          [&] {
            x.raw.push_back(runSide(row.raw, self, cli, folder));
            return x.raw.back().seconds;
          },
          ruleFor(n));
      r.rows.push_back(std::move(x));
    }
    printSize(r, generated.seconds);
    results.push_back(std::move(r));
    std::filesystem::remove_all(folder);
  }
  printGrowth(results);
  std::filesystem::remove_all(root);
  return 0;
}
