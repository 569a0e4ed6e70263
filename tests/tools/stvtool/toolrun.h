// Running stvtool from the tests, table-driven steps, and looking into the databases it
// made through the library.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <strovia/strovia.h>
#include <velkano/holders.h>

#include "testsupport.h"

namespace stvtooltest {

using testsupport::RunResult;

// Runs the stvtool binary with args; input is its standard input (never a terminal).
RunResult stvtool(const std::vector<std::string> &args, const std::string &input = "", const char *outPath = nullptr);

// A temporary folder and the URL of a database file in it.
class ToolDb {
public:
  std::string path() const { return dir_.file("test.db"); }
  std::string url() const { return "file://" + path(); }
  std::string file(const std::string &name) const { return dir_.file(name); }

private:
  testsupport::TempDir dir_;
};

// One run of the tool: "{url}" and "{dir}" in the arguments stand for the database URL and
// its folder. out, when given, is the whole standard output; errHas is a piece of
// standard error.
struct Step {
  Step(std::vector<std::string> args, int status, std::optional<std::string> out,
       std::string errHas = "", std::string input = "")
      : args(std::move(args)), status(status), out(std::move(out)), errHas(std::move(errHas)),
        input(std::move(input)) {}
  std::vector<std::string> args;
  int status;
  std::optional<std::string> out;
  std::string errHas;
  std::string input;
};

// Runs the steps in order on db, each checked as it runs; a step that ends with 0 must have
// logged nothing at error level.
void runSteps(const ToolDb &db, const std::vector<Step> &steps);

// The libraries, for a test that looks into a database itself.
class Libraries {
public:
  Libraries();
  ~Libraries();
  Libraries(const Libraries &) = delete;
  Libraries &operator=(const Libraries &) = delete;
};

// Closes db keeping an open edit, then frees it.
void closeAndFreeDb(STV_DB *db);
using DbPtr = velk::Owned<STV_DB, closeAndFreeDb>;

// The database at url opened (read-only unless write), as user database when asked.
DbPtr openDb(const std::string &url, bool userDb, bool write = false);

// Creates a database with tables of the given names, each with an integer column "n"
// and count objects.
void makeDbWithTables(const std::string &url, const std::vector<std::string> &names, int count);

// Number of objects of a table.
int countObjects(const std::string &url, const char *table);

}  // namespace stvtooltest
