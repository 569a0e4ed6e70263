// Statements back to banking transactions: status and recurrence maps, and the round trip
// through the import's conversion.
#include <engine/lib/book/be_recurrence.h>
#include <engine/lib/statements/be_stm_export.h>
#include <engine/lib/statements/be_stm_import.h>
#include <velkano/error.h>

#include "stm_test_support.h"

namespace stmtest {
namespace {

using Transaction = zv::TransactionPtr;

// A status is checked at two points: banking is what the export must write, readBack what the
// import must make of that. They are separate because the mapping is not one-to-one: statement
// status 1 goes out as 2, and that 2 comes back as 2, not as 1.
struct StatusCase {
  int statement;
  int banking;
  int readBack;
};

class StatusRoundTrip : public EngineTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusRoundTrip, MapsBothWays) {
  const StatusCase c = GetParam();
  Statement st(BE_Statement_new());
  BE_Statement_SetStatus(st.get(), c.statement);
  Transaction t(ZV_Transaction_new());
  // A failed conversion ends the case here, so the status checks below never judge a half-filled
  // transaction.
  ASSERT_EQ(0, BE_StatementExport_StatementToTransaction(st.get(), t.get()));
  EXPECT_EQ(c.banking, ZV_Transaction_GetStatus(t.get()));
  Statement back(BE_Statement_new());
  // The import fills a fresh statement from t alone, so a status can reach back only by way of the
  // banking transaction.
  ASSERT_EQ(0, BE_StatementImport_TransactionToStatement(t.get(), back.get()));
  EXPECT_EQ(c.readBack, BE_Statement_GetStatus(back.get()));
}

// Only the second row changes on the round trip (1, 2, 2). The others return to the status they
// began with, although 10, 5 and 9 have other numbers on the banking side (3, 6 and 10).
INSTANTIATE_TEST_SUITE_P(Cases, StatusRoundTrip,
                         ::testing::Values(StatusCase{10, 3, 10}, StatusCase{1, 2, 2}, StatusCase{5, 6, 5},
                                           StatusCase{9, 10, 9}, StatusCase{0, 0, 0}));

// period and on go into the recurrence; bankingPeriod and executionDay are expected in the
// transaction. An expected 0 marks a part that has no fitting banking value.
struct PeriodCase {
  int period;
  int on;
  int bankingPeriod;
  int executionDay;
};

class RecurrenceExport : public EngineTest, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(RecurrenceExport, SetsPeriodAndDayWhereTheyFit) {
  const PeriodCase c = GetParam();
  Statement st(BE_Statement_new());
  BE_RECURRENCE *rec = BE_Recurrence_new();
  BE_Recurrence_SetPeriod(rec, c.period);
  BE_Recurrence_SetOn(rec, c.on);
  // The same interval is used in all rows, so the cycle must go out as 2 even where the period
  // itself is exported as 0.
  BE_Recurrence_SetEvery(rec, 2);
  BE_Statement_SetRecurrence(st.get(), rec);
  Transaction t(ZV_Transaction_new());
  BE_StatementExport_StatementToTransaction(st.get(), t.get());
  EXPECT_EQ(c.bankingPeriod, ZV_Transaction_GetPeriod(t.get()));
  EXPECT_EQ(c.executionDay, ZV_Transaction_GetExecutionDay(t.get()));
  EXPECT_EQ(2, ZV_Transaction_GetCycle(t.get()));
}

// A weekly recurrence on day 9 keeps its period but gives execution day 0, while day 3 is passed
// on. A monthly one takes day 31 unchanged. A yearly one gives 0 for both, although its day 1
// would fit a week or a month.
INSTANTIATE_TEST_SUITE_P(Cases, RecurrenceExport,
                         ::testing::Values(PeriodCase{BE_Recurrence_Period_Weeks, 9, 2, 0},
                                           PeriodCase{BE_Recurrence_Period_Weeks, 3, 2, 3},
                                           PeriodCase{BE_Recurrence_Period_Months, 31, 1, 31},
                                           PeriodCase{BE_Recurrence_Period_Years, 1, 0, 0}));

// A text field of statements with its name on the banking side.
struct TextField {
  const char *value;
  void (*setOnStatement)(BE_STATEMENT *, const char *);
  const char *(*ofStatement)(const BE_STATEMENT *);
  // Read from the transaction between export and import. The banking name can differ from the
  // statement's: the info text, for one, is read as the transaction text.
  const char *(*ofBanking)(const ZV_TRANSACTION *);
};

// Every text the statement carries goes out to the banking transaction and comes back.
TEST_F(EngineTest, TextFieldsGoOutAndComeBack) {
  // No two rows share a value, so a text that lands in another row's field shows up as a mismatch.
  // A new text field needs a value of its own too.
  const TextField fields[] = {
      {"de", BE_Statement_SetLocalCountry, BE_Statement_GetLocalCountry, ZV_Transaction_GetLocalCountry},
      {"10020030", BE_Statement_SetLocalBankCode, BE_Statement_GetLocalBankCode, ZV_Transaction_GetLocalBankCode},
      {"1234567", BE_Statement_SetLocalAccountNumber, BE_Statement_GetLocalAccountNumber,
       ZV_Transaction_GetLocalAccountNumber},
      {"DE02120300000000202051", BE_Statement_SetLocalIban, BE_Statement_GetLocalIban, ZV_Transaction_GetLocalIban},
      {"TESTDEXXXXX", BE_Statement_SetLocalBic, BE_Statement_GetLocalBic, ZV_Transaction_GetLocalBic},
      {"Erika", BE_Statement_SetLocalName, BE_Statement_GetLocalName, ZV_Transaction_GetLocalName},
      {"at", BE_Statement_SetRemoteCountry, BE_Statement_GetRemoteCountry, ZV_Transaction_GetRemoteCountry},
      {"50060070", BE_Statement_SetRemoteBankCode, BE_Statement_GetRemoteBankCode, ZV_Transaction_GetRemoteBankCode},
      {"7654321", BE_Statement_SetRemoteAccountNumber, BE_Statement_GetRemoteAccountNumber,
       ZV_Transaction_GetRemoteAccountNumber},
      {"AT611904300234573201", BE_Statement_SetRemoteIban, BE_Statement_GetRemoteIban, ZV_Transaction_GetRemoteIban},
      {"REMOTEATXXX", BE_Statement_SetRemoteBic, BE_Statement_GetRemoteBic, ZV_Transaction_GetRemoteBic},
      {"Corner Market", BE_Statement_SetRemoteName, BE_Statement_GetRemoteName, ZV_Transaction_GetRemoteName},
      {"FI-1", BE_Statement_SetFiId, BE_Statement_GetFiId, ZV_Transaction_GetFiId},
      {"Card payment", BE_Statement_SetInfoText, BE_Statement_GetInfoText, ZV_Transaction_GetTransactionText},
      {"CUST-1", BE_Statement_SetCustomerRef, BE_Statement_GetCustomerRef, ZV_Transaction_GetCustomerReference},
      {"BANK-1", BE_Statement_SetBankRef, BE_Statement_GetBankRef, ZV_Transaction_GetBankReference},
      {"Invoice 4711", BE_Statement_SetPurpose, BE_Statement_GetPurpose, ZV_Transaction_GetPurpose},
      {"expense:Food", BE_Statement_SetCategory, BE_Statement_GetCategory, ZV_Transaction_GetCategory},
      {"E2E-1", BE_Statement_SetEndToEndId, BE_Statement_GetEndToEndId, ZV_Transaction_GetEndToEndReference},
  };
  Statement st(BE_Statement_new());
  // All texts are set on one statement before the single export, so a field that overwrites
  // another is noticed as well.
  for (const TextField &f : fields) f.setOnStatement(st.get(), f.value);
  Transaction t(ZV_Transaction_new());
  ASSERT_EQ(0, BE_StatementExport_StatementToTransaction(st.get(), t.get()));
  Statement back(BE_Statement_new());
  ASSERT_EQ(0, BE_StatementImport_TransactionToStatement(t.get(), back.get()));
  for (const TextField &f : fields) {
    // The banking side is checked on its own because the round trip alone would still pass if
    // export and import both swapped the same two fields.
    EXPECT_STREQ(f.value, f.ofBanking(t.get()));
    EXPECT_STREQ(f.value, f.ofStatement(back.get()));
  }
}

TEST_F(StmTest, ExportContextCopiesTheSelectedTransfers) {
  ContextBuilder ctx;
  // Both transfers come in with id 0, which makes the import add them as new ones. They differ in
  // date, which the export's filter uses to pick one.
  ctx.transfer(kFirstBank, 0, ZV_Transaction_StatusAccepted, {"20260301", "-30"})
      .transfer(kFirstBank, 0, ZV_Transaction_StatusAccepted, {"20260302", "-40"});
  ASSERT_EQ(0, importContext(ctx.get()));
  Context out(ZV_ImExporterContext_new());
  ASSERT_EQ(0, BE_StatementExport_ExportContext(book_.get(), out.get(), BE_BOOK_TABLE_TYPE_BANKTRANSFER,
                                                "$date==\"20260302\""));
  ASSERT_EQ(1u, ZV_ImExporterContext_GetAccountInfoCount(out.get()));
  // The exported transfer is looked up as a statement: the export does not keep the transfer type
  // it was imported with.
  ZV_TRANSACTION *t = ZV_ImExporterAccountInfo_GetFirstTransaction(
      ZV_ImExporterContext_GetFirstAccountInfo(out.get()), ZV_Transaction_TypeStatement, 0);
  ASSERT_NE(nullptr, t);
  EXPECT_STREQ("EUR", ZV_Value_GetCurrency(ZV_Transaction_GetValue(t)));
  // The id must come from the stored transfer, as the imported transaction carried 0.
  EXPECT_NE(0u, ZV_Transaction_GetIdForApplication(t));
  // A filter that matches nothing is a success, not an error. Reusing out does no harm here, since
  // only the return codes are looked at from now on.
  EXPECT_EQ(0, BE_StatementExport_ExportContext(book_.get(), out.get(), BE_BOOK_TABLE_TYPE_BANKTRANSFER,
                                                "$date==\"19990101\""));
  // The account table holds no statements to export, so asking for it is refused with this very
  // code, even without a filter.
  EXPECT_EQ(VELK_ERROR_INVALID, BE_StatementExport_ExportContext(book_.get(), out.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, nullptr));
}

}  // namespace
}  // namespace stmtest
