// Report commands: dbhtmlsplitreport on a fixture book (accounts with a sub-tree, splits in
// two currencies, names with mark-up characters), checked as XHTML and by its sums.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include <cairo.h>

#include <gtest/gtest.h>

#include "clirun.h"

using namespace clitest;

namespace {

// Runs the report commands of the command line tool on a fixture book and checks what they write.
// Each fixture test gets its own home, where SetUp creates the book and loads the XML dump before
// onBook runs a command on it. The HTML report is parsed as XML and then searched for exact pieces
// of its tables, while the graphs are decoded with cairo and judged by size or by where their
// colours lie. The failure suites at the end share one test body, which wants a set status, a
// message and no output file.
class ReportCommands : public testing::Test {
protected:
  void SetUp() override {
    runSteps(home_, {
                        {{"dbinit", "-D", "dir://{home}/book"}},
                        {{"fromxml", "-D", "dir://{home}/book", "-i", "{data}/report-book.xml"}},
                    });
  }
  // Puts "-D" and the book's URL between the command and its options, then expands the whole list,
  // so callers may write "{home}" in an option. The options come last, which lets a test pass them
  // exactly as a user would type them.
  RunResult onBook(const std::string &command, std::vector<std::string> options = {}) {
    std::vector<std::string> args{command, "-D", home_.bookUrl("book")};
    args.insert(args.end(), options.begin(), options.end());
    return cli(expand(home_, args));
  }
  // Parses the file as XML in a separate parser; "" when it is well-formed, else the error.
  static std::string xmlError(const std::string &path) {
    // The path travels as an argument of its own and is read as sys.argv[1], so no character in it
    // can be taken for Python code.
    RunResult r = testsupport::run(
        {"/usr/bin/python3", "-c", "import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])", path});
    // Python ends with a non-zero status when the parser throws, and its traceback on standard
    // error becomes the text that the failed check prints.
    return r.status == 0 ? "" : r.err;
  }
  static bool has(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
  }

  // googletest builds a new fixture object for each test, so the book and the output files of one
  // test are not seen by the next.
  CliHome home_;
};

TEST_F(ReportCommands, SplitReportIsXhtmlWithSumsPerAccount) {
  RunResult r = onBook("dbhtmlsplitreport", {"-o", "{home}/report.html"});
  // A failed run ends the test here, because everything after it reads the file the command should
  // have written.
  ASSERT_EQ(0, r.status) << r.err;
  const std::string path = home_.file("report.html");
  // The searches below look at pieces of text only and would not notice a tag left open elsewhere
  // in the page, which this check does.
  EXPECT_EQ("", xmlError(path));
  const std::string html = testsupport::readFile(path);
  // Euro splits only; the dollar split of Fuel is left out. Income is shown negated, its
  // thousands grouped by a no-break space.
  EXPECT_TRUE(has(html, "<tr><td>Income/Salary</td><td align=\"right\">2\u00a0500.00</td>"
                        "<td align=\"right\">0.00</td><td align=\"right\">2\u00a0500.00</td></tr>"))
      << html;
  // The columns are spent, refunded and net: 60.50 - 20.00 = 40.50. The refund stands with its
  // minus sign and in red.
  EXPECT_TRUE(has(html, "<tr><td>Expenses/Car/Fuel</td><td align=\"right\">60.50</td><td align=\"right\">"
                        "<font color=\"red\">-20.00</font></td><td align=\"right\">40.50</td></tr>"))
      << html;
  // Names from the book are escaped.
  EXPECT_TRUE(has(html, "<td>Expenses/Food &amp; &lt;Drinks&gt;</td>")) << html;
  // The bank account: 2500 - 60.50 - 30.25 + 20.
  EXPECT_TRUE(has(html, "<tr><td>Assets/Bank</td><td align=\"right\">2\u00a0520.00</td><td align=\"right\">"
                        "<font color=\"red\">-90.75</font></td><td align=\"right\">2\u00a0429.25</td></tr>"))
      << html;
  // No "-t" was given, so the report must hold all five sections. The heading of the expense
  // section is the singular "Expense".
  for (const char *heading : {"Assets", "Liabilities", "Income", "Expense", "Equity"})
    EXPECT_TRUE(has(html, std::string("<h2>") + heading + "</h2>")) << heading;
  // Period and currency below the title and in the document's title.
  EXPECT_TRUE(has(html, "<h1>Splits per account</h1>\n<p>From the first booking to the last booking, amounts in "
                        "EUR</p>"))
      << html;
  // The closing tag is left out of the searched text, so the title may go on after the currency.
  EXPECT_TRUE(has(html, "<title>Splits per account, From the first booking to the last booking, amounts in EUR"))
      << html;
  // Income and expenses are headed by what they hold; assets keep deposit and withdrawal.
  EXPECT_TRUE(has(html, "<th>Earned</th><th>Given back</th><th>Net income</th>")) << html;
  EXPECT_TRUE(has(html, "<th>Spent</th><th>Refunded</th><th>Net expenses</th>")) << html;
  EXPECT_TRUE(has(html, "<th>Deposit</th><th>Withdrawal</th><th>Balance</th>")) << html;
  // The result: 2500 earned less 40.50 fuel and 30.25 food.
  EXPECT_TRUE(has(html, "<p><b>Result (income - expenses): 2\u00a0429.25</b></p>")) << html;
}

// Narrows the report to two sections and one year and adds parent sums. The two types are written
// in different case, and both must be taken. Without "-o" the page goes to standard output, so the
// checks read r.out.
TEST_F(ReportCommands, SplitReportSectionsAndParentSums) {
  RunResult r = onBook("dbhtmlsplitreport",
                       {"-t", "INCOME", "-t", "expense", "-p", "--fromdate", "20240101", "--todate", "20241231"});
  ASSERT_EQ(0, r.status) << r.err;
  // Assets hold splits in this book, as the test above shows, so a missing heading means that "-t"
  // left the section out and not that it was empty.
  EXPECT_FALSE(has(r.out, "<h2>Assets</h2>"));
  EXPECT_TRUE(has(r.out, "<h2>Income</h2>"));
  // The options take the days as YYYYMMDD, while the page shows them with slashes.
  EXPECT_TRUE(has(r.out, "<p>From 2024/01/01 to 2024/12/31, amounts in EUR</p>")) << r.out;
  // With parent sums the top account carries the whole expense tree; a parent stands above
  // its children.
  EXPECT_TRUE(has(r.out, "<table border=\"1\"><tr><th>Category</th><th>Spent</th><th>Refunded</th>"
                         "<th>Net expenses</th></tr>\n<tr><td>Expenses</td><td align=\"right\">90.75</td>"))
      << r.out;
  // The closing "</td>" after "Car" keeps the row of "Expenses/Car/Fuel" from matching. The 60.50
  // was booked on Fuel and reaches Car only through the parent sum; with the 30.25 for food it
  // makes the 90.75 of the top account.
  const size_t car = r.out.find("<tr><td>Expenses/Car</td><td align=\"right\">60.50</td>");
  const size_t fuel = r.out.find("<tr><td>Expenses/Car/Fuel</td>");
  // Both rows must be found before their places are compared: npos is the largest size_t, so a
  // missing Fuel row would pass the "less than" check.
  ASSERT_NE(std::string::npos, car) << r.out;
  ASSERT_NE(std::string::npos, fuel) << r.out;
  EXPECT_LT(car, fuel) << r.out;
  EXPECT_TRUE(has(r.out, "Result (income - expenses): ")) << r.out;
  // Without both income and expenses there is no result.
  RunResult incomeOnly = onBook("dbhtmlsplitreport", {"-t", "income"});
  ASSERT_EQ(0, incomeOnly.status) << incomeOnly.err;
  // The opening bracket belongs to the searched text, so only the result line with its formula is
  // meant and not the word "Result" elsewhere.
  EXPECT_FALSE(has(incomeOnly.out, "Result (")) << incomeOnly.out;
}

// Width and height of a PNG file decoded by cairo, (0, 0) when it does not decode.
std::pair<int, int> pngSize(const std::string &path) {
  // cairo returns a surface even when the file is missing or broken; the failure shows in its
  // status, so there is no null pointer to test for.
  cairo_surface_t *png = cairo_image_surface_create_from_png(path.c_str());
  std::pair<int, int> size{0, 0};
  if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS)
    size = {cairo_image_surface_get_width(png), cairo_image_surface_get_height(png)};
  // An error surface may be destroyed like a good one, so both outcomes share this line.
  cairo_surface_destroy(png);
  return size;
}

// Where the colours of a decoded picture lie.
struct Picture {
  // Both stay 0 when the file did not decode, which is how a caller tells a failure from a
  // picture.
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB per pixel, rows top down
  // Rows follow each other without padding: with a width of 300, the pixel at x = 5, y = 2 has
  // index 2 * 300 + 5 = 605. There is no range check, so callers keep x and y inside the picture.
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Picture decodePng(const std::string &path) {
  Picture p;
  cairo_surface_t *png = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
    p.width = cairo_image_surface_get_width(png);
    p.height = cairo_image_surface_get_height(png);
    // The stride counts bytes per row and may be larger than four times the width, so a row is
    // found by bytes first and only then read as 32-bit pixels.
    const int stride = cairo_image_surface_get_stride(png);
    // The data belongs to the surface and is gone once that is destroyed, so the pixels are copied
    // before then. The mask drops the top byte, which holds alpha or nothing of use, so that
    // colours compare as plain 0xRRGGBB.
    const unsigned char *data = cairo_image_surface_get_data(png);
    // Going row by row appends the pixels in the order that Picture::at counts on.
    for (int y = 0; y < p.height; y++)
      for (int x = 0; x < p.width; x++)
        p.pixels.push_back(reinterpret_cast<const uint32_t *>(data + y * stride)[x] & 0xFFFFFF);
  }
  cairo_surface_destroy(png);
  return p;
}

// The graphs name their lines in a legend above the plot, and leave room at the plot's edges:
// no point of a line lies on the frame or outside it. Read from the drawn picture: the plot is
// where its light yellow background lies, a line is where its colour lies.
TEST_F(ReportCommands, GraphsHaveALegendAndRoomAtTheirEdges) {
  // Colours are compared for equality, so a pixel blended with its neighbour counts for none of
  // them.
  constexpr uint32_t kPlotBackground = 0xFFEC5B, kIncome = 0x008020, kExpense = 0xC00000, kAxis = 0x7F76AD;
  // In args the command comes first and its options follow. The two flags default to false, so a
  // row names them only when it wants the extra checks.
  const struct {
    const char *what;
    std::vector<std::string> args;
    std::vector<uint32_t> lines;
    bool varies = false;     // the line's values differ from month to month, not one flat line
    bool aboveZero = false;  // the first month's point lies above the zero axis (expenses as spent)
  } cases[] = {
      {"income and expenses", {"dbgraphreport", "-ia", "Income*", "-ea", "Expenses*"}, {kIncome, kExpense}},
      // Accounts named as the account picker takes them: by name at any level, case ignored.
      {"one account by its name, constant", {"dbgraphreport2", "-a", "Salary"}, {kIncome}},
      {"accounts by a name with a wildcard", {"dbgraphreport2", "-a", "car*"}, {kIncome}},
      // A top-level name without "*" takes the account with what lies below it.
      {"a top-level name", {"dbgraphreport2", "-a", "Expenses"}, {kIncome}, true},
      {"expenses by a top-level name", {"dbgraphreport", "-ea", "expenses"}, {kExpense}, true, true},
      {"expenses beside income", {"dbgraphreport", "-ia", "Income*", "-ea", "Expenses*"}, {kExpense}, false, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", "{home}/graph.png"});
    RunResult r = onBook(args[0], std::vector<std::string>(args.begin() + 1, args.end()));
    ASSERT_EQ(0, r.status) << r.err;
    const Picture p = decodePng(home_.file("graph.png"));
    ASSERT_GT(p.width, 0);
    // The limits start reversed, so the first background pixel sets all four. If there is none,
    // top stays at the height and bottom at -1, and the check after the loop fails.
    int top = p.height, bottom = -1, left = p.width, right = -1;
    for (int y = 0; y < p.height; y++)
      for (int x = 0; x < p.width; x++)
        if (p.at(x, y) == kPlotBackground) {
          // Only the outermost background pixels matter, so lines and axes drawn over the middle
          // of the plot do not change the area found.
          top = std::min(top, y), bottom = std::max(bottom, y);
          left = std::min(left, x), right = std::max(right, x);
        }
    ASSERT_LT(top, bottom) << "no plot area";
    // The zero axis: the row of the plot most covered by its dashes.
    int axis = -1, axisCover = 0;
    for (int y = top; y <= bottom; y++) {
      int cover = 0;
      for (int x = left; x <= right; x++) cover += p.at(x, y) == kAxis;
      // The strict comparison keeps the upper of two rows covered alike. If the colour is nowhere
      // in the plot, axis stays -1 and axisCover 0.
      if (cover > axisCover) axis = y, axisCover = cover;
    }
    for (uint32_t colour : c.lines) {
      int inLegend = 0, onFrame = 0, inPlot = 0, highest = p.height, lowest = -1, firstX = p.width, firstY = -1;
      for (int y = 0; y < p.height; y++)
        for (int x = 0; x < p.width; x++) {
          if (p.at(x, y) != colour) continue;
          // Whatever lies above the plot counts as legend. The plot's two outer rows beyond its
          // edge row count as frame too: with top 50 and bottom 250, rows 50 to 52 and all from
          // 248 down are frame, and 53 to 247 are plot. At the sides only columns outside the plot
          // count.
          if (y < top) inLegend++;
          else if (y <= top + 2 || y >= bottom - 2 || x < left || x > right) onFrame++;
          else {
            inPlot++;
            highest = std::min(highest, y), lowest = std::max(lowest, y);
            // Finds the line's leftmost point, which stands for the first month. As rows are read
            // from the top, the upper pixel wins when that column holds several.
            if (x < firstX) firstX = x, firstY = y;
          }
        }
      // y grows downwards, so lowest - highest is the height the line spans, and it must be more
      // than 10 rows. Without a line the difference is negative and fails as well.
      if (c.varies) EXPECT_GT(lowest - highest, 10) << std::hex << colour << ": a flat line";
      if (c.aboveZero) {
        // The book's first month spends money (its second gets some back): its point stands
        // above the zero axis.
        ASSERT_GT(axisCover, (right - left) / 4) << "no zero axis";
        // Above means a smaller y, here by more than 10 rows. With no line firstY is still -1 and
        // passes, which the inPlot check below then reports.
        EXPECT_LT(firstY, axis - 10) << std::hex << colour << ": the first month's expenses below zero";
      }
      EXPECT_GT(inLegend, 0) << std::hex << colour << ": no legend";
      EXPECT_EQ(0, onFrame) << std::hex << colour << ": on the frame";
      EXPECT_GT(inPlot, 0) << std::hex << colour << ": no line";
    }
  }
}

// Covers both graph commands with a size given and without one, where 1024 by 800 is expected. For
// these commands "-t" is the title, not an account type, and one title holds mark-up characters.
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
    // The output is named by the long option in its "=" form here, while the test above uses "-o".
    options.push_back("--outfile=" + home_.file(c.file));
    RunResult r = onBook(c.command, options);
    ASSERT_EQ(0, r.status) << c.file << r.err;
    // A file that is missing or does not decode gives (0, 0), which equals no expected size, so
    // this also proves that a PNG was written.
    EXPECT_EQ(c.size, pngSize(home_.file(c.file))) << c.file;
  }
}

// The height has the long option "--graphHeight", so "-h" must go on meaning help. The help is
// asked for without a book.
TEST_F(ReportCommands, GraphReportHelpKeepsH) {
  for (const char *command : {"dbgraphreport", "dbgraphreport2"}) {
    RunResult r = cli({command, "-h"});
    EXPECT_EQ(0, r.status) << command;
    // Both streams are searched together, so the test does not depend on which one carries the
    // help.
    EXPECT_TRUE(has(r.err + r.out, "Show this help screen")) << command;
    EXPECT_TRUE(has(r.err + r.out, "--graphHeight")) << command;
  }
}

// One refused command line: args holds the command with all its options, status the exact exit
// status, and errHas a piece of the expected error text. The name becomes part of the test's name,
// so it must be unique within its suite and made of letters and digits.
struct ReportFailure {
  const char *name;
  std::vector<std::string> args;
  int status;
  const char *errHas;
};

class ReportFailures : public testing::TestWithParam<ReportFailure> {};

// The book is created first, so a case fails for its own reason unless it names another book on
// purpose. Each case is a single run of the command, and the same body serves both suites below.
TEST_P(ReportFailures, RefusedWithMessageAndNoOutput) {
  const ReportFailure &c = GetParam();
  CliHome home;
  runSteps(home, {
                     {{"dbinit", "-D", "dir://{home}/book"}},
                     {c.args, c.status, {c.errHas}, {}, std::nullopt},
                 });
  EXPECT_FALSE(std::filesystem::exists(home.file("out.html")));
  // Searches the names in the home for the output's name as a part, so a leftover such as a
  // temporary file named after it is found too.
  for (const auto &entry : std::filesystem::directory_iterator(home.path()))
    EXPECT_EQ(std::string::npos, entry.path().filename().string().find("out.html")) << entry.path();
}

// Faults of the command line end with status 1, while a book that cannot be opened or an output
// that cannot be written ends with 4. 2024-02-29 is a real day of a leap year, so that case is
// refused for its dashes alone. In the account type case one good type does not save the bad one.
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
                    ReportFailure{
                        "DateWithDashes",
                        {"dbhtmlsplitreport", "-D", "dir://{home}/book", "--fromdate=2024-02-29", "-o", "{home}/out.html"},
                        1,
                        "Invalid fromdate value \"2024-02-29\" (YYYYMMDD, a day of the calendar)"},
                    ReportFailure{"FirstDateAfterLast",
                                  {"dbhtmlsplitreport", "-D", "dir://{home}/book", "--fromdate=20240301",
                                   "--todate=20240201", "-o", "{home}/out.html"},
                                  1,
                                  "ERROR: The first date \"20240301\" lies after the last date \"20240201\""},
                    ReportFailure{"UnknownAccountType",
                                  {"dbhtmlsplitreport", "-D", "dir://{home}/book", "-t", "income", "-t", "nosuchtype",
                                   "-o", "{home}/out.html"},
                                  1,
                                  "ERROR: Unknown account type \"nosuchtype\""},
                    ReportFailure{"MissingBook",
                                  {"dbhtmlsplitreport", "-D", "dir://{home}/nosuch", "-o", "{home}/out.html"},
                                  4,
                                  "Error opening book"},
                    ReportFailure{"UnwritableOutput",
                                  {"dbhtmlsplitreport", "-D", "dir://{home}/book", "-o", "{home}/nosuch/out.html"},
                                  4,
                                  "its folder does not exist"}),
    [](const testing::TestParamInfo<ReportFailure> &info) { return std::string(info.param.name); });

// Case names may repeat those of the suite above because the prefix keeps the full test names
// apart. The title's literal is split after "\xDC" since the following "b" and "e" are hex digits
// and would be read as part of the escape. "--todate=2024" is refused for lacking month and day.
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
                    ReportFailure{"FirstDateAfterLast",
                                  {"dbgraphreport", "-D", "dir://{home}/book", "--fromdate=20240301",
                                   "--todate=20240201", "-o", "{home}/out.html"},
                                  1,
                                  "ERROR: The first date \"20240301\" lies after the last date \"20240201\""},
                    ReportFailure{"NoAccountMatches",
                                  {"dbgraphreport2", "-D", "dir://{home}/book", "-a", "Kraftstoff", "-o",
                                   "{home}/out.html"},
                                  1,
                                  "ERROR: No account matches \"Kraftstoff\""},
                    ReportFailure{"NoIncomeAccountMatches",
                                  {"dbgraphreport", "-D", "dir://{home}/book", "-ia", "Kfz*", "-o", "{home}/out.html"},
                                  1,
                                  "ERROR: No account matches \"Kfz*\""},
                    ReportFailure{"UnknownSumType",
                                  {"dbgraphreport2", "-D", "dir://{home}/book", "-s", "bogus", "-o", "{home}/out.html"},
                                  1,
                                  "ERROR: Unknown sum type \"bogus\" (total, pos or neg)"},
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
                                  4,
                                  "its folder does not exist"},
                    ReportFailure{"OutputInsideBook",
                                  {"dbgraphreport2", "-D", "dir://{home}/book", "-o", "{home}/book/out.html"},
                                  4,
                                  "lies inside the book"}),
    [](const testing::TestParamInfo<ReportFailure> &info) { return std::string(info.param.name); });

}  // namespace
