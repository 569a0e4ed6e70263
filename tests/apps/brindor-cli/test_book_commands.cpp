// Book commands: dbinit, check, toxml and fromxml, checked by their output and by the
// books they leave behind.
#include <sqlite3.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <utility>

#include <engine/lib/book/be_book_tabletypes.h>

#include "clirun.h"

namespace clitest {
namespace {

constexpr int kBankAccounts = BE_BOOK_TABLE_TYPE_BANKACCOUNT;
constexpr int kTransfers = BE_BOOK_TABLE_TYPE_BANKTRANSFER;

const std::string kTransferLine = "20240229 49.9 EUR 3 1 0 Power Supply Ltd";

// The book "book" of home made from the report book's dump, then damaged behind the library's
// back as damageBook says.
void damageReportBook(const CliHome &home, const std::string &table, const std::string &column, std::string sql) {
  runSteps(home, {{{"dbinit", "-D", "dir://{home}/book"}},
                  {{"fromxml", "-D", "dir://{home}/book", "-i", "{data}/report-book.xml"}}});
  damageBook(home.file("book/strovia.db"), table, column, std::move(sql));
}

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

// A path longer than the system takes is refused and leaves none of the folders that the
// attempt made.
TEST(DbInit, APathTooLongLeavesNoFolders) {
  CliHome home;
  std::string path = "{home}/made";
  for (int i = 0; i < 20; i++) path += "/" + std::string(250, 'd');
  runSteps(home, {{{"dbinit", "-D", "dir://" + path}, 4, {"ERROR: Could not create book ("}}});
  EXPECT_FALSE(std::filesystem::exists(home.file("made")));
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
       "1 record id is held by more than one object"},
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
                    {{"fromxml", "-D", "dir://{home}/book", "-i", "{data}/book.xml"}},
                    {{"toxml", "-D", "dir://{home}/book", "-o", "{home}/sound.xml"}}});
    damageBook(home.file("book/strovia.db"), "banktransfer", "bankAccountId",
               std::string("UPDATE {t} SET {c}=") + number);
    runSteps(home, {{{"check", "-D", "dir://{home}/book"},
                     5,
                     {},
                     {},
                     std::nullopt,
                     {"ERROR: ",
                      "table \"banktransfer\": 1 object holds a number in column \"bankAccountId\" that its "
                      "32-bit member cannot hold"}}});
    // A dump holding the number does not read back.
    std::string dump = testsupport::readFile(home.file("sound.xml"));
    const std::string column = "<column name=\"bankAccountId\">";
    const size_t at = dump.find(column, dump.find("<table name=\"banktransfer\">"));
    ASSERT_NE(std::string::npos, at);
    dump.replace(at + column.size(), dump.find('<', at + column.size()) - at - column.size(), number);
    testsupport::writeFile(home.file("dump.xml"), dump);
    runSteps(home, {{{"dbinit", "-D", "dir://{home}/copy"}},
                    {{"fromxml", "-D", "dir://{home}/copy", "-i", "{home}/dump.xml"}, 4, {"32-bit column"}}});
  }
}

// What the dump reader refuses, the writer does not write: toxml ends with 4, names the
// record, and an older dump at the path stays as it was.
TEST(DumpAndRestore, ValuesTheReaderRefusesAreNotDumped) {
  const struct {
    const char *name;
    const char *column;
    const char *sql;
    const char *refusal;
  } kValues[] = {
      {"NumberBeyond32Bits", "bankAccountId", "UPDATE {t} SET {c}=1099511627777",
       "Column [bankAccountId] of object 1 in table [banktransfer] holds 1099511627777, a number its 32-bit column "
       "cannot hold: no dump written"},
      {"TextLongerThan64MiB", "purpose", "UPDATE {t} SET {c}=printf('%.*c', 67108865, 'x')",
       "Column [purpose] of object 1 in table [banktransfer] holds a text of 67108865 bytes, longer than a dump can "
       "read back"},
  };
  for (const auto &v : kValues) {
    SCOPED_TRACE(v.name);
    CliHome home;
    runSteps(home, {{{"dbinit", "-D", "dir://{home}/book"}},
                    {{"fromxml", "-D", "dir://{home}/book", "-i", "{data}/book.xml"}}});
    damageBook(home.file("book/strovia.db"), "banktransfer", v.column, v.sql);
    testsupport::writeFile(home.file("dump.xml"), "older");
    runSteps(home, {{{"toxml", "-D", "dir://{home}/book", "-o", "{home}/dump.xml"}, 4, {v.refusal}}});
    EXPECT_EQ("older", testsupport::readFile(home.file("dump.xml")));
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
    <column name="smallestUnit">0.01</column>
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

// The project's own dumps restore into books that check sound: their dollar splits on euro
// accounts are bookings of their own currency, no fault, and nothing prints an error line.
TEST(Check, SplitsInAnotherCurrencyThanTheirAccountAreSound) {
  for (const char *dump : {"report-book.xml", "graph-book.xml"}) {
    SCOPED_TRACE(dump);
    CliHome home;
    runSteps(home, {{{"dbinit", "-D", "dir://{home}/book"}},
                    {{"fromxml", "-D", "dir://{home}/book", "-i", std::string("{data}/") + dump},
                     0,
                     {},
                     {"ERROR", "primary commodity"}},
                    {{"check", "-D", "dir://{home}/book"},
                     0,
                     {},
                     {"ERROR", "primary commodity"},
                     std::nullopt,
                     {"OK: ", "References and sums: ok\n", "Account balances: ok\n"}}});
  }
}

// Records that refer to missing ones, unbalanced transactions and id counters behind their
// tables, each made by SQL on a sound book: the check names table and id and ends with 5.
TEST(Check, BrokenReferencesSumsAndCountersAreFound) {
  const struct {
    const char *name;
    const char *table;
    const char *column;
    const char *sql;
    std::vector<std::string> faults;
  } kDamages[] = {
      {"TransactionGone",
       "transaction",
       "id",
       "DELETE FROM {t} WHERE {c}=3",
       {"table \"split\", id 5: its transaction 3 does not exist",
        "table \"split\", id 6: its transaction 3 does not exist"}},
      {"AccountDeletedSplitsAndBalanceKept",
       "account",
       "id",
       "DELETE FROM {t} WHERE {c}=6",
       {"table \"split\", id 5: its account 6 does not exist", "table \"accountbalance\", id ",
        ": its account 6 does not exist"}},
      {"UnbalancedTransaction",
       "split",
       "amount",
       "UPDATE {t} SET {c}='61' WHERE oid=3",
       {"table \"transaction\", id 2: its splits in EUR sum to 0.50, not 0"}},
      {"UnbalancedInOneCurrency",
       "split",
       "amount",
       "UPDATE {t} SET {c}='98' WHERE oid=9",
       {"table \"transaction\", id 5: its splits in USD sum to -1.00, not 0"}},
      {"ParentMissing",
       "account",
       "parentId",
       "UPDATE {t} SET {c}=42 WHERE oid=5",
       {"table \"account\", id 5: its parent account 42 does not exist"}},
      {"CurrencyMissing",
       "account",
       "primaryCommodityId",
       "UPDATE {t} SET {c}=7 WHERE oid=8",
       {"table \"account\", id 8: its currency (commodity 7) does not exist"}},
      {"CounterBehind",
       "idcounter",
       "lastid",
       "UPDATE {t} SET {c}=3 WHERE oid=5",
       {"table \"idcounter\", id 5: the counter of table \"split\" stands at 3, below its highest id 10 (the next "
        "id would collide)"}},
      {"CounterMissing",
       "idcounter",
       "id",
       "DELETE FROM {t} WHERE {c}=4",
       {"table \"idcounter\", id 4: the counter of table \"transaction\" stands at 0, below its highest id 5"}},
      // A smallest unit is an amount not above 1, never the number of cents: 100 would round
      // every tax sum away.
      {"SmallestUnitADenominator",
       "commodity",
       "smallestUnit",
       "UPDATE {t} SET {c}='100' WHERE oid=1",
       {"table \"commodity\", id 1: currency \"EUR\" has the smallest unit 100; it must be a positive amount not "
        "above 1"}},
      {"SmallestUnitNegative",
       "commodity",
       "smallestUnit",
       "UPDATE {t} SET {c}='-0.01' WHERE oid=2",
       {"table \"commodity\", id 2: currency \"USD\" has the smallest unit -0.01"}},
      // As in the currency editor, 0 or none is no smallest unit either.
      {"SmallestUnitZero",
       "commodity",
       "smallestUnit",
       "UPDATE {t} SET {c}='0' WHERE oid=2",
       {"table \"commodity\", id 2: currency \"USD\" has the smallest unit 0; it must be a positive amount"}},
      {"SmallestUnitNone",
       "commodity",
       "smallestUnit",
       "UPDATE {t} SET {c}=NULL WHERE oid=2",
       {"table \"commodity\", id 2: currency \"USD\" has no smallest unit; it must be a positive amount"}},
      {"AccountItsOwnParent",
       "account",
       "parentId",
       "UPDATE {t} SET {c}=7 WHERE oid=7",
       {"table \"account\", id 7: its parents come back to it (7, 7)"}},
      {"AccountsEachOthersParent",
       "account",
       "parentId",
       "UPDATE {t} SET {c}=4 WHERE oid=3",
       {"table \"account\", id 3: its parents come back to it (3, 4, 3)",
        "table \"account\", id 4: its parents come back to it (4, 3, 4)"}},
      {"SplitWithoutTransaction",
       "split",
       "transactionId",
       "UPDATE {t} SET {c}=0 WHERE oid=5",
       {"table \"split\", id 5: it belongs to no transaction (transaction id 0)"}},
      {"SplitWithoutId",
       "split",
       "id",
       "UPDATE {t} SET {c}=NULL WHERE oid=2",
       {"table \"split\": 1 record has no id (NULL or 0; first: object 2)"}},
      {"TwoSplitsOfOneId",
       "split",
       "id",
       "UPDATE {t} SET {c}=1 WHERE oid=2",
       {"table \"split\", id 1: held by 2 records (objects 1 and 2 ...)"}},
      // Each id held twice named once, with how many hold it and the two lowest of them.
      {"SplitIdsHeldByMany",
       "split",
       "id",
       "UPDATE {t} SET {c}=(oid % 3) + 1",
       {"table \"split\", id 1: held by 3 records (objects 3 and 6 ...)",
        "table \"split\", id 2: held by 4 records (objects 1 and 4 ...)",
        "table \"split\", id 3: held by 3 records (objects 2 and 5 ...)", "Record ids: 3 faults"}},
  };
  for (const auto &d : kDamages) {
    SCOPED_TRACE(d.name);
    CliHome home;
    damageReportBook(home, d.table, d.column, d.sql);
    std::vector<std::string> outHas = d.faults;
    outHas.push_back("ERROR: ");
    runSteps(home, {{{"check", "-D", "dir://{home}/book"}, 5, {}, {}, std::nullopt, outHas}});
  }
}

// A book of an older layout, without a table a later release added (made by SQL on a sound
// one): check reads the missing table as empty, logs nothing at error level and finds the
// book sound.
TEST(Check, ABookWithoutATableOfALaterReleaseIsSound) {
  CliHome home;
  damageReportBook(home, "sharegroup", "id",
                   "DELETE FROM stv_columns WHERE 't'||tab='{t}'; DELETE FROM stv_tables WHERE 't'||id='{t}'; "
                   "DROP TABLE {t}; DROP TABLE {j}");
  runSteps(home, {{{"check", "-D", "dir://{home}/book"},
                   0,
                   {},
                   {"Unable to open table"},
                   std::nullopt,
                   {"OK: ", "NOTE: table \"sharegroup\" is not in the book yet: it reads as empty",
                    "The book has the layout of an older release"}},
                  {{"toxml", "-D", "dir://{home}/book", "-o", "{home}/dump.xml"},
                   0,
                   {"NOTE: table \"sharegroup\" is not in the book yet", "layout of an older release"}}});
}

// A dump whose records do not hold together is refused, naming the first fault, and the
// book stays empty.
TEST(DumpAndRestore, UnsoundDumpsAreRefused) {
  const struct {
    const char *name;
    const char *from;
    const char *to;
    const char *fault;
  } kDumps[] = {
      {"DanglingTransaction", "<column name=\"transactionId\">3</column>", "<column name=\"transactionId\">33</column>",
       "table \"split\", id 5: its transaction 33 does not exist"},
      {"Unbalanced", "<column name=\"amount\">60.5</column>", "<column name=\"amount\">61</column>",
       "table \"transaction\", id 2: its splits in EUR sum to 0.50, not 0"},
      {"ParentMissing", "<column name=\"parentId\">4</column>", "<column name=\"parentId\">44</column>",
       "table \"account\", id 5: its parent account 44 does not exist"},
      {"SmallestUnitADenominator", "<column name=\"smallestUnit\">0.01</column>",
       "<column name=\"smallestUnit\">100</column>",
       "table \"commodity\", id 1: currency \"EUR\" has the smallest unit 100; it must be a positive amount not "
       "above 1 (0.01 for cents)"},
      {"SmallestUnitZero", "<column name=\"smallestUnit\">0.01</column>", "<column name=\"smallestUnit\">0</column>",
       "table \"commodity\", id 1: currency \"EUR\" has the smallest unit 0; it must be a positive amount not above 1"},
      {"SmallestUnitNone", "<column name=\"smallestUnit\">0.01</column>", "",
       "table \"commodity\", id 1: currency \"EUR\" has no smallest unit; it must be a positive amount not above 1"},
      {"AccountItsOwnParent", "<column name=\"id\">3</column>\n    <column name=\"parentId\">0</column>",
       "<column name=\"id\">3</column>\n    <column name=\"parentId\">3</column>",
       "table \"account\", id 3: its parents come back to it (3, 3)"},
      {"AccountsEachOthersParent", "<column name=\"id\">3</column>\n    <column name=\"parentId\">0</column>",
       "<column name=\"id\">3</column>\n    <column name=\"parentId\">4</column>",
       "table \"account\", id 3: its parents come back to it (3, 4, 3)"},
      // Both splits of transaction 1 without it: no sum is off, only their owner is gone.
      {"SplitsWithoutTransaction", "<column name=\"transactionId\">1</column>",
       "<column name=\"transactionId\">0</column>",
       "table \"split\", id 1: it belongs to no transaction (transaction id 0)"},
      // Two splits of one transaction under one id: no sum is off, the records only clash.
      {"TwoSplitsShareAnId", "<column name=\"id\">2</column>\n    <column name=\"memo\"></column>",
       "<column name=\"id\">1</column>\n    <column name=\"memo\"></column>",
       "table \"split\", id 1: held by 2 records (objects 1 and 2 ...)"},
      {"SplitWithoutId", "<column name=\"id\">2</column>\n    <column name=\"memo\"></column>",
       "<column name=\"memo\"></column>", "table \"split\": 1 record has no id (NULL or 0; first: object 2)"},
  };
  const std::string sound = testsupport::readFile(testsupport::dataPath("brindor-cli/report-book.xml"));
  for (const auto &d : kDumps) {
    SCOPED_TRACE(d.name);
    CliHome home;
    std::string dump = sound;
    size_t at = dump.find(d.from);
    ASSERT_NE(std::string::npos, at);
    for (; at != std::string::npos; at = dump.find(d.from, at)) dump.replace(at, std::string(d.from).size(), d.to);
    testsupport::writeFile(home.file("dump.xml"), dump);
    runSteps(home, {{{"dbinit", "-D", "dir://{home}/book"}},
                    {{"fromxml", "-D", "dir://{home}/book", "-i", "{home}/dump.xml"},
                     4,
                     {std::string("nothing of it is restored: ") + d.fault, "Error importing data ("}},
                    {{"check", "-D", "dir://{home}/book"}, 0, {}, {}, std::nullopt, {"OK: "}}});
    EXPECT_EQ(0, objectCount(home.bookUrl("book"), BE_BOOK_TABLE_TYPE_SPLIT));
    EXPECT_EQ(0, objectCount(home.bookUrl("book"), BE_BOOK_TABLE_TYPE_ACCOUNT));
  }
}

// toxml of a book that check finds faults in still writes the dump (a copy is always
// made), names the first fault and ends with check's status; fromxml refuses that dump in
// words. A sound book's dump ends with 0 and restores.
TEST(DumpAndRestore, ADumpOfADamagedBookIsWrittenAndSaysSo) {
  const struct {
    const char *name;
    const char *table;
    const char *column;
    const char *sql;
    const char *fault;  // the first that fromxml names; nullptr: the book is sound
  } kBooks[] = {
      {"Sound", "split", "amount", "SELECT 1", nullptr},
      {"Unbalanced", "split", "amount", "UPDATE {t} SET {c}='61' WHERE oid=3",
       "table \"transaction\", id 2: its splits in EUR sum to 0.50, not 0"},
      {"SplitsTransactionGone", "transaction", "id", "DELETE FROM {t} WHERE {c}=3",
       "table \"split\", id 5: its transaction 3 does not exist"},
      {"SplitsAccountGone", "account", "id", "DELETE FROM {t} WHERE {c}=6",
       "table \"split\", id 5: its account 6 does not exist"},
  };
  for (const auto &b : kBooks) {
    SCOPED_TRACE(b.name);
    CliHome home;
    damageReportBook(home, b.table, b.column, b.sql);
    if (!b.fault) {
      runSteps(home, {{{"toxml", "-D", "dir://{home}/book", "-o", "{home}/dump.xml"}},
                      {{"dbinit", "-D", "dir://{home}/again"}},
                      {{"fromxml", "-D", "dir://{home}/again", "-i", "{home}/dump.xml"}}});
      continue;
    }
    runSteps(home, {{{"toxml", "-D", "dir://{home}/book", "-o", "{home}/dump.xml"},
                     5,
                     {"was written, but the book has faults", "The first: "}},
                    {{"dbinit", "-D", "dir://{home}/again"}},
                    {{"fromxml", "-D", "dir://{home}/again", "-i", "{home}/dump.xml"},
                     4,
                     {std::string("nothing of it is restored: ") + b.fault}}});
    EXPECT_NE(std::string::npos, testsupport::readFile(home.file("dump.xml")).find("<column name=\"id\">"));
  }
}

// The text of the first fault a check report on standard output names ("  ERROR: ..." up to its
// line's end); empty when it names none.
std::string firstFaultOf(const std::string &checkOutput) {
  const std::string mark = "  ERROR: ";
  const size_t at = checkOutput.find(mark);
  if (at == std::string::npos) return "";
  const size_t start = at + mark.size();
  return checkOutput.substr(start, checkOutput.find('\n', start) - start);
}

// What the dump's writer checks as it writes (the records' ids) is found as check finds it:
// toxml names check's first fault, writes the dump and ends with check's status.
TEST(DumpAndRestore, ADumpNamesTheFirstFaultCheckNames) {
  const struct {
    const char *name;
    const char *table;
    const char *column;
    const char *sql;
    const char *fault;  // a piece of the first fault check names
  } kDamages[] = {
      {"SplitWithoutId", "split", "id", "UPDATE {t} SET {c}=0 WHERE oid=5",
       "table \"split\": 1 record has no id (NULL or 0; first: object 5)"},
      {"AccountsWithoutId", "account", "id", "UPDATE {t} SET {c}=NULL WHERE oid IN (2, 3)",
       "table \"account\": 2 records have no id (NULL or 0; first: object 2)"},
      {"SplitIdTwice", "split", "id", "UPDATE {t} SET {c}=4 WHERE oid=5",
       "1 record id is held by more than one object"},
      {"SplitIdsHeldByMany", "split", "id", "UPDATE {t} SET {c}=(oid % 3) + 1",
       "3 record ids are held by more than one object"},
      // What the splits walked as the dump passes them find: a balance, a reference, sums.
      {"SplitAmountChanged", "split", "amount", "UPDATE {t} SET {c}='61' WHERE oid=3", "stored balance"},
      {"SplitsTransactionGone", "transaction", "id", "DELETE FROM {t} WHERE {c}=3",
       "table \"split\", id 5: its transaction 3 does not exist"},
      {"SplitMovedToAnotherTransaction", "split", "transactionId", "UPDATE {t} SET {c}=2 WHERE oid=1",
       "table \"transaction\", id 1: its splits in EUR sum to"},
  };
  for (const auto &d : kDamages) {
    SCOPED_TRACE(d.name);
    CliHome home;
    damageReportBook(home, d.table, d.column, d.sql);
    const RunResult checked = cli({"check", "-D", home.bookUrl("book")});
    EXPECT_EQ(5, checked.status);
    const std::string first = firstFaultOf(checked.out);
    EXPECT_NE(std::string::npos, first.find(d.fault)) << checked.out;
    runSteps(home, {{{"toxml", "-D", "dir://{home}/book", "-o", "{home}/dump.xml"},
                     5,
                     {"was written, but the book has faults", "The first: " + first + "\n"}}});
    EXPECT_NE(std::string::npos, testsupport::readFile(home.file("dump.xml")).find("</brindor>"));
  }
}

// A fault that only an index shows (its entries no longer those of its table's rows, every
// record sound) is named by check and by toxml, which still writes the dump and ends with 5.
TEST(DumpAndRestore, ADumpOfABookWithADamagedIndexSaysSo) {
  CliHome home;
  damageReportBook(home, "split", "accountId",
                   "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql='CREATE INDEX {t}_{c} ON {t}(c0)' "
                   "WHERE name='{t}_{c}'");
  const std::string fault = "entries that differ from the rows they index";
  runSteps(home, {{{"check", "-D", "dir://{home}/book"}, 5, {}, {}, std::nullopt, {"faults found", fault}},
                  {{"toxml", "-D", "dir://{home}/book", "-o", "{home}/dump.xml"},
                   5,
                   {"was written, but the book has faults", "The first: SQLite: index ", fault}}});
  EXPECT_NE(std::string::npos, testsupport::readFile(home.file("dump.xml")).find("<column name=\"accountId\">"));
}

// Counts the stored objects of a table behind the library's back.
int storedRows(const std::string &databaseFile, const std::string &table) {
  sqlite3 *conn = nullptr;
  EXPECT_EQ(SQLITE_OK, sqlite3_open(databaseFile.c_str(), &conn));
  const std::string sql = "SELECT count(*) FROM " + table;
  sqlite3_stmt *stmt = nullptr;
  int rows = -1;
  if (sqlite3_prepare_v2(conn, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
    rows = sqlite3_column_int(stmt, 0);
  sqlite3_finalize(stmt);
  sqlite3_close(conn);
  return rows;
}

// Damaged books and books of a newer release, made by SQL on a sound one: a command that
// writes refuses to open them, in words, and the stored splits stay; the check names the
// damage.
TEST(DamagedBooks, AreNotOpenedForWriting) {
  const struct {
    const char *name;
    const char *sql;
    const char *openRefusal;
    int checkStatus;
    const char *checkFinds;
  } kDamages[] = {
      {"SplitCatalogueRowLost", "DELETE FROM stv_tables WHERE 't'||id='{t}'",
       "its stored tables and their catalogue disagree", 5, "holds data of a table the catalogue lacks"},
      {"SplitTableDropped", "DROP TABLE {t}",
       "table \"split\" (id 5) is in the catalogue, but its stored data is missing", 5,
       "table \"split\" (id 5) is in the catalogue, but its stored data is missing"},
      {"NewerFormat", "UPDATE stv_meta SET value='2' WHERE key='format'",
       "was made by a newer release of the program (format 2); this release reads format 1", 4, nullptr},
      {"NewerFields",
       "INSERT INTO stv_columns(tab, pos, name, type, size, mutable) SELECT tab, 7, 'later', 1, 8, 1 FROM "
       "stv_columns WHERE 't'||tab='{t}' AND pos=0; ALTER TABLE {t} ADD COLUMN c7 INTEGER; ALTER TABLE {j} ADD "
       "COLUMN c7 INTEGER",
       "The book was made by a newer release of the program: table \"split\" stores 8 fields, this release knows 7", 4,
       nullptr},
  };
  for (const auto &d : kDamages) {
    SCOPED_TRACE(d.name);
    CliHome home;
    damageReportBook(home, "split", "id", d.sql);
    const std::string file = home.file("book/strovia.db");
    runSteps(home, {{{"fromxml", "-D", "dir://{home}/book", "-i", "{data}/report-book.xml"},
                     4,
                     {d.openRefusal, "Error opening book ("},
                     {"does not exist, creating"}}});
    EXPECT_EQ(std::string(d.name) == "SplitTableDropped" ? -1 : 10, storedRows(file, "t5"));
    if (d.checkFinds)
      runSteps(home, {{{"check", "-D", "dir://{home}/book"}, d.checkStatus, {}, {}, std::nullopt, {d.checkFinds}}});
    else
      runSteps(home, {{{"check", "-D", "dir://{home}/book"}, d.checkStatus, {"Error opening book ("}}});
  }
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
