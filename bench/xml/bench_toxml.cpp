// The command-line dump of a household's book as a user runs it: `brindor-cli toxml -D
// dir://<book> -o <file>` as a process of its own, beside SQLite's shell dumping the same
// database file as SQL (`sqlite3 <file> .dump`), each measured as a whole process (wall and
// processor seconds, peak resident memory), taken in turn three times. Goal: at 1,000,000
// transactions under 40 MB of memory; the time beside the floor's is reported, not judged.
//
// bench_toxml [transactions]   (default: 1,000,000)
// The book of bench_journal (48 accounts, four of five transactions on one bank account),
// kept in the build folder (bench-books/ beside bin/) and copied once for the run.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <engine/be_engine.h>
#include <strovia/strovia.h>

#include "bench_book_support.h"
#include "bench_figures.h"
#include "bench_pairs.h"
#include "bench_process.h"
#include "household_book.h"

namespace {

constexpr int kAccounts = 48;
constexpr int kRuns = 3;
constexpr double kMemoryGoalMb = 40;

struct Runs {
  std::vector<double> wall, processor;
  long peakKb = 0;
  double outputMb = 0;
};

void note(Runs &runs, const bench::Measured &m, const std::string &output) {
  runs.wall.push_back(m.wall);
  runs.processor.push_back(m.seconds);
  runs.peakKb = std::max(runs.peakKb, m.peakKb);
  std::error_code ignored;
  runs.outputMb = static_cast<double>(std::filesystem::file_size(output, ignored)) / 1e6;
}

void printRow(const char *what, const Runs &runs) {
  std::printf("  %s: median %.2f s (%s s), processor %.2f s, peak %.0f MB, output %.0f MB\n", what,
              bench::median(runs.wall), bench::inOrder(runs.wall).c_str(), bench::median(runs.processor),
              static_cast<double>(runs.peakKb) / 1024, runs.outputMb);
}

}  // namespace

int main(int argc, char **argv) {
  const long count = argc > 1 ? std::atol(argv[1]) : 1000000;
  const bench::EngineSession session("toxml", bench::EngineSession::Folder::UserHome);
  const std::string root = session.folder();
  setenv("ZENTAVO_HOME", (root + "/zentavo").c_str(), 1);
  const std::string folder = root + "/book";
  const double made = bench::copyOfKeptHouseholdBook(folder, count, kAccounts);
  const std::string bin = std::filesystem::canonical("/proc/self/exe").parent_path();
  const std::string xml = root + "/dump.xml", sql = root + "/dump.sql";
  const std::vector<std::string> toxml = {bin + "/brindor-cli", "toxml", "-D", "dir://" + folder, "-o", xml};
  const std::vector<std::string> dump = {"sqlite3", "-batch", folder + "/" STV_DB_DIR_FILENAME, ".output " + sql,
                                         ".dump"};
  const double loadFirst = bench::loadAverage();
  Runs cli, shell;
  for (int run = 0; run < kRuns; run++) {
    bench::withoutStderr([&] { note(cli, bench::runProcess(toxml, nullptr), xml); });
    std::filesystem::remove(xml);
    note(shell, bench::runProcess(dump, nullptr), sql);
    std::filesystem::remove(sql);
  }
  const std::string how = made > 0 ? "made in " + std::to_string(static_cast<long>(made)) + " s" : "kept book";
  std::printf("the book dumped from the command line, %ld transactions and %d accounts (%s), %d runs each in turn:\n",
              count, kAccounts, how.c_str(), kRuns);
  printRow("brindor-cli toxml (the XML dump with its checks, status 0)", cli);
  printRow("floor: sqlite3 .dump of the same file (SQL text)", shell);
  std::printf("  ratio of the medians %.2f; memory %s; %s\n", bench::median(cli.wall) / bench::median(shell.wall),
              bench::goalText("under 40 MB", static_cast<double>(cli.peakKb) / 1024 < kMemoryGoalMb).c_str(),
              bench::loadText(loadFirst, bench::loadAverage()).c_str());
  return 0;
}
