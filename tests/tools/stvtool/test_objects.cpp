// A database administered from start to end as a user would, and the object commands'
// failures: addobject, printobjects and toxml.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include <velkano/xml.h>
#include <velkano/holders.h>

#include "toolrun.h"

namespace stvtooltest {
namespace {

const char *const kColumns = "name:char:32,age:int,born:date,stamp:time,blob:bin,amount:value,plain";
const char *const kAnn =
    "NAME=Ann,age=42,born=20200131,stamp=20201231-23:59:58,blob=deadbeef,amount=12.50,plain=1";

// Timestamps are read and written in local time; a fixed zone keeps the XML predictable.
class ObjectCommands : public testing::Test {
protected:
  testsupport::ScopedEnv tz_{"TZ", "UTC"};
  ToolDb db_;

  void makePeople() {
    runSteps(db_, {
                      {{"createdb", "-D", "{url}", "-t", "people", "-c", kColumns}, 0, ""},
                      {{"addobject", "-D", "{url}", "-t", "people", "-V", kAnn}, 0, ""},
                      {{"addobject", "-D", "{url}", "-t", "people", "-V", "name=Bob,age=7"}, 0, ""},
                  });
  }
};

TEST_F(ObjectCommands, EveryCommandAsAUserWould) {
  const std::string columns =
      "  Columns:\n"
      "    Column: Name=name, type=char, maxlen=32, isMutable=1\n"
      "    Column: Name=age, type=int, maxlen=8, isMutable=1\n"
      "    Column: Name=born, type=date, maxlen=16, isMutable=1\n"
      "    Column: Name=stamp, type=time, maxlen=16, isMutable=1\n"
      "    Column: Name=blob, type=bin, maxlen=256, isMutable=1\n"
      "    Column: Name=amount, type=value, maxlen=256, isMutable=1\n"
      "    Column: Name=plain, type=int, maxlen=0, isMutable=1\n";
  runSteps(db_, {
      {{"createdb", "-D", "{url}", "-t", "people", "-c", kColumns}, 0, ""},
      {{"listTables", "-D", "{url}"}, 0, "people\n"},
      {{"showTables", "-D", "{url}", "-c", "-o", "-s"},
       0,
       "people\n" + columns + "  Objects:\n    0 Objects\n  Scanned Objects:\n    0 Objects\n"},
      {{"listColumns", "-D", "{url}", "-t", "people"},
       0,
       "  name (char, 32 bytes)\n  age (int, 8 bytes)\n  born (date, 16 bytes)\n"
       "  stamp (time, 16 bytes)\n  blob (bin, 256 bytes)\n  amount (value, 256 bytes)\n"
       "  plain (int, 0 bytes)\n"},
      {{"addobject", "-D", "{url}", "-t", "people", "-V", kAnn}, 0, ""},
      // Only the first "=" separates; the field name matches in any case.
      {{"addobject", "--dburl={url}", "--table=People", "--values=Name=x=y,AGE=7"}, 0, ""},
      {{"addobject", "-D", "{url}", "-t", "people", "-V", "name=status=status,age=99"}, 0, ""},
      {{"showTables", "-D", "{url}", "-o", "-s"},
       0,
       "people\n  Objects:\n    3 Objects\n  Scanned Objects:\n    3 Objects\n"},
      {{"printobjects", "-D", "{url}", "-t", "people"},
       0,
       "Ann\t42\t20200131\t20201231-23:59:58\tDEADBEEF\t12.5\t1\n"
       "x=y\t7\t\t\t\t\t\n"
       "status=status\t99\t\t\t\t\t\n"},
      {{"printobjects", "-D", "{url}", "-t", "people", "-q", "$age > 10 && $name ?contains \"n\"", "-tt",
        "AGE,,name,stamp,BLOB"},
       0,
       "42\t\tAnn\t20201231-23:59:58\tDEADBEEF\n"},
      {{"printobjects", "-D", "{url}", "-t", "people", "--query=$age==7", "--template=name"}, 0, "x=y\n"},
      {{"printobjects", "-D", "{url}", "-t", "people", "-q", "$age > 1000"}, 0, ""},
      // An empty first entry: the next field follows a tab.
      {{"printobjects", "-D", "{url}", "-t", "people", "-q", "$age==42", "-tt", ",name"}, 0, "\tAnn\n"},
      // A field the table does not have is the command line's error, named with the table's fields.
      {{"printobjects", "-D", "{url}", "-t", "people", "-tt", "name,nosuch"}, 1, "",
       "ERROR: Unknown field \"nosuch\" in -tt/--template (the fields of table \"people\": name, age, born, stamp, blob, amount, plain)"},
      {{"toxml", "-D", "{url}", "-o", "{dir}dump.xml"}, 0, ""},
      {{"check", "-D", "{url}"}, 0, std::nullopt},
  });

  std::string xml = testsupport::readFile(db_.file("dump.xml"));
  velk::XmlNodePtr root(
      VELK_XMLNode_fromString(xml.data(), static_cast<uint32_t>(xml.size()), 0));
  ASSERT_TRUE(root) << xml;
  EXPECT_NE(std::string::npos, xml.find("name=\"people\"")) << xml;
  EXPECT_NE(std::string::npos, xml.find(">Ann<")) << xml;
  EXPECT_NE(std::string::npos, xml.find(">20201231235958<")) << xml;
  EXPECT_NE(std::string::npos, xml.find(">status=status<")) << xml;
}

struct AddObjectCase {
  const char *name;
  const char *values;
  const char *table;
  int status;
  const char *errHas;
};

class AddObjectFailure : public ObjectCommands, public testing::WithParamInterface<AddObjectCase> {};

TEST_P(AddObjectFailure, AddsNothing) {
  const AddObjectCase &c = GetParam();
  makePeople();
  RunResult r = stvtool({"addobject", "-D", db_.url(), "-t", c.table, "-V", c.values});
  EXPECT_EQ(c.status, r.status) << r.err;
  EXPECT_NE(std::string::npos, r.err.find(c.errHas)) << r.err;
  // A table that opened is not said to have failed to open.
  if (std::string(c.table) == "people") EXPECT_EQ(std::string::npos, r.err.find("Error opening table")) << r.err;
  Libraries libraries;
  EXPECT_EQ(2, countObjects(db_.url(), "people"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddObjectFailure,
    testing::Values(
        // Values that do not read are refused as the command line's error, in words.
        AddObjectCase{"NoEquals", "name", "people", 1, "(invalid assignment in string)"},
        AddObjectCase{"EmptyFieldName", "=Ann", "people", 1, "Empty or missing field name"},
        AddObjectCase{"UnknownField", "name=Ann,colour=red", "people", 1, "Field \"colour\" not found"},
        AddObjectCase{"NotAnInteger", "name=Ann,age=old", "people", 1, "Bad assignment \"age=old\""},
        AddObjectCase{"NotADate", "born=31.01.2020", "people", 1, "ERROR: The values \"born=31.01.2020\" do not read"},
        AddObjectCase{"NotHex", "blob=xyz", "people", 1, "ERROR: The values \"blob=xyz\" do not read"},
        AddObjectCase{"NoAssignments", ",", "people", 1, "ERROR: The values \",\" do not read"},
        AddObjectCase{"UnknownTable", "name=Ann", "nobody", 2, "Error opening table [nobody]"}),
    [](const testing::TestParamInfo<AddObjectCase> &info) { return std::string(info.param.name); });

struct PrintFailureCase {
  const char *name;
  std::vector<std::string> options;
  int status;
  const char *out;
  const char *errHas;
};

class PrintObjectsFailure : public ObjectCommands, public testing::WithParamInterface<PrintFailureCase> {};

TEST_P(PrintObjectsFailure, StopsWithStatus) {
  const PrintFailureCase &c = GetParam();
  makePeople();
  std::vector<std::string> args{"printobjects", "-D", db_.url()};
  args.insert(args.end(), c.options.begin(), c.options.end());
  RunResult r = stvtool(args);
  EXPECT_EQ(c.status, r.status) << r.err;
  EXPECT_EQ(c.out, r.out);
  EXPECT_NE(std::string::npos, r.err.find(c.errHas)) << r.err;
  if (c.options[1] == "people") EXPECT_EQ(std::string::npos, r.err.find("Error opening table")) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintObjectsFailure,
    testing::Values(
        // The line already begun stays unended.
        // A field the table does not have is refused before anything is printed.
        PrintFailureCase{"UnknownTemplateField", {"-t", "people", "-tt", "name,colour"}, 1, "",
                         "ERROR: Unknown field \"colour\" in -tt/--template (the fields of table \"people\": "},
        PrintFailureCase{"QueryDoesNotParse", {"-t", "people", "-q", "$age >> 3"}, 1, "", "ERROR: Invalid query \"$age >> 3\" ("},
        PrintFailureCase{"QueryNamesUnknownField", {"-t", "people", "-q", "$colour == \"red\""}, 1, "", "ERROR: Invalid query \"$colour == \"red\"\" ("},
        PrintFailureCase{"UnknownTable", {"-t", "nobody"}, 2, "", "Error opening table [nobody]"}),
    [](const testing::TestParamInfo<PrintFailureCase> &info) { return std::string(info.param.name); });

TEST_F(ObjectCommands, ToXmlFailures) {
  makePeople();
  // A file that cannot be written ends with 2, as every failed command, and is refused before
  // the dump is made.
  testsupport::TempDir elsewhere;
  RunResult unwritable = stvtool({"toxml", "-D", db_.url(), "-o", elsewhere.file("no/such/folder/dump.xml")});
  EXPECT_EQ(2, unwritable.status) << unwritable.err;
  EXPECT_NE(std::string::npos, unwritable.err.find("its folder does not exist")) << unwritable.err;
  EXPECT_EQ(std::string::npos, unwritable.err.find("Error writing XML file (")) << unwritable.err;

  ToolDb missing;
  RunResult noDb = stvtool({"toxml", "-D", missing.url(), "-o", missing.file("dump.xml")});
  EXPECT_EQ(2, noDb.status) << noDb.err;
  EXPECT_EQ("", testsupport::readFile(missing.file("dump.xml")));
}

// The commands of the tool as its usage lists them (" word" lines).
std::vector<std::string> listedCommands() {
  RunResult usage = stvtool({"-h"});
  std::vector<std::string> words;
  std::istringstream lines(usage.out + usage.err);
  for (std::string line; std::getline(lines, line);)
    if (line.size() > 1 && line[0] == ' ' && line[1] != ' ' && line.find(' ', 1) == std::string::npos)
      words.push_back(line.substr(1));
  return words;
}

// Every command that writes an output file ("-o ARG" in its help) must be in the table of
// writers whose targets are tried below.
TEST(OutputFiles, EveryCommandWithAnOutputFileIsTried) {
  std::vector<std::string> words = listedCommands();
  ASSERT_GT(words.size(), 10u);
  std::set<std::string> writers;
  for (const std::string &word : words) {
    RunResult help = stvtool({word, "-h"});
    if ((help.out + help.err).find("-o ARG") != std::string::npos)
      writers.insert(word);
  }
  EXPECT_EQ(std::set<std::string>{"toxml"}, writers);
}

// The writing commands refuse every target they must not write, before any work: the
// database file, its side files, folders, pipes, devices and write-protected files. Each
// stays as it was.
TEST_F(ObjectCommands, WritersRefuseTargetsTheyMustNotWrite) {
  makePeople();
  ASSERT_EQ(0, mkdir(db_.file("folder").c_str(), 0700));
  ASSERT_EQ(0, mkfifo(db_.file("pipe").c_str(), 0600));
  testsupport::writeFile(db_.file("kept.xml"), "kept");
  ASSERT_EQ(0, chmod(db_.file("kept.xml").c_str(), 0444));
  const std::string database = testsupport::readFile(db_.path());
  const struct {
    std::string target;
    std::string why;
  } kTargets[] = {
      {db_.path(), "lies inside the database"},
      {db_.path() + "-wal", "lies inside the database"},
      {db_.file("folder"), "it is a folder"},
      {db_.file("pipe"), "it is not a regular file"},
      {"/dev/null", "it is not a regular file"},
      {db_.file("kept.xml"), "the file is write-protected"},
  };
  for (const auto &t : kTargets) {
    SCOPED_TRACE(t.target);
    RunResult r = stvtool({"toxml", "-D", db_.url(), "-o", t.target});
    EXPECT_EQ(2, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.err.find(t.why)) << r.err;
  }
  EXPECT_EQ(database, testsupport::readFile(db_.path()));
  EXPECT_EQ("kept", testsupport::readFile(db_.file("kept.xml")));
  struct stat st {};
  ASSERT_EQ(0, lstat(db_.file("pipe").c_str(), &st));
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // Nothing new beside the database and its own side files.
  std::vector<std::string> others;
  for (const std::string &name : testsupport::listFolder(db_.file("")))
    if (name.rfind("test.db", 0) != 0)
      others.push_back(name);
  EXPECT_EQ((std::vector<std::string>{"folder", "kept.xml", "pipe"}), others);
}

}  // namespace
}  // namespace stvtooltest
