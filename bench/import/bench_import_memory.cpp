// The peak memory of `brindor-cli dbimport` on statement files of growing length (a CSV file in
// the "default" profile, one bank account, forty bookings a day with the balance after each; the
// same bookings as MT940 statements of a day each and as a camt.053 document of a statement a
// day), beside SQLite's own shell reading the CSV file into a table with ".import", each a whole
// process as a user runs it: the kernel's high-water mark of its resident memory, and its
// processor seconds. Each file is imported into a new book, then once more (every booking a
// duplicate). Goal: at most 100 MB at every length, that is memory that does not grow with the
// file. A camt document longer than the largest file the import reads (64 MiB) is written with
// as many of the bookings as fit.
//
// bench_import_memory [lines ...]      (default 30000 300000)
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_commodity.h>
#include <strovia/db.h>
#include <velkano/date.h>
#include <velkano/holders.h>

#include "bench_book_support.h"
#include "bench_pairs.h"
#include "bench_process.h"
#include "raw_sqlite.h"

namespace {

using bench::check;
using bench::Measured;
using bench::runProcess;

constexpr const char *kBankCode = "37040044";
constexpr const char *kAccountNumber = "532013000";
constexpr int kBookingsPerDay = 40;
constexpr double kGoalMb = 100;

// A new book with the statement file's bank account, closed again.
void makeBook(const std::string &folder) {
  be::BookPtr book(bench::createBook(folder));
  be::CommodityPtr eur(BE_Commodity_new());
  BE_Commodity_SetCode(eur.get(), "EUR");
  check(BE_Book_AddCommodity(book.get(), BE_BOOK_TABLE_TYPE_COMMODITY, eur.get(), 1), "commodity");
  be::BankAccountPtr account(BE_BankAccount_new());
  BE_BankAccount_SetBankCode(account.get(), kBankCode);
  BE_BankAccount_SetAccountNumber(account.get(), kAccountNumber);
  BE_BankAccount_SetAccountName(account.get(), "Current account");
  BE_BankAccount_SetCurrency(account.get(), "EUR");
  check(BE_Book_AddBankAccount(book.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, account.get(), 1), "bank account");
  check(BE_Book_Close(book.get(), 0), "close");
}

// One booking of the files: its day, amount and the balance after it, in cents.
struct Booking {
  int year, month, day;
  long long cents, balanceCents;
};

// The bookings of the files, forty a day from 2000-01-01 on, handed to write one by one.
template <typename Write>
void forEachBooking(long lines, Write write) {
  velk::DatePtr first(VELK_Date_fromGregorian(2000, 1, 1));
  long long balanceCents = 10000000;
  for (long i = 0; i < lines; i++) {
    velk::DatePtr day(VELK_Date_AddDays(first.get(), int(i / kBookingsPerDay)));
    const long long cents = (i * 7919) % 100000 - 50000;
    balanceCents += cents;
    write(i, Booking{VELK_Date_GetYear(day.get()), VELK_Date_GetMonth(day.get()), VELK_Date_GetDay(day.get()), cents,
                     balanceCents});
  }
}

// Cents as "[-]units<mark>cents".
std::string amountText(long long cents, char mark, bool withSign) {
  char text[32];
  std::snprintf(text, sizeof(text), "%s%lld%c%02lld", withSign && cents < 0 ? "-" : "", std::llabs(cents) / 100, mark,
                std::llabs(cents) % 100);
  return text;
}

// A statement file of the given number of bookings, oldest first, in the columns of the
// "default" profile.
void writeStatementFile(const std::string &path, long lines) {
  std::ofstream out(path);
  out << "localCountry;localBankCode;localAccountNumber;localIban;localBic;localName;date;valutaDate;value;"
         "currency;remoteCountry;remoteBankCode;remoteAccountNumber;remoteIban;remoteBic;remoteName;"
         "ultimateDebtor;ultimateCreditor;purpose;transactionText;textKey;primanota;customerReference;"
         "bankReference;fiId;endToEndReference;category;groupId;status;bookedBalance\n";
  char line[512];
  forEachBooking(lines, [&](long i, const Booking &b) {
    std::snprintf(line, sizeof(line),
                  "de;%s;%s;DE89370400440532013000;TESTDEFFXXX;Erika Muster;%04d-%02d-%02d;%04d-%02d-%02d;"
                  "%s;EUR;;;;GB82WEST12345698765432;;Party %ld Ltd;;;Invoice %ld;Direct debit;5;;;;"
                  "F%ld;;;;;%s\n",
                  kBankCode, kAccountNumber, b.year, b.month, b.day, b.year, b.month, b.day,
                  amountText(b.cents, '.', true).c_str(), i % 997, i, i, amountText(b.balanceCents, '.', true).c_str());
    out << line;
  });
}

// The same bookings as MT940 statements, one a day, each between its opening and closing balance.
void writeMt940File(const std::string &path, long lines) {
  std::ofstream out(path);
  char line[512];
  long long balance = 10000000;
  int statement = 0, openDay = -1;
  std::string closing;
  auto balanceField = [](const char *tag, const Booking &b, long long cents) {
    char text[64];
    std::snprintf(text, sizeof(text), ":%s:%c%02d%02d%02d" "EUR%s\r\n", tag, cents < 0 ? 'D' : 'C', b.year % 100,
                  b.month, b.day, amountText(cents, ',', false).c_str());
    return std::string(text);
  };
  forEachBooking(lines, [&](long i, const Booking &b) {
    if (b.day != openDay) {
      out << closing;
      std::snprintf(line, sizeof(line), ":20:STARTUMS\r\n:25:%s/%s\r\n:28C:%d/1\r\n", kBankCode, kAccountNumber,
                    ++statement);
      out << line << balanceField("60F", b, balance);
      openDay = b.day;
    }
    std::snprintf(line, sizeof(line),
                  ":61:%02d%02d%02d%02d%02d%c%sNDDTNONREF\r\n:86:105?00Direct debit?20Invoice %ld?31GB82WEST1234569"
                  "8765432?32Party %ld Ltd\r\n",
                  b.year % 100, b.month, b.day, b.month, b.day, b.cents < 0 ? 'D' : 'C',
                  amountText(b.cents, ',', false).c_str(), i, i % 997);
    out << line;
    balance = b.balanceCents;
    closing = balanceField("62F", b, balance) + "-\r\n";
  });
  out << closing;
}

// The same bookings as a camt.053 document of a statement a day, each with its closing balance.
void writeCamtFile(const std::string &path, long lines) {
  std::ofstream out(path);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\">"
         "<BkToCstmrStmt>\n";
  char line[1024];
  int openDay = -1;
  std::string closing;
  forEachBooking(lines, [&](long i, const Booking &b) {
    char day[16];
    std::snprintf(day, sizeof(day), "%04d-%02d-%02d", b.year, b.month, b.day);
    if (b.day != openDay) {
      out << closing;
      out << "<Stmt><Acct><Id><IBAN>DE89370400440532013000</IBAN></Id><Ccy>EUR</Ccy></Acct>\n";
      openDay = b.day;
    }
    std::snprintf(line, sizeof(line),
                  "<Ntry><Amt Ccy=\"EUR\">%s</Amt><CdtDbtInd>%s</CdtDbtInd><Sts>BOOK</Sts><BookgDt><Dt>%s</Dt>"
                  "</BookgDt><NtryDtls><TxDtls><RltdPties><Cdtr><Nm>Party %ld Ltd</Nm></Cdtr></RltdPties><RmtInf>"
                  "<Ustrd>Invoice %ld</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>\n",
                  amountText(b.cents, '.', false).c_str(), b.cents < 0 ? "DBIT" : "CRDT", day, i % 997, i);
    out << line;
    closing = "<Bal><Tp><CdOrPrtry><Cd>CLBD</Cd></CdOrPrtry></Tp><Amt Ccy=\"EUR\">" +
              amountText(b.balanceCents, '.', false) + "</Amt><CdtDbtInd>" +
              (b.balanceCents < 0 ? "DBIT" : "CRDT") + "</CdtDbtInd><Dt><Dt>" + day + "</Dt></Dt></Bal></Stmt>\n";
  });
  out << closing << "</BkToCstmrStmt></Document>\n";
}

// Ends the benchmark unless the book holds exactly the file's bookings: a measure of an import
// that stored too few or too many would mean nothing.
void checkStored(const std::string &book, long lines) {
  const long long stored = bench::raw::lastOid(book + "/" STV_DB_DIR_FILENAME, BE_BOOK_TABLE_TYPE_BANKSTATEMENT);
  if (stored != lines) {
    std::fprintf(stderr, "bench_import_memory: %lld statements stored of %ld\n", stored, lines);
    std::exit(1);
  }
}

void printRow(const std::string &what, long lines, const Measured &m, bool goal) {
  const double mb = double(m.peakKb) / 1024.0;
  std::printf("%-40s %9ld lines %8.1f MB peak %6.2f kB/line %8.2f s%s%s\n", what.c_str(), lines, mb,
              double(m.peakKb) / double(lines), m.seconds, goal ? " " : "",
              goal ? bench::goalText("at most 100 MB", mb <= kGoalMb).c_str() : "");
}

// The largest file the import reads.
constexpr double kLargestFileBytes = 64.0 * 1024 * 1024;

// Imports the file into a new book and once more, printing both rows.
void importTwice(const std::string &cli, const std::string &folder, const char *importer, const std::string &file,
                 long lines) {
  const std::string book = folder + "/book-" + importer;
  makeBook(book);
  std::printf("%s file of %ld bookings: %.1f MB\n", importer, lines, double(std::filesystem::file_size(file)) / 1e6);
  const std::vector<std::string> import = {cli, "dbimport", "-D", "dir://" + book, "--importer", importer, "-f", file};
  // What the import says on standard error (its progress) is no figure.
  Measured first, again;
  bench::withoutStderr([&] { first = runProcess(import, nullptr); });
  printRow(std::string("dbimport ") + importer + ", new book", lines, first, true);
  checkStored(book, lines);
  bench::withoutStderr([&] { again = runProcess(import, nullptr); });
  printRow(std::string("dbimport ") + importer + ", again", lines, again, true);
  checkStored(book, lines);
  std::filesystem::remove_all(book);
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<long> sizes;
  for (int i = 1; i < argc; i++) sizes.push_back(std::atol(argv[i]));
  if (sizes.empty()) sizes = {30000, 300000};
  const bench::EngineSession session("importmemory", bench::EngineSession::Folder::UserHome);
  const std::string &root = session.folder();
  setenv("ZENTAVO_HOME", (root + "/zentavo").c_str(), 1);
  const std::string self = std::filesystem::canonical("/proc/self/exe");
  const std::string cli = std::filesystem::path(self).parent_path() / "brindor-cli";
  for (long lines : sizes) {
    const std::string folder = root + "/" + std::to_string(lines);
    std::filesystem::create_directories(folder);
    const std::string csv = folder + "/statements.csv", mt940 = folder + "/statements.sta",
                      camt = folder + "/statements.xml";
    writeStatementFile(csv, lines);
    importTwice(cli, folder, "csv", csv, lines);
    const Measured shell = runProcess({"sqlite3", "-batch", "-cmd", ".mode csv", "-cmd", ".separator ;",
                                       folder + "/raw.db", ".import " + csv + " statements"},
                                      nullptr);
    printRow("sqlite3 .import of the csv file", lines, shell, false);
    writeMt940File(mt940, lines);
    importTwice(cli, folder, "swift", mt940, lines);
    long camtLines = lines;
    writeCamtFile(camt, camtLines);
    if (double size = double(std::filesystem::file_size(camt)); size > kLargestFileBytes) {
      camtLines = long(double(lines) * kLargestFileBytes / size * 0.98);
      writeCamtFile(camt, camtLines);
    }
    importTwice(cli, folder, "camt", camt, camtLines);
    std::filesystem::remove_all(folder);
  }
  return 0;
}
