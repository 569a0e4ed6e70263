// Schema commands: createdb and its column specs, createuserdb, listTables, showTables,
// listColumns and check.
#include <sqlite3.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <strovia/holders.h>

#include "toolrun.h"

namespace stvtooltest {
namespace {

// Any failure of stat counts as absent, and a folder at the path counts as present. The createdb
// tests use it to show that a refused call left nothing at db.path().
bool fileExists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// One createdb call and what must come of it. The status decides which checks run: columns is
// compared only when the table was created, while errHas is looked for in the error output in both
// cases. The name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
struct ColumnSpecCase {
  const char *name;
  const char *specs;
  int status;
  const char *columns;  // listColumns output when the table was created
  const char *errHas;
};

class ColumnSpecTest : public testing::TestWithParam<ColumnSpecCase> {};

// Runs createdb with the case's specs on a database path of its own, then reads the result back
// through listColumns. Going through a second run of the tool shows what was really stored, not
// what createdb meant to store.
TEST_P(ColumnSpecTest, CreatesTableOrNothing) {
  const ColumnSpecCase &c = GetParam();
  ToolDb db;
  RunResult r = stvtool({"createdb", "-D", db.url(), "-t", "things", "-c", c.specs});
  EXPECT_EQ(c.status, r.status) << r.err;
  EXPECT_NE(std::string::npos, r.err.find(c.errHas)) << r.err;
  // A refused case has no table to list, so the test ends here once the missing file is confirmed.
  if (c.status != 0) {
    // Refused specs create nothing at all, not even the database.
    EXPECT_FALSE(fileExists(db.path()));
    return;
  }
  RunResult list = stvtool({"listColumns", "-D", db.url(), "-t", "things"});
  EXPECT_EQ(0, list.status) << list.err;
  // The whole output is compared, so a column too many, a changed order or a different size fails
  // as well.
  EXPECT_EQ(c.columns, list.out);
}

// The sizes depend on how much of name:type:size is given. "count" alone becomes an int of 0
// bytes, while "b:Integer" names the type and gets 8. A size is read as far as its digits go:
// "12kb" gives 12, but "big" has no leading digit and is refused. Empty items drop out, so
// "a,,b:char:5," makes two columns, yet "," leaves none and is an error. Names are compared in any
// case, so "A:char" collides with "a:int", and the message quotes the later spelling.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnSpecTest,
    testing::Values(
        ColumnSpecCase{"NameAlone", "count", 0, "  count (int, 0 bytes)\n", ""},
        ColumnSpecCase{"DefaultSizes", "a:int,b:char,c:bin,d:date,e:time,f:value", 0,
                       "  a (int, 8 bytes)\n  b (char, 256 bytes)\n  c (bin, 256 bytes)\n"
                       "  d (date, 16 bytes)\n  e (time, 16 bytes)\n  f (value, 256 bytes)\n",
                       ""},
        ColumnSpecCase{"TypeNamesInAnyCase", "a:STRING:40,b:Integer", 0,
                       "  a (char, 40 bytes)\n  b (int, 8 bytes)\n", ""},
        ColumnSpecCase{"SizeReadFromTheStart", "a:char:12kb", 0, "  a (char, 12 bytes)\n", ""},
        ColumnSpecCase{"FieldsAfterTheThirdIgnored", "a:char:20:extra", 0, "  a (char, 20 bytes)\n", ""},
        ColumnSpecCase{"EmptyItemsSkipped", "a,,b:char:5,", 0, "  a (int, 0 bytes)\n  b (char, 5 bytes)\n", ""},
        // Specs that do not read are the command line's error.
        ColumnSpecCase{"UnknownTypeRefusesAll", "a:int,b:nosuchtype,c:char", 1, "",
                       "\"nosuchtype\" is not a data type (int, char, bin, date, time or value)"},
        ColumnSpecCase{"TypeWithBitCount", "n:int32", 1, "", "\"int32\" is not a data type"},
        ColumnSpecCase{"BadSizeRefusesAll", "a:int,b:char:big", 1, "",
                       "\"big\" is not a number for column size"},
        ColumnSpecCase{"NoColumnAtAll", ",", 1, "", "Invalid column specs (-c/--columns: name, name:type"},
        ColumnSpecCase{"SameNameTwice", "a:int,b,A:char", 1, "", "Column \"A\" given twice"},
        ColumnSpecCase{"SameSpecTwice", "a:int,b,a:int", 1, "", "Column \"a\" given twice"}),
    [](const testing::TestParamInfo<ColumnSpecCase> &info) { return std::string(info.param.name); });

// A table name that cannot be used is found before the database is created.
TEST(CreateDb, EmptyTableNameCreatesNothing) {
  ToolDb db;
  RunResult r = stvtool({"createdb", "-D", db.url(), "-t", "", "-c", "a"});
  EXPECT_EQ(1, r.status) << r.err;
  EXPECT_NE(std::string::npos, r.err.find("-t/--table")) << r.err;
  EXPECT_FALSE(fileExists(db.path()));
}

// The steps build on each other. The second createdb aims at the file the first one made and must
// fail with 2; the listing after it shows that "first" is still there and that "second" was not
// added.
TEST(CreateDb, ExistingDatabaseIsNotTouched) {
  ToolDb db;
  runSteps(db, {
                   {{"createdb", "-D", "{url}", "-t", "first", "-c", "a"}, 0, ""},
                   {{"createdb", "-D", "{url}", "-t", "second", "-c", "b"}, 2, "", "Error creating database"},
                   {{"listTables", "-D", "{url}"}, 0, "first\n"},
               });
}

// The listings between the two createuserdb calls must succeed with status 0 although there is
// nothing to show. The last step repeats the first on the same path and has to fail, so an
// existing user database is never set up anew.
TEST(CreateUserDb, MakesAnEmptyDatabaseOnce) {
  ToolDb db;
  runSteps(db, {
                   {{"createuserdb", "-D", "{url}"}, 0, ""},
                   // A database without tables lists nothing.
                   {{"listTables", "-D", "{url}"}, 0, ""},
                   {{"showTables", "-D", "{url}", "-c", "-o", "-s"}, 0, ""},
                   {{"listgroups", "-D", "{url}"}, 0, ""},
                   {{"createuserdb", "-D", "{url}"}, 2, "", "ERROR: Unable to create db"},
               });
}

// The tables are made in the order zeta, alpha, mid. listTables keeps that order, while showTables
// sorts by name, so the two expected texts differ on purpose. Without section options showTables
// prints just the names.
TEST(ShowTables, SortsNamesAndShowsSectionsInOrder) {
  Libraries libraries;
  ToolDb db;
  makeDbWithTables(db.url(), {"zeta", "alpha", "mid"}, 0);
  runSteps(db, {
                   {{"listTables", "-D", "{url}"}, 0, "zeta\nalpha\nmid\n"},
                   {{"showTables", "-D", "{url}"}, 0, "alpha\nmid\nzeta\n"},
                   {{"showTables", "-D", "{url}", "-o"},
                    0,
                    "alpha\n  Objects:\n    0 Objects\nmid\n  Objects:\n    0 Objects\n"
                    "zeta\n  Objects:\n    0 Objects\n"},
               });
}

// 1100 objects take three batches of ids.
TEST(ShowTables, CountsAndScansAcrossBatches) {
  Libraries libraries;
  ToolDb db;
  makeDbWithTables(db.url(), {"big"}, 1100);
  const std::string columns = "  Columns:\n    Column: Name=n, type=int, maxlen=8, isMutable=1\n";
  // The first run uses the long options, the second the short ones. The second gives -s before -c
  // and still expects the columns first: the order of the sections is fixed and does not follow
  // the command line. It also leaves out -o, so the "Objects" section is gone while the scan still
  // finds all 1100.
  runSteps(db, {
                   {{"showTables", "-D", "{url}", "--showcolumns", "--countobjects", "--scanobjects"},
                    0,
                    "big\n" + columns + "  Objects:\n    1100 Objects\n  Scanned Objects:\n    1100 Objects\n"},
                   {{"showTables", "-D", "{url}", "-s", "-c"},
                    0,
                    "big\n" + columns + "  Scanned Objects:\n    1100 Objects\n"},
               });
}

// Breaks the stored data of one table behind the library's back.
void dropStoredTable(const std::string &path, const char *sqliteTable) {
  sqlite3 *conn = nullptr;
  // sqlite3_open creates a missing file, so the path must name an existing database; otherwise the
  // DROP below is what fails. A failing ASSERT returns from this helper alone, and the calling
  // test goes on.
  ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &conn));
  std::string sql = std::string("DROP TABLE ") + sqliteTable;
  // EXPECT instead of ASSERT, so that the connection is closed below even when the statement
  // fails. The message is read from conn and therefore has to be fetched before the close.
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(conn, sql.c_str(), nullptr, nullptr, nullptr)) << sqlite3_errmsg(conn);
  sqlite3_close(conn);
}

TEST(ShowTables, FailingTableIsConfinedButFailsTheCommand) {
  Libraries libraries;
  ToolDb db;
  makeDbWithTables(db.url(), {"good", "broken"}, 3);
  // Stored tables are named by table id, counted from 1 in order of creation: "good" is t1 and
  // "broken" is t2.
  dropStoredTable(db.path(), "t2");
  RunResult r = stvtool({"showTables", "-D", db.url(), "-o"});
  EXPECT_EQ(3, r.status) << r.err;
  // The good table is still shown in full.
  EXPECT_NE(std::string::npos, r.out.find("good\n  Objects:\n    3 Objects\n")) << r.out;
  // The name of the damaged table is still printed; its error goes to the error output, with the
  // name in brackets.
  EXPECT_NE(std::string::npos, r.out.find("broken\n")) << r.out;
  EXPECT_NE(std::string::npos, r.err.find("[broken]")) << r.err;
  // check sees the damage as well.
  RunResult check = stvtool({"check", "-D", db.url()});
  EXPECT_EQ(3, check.status) << check.err;
  // Comparing the position with 0 demands that the output starts with this text, not merely that
  // it contains it.
  EXPECT_EQ(0u, check.out.find("Overall test result: Error (")) << check.out;
}

// The listing commands only read: they run while another process holds an edit of the
// database, and see the state before that edit.
TEST(ListingCommands, OnlyReadWhileAnotherProcessEdits) {
  // Declared first and so destroyed last: writer and object below are released while it still
  // exists.
  Libraries libraries;
  ToolDb db;
  makeDbWithTables(db.url(), {"t"}, 2);
  DbPtr writer = openDb(db.url(), false, true);
  ASSERT_TRUE(writer);
  // The edit stays open until EndEdit at the end of the test, so every listing in between runs
  // against a database with a pending change.
  ASSERT_EQ(0, STV_DB_BeginEdit(writer.get(), 0));
  uint32_t tableId = 0;
  ASSERT_EQ(0, STV_DB_OpenTable(writer.get(), "t", STV_DB_FLAG_READ | STV_DB_FLAG_WRITE, &tableId));
  stv::ObjectPtr object(STV_Object_new(tableId, 0, 1));
  // Now the edit holds a third object beside the two stored ones. The listings below must still
  // report 2, by counting as well as by scanning; a 3 would mean that they saw uncommitted data.
  ASSERT_EQ(0, STV_DB_AddObject(writer.get(), tableId, object.get()));

  runSteps(db, {
                   {{"listTables", "-D", "{url}"}, 0, "t\n"},
                   {{"listColumns", "-D", "{url}", "-t", "t"}, 0, "  n (int, 8 bytes)\n"},
                   {{"showTables", "-D", "{url}", "-o", "-s"},
                    0,
                    "t\n  Objects:\n    2 Objects\n  Scanned Objects:\n    2 Objects\n"},
               });
  // The table is closed before the edit ends. The abort then drops the added object, so the test
  // leaves the two stored objects as they were.
  STV_DB_CloseTable(writer.get(), tableId, 0);
  EXPECT_EQ(0, STV_DB_EndEdit(writer.get(), STV_DB_FLAG_ABORT));
}

// Faults in the stored objects and indexes: two objects with one record id, a missing index
// of a date column, a date and a value that cannot be read back, a table that the catalogue
// or the file lacks while the other holds it.
TEST(Check, FaultsInTheStoredObjectsAreFound) {
  Libraries libraries;
  const struct {
    const char *sql;
    const char *fault;
  } kDamages[] = {
      {"UPDATE t1 SET c0=7", "1 record id is held by more than one object"},
      {"DROP INDEX t1_c1", "index of column \"born\" missing"},
      {"UPDATE t1 SET c1='no date' WHERE oid=1", "date in column \"born\" that cannot be read"},
      {"UPDATE t1 SET c2='no value' WHERE oid=2", "value in column \"amount\" that cannot be read"},
      // The catalogue and the file disagree on a table: the one holds it, the other lacks it.
      {"DELETE FROM stv_tables WHERE id=1", "stored table \"t1\" holds data of a table the catalogue lacks"},
      {"DROP TABLE t1", "table \"records\" (id 1) is in the catalogue, but its stored data is missing"},
  };
  // Each damage gets a new database, so one fault cannot hide or cause another. In the statements
  // t1 is the table "records" with id 1, and c0, c1 and c2 are its columns id, born and amount.
  // "SET c0=7" has no WHERE and gives both objects the id 7, which check reports as 1 id held more
  // than once.
  for (const auto &d : kDamages) {
    SCOPED_TRACE(d.sql);
    ToolDb db;
    // The final check must pass before any damage is done; only then can the fault found later be
    // put down to the SQL statement.
    runSteps(db, {{{"createdb", "-D", "{url}", "-t", "records", "-c", "id:int,born:date,amount:value"}, 0, ""},
                  {{"addobject", "-D", "{url}", "-t", "records", "-V", "id=1,born=20240101,amount=1.5"}, 0, ""},
                  {{"addobject", "-D", "{url}", "-t", "records", "-V", "id=2,born=20240102,amount=2"}, 0, ""},
                  {{"check", "-D", "{url}"}, 0, std::nullopt}});
    sqlite3 *conn = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(db.path().c_str(), &conn));
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(conn, d.sql, nullptr, nullptr, nullptr)) << sqlite3_errmsg(conn);
    // Closed before the tool runs, so that this connection does not hold the file while check
    // reads it.
    sqlite3_close(conn);
    RunResult check = stvtool({"check", "-D", db.url()});
    EXPECT_EQ(3, check.status) << check.err;
    // Both streams are joined, because the test asks only that the fault is named, not where it is
    // printed.
    EXPECT_NE(std::string::npos, (check.out + check.err).find(d.fault)) << check.out << check.err;
  }
}

TEST(Check, SoundDatabaseAndUnusableInputs) {
  Libraries libraries;
  ToolDb db;
  makeDbWithTables(db.url(), {"t"}, 2);
  RunResult ok = stvtool({"check", "-D", db.url()});
  EXPECT_EQ(0, ok.status) << ok.err;
  // The match includes the line end, so "Okay (0)" must be the complete first line.
  EXPECT_EQ(0u, ok.out.find("Overall test result: Okay (0)\n")) << ok.out;

  // A file that is no database cannot be opened: 2, not the 3 of faults found.
  testsupport::writeFile(db.file("garbage.db"), std::string(4096, 'x'));
  RunResult bad = stvtool({"check", "-D", "file://" + db.file("garbage.db")});
  EXPECT_EQ(2, bad.status) << bad.err;
  // The minus sign is part of the match: a database that cannot be opened is reported with a
  // negative code.
  EXPECT_EQ(0u, bad.out.find("Overall test result: Error (-")) << bad.out;

  // A URL whose scheme is unknown fails even earlier, when the database object is made, and ends
  // with the same status 2.
  RunResult rejected = stvtool({"check", "-D", "nosuch://x"});
  EXPECT_EQ(2, rejected.status);
  EXPECT_NE(std::string::npos, rejected.err.find("ERROR: Unable to instantiate db")) << rejected.err;
}

// One run for every exit status, and the README's table lists exactly these statuses.
TEST(ExitStatuses, AreThoseOfTheReadme) {
  ToolDb db;
  testsupport::writeFile(db.file("garbage.db"), std::string(4096, 'x'));
  const std::vector<Step> cases = {
      {{"createdb", "-D", "{url}", "-t", "records", "-c", "id:int,born:date"}, 0, ""},
      {{"nosuch"}, 1, std::nullopt, "Unknown command"},
      {{"check", "-D", "file://{dir}/garbage.db"}, 2, std::nullopt},
      {{"listColumns", "-D", "{url}", "-t", "nosuch"}, 2, "", "Error opening table"},
  };
  // These must run before the index is dropped, since the first case creates the table that is
  // damaged below.
  runSteps(db, cases);
  sqlite3 *conn = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(db.path().c_str(), &conn));
  // t1_c1 is the index of "born", the second column of the first table. Without it check finds a
  // fault, which gives the one status that the cases above do not produce.
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(conn, "DROP INDEX t1_c1", nullptr, nullptr, nullptr)) << sqlite3_errmsg(conn);
  sqlite3_close(conn);
  runSteps(db, {{{"check", "-D", "{url}"}, 3, std::nullopt}});
  // Starts with the 3 of the check just run, which is not among the cases. They add 0, 1, 2 and 2;
  // sorting gives 0, 1, 2, 2, 3 and unique leaves 0, 1, 2, 3. The sort has to come first, because
  // unique removes only neighbouring duplicates.
  std::vector<int> seen = {3};
  for (const Step &c : cases) seen.push_back(c.status);
  std::sort(seen.begin(), seen.end());
  seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
  // Equality works both ways: a status the README lists but no run produces fails the test, and so
  // does one that a run produces but the README lacks. A new exit status needs a case here and a
  // line there.
  EXPECT_EQ(testsupport::readmeExitStatuses("stvtool"), seen);
}

// The table is stored as "t" and found as "T". The unknown name in between shows that the lookup
// can fail, with status 2 and no output.
TEST(ListColumns, TableNameInAnyCaseAndUnknownTable) {
  ToolDb db;
  runSteps(db, {
                   {{"createdb", "-D", "{url}", "-t", "t", "-c", "a:char:3"}, 0, ""},
                   {{"listColumns", "-D", "{url}", "-t", "nosuch"}, 2, "", "Error opening table"},
                   {{"listColumns", "-D", "{url}", "-t", "T"}, 0, "  a (char, 3 bytes)\n"},
               });
}

}  // namespace
}  // namespace stvtooltest
