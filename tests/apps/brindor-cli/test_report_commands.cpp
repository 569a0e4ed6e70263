// Report commands: dbhtmlsplitreport on a fixture book (accounts with a sub-tree, splits in
// two currencies, names with mark-up characters), checked as XHTML and by its sums.
#include <filesystem>

#include <cairo.h>

#include <gtest/gtest.h>

#include "clirun.h"

using namespace clitest;

namespace {

class ReportCommands : public testing::Test {
protected:
  void SetUp() override {
    runSteps(home_, {
                        {{"dbinit", "-D", "dir://{home}/book"}},
                        {{"fromxml", "-D", "dir://{home}/book", "-i", "{data}/report-book.xml"}},
                    });
  }
  RunResult onBook(const std::string &command, std::vector<std::string> options = {}) {
    std::vector<std::string> args{command, "-D", home_.bookUrl("book")};
    args.insert(args.end(), options.begin(), options.end());
    return cli(expand(home_, args));
  }
  // Parses the file as XML in a separate parser; "" when it is well-formed, else the error.
  static std::string xmlError(const std::string &path) {
    RunResult r = testsupport::run(
        {"/usr/bin/python3", "-c", "import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])", path});
    return r.status == 0 ? "" : r.err;
  }
  static bool has(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
  }

  CliHome home_;
};

TEST_F(ReportCommands, SplitReportIsXhtmlWithSumsPerAccount) {
  RunResult r = onBook("dbhtmlsplitreport", {"-o", "{home}/report.html"});
  ASSERT_EQ(0, r.status) << r.err;
  const std::string path = home_.file("report.html");
  EXPECT_EQ("", xmlError(path));
  const std::string html = testsupport::readFile(path);
  // Euro splits only; the dollar split of Fuel is left out. Income is shown negated.
  EXPECT_TRUE(has(html, "<tr><td>Income/Salary</td><td align=\"right\">2500.00</td>"
                        "<td align=\"right\">0.00</td><td align=\"right\">2500.00</td></tr>"))
      << html;
  EXPECT_TRUE(has(html, "<tr><td>Expenses/Car/Fuel</td><td align=\"right\">60.50</td><td align=\"right\">"
                        "<font color=\"red\">-20.00</font></td><td align=\"right\">40.50</td></tr>"))
      << html;
  // Names from the book are escaped.
  EXPECT_TRUE(has(html, "<td>Expenses/Food &amp; &lt;Drinks&gt;</td>")) << html;
  // The bank account: 2500 - 60.50 - 30.25 + 20.
  EXPECT_TRUE(has(html, "<tr><td>Assets/Bank</td><td align=\"right\">2520.00</td><td align=\"right\">"
                        "<font color=\"red\">-90.75</font></td><td align=\"right\">2429.25</td></tr>"))
      << html;
  for (const char *heading : {"Assets", "Liabilities", "Income", "Expense", "Equity"})
    EXPECT_TRUE(has(html, std::string("<h2>") + heading + "</h2>")) << heading;
}

TEST_F(ReportCommands, SplitReportSectionsAndParentSums) {
  RunResult r = onBook("dbhtmlsplitreport", {"-t", "INCOME", "-t", "foo", "-t", "expense", "-p"});
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_FALSE(has(r.out, "<h2>Assets</h2>"));
  EXPECT_TRUE(has(r.out, "<h2>Income</h2>"));
  // With parent sums the top account carries the whole expense tree, first by balance.
  EXPECT_TRUE(has(r.out, "<table border=\"1\"><tr><th>Category</th><th>Deposit</th><th>Withdrawal</th>"
                         "<th>Balance</th></tr>\n<tr><td>Expenses</td><td align=\"right\">90.75</td>"))
      << r.out;
  EXPECT_TRUE(has(r.out, "<tr><td>Expenses/Car</td><td align=\"right\">60.50</td>")) << r.out;
}

// Width and height of a PNG file decoded by cairo, (0, 0) when it does not decode.
std::pair<int, int> pngSize(const std::string &path) {
  cairo_surface_t *png = cairo_image_surface_create_from_png(path.c_str());
  std::pair<int, int> size{0, 0};
  if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS)
    size = {cairo_image_surface_get_width(png), cairo_image_surface_get_height(png)};
  cairo_surface_destroy(png);
  return size;
}

TEST_F(ReportCommands, GraphReportsWritePngsOfTheRequestedSize) {
  struct Case {
    const char *command;
    const char *file;
    std::vector<std::string> options;
    std::pair<int, int> size;
  } cases[] = {
      {"dbgraphreport", "a.png",
       {"-ia", "Income*", "-ea", "Expenses*", "-w", "640", "--graphHeight", "480", "-t", "Money & <more>", "-st", "2024"},
       {640, 480}},
      {"dbgraphreport", "b.png", {"-ea", "Expenses/Car*", "--accumulate", "--fromdate", "20240201"}, {1024, 800}},
      {"dbgraphreport2", "c.png", {"-a", "Expenses*", "-s", "NEG", "-w", "300", "--graphHeight", "200"}, {300, 200}},
      {"dbgraphreport2", "d.png", {"--todate=20231231"}, {1024, 800}},  // nothing to draw
  };
  for (const Case &c : cases) {
    std::vector<std::string> options = c.options;
    options.push_back("--outfile=" + home_.file(c.file));
    RunResult r = onBook(c.command, options);
    ASSERT_EQ(0, r.status) << c.file << r.err;
    EXPECT_EQ(c.size, pngSize(home_.file(c.file))) << c.file;
  }
}

TEST_F(ReportCommands, GraphReportHelpKeepsH) {
  for (const char *command : {"dbgraphreport", "dbgraphreport2"}) {
    RunResult r = cli({command, "-h"});
    EXPECT_EQ(0, r.status) << command;
    EXPECT_TRUE(has(r.err + r.out, "Show this help screen")) << command;
    EXPECT_TRUE(has(r.err + r.out, "--graphHeight")) << command;
  }
}

struct ReportFailure {
  const char *name;
  std::vector<std::string> args;
  int status;
  const char *errHas;
};

class ReportFailures : public testing::TestWithParam<ReportFailure> {};

TEST_P(ReportFailures, RefusedWithMessageAndNoOutput) {
  const ReportFailure &c = GetParam();
  CliHome home;
  runSteps(home, {
                     {{"dbinit", "-D", "dir://{home}/book"}},
                     {c.args, c.status, {c.errHas}, {}, std::nullopt},
                 });
  EXPECT_FALSE(std::filesystem::exists(home.file("out.html")));
  for (const auto &entry : std::filesystem::directory_iterator(home.path()))
    EXPECT_EQ(std::string::npos, entry.path().filename().string().find("out.html")) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    SplitReport, ReportFailures,
    testing::Values(ReportFailure{"BadOption",
                                  {"dbhtmlsplitreport", "-D", "dir://{home}/book", "--bogus", "-o", "{home}/out.html"},
                                  1,
                                  "Unknown option"},
                    ReportFailure{
                        "BadDate",
                        {"dbhtmlsplitreport", "-D", "dir://{home}/book", "--fromdate=2024xx", "-o", "{home}/out.html"},
                        1,
                        "Invalid fromdate value \"2024xx\""},
                    ReportFailure{"MissingBook",
                                  {"dbhtmlsplitreport", "-D", "dir://{home}/nosuch", "-o", "{home}/out.html"},
                                  4,
                                  "Error opening book"},
                    ReportFailure{"UnwritableOutput",
                                  {"dbhtmlsplitreport", "-D", "dir://{home}/book", "-o", "{home}/nosuch/out.html"},
                                  4,
                                  "Unable to open output file"}),
    [](const testing::TestParamInfo<ReportFailure> &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    GraphReport, ReportFailures,
    testing::Values(ReportFailure{"BadOption",
                                  {"dbgraphreport", "-D", "dir://{home}/book", "--bogus", "-o", "{home}/out.html"},
                                  1,
                                  "Unknown option"},
                    ReportFailure{"MissingOutput", {"dbgraphreport2", "-D", "dir://{home}/book"}, 1, "outfile"},
                    ReportFailure{
                        "BadDate",
                        {"dbgraphreport2", "-D", "dir://{home}/book", "--todate=2024", "-o", "{home}/out.html"},
                        1,
                        "Invalid todate value \"2024\""},
                    ReportFailure{"BadSize",
                                  {"dbgraphreport", "-D", "dir://{home}/book", "-w", "0", "-o", "{home}/out.html"},
                                  1,
                                  "Invalid graph size"},
                    // A Latin-1 title ("Übersicht") is refused with words before any work.
                    ReportFailure{"TitleNotUtf8",
                                  {"dbgraphreport", "-D", "dir://{home}/book", "-t", "\xDC" "bersicht", "-o",
                                   "{home}/out.html"},
                                  1,
                                  "The title is not UTF-8 text"},
                    ReportFailure{"MissingBook",
                                  {"dbgraphreport", "-D", "dir://{home}/nosuch", "-o", "{home}/out.html"},
                                  4,
                                  "Error opening book"},
                    ReportFailure{"UnwritableOutput",
                                  {"dbgraphreport2", "-D", "dir://{home}/book", "-o", "{home}/nosuch/out.html"},
                                  2,
                                  "Could not create graphics context"},
                    ReportFailure{"OutputInsideBook",
                                  {"dbgraphreport2", "-D", "dir://{home}/book", "-o", "{home}/book/out.html"},
                                  4,
                                  "lies inside the book"}),
    [](const testing::TestParamInfo<ReportFailure> &info) { return std::string(info.param.name); });

}  // namespace
