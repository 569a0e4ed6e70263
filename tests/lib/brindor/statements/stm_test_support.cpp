// The statement-processing book fixture and the banking-context builders.
#include "stm_test_support.h"

#include <sqlite3.h>

#include <engine/lib/book/be_accountbalance.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_rule.h>
#include <engine/lib/statements/be_stm_book.h>
#include <engine/lib/statements/be_stm_import.h>
#include <strovia/object.h>
#include <velkano/error.h>

namespace stmtest {

namespace {

// SetUp passes this array and, through decltype, its type with its length to createBook, so a
// table type can be added here without touching SetUp. Every table type that the fixture's readers
// name must be in it.
constexpr int kTables[] = {
    BE_BOOK_TABLE_TYPE_IDCOUNTER,    BE_BOOK_TABLE_TYPE_COMMODITY,     BE_BOOK_TABLE_TYPE_ACCOUNT,
    BE_BOOK_TABLE_TYPE_TRANSACTION,  BE_BOOK_TABLE_TYPE_SPLIT,         BE_BOOK_TABLE_TYPE_BANKACCOUNT,
    BE_BOOK_TABLE_TYPE_ADDRESS,      BE_BOOK_TABLE_TYPE_PARTNER,       BE_BOOK_TABLE_TYPE_BANKSTATEMENT,
    BE_BOOK_TABLE_TYPE_BANKTRANSFER, BE_BOOK_TABLE_TYPE_BOOKEDBALANCE, BE_BOOK_TABLE_TYPE_NOTEDBALANCE,
    BE_BOOK_TABLE_TYPE_RULE,         BE_BOOK_TABLE_TYPE_PARTNERGROUP,  BE_BOOK_TABLE_TYPE_PARTNERRULE,
    BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, BE_BOOK_TABLE_TYPE_STANDINGORDER, BE_BOOK_TABLE_TYPE_STORECURRENCE};

using ZvValue = zv::ValuePtr;

// Row callback for StmTest::count: user must point to an int that already holds its start value.
// It adds one for each object it is handed and neither keeps nor frees the object.
void *countObject(BE_BOOK *, int, STV_OBJECT *, void *user) {
  ++*static_cast<int *>(user);
  return nullptr;
}

std::string valueText(const STV_VALUE *v) { return text(v); }

}  // namespace

// Returns a raw pointer that the caller owns; statements() and transfer() hand it straight to the
// account info. The local bank fields come from the same BankData that info() looks the account
// info up by, so a transaction and its account info agree. Optional Line fields go through as
// null.
ZV_TRANSACTION *bankingTransaction(const BankData &bank, const Line &line, int type) {
  ZV_TRANSACTION *t = ZV_Transaction_new();
  ZV_Transaction_SetType(t, type);
  ZV_Transaction_SetLocalBankCode(t, bank.bankCode);
  ZV_Transaction_SetLocalAccountNumber(t, bank.accountNumber);
  ZV_Transaction_SetLocalIban(t, bank.iban);
  // A line with a null date gives a transaction on which no date is set, rather than one with some
  // default day.
  if (line.date) {
    Date d = date(line.date);
    ZV_Transaction_SetDate(t, d.get());
  }
  if (line.amount) {
    // The currency is put on the value before the transaction gets it, because the amounts in a
    // Line need not name one.
    ZvValue v(ZV_Value_fromString(line.amount));
    ZV_Value_SetCurrency(v.get(), "EUR");
    ZV_Transaction_SetValue(t, v.get());
  }
  ZV_Transaction_SetRemoteName(t, line.remoteName);
  ZV_Transaction_SetPurpose(t, line.purpose);
  ZV_Transaction_SetFiId(t, line.fiId);
  ZV_Transaction_SetCategory(t, line.category);
  return t;
}

// Gets or adds, so repeated calls with the same bank data gather statements, balances and
// transfers in one account info of the context.
ZV_IMEXPORTER_ACCOUNTINFO *ContextBuilder::info(const BankData &bank) {
  return ZV_ImExporterContext_GetOrAddAccountInfo(ctx_.get(), 0, bank.iban, bank.bankCode,
                                                  bank.accountNumber, 0);
}

ContextBuilder &ContextBuilder::statements(const BankData &bank, const std::vector<Line> &lines) {
  // Looked up before the loop, so an empty list of lines still leaves an account info in the
  // context, just without transactions.
  ZV_IMEXPORTER_ACCOUNTINFO *i = info(bank);
  for (const Line &line : lines)
    ZV_ImExporterAccountInfo_AddTransaction(i, bankingTransaction(bank, line, ZV_Transaction_TypeStatement));
  return *this;
}

ContextBuilder &ContextBuilder::balance(const BankData &bank, int type, const char *day, const char *amount) {
  ZvValue v(ZV_Value_fromString(amount));
  ZV_Value_SetCurrency(v.get(), "EUR");
  Date d = date(day);
  ZV_ImExporterAccountInfo_AddBalance(info(bank), ZV_Balance_new(type, d.get(), v.get()));
  return *this;
}

ContextBuilder &ContextBuilder::transfer(const BankData &bank, uint32_t idForApplication, int bankingStatus,
                                         const Line &line) {
  ZV_TRANSACTION *t = bankingTransaction(bank, line, ZV_Transaction_TypeTransfer);
  // The application id and the status are what set a transfer apart from a statement line here;
  // the rest is filled in the same way.
  ZV_Transaction_SetIdForApplication(t, idForApplication);
  ZV_Transaction_SetStatus(t, bankingStatus);
  ZV_ImExporterAccountInfo_AddTransaction(info(bank), t);
  return *this;
}

// The base class goes first, since the book file lies in the home directory it provides. A failed
// ASSERT ends only this method: the test body is then skipped, but TearDown still runs.
void StmTest::SetUp() {
  EngineTest::SetUp();
  book_ = createBook<decltype(kTables)>("file://", "book", kTables);
  ASSERT_TRUE(book_);
  Commodity eur(BE_Commodity_new());
  BE_Commodity_SetCode(eur.get(), "EUR");
  BE_Commodity_SetName(eur.get(), "Euro");
  BE_Commodity_SetSymbol(eur.get(), "€");
  ASSERT_EQ(0, BE_Book_AddCommodity(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, eur.get(), 1));
  // Read only after the add, as no id is set on the new commodity here.
  eurId_ = BE_Commodity_GetId(eur.get());
  // Both accounts start with banking id 0, which means bound to no account of the banking layer.
  firstAccount_ = addBankAccount(kFirstBank, 0, "Giro");
  secondAccount_ = addBankAccount(kSecondBank, 0, "Savings");
}

void StmTest::TearDown() {
  // The book may be null when SetUp failed early. It is closed before its holder lets go of it,
  // and both happen before the base class clears up.
  if (book_) BE_Book_Close(book_.get(), 0);
  book_.reset();
  EngineTest::TearDown();
}

// A failed add is recorded but does not stop the test, so the returned id is only meaningful when
// the add succeeded. The bank data may be null throughout, which gives an account without any
// identification.
uint32_t StmTest::addBankAccount(const BankData &bank, uint32_t bankingId, const char *name) {
  be::BankAccountPtr ba(BE_BankAccount_new());
  BE_BankAccount_SetBankCode(ba.get(), bank.bankCode);
  BE_BankAccount_SetAccountNumber(ba.get(), bank.accountNumber);
  BE_BankAccount_SetIban(ba.get(), bank.iban);
  BE_BankAccount_SetBankingId(ba.get(), bankingId);
  BE_BankAccount_SetAccountName(ba.get(), name);
  BE_BankAccount_SetCurrency(ba.get(), "EUR");
  EXPECT_EQ(0, BE_Book_AddBankAccount(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba.get(), 1));
  return BE_BankAccount_GetId(ba.get());
}

int StmTest::importContext(ZV_IMEXPORTER_CONTEXT *ctx, BE_STATEMENT_LIST *newStatements) {
  // Account ids are assigned first because the import works on the same context; if that fails,
  // its negative code is returned and nothing is imported.
  int rv = BE_StatementImport_ContextAssignAccountIds(book_.get(), ctx);
  if (rv < 0) return rv;
  return BE_StatementImport_ImportContext(book_.get(), ctx, newStatements, 0);
}

int StmTest::count(int tableType) {
  int n = 0;
  int rv = BE_Book_ForEveryQueryObject(book_.get(), tableType, 0, nullptr, countObject, &n, nullptr);
  // An empty table may be reported as not found, which counts as 0 rows; other negative codes fail
  // the test.
  EXPECT_TRUE(rv >= 0 || rv == VELK_ERROR_NOT_FOUND) << rv;
  return n;
}

std::vector<Statement> StmTest::statements(int tableType, const char *query) {
  StatementList list(BE_Statement_List_new());
  EXPECT_EQ(0, BE_Book_QueryStatementList(book_.get(), tableType, 0, query, list.get()));
  std::vector<Statement> out;
  while (BE_STATEMENT *st = BE_Statement_List_First(list.get())) {
    // Each statement leaves the list before a holder takes it, otherwise list and holder would
    // both free it. This also moves the head on, which ends the loop.
    BE_Statement_List_Del(st);
    out.emplace_back(st);
  }
  return out;
}

std::map<uint32_t, std::string> StmTest::storedBalances() {
  be::AccountBalanceListPtr list(BE_AccountBalance_List_new());
  EXPECT_EQ(0, BE_Book_ReadAccountBalanceList(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, list.get()));
  std::map<uint32_t, std::string> out;
  for (BE_ACCOUNTBALANCE *b = BE_AccountBalance_List_First(list.get()); b; b = BE_AccountBalance_List_Next(b)) {
    // A second row for an account fails the test instead of silently replacing the first in the
    // map.
    EXPECT_EQ(0u, out.count(BE_AccountBalance_GetAccountId(b))) << "two balance rows of one account";
    out[BE_AccountBalance_GetAccountId(b)] = valueText(BE_AccountBalance_GetValue(b));
  }
  return out;
}

std::map<uint32_t, std::string> StmTest::splitSums() {
  be::SplitListPtr list(BE_Split_List_new());
  EXPECT_EQ(0, BE_Book_ReadSplitList(book_.get(), BE_BOOK_TABLE_TYPE_SPLIT, list.get()));
  std::map<uint32_t, Value> sums;
  for (BE_SPLIT *s = BE_Split_List_First(list.get()); s; s = BE_Split_List_Next(s)) {
    Value &sum = sums[BE_Split_GetAccountId(s)];
    // The map creates an empty holder at an account's first split, so the sum is allocated here.
    // Splits of 10 and -4 on one account end as a single entry of 6; an account without splits has
    // no entry.
    if (!sum) sum.reset(STV_Value_new());
    STV_Value_AddValue(sum.get(), BE_Split_GetAmount(s));
  }
  std::map<uint32_t, std::string> out;
  for (const auto &[id, sum] : sums) out[id] = valueText(sum.get());
  return out;
}

int StmTest::book(BE_STATEMENT_LIST *newStatements) {
  TransactionList transactions(BE_Transaction_List_new());
  int rv = BE_Statement2Transaction_CreateTransactions(book_.get(), newStatements, transactions.get());
  if (rv < 0) return rv;
  be::RuleListPtr rules(BE_Statement2Transaction_ReadAndPrepareMatchRules(book_.get()));
  // The result of matching is not looked at, so a transaction that no rule fits still goes on to
  // the import.
  for (BE_TRANSACTION *t = BE_Transaction_List_First(transactions.get()); t; t = BE_Transaction_List_Next(t))
    BE_Statement2Transaction_MatchTransaction(book_.get(), rules.get(), t);
  return BE_Statement2Transaction_ImportTransactions(book_.get(), transactions.get());
}

// For table id 5 and "INSERT" this creates the trigger refuse_INSERT_t5 on t5. It fires per row,
// so an UPDATE or DELETE that touches no row still succeeds. ABORT undoes only the failing
// statement, not earlier ones of the same transaction. A second call with the same arguments
// fails, as the trigger name is taken.
void StmTest::refuseWrites(int tableType, const std::string &operation) {
  const std::string table = "t" + std::to_string(BE_Book_GetTableId(book_.get(), tableType));
  const std::string sql = "CREATE TRIGGER refuse_" + operation + "_" + table + " BEFORE " + operation + " ON " +
                          table + " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END";
  sqlite3 *conn = nullptr;
  // A separate connection to the same file. Creating a trigger needs SQLite's write lock, so call
  // this while the book has no write transaction open.
  ASSERT_EQ(SQLITE_OK, sqlite3_open(home_.file("book").c_str(), &conn));
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(conn, sql.c_str(), nullptr, nullptr, nullptr)) << sqlite3_errmsg(conn);
  sqlite3_close(conn);
}

}  // namespace stmtest
