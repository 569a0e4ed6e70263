// Book commands: dbinit, check, toxml and fromxml, checked by their output and by the
// books they leave behind.
#include <sqlite3.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <thread>

#include <engine/lib/book/be_book_tabletypes.h>

#include "clirun.h"

namespace clitest {
namespace {

constexpr int kBankAccounts = BE_BOOK_TABLE_TYPE_BANKACCOUNT;
constexpr int kTransfers = BE_BOOK_TABLE_TYPE_BANKTRANSFER;

const std::string kTransferLine = "20240229 49.9 EUR 3 1 0 Power Supply Ltd";

TEST(DbInit, CreatesABookThatChecksSound) {
  CliHome home;
  runSteps(home, {
                     {{"dbinit", "-D", "dir://{home}/book"}},
                     {{"check", "-D", "dir://{home}/book"},
                      0,
                      {},
                      {"ERROR"},
                      std::nullopt,
                      {"OK: Database \"", "Result: ok\n", "Account balances: ok\n"}},
                     // A second dbinit does not replace the book.
                     {{"dbinit", "-D", "dir://{home}/book"}, 4, {"ERROR: Could not create book ("}},
                 });
  EXPECT_EQ(0, objectCount(home.bookUrl("book"), kBankAccounts));
}

// Moving a book: toxml, dbinit of a second book, fromxml, and the second book's dump is
// the first one's.
TEST(DumpAndRestore, RoundTripGivesTheSameDump) {
  CliHome home;
  runSteps(home, {
                     {{"dbinit", "-D", "dir://{home}/first"}},
                     {{"fromxml", "-D", "dir://{home}/first", "-i", "{data}/book.xml"}},
                     {{"toxml", "-D", "dir://{home}/first", "-o", "{home}/first.xml"}},
                     {{"dbinit", "--dburl=dir://{home}/second"}},
                     {{"fromxml", "--dburl=dir://{home}/second", "--infile={home}/first.xml"}},
                     {{"toxml", "--dburl=dir://{home}/second", "--outfile={home}/second.xml"}},
                 });
  std::string first = testsupport::readFile(home.file("first.xml"));
  EXPECT_NE(std::string::npos, first.find("<column name=\"iban\">DE89370400440532013000</column>"));
  EXPECT_EQ(first, testsupport::readFile(home.file("second.xml")));
  EXPECT_EQ(std::vector<std::string>{kTransferLine}, statementLines(home.bookUrl("second"), kTransfers));
}

// A restore goes into a new book only; a book with records stays as it was.
TEST(DumpAndRestore, BookWithRecordsIsRefused) {
  CliHome home;
  runSteps(home, {
                     {{"dbinit", "-D", "dir://{home}/book"}},
                     {{"fromxml", "-D", "dir://{home}/book", "-i", "{data}/book.xml"}},
                     {{"fromxml", "-D", "dir://{home}/book", "-i", "{data}/book.xml"},
                      4,
                      {"ERROR: The book already holds data; fromxml reads a dump only into a new, empty book"}},
                 });
  EXPECT_EQ(1, objectCount(home.bookUrl("book"), kBankAccounts));
  EXPECT_EQ(std::vector<std::string>{kTransferLine}, statementLines(home.bookUrl("book"), kTransfers));
}

// A dump that breaks off is read inside one edit, which is discarded.
TEST(DumpAndRestore, DamagedDumpLeavesTheBookEmpty) {
  CliHome home;
  std::string dump = testsupport::readFile(testsupport::dataPath("brindor-cli/book.xml"));
  testsupport::writeFile(home.file("damaged.xml"), dump.substr(0, dump.find("<table name=\"banktransfer\">")));
  runSteps(home,
           {
               {{"dbinit", "-D", "dir://{home}/book"}},
               {{"fromxml", "-D", "dir://{home}/book", "-i", "{home}/damaged.xml"}, 4, {"Error importing data ("}},
               {{"fromxml", "-D", "dir://{home}/book", "-i", "{home}/nosuch.xml"}, 4, {"Error importing data ("}},
               {{"check", "-D", "dir://{home}/book"}, 0, {}, {}, std::nullopt, {"OK: "}},
           });
  EXPECT_EQ(0, objectCount(home.bookUrl("book"), kBankAccounts));
}

TEST(DumpAndRestore, MissingBookIsNoDump) {
  CliHome home;
  runSteps(home, {{{"toxml", "-D", "dir://{home}/nosuch", "-o", "{home}/out.xml"},
                   4,
                   {"ERROR: Unable to open book (", "Error opening book ("}}});
}

// An output file inside the book would overwrite it: refused, the book stays whole; an
// existing output file outside ends owner-only.
TEST(DumpAndRestore, OutputInsideTheBookIsRefused) {
  CliHome home;
  runSteps(home, {{{"dbinit", "-D", "dir://{home}/book"}},
                  {{"fromxml", "-D", "dir://{home}/book", "-i", "{data}/book.xml"}}});
  for (const char *out : {"{home}/book/strovia.db", "{home}/book/strovia.db-wal", "{home}/book/dump.xml",
                          "{home}/book/../book/strovia.db", "{home}/book"}) {
    SCOPED_TRACE(out);
    runSteps(home, {{{"toxml", "-D", "dir://{home}/book", "-o", out}, 4, {"lies inside the book"}},
                    {{"dblisttrans", "-D", "dir://{home}/book", "-o", out}, 4, {"lies inside the book"}}});
  }
  testsupport::writeFile(home.file("dump.xml"), "older");
  runSteps(home, {{{"check", "-D", "dir://{home}/book"}, 0, {}, {}, std::nullopt, {"OK: "}},
                  {{"toxml", "-D", "dir://{home}/book", "-o", "{home}/dump.xml"}}});
  EXPECT_EQ(1, objectCount(home.bookUrl("book"), kBankAccounts));
  EXPECT_NE(std::string::npos, testsupport::readFile(home.file("dump.xml")).find("<brindor>"));
}

// An output path that names a folder, a pipe or a write-protected file is refused by every
// writing command before anything is written: renaming a new file over it would replace the
// pipe (or a device such as /dev/null) with a plain file, or a dump its owner protected.
TEST(OutputFiles, TargetsThatCannotBeReplacedAreRefused) {
  CliHome home;
  makeBookAndUnreplaceableTargets(home);
  // Each writing command against one kind of target; every kind is refused by all of them
  // alike, through the one output file they share.
  struct Writer {
    std::vector<std::string> args;
    int status;
  };
  const std::vector<Writer> writers = {
      {{"toxml", "-D", "dir://{home}/book", "-o", "pipe"}, 4},
      {{"dblisttrans", "-D", "dir://{home}/book", "-o", "kept.xml"}, 4},
      {{"dbhtmlsplitreport", "-D", "dir://{home}/book", "-o", "folder"}, 4},
      {{"dbgraphreport", "-D", "dir://{home}/book", "-ea", "Expenses*", "-o", "kept.xml"}, 4},
  };
  for (const Writer &w : writers) {
    std::vector<std::string> args = w.args;
    const std::string target = home.file(args.back());
    args.back() = target;
    SCOPED_TRACE(args.front() + " " + target);
    runSteps(home, {{args, w.status, {"Cannot replace \"" + target + "\""}, {}, std::nullopt}});
  }
  struct stat st {};
  ASSERT_EQ(0, lstat(home.file("pipe").c_str(), &st));
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ("kept", testsupport::readFile(home.file("kept.xml")));
  EXPECT_EQ((std::vector<std::string>{"book", "folder", "kept.xml", "pipe", "zentavo"}),
            testsupport::listFolder(home.path()));
}

// Drops the index of the first table's id column behind the library's back.
void damageIndex(const std::string &databaseFile) {
  sqlite3 *conn = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(databaseFile.c_str(), &conn));
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(conn, "DROP INDEX t1_c0", nullptr, nullptr, nullptr)) << sqlite3_errmsg(conn);
  sqlite3_close(conn);
}

// A book with faults must not look sound to a script; faults found end with a status of
// their own.
TEST(Check, FaultyBookEndsWithFive) {
  CliHome home;
  runSteps(home, {{{"dbinit", "-D", "dir://{home}/book"}}});
  damageIndex(home.file("book/strovia.db"));
  runSteps(home, {{{"check", "-D", "dir://{home}/book"},
                   5,
                   {"Error on database check"},
                   {},
                   std::nullopt,
                   {"ERROR: Database \"", "faults found"}},
                  {{"check", "-D", "dir://{home}/nosuch"}, 4, {"Error opening book ("}}});
}

// Faults that only the stored objects and indexes show: each makes the check end with 5 and
// name it. Two objects with one record id (as two restores at once left), an index that a
// deferred build never made, a date or a value that no reader can read back.
TEST(Check, FaultsInTheStoredObjectsAreFound) {
  const struct {
    const char *name;
    const char *column;
    const char *sql;
    const char *fault;
  } kDamages[] = {
      {"SharedRecordId", "id",
       "CREATE TEMP TABLE x AS SELECT * FROM {t}; UPDATE x SET oid = oid + 1000; INSERT INTO {t} SELECT * FROM x;",
       "1 record ids are held by more than one object"},
      {"DateIndexMissing", "date", "DROP INDEX {t}_{c}", "index of column \"date\" missing"},
      {"UnreadableDate", "date", "UPDATE {t} SET {c}='no date'", "date in column \"date\" that cannot be read"},
      {"UnreadableValue", "value", "UPDATE {t} SET {c}='12,5x'", "value in column \"value\" that cannot be read"},
      // What a dump could not write: a text or a fraction in an integer column.
      {"TextInAnInteger", "bankAccountId", "UPDATE {t} SET {c}='two'",
       "integer in column \"bankAccountId\" that cannot be read"},
      {"FractionInAnInteger", "bankAccountId", "UPDATE {t} SET {c}=1.5",
       "integer in column \"bankAccountId\" that cannot be read"},
  };
  for (const auto &d : kDamages) {
    SCOPED_TRACE(d.name);
    CliHome home;
    runSteps(home, {{{"dbinit", "-D", "dir://{home}/book"}},
                    {{"fromxml", "-D", "dir://{home}/book", "-i", "{data}/book.xml"}},
                    {{"check", "-D", "dir://{home}/book"}, 0, {}, {}, std::nullopt, {"OK: "}}});
    damageBook(home.file("book/strovia.db"), "banktransfer", d.column, d.sql);
    runSteps(home, {{{"check", "-D", "dir://{home}/book"}, 5, {}, {}, std::nullopt, {"faults found", d.fault}}});
  }
}

// Every integer column of a book holds a 32-bit member: a number beyond its range (an id of
// 1099511627777, or -1 where no sign is kept) is a fault the check names, and the dump
// reader refuses it.
TEST(Check, NumbersBeyondTheirColumnsRangeAreFaults) {
  for (const char *number : {"1099511627777", "-1"}) {
    SCOPED_TRACE(number);
    CliHome home;
    runSteps(home, {{{"dbinit", "-D", "dir://{home}/book"}},
                    {{"fromxml", "-D", "dir://{home}/book", "-i", "{data}/book.xml"}}});
    damageBook(home.file("book/strovia.db"), "banktransfer", "bankAccountId",
               std::string("UPDATE {t} SET {c}=") + number);
    runSteps(home, {{{"check", "-D", "dir://{home}/book"},
                     5,
                     {},
                     {},
                     std::nullopt,
                     {"ERROR: ",
                      "table \"banktransfer\": 1 objects hold a number in column \"bankAccountId\" that its "
                      "32-bit member cannot hold"}},
                    {{"toxml", "-D", "dir://{home}/book", "-o", "{home}/dump.xml"}},
                    {{"dbinit", "-D", "dir://{home}/copy"}},
                    {{"fromxml", "-D", "dir://{home}/copy", "-i", "{home}/dump.xml"}, 4, {"32-bit column"}}});
  }
}

// A dump of one transaction between two accounts whose stored balances are given: Giro's
// agrees with its split, Food's does not.
const char *const kBalancesDump = R"(<?xml version="1.0" encoding="utf-8"?>
<brindor>
<table name="commodity">
  <object id="1">
    <column name="id">1</column>
    <column name="code">EUR</column>
  </object>
</table>
<table name="account">
  <object id="1">
    <column name="id">1</column>
    <column name="name">Giro</column>
    <column name="primaryCommodityId">1</column>
  </object>
  <object id="2">
    <column name="id">2</column>
    <column name="name">Food</column>
    <column name="primaryCommodityId">1</column>
  </object>
</table>
<table name="transaction">
  <object id="1">
    <column name="id">1</column>
  </object>
</table>
<table name="split">
  <object id="1">
    <column name="id">1</column>
    <column name="transactionId">1</column>
    <column name="accountId">1</column>
    <column name="amount">-189.13</column>
    <column name="commodityId">1</column>
  </object>
  <object id="2">
    <column name="id">2</column>
    <column name="transactionId">1</column>
    <column name="accountId">2</column>
    <column name="amount">189.13</column>
    <column name="commodityId">1</column>
  </object>
</table>
<table name="accountbalance">
  <object id="1">
    <column name="id">1</column>
    <column name="accountId">1</column>
    <column name="value">-189.13</column>
    <column name="commodityId">1</column>
  </object>
  <object id="2">
    <column name="id">2</column>
    <column name="accountId">2</column>
    <column name="value">0</column>
    <column name="commodityId">1</column>
  </object>
</table>
</brindor>
)";

// Every stored account balance must be the sum of the account's splits: one that is not
// is a fault the check names, with both amounts.
TEST(Check, BalancesThatDifferFromTheirSplitsAreFaults) {
  CliHome home;
  testsupport::writeFile(home.file("balances.xml"), kBalancesDump);
  runSteps(home, {{{"dbinit", "-D", "dir://{home}/book"}},
                  {{"fromxml", "-D", "dir://{home}/book", "-i", "{home}/balances.xml"}},
                  {{"check", "-D", "dir://{home}/book"},
                   5,
                   {},
                   {},
                   std::nullopt,
                   {"ERROR: ", "account 2 \"Food\": stored balance 0.00 EUR, its splits sum to 189.13 EUR",
                    "Account balances: 1 differ from their splits"}}});
  RunResult r = cli({"check", "-D", home.bookUrl("book")});
  EXPECT_EQ(std::string::npos, r.out.find("account 1 ")) << r.out;
}

// Two restores started at the same time into one new book: one restores the dump, the
// other finds the book holding data (or waits past its limit) and stores nothing.
TEST(DumpAndRestore, TwoRestoresAtOnceStoreTheDumpOnce) {
  CliHome home;
  runSteps(home, {{{"dbinit", "-D", "dir://{home}/book"}}});
  const std::vector<std::string> args = expand(home, {"fromxml", "-D", "dir://{home}/book", "-i", "{data}/book.xml"});
  RunResult first, second;
  std::thread other([&] { second = cli(args); });
  first = cli(args);
  other.join();
  EXPECT_EQ(4, first.status + second.status) << first.err << second.err;
  EXPECT_EQ(1, objectCount(home.bookUrl("book"), kBankAccounts));
  EXPECT_EQ(1, objectCount(home.bookUrl("book"), kTransfers));
  runSteps(home, {{{"check", "-D", "dir://{home}/book"}, 0, {}, {}, std::nullopt, {"OK: "}}});
}

}  // namespace
}  // namespace clitest
