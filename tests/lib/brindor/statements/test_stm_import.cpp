// Import of banking contexts: duplicate suppression per day, account assignment, skipped
// account infos, balances, transfers, conversion details and category paths.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_bankbalance.h>
#include <engine/lib/book/be_book_fieldreads.h>
#include <engine/lib/book/be_statement_fns.h>
#include <engine/lib/statements/be_stm_import.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include "stm_test_support.h"

namespace stmtest {
namespace {

// A statement of 1 March 2026 as the book holds it: amount (NULL for none), remote name,
// purpose and bank account (0 for none).
Statement marchBooking(const char *amount, const char *remoteName, const char *purpose, uint32_t bankAccountId) {
  Statement st(BE_Statement_new());
  Date d = date("20260301");
  BE_Statement_SetDate(st.get(), d.get());
  if (amount) {
    Value v = value(amount);
    BE_Statement_SetValue(st.get(), v.get());
  }
  BE_Statement_SetRemoteName(st.get(), remoteName);
  BE_Statement_SetPurpose(st.get(), purpose);
  BE_Statement_SetBankAccountId(st.get(), bankAccountId);
  return st;
}

// n identical bookings in the download against s identical ones in the book.
struct DuplicateCase {
  int imported;
  int stored;
  int expectedNew;
};

class DuplicateSuppression : public StmTest, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateSuppression, StoresOnlyWhatTheBookDoesNotHold) {
  const DuplicateCase c = GetParam();
  const Line coffee{"20260301", "-3.50", "Cafe", "Coffee"};
  if (c.stored > 0) {
    ContextBuilder first;
    first.statements(kFirstBank, std::vector<Line>(c.stored, coffee));
    ASSERT_EQ(0, importContext(first.get()));
  }
  ASSERT_EQ(c.stored, count(BE_BOOK_TABLE_TYPE_BANKSTATEMENT));

  ContextBuilder second;
  second.statements(kFirstBank, std::vector<Line>(c.imported, coffee))
      .statements(kFirstBank, {{"20260302", "-3.50", "Cafe", "Coffee"}});  // another day: always new
  StatementList added(BE_Statement_List_new());
  ASSERT_EQ(0, importContext(second.get(), added.get()));
  EXPECT_EQ(static_cast<uint32_t>(c.expectedNew + 1), BE_Statement_List_GetCount(added.get()));
  EXPECT_EQ(c.stored + c.expectedNew + 1, count(BE_BOOK_TABLE_TYPE_BANKSTATEMENT));
}

INSTANTIATE_TEST_SUITE_P(Cases, DuplicateSuppression,
                         ::testing::Values(DuplicateCase{1, 0, 1}, DuplicateCase{2, 0, 2}, DuplicateCase{2, 1, 1},
                                           DuplicateCase{2, 2, 0}, DuplicateCase{1, 2, 0},
                                           DuplicateCase{3, 1, 2}));

// The import reads stored statements as compared fields only, without making records: these
// must still tell apart every statement that differs from the stored one in one of them, and
// take purpose and remote name in their comparison forms.
TEST_F(StmTest, StatementReadForComparisonKeepsEveryComparedField) {
  using Setter = void (*)(BE_STATEMENT *, const char *);
  struct TextField {
    Setter set;
    const char *stored;
    const char *other;
  };
  const TextField texts[] = {
      {BE_Statement_SetFiId, "F-1", "F-2"},
      {BE_Statement_SetLocalCountry, "DE", "AT"},
      {BE_Statement_SetLocalBankCode, "10020030", "10020031"},
      {BE_Statement_SetLocalAccountNumber, "1234567", "1234568"},
      {BE_Statement_SetLocalIban, "DE02100200300001234567", "DE02100200300001234568"},
      {BE_Statement_SetLocalBic, "BANKDEFF", "BANKDEFG"},
      {BE_Statement_SetRemoteCountry, "FR", "IT"},
      {BE_Statement_SetRemoteBankCode, "20030040", "20030041"},
      {BE_Statement_SetRemoteAccountNumber, "7654321", "7654322"},
      {BE_Statement_SetRemoteIban, "FR7630006000011234567890189", "FR7630006000011234567890188"},
      {BE_Statement_SetRemoteBic, "OTHRFRPP", "OTHRFRPQ"},
      {BE_Statement_SetCurrency, "EUR", "USD"},
      {BE_Statement_SetPurpose, "Miete März", "Invoice 18"},
      {BE_Statement_SetRemoteName, "  Hans   Müller ", "Shop Two"},
  };
  Statement stored(BE_Statement_new());
  for (const TextField &f : texts) f.set(stored.get(), f.stored);
  Date day = date("20260301"), valuta = date("20260302"), otherDay = date("20260303");
  BE_Statement_SetDate(stored.get(), day.get());
  BE_Statement_SetValutaDate(stored.get(), valuta.get());
  Value amount = value("-12.50"), otherAmount = value("-12.51");
  BE_Statement_SetValue(stored.get(), amount.get());
  BE_Statement_SetBankAccountId(stored.get(), firstAccount_);
  ASSERT_EQ(0, BE_Book_AddStatement(book_.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, stored.get(), 1));

  // What the read hands over lives for the call only: the test keeps a statement of it.
  struct Read {
    int picked = 0;
    std::vector<std::pair<uint32_t, std::string>> seen;
    std::function<void(const BE_STATEMENT_COMPARED *)> check;
  } read;
  auto pick = [](int date, const STV_VALUE *value, void *user) {
    static_cast<Read *>(user)->picked++;
    return date == 20260301 && value != nullptr ? 1 : 0;
  };
  // One statement per compared field, differing from the stored one in that field alone.
  std::vector<std::pair<std::string, Statement>> changed;
  auto variant = [&](const std::string &what) -> BE_STATEMENT * {
    changed.emplace_back(what, Statement(BE_Statement_dup(stored.get())));
    return changed.back().second.get();
  };
  for (const TextField &f : texts) f.set(variant(f.other), f.other);
  BE_Statement_SetDate(variant("date"), otherDay.get());
  BE_Statement_SetValutaDate(variant("valuta date"), otherDay.get());
  BE_Statement_SetValue(variant("value"), otherAmount.get());
  BE_Statement_SetBankAccountId(variant("bank account"), secondAccount_);
  // The same booking as the bank sends it again: umlauts spelled out, blanks condensed.
  Statement same(BE_Statement_dup(stored.get()));
  BE_Statement_SetPurpose(same.get(), "MIETE MAERZ");
  BE_Statement_SetRemoteName(same.get(), "hans mueller");
  BE_Statement_PrepareCompare(same.get());
  for (auto &[what, st] : changed) BE_Statement_PrepareCompare(st.get());
  read.check = [&](const BE_STATEMENT_COMPARED *fields) {
    const BE_STATEMENT_COMPARED sameFields = BE_Statement_GetCompared(same.get());
    EXPECT_EQ(1, BE_Statement_CompareFields(fields, &sameFields));
    for (auto &[what, st] : changed) {
      const BE_STATEMENT_COMPARED other = BE_Statement_GetCompared(st.get());
      EXPECT_EQ(0, BE_Statement_CompareFields(fields, &other)) << what;
    }
  };
  auto take = [](uint32_t dbId, const BE_STATEMENT_COMPARED *fields, void *user) {
    auto *r = static_cast<Read *>(user);
    r->seen.emplace_back(dbId, fields->purpose ? fields->purpose : "");
    r->check(fields);
    return 0;
  };
  ASSERT_EQ(0, BE_Book_ReadComparedStatements(book_.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, nullptr, pick, take,
                                              &read));
  EXPECT_EQ(1, read.picked);
  // Purposes are compared without their blanks and line breaks.
  EXPECT_EQ((std::vector<std::pair<uint32_t, std::string>>{{BE_Statement_GetDbId(stored.get()), "MIETEMAERZ"}}),
            read.seen);
  // A statement pick refuses is not read further.
  read = Read{};
  read.check = [](const BE_STATEMENT_COMPARED *) { ADD_FAILURE() << "refused statement handed over"; };
  ASSERT_EQ(0, BE_Book_ReadComparedStatements(book_.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, "$date==\"20260301\"",
                                              [](int, const STV_VALUE *, void *) { return 0; }, take, &read));
  EXPECT_TRUE(read.seen.empty());
}

TEST_F(StmTest, SameContextTwiceAddsNothingAndRewritesTheBalance) {
  ContextBuilder ctx;
  ctx.statements(kFirstBank, {{"20260301", "-10"}, {"20260302", "20", "Employer", "Salary"}})
      .balance(kFirstBank, ZV_Balance_TypeBooked, "20260302", "110")
      .balance(kFirstBank, ZV_Balance_TypeNoted, "20260302", "100");
  ASSERT_EQ(0, importContext(ctx.get()));
  ASSERT_EQ(0, importContext(ctx.get()));
  EXPECT_EQ(2, count(BE_BOOK_TABLE_TYPE_BANKSTATEMENT));
  EXPECT_EQ(1, count(BE_BOOK_TABLE_TYPE_BOOKEDBALANCE));
  EXPECT_EQ(1, count(BE_BOOK_TABLE_TYPE_NOTEDBALANCE));
  BE_BANKBALANCE *booked = nullptr;
  ASSERT_EQ(0, BE_Book_ReadBankBalance(book_.get(), BE_BOOK_TABLE_TYPE_BOOKEDBALANCE, 1, &booked));
  be::BankBalancePtr owned(booked);
  EXPECT_EQ("110", text(BE_BankBalance_GetValue(booked)));
  EXPECT_EQ(firstAccount_, BE_BankBalance_GetAccountId(booked));
}

TEST_F(StmTest, StatementsCarryTheAssignedBankAccount) {
  ContextBuilder ctx;
  ctx.statements(kFirstBank, {{"20260301", "-10"}}).statements(kSecondBank, {{"20260301", "-10"}});
  ASSERT_EQ(0, importContext(ctx.get()));
  // Identical bookings of two accounts are no duplicates of each other.
  auto stored = statements(BE_BOOK_TABLE_TYPE_BANKSTATEMENT);
  ASSERT_EQ(2u, stored.size());
  EXPECT_EQ(firstAccount_, BE_Statement_GetBankAccountId(stored[0].get()));
  EXPECT_EQ(secondAccount_, BE_Statement_GetBankAccountId(stored[1].get()));
}

// Two accounts of one file put into one bank account (the command line's -b/-a, the user's
// choice): the second account's bookings are compared with what the book held before the
// import only. Of n identical bookings against s identical stored ones n - s are stored, and
// none is dropped as the duplicate of another booking of the same file.
// A book holding the parameter's number of one charge, the booking the file then holds several times.
class StoredCharges : public StmTest, public ::testing::WithParamInterface<int> {
protected:
  void SetUp() override {
    StmTest::SetUp();
    if (GetParam() > 0) {
      ContextBuilder before;
      before.statements(kFirstBank, std::vector<Line>(GetParam(), charge));
      ASSERT_EQ(0, importContext(before.get()));
    }
  }
  const Line charge{"20070904", "-150.00", "Shop", "Charge"};
};

class OneFileIntoOneAccount : public StoredCharges {};

TEST_P(OneFileIntoOneAccount, BookingsOfTheFileNeverDropEachOther) {
  const int stored = GetParam();
  ContextBuilder file;
  file.statements(kFirstBank, {charge}).statements(kSecondBank, {charge});
  // Both accounts of the file go into the first bank account, under its bank data.
  ZV_IMEXPORTER_ACCOUNTINFO *second = file.info(kSecondBank);
  for (ZV_TRANSACTION *t = ZV_ImExporterAccountInfo_GetFirstTransaction(second, 128, 0); t;
       t = ZV_Transaction_List_FindNextByType(t, 128, 0)) {
    ZV_Transaction_SetLocalBankCode(t, kFirstBank.bankCode);
    ZV_Transaction_SetLocalAccountNumber(t, kFirstBank.accountNumber);
    ZV_Transaction_SetLocalIban(t, kFirstBank.iban);
  }
  ASSERT_EQ(0, BE_StatementImport_ContextAssignAccountIds(book_.get(), file.get()));
  ZV_ImExporterAccountInfo_SetAccountId(second, firstAccount_);
  ASSERT_EQ(0, BE_StatementImport_ImportContext(book_.get(), file.get(), nullptr, 0));
  EXPECT_EQ(std::max(stored, 2), count(BE_BOOK_TABLE_TYPE_BANKSTATEMENT));
  for (const Statement &st : statements(BE_BOOK_TABLE_TYPE_BANKSTATEMENT))
    EXPECT_EQ(firstAccount_, BE_Statement_GetBankAccountId(st.get()));
}

INSTANTIATE_TEST_SUITE_P(StoredBefore, OneFileIntoOneAccount, ::testing::Values(0, 1, 2, 3));

TEST_F(StmTest, AccountInfoWithoutBankAccountIsSkippedAndReported) {
  const BankData stranger{"99999999", "42", "DE00999999990000000042"};
  ContextBuilder ctx;
  ctx.statements(stranger, {{"20260301", "-10"}})
      .balance(stranger, ZV_Balance_TypeBooked, "20260301", "5")
      .statements(kFirstBank, {{"20260301", "-7"}});
  LogCapture log;
  ASSERT_EQ(0, importContext(ctx.get()));
  EXPECT_EQ(1, count(BE_BOOK_TABLE_TYPE_BANKSTATEMENT));
  EXPECT_EQ(0, count(BE_BOOK_TABLE_TYPE_BOOKEDBALANCE));
  // The others are imported: a warning naming the account, never an error-level line.
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Warning, "bank code [99999999], account number [42], "
                                                   "IBAN [DE00999999990000000042]"));
  EXPECT_EQ(0, log.count(VELK_LoggerLevel_Error, "No bank account assigned"));
}

// Which own bank account an account info is given.
struct AssignCase {
  const char *name;
  BankData account;   // the book's only own bank account
  BankData info;      // the context's account info
  bool assigned;
};

class Assignment : public StmTest, public ::testing::WithParamInterface<AssignCase> {};

TEST_P(Assignment, NeedsAnIdentifyingPairPresentOnBothSides) {
  const AssignCase c = GetParam();
  const uint32_t id = addBankAccount(c.account);
  ContextBuilder ctx;
  ZV_IMEXPORTER_ACCOUNTINFO *info = ctx.info(c.info);
  ASSERT_EQ(0, BE_StatementImport_ContextAssignAccountIds(book_.get(), ctx.get()));
  // The fixture's two accounts never agree with the infos of these cases.
  EXPECT_EQ(c.assigned ? id : 0u, ZV_ImExporterAccountInfo_GetAccountId(info)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Assignment,
    ::testing::Values(
        AssignCase{"empty account captures nothing", {nullptr, nullptr, nullptr}, {"11111111", "1", "DE11"}, false},
        AssignCase{"iban", {nullptr, nullptr, "de22"}, {"22222222", "2", "DE22"}, true},
        AssignCase{
            "leading blanks and zeros", {"33333333", "  0012345", nullptr}, {"33333333", "12345", nullptr}, true},
        AssignCase{"bank code alone is not enough", {"44444444", nullptr, nullptr}, {"44444444", "4", "DE44"}, false},
        AssignCase{"differing iban rejects", {"55555555", "5", "DE55"}, {"55555555", "5", "DE56"}, false},
        AssignCase{"german iban holds bank code and account number",
                   {nullptr, nullptr, "DE89370400440532013000"},
                   {"37040044", "532013000", nullptr},
                   true},
        AssignCase{"bank code and account number agree with a german iban",
                   {"37040044", "0532013000", nullptr},
                   {nullptr, nullptr, "DE89 3704 0044 0532 0130 00"},
                   true},
        AssignCase{"austrian iban holds bank code and account number",
                   {nullptr, nullptr, "AT611904300234573201"},
                   {"19043", "00234573201", nullptr},
                   true},
        AssignCase{"account number from the iban disagrees",
                   {nullptr, nullptr, "DE89370400440532013000"},
                   {"37040044", "999", nullptr},
                   false},
        AssignCase{"only an account number, equal to the account's",
                   {"66666666", "0857011863", nullptr},
                   {nullptr, "857011863", nullptr},
                   true},
        AssignCase{"only an account number, equal to the iban",
                   {nullptr, nullptr, "CH9300762011623852957"},
                   {nullptr, "CH9300762011623852957", nullptr},
                   true},
        AssignCase{"only an account number, another one",
                   {"66666666", "0857011863", nullptr},
                   {nullptr, "857011864", nullptr},
                   false},
        AssignCase{"info without identifying data", {"77777777", "7", "DE77"}, {nullptr, nullptr, nullptr}, false}),
    [](const ::testing::TestParamInfo<AssignCase> &i) { return "case" + std::to_string(i.index); });

// An account info that two own bank accounts agree with is given neither; the log says which.
TEST_F(StmTest, InfoAgreeingWithTwoOwnAccountsIsAssignedNone) {
  addBankAccount({nullptr, nullptr, "DE89370400440532013000"});
  addBankAccount({"37040044", "532013000", nullptr});
  ContextBuilder ctx;
  ZV_IMEXPORTER_ACCOUNTINFO *info = ctx.info({"37040044", "532013000", nullptr});
  LogCapture log;
  ASSERT_EQ(0, BE_StatementImport_ContextAssignAccountIds(book_.get(), ctx.get()));
  EXPECT_EQ(0u, ZV_ImExporterAccountInfo_GetAccountId(info));
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Warning,
                         "bank code \"37040044\" account number \"532013000\") agrees "
                         "with several own bank accounts"));
}

TEST_F(StmTest, BankingIdAssignsFirst) {
  const uint32_t id = addBankAccount({nullptr, nullptr, nullptr}, 77);
  ContextBuilder ctx;
  ZV_IMEXPORTER_ACCOUNTINFO *info = ctx.info(kFirstBank);
  ZV_ImExporterAccountInfo_SetAccountId(info, 77);
  ASSERT_EQ(0, BE_StatementImport_ContextAssignAccountIds(book_.get(), ctx.get()));
  EXPECT_EQ(id, ZV_ImExporterAccountInfo_GetAccountId(info));
}

// Purposes over 128 bytes are condensed and cut: never inside a character, never ending in a
// line break.
struct PurposeCutCase {
  const char *name;
  std::string purpose;
  std::string stored;
};

class PurposeCut : public StmTest, public ::testing::WithParamInterface<PurposeCutCase> {};

TEST_P(PurposeCut, KeepsWholeCharactersAndNoTrailingBreak) {
  const PurposeCutCase &c = GetParam();
  ContextBuilder ctx;
  Line line{"20260301", "-1"};
  line.purpose = c.purpose.c_str();
  ctx.statements(kFirstBank, {line});
  ASSERT_EQ(0, importContext(ctx.get()));
  auto stored = statements(BE_BOOK_TABLE_TYPE_BANKSTATEMENT);
  ASSERT_EQ(1u, stored.size());
  EXPECT_EQ(c.stored, text(BE_Statement_GetPurpose(stored[0].get())));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PurposeCut,
    ::testing::Values(
        // 127 letters and a two-byte character: the cut at 128 bytes would split it.
        PurposeCutCase{"CondensedAndCutAtACharacterBoundary", "  " + std::string(127, 'a') + "\xC3\xA4" + "b",
                       std::string(127, 'a')},
        // A cut just after a line break keeps the words before it, not the break.
        PurposeCutCase{"CutNeverEndsInALineBreak", std::string(127, 'a') + "\nsecond line", std::string(127, 'a')}),
    [](const ::testing::TestParamInfo<PurposeCutCase> &i) { return std::string(i.param.name); });

// A file read again after its purpose chunks are joined differently (a blank or line break
// more or less) stores nothing twice.
TEST_F(StmTest, PurposesDifferingOnlyInBlanksAndBreaksAreOneBooking) {
  // The long ones are cut at 128 bytes: with a blank more, one more letter is cut off.
  const std::string longKeyed = "Apple PayDATUM 01.02. " + std::string(110, 'x') + "yz";
  const std::string longJoined = "Apple Pay DATUM 01.02. " + std::string(110, 'x') + "yz";
  for (const char *purpose : {"Apple PayDATUM 01.02.\nUeberweisungsauft\nrag",
                              "Apple Pay DATUM 01.02. Ueberweisungsauftrag", longKeyed.c_str(), longJoined.c_str()}) {
    ContextBuilder ctx;
    Line line{"20260301", "-1"};
    line.purpose = purpose;
    ctx.statements(kFirstBank, {line});
    ASSERT_EQ(0, importContext(ctx.get()));
  }
  EXPECT_EQ(2, count(BE_BOOK_TABLE_TYPE_BANKSTATEMENT));
}

TEST_F(StmTest, ValutaDateStandsInForAMissingDate) {
  ContextBuilder ctx;
  ZV_TRANSACTION *t = bankingTransaction(kFirstBank, {nullptr, "-5"}, ZV_Transaction_TypeStatement);
  Date valuta = date("20260305");
  ZV_Transaction_SetValutaDate(t, valuta.get());
  ZV_ImExporterAccountInfo_AddTransaction(ctx.info(kFirstBank), t);
  ASSERT_EQ(0, importContext(ctx.get()));
  auto stored = statements(BE_BOOK_TABLE_TYPE_BANKSTATEMENT);
  ASSERT_EQ(1u, stored.size());
  EXPECT_EQ("20260305", text(BE_Statement_GetDate(stored[0].get())));
}

TEST_F(StmTest, StatementWithoutAnyDateDiscardsTheWholeContext) {
  ContextBuilder ctx;
  ctx.statements(kSecondBank, {{"20260301", "-1"}}).statements(kFirstBank, {{nullptr, "-5"}});
  StatementList added(BE_Statement_List_new());
  EXPECT_EQ(VELK_ERROR_GENERIC, importContext(ctx.get(), added.get()));
  EXPECT_EQ(0, count(BE_BOOK_TABLE_TYPE_BANKSTATEMENT));
  // The first account info's statement went with the discarded edit.
  EXPECT_EQ(0u, BE_Statement_List_GetCount(added.get()));
}

TEST_F(StmTest, SentTransfersAreUpdatedNotAdded) {
  Statement transfer(BE_Statement_new());
  BE_Statement_SetStatus(transfer.get(), BE_Statement_Status_Sending);
  ASSERT_EQ(0, BE_Book_AddStatement(book_.get(), BE_BOOK_TABLE_TYPE_BANKTRANSFER, transfer.get(), 1));
  const uint32_t sentId = BE_Statement_GetId(transfer.get());
  ContextBuilder ctx;
  ctx.transfer(kFirstBank, sentId, ZV_Transaction_StatusPending, {"20260301", "-20"})
      .transfer(kFirstBank, 0, ZV_Transaction_StatusAccepted, {"20260301", "-30"});
  ASSERT_EQ(0, importContext(ctx.get()));
  auto transfers = statements(BE_BOOK_TABLE_TYPE_BANKTRANSFER);
  ASSERT_EQ(2u, transfers.size());
  EXPECT_EQ(BE_Statement_Status_Pending, BE_Statement_GetStatus(transfers[0].get()));
  EXPECT_EQ("-30", text(BE_Statement_GetValue(transfers[1].get())));
  EXPECT_EQ(BE_Statement_Status_Accepted, BE_Statement_GetStatus(transfers[1].get()));
}

TEST_F(StmTest, StandingOrderWithQuotesInItsBankIdIsFoundAgain) {
  ContextBuilder ctx;
  ZV_TRANSACTION *t = bankingTransaction(kFirstBank, {"20260301", "-50"}, ZV_Transaction_TypeStandingOrder);
  ZV_Transaction_SetFiId(t, "SO\"1\\x");
  ZV_Transaction_SetPeriod(t, ZV_Transaction_PeriodMonthly);
  ZV_Transaction_SetCycle(t, 1);
  ZV_Transaction_SetExecutionDay(t, 15);
  ZV_ImExporterAccountInfo_AddTransaction(ctx.info(kFirstBank), t);
  ZV_IMEXPORTER_ACCOUNTINFO *info = ctx.info(kFirstBank);
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(0, BE_Book_BeginEdit(book_.get(), 0));
    ASSERT_EQ(0, BE_StatementImport_ImportStandingOrders(book_.get(), info, BE_BOOK_TABLE_TYPE_STANDINGORDER,
                                                         firstAccount_, 0));
    ASSERT_EQ(0, BE_Book_EndEdit(book_.get(), 0));
  }
  EXPECT_EQ(1, count(BE_BOOK_TABLE_TYPE_STANDINGORDER));
  EXPECT_EQ(1, count(BE_BOOK_TABLE_TYPE_STORECURRENCE));
}

TEST_F(StmTest, CategoryPathFindsOrCreatesAccounts) {
  AccountTree tree(BE_Account_Tree_new());
  BE_ACCOUNT *salary = nullptr;
  ASSERT_EQ(0, BE_StatementImport_GetAccountForCategory(book_.get(), "income:Salary", tree.get(), eurId_,
                                                        &salary, 1));
  EXPECT_EQ(BE_AccountType_Income, BE_Account_GetType(salary));
  EXPECT_EQ(eurId_, BE_Account_GetPrimaryCommodityId(salary));
  BE_ACCOUNT *fuel = nullptr;
  ASSERT_EQ(0, BE_StatementImport_GetAccountForCategory(book_.get(), "Car/Fuel", tree.get(), eurId_, &fuel, 1));
  BE_ACCOUNT *car = BE_Account_Tree_GetParent(fuel);
  ASSERT_NE(nullptr, car);
  EXPECT_EQ(BE_AccountType_Expense, BE_Account_GetType(car));
  EXPECT_EQ(BE_Account_GetId(car), BE_Account_GetParentId(fuel));
  BE_ACCOUNT *again = nullptr;
  ASSERT_EQ(0, BE_StatementImport_GetAccountForCategory(book_.get(), "car/FUEL", tree.get(), eurId_, &again, 1));
  EXPECT_EQ(fuel, again);
  EXPECT_EQ(3, count(BE_BOOK_TABLE_TYPE_ACCOUNT));
}

TEST_F(StmTest, StoredStatementWithoutBankAccountStillCountsAsStored) {
  Statement st = marchBooking("-10", "Shop", "Goods", 0);
  ASSERT_EQ(0, BE_Book_AddStatement(book_.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, st.get(), 1));
  ContextBuilder ctx;
  ctx.statements(kFirstBank, {{"20260301", "-10"}, {"20260228", "-10"}});
  ASSERT_EQ(0, importContext(ctx.get()));
  EXPECT_EQ(2, count(BE_BOOK_TABLE_TYPE_BANKSTATEMENT));
}

// Stored statements are read for the comparison only when their date and value leave them a
// chance to match; the outcome is the comparison's own, whatever else the day holds (a
// statement without an amount is told apart from one of -10).
struct ValueCase {
  const char *stored;    // the stored statement's value, NULL for none
  const char *imported;  // the imported one's, NULL for none
  const char *sameDay;   // another imported statement of the day, NULL for none
  int expectedNew;       // of the imported statements
};

class StoredValues : public StmTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(StoredValues, DecideDuplicatesAsTheComparisonDoes) {
  const ValueCase c = GetParam();
  Statement st = marchBooking(c.stored, "Shop", "Goods", firstAccount_);
  ASSERT_EQ(0, BE_Book_AddStatement(book_.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, st.get(), 1));
  std::vector<Line> lines{{"20260301", c.imported}};
  if (c.sameDay) lines.push_back({"20260301", c.sameDay, "Other shop", "Other goods"});
  ContextBuilder ctx;
  ctx.statements(kFirstBank, lines);
  StatementList added(BE_Statement_List_new());
  ASSERT_EQ(0, importContext(ctx.get(), added.get()));
  EXPECT_EQ(static_cast<uint32_t>(c.expectedNew), BE_Statement_List_GetCount(added.get()));
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredValues,
                         ::testing::Values(ValueCase{"-10", "-10", nullptr, 0}, ValueCase{"-10", "-10.00", nullptr, 0},
                                           ValueCase{"-10", "-11", nullptr, 1}, ValueCase{nullptr, "-10", nullptr, 1},
                                           ValueCase{"-10", nullptr, nullptr, 1}, ValueCase{"-10", "-11", "-10", 2},
                                           ValueCase{"-10", "-11", "-9", 2}));

// The duplicate check compares stored statements by their stored fields: a field present on
// both sides and different tells them apart; one missing on either side does not; purpose and
// remote name compare in their comparison forms, codes without leading zeros.
struct StoredFieldCase {
  const char *name;
  void (*change)(BE_STATEMENT *stored, uint32_t secondAccount);
  Line imported;
  int expectedNew;
};

const Line kBooking{"20260301", "-10", "Hans Mueller", "Miete Maerz", "F-1"};

const StoredFieldCase kStoredFieldCases[] = {
    {"same", [](BE_STATEMENT *, uint32_t) {}, kBooking, 0},
    {"umlautsCaseAndBlanks",
     [](BE_STATEMENT *st, uint32_t) {
       BE_Statement_SetPurpose(st, "MIETE MÄRZ");
       BE_Statement_SetRemoteName(st, "  Hans   Müller ");
     },
     kBooking, 0},
    {"purposeDiffers", [](BE_STATEMENT *st, uint32_t) { BE_Statement_SetPurpose(st, "Miete April"); }, kBooking, 1},
    {"purposeMissing", [](BE_STATEMENT *st, uint32_t) { BE_Statement_SetPurpose(st, nullptr); }, kBooking, 0},
    {"purposeEmpty", [](BE_STATEMENT *st, uint32_t) { BE_Statement_SetPurpose(st, ""); }, kBooking, 0},
    {"remoteNameDiffers", [](BE_STATEMENT *st, uint32_t) { BE_Statement_SetRemoteName(st, "Hans Meier"); }, kBooking,
     1},
    {"fiIdDiffers", [](BE_STATEMENT *st, uint32_t) { BE_Statement_SetFiId(st, "F-2"); }, kBooking, 1},
    {"fiIdMissingOnImport", [](BE_STATEMENT *st, uint32_t) { BE_Statement_SetFiId(st, "F-2"); },
     {"20260301", "-10", "Hans Mueller", "Miete Maerz"}, 0},
    {"bankCodeWithLeadingZeros", [](BE_STATEMENT *st, uint32_t) { BE_Statement_SetLocalBankCode(st, "0010020030"); },
     kBooking, 0},
    {"accountNumberDiffers", [](BE_STATEMENT *st, uint32_t) { BE_Statement_SetLocalAccountNumber(st, "1234568"); },
     kBooking, 1},
    {"ibanCaseIgnored", [](BE_STATEMENT *st, uint32_t) { BE_Statement_SetLocalIban(st, "de00100200300001234567"); },
     kBooking, 0},
    {"ibanDiffers", [](BE_STATEMENT *st, uint32_t) { BE_Statement_SetLocalIban(st, "DE00100200300001234568"); },
     kBooking, 1},
    {"currencyDiffers", [](BE_STATEMENT *st, uint32_t) { BE_Statement_SetCurrency(st, "USD"); }, kBooking, 1},
    {"remoteBicOnlyStored", [](BE_STATEMENT *st, uint32_t) { BE_Statement_SetRemoteBic(st, "OTHRFRPP"); }, kBooking,
     0},
    {"valutaDateOnlyStored",
     [](BE_STATEMENT *st, uint32_t) {
       Date valuta = date("20260303");
       BE_Statement_SetValutaDate(st, valuta.get());
     },
     kBooking, 0},
    {"exactValueOtherText",
     [](BE_STATEMENT *st, uint32_t) {
       Value v = value("-10.00");
       BE_Statement_SetValue(st, v.get());
     },
     kBooking, 0},
    {"otherDay",
     [](BE_STATEMENT *st, uint32_t) {
       Date d = date("20260302");
       BE_Statement_SetDate(st, d.get());
     },
     kBooking, 1},
    {"otherBankAccount", [](BE_STATEMENT *st, uint32_t second) { BE_Statement_SetBankAccountId(st, second); },
     kBooking, 1},
    {"noBankAccount", [](BE_STATEMENT *st, uint32_t) { BE_Statement_SetBankAccountId(st, 0); }, kBooking, 0},
};

class StoredFields : public StmTest, public ::testing::WithParamInterface<StoredFieldCase> {};

TEST_P(StoredFields, DecideDuplicatesAsTheComparisonDoes) {
  const StoredFieldCase &c = GetParam();
  Statement st = marchBooking("-10", "Hans Mueller", "Miete Maerz", firstAccount_);
  BE_Statement_SetCurrency(st.get(), "EUR");
  BE_Statement_SetFiId(st.get(), "F-1");
  BE_Statement_SetLocalBankCode(st.get(), kFirstBank.bankCode);
  BE_Statement_SetLocalAccountNumber(st.get(), kFirstBank.accountNumber);
  BE_Statement_SetLocalIban(st.get(), kFirstBank.iban);
  c.change(st.get(), secondAccount_);
  ASSERT_EQ(0, BE_Book_AddStatement(book_.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, st.get(), 1));
  ContextBuilder ctx;
  ctx.statements(kFirstBank, {c.imported});
  StatementList added(BE_Statement_List_new());
  ASSERT_EQ(0, importContext(ctx.get(), added.get()));
  EXPECT_EQ(static_cast<uint32_t>(c.expectedNew), BE_Statement_List_GetCount(added.get()));
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredFields, ::testing::ValuesIn(kStoredFieldCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Each imported booking pairs with the first stored one, in the order they were stored, that
// matches and is not paired yet; statements without a bank account count in that order too.
TEST_F(StmTest, ImportedBookingsPairWithStoredOnesInTheirOrder) {
  auto store = [&](uint32_t bankAccountId, const char *purpose) {
    Statement st = marchBooking("-10", "Shop", purpose, bankAccountId);
    ASSERT_EQ(0, BE_Book_AddStatement(book_.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, st.get(), 1));
  };
  // Stored first, without bank account or purpose: it matches either import and takes the first.
  store(0, nullptr);
  store(firstAccount_, "Coffee");
  ContextBuilder ctx;
  ctx.statements(kFirstBank, {{"20260301", "-10", "Shop", "Coffee"}, {"20260301", "-10", "Shop", "Tea"}});
  StatementList added(BE_Statement_List_new());
  ASSERT_EQ(0, importContext(ctx.get(), added.get()));
  ASSERT_EQ(1u, BE_Statement_List_GetCount(added.get()));
  EXPECT_STREQ("Tea", BE_Statement_GetPurpose(BE_Statement_List_First(added.get())));
}

// The hash of an imported statement is that of the banking transaction's conversion, also when
// the valuta date stands in for a missing date (the hash is of the statement without date).
TEST_F(StmTest, ImportedStatementsCarryTheHashOfTheirConversion) {
  ContextBuilder ctx;
  ZV_TRANSACTION *dated = bankingTransaction(kFirstBank, {"20260301", "-5"}, ZV_Transaction_TypeStatement);
  ZV_TRANSACTION *undated = bankingTransaction(kFirstBank, {nullptr, "-6"}, ZV_Transaction_TypeStatement);
  Date valuta = date("20260305");
  ZV_Transaction_SetValutaDate(undated, valuta.get());
  std::vector<std::string> expected;
  for (const ZV_TRANSACTION *t : {dated, undated}) {
    Statement converted(BE_Statement_new());
    ASSERT_EQ(0, BE_StatementImport_TransactionToStatement(t, converted.get()));
    ASSERT_NE(nullptr, BE_Statement_GetHash(converted.get()));
    expected.push_back(BE_Statement_GetHash(converted.get()));
  }
  EXPECT_NE(expected[0], expected[1]);
  ZV_ImExporterAccountInfo_AddTransaction(ctx.info(kFirstBank), dated);
  ZV_ImExporterAccountInfo_AddTransaction(ctx.info(kFirstBank), undated);
  StatementList added(BE_Statement_List_new());
  ASSERT_EQ(0, importContext(ctx.get(), added.get()));
  std::vector<std::string> hashes;
  for (BE_STATEMENT *st = BE_Statement_List_First(added.get()); st; st = BE_Statement_List_Next(st))
    hashes.push_back(BE_Statement_GetHash(st) ? BE_Statement_GetHash(st) : "");
  EXPECT_EQ(expected, hashes);
}

TEST_F(StmTest, ExtractionSelectsWithoutStoring) {
  ContextBuilder first;
  first.statements(kFirstBank, {{"20260301", "-10"}});
  ASSERT_EQ(0, importContext(first.get()));
  ContextBuilder ctx;
  ctx.statements(kFirstBank, {{"20260301", "-10"}, {"20260301", "-11"}});
  StatementList extracted(BE_Statement_List_new());
  ASSERT_EQ(0, BE_StatementImport_ExtractNewStatements(book_.get(), ctx.info(kFirstBank),
                                                       BE_BOOK_TABLE_TYPE_BANKSTATEMENT, firstAccount_,
                                                       extracted.get(), 0));
  ASSERT_EQ(1u, BE_Statement_List_GetCount(extracted.get()));
  EXPECT_EQ("-11", text(BE_Statement_GetValue(BE_Statement_List_First(extracted.get()))));
  EXPECT_EQ(firstAccount_, BE_Statement_GetBankAccountId(BE_Statement_List_First(extracted.get())));
  EXPECT_EQ(1, count(BE_BOOK_TABLE_TYPE_BANKSTATEMENT));
}

// Imports the contexts as the parts of one file → the code of the first failing step, with the
// number of statements stored in *stored.
int importParts(BE_BOOK *book, const std::vector<ZV_IMEXPORTER_CONTEXT *> &parts, int *stored) {
  BE_STATEMENT_IMPORT *begun = nullptr;
  int rv = BE_StatementImport_Begin(book, &begun);
  if (rv < 0) return rv;
  be::StatementImportPtr import(begun);
  for (ZV_IMEXPORTER_CONTEXT *part : parts) {
    if ((rv = BE_StatementImport_ContextAssignAccountIds(book, part)) < 0) return rv;
    if ((rv = BE_StatementImport_AddContext(import.get(), part)) < 0) return rv;
  }
  return BE_StatementImport_Finish(import.get(), stored);
}

// An account info of more bookings than the import makes statements of at once is stored in
// parts of whole days: every booking once, the days in the file's order (newest first here),
// the stored duplicates dropped on the days of every part, and the count handed back.
TEST_F(StmTest, LongAccountInfoIsImportedInPartsAsOne) {
  constexpr int kDays = 12, kPerDay = 500;  // two parts
  std::vector<std::string> days, amounts;
  for (int d = kDays; d >= 1; d--) days.push_back("202603" + std::string(d < 10 ? "0" : "") + std::to_string(d));
  for (int i = 0; i < kPerDay; i++) amounts.push_back("-" + std::to_string(i + 1));
  ContextBuilder before;
  std::vector<Line> stored;
  for (const std::string &day : days) stored.push_back({day.c_str(), "-1"});
  before.statements(kFirstBank, stored);
  ASSERT_EQ(0, importContext(before.get()));

  // Each day: two identical bookings of -1 (one of them stored) and the rest all different.
  ContextBuilder file;
  std::vector<Line> lines;
  for (const std::string &day : days) {
    lines.push_back({day.c_str(), "-1"});
    for (const std::string &amount : amounts) lines.push_back({day.c_str(), amount.c_str()});
  }
  file.statements(kFirstBank, lines);
  int added = -1;
  ASSERT_EQ(0, importParts(book_.get(), {file.get()}, &added));
  EXPECT_EQ(kDays * kPerDay, added);
  const std::vector<Statement> all = statements(BE_BOOK_TABLE_TYPE_BANKSTATEMENT);
  ASSERT_EQ(size_t(kDays * (kPerDay + 1)), all.size());
  std::vector<std::string> storedDays;
  for (size_t i = kDays; i < all.size(); i++) {
    const std::string day = std::to_string(BE_Statement_ComparedDate(BE_Statement_GetDate(all[i].get())));
    if (storedDays.empty() || storedDays.back() != day) storedDays.push_back(day);
  }
  EXPECT_EQ(days, storedDays);

  ASSERT_EQ(0, importParts(book_.get(), {file.get()}, &added));
  EXPECT_EQ(0, added);
  EXPECT_EQ(kDays * (kPerDay + 1), count(BE_BOOK_TABLE_TYPE_BANKSTATEMENT));
}

// The parts of one file are one import: a day that two parts share keeps n - s of its
// identical bookings against s stored ones (none dropped as the duplicate of another part's),
// and a part that fails stores nothing of any part.
class FileInParts : public StoredCharges {};

TEST_P(FileInParts, PartsNeverDropEachOthersBookings) {
  const int stored = GetParam();
  ContextBuilder first, second;
  first.statements(kFirstBank, {charge, charge});
  second.statements(kFirstBank, {charge, {"20070905", "-1"}});
  int added = -1;
  ASSERT_EQ(0, importParts(book_.get(), {first.get(), second.get()}, &added));
  EXPECT_EQ(std::max(stored, 3) - stored + 1, added);
  EXPECT_EQ(std::max(stored, 3) + 1, count(BE_BOOK_TABLE_TYPE_BANKSTATEMENT));
}

INSTANTIATE_TEST_SUITE_P(StoredBefore, FileInParts, ::testing::Values(0, 1, 3, 4));

TEST_F(StmTest, FailingPartStoresNoPart) {
  ContextBuilder first, second;
  first.statements(kFirstBank, {{"20260301", "-10"}});
  second.statements(kFirstBank, {{nullptr, "-11"}});  // no date: refused
  int added = -1;
  EXPECT_GT(0, importParts(book_.get(), {first.get(), second.get()}, &added));
  EXPECT_EQ(0, count(BE_BOOK_TABLE_TYPE_BANKSTATEMENT));
  // An import given up before its end stores nothing either.
  BE_STATEMENT_IMPORT *begun = nullptr;
  ASSERT_EQ(0, BE_StatementImport_Begin(book_.get(), &begun));
  ASSERT_EQ(0, BE_StatementImport_AddContext(begun, first.get()));
  BE_StatementImport_free(begun);
  EXPECT_EQ(0, count(BE_BOOK_TABLE_TYPE_BANKSTATEMENT));
}

TEST_F(StmTest, EmptyContextOpensAndClosesTheEdit) {
  ContextBuilder ctx;
  EXPECT_EQ(0, importContext(ctx.get()));
  EXPECT_EQ(0, count(BE_BOOK_TABLE_TYPE_BANKSTATEMENT));
}

}  // namespace
}  // namespace stmtest
