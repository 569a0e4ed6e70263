#pragma once
// A book with the statement-processing tables, the commodity EUR and two own bank accounts,
// builders of banking contexts, and readers of what the book holds afterwards.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_statement.h>
#include <zentavo/balance.h>
#include <zentavo/holders.h>
#include <zentavo/imexporter.h>
#include <zentavo/transaction.h>
#include <zentavo/value.h>

#include "brindor_test_support.h"

namespace stmtest {

// The shared helpers this area uses.
using brindortest::Account, brindortest::AccountTree, brindortest::Book, brindortest::Commodity, brindortest::Date, brindortest::EngineTest, brindortest::LogCapture,
    brindortest::Owned, brindortest::Partner, brindortest::Statement, brindortest::Transaction, brindortest::Value, brindortest::date, brindortest::text, brindortest::value,
    brindortest::valueText;
using Context = zv::ContextPtr;
using StatementList = be::StatementListPtr;
using TransactionList = be::TransactionListPtr;

// One banking statement line to put into a context.
struct Line {
  const char *date;  // "YYYYMMDD" or NULL
  const char *amount;
  const char *remoteName = "Shop";
  const char *purpose = "Goods";
  const char *fiId = nullptr;
  const char *category = nullptr;
};

// The bank data of an account info or a bank account.
struct BankData {
  const char *bankCode;
  const char *accountNumber;
  const char *iban;
};

constexpr BankData kFirstBank{"10020030", "1234567", "DE00100200300001234567"};
constexpr BankData kSecondBank{"50060070", "7654321", "DE00500600700007654321"};

// A banking context with account infos carrying bank data.
class ContextBuilder {
public:
  ContextBuilder() : ctx_(ZV_ImExporterContext_new()) {}
  ZV_IMEXPORTER_ACCOUNTINFO *info(const BankData &bank);
  // Adds statement lines (type 128) to the info of bank.
  ContextBuilder &statements(const BankData &bank, const std::vector<Line> &lines);
  // A balance of type 1 (noted) or 2 (booked).
  ContextBuilder &balance(const BankData &bank, int type, const char *date, const char *amount);
  // A transfer (type 256) with the book's transfer id (0: not sent by the book).
  ContextBuilder &transfer(const BankData &bank, uint32_t idForApplication, int bankingStatus,
                           const Line &line);
  ZV_IMEXPORTER_CONTEXT *get() const { return ctx_.get(); }

private:
  Context ctx_;
};

ZV_TRANSACTION *bankingTransaction(const BankData &bank, const Line &line, int type);

// The book fixture: tables of statement processing, EUR, two own bank accounts.
class StmTest : public EngineTest {
protected:
  void SetUp() override;
  void TearDown() override;

  uint32_t addBankAccount(const BankData &bank, uint32_t bankingId = 0, const char *name = nullptr);
  // Assigns and imports; returns the import's code. newStatements may be NULL.
  int importContext(ZV_IMEXPORTER_CONTEXT *ctx, BE_STATEMENT_LIST *newStatements = nullptr);
  int count(int tableType);
  std::vector<Statement> statements(int tableType, const char *query = nullptr);
  // Per account id: the stored balance (account balance table) and the sum of its splits (split table).
  std::map<uint32_t, std::string> storedBalances();
  std::map<uint32_t, std::string> splitSums();
  // Runs the booking chain on the statements: create, match with the rules, store.
  int book(BE_STATEMENT_LIST *newStatements);
  // Makes every later operation ("INSERT", "UPDATE" or "DELETE") on the stored rows of the
  // table fail, through a trigger put into the book's database file behind the library's back.
  void refuseWrites(int tableType, const std::string &operation);

  Book book_;
  uint32_t eurId_ = 0;
  uint32_t firstAccount_ = 0;
  uint32_t secondAccount_ = 0;
};

}  // namespace stmtest
