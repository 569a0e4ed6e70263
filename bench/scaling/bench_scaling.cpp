// How the book's reading, dump and restore grow with its size. For books of 10,000, 100,000
// and 1,000,000 transactions (two splits each) it prints, per size, each piece of work done
// through the engine beside raw SQLite doing the same work on the same data in the same run,
// the growth exponent per tenfold, and the peak memory of dump and restore. Times are the
// processor time of the work (wall time beside it): on a shared machine that is what the work costs.
//
// Every piece of work runs in a process of its own (this program started again with
// "--child"), so that times are whole-process work and peak memory is that work's alone.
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
#include <string>
#include <vector>

#include <engine/be_engine.h>
#include <engine/be_holders.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/exchange/xml/be_xml.h>
#include <strovia/strovia.h>
#include <velkano/date.h>
#include <velkano/holders.h>

#include "bench_book_support.h"
#include "book_generator.h"
#include "raw_sqlite.h"

namespace {

using bench::check;
using bench::secondsOf;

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

double cpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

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
  double cpuStart = cpuSeconds();
  double wall = secondsOf(work);
  lastCpuSeconds = cpuSeconds() - cpuStart;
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
  } else if (mode == "raw-load") {
    bench::raw::RowSet *rows = bench::raw::readRows(bookFile(folder));
    w.seconds = timed([&] { w.count = static_cast<double>(bench::raw::load(*rows, folder + "/raw.db")); });
    bench::raw::freeRows(rows);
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

struct Measured {
  double seconds = 0;  // processor time of the work
  double wall = 0;
  double count = 0;
  long pageFaults = 0;
  long peakKb = 0;
};

// Runs one piece of work in a new process of this program.
Measured measure(const char *self, const std::string &mode, const std::string &folder, const std::string &arg = "") {
  int fds[2];
  if (pipe(fds) != 0)
    std::exit(1);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    execl(self, self, "--child", mode.c_str(), folder.c_str(), arg.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string out;
  char buf[256];
  for (ssize_t n; (n = read(fds[0], buf, sizeof(buf))) > 0;)
    out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  Measured m;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || std::sscanf(out.c_str(), "%lf %lf %lf %ld", &m.wall, &m.seconds, &m.count, &m.pageFaults) != 4) {
    std::fprintf(stderr, "bench_scaling: work %s failed\n", mode.c_str());
    std::exit(1);
  }
  m.peakKb = usage.ru_maxrss;
  return m;
}

struct Row {
  const char *label;
  const char *engineMode;
  const char *rawMode;
  const char *goal;
};

const Row kRows[] = {
    {"restore (dump into a new book, 1 edit)", "restore", "raw-load", "ratio <= 2"},
    {"dump (whole book to XML)", "dump", "raw-dump", "ratio <= 2"},
    {"per-account sums (tree + splits)", "sums", "raw-sums", "ratio <= 2"},
    {"split selection over one month", "month", "raw-month", "< 0.050 s at 1,000,000"},
    {"open + account tree with balances", "open", "raw-open", "< 0.100 s at 1,000,000"},
};
constexpr size_t kRowCount = sizeof(kRows) / sizeof(kRows[0]);

struct SizeResult {
  long transactions = 0;
  Measured engine[kRowCount];
  Measured raw[kRowCount];
};

void printSize(const SizeResult &r, double generateSeconds) {
  std::printf("\n%ld transactions, %ld splits (book generated in %.1f s of processor time)\n", r.transactions,
              2 * r.transactions, generateSeconds);
  std::printf("  %-42s %10s %10s %7s   %-24s %s\n", "work (processor time)", "engine s", "raw s", "ratio", "goal",
              "wall: engine / raw s");
  for (size_t i = 0; i < kRowCount; i++)
    std::printf("  %-42s %10.4f %10.4f %7.2f   %-24s %.4f / %.4f\n", kRows[i].label, r.engine[i].seconds,
                r.raw[i].seconds, r.engine[i].seconds / r.raw[i].seconds, kRows[i].goal, r.engine[i].wall,
                r.raw[i].wall);
  std::printf("  dump %.1f MB (raw scan %.1f MB), month selection %.0f splits (raw %.0f), %ld page faults (raw %ld)\n",
              r.engine[1].count / 1e6, r.raw[1].count / 1e6, r.engine[3].count, r.raw[3].count,
              r.engine[3].pageFaults, r.raw[3].pageFaults);
  std::printf("  peak memory: dump %.1f MB (raw %.1f MB), restore %.1f MB (raw load %.1f MB, rows held in memory)\n",
              r.engine[1].peakKb / 1024.0, r.raw[1].peakKb / 1024.0, r.engine[0].peakKb / 1024.0,
              r.raw[0].peakKb / 1024.0);
  std::fflush(stdout);
}

// Exponent of growth between two sizes: 1 is linear.
double exponent(double t1, double t2, double n1, double n2) { return std::log(t2 / t1) / std::log(n2 / n1); }

void printGrowth(const std::vector<SizeResult> &results) {
  if (results.size() < 2)
    return;
  std::printf("\ngrowth exponent per step (1.00 = linear; engine / raw)\n");
  for (size_t i = 0; i < kRowCount; i++) {
    std::printf("  %-42s", kRows[i].label);
    for (size_t k = 1; k < results.size(); k++) {
      double n1 = static_cast<double>(results[k - 1].transactions);
      double n2 = static_cast<double>(results[k].transactions);
      std::printf("  %ld->%ld: %.2f / %.2f", results[k - 1].transactions, results[k].transactions,
                  exponent(results[k - 1].engine[i].seconds, results[k].engine[i].seconds, n1, n2),
                  exponent(results[k - 1].raw[i].seconds, results[k].raw[i].seconds, n1, n2));
    }
    std::printf("\n");
  }
  std::printf("  peak memory of dump / restore per step:");
  for (const SizeResult &r : results)
    std::printf("  %ld: %.0f / %.0f MB", r.transactions, r.engine[1].peakKb / 1024.0, r.engine[0].peakKb / 1024.0);
  std::printf("\n");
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
  const std::string self = std::filesystem::canonical("/proc/self/exe");
  std::vector<SizeResult> results;
  for (long n : sizes) {
    const std::string folder = root + "/" + std::to_string(n);
    std::filesystem::create_directories(folder);
    Measured generated = measure(self.c_str(), "generate", folder, std::to_string(n));
    SizeResult r;
    r.transactions = n;
    // The dump comes first: the restore reads it.
    for (size_t i : {size_t{1}, size_t{0}, size_t{2}, size_t{3}, size_t{4}}) {
      r.raw[i] = measure(self.c_str(), kRows[i].rawMode, folder);
      r.engine[i] = measure(self.c_str(), kRows[i].engineMode, folder);
    }
    printSize(r, generated.seconds);
    results.push_back(r);
    std::filesystem::remove_all(folder);
  }
  printGrowth(results);
  std::filesystem::remove_all(root);
  return 0;
}
