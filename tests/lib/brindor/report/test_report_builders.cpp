// The CSV and HTML table builders: cell texts by data type, quoting and escaping of texts
// from the book, options, and files that appear only when written whole.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include <engine/lib/exchange/report/br_report_axis.h>
#include <engine/lib/exchange/report/br_report_data.h>
#include <engine/lib/exchange/report/br_report_datafield.h>
#include <engine/lib/exchange/report/br_report_datapair.h>
#include <engine/lib/exchange/report/br_report_outfile.h>
#include <engine/plugins/report/csv/br_report_cfg_csv.h>
#include <engine/plugins/report/csv/csv.h>
#include <engine/plugins/report/htmlbase/br_report_cfg_htmlbase.h>
#include <engine/plugins/report/htmlbase/htmlbase.h>

#include <velkano/syncio.h>

#include "brindor_test_support.h"
#include "testsupport.h"

using namespace brindortest;

namespace {

using Report = br::ReportDataPtr;
using CsvCfg = br::ReportCfgCsvPtr;
using HtmlCfg = br::ReportCfgHtmlBasePtr;

// Appends one column. The report's axis list takes the axis, and the order of calls sets the
// column order: the nth cell of a row is written under the nth axis. Units follow the amount in
// the output, as in "-12.50 EUR".
void addAxis(BR_REPORT_DATA *rd, const char *label, int type, const char *units = nullptr) {
  BR_REPORT_AXIS *ax = BR_Report_Axis_new();
  BR_Report_Axis_SetLabel(ax, label);
  BR_Report_Axis_SetDataType(ax, type);
  BR_Report_Axis_SetUnits(ax, units);
  BR_Report_Axis_List_Add(ax, BR_Report_Data_GetAxisList(rd));
}

// A nullptr text still makes a cell, so the texts after it stay under their own axis.
void addRow(BR_REPORT_DATA *rd, std::initializer_list<const char *> texts) {
  BR_REPORT_DATAPAIR *dp = BR_Report_DataPair_new();
  for (const char *t : texts) {
    BR_REPORT_DATAFIELD *df = BR_Report_DataField_new();
    BR_Report_DataField_SetData(df, t);
    BR_Report_DataField_List_Add(df, BR_Report_DataPair_GetDataFieldList(dp));
  }
  BR_Report_Data_AddDataPairToList(rd, dp);
}

// A report with a date, a text, a value (units EUR) and an integer column.
Report sampleReport() {
  Report rd(BR_Report_Data_new());
  addAxis(rd.get(), "Date", 4);
  addAxis(rd.get(), "Memo \"quoted\"", 2);
  addAxis(rd.get(), "Amount", 6, "EUR");
  addAxis(rd.get(), "Count", 1);
  addRow(rd.get(), {"20160315", "Fuel; \"super\"\nsecond line", "-12.5", "3"});
  addRow(rd.get(), {nullptr, "<b>&</b>", nullptr, "x"});
  return rd;
}

// Python's csv module serves as an independent reader, so the quoting is judged by what comes back
// rather than by the raw bytes. The separator, the doubled quotes and the line break inside the
// first memo must all survive.
TEST(CsvBuilder, ReadsBackThroughAStandardCsvReader) {
  testsupport::TempDir dir;
  const std::string path = dir.file("report.csv");
  Report rd = sampleReport();
  CsvCfg options(BR_Report_Cfg_Csv_new());
  BR_Report_Cfg_Csv_SetDateFormat(options.get(), "DD.MM.YYYY");
  ASSERT_EQ(0, BR_Report_Builder_Csv(path.c_str(), rd.get(), options.get()));
  // newline='' leaves line ends to the csv module, as it needs for breaks inside quoted cells. The
  // script prints such a break as a backslash and an n, so one record stays one line of output.
  testsupport::RunResult r = testsupport::run(
      {"/usr/bin/python3", "-c",
       "import csv, sys\n"
       "for row in csv.reader(open(sys.argv[1], newline=''), delimiter=';'):\n"
       "    print('|'.join(row).replace('\\n', '\\\\n'))\n",
       path});
  ASSERT_EQ(0, r.status) << r.err;
  // The cell type shapes the text: 20160315 follows the template, -12.5 gains a second decimal and
  // its units, and "x" in the integer column reads as 0. A missing date or amount stays empty,
  // without units, and markup passes through unescaped.
  EXPECT_EQ("Date|Memo \"quoted\"|Amount|Count\n"
            "15.03.2016|Fuel; \"super\"\\nsecond line|-12.50 EUR|3\n"
            "|<b>&</b>||0\n",
            r.out);
}

TEST(CsvBuilder, EdgeCasesOfTheFile) {
  testsupport::TempDir dir;
  CsvCfg options(BR_Report_Cfg_Csv_new());
  Report empty(BR_Report_Data_new());
  // A report without columns still gets its header line, which is then just the line end.
  ASSERT_EQ(0, BR_Report_Builder_Csv(dir.file("empty.csv").c_str(), empty.get(), options.get()));
  EXPECT_EQ("\n", testsupport::readFile(dir.file("empty.csv")));
  // A column without a label gives a quoted empty header. The second build also shows that an
  // existing output is replaced, not appended to.
  addAxis(empty.get(), nullptr, 2);
  ASSERT_EQ(0, BR_Report_Builder_Csv(dir.file("empty.csv").c_str(), empty.get(), options.get()));
  EXPECT_EQ("\"\"\n", testsupport::readFile(dir.file("empty.csv")));
  // An unwritable place gives an error and leaves nothing behind.
  Report rd = sampleReport();
  // The parent folder does not exist. The builder must report a negative code and must not create
  // that folder.
  EXPECT_GT(0, BR_Report_Builder_Csv(dir.file("missing/report.csv").c_str(), rd.get(), options.get()));
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
  // Without a template dates take the default one; no temporary file is left beside the output.
  BR_Report_Cfg_Csv_SetDateFormat(options.get(), "");
  ASSERT_EQ(0, BR_Report_Builder_Csv(dir.file("r.csv").c_str(), rd.get(), options.get()));
  const std::string before = testsupport::readFile(dir.file("r.csv"));
  EXPECT_NE(std::string::npos, before.find("\"2016/03/15\"")) << before;
  // Two entries are left because empty.csv was written twice under one name and the failed build
  // added none; a leftover temporary file would make three.
  EXPECT_EQ(2, (int)std::distance(std::filesystem::directory_iterator(dir.path()), {}));  // empty.csv, r.csv
}

// One set of options with the pieces of HTML that must and must not occur. Each piece is looked up
// as one unbroken substring, so a piece that spans several tags also fixes their order.
struct HtmlCase {
  const char *name;
  uint32_t flags;
  // 1 gives border="1", while 0 and -1 leave the attribute out.
  int border;
  // Width per column index; 0 writes no width attribute, so {100, 0, 50} leaves the second header
  // cell bare.
  std::vector<int> widths;
  std::vector<std::string> has;
  std::vector<std::string> lacks;
};

TEST(HtmlBuilder, OptionsAndEscaping) {
  const HtmlCase cases[] = {
      {"default: a bare table", 0, 0, {},
       {"<table><tr><th>Date</th><th>Memo &quot;quoted&quot;</th><th>Amount</th><th>Count</th></tr>\n",
        "<td>&lt;b&gt;&amp;&lt;/b&gt;</td><td align=\"right\"></td><td>0</td></tr>\n</table>",
        "<td align=\"right\">-12.50 EUR</td>"},
       {"<h1>", "<html>", "<font"}},
      {"titles and negative values in red", 0x22, 1, {},
       {"<h2>Sub &lt;2&gt;</h2>\n<table border=\"1\">",
        "<td align=\"right\"><font color=\"red\">-12.50 EUR</font></td>"},
       {"<h1>", "<title>"}},
      {"document", 0x10, -1, {100, 0, 50, 1, 1},
       {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"",
        "<meta name=\"generator\" content=\"Brindor\" />\n", "</table></body>\n</html>\n",
        "<th width=\"100\">Date</th><th>Memo &quot;quoted&quot;</th><th width=\"50\">Amount</th>"
        "<th width=\"1\">Count</th>"},
       {"<table border", "<title>"}},
  };
  for (const HtmlCase &c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    Report rd = sampleReport();
    BR_Report_Data_SetTitle(rd.get(), "");
    // The angle brackets make the heading depend on escaping: it must read "Sub &lt;2&gt;".
    BR_Report_Data_SetSubTitle(rd.get(), "Sub <2>");
    HtmlCfg options(BR_Report_Cfg_HtmlBase_new());
    BR_Report_Cfg_HtmlBase_SetFlags(options.get(), c.flags);
    BR_Report_Cfg_HtmlBase_SetBorderWidth(options.get(), c.border);
    // Each column width has its own setter, so the table turns a column index into the matching
    // call.
    void (*setWidth[])(BR_REPORT_CFG_HTMLBASE *, int32_t) = {
        BR_Report_Cfg_HtmlBase_SetColumnWidth0, BR_Report_Cfg_HtmlBase_SetColumnWidth1,
        BR_Report_Cfg_HtmlBase_SetColumnWidth2, BR_Report_Cfg_HtmlBase_SetColumnWidth3};
    // The bound of 4 is the size of the setter table. The "document" case lists five widths, and
    // its fifth is skipped here.
    for (size_t i = 0; i < c.widths.size() && i < 4; i++)
      setWidth[i](options.get(), c.widths[i]);
    const std::string path = dir.file("r.html");
    ASSERT_EQ(0, BR_Report_Builder_HtmlBase(path.c_str(), rd.get(), options.get()));
    const std::string html = testsupport::readFile(path);
    for (const std::string &part : c.has)
      EXPECT_NE(std::string::npos, html.find(part)) << part << "\n" << html;
    for (const std::string &part : c.lacks)
      EXPECT_EQ(std::string::npos, html.find(part)) << part << "\n" << html;
  }
}

// A report or picture file that a signal interrupts leaves the old file and no temporary file,
// whether it was written by name (pictures) or through its stream (reports).
TEST(ReportOutFile, SignalLeavesTheOldFileAlone) {
  // Each pass forks a child that dies by SIGTERM halfway through its output, and the parent then
  // inspects the folder.
  testsupport::TempDir dir;
  const std::string target = dir.file("graph.png");
  for (bool byStream : {false, true}) {
    SCOPED_TRACE(byStream ? "stream" : "by name");
    // Written anew in each pass, so the second does not depend on what the first left.
    testsupport::writeFile(target, "old");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which runs no destructors and so keeps it from removing the
    // parent's temporary folder. Code 3 means the setup failed, 4 that the signal did not end the
    // process; the parent sees both as a normal exit and fails.
    if (child == 0) {
      br_report::OutFile file(target);
      if (byStream) {
        if (file.open() < 0 || VELK_SyncIo_WriteString(file.stream(), "half") < 0)
          _exit(3);
      } else {
        if (file.create() < 0)
          _exit(3);
        testsupport::writeFile(file.path(), "half");
      }
      // A process ended by a signal runs no destructors, so the temporary file cannot be removed
      // by the one of OutFile.
      raise(SIGTERM);
      _exit(4);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ("old", testsupport::readFile(target));
    // The whole listing is compared, so a temporary file under whatever name makes this fail.
    EXPECT_EQ(std::vector<std::string>{"graph.png"}, testsupport::listFolder(dir.path()));
  }
}

}  // namespace
