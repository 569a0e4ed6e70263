// The tool's frame: global options, the command word, help texts, the PIN file and exit
// statuses.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "clirun.h"

namespace clitest {
namespace {

using testsupport::FrameCase;

class FrameTest : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameTest, ExitStatusAndMessages) {
  const FrameCase &c = GetParam();
  CliHome home;
  testsupport::expectFrameRun(c, cli(expand(home, c.args)));
  struct stat st {};
  EXPECT_EQ(c.bankingTouched, stat(home.bankingFolder().c_str(), &st) == 0);
}

const std::string kUsage = " [GLOBAL OPTIONS] COMMAND [LOCAL OPTIONS]\n";
const std::string kCommandList =
    "\nCommands:\n"
    " dbinit\n   Initialize Brindor database\n"
    " toxml\n   Dump a Brindor database to an XML file\n"
    " fromxml\n   Read a Brindor database previously dumped to an XML file into a new database\n"
    " dbrecon\n   Reconcile transfers using transactions (both from Brindor database)\n"
    " dblisttrans\n   Export transactions from the Brindor database\n"
    " dblisttransfers\n   Export transfers from the Brindor database\n"
    " dbhtmlsplitreport\n   Write an HTML report of the splits per account\n"
    " dbgraphreport\n   Draw monthly income and expenses of accounts into a PNG file\n"
    " dbgraphreport2\n   Draw monthly sums of accounts into a PNG file\n"
    " dbimport\n   import data into the Brindor database\n"
    " exportStm\n   Export statements from the Brindor database\n"
    " adddepot\n   Add a depot to the Brindor database\n"
    " listdepots\n   List the depots of the Brindor database\n"
    " listshares\n   List the shares, lots and trades of the depots\n"
    " importshares\n   Import the trades of a file into a depot\n"
    " importprices\n   Import share prices from a file\n"
    " update\n   Update Brindor\n"
    " check\n   Check the Brindor database\n"
    "\n\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameTest,
    testing::Values(
        FrameCase{"NoArguments", {}, 1, {"ERROR: Command needed.\n"}},
        FrameCase{"OnlyGlobalOption", {"-n"}, 1, {"ERROR: Command needed.\n"}},
        FrameCase{"UnknownCommand", {"foo"}, 1, {"ERROR: Unknown command \"foo\".\n"}},
        FrameCase{"UnknownGlobalOption", {"-x", "dbinit"}, 1, {"ERROR: Could not parse arguments main\n"}},
        FrameCase{"GlobalHelp",
                  {"--help"},
                  0,
                  {"Usage: ", kUsage, "\nGlobal Options:\n", "--noninteractive", "--pinfile",
                   "run brindor-cli <COMMAND> --help.", kCommandList},
                  {}},
        FrameCase{"ShortGlobalHelpBeforeCommand", {"-h", "dbinit"}, 0, {kCommandList}},
        FrameCase{"Version", {"--version"}, 0, {"brindor-cli "}},
        FrameCase{"CommandHelp", {"dbinit", "-h"}, 0, {"--dburl", "Specify the database URL", "--help"}, {"Usage: "}},
        FrameCase{"CommandHelpInOtherCase", {"FROMXML", "--help"}, 0, {"--infile", "-i ARG"}, {"Usage: "}},
        // Help keeps "-h" in every command table.
        FrameCase{
            "ImportHelp", {"dbimport", "-h"}, 0, {"--infile", "--importer", "--profile-file", "--bank", "--account"}},
        FrameCase{"ExportHelp", {"exportStm", "-h"}, 0, {"--query", "--outfile", "--exporter", "--profile"}},
        FrameCase{"ReconcileHelp", {"dbrecon", "-h"}, 0, {"--dburl"}},
        FrameCase{"UnknownCommandOption", {"dbinit", "-x"}, 1, {"ERROR: Could not parse arguments\n"}},
        // After the command word "-n" belongs to the command, which has no such option.
        FrameCase{"GlobalOptionAfterCommand", {"check", "-n"}, 1, {"ERROR: Could not parse arguments\n"}},
        FrameCase{
            "ToXmlWithoutOutFile", {"toxml", "-D", "dir://{home}/book"}, 1, {"ERROR: Could not parse arguments\n"}},
        FrameCase{
            "FromXmlWithoutInFile", {"fromxml", "-D", "dir://{home}/book"}, 1, {"ERROR: Could not parse arguments\n"}},
        FrameCase{"MissingPinFile",
                  {"-P", "{home}/nosuch.conf", "dbinit"},
                  2,
                  {"Error reading pinfile \"", "nosuch.conf\"\n"}},
        FrameCase{"MissingBook", {"check", "-D", "dir://{home}/nosuch"}, 4, {"ERROR: Unable to open book ("}, {}, true},
        // A dump is read only into a book that exists: a folder without one is named as such.
        FrameCase{"FromXmlIntoFolderWithoutBook",
                  {"fromxml", "-D", "dir://{home}", "-i", "{data}/book.xml"},
                  4,
                  {"ERROR: Unable to open book (-51): there is no book at this URL (dbinit creates one)"},
                  {},
                  true},
        FrameCase{"UnknownScheme",
                  {"check", "-D", "nosuch://x"},
                  4,
                  {"ERROR: Unable to instantiate db \"nosuch://x\" ("},
                  {},
                  true},
        // A bare path is told which forms a book's URL takes.
        FrameCase{"BarePath",
                  {"check", "-D", "book.db"},
                  4,
                  {"a book is named dir:///path/to/folder or file:///path/to/file.db",
                   "ERROR: Unable to instantiate db \"book.db\" ("},
                  {},
                  true}),
    [](const testing::TestParamInfo<FrameCase> &info) { return std::string(info.param.name); });

// The command word is matched in any case, with the global options before it.
TEST(FrameCommandWord, AnyCaseAndGlobalOptionsRunTheCommand) {
  CliHome home;
  runSteps(home, {
                     {{"-n", "DBINIT", "-D", "dir://{home}/book"}},
                     {{"--noninteractive", "Check", "--dburl=dir://{home}/book"}, 0, {}, {}, std::nullopt, {"OK: "}},
                 });
}

// Every command once with only its mandatory options, on the default book: each ends as
// documented, and none that succeeds logs at error level (runSteps checks that). The update
// needs a server; its runs are in test_update_command.cpp.
TEST(FrameEveryCommand, RunsWithOnlyItsMandatoryOptions) {
  CliHome home;
  runSteps(home, {
                     {{"dbinit"}},
                     {{"fromxml", "-i", "{data}/book.xml"}},
                     {{"toxml", "-o", "{home}/dump.xml"}},
                     {{"check"}, 0, {}, {}, std::nullopt, {"OK: "}},
                     {{"dbrecon"}},
                     {{"dblisttrans"}, 0, {}, {}, std::nullopt},
                     {{"dblisttransfers"}, 0, {}, {}, std::nullopt},
                     {{"exportStm"}, 0, {}, {}, std::nullopt},
                     {{"dbhtmlsplitreport"}, 0, {}, {}, std::nullopt, {"</html>"}},
                     // Without -ia and -ea the graph shows its axes and no line.
                     {{"dbgraphreport", "-o", "{home}/income.png"}},
                     {{"dbgraphreport2", "-o", "{home}/sums.png"}},
                     // Statements come from standard input, here none.
                     // Standard input is empty here: no booking is found, and that is said.
                     {{"dbimport"}, 4, {"no booking found"}},
                     // A book without a depot is sound: the diagnostic import says it imports nothing.
                     {{"dbtest", "-f", "{data}/trades.csv"}, 0, {"no depot with id 1"}, {}, std::nullopt},
                     {{"adddepot", "-d", "Main"}},
                     {{"listdepots"}, 0, {}, {}, "  1: Main\n\n"},
                     {{"importshares", "-f", "{data}/trades.csv", "-d", "Main", "-p", "onvista"}},
                     {{"importprices", "-f", "{data}/trades.csv", "-p", "onvista"}},
                     {{"listshares"}, 0, {}, {}, std::nullopt, {"Alpha Mining"}},
                     {{"dbtest", "-f", "{data}/trades.csv"}, 0, {}, {}, std::nullopt},
                 });
  for (const char *picture : {"income.png", "sums.png"})
    EXPECT_EQ("\x89PNG", testsupport::readFile(home.file(picture)).substr(0, 4)) << picture;
}

// One run for every exit status, and the README's table lists exactly these statuses.
TEST(FrameExitStatuses, AreThoseOfTheReadme) {
  CliHome home;
  const std::string book = "dir://{home}/book";
  runSteps(home, {{{"dbinit", "-D", book}},
                  {{"fromxml", "-D", book, "-i", "{data}/book.xml"}},
                  {{"adddepot", "-D", book, "-d", "Main"}}});
  const std::vector<Step> cases = {
      {{"listdepots", "-D", book}, 0, {}, {}, std::nullopt},
      {{"foo"}, 1, {"Unknown command"}},
      {{"-P", "{home}/nosuch.conf", "listdepots"}, 2, {"Error reading pinfile"}},
      {{"adddepot", "-D", "dir://{home}/nosuch", "-d", "Main"}, 2, {"Error opening book"}},
      {{"adddepot", "-D", book, "-d", "Main"}, 3, {"already exists"}},
      {{"listdepots", "-D", "dir://{home}/nosuch"}, 4, {"Unable to open book"}},
      {{"dbimport", "-D", book, "-f", "{data}/statements.csv", "--bank", "99999999"}, 6, {}, {}, std::nullopt},
  };
  runSteps(home, cases);
  runSteps(home, {{{"dbimport", "-D", book, "-f", "{data}/statements.csv"}}});
  whileAnotherProgramImports(home.bookUrl("book"), [&] {
    runSteps(home, {{{"dbimport", "-D", book, "-f", "{data}/statements.csv"}, 7, {"another program is importing"}}});
  });
  damageBook(home.file("book/strovia.db"), "banktransfer", "date", "DROP INDEX {t}_{c}");
  runSteps(home, {{{"check", "-D", book}, 5, {}, {}, std::nullopt, {"faults found"}}});
  std::vector<int> seen = {5, 7};
  for (const Step &c : cases) seen.push_back(c.status);
  std::sort(seen.begin(), seen.end());
  seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
  EXPECT_EQ(testsupport::readmeExitStatuses("brindor-cli"), seen);
}

// When the main work of a statement or report command fails on an opened book, the program
// ends with the engine's code modulo 256, and the message names the code.
TEST(FrameExitStatuses, FailedWorkOnTheBookEndsWithTheEnginesCodeModulo256) {
  struct Case {
    const char *what;
    const char *table;
    const char *column;
    const char *sql;
    std::vector<std::string> args;
    const char *message;
    const char *dump = "{data}/book.xml";
  };
  const Case cases[] = {
      {"import refused by the book",
       "bankstatement",
       "date",
       "CREATE TRIGGER refuse BEFORE INSERT ON {t} BEGIN SELECT RAISE(ABORT, 'refused'); END",
       {"dbimport", "-f", "{data}/statements.csv"},
       "ERROR: Unable to import context ("},
      // A statement whose stored amount does not read is not left out of the listing.
      {"listing of a statement that cannot be read",
       "bankstatement",
       "value",
       "UPDATE {t} SET {c}='garbage'",
       {"dblisttrans"},
       "ERROR: Unable to export context ("},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    CliHome home;
    std::vector<Step> prepare = {{{"dbinit", "-D", "dir://{home}/book"}},
                                 {{"fromxml", "-D", "dir://{home}/book", "-i", c.dump}}};
    // The statements belong to the bank account of the first book; the import case imports them.
    if (c.table[0] == 'b' && c.args[0] != "dbimport")
      prepare.push_back({{"dbimport", "-D", "dir://{home}/book", "-f", "{data}/statements.csv"}});
    runSteps(home, prepare);
    damageBook(home.file("book/strovia.db"), c.table, c.column, c.sql);
    std::vector<std::string> args = c.args;
    args.insert(args.begin() + 1, {"-D", "dir://{home}/book"});
    RunResult r = cli(expand(home, args));
    const size_t at = r.err.find(c.message);
    ASSERT_NE(std::string::npos, at) << r.err;
    const int code = std::atoi(r.err.c_str() + at + std::strlen(c.message));
    EXPECT_LT(code, 0) << r.err;
    EXPECT_EQ(code + 256, r.status) << r.err;
    EXPECT_EQ("", r.out);
  }
}

// A data folder of another user is not used: every command but the help ends 2 and says so.
TEST(FrameExitStatuses, DataFolderOfAnotherUserEndsWithTwo) {
  if (geteuid() != 0) GTEST_SKIP() << "no second user to play";
  CliHome home;
  const std::string data = home.file("foreign");
  ASSERT_EQ(0, mkdir(data.c_str(), 0700));
  ASSERT_EQ(0, chown(data.c_str(), 4242, 4242));  // another user's folder
  testsupport::ScopedEnv foreign("BRINDOR_HOME", data.c_str());
  RunResult r = cli({"--help"});
  EXPECT_EQ(0, r.status) << r.err;
  r = cli(expand(home, {"dbinit", "-D", "dir://{home}/book"}));
  EXPECT_EQ(2, r.status) << r.err;
  EXPECT_NE(std::string::npos, r.err.find("could not start")) << r.err;
  struct stat st;
  EXPECT_NE(0, stat(home.file("book").c_str(), &st)) << "nothing made";
}

// Without a URL, or with an empty one, the book in the banking layer's shared folder is used.
TEST(FrameDefaultBook, LiesInTheSharedDataFolder) {
  CliHome home;
  runSteps(home, {
                     {{"dbinit"}},
                     {{"check", "-D", ""}, 0, {}, {}, std::nullopt, {"OK: ", "/zentavo/shared/brindor/"}},
                 });
}

// The PIN file holds secrets: it is used only when no one but its owner can read it.
TEST(FramePinFile, OnlyAnOwnerOnlyFileIsUsed) {
  CliHome home;
  std::string pins = home.file("pins.conf");
  testsupport::writeFile(pins, "PIN_37040044_erika = \"12345\"\n");

  ASSERT_EQ(0, chmod(pins.c_str(), 0644));
  runSteps(home, {{{"-P", pins, "dbinit", "-D", "dir://{home}/book"},
                   2,
                   {"Error reading pinfile \"" + pins + "\"\n", "others may access it"},
                   {"12345"}}});

  ASSERT_EQ(0, chmod(pins.c_str(), 0600));
  runSteps(home, {{{"--pinfile", pins, "dbinit", "-D", "dir://{home}/book"}, 0, {}, {"12345", "pinfile"}}});

  testsupport::writeFile(pins, "PIN_37040044_erika = \"12345\n");
  ASSERT_EQ(0, chmod(pins.c_str(), 0600));
  runSteps(home, {{{"-P", pins, "check", "-D", "dir://{home}/book"}, 2, {"Error reading pinfile"}, {"12345"}}});
}

// A listing that cannot be written (here to a full disk) ends with a failure status and a
// message, never with 0 as if the reader had it.
TEST(Frame, ListingThatCannotBeWrittenFails) {
  struct stat st {};
  if (stat("/dev/full", &st) != 0) GTEST_SKIP() << "no /dev/full";
  CliHome home;
  runSteps(home, {{{"dbinit", "-D", "dir://{home}/book"}}, {{"adddepot", "-D", "dir://{home}/book", "-d", "Main"}}});
  struct Case {
    const char *command;
    int status;
    const char *errHas;
  };
  for (const Case &c : {Case{"listdepots", 4, "ERROR: Could not write to standard output: No space left on device"},
                        Case{"dblisttrans", 4, "No space left on device"},
                        Case{"dbhtmlsplitreport", 4, "ERROR: Unable to build the report (-103)"},
                        // The check's report is its output.
                        Case{"check", 4, "ERROR: Could not write to standard output: No space left on device"}}) {
    SCOPED_TRACE(c.command);
    RunResult r = cli({c.command, "-D", home.bookUrl("book")}, "", "/dev/full");
    EXPECT_EQ(c.status, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.err.find(c.errHas)) << r.err;
  }
}

}  // namespace
}  // namespace clitest
