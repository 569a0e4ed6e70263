// The import pipeline of the application object: a banking context into the book, with
// the questions it asks, its broadcasts, and the transfers only an outbox session may
// change.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction.h>
#include <modules/ff_modulemanager.h>
#include <velkano/error.h>
#include <zentavo/holders.h>
#include <zentavo/imexporter.h>
#include <zentavo/value.h>

#include "foxbank.h"
#include "session_answers.h"
#include "recording_module.h"

namespace {

class ImportTest : public foxtest::BankWindowTest {
protected:
  void addModules(FF_ModuleManager *mm) override {
    mm->addModule(new foxtest::RecordingModule(mm, 1, "m", &events_));
  }

  // An account info of the context for the account with iban, holding one statement.
  ZV_IMEXPORTER_ACCOUNTINFO *addStatement(const char *iban, const char *value) {
    ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetOrAddAccountInfo(ctx_.get(), 0, iban, "12030000", nullptr, 0);
    ZV_ImExporterAccountInfo_SetAccountName(info, "Giro");
    ZV_TRANSACTION *t = ZV_Transaction_new();
    ZV_Transaction_SetType(t, ZV_Transaction_TypeStatement);
    ZV_Transaction_SetDate(t, brindortest::date("20261125").get());
    ZV_Transaction_SetValutaDate(t, brindortest::date("20261125").get());
    zv::ValuePtr v(ZV_Value_fromString(value));
    ZV_Value_SetCurrency(v.get(), "EUR");
    ZV_Transaction_SetValue(t, v.get());
    ZV_Transaction_SetRemoteName(t, "Example Employer Ltd");
    ZV_Transaction_SetPurpose(t, "Salary");
    ZV_ImExporterAccountInfo_AddTransaction(info, t);
    return info;
  }
  // The bank's answer on a book transfer: accepted.
  void addTransferAnswer(ZV_IMEXPORTER_ACCOUNTINFO *info, uint32_t transferId) {
    ZV_TRANSACTION *t = ZV_Transaction_new();
    ZV_Transaction_SetType(t, ZV_Transaction_TypeTransfer);
    ZV_Transaction_SetCommand(t, ZV_Transaction_CommandSepaTransfer);
    ZV_Transaction_SetIdForApplication(t, transferId);
    ZV_Transaction_SetStatus(t, ZV_Transaction_StatusAccepted);
    ZV_Transaction_SetDate(t, brindortest::date("20261201").get());
    zv::ValuePtr v(ZV_Value_fromString("-450"));
    ZV_Value_SetCurrency(v.get(), "EUR");
    ZV_Transaction_SetValue(t, v.get());
    ZV_Transaction_SetRemoteName(t, "Home Rentals");
    ZV_ImExporterAccountInfo_AddTransaction(info, t);
  }
  std::vector<std::string> events_;
  zv::ContextPtr ctx_{ZV_ImExporterContext_new()};
};

TEST_F(ImportTest, StoresBooksAndBroadcastsInOrder) {
  addStatement("DE45120300001234567890", "2850");
  foxtest::SessionAnswers dialogs;
  events_.clear();
  EXPECT_EQ(0, foxtest::app()->importContext(window_, ctx_.get()));
  EXPECT_EQ(std::vector<std::string>{"transactions 1"}, dialogs.state().seen);  // no account question
  EXPECT_EQ(1u, statementCount());
  EXPECT_EQ(1u, bookedStatementCount());
  const std::vector<std::string> expected = {"m:tableChanged14", "m:tableChanged22", "m:tableChanged21",
                                             "m:tableChanged15", "m:tableChanged3",  "m:tableChanged3",
                                             "m:tableChanged4",  "m:tableChanged5",  "m:tableChanged15"};
  EXPECT_EQ(expected, events_);
}

TEST_F(ImportTest, CancellingTheTransactionsKeepsTheStatementsUnbooked) {
  addStatement("DE45120300001234567890", "2850");
  foxtest::SessionAnswers dialogs;
  dialogs.state().acceptTransactions = false;
  EXPECT_EQ(0, foxtest::app()->importContext(window_, ctx_.get()));
  EXPECT_EQ(1u, statementCount());
  EXPECT_EQ(0u, bookedStatementCount());
}

TEST_F(ImportTest, AnUnknownAccountIsAskedForAndCancellingStoresNothing) {
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept ? "accepted" : "cancelled");
    ctx_.reset(ZV_ImExporterContext_new());
    addStatement("DE02120300000000202051", "12.50");
    foxtest::SessionAnswers dialogs;
    dialogs.state().acceptAccount = accept;
    EXPECT_EQ(accept ? 0 : VELK_ERROR_USER_ABORTED, foxtest::app()->importContext(window_, ctx_.get()));
    ASSERT_FALSE(dialogs.state().seen.empty());
    EXPECT_EQ("select 1", dialogs.state().seen[0]);
    EXPECT_EQ(accept ? 1u : 0u, statementCount());
  }
}

// A file may carry ids of book transfers; only the answer of an outbox session changes them.
TEST_F(ImportTest, OnlyAnOutboxSessionChangesBookTransfers) {
  for (const bool fromOutbox : {false, true}) {
    SCOPED_TRACE(fromOutbox ? "outbox session" : "file");
    const uint32_t transferId = addTransfer(BE_STATEMENT_FLAGS_JOB_SEPATRANSFER, "-450", BE_Statement_Status_Enqueued);
    ctx_.reset(ZV_ImExporterContext_new());
    addTransferAnswer(addStatement("DE45120300001234567890", "2850"), transferId);
    foxtest::SessionAnswers dialogs;
    EXPECT_EQ(0, foxtest::app()->importContext(window_, ctx_.get(), fromOutbox));
    EXPECT_EQ(fromOutbox ? BE_Statement_Status_Accepted : BE_Statement_Status_Enqueued, transferStatus(transferId));
  }
}

TEST_F(ImportTest, AFailedBookingIsShownAndNothingIsBooked) {
  addStatement("DE45120300001234567890", "2850");
  // Without the account table no transaction can be made.
  ASSERT_EQ(0, BE_Book_CloseTable(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, 0));
  foxtest::SessionAnswers dialogs;
  EXPECT_LT(foxtest::app()->importContext(window_, ctx_.get()), 0);
  EXPECT_EQ(std::vector<std::string>{"box Import Error"}, dialogs.state().seen);
  EXPECT_EQ(1u, statementCount());
  EXPECT_EQ(0u, bookedStatementCount());
}

TEST_F(ImportTest, WithoutABookNothingHappens) {
  addStatement("DE45120300001234567890", "2850");
  foxtest::app()->setBook(nullptr);
  EXPECT_EQ(0, foxtest::app()->importContext(window_, ctx_.get()));
  foxtest::app()->setBook(book_.get());
  EXPECT_EQ(0u, statementCount());
}

}  // namespace
