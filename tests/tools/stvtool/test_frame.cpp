// The tool's frame: global options, the command word, help texts and exit statuses.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "toolrun.h"

namespace stvtooltest {
namespace {

using testsupport::FrameCase;

// Parameterised by the case, so that each one runs and is reported as a test of its own.
class FrameTest : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameTest, ExitStatusAndMessages) {
  const FrameCase &c = GetParam();
  // No table is created before the run; the case "MissingDatabase" counts on that when it expects
  // status 2 for this URL.
  ToolDb db;
  std::vector<std::string> args;
  // The cases are written without a database at hand, so they carry "{url}" as a placeholder. Only
  // an argument that is exactly this text is replaced; "--dburl={url}" would pass through
  // unchanged.
  for (std::string arg : c.args) args.push_back(arg == "{url}" ? db.url() : arg);
  testsupport::expectFrameRun(c, stvtool(args));
}

// Required in the global help and forbidden in the help of a single command, which tells the two
// apart.
const std::string kUsageStart = "Usage: ";
// The line breaks around a command name pin it to a line of its own: "\n createuser\n" is not
// satisfied by the line for createuserdb.
const std::string kCommandList = "\nCommands:\n listTables\n   List tables within a database\n";

// Status 1 stands for a command line that is refused, 2 for a database that cannot be opened, 0
// for help and version. With status 0 the expected texts are those of standard output, although
// they sit in the field for standard error. The function at the end makes the case name part of
// the test name, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameTest,
    testing::Values(
        FrameCase{"NoArguments", {}, 1, {"ERROR: Command needed.\n"}, {}},
        FrameCase{"OnlyGlobalOption", {"-n"}, 1, {"ERROR: Command needed.\n"}, {}},
        FrameCase{"UnknownCommand", {"dropEverything"}, 1, {"ERROR: Unknown command \"dropEverything\".\n"}, {}},
        FrameCase{"UnknownGlobalOption", {"-x", "listTables"}, 1, {"ERROR: Could not parse arguments main\n"}, {}},
        FrameCase{"HelpBeforeCommand",
                  {"-h"},
                  0,
                  {kUsageStart, " [GLOBAL OPTIONS] COMMAND [LOCAL OPTIONS]\n", "\nGlobal Options:\n",
                   "--noninteractive", kCommandList, "\n showTables\n", "\n check\n", "\n createdb\n",
                   "\n listColumns\n", "\n addobject\n", "\n printobjects\n", "\n toxml\n",
                   "\n createuserdb\n", "\n createuser\n", "\n creategroup\n", "\n listgroups\n",
                   "\n listusers\n"},
                  {}},
        FrameCase{"LongHelpBeforeCommandWord", {"--help", "listTables"}, 0, {kUsageStart}, {}},
        FrameCase{"Version", {"--version"}, 0, {"stvtool "}, {}},
        FrameCase{"HelpAfterCommand", {"listTables", "-h"}, 0, {"--dburl", "Specify the database URL"}, {kUsageStart}},
        FrameCase{"HelpAfterCommandInOtherCase", {"SHOWTABLES", "--help"}, 0, {"--scanobjects"}, {kUsageStart}},
        FrameCase{"HelpOfCreateUserEndsWithZero", {"createuser", "-h"}, 0, {"--maxbadlogins", "-g1 ARG"}, {}},
        FrameCase{"HelpOfCreateGroupEndsWithZero", {"creategroup", "--help"}, 0, {"--groupname"}, {}},
        FrameCase{"UnknownCommandOption", {"listTables", "-x"}, 1, {"ERROR: Could not parse arguments\n"}, {}},
        // After the command word "-n" belongs to the command, which has no such option.
        FrameCase{"GlobalOptionAfterCommand", {"listTables", "-n", "-D", "{url}"}, 1, {"ERROR: Could not parse arguments\n"}, {}},
        FrameCase{"MandatoryOptionMissing", {"createdb", "-D", "{url}", "-t", "t"}, 1, {"ERROR: Could not parse arguments\n"}, {}},
        FrameCase{"ListTablesWithoutUrl", {"listTables"}, 1, {"Database URL needed"}, {}},
        FrameCase{"ShowTablesWithoutUrl", {"showTables", "-c"}, 1, {"Database URL needed"}, {}},
        FrameCase{"CheckWithoutUrl", {"check"}, 1, {"Database URL needed"}, {}},
        FrameCase{"ListGroupsWithoutUrl", {"listgroups"}, 1, {"Database URL needed"}, {}},
        FrameCase{"ListUsersWithoutUrl", {"listusers"}, 1, {"Database URL needed"}, {}},
        FrameCase{"EmptyUrl", {"listTables", "-D", ""}, 1, {"Database URL needed"}, {}},
        FrameCase{"MissingDatabase", {"listTables", "-D", "{url}"}, 2, {"ERROR: Unable to open db"}, {}},
        FrameCase{"UnknownScheme", {"listTables", "-D", "nosuch://x"}, 2, {"ERROR: Unable to instantiate db"}, {}}),
    [](const testing::TestParamInfo<FrameCase> &info) { return std::string(info.param.name); });

// Every command once with only its mandatory options: each succeeds without an error line
// (runSteps checks that), on a database of objects and on a user database.
TEST(FrameEveryCommand, RunsWithOnlyItsMandatoryOptions) {
  ToolDb db;
  // The steps build on one another: createdb makes the table "people" that the later ones list,
  // fill and print, so their order must stay. Where std::nullopt stands, the step gives no
  // expected text.
  runSteps(db, {
                   {{"createdb", "-D", "{url}", "-t", "people", "-c", "name:char:32"}, 0, ""},
                   {{"listTables", "-D", "{url}"}, 0, "people\n"},
                   {{"showTables", "-D", "{url}"}, 0, std::nullopt},
                   {{"listColumns", "-D", "{url}", "-t", "people"}, 0, "  name (char, 32 bytes)\n"},
                   {{"addobject", "-D", "{url}", "-t", "people", "-V", "name=Ann"}, 0, ""},
                   {{"printobjects", "-D", "{url}", "-t", "people"}, 0, std::nullopt},
                   {{"toxml", "-D", "{url}", "-o", "{dir}/dump.xml"}, 0, ""},
                   {{"check", "-D", "{url}"}, 0, std::nullopt},
               });
  ToolDb users;
  // A database of its own keeps the users apart from the objects above. The exact listing of
  // groups allows for "staff" alone, so creating another group before it would change the expected
  // text.
  runSteps(users, {
                      {{"createuserdb", "-D", "{url}"}, 0, ""},
                      {{"creategroup", "-D", "{url}", "-g", "staff"}, 0, std::nullopt},
                      {{"createuser", "-D", "{url}", "-u", "ann"}, 0, std::nullopt, "", "anns-secret\n"},
                      {{"listgroups", "-D", "{url}"}, 0, "       1 staff\n"},
                      {{"listusers", "-D", "{url}"}, 0, std::nullopt},
                  });
}

// The command word is matched in any letter case, with or without the global "-n".
TEST(FrameCommandWord, AnyCaseRunsTheCommand) {
  ToolDb db;
  // An unknown word ends with status 1, so status 0 shows that the spelling was matched; the empty
  // output is the same for each spelling. Here "{url}" also stands inside an argument, which
  // runSteps has to fill in.
  runSteps(db, {
                   {{"createuserdb", "-D", "{url}"}, 0, ""},
                   {{"LISTTABLES", "-D", "{url}"}, 0, ""},
                   {{"-n", "listtables", "--dburl={url}"}, 0, ""},
                   {{"--noninteractive", "ListTables", "--dburl", "{url}"}, 0, ""},
               });
}

// A listing that cannot be written (here to a full disk) ends with status 2 and a message,
// never with 0 as if the reader had it.
TEST(Frame, ListingThatCannotBeWrittenFails) {
  // Every write to /dev/full fails for lack of space. The device is not present on every system,
  // hence the skip.
  struct stat st {};
  if (stat("/dev/full", &st) != 0)
    GTEST_SKIP() << "no /dev/full";
  ToolDb db;
  // The table and the object give the listings something to print: a run without output would
  // never meet the write error.
  runSteps(db, {{{"createdb", "-D", "{url}", "-t", "people", "-c", "name:char:32"}, 0, ""},
                {{"addobject", "-D", "{url}", "-t", "people", "-V", "name=Ann"}, 0, ""}});
  // These runs go straight to stvtool instead of through runSteps, so they take the real URL and
  // no placeholder.
  const std::vector<std::vector<std::string>> listings = {
      {"listTables", "-D", db.url()}, {"printobjects", "-D", db.url(), "-t", "people"}, {"check", "-D", db.url()}};
  for (const std::vector<std::string> &args : listings) {
    SCOPED_TRACE(args.front());
    RunResult r = stvtool(args, "", "/dev/full");
    EXPECT_EQ(2, r.status) << r.err;
    // The end of the message is the system's text for ENOSPC, so the tool must report the cause
    // and not just the failure.
    EXPECT_NE(std::string::npos, r.err.find("ERROR: Could not write to standard output: No space left on device"))
        << r.err;
  }
}

}  // namespace
}  // namespace stvtooltest
