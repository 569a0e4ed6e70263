/*
 * Runs the command-line parser over option tables and argument lists and checks what it returns
 * and stores. The tables come first, and cases() pairs them with arguments, a mode, the expected
 * result and expected values. One test loops over these cases, giving each a new group node that
 * the parser fills and the test then reads by name and index. Two further tests check that integer
 * options keep their type and that the usage text has the right layout.
 */
#include <gtest/gtest.h>
#include <velkano/args.h>
#include <velkano/buffer.h>
#include <velkano/dbnode.h>

#include <memory>
#include <string>
#include <vector>
#include <velkano/holders.h>

namespace {

// The option tables of the command-line programs.
const VELK_ARGS kCliGlobal[] = {
    {0, VELK_ARGS_TYPE_INT, "nonInteractive", 0, 1, "n", "noninteractive", "Select non-interactive mode",
     "Select non-interactive mode.\nThis automatically returns a confirmative answer to any non-critical\nmessage."},
    {VELK_ARGS_FLAGS_HAS_ARGUMENT, VELK_ARGS_TYPE_CHAR, "pinfile", 0, 1, "P", "pinfile",
     "Specify the PIN file", "Specify the PIN file"},
    {VELK_ARGS_FLAGS_HELP | VELK_ARGS_FLAGS_LAST, VELK_ARGS_TYPE_INT, "help", 0, 0, "h", "help",
     "Show this help screen. For help on commands, run brindor-cli <COMMAND> --help.",
     "Show this help screen. For help on commands, run brindor-cli <COMMAND> --help."}};

// The closing row shared by several tables below. It carries the LAST flag, so it has to stay the
// final row of a table, and options added after it would lie behind the end mark.
const VELK_ARGS kHelpRow = {VELK_ARGS_FLAGS_HELP | VELK_ARGS_FLAGS_LAST, VELK_ARGS_TYPE_INT, "help", 0, 0,
                            "h", "help", "Show this help screen", "Show this help screen"};

// The two numbers after the name are the least and the greatest count of the option. "outFile"
// with 1, 1 is mandatory, so the case giving just -D fails with -1, while "dburl" with 0, 1 may be
// left out.
const VELK_ARGS kToXml[] = {
    {1, 0, "dburl", 0, 1, "D", "dburl", "Specify the database URL", "Specify the database URL"},
    {1, 0, "outFile", 1, 1, "o", "outfile", "Specify the file to write the XML data to", ""},
    kHelpRow};

// "graphHeight" and the help row share the letter h. The cases expect -h to mean help even when a
// number follows, so the height is reachable by its long name alone. "income account" shows that a
// long name may contain a blank.
const VELK_ARGS kGraphReport[] = {
    {1, 0, "dburl", 0, 1, "D", "dburl", "Specify the database URL", ""},
    {1, 0, "outfile", 1, 1, "o", "outfile", "Specify the output file", ""},
    {1, 1, "graphWidth", 0, 1, "w", "graphWidth", "Specify the graph width", ""},
    {1, 1, "graphHeight", 0, 1, "h", "graphHeight", "Specify the graph height", ""},
    {1, 0, "subtitle", 0, 1, "st", "subtitle", "Specify the subtitle for the graph", ""},
    {1, 0, "iAccount", 0, 1, "ia", "income account", "Specify the income account", ""},
    {0, 1, "accumulate", 0, 1, nullptr, "accumulate", "Accumulate data", ""},
    {1, 0, "accountType", 0, 99, "t", "atype", "Specify the account types", ""},
    kHelpRow};

// Here -n counts as a global option just when it stands before the command word. In the case with
// -n on both sides, parsing stops at "listTables" and the second -n is left for the command.
const VELK_ARGS kStvGlobal[] = {
    {0, 1, "nonInteractive", 0, 1, "n", "noninteractive", "Select non-interactive mode", ""},
    {6, 1, "help", 0, 0, "h", "help",
     "Show this help screen. For help on commands, run stvtool <COMMAND> --help.", ""}};

// A greatest count of 0 means no limit: "maxBadLogins" is accepted twice below. "permission" stops
// at 16, so a seventeenth is refused. The group options have a short form and no long one, and -g
// alone matches none of them.
const VELK_ARGS kCreateUser[] = {
    {1, 0, "dburl", 1, 1, "D", "dburl", "Specify the database URL", ""},
    {1, 0, "username", 1, 1, "u", "username", "Name of the user", ""},
    {1, 0, "primaryGroupName", 0, 1, "g1", nullptr, "Name of the primary group", ""},
    {1, 0, "secondaryGroupName", 0, 1, "g2", nullptr, "Name of the secondary group", ""},
    {1, 0, "tertiaryGroupName", 0, 1, "g3", nullptr, "Name of the tertiary group", ""},
    {1, 1, "maxBadLogins", 0, 0, nullptr, "maxbadlogins", "Maximum number of bad logins allowed", ""},
    {1, 0, "validFrom", 0, 1, nullptr, "validfrom", "User is valid from beginning of the given day", ""},
    {1, 0, "validUntil", 0, 1, nullptr, "validuntil", "User is valid until end of the given day", ""},
    {1, 0, "permission", 0, 16, "p", nullptr, "Permission", ""},
    kHelpRow};

// One value expected in the node after parsing. Integer options are listed as text too, since the
// test reads them all through the character getter.
struct Stored {
  const char *name;  // looked up in another case than the table's, as the callers do
  // Counts the values of a repeated option from 0: after "-p read -p ADD", index 1 holds "ADD".
  int index;
  const char *value;
};

// One call of the parser with its expected outcome. Cases expected to fail list no stored values,
// so nothing is checked there about what the node holds afterwards.
struct Case {
  const char *label;
  const VELK_ARGS *table;
  // With 3, parsing ends at the first free word, which is stored under "params". With 0, a free
  // word is an error, as the case with "stray" shows.
  uint32_t mode;
  std::vector<std::string> argv;
  // -1 stands for bad arguments and -2 for a request for help. A positive result is the position
  // of the command word in argv: for "brindor-cli -P pins.conf toxml" it is 3, so a caller can go
  // on from there. 0 means that no free word was met.
  int result;
  std::vector<Stored> stored;
};

// Appends the option and its value the given number of times. The head is taken by value, so the
// list passed in stays as it is; 16 rounds add 32 words.
std::vector<std::string> repeated(std::vector<std::string> head, const std::string &option,
                                  const std::string &value, int times) {
  for (int i = 0; i < times; i++) {
    head.push_back(option);
    head.push_back(value);
  }
  return head;
}

// The list is built on the first call and kept for the whole run. The argument strings therefore
// stay in place while a test points into them.
const std::vector<Case> &cases() {
  static const std::vector<Case> all = {
      {"no arguments", kCliGlobal, 3, {"brindor-cli"}, 0, {}},
      {"global then command", kCliGlobal, 3, {"brindor-cli", "-n", "dbinit", "-D", "dir:///tmp/book"}, 2,
       {{"NONINTERACTIVE", 0, "1"}, {"params", 0, "dbinit"}}},
      {"long switch", kCliGlobal, 3, {"brindor-cli", "--noninteractive", "DBINIT"}, 2,
       {{"nonInteractive", 0, "1"}, {"params", 0, "DBINIT"}}},
      {"pin file short", kCliGlobal, 3, {"brindor-cli", "-P", "pins.conf", "toxml"}, 3,
       {{"pinFile", 0, "pins.conf"}, {"params", 0, "toxml"}}},
      {"pin file long with =", kCliGlobal, 3, {"brindor-cli", "--pinfile=/p/x=y", "update"}, 2,
       {{"pinFile", 0, "/p/x=y"}}},
      {"pin file long with blank", kCliGlobal, 3, {"brindor-cli", "--pinfile", "/p", "update"}, 3,
       {{"pinFile", 0, "/p"}}},
      {"help", kCliGlobal, 3, {"brindor-cli", "-h"}, -2, {}},
      {"long help before command", kCliGlobal, 3, {"brindor-cli", "--help", "dbinit"}, -2, {}},
      {"unknown option", kCliGlobal, 3, {"brindor-cli", "-x", "dbinit"}, -1, {}},
      {"missing value", kCliGlobal, 3, {"brindor-cli", "-P"}, -1, {}},
      {"switch given twice", kCliGlobal, 3, {"brindor-cli", "-n", "-n", "dbinit"}, -1, {}},
      {"switch with value", kCliGlobal, 3, {"brindor-cli", "--noninteractive=1", "dbinit"}, -1, {}},
      {"mandatory missing", kToXml, 0, {"toxml", "-D", "dir:///b"}, -1, {}},
      {"mandatory given", kToXml, 0, {"toxml", "-D", "dir:///b", "--outfile", "d.xml"}, 0,
       {{"dbUrl", 0, "dir:///b"}, {"OUTFILE", 0, "d.xml"}}},
      {"help beats mandatory", kToXml, 0, {"toxml", "-h"}, -2, {}},
      {"free word in mode 0", kToXml, 0, {"toxml", "-o", "x", "stray"}, -1, {}},
      {"help wins shared letter", kGraphReport, 0, {"g", "-o", "g.png", "-h", "300"}, -2, {}},
      {"two-letter and blank options", kGraphReport, 0,
       {"g", "-o", "g.png", "--graphHeight", "300", "-w", "640", "-st", "Sub", "--income account=Salary",
        "--accumulate", "-t", "asset", "-t", "bank"},
       0,
       {{"outFile", 0, "g.png"},
        {"graphheight", 0, "300"},
        {"graphWidth", 0, "640"},
        {"subTitle", 0, "Sub"},
        {"iaccount", 0, "Salary"},
        {"accumulate", 0, "1"},
        {"accountType", 0, "asset"},
        {"accountType", 1, "bank"}}},
      {"non-numeric integer", kGraphReport, 0, {"g", "-o", "g.png", "-w", "wide"}, -1, {}},
      {"negative integer", kGraphReport, 0, {"g", "-o", "g.png", "-w", "-5"}, 0, {{"graphWidth", 0, "-5"}}},
      {"stvtool command word", kStvGlobal, 3, {"stvtool", "-n", "listTables", "-n"}, 2,
       {{"nonInteractive", 0, "1"}, {"params", 0, "listTables"}}},
      {"stvtool -n after the command", kStvGlobal, 3, {"stvtool", "listTables", "-n"}, 1,
       {{"params", 0, "listTables"}}},
      {"createuser full", kCreateUser, 0,
       {"createuser", "-D", "file:///u.db", "-u", "bob", "-g1", "admins", "-g3", "guests", "-p", "read", "-p",
        "ADD", "--maxbadlogins", "7", "--validfrom=20260101"},
       0,
       {{"dbUrl", 0, "file:///u.db"},
        {"userName", 0, "bob"},
        {"primaryGroupName", 0, "admins"},
        {"tertiaryGroupName", 0, "guests"},
        {"permission", 0, "read"},
        {"permission", 1, "ADD"},
        {"maxBadLogins", 0, "7"},
        {"validFrom", 0, "20260101"}}},
      {"createuser without url", kCreateUser, 0, {"createuser", "-u", "bob"}, -1, {}},
      {"createuser help", kCreateUser, 0, {"createuser", "-h"}, -2, {}},
      {"createuser url twice", kCreateUser, 0, {"createuser", "-D", "a", "-D", "b", "-u", "x"}, -1, {}},
      {"createuser bad logins without limit", kCreateUser, 0,
       {"createuser", "-D", "a", "-u", "x", "--maxbadlogins", "3", "--maxbadlogins=4"}, 0,
       {{"maxBadLogins", 1, "4"}}},
      {"createuser bad logins not a number", kCreateUser, 0,
       {"createuser", "-D", "a", "-u", "x", "--maxbadlogins", "many"}, -1, {}},
      {"createuser 16 permissions", kCreateUser, 0, repeated({"createuser", "-D", "a", "-u", "x"}, "-p", "read", 16),
       0, {{"permission", 15, "read"}}},
      {"createuser 17 permissions", kCreateUser, 0, repeated({"createuser", "-D", "a", "-u", "x"}, "-p", "read", 17),
       -1, {}},
      {"g1 is not g", kCreateUser, 0, {"createuser", "-D", "a", "-u", "x", "-g", "y"}, -1, {}},
  };
  return all;
}

TEST(VelkArgs, TablesOfTheProgramsParseAsTheyRelyOn) {
  for (const Case &c : cases()) {
    SCOPED_TRACE(c.label);
    velk::DbNodePtr db(VELK_DB_Group_new("arguments"));
    // The parser wants plain char pointers. These point into the strings of the case, which the
    // loop refers to and does not copy.
    std::vector<char *> argv;
    for (const std::string &a : c.argv) argv.push_back(const_cast<char *>(a.c_str()));
    // The closing null follows the usual argv convention and is not part of the count passed
    // below.
    argv.push_back(nullptr);
    // The 1 skips the leading program or command word, which mode 0 would otherwise refuse as a
    // free word. The result still counts from the start of argv.
    EXPECT_EQ(c.result, VELK_Args_Check(static_cast<int>(c.argv.size()), argv.data(), 1, c.mode, c.table, db.get()));
    for (const Stored &s : c.stored) {
      const char *value = VELK_DB_GetCharValue(db.get(), s.name, s.index, nullptr);
      EXPECT_STREQ(s.value, value) << s.name << "[" << s.index << "]";
    }
    // Without a command word, nothing may be left under "params" for a caller to mistake for one.
    if (c.result == 0 && c.mode == 3) EXPECT_EQ(nullptr, VELK_DB_GetCharValue(db.get(), "params", 0, nullptr));
  }
}

// The case loop reads values as text and would not notice a number stored as a string, so the
// value type is checked here.
TEST(VelkArgs, IntegerRowsAreStoredAsIntegers) {
  velk::DbNodePtr db(VELK_DB_Group_new("arguments"));
  const char *argv[] = {"g", "-o", "x.png", "-w", "640", "--accumulate", nullptr};
  ASSERT_EQ(0, VELK_Args_Check(6, const_cast<char **>(argv), 1, 0, kGraphReport, db.get()));
  // The default of -1 differs from the expected 640, so a missing value cannot pass as a stored
  // one.
  EXPECT_EQ(640, VELK_DB_GetIntValue(db.get(), "graphWidth", 0, -1));
  // A switch without an argument is stored as the integer 1.
  EXPECT_EQ(1, VELK_DB_GetIntValue(db.get(), "accumulate", 0, 0));
  EXPECT_EQ(VELK_DB_NodeType_ValueInt, VELK_DB_GetValueType(db.get(), "graphWidth", 0));
}

TEST(VelkArgs, UsageListsEveryRowWithItsForms) {
  velk::BufferPtr buf(VELK_Buffer_new(nullptr, 1024, 0, 1));
  ASSERT_EQ(0, VELK_Args_Usage(kCliGlobal, buf.get(), 0));
  const std::string text = VELK_Buffer_GetStart(buf.get());
  // Rows appear in table order, with the short form before the long one. The long description
  // follows, and each line break in it starts a new line indented by eight blanks, as the three
  // lines of the first option show.
  const std::string expected =
      "  -n, --noninteractive\n"
      "        Select non-interactive mode.\n"
      "        This automatically returns a confirmative answer to any non-critical\n"
      "        message.\n"
      "  -P ARG, --pinfile=ARG\n"
      "        Specify the PIN file\n"
      "  -h, --help\n"
      "        Show this help screen. For help on commands, run brindor-cli <COMMAND> --help.\n";
  EXPECT_EQ(expected, text);

  // The buffer is used a second time, so it is emptied first and the searches below see just the
  // second table.
  VELK_Buffer_Reset(buf.get());
  ASSERT_EQ(0, VELK_Args_Usage(kCreateUser, buf.get(), 0));
  const std::string user = VELK_Buffer_GetStart(buf.get());
  // An option with one form shows that form alone: "-g1 ARG" has no long name, and
  // "--maxbadlogins=ARG" has no short one.
  EXPECT_NE(std::string::npos, user.find("  -g1 ARG\n"));
  EXPECT_NE(std::string::npos, user.find("  --maxbadlogins=ARG\n"));
  // The last argument has to be 0 here; with 1 the call must report an error.
  EXPECT_NE(0, VELK_Args_Usage(kCreateUser, buf.get(), 1));
}

}  // namespace
