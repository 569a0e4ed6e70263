// The graph commands' pictures, byte for byte, against pictures kept in tests/data: a book of
// fifteen months (stored out of date order, with sub-accounts, income, a second currency, a
// transaction without date, and, put in by SQL after the restore since a dump holding them is
// refused, a split without transaction and one without account) drawn with
// patterns, date ranges, sum types and accumulation. Setting BRINDOR_WRITE_GRAPH_PICTURES=1
// writes the kept pictures anew instead of comparing (when the drawing itself changes).
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "clirun.h"

using namespace clitest;

namespace {

struct GraphCase {
  const char *name;
  std::vector<std::string> args;
};

const GraphCase kGraphCases[] = {
    {"income-expenses", {"dbgraphreport", "-ia", "Income*", "-ea", "Expenses*"}},
    {"income-expenses-2024-accumulated",
     {"dbgraphreport", "-ia", "Income*", "-ea", "Expenses*", "--accumulate", "--fromdate", "20240101", "--todate",
      "20241231"}},
    {"expenses-only", {"dbgraphreport", "-ea", "Expenses/Car*", "-w", "500", "--graphHeight", "300"}},
    {"every-account", {"dbgraphreport2", "-t", "All", "-st", "every split"}},
    {"car-positive", {"dbgraphreport2", "-a", "Expenses/Car*", "-s", "pos"}},
    {"income-negative-accumulated", {"dbgraphreport2", "-a", "Income*", "-s", "neg", "--accumulate"}},
    {"one-account", {"dbgraphreport2", "-a", "Expenses/Food", "--fromdate", "20240301"}},
    {"by-name", {"dbgraphreport2", "-a", "car*"}},
    {"quarter", {"dbgraphreport2", "-a", "Expenses*", "--fromdate", "20240101", "--todate", "20240331"}},
    {"one-month-in-seven", {"dbgraphreport2", "-a", "Expenses*", "--fromdate", "20230501", "--todate", "20231130"}},
    {"twelve-years",
     {"dbgraphreport", "-ia", "Income*", "-ea", "Expenses*", "--fromdate", "20130101", "--todate", "20241231"}},
};

// Lines of standard error at error level or above ("brindor-cli:error: ..."): a command that
// succeeds has none.
std::vector<std::string> errorLines(const std::string &err) {
  std::vector<std::string> found;
  size_t start = 0;
  while (start < err.size()) {
    size_t end = err.find('\n', start);
    std::string line = err.substr(start, end == std::string::npos ? std::string::npos : end - start);
    for (const char *level : {":error: ", ":critical: ", ":alert: ", ":emergency: "})
      if (line.find(level) != std::string::npos) found.push_back(line);
    start = end == std::string::npos ? err.size() : end + 1;
  }
  return found;
}

// The book is made once for all cases.
class GraphOutput : public testing::TestWithParam<GraphCase> {
protected:
  static void SetUpTestSuite() {
    home_ = std::make_unique<CliHome>();
    runSteps(*home_, {{{"dbinit", "-D", "dir://{home}/book"}},
                      {{"fromxml", "-D", "dir://{home}/book", "-i", "{data}/graph-book.xml"}}});
    damageBook(home_->file("book/strovia.db"), "split", "id",
               "INSERT INTO {t}(oid, c0, c1, c2, c3, c4, c5, c6) VALUES(135, 135, NULL, 999, 6, '5.00', 1, 0), "
               "(136, 136, NULL, 3, 77, '7.00', 1, 0)");
  }
  static void TearDownTestSuite() { home_.reset(); }
  static std::unique_ptr<CliHome> home_;
};

std::unique_ptr<CliHome> GraphOutput::home_;

TEST_P(GraphOutput, PictureIsTheKeptOne) {
  CliHome *home = home_.get();
  const GraphCase &c = GetParam();
  std::vector<std::string> args = c.args;
  args.insert(args.begin() + 1, {"-D", home->bookUrl("book"), "-o", home->file(std::string(c.name) + ".png")});
  RunResult r = cli(expand(*home, args));
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ(std::vector<std::string>{}, errorLines(r.err));
  const std::string kept = expand(*home, {"{data}/graph-pictures/" + std::string(c.name) + ".png"})[0];
  const std::string drawn = testsupport::readFile(home->file(std::string(c.name) + ".png"));
  if (const char *write = std::getenv("BRINDOR_WRITE_GRAPH_PICTURES"); write && *write == '1') {
    std::filesystem::create_directories(std::filesystem::path(kept).parent_path());
    testsupport::writeFile(kept, drawn);
    return;
  }
  ASSERT_FALSE(drawn.empty());
  EXPECT_TRUE(drawn == testsupport::readFile(kept)) << c.name << ": the picture differs from " << kept;
}

INSTANTIATE_TEST_SUITE_P(Commands, GraphOutput, testing::ValuesIn(kGraphCases),
                         [](const testing::TestParamInfo<GraphCase> &info) {
                           std::string name = info.param.name;
                           for (char &ch : name)
                             if (ch == '-')
                               ch = '_';
                           return name;
                         });

}  // namespace
