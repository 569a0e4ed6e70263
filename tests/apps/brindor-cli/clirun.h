#pragma once
// Running brindor-cli from the tests: private folders, table-driven steps, and a look into
// the books it made through the engine.
#include <optional>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "testsupport.h"

namespace clitest {

using testsupport::RunResult;

// A temporary folder that is the user data folder of the engine (BRINDOR_HOME) and of the
// banking layer (ZENTAVO_HOME) while it lives; books go into it as well.
class CliHome {
public:
  CliHome();
  const std::string &path() const { return dir_.path(); }
  std::string file(const std::string &name) const { return dir_.file(name); }
  // URL of a book folder in the home.
  std::string bookUrl(const std::string &name) const { return "dir://" + file(name); }
  // The banking layer's folder.
  std::string bankingFolder() const { return file("zentavo"); }

private:
  testsupport::TempDir dir_;
  testsupport::ScopedEnv brindorHome_;
  testsupport::ScopedEnv zentavoHome_;
};

// Runs the brindor-cli binary with args; a sanitizer report on its standard error fails the
// test. With outPath its standard output goes to that file instead of out.
RunResult cli(const std::vector<std::string> &args, const std::string &input = "", const char *outPath = nullptr);
// Runs brindor-cli with a terminal as standard input; out stays empty.
RunResult cliOnTerminal(const std::vector<std::string> &args);

// One run of the tool: "{home}" in an argument stands for the home folder, "{data}" for
// the folder of the tool's test data. errHas are pieces of standard error that must be
// there, errLacks pieces that must not; out, when given, is the whole standard output.
struct Step {
  std::vector<std::string> args;
  int status = 0;
  std::vector<std::string> errHas = {};
  std::vector<std::string> errLacks = {};
  std::optional<std::string> out = std::string();
  // Texts standard output must hold (with out left unchecked).
  std::vector<std::string> outHas = {};
  // A run that ends with 0 after a failure it only reports (a diagnostic) may log errors.
  bool errorLinesAllowed = false;
};

// Runs the steps in order, each checked as it runs; a step that ends with 0 must have
// logged nothing at error level unless it allows it.
void runSteps(const CliHome &home, const std::vector<Step> &steps);
// What marks a log line of error level on standard error ("domain:error: file: line: text").
inline constexpr const char *kErrorLevelMark = ":error:";
// Fails the test when the run logged a line at error level.
void expectNoErrorLine(const RunResult &r);
// The step's arguments with the placeholders replaced.
std::vector<std::string> expand(const CliHome &home, const std::vector<std::string> &args);

// What a table of a book holds, read through the engine: one line per statement of a
// statement table ("date value currency status bankAccountId transferId remoteName"),
// in id order.
std::vector<std::string> statementLines(const std::string &bookUrl, int tableType);
// The bank balances of a balance table, one line each ("date value currency bankAccountId"),
// in id order.
std::vector<std::string> balanceLines(const std::string &bookUrl, int tableType);
// Number of objects in a table of the book.
int objectCount(const std::string &bookUrl, int tableType);
// Runs run while another program imports into the book: a handle of the test holds the
// book's import mark, as a program does while its import waits at its check.
void whileAnotherProgramImports(const std::string &bookUrl, const std::function<void()> &run);

// A book restored from the test dump at {home}/book, and beside it targets that no output
// file may replace: a folder "folder", a pipe "pipe" and a write-protected file "kept.xml"
// holding "kept".
void makeBookAndUnreplaceableTargets(const CliHome &home);

// Runs sql on a book's database file behind the library's back; "{t}" in it stands for the
// stored table of the book's table, "{j}" for the table of its journal images, "{c}" for the
// stored column of its column.
void damageBook(const std::string &databaseFile, const std::string &table, const std::string &column,
                std::string sql);

}  // namespace clitest
