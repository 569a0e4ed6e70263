// The peak memory of `brindor-cli dbimport` on statement files of growing length (a CSV file in
// the "default" profile, one bank account, forty bookings a day with the balance after each),
// beside SQLite's own shell reading the same file into a table with ".import", each a whole
// process as a user runs it: the kernel's high-water mark of its resident memory, and its
// processor seconds. Each file is imported into a new book, then once more (every booking a
// duplicate). Goal: at most 100 MB at every length, that is memory that does not grow with the
// file.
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

// A statement file of the given number of bookings, oldest first, in the columns of the
// "default" profile.
void writeStatementFile(const std::string &path, long lines) {
  std::ofstream out(path);
  out << "localCountry;localBankCode;localAccountNumber;localIban;localBic;localName;date;valutaDate;value;"
         "currency;remoteCountry;remoteBankCode;remoteAccountNumber;remoteIban;remoteBic;remoteName;"
         "ultimateDebtor;ultimateCreditor;purpose;transactionText;textKey;primanota;customerReference;"
         "bankReference;fiId;endToEndReference;category;groupId;status;bookedBalance\n";
  velk::DatePtr first(VELK_Date_fromGregorian(2000, 1, 1));
  long long balanceCents = 10000000;
  char line[512];
  for (long i = 0; i < lines; i++) {
    velk::DatePtr day(VELK_Date_AddDays(first.get(), int(i / kBookingsPerDay)));
    const long long cents = (i * 7919) % 100000 - 50000;
    balanceCents += cents;
    const char *sign = cents < 0 ? "-" : "", *balanceSign = balanceCents < 0 ? "-" : "";
    std::snprintf(line, sizeof(line),
                  "de;%s;%s;DE89370400440532013000;TESTDEFFXXX;Erika Muster;%04d-%02d-%02d;%04d-%02d-%02d;"
                  "%s%lld.%02lld;EUR;;;;GB82WEST12345698765432;;Party %ld Ltd;;;Invoice %ld;Direct debit;5;;;;"
                  "F%ld;;;;;%s%lld.%02lld\n",
                  kBankCode, kAccountNumber, VELK_Date_GetYear(day.get()), VELK_Date_GetMonth(day.get()),
                  VELK_Date_GetDay(day.get()), VELK_Date_GetYear(day.get()), VELK_Date_GetMonth(day.get()),
                  VELK_Date_GetDay(day.get()), sign, std::llabs(cents) / 100, std::llabs(cents) % 100, i % 997, i,
                  i, balanceSign, std::llabs(balanceCents) / 100, std::llabs(balanceCents) % 100);
    out << line;
  }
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

void printRow(const char *what, long lines, const Measured &m, bool goal) {
  const double mb = double(m.peakKb) / 1024.0;
  std::printf("%-34s %9ld lines %8.1f MB peak %6.2f kB/line %8.2f s%s%s\n", what, lines, mb,
              double(m.peakKb) / double(lines), m.seconds, goal ? " " : "",
              goal ? bench::goalText("at most 100 MB", mb <= kGoalMb).c_str() : "");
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
    const std::string file = folder + "/statements.csv", book = folder + "/book";
    std::filesystem::create_directories(folder);
    writeStatementFile(file, lines);
    makeBook(book);
    std::printf("file of %ld lines: %.1f MB\n", lines, double(std::filesystem::file_size(file)) / 1e6);
    const std::vector<std::string> import = {cli, "dbimport", "-D", "dir://" + book, "-f", file};
    // What the import says on standard error (its progress) is no figure.
    Measured first, again;
    bench::withoutStderr([&] { first = runProcess(import, nullptr); });
    printRow("brindor-cli dbimport, new book", lines, first, true);
    checkStored(book, lines);
    bench::withoutStderr([&] { again = runProcess(import, nullptr); });
    printRow("brindor-cli dbimport, again", lines, again, true);
    checkStored(book, lines);
    const Measured shell = runProcess({"sqlite3", "-batch", "-cmd", ".mode csv", "-cmd", ".separator ;",
                                       folder + "/raw.db", ".import " + file + " statements"},
                                      nullptr);
    printRow("sqlite3 .import", lines, shell, false);
    std::filesystem::remove_all(folder);
  }
  return 0;
}
