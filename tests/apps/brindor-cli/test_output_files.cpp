// Output files of every writing command: the targets that are refused, the table of writers
// kept complete against the command table, and the leftovers of killed runs.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>

#include "clirun.h"
#include "commands.h"

namespace clitest {
namespace {

// Every command that writes an output file, with the options it needs; "{out}" stands for the
// target. refused is the command's status when it refuses the target.
struct Writer {
  std::string word;
  std::vector<std::string> args;
  int refused;
};

const std::vector<Writer> &writers() {
  static const std::vector<Writer> kWriters = {
      {"toxml", {"-o", "{out}"}, 4},
      {"dblisttrans", {"-o", "{out}"}, 4},
      {"dblisttransfers", {"-o", "{out}"}, 4},
      {"exportStm", {"-o", "{out}"}, 4},
      {"dbhtmlsplitreport", {"-o", "{out}"}, 4},
      {"dbgraphreport", {"-ea", "Expenses*", "-o", "{out}"}, 4},
      {"dbgraphreport2", {"-a", "Expenses*", "-o", "{out}"}, 4},
  };
  return kWriters;
}

// A command writes an output file when its help offers "-o" with an argument.
bool helpOffersOutputFile(const std::string &word) {
  RunResult r = cli({word, "-h"});
  return (r.out + r.err).find("-o ARG") != std::string::npos;
}

// A new command with an output file must join the table above, or the targets below are
// never tried on it.
TEST(OutputFiles, EveryCommandWithAnOutputFileIsInTheWriterTable) {
  std::set<std::string> listed;
  for (const Writer &w : writers())
    listed.insert(w.word);
  std::set<std::string> offering;
  for (const brindorcli::Command &command : brindorcli::commandTable())
    if (helpOffersOutputFile(command.word))
      offering.insert(command.word);
  EXPECT_EQ(listed, offering);
}

std::string bookFileBytes(const CliHome &home) { return testsupport::readFile(home.file("book/strovia.db")); }

// Each writing command against each kind of target it must not write: the book's database,
// a file in the book's folder, the folder itself, another folder, a pipe, a device and a
// write-protected file. Each is refused before anything is written, and stays as it was.
TEST(OutputFiles, EveryWriterRefusesEveryTargetItMustNotWrite) {
  CliHome home;
  makeBookAndUnreplaceableTargets(home);
  const std::string book = bookFileBytes(home);
  const std::vector<std::string> homeBefore = testsupport::listFolder(home.path());

  const struct {
    std::string target;
    std::string why;
  } kTargets[] = {
      {home.file("book/strovia.db"), "lies inside the book"},
      {home.file("book/report.out"), "lies inside the book"},
      {home.file("book"), "lies inside the book"},
      {home.file("folder"), "it is a folder"},
      {home.file("pipe"), "it is not a regular file"},
      {"/dev/null", "it is not a regular file"},
      {home.file("kept.xml"), "the file is write-protected"},
      {home.file(std::string(256, 'n')), "its name is too long"},
  };
  for (const Writer &w : writers()) {
    for (const auto &t : kTargets) {
      std::vector<std::string> args = {w.word, "-D", "dir://{home}/book"};
      for (const std::string &a : w.args)
        args.push_back(a == "{out}" ? t.target : a);
      SCOPED_TRACE(w.word + " -o " + t.target);
      runSteps(home, {{args, w.refused, {t.why}, {}, std::nullopt}});
    }
  }
  EXPECT_EQ(book, bookFileBytes(home));
  // Nothing new in the book's folder but the database's own side files.
  for (const std::string &name : testsupport::listFolder(home.file("book")))
    EXPECT_EQ(0u, name.rfind("strovia.db", 0)) << name;
  EXPECT_EQ(homeBefore, testsupport::listFolder(home.path()));
  struct stat st {};
  ASSERT_EQ(0, lstat(home.file("pipe").c_str(), &st));
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(0, stat("/dev/null", &st));
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ("kept", testsupport::readFile(home.file("kept.xml")));
  runSteps(home, {{{"check", "-D", "dir://{home}/book"}, 0, {}, {}, std::nullopt, {"OK: "}}});
}

// A run killed outright (kill -9) leaves its hidden temporary file beside the target. The next
// run for that target removes such leftovers; a file that a live writer still holds, and
// files of other targets, stay.
TEST(OutputFiles, LeftoversOfKilledRunsAreSweptByTheNextRun) {
  CliHome home;
  runSteps(home, {{{"dbinit", "-D", "dir://{home}/book"}},
                  {{"fromxml", "-D", "dir://{home}/book", "-i", "{data}/book.xml"}}});
  for (const char *name : {".dump.xml.out-tmp-a1B2c3.part", ".dump.xml.out-tmp-Zz9Yy8.part",
                           ".other.xml.out-tmp-a1B2c3.part", ".dump.xml.out-tmp-toolong7.part",
                           // The user's own files that only look like leftovers of ours.
                           ".dump.xml.backup", ".dump.xml.2024v1"})
    testsupport::writeFile(home.file(name), std::string(1000, 'x'));
  testsupport::writeFile(home.file(".dump.xml.out-tmp-Held01.part"), "busy");
  int held = open(home.file(".dump.xml.out-tmp-Held01.part").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_LE(0, held);
  ASSERT_EQ(0, flock(held, LOCK_EX));

  runSteps(home, {{{"toxml", "-D", "dir://{home}/book", "-o", "{home}/dump.xml"}}});
  close(held);
  EXPECT_EQ((std::vector<std::string>{".dump.xml.2024v1", ".dump.xml.backup", ".dump.xml.out-tmp-Held01.part",
                                      ".dump.xml.out-tmp-toolong7.part", ".other.xml.out-tmp-a1B2c3.part", "book",
                                      "dump.xml", "zentavo"}),
            testsupport::listFolder(home.path()));
  struct stat st {};
  ASSERT_EQ(0, stat(home.file("dump.xml").c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 07777);
}

}  // namespace
}  // namespace clitest
