// Imports a banking context of 10,000 statements spread over a year into a book that already
// holds 100,000 statements of that year, books them as transactions, and imports the same
// context again (all duplicates). Prints statements per second of each step and the cost of
// the repeated import as a ratio to the first. Both imports stand beside their floor, SQLite
// doing the same import on a copy of the same database file: the stored statements of the
// imported dates and bank account read once through the date index, and each row the engine's import stored
// (held in memory) inserted unless a stored one has its date, account, amount, remote name
// and purpose, in one transaction. Each is taken in pairs in turn (import, floor, …), every
// first import into a fresh copy of the filled book, until the ratio settles; it prints the
// medians and the ratio's median and range. Goal: both imports at most 1.5 times their floor.
// Every time is processor seconds of the process (the import and its floor run on one thread):
// what the work costs, also on a busy machine.
//
// bench_import [new statements] [stored statements]
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <engine/be_engine.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/statements/be_stm_book.h>
#include <engine/lib/statements/be_stm_import.h>
#include <strovia/db.h>
#include <strovia/holders.h>
#include <strovia/strovia.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <zentavo/holders.h>
#include <zentavo/imexporter.h>
#include <zentavo/transaction.h>
#include <zentavo/value.h>

#include "bench_book_support.h"
#include "bench_pairs.h"
#include "raw_sqlite.h"

namespace {

constexpr const char *kBankCode = "10020030";
constexpr const char *kOwnNumber = "1234567";
constexpr const char *kOtherNumber = "7654321";

using bench::check;
using bench::openBook;
using bench::createBook;
using bench::processorSecondsOf;

uint32_t addBankAccount(BE_BOOK *book, const char *number) {
  be::BankAccountPtr ba(BE_BankAccount_new());
  BE_BankAccount_SetBankCode(ba.get(), kBankCode);
  BE_BankAccount_SetAccountNumber(ba.get(), number);
  BE_BankAccount_SetAccountName(ba.get(), number);
  BE_BankAccount_SetCurrency(ba.get(), "EUR");
  check(BE_Book_AddBankAccount(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba.get(), 1), "bank account");
  return BE_BankAccount_GetId(ba.get());
}

void addMasterData(BE_BOOK *book, uint32_t &ownAccount, uint32_t &otherAccount) {
  be::CommodityPtr eur(BE_Commodity_new());
  BE_Commodity_SetCode(eur.get(), "EUR");
  check(BE_Book_AddCommodity(book, BE_BOOK_TABLE_TYPE_COMMODITY, eur.get(), 1), "commodity");
  ownAccount = addBankAccount(book, kOwnNumber);
  otherAccount = addBankAccount(book, kOtherNumber);
}

// Day i of 2025 (0-based, wrapping over the year).
VELK_DATE *dayOfYear(int i) {
  velk::DatePtr first(VELK_Date_fromGregorian(2025, 1, 1));
  return VELK_Date_AddDays(first.get(), i % 365);
}

// The stored statements over the same days, alternately of the imported account and of
// another one, so that every day's duplicate check has stored bookings to compare with.
void fillBook(BE_BOOK *book, uint32_t ownAccount, uint32_t otherAccount, int count) {
  check(BE_Book_BeginEdit(book, 0), "begin");
  for (int i = 0; i < count; i++) {
    be::StatementPtr st(BE_Statement_new());
    velk::DatePtr d(dayOfYear(i));
    stv::ValuePtr v(STV_Value_fromDouble(-(i % 500) - 1));
    BE_Statement_SetDate(st.get(), d.get());
    BE_Statement_SetValue(st.get(), v.get());
    BE_Statement_SetCurrency(st.get(), "EUR");
    BE_Statement_SetRemoteName(st.get(), "Stored party");
    BE_Statement_SetPurpose(st.get(), "Stored booking");
    BE_Statement_SetBankAccountId(st.get(), i % 2 ? otherAccount : ownAccount);
    check(BE_Book_AddStatement(book, BE_BOOK_TABLE_TYPE_BANKSTATEMENT, st.get(), 0), "add statement");
  }
  check(BE_Book_EndEdit(book, 0), "end");
}

ZV_IMEXPORTER_CONTEXT *makeContext(int count) {
  ZV_IMEXPORTER_CONTEXT *ctx = ZV_ImExporterContext_new();
  ZV_IMEXPORTER_ACCOUNTINFO *info =
      ZV_ImExporterContext_GetOrAddAccountInfo(ctx, 0, nullptr, kBankCode, kOwnNumber, 0);
  for (int i = 0; i < count; i++) {
    ZV_TRANSACTION *t = ZV_Transaction_new();
    ZV_Transaction_SetType(t, ZV_Transaction_TypeStatement);
    velk::DatePtr d(dayOfYear(i));
    ZV_Transaction_SetDate(t, d.get());
    char amount[32];
    std::snprintf(amount, sizeof(amount), "-%d.%02d", 1 + i % 300, i % 100);
    zv::ValuePtr v(ZV_Value_fromString(amount));
    ZV_Value_SetCurrency(v.get(), "EUR");
    ZV_Transaction_SetValue(t, v.get());
    char name[32];
    std::snprintf(name, sizeof(name), "Party %d", i % 200);
    ZV_Transaction_SetRemoteName(t, name);
    ZV_Transaction_SetPurpose(t, "Invoice payment");
    ZV_ImExporterAccountInfo_AddTransaction(info, t);
  }
  return ctx;
}

void printRow(const char *what, int statements, double seconds) {
  std::printf("%-48s %8.3f s %10.0f statements/s\n", what, seconds, statements / seconds);
}

// Both imports: at most this many times SQLite doing the same.
constexpr double kGoalRatio = 1.5;

void printPairRow(const char *what, int statements, const bench::Pairs &p) {
  std::printf("%-48s %8.3f s %10.0f statements/s; SQLite %.3f s; import / SQLite: %s %s\n", what, p.medianWork(),
              statements / p.medianWork(), p.medianFloor(), p.ratioText().c_str(), p.ratioGoal(kGoalRatio).c_str());
}

std::string bookFile(const std::string &folder) { return folder + "/" STV_DB_DIR_FILENAME; }

// A fresh copy of the filled book's folder (closed, so its file holds every row).
void copyFolder(const std::string &from, const std::string &to) {
  std::filesystem::remove_all(to);
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

// What makes a statement a duplicate, the date first: its index finds the stored statements.
const std::initializer_list<const char *> kStatementKeys = {"date", "bankAccountId", "value", "remoteName", "purpose"};

}  // namespace

int main(int argc, char **argv) {
  const int newCount = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int storedCount = argc > 2 ? std::atoi(argv[2]) : 100000;
  const bench::EngineSession session("import", bench::EngineSession::Folder::EngineRoot);
  const std::string &root = session.folder();

  const std::string filled = root + "/filled";
  uint32_t ownAccount = 0, otherAccount = 0;
  {
    be::BookPtr book(createBook(filled));
    addMasterData(book.get(), ownAccount, otherAccount);
    const double fill = processorSecondsOf([&] { fillBook(book.get(), ownAccount, otherAccount, storedCount); });
    std::printf("book filled with %d statements in %.2f processor s\n", storedCount, fill);
    BE_Book_Close(book.get(), 0);
  }
  const long long storedOids = bench::raw::lastOid(bookFile(filled), BE_BOOK_TABLE_TYPE_BANKSTATEMENT);

  // First imports, each into a fresh copy of the filled book; the last one stays open.
  const std::string work = root + "/book", raw = root + "/raw";
  zv::ContextPtr ctx(makeContext(newCount));
  be::BookPtr book;
  be::StatementListPtr added;
  bench::raw::RowSet *imported = nullptr;
  const bench::Pairs first = bench::measurePairs(
      [&] {
        if (book) BE_Book_Close(book.get(), 0);
        book.reset();
        copyFolder(filled, work);
        book = openBook(work);
        check(BE_StatementImport_ContextAssignAccountIds(book.get(), ctx.get()), "assign");
        added.reset(BE_Statement_List_new());
        return processorSecondsOf(
            [&] { check(BE_StatementImport_ImportContext(book.get(), ctx.get(), added.get(), 0), "import"); });
      },
      [&] {
        if (imported == nullptr)
          imported = bench::raw::readRowsFrom(bookFile(work), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, storedOids + 1);
        copyFolder(filled, raw);
        return processorSecondsOf([&] {
          bench::raw::importRows(*imported, bookFile(raw), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, kStatementKeys,
                                 "bankAccountId");
        });
      });
  printPairRow("first import", newCount, first);
  const double firstImport = first.medianWork();

  be::TransactionListPtr transactions(BE_Transaction_List_new());
  const double create = processorSecondsOf([&] {
    check(BE_Statement2Transaction_CreateTransactions(book.get(), added.get(), transactions.get()), "create");
  });
  printRow("transactions made", newCount, create);
  std::printf("transactions made: %u\n", BE_Transaction_List_GetCount(transactions.get()));
  const double store = processorSecondsOf(
      [&] { check(BE_Statement2Transaction_ImportTransactions(book.get(), transactions.get()), "store"); });
  printRow("transactions stored with balances", newCount, store);

  // The same context again into the imported book (nothing new, so every run is alike),
  // beside SQLite importing the same rows again into its imported copy.
  unsigned againCount = 0;
  const bench::Pairs repeated = bench::measurePairs(
      [&] {
        be::StatementListPtr again(BE_Statement_List_new());
        const double s = processorSecondsOf(
            [&] { check(BE_StatementImport_ImportContext(book.get(), ctx.get(), again.get(), 0), "re-import"); });
        againCount = BE_Statement_List_GetCount(again.get());
        return s;
      },
      [&] {
        return processorSecondsOf([&] {
          bench::raw::importRows(*imported, bookFile(raw), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, kStatementKeys,
                                 "bankAccountId");
        });
      });
  printPairRow("repeated import (all duplicates)", newCount, repeated);
  std::printf("new statements stored: %u, then %u; repeated/first import cost: %.2f\n",
              BE_Statement_List_GetCount(added.get()), againCount, repeated.medianWork() / firstImport);
  printRow("import and booking, first run", newCount, firstImport + create + store);

  bench::raw::freeRows(imported);
  BE_Book_Close(book.get(), 0);
  book.reset();
  return 0;
}
