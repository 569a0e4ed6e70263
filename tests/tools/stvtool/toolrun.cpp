/*
 * Drives the stvtool binary from table-driven steps and builds or inspects databases directly
 * through the library. The steps of one run share a single ToolDb, so each step sees what the
 * earlier ones left on disk and their order matters. The database helpers call the library inside
 * the test process, while the tool itself runs from its own binary; the two meet only in the
 * database file behind the URL.
 */
#include "toolrun.h"

#include <gtest/gtest.h>

#include <velkano/init.h>
#include <strovia/holders.h>

namespace stvtooltest {

RunResult stvtool(const std::vector<std::string> &args, const std::string &input, const char *outPath) {
  std::vector<std::string> argv{testsupport::binPath("stvtool")};
  argv.insert(argv.end(), args.begin(), args.end());
  return testsupport::run(argv, input, outPath);
}

namespace {

std::string substitute(std::string arg, const ToolDb &db) {
  const std::pair<std::string, std::string> placeholders[] = {
      {"{url}", db.url()}, {"{dir}", db.file("")}};
  // Each search starts again at the front until the name is gone, so an argument may hold a
  // placeholder several times or in its middle, as in "{dir}a.txt".
  for (const auto &[name, value] : placeholders)
    for (size_t at; (at = arg.find(name)) != std::string::npos;) arg.replace(at, name.size(), value);
  return arg;
}

std::string describe(const std::vector<std::string> &args) {
  std::string text = "stvtool";
  for (const std::string &arg : args) text += " " + arg;
  return text;
}

}  // namespace

void runSteps(const ToolDb &db, const std::vector<Step> &steps) {
  for (const Step &step : steps) {
    std::vector<std::string> args;
    for (const std::string &arg : step.args) args.push_back(substitute(arg, db));
    // Names the command, placeholders already filled in, in every failure reported until this pass
    // of the loop ends.
    SCOPED_TRACE(describe(args));
    RunResult r = stvtool(args, step.input);
    // EXPECT rather than ASSERT: after a mismatch the remaining checks and steps still run.
    EXPECT_EQ(step.status, r.status) << r.err;
    // An absent out skips the check, while an empty string demands that the tool printed nothing.
    if (step.out) {
      EXPECT_EQ(*step.out, r.out);
    }
    if (!step.errHas.empty()) {
      EXPECT_NE(std::string::npos, r.err.find(step.errHas)) << r.err;
    }
    // A command that succeeds logs nothing at error level ("domain:error: ...").
    if (step.status == 0) {
      EXPECT_EQ(std::string::npos, r.err.find(":error:")) << "a success logged at error level:\n" << r.err;
    }
  }
}

// A constructor cannot use ASSERT, which returns from the function, so a failed start is recorded
// and the test goes on.
Libraries::Libraries() {
  EXPECT_EQ(0, VELK_Init());
  EXPECT_EQ(0, STV_Init());
}

Libraries::~Libraries() {
  STV_Fini();
  VELK_Fini();
}

void closeAndFreeDb(STV_DB *db) {
  STV_DB_Close(db, 0);
  STV_DB_free(db);
}

DbPtr openDb(const std::string &url, bool userDb, bool write) {
  STV_DB *db = nullptr;
  EXPECT_EQ(0, STV_DbFactory(url.c_str(), &db));
  if (!db) return nullptr;
  // The extension is applied between making the handle and opening it.
  if (userDb) {
    EXPECT_EQ(0, STV_UserDb_Extend(db));
  }
  if (STV_DB_Open(db, write ? STV_DB_FLAG_READ | STV_DB_FLAG_WRITE : STV_DB_FLAG_READ) < 0) {
    ADD_FAILURE() << "cannot open " << url;
    // The database was never opened, so it is only freed here; a DbPtr would close it first.
    STV_DB_free(db);
    return nullptr;
  }
  return DbPtr(db);
}

// A failed ASSERT leaves only this function, so the calling test continues unless it checks for a
// fatal failure itself.
void makeDbWithTables(const std::string &url, const std::vector<std::string> &names, int count) {
  STV_DB *raw = nullptr;
  ASSERT_EQ(0, STV_DbFactory(url.c_str(), &raw));
  ASSERT_EQ(0, STV_DB_Create(raw, 0));
  STV_DB_free(raw);
  DbPtr db = openDb(url, false, true);
  ASSERT_TRUE(db);
  // One edit spans all tables and objects.
  ASSERT_EQ(0, STV_DB_BeginEdit(db.get(), 0));
  for (const std::string &name : names) {
    stv::ColumnListPtr columns(STV_Column_List_new());
    STV_Column_List_Add(STV_Column_new(STV_DataType_Int, "n", 8), columns.get());
    ASSERT_EQ(0, STV_DB_CreateTable(db.get(), name.c_str(), STV_DB_FLAG_READ | STV_DB_FLAG_WRITE,
                                    columns.get()));
    uint32_t tableId = 0;
    ASSERT_EQ(0, STV_DB_OpenTable(db.get(), name.c_str(), STV_DB_FLAG_READ | STV_DB_FLAG_WRITE, &tableId));
    // With count 3 the objects hold 0, 1 and 2 in "n", which is field 0.
    for (int i = 0; i < count; i++) {
      stv::ObjectPtr object(STV_Object_new(tableId, 0, 1));
      STV_Object_SetFieldInt64(object.get(), 0, i);
      ASSERT_EQ(0, STV_DB_AddObject(db.get(), tableId, object.get()));
    }
    STV_DB_CloseTable(db.get(), tableId, 0);
  }
  ASSERT_EQ(0, STV_DB_EndEdit(db.get(), 0));
}

// Returns -1 when the database, table or query cannot be opened, which keeps a failure apart from
// an empty table's 0.
int countObjects(const std::string &url, const char *table) {
  DbPtr db = openDb(url, false);
  if (!db) return -1;
  uint32_t tableId = 0;
  if (STV_DB_OpenTable(db.get(), table, STV_DB_FLAG_READ, &tableId) < 0) return -1;
  uint32_t queryId = 0;
  if (STV_DB_QuerySubmit(db.get(), tableId, 0, nullptr, 0, &queryId) < 0) return -1;
  int total = 0;
  uint32_t ids[64];
  uint32_t n = 64;
  // n goes in as the room in ids and comes back as the number filled, so it is set to 64 again
  // before every fetch. Batches of 64, 64 and 22 add up to 150; the first nonzero result ends the
  // loop.
  for (int rv = STV_DB_QueryGetFirst(db.get(), queryId, ids, &n); rv == 0;
       n = 64, rv = STV_DB_QueryGetNext(db.get(), queryId, ids, &n))
    total += static_cast<int>(n);
  STV_DB_QueryClose(db.get(), queryId);
  STV_DB_CloseTable(db.get(), tableId, 0);
  return total;
}

}  // namespace stvtooltest
