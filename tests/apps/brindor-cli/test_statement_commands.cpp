// Statement commands: a statement file imported through the "default" profile into a book
// restored from a dump, then reconciled, listed and exported.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include <engine/lib/book/be_book_tabletypes.h>

#include "clirun.h"

namespace clitest {
namespace {

constexpr int kStatements = BE_BOOK_TABLE_TYPE_BANKSTATEMENT;
constexpr int kStatementCommandsTransfers = BE_BOOK_TABLE_TYPE_BANKTRANSFER;
constexpr int kBookedBalances = BE_BOOK_TABLE_TYPE_BOOKEDBALANCE;

const std::string kHeader = "localCountry;localBankCode;localAccountNumber;";

// A book holding the bank account of the statement file and a sent transfer.
class StatementCommands : public testing::Test {
protected:
  void SetUp() override {
    runSteps(home_, {
                        {{"dbinit", "-D", "dir://{home}/book"}},
                        {{"fromxml", "-D", "dir://{home}/book", "-i", "{data}/book.xml"}},
                    });
  }
  std::string book() const { return home_.bookUrl("book"); }
  // Runs the tool on the book: "{book}" among the arguments stands for "-D" and its URL.
  RunResult onBook(const std::string &command, std::vector<std::string> options = {}) {
    std::vector<std::string> args{command, "-D", book()};
    args.insert(args.end(), options.begin(), options.end());
    return cli(expand(home_, args));
  }

  CliHome home_;
};

// A profile another user could change (planted while the banking folder was open to others)
// is refused in words naming it, so its name is no profile the command knows, and nothing is
// imported.
TEST_F(StatementCommands, AProfileOthersMayWriteIsRefused) {
  const std::string folder = home_.bankingFolder() + "/profiles/csv";
  std::filesystem::create_directories(folder);
  const std::string planted = folder + "/planted.conf";
  testsupport::writeFile(planted, "profile {\n name = \"planted\"\n columns = \"date\", \"value\"\n}\n");
  ASSERT_EQ(0, chmod(planted.c_str(), 0666));
  RunResult r = onBook("dbimport", {"--profile", "planted", "-f", "{data}/statements.csv"});
  EXPECT_EQ(1, r.status) << r.err;
  EXPECT_NE(std::string::npos, r.err.find("The file [" + planted + "] may be changed by other users")) << r.err;
  EXPECT_NE(std::string::npos, r.err.find("Unknown profile \"planted\"")) << r.err;
  EXPECT_EQ(std::string::npos, r.err.find("none known")) << r.err;
  EXPECT_TRUE(statementLines(book(), kStatements).empty());
}

TEST_F(StatementCommands, ImportReconcileListAndExport) {
  const std::vector<std::string> imported = {
      "20240301 -49.9 EUR 0 1 0 Power Supply Ltd",
      "20240302 2500 EUR 0 1 0 Employer Inc",
  };
  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round == 0 ? "first import" : "same file again");
    RunResult r = onBook("dbimport", {"-f", "{data}/statements.csv"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(std::string::npos, r.err.find("WARNING")) << r.err;
    EXPECT_EQ(imported, statementLines(book(), kStatements));
    EXPECT_EQ(1, objectCount(book(), kBookedBalances));
  }

  RunResult recon = onBook("dbrecon");
  EXPECT_EQ(0, recon.status) << recon.err;
  // The statement of the transfer now names it; the transfer is reconciled (6).
  EXPECT_EQ("20240301 -49.9 EUR 0 1 1 Power Supply Ltd", statementLines(book(), kStatements).at(0));
  EXPECT_EQ(std::vector<std::string>{"20240229 49.9 EUR 6 1 0 Power Supply Ltd"},
            statementLines(book(), kStatementCommandsTransfers));

  RunResult list = onBook("dblisttrans");
  EXPECT_EQ(0, list.status) << list.err;
  EXPECT_EQ(0u, list.out.find(kHeader)) << list.out;
  EXPECT_NE(std::string::npos, list.out.find(";2024-03-01;2024-03-01;-49.9;EUR;")) << list.out;
  EXPECT_NE(std::string::npos, list.out.find("Employer Inc")) << list.out;

  RunResult exported = onBook("exportStm", {"-o", "{home}/statements.csv"});
  EXPECT_EQ(0, exported.status) << exported.err;
  EXPECT_EQ(list.out, testsupport::readFile(home_.file("statements.csv")));

  RunResult transfers = onBook("dblisttransfers", {"-q", "$status==6"});
  EXPECT_EQ(0, transfers.status) << transfers.err;
  EXPECT_NE(std::string::npos, transfers.out.find("Power Supply Ltd")) << transfers.out;
  EXPECT_EQ(std::string::npos, transfers.out.find("Employer Inc")) << transfers.out;
}

// The same file again while another program is importing into the book: its statements are
// not called imported (that program may still take them out again) and the status says so;
// once the other program is done, the file is in the book as before.
TEST_F(StatementCommands, AFileInTheBookWhileAnotherProgramImportsIsNotCalledImported) {
  ASSERT_EQ(0, onBook("dbimport", {"-f", "{data}/statements.csv"}).status);
  const std::vector<std::string> stored = statementLines(book(), kStatements);
  whileAnotherProgramImports(book(), [&] {
    RunResult r = onBook("dbimport", {"-f", "{data}/statements.csv"});
    EXPECT_EQ(7, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("another program is importing into this book")) << r.err;
  });
  EXPECT_EQ(stored, statementLines(book(), kStatements));
  RunResult again = onBook("dbimport", {"-f", "{data}/statements.csv"});
  EXPECT_EQ(0, again.status) << again.err;
  EXPECT_EQ(std::string::npos, again.err.find("WARNING")) << again.err;
}

// The same file with another closing balance while another program imports: its statements
// are in the book already, but the import writes the balance, so it is no import of nothing.
TEST_F(StatementCommands, AFileWhoseBalanceIsStoredWhileAnotherProgramImportsIsCalledImported) {
  ASSERT_EQ(0, onBook("dbimport", {"-f", "{data}/statements.csv"}).status);
  const std::vector<std::string> stored = statementLines(book(), kStatements);
  std::string file = testsupport::readFile(testsupport::dataPath("brindor-cli/statements.csv"));
  const size_t balance = file.rfind("3450.10");
  ASSERT_NE(std::string::npos, balance);
  file.replace(balance, 7, "3460.10");
  testsupport::writeFile(home_.file("newbalance.csv"), file);
  whileAnotherProgramImports(book(), [&] {
    RunResult r = onBook("dbimport", {"-f", "{home}/newbalance.csv"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(std::string::npos, r.err.find("Nothing was imported")) << r.err;
  });
  EXPECT_EQ(stored, statementLines(book(), kStatements));
  const std::vector<std::string> balances = balanceLines(book(), kBookedBalances);
  ASSERT_EQ(1u, balances.size());
  EXPECT_NE(std::string::npos, balances[0].find(" 3460.1 EUR")) << balances[0];
}

// An account that no bank account of the book matches is named on standard error. A file
// whose statements all belong to such accounts stores nothing and ends with a status of its
// own, naming the options that choose an account of the book.
TEST_F(StatementCommands, ImportForAnotherAccountSaysSo) {
  RunResult r = onBook("dbimport", {"--infile={data}/statements.csv", "--bank", "99999999"});
  EXPECT_EQ(6, r.status) << r.err;
  EXPECT_NE(std::string::npos,
            r.err.find("WARNING: No bank account of the book matches the account with bank code \"99999999\", "
                       "account number \"532013000\""))
      << r.err;
  EXPECT_NE(std::string::npos, r.err.find("-b/--bank and -a/--account")) << r.err;
  // Beside it, what the book's own bank accounts hold.
  EXPECT_NE(std::string::npos, r.err.find("The book's own bank accounts:\n  \"")) << r.err;
  EXPECT_NE(std::string::npos, r.err.find("bank code \"37040044\"")) << r.err;
  EXPECT_TRUE(statementLines(book(), kStatements).empty());
}

// A file longer than the parts it is stored in is stored whole, its balance the one after its
// last booking; a fault on its last line stores nothing of it, though its first parts were read
// long before.
TEST_F(StatementCommands, ALongFileIsStoredWholeOrNotAtAll) {
  const std::string head = testsupport::readFile(testsupport::dataPath("brindor-cli/statements.csv"));
  std::string file = head.substr(0, head.find('\n') + 1);
  constexpr int kRows = 9000;
  for (int i = 0; i < kRows; i++) {
    const int day = 1 + i / 300;
    file += "de;37040044;532013000;DE89370400440532013000;;;2024-03-" + std::string(day < 10 ? "0" : "") +
            std::to_string(day) + ";;-" + std::to_string(i + 1) + ";EUR;;;;;;Shop;;;Goods;;;;;;;;;;;" +
            std::to_string(50000000 - (i + 1) * (i + 2) / 2) + "\n";
  }
  testsupport::writeFile(home_.file("cut.csv"), file + "de;37040044;532013000;;;;2024-03-31;;x;EUR\n");
  RunResult cut = onBook("dbimport", {"-f", "{home}/cut.csv"});
  EXPECT_EQ(4, cut.status) << cut.err;
  EXPECT_NE(std::string::npos, cut.err.find("line " + std::to_string(kRows + 2))) << cut.err;
  EXPECT_EQ(0, objectCount(book(), kStatements));
  EXPECT_EQ(0, objectCount(book(), kBookedBalances));

  testsupport::writeFile(home_.file("long.csv"), file);
  RunResult r = onBook("dbimport", {"-f", "{home}/long.csv"});
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ(kRows, objectCount(book(), kStatements));
  EXPECT_EQ(1, objectCount(book(), kBookedBalances));
  RunResult again = onBook("dbimport", {"-f", "{home}/long.csv"});
  EXPECT_EQ(0, again.status) << again.err;
  EXPECT_EQ(kRows, objectCount(book(), kStatements));
}

// Statements of known accounts are stored when those of unknown ones are left out: status 0
// with the warning.
TEST_F(StatementCommands, ImportOfKnownAndUnknownAccountsStoresTheKnownOnes) {
  std::string file = testsupport::readFile(testsupport::dataPath("brindor-cli/statements.csv"));
  const std::string known = "de;37040044;532013000;DE89370400440532013000;";
  const size_t second = file.rfind(known);
  ASSERT_NE(std::string::npos, second);
  file.replace(second, known.size(), "de;99999999;1234567;;");
  testsupport::writeFile(home_.file("mixed.csv"), file);
  RunResult r = onBook("dbimport", {"-f", "{home}/mixed.csv"});
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_NE(std::string::npos, r.err.find("WARNING: No bank account of the book matches")) << r.err;
  EXPECT_EQ(std::string::npos, r.err.find("ERROR")) << r.err;
  // The engine names the left-out account in a warning, never at error level.
  EXPECT_NE(std::string::npos, r.err.find("account number [1234567]")) << r.err;
  expectNoErrorLine(r);
  EXPECT_EQ(std::vector<std::string>{"20240301 -49.9 EUR 0 1 0 Power Supply Ltd"}, statementLines(book(), kStatements));
}

// A book on storage the user cannot write (file and folder read-only) is still listed and
// exported; a command that would change it says that the database is read-only.
TEST_F(StatementCommands, ReadOnlyBookIsListedNotChanged) {
  if (geteuid() == 0)
    GTEST_SKIP() << "the superuser writes read-only files";
  const std::string folder = home_.file("book");
  ASSERT_EQ(0, chmod((folder + "/strovia.db").c_str(), 0400));
  ASSERT_EQ(0, chmod(folder.c_str(), 0500));
  for (const char *command : {"dblisttrans", "dblisttransfers", "exportStm"}) {
    SCOPED_TRACE(command);
    RunResult r = onBook(command);
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(0u, r.out.find(kHeader)) << r.out;
  }
  EXPECT_NE(std::string::npos, onBook("dblisttransfers").out.find("Power Supply Ltd"));
  RunResult import = onBook("dbimport", {"-f", "{data}/statements.csv"});
  EXPECT_EQ(4, import.status);
  EXPECT_NE(std::string::npos, import.err.find("is read-only")) << import.err;
  chmod(folder.c_str(), 0700);
  EXPECT_TRUE(statementLines(book(), kStatements).empty());
}

struct FailureCase {
  const char *name;
  std::vector<std::string> args;
  int status;
  std::vector<std::string> errHas;
};

class StatementFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(StatementFailures, StatusAndMessage) {
  const FailureCase &c = GetParam();
  CliHome home;
  runSteps(home, {
                     {{"dbinit", "-D", "dir://{home}/book"}},
                     {c.args, c.status, c.errHas, {}, std::nullopt},
                 });
  EXPECT_TRUE(statementLines(home.bookUrl("book"), kStatements).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatementFailures,
    testing::Values(
        FailureCase{"MissingFile",
                    {"dbimport", "-D", "dir://{home}/book", "-f", "{home}/nosuch.csv"},
                    4,
                    {"Error importing file (-51)"}},
        // Names the banking layer does not know are the command line's error, said with the known ones.
        FailureCase{"UnknownImporter",
                    {"dbimport", "-D", "dir://{home}/book", "-f", "{data}/statements.csv", "--importer", "nosuch"},
                    1,
                    {"ERROR: Unknown importer \"nosuch\" for --importer (csv, swift or camt)"}},
        FailureCase{"UnknownProfile",
                    {"dbimport", "-D", "dir://{home}/book", "-f", "{data}/statements.csv", "--profile", "nosuch"},
                    1,
                    {"ERROR: Unknown profile \"nosuch\" of importer \"csv\" for --profile (", "default"}},
        FailureCase{"UnknownProfileOfStatementImporter",
                    {"dbimport", "-D", "dir://{home}/book", "-f", "{data}/statements.csv", "--importer", "SWIFT",
                     "--profile", "onvista"},
                    1,
                    {"ERROR: Unknown profile \"onvista\" of importer \"SWIFT\" for --profile (default or latin1)"}},
        FailureCase{"ImportIntoMissingBook",
                    {"dbimport", "-D", "dir://{home}/nosuch", "-f", "{data}/statements.csv"},
                    4,
                    {"Error opening book ("}},
        // The engine's code is the process status: -101 gives 155.
        // The query is the user's: one that does not compile is a command-line error.
        FailureCase{"QueryThatDoesNotParse",
                    {"dblisttrans", "-D", "dir://{home}/book", "-q", "$date =="},
                    1,
                    {"ERROR: Invalid query \"$date ==\" (-101)"}},
        FailureCase{"QueryOfAnUnknownField",
                    {"dblisttrans", "-D", "dir://{home}/book", "-q", "$nosuch==1"},
                    1,
                    {"ERROR: Invalid query"}},
        FailureCase{"UnknownExporter",
                    {"exportStm", "-D", "dir://{home}/book", "--exporter", "nosuch"},
                    4,
                    {"Error exporting data (-68)"}},
        FailureCase{"ReconcileMissingBook", {"dbrecon", "-D", "dir://{home}/nosuch"}, 4, {"Error opening book ("}}),
    [](const testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace clitest

namespace clitest {
namespace {

// dbimport without -f reads standard input, but on a terminal it says that it needs -f
// instead of waiting for input that never comes.
TEST(DbImportInput, TerminalIsNoInput) {
  CliHome home;
  RunResult r = cliOnTerminal({"dbimport", "-D", home.bookUrl("book")});
  EXPECT_EQ(1, r.status) << r.err;
  EXPECT_NE(std::string::npos, r.err.find("-f/--infile")) << r.err;
}

}  // namespace
}  // namespace clitest

namespace clitest {
namespace {

// Statement files from banks: MT940 through importer "swift", camt.053 through "camt".
TEST_F(StatementCommands, ImportsMt940AndCamtFiles) {
  RunResult swift = onBook("dbimport", {"--importer", "swift", "-f", "{data}/../zentavo/statements.mt940"});
  EXPECT_EQ(0, swift.status) << swift.err;
  // The file's second account is not in the book.
  EXPECT_NE(std::string::npos, swift.err.find("IBAN \"DE02120300000000202051\"")) << swift.err;
  EXPECT_EQ(statementLines(book(), kStatements),
            (std::vector<std::string>{"20241230 -49.9 EUR 0 1 0 Power Supply Ltd", "20241231 2500 EUR 0 1 0 Payroll Dept Employer Inc",
                                      "20241231 12.5 EUR 0 1 0 -", "20250103 -100 EUR 0 1 0 -"}));

  RunResult camt = onBook("dbimport", {"--importer", "camt", "-f", "{data}/../zentavo/statement.camt053.xml"});
  EXPECT_EQ(0, camt.status) << camt.err;
  EXPECT_EQ(8u, statementLines(book(), kStatements).size());

  // A shipped bank profile: the export names the own account by IBAN, bank code and account
  // number in every row.
  RunResult bank = onBook("dbimport", {"--profile", "commerzbank", "-f", "{data}/../zentavo/banks/commerzbank.csv"});
  EXPECT_EQ(0, bank.status) << bank.err;
  EXPECT_EQ(10u, statementLines(book(), kStatements).size());

  RunResult broken = onBook("dbimport", {"--importer", "camt", "-f", "{data}/../zentavo/statements.mt940"});
  EXPECT_EQ(4, broken.status);
  EXPECT_NE(std::string::npos, broken.err.find("Error importing file (-101)")) << broken.err;
  EXPECT_EQ(10u, statementLines(book(), kStatements).size());
}

}  // namespace
}  // namespace clitest

namespace clitest {
namespace {

std::vector<std::string> sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

size_t occurrences(const std::string &text, const std::string &part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
  return n;
}

// A statement file cut inside a statement stores nothing and ends with status 4; the whole
// file imported later stores every booking with its other party and purpose.
TEST_F(StatementCommands, ACutStatementFileStoresNothing) {
  const std::string whole = testsupport::readFile(testsupport::dataPath("zentavo/statements.mt940"));
  testsupport::writeFile(home_.file("cut.sta"), whole.substr(0, 400));
  RunResult cut = onBook("dbimport", {"--importer", "swift", "-f", "{home}/cut.sta"});
  EXPECT_EQ(4, cut.status) << cut.err;
  EXPECT_NE(std::string::npos, cut.err.find("line 10: statement ends without its closing balance")) << cut.err;
  EXPECT_TRUE(statementLines(book(), kStatements).empty());
  EXPECT_TRUE(balanceLines(book(), kBookedBalances).empty());

  RunResult r = onBook("dbimport", {"--importer", "swift", "-f", "{data}/../zentavo/statements.mt940"});
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ(statementLines(book(), kStatements),
            (std::vector<std::string>{"20241230 -49.9 EUR 0 1 0 Power Supply Ltd", "20241231 2500 EUR 0 1 0 Payroll Dept Employer Inc",
                                      "20241231 12.5 EUR 0 1 0 -", "20250103 -100 EUR 0 1 0 -"}));
  EXPECT_NE(std::string::npos, onBook("dblisttrans").out.find("Salary December")) << "purpose of the cut booking";
}

// An amount in cents as MT940 writes it ("12,34").
std::string mt940Amount(long cents) {
  const std::string rest = std::to_string(cents % 100);
  return std::to_string(cents / 100) + "," + (rest.size() < 2 ? "0" : "") + rest;
}

// MT940 statements of the book's account, each of perStatement alike bookings of -1.00 on one
// day between its balances; cut: the last statement ends after its last booking.
std::string alikeMt940(int statements, int perStatement, bool cut) {
  std::string file;
  long cents = 10000000;
  for (int s = 0; s < statements; s++) {
    file += ":20:STARTUMS\r\n:25:37040044/532013000\r\n:28C:" + std::to_string(s + 1) + "/1\r\n:60F:C240303EUR" +
            mt940Amount(cents) + "\r\n";
    for (int i = 0; i < perStatement; i++) file += ":61:2403040304D1,00NMSCNONREF\r\n:86:Shop\r\n";
    cents -= 100L * perStatement;
    if (!cut || s + 1 < statements) file += ":62F:C240304EUR" + mt940Amount(cents) + "\r\n-\r\n";
  }
  return file;
}

// A camt.053 statement of the book's account of count alike bookings of -1.00 on one day; the
// last one's amount as given.
std::string alikeCamt(int count, const std::string &lastAmount) {
  std::string file =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\">"
      "<BkToCstmrStmt><Stmt><Acct><Id><IBAN>DE89370400440532013000</IBAN></Id><Ccy>EUR</Ccy></Acct>"
      "<Bal><Tp><CdOrPrtry><Cd>CLBD</Cd></CdOrPrtry></Tp><Amt Ccy=\"EUR\">100.00</Amt><CdtDbtInd>CRDT</CdtDbtInd>"
      "<Dt><Dt>2024-03-04</Dt></Dt></Bal>\n";
  for (int i = 0; i < count; i++)
    file += "<Ntry><Amt Ccy=\"EUR\">" + (i + 1 < count ? std::string("1.00") : lastAmount) +
            "</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts>BOOK</Sts><BookgDt><Dt>2024-03-04</Dt></BookgDt></Ntry>\n";
  return file + "</Stmt></BkToCstmrStmt></Document>\n";
}

// MT940 and camt files longer than the parts they are stored in: every one of their alike
// bookings is stored (none is the duplicate of another of the file, whichever part it is in),
// with one balance; the same file again adds nothing; a fault at the file's end stores nothing,
// though its first parts were read long before.
class LongStatementFiles : public StatementCommands, public testing::WithParamInterface<std::string> {};

TEST_P(LongStatementFiles, AreStoredWholeOrNotAtAll) {
  constexpr int kStatementsInFile = 3, kPerStatement = 1800, kBookings = kStatementsInFile * kPerStatement;
  const bool swift = GetParam() == "swift";
  const std::string faultyFile = swift ? alikeMt940(kStatementsInFile, kPerStatement, true) : alikeCamt(kBookings, "1.0x");
  testsupport::writeFile(home_.file("faulty"), faultyFile);
  RunResult faulty = onBook("dbimport", {"--importer", GetParam(), "-f", "{home}/faulty"});
  EXPECT_EQ(4, faulty.status) << faulty.err;
  EXPECT_NE(std::string::npos,
            faulty.err.find(swift ? "statement ends without its closing balance" : "invalid amount"))
      << faulty.err;
  EXPECT_EQ(0, objectCount(book(), kStatements));
  EXPECT_EQ(0, objectCount(book(), kBookedBalances));

  testsupport::writeFile(home_.file("whole"),
                         swift ? alikeMt940(kStatementsInFile, kPerStatement, false) : alikeCamt(kBookings, "1.00"));
  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round);
    RunResult r = onBook("dbimport", {"--importer", GetParam(), "-f", "{home}/whole"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(kBookings, objectCount(book(), kStatements));
    EXPECT_EQ(1, objectCount(book(), kBookedBalances));
  }
}

INSTANTIATE_TEST_SUITE_P(Importers, LongStatementFiles, testing::Values("swift", "camt"));

// A file of another currency for the account (an older file in CHF) stores its bookings, but
// its balance never replaces the account's balance in EUR; the import says so.
TEST_F(StatementCommands, ABalanceInAnotherCurrencyDoesNotReplaceTheAccounts) {
  ASSERT_EQ(0, onBook("dbimport", {"-f", "{data}/statements.csv"}).status);
  const std::vector<std::string> balance = balanceLines(book(), kBookedBalances);
  ASSERT_EQ(1u, balance.size());
  EXPECT_NE(std::string::npos, balance[0].find(" EUR 1")) << balance[0];
  testsupport::writeFile(home_.file("chf.sta"), ":20:X\n:25:37040044/532013000\n:60F:C240401CHF400,00\n"
                                                ":61:2404010401C87,50NTRFNONREF\n:86:Refund\n:62F:C240401CHF487,50\n-\n");
  RunResult r = onBook("dbimport", {"--importer", "swift", "-f", "{home}/chf.sta"});
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_NE(std::string::npos, r.err.find("in CHF is not stored: the bank account's currency is EUR")) << r.err;
  EXPECT_EQ(balance, balanceLines(book(), kBookedBalances));
  EXPECT_EQ(3u, statementLines(book(), kStatements).size());
}

// With -b/-a the bookings of a file of another account go to the named account of the book,
// under its bank code, account number and IBAN; the same file again adds nothing, a file that
// overlaps adds only its new booking.
TEST_F(StatementCommands, TheAccountNamedByOptionsTakesTheBookings) {
  const std::vector<std::string> giro = {"-b", "37040044", "-a", "532013000", "--profile", "ing", "-f"};
  auto importAs = [&](const std::string &file) {
    std::vector<std::string> args = giro;
    args.push_back(file);
    return onBook("dbimport", args);
  };
  const std::vector<std::string> bookings = {"20240314 -100 EUR 0 1 0 B\xc3\xa4" "ckerei M\xc3\xbcller",
                                             "20240315 -278.11 EUR 0 1 0 Stadtwerke Musterstadt",
                                             "20240315 225.05 EUR 0 1 0 Arbeitgeber GmbH"};
  for (const char *file : {"ing-short-head.csv", "ing.csv", "ing-long-head.csv"}) {
    SCOPED_TRACE(file);
    RunResult r = importAs(std::string("{data}/../zentavo/banks/") + file);
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(bookings, sorted(statementLines(book(), kStatements)));
    EXPECT_EQ(std::vector<std::string>{"20240315 14846.94 EUR 1"}, balanceLines(book(), kBookedBalances));
  }
  RunResult list = onBook("dblisttrans");
  EXPECT_EQ(3u, occurrences(list.out, ";37040044;532013000;DE89370400440532013000;")) << list.out;
  EXPECT_EQ(std::string::npos, list.out.find("DE02120300000000202051")) << list.out;

  std::string newer = testsupport::readFile(testsupport::dataPath("zentavo/banks/ing.csv"));
  const size_t firstRow = newer.find("15.03.2024;15.03.2024;Stadtwerke");
  ASSERT_NE(std::string::npos, firstRow);
  newer.insert(firstRow, "16.03.2024;16.03.2024;Kiosk am Markt;Lastschrift;Zeitung;14.841,94;EUR;-5,00;EUR\r\n");
  testsupport::writeFile(home_.file("newer.csv"), newer);
  RunResult r = importAs("{home}/newer.csv");
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ(4u, statementLines(book(), kStatements).size());
  EXPECT_EQ(std::vector<std::string>{"20240316 14841.94 EUR 1"}, balanceLines(book(), kBookedBalances));
}

// A file with statements of two accounts, put into one account of the book with -b/-a: each
// statement's booking is stored, though both are alike (one is never the other's duplicate);
// the statements end without a line "-", as many banks write them. The same file again adds
// nothing.
TEST_F(StatementCommands, TwoAccountsOfAFileIntoOneAccountKeepEveryBooking) {
  testsupport::writeFile(home_.file("two.sta"),
                         ":20:STARTUMS\r\n:25:37040044/532013000\r\n:28C:1/1\r\n:60F:C070903EUR500,00\r\n"
                         ":61:0709040904D150,00NMSCNONREF\r\n:86:Miete\r\n:62F:C070904EUR350,00\r\n"
                         ":20:STARTUMS\r\n:25:37040044/999888777\r\n:28C:1/1\r\n:60F:C070903EUR500,00\r\n"
                         ":61:0709040904D150,00NMSCNONREF\r\n:86:Miete\r\n:62F:C070904EUR350,00\r\n");
  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round);
    RunResult r = onBook("dbimport", {"--importer", "swift", "-b", "37040044", "-a", "532013000", "-f",
                                      "{home}/two.sta"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ((std::vector<std::string>{"20070904 -150 EUR 0 1 0 -", "20070904 -150 EUR 0 1 0 -"}),
              statementLines(book(), kStatements));
  }
}

// A Sparkasse export of an older account holds its account number where the IBAN stands: it
// matches the book's account of that number and is stored as no IBAN.
TEST_F(StatementCommands, AnAccountNumberInTheIbanColumnMatchesTheAccountNumber) {
  std::string file = testsupport::readFile(testsupport::dataPath("zentavo/banks/sparkasse.csv"));
  for (size_t at; (at = file.find("\"DE02120300000000202051\"")) != std::string::npos;)
    file.replace(at, 24, "\"532013000\"");
  testsupport::writeFile(home_.file("old.csv"), file);
  RunResult r = onBook("dbimport", {"--profile", "sparkasse", "-f", "{home}/old.csv"});
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ(sorted(statementLines(book(), kStatements)),
            (std::vector<std::string>{"20240314 1225.05 EUR 0 1 0 Arbeitgeber GmbH",
                                      "20240315 -278.11 EUR 0 1 0 Stadtwerke Musterstadt"}));
  RunResult list = onBook("dblisttrans");
  EXPECT_EQ(2u, occurrences(list.out, "\n;;532013000;;")) << list.out;
}

}  // namespace
}  // namespace clitest
