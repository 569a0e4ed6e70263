// The outbox of the application object: queuing jobs and book transfers, and cancelling
// by status and command with the book transfer a job came from.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_statement.h>
#include <flows/ff_outbox.h>
#include <velkano/error.h>
#include <zentavo/holders.h>

#include <flows/ff_outboxwaiting.h>
#include <velkgui/fox16_dialogs.h>

#include "foxbank.h"

namespace {

// Test fixture for the outbox of foxtest::app(): each test starts with an opened book and a set-up
// bank, and queues or cancels jobs through the ff functions. The tests count jobs in absolute
// numbers, such as 3 after three queuings, so they need an outbox that starts empty.
class OutboxTest : public foxtest::BankBookTest {
protected:
  void SetUp() override {
    BankBookTest::SetUp();
    openBook();
    setUpBank();
  }
  void TearDown() override {
    // Emptied before the base class tears down, so that no job of this test is counted by a later
    // one.
    ZV_Transaction_List_Clear(foxtest::app()->getOutbox());
    BankBookTest::TearDown();
  }
  // Walks the list to its end, so it finds the newest job only as long as queuing appends. Returns
  // null for an empty outbox. The job still belongs to the outbox and must not be freed by the
  // caller.
  ZV_TRANSACTION *lastJob() {
    ZV_TRANSACTION *last = nullptr;
    for (ZV_TRANSACTION *t = ZV_Transaction_List_First(foxtest::app()->getOutbox()); t; t = ZV_Transaction_List_Next(t))
      last = t;
    return last;
  }
};

// The questions about waiting jobs and about transfers queued without a job count them in
// words: one, or several.
TEST_F(OutboxTest, TheOutboxQuestionsCountInWords) {
  FXMainWindow *owner = guitest::newWindow("owner", 200, 100);
  owner->create();
  // The wording turns on the count: 1 gives "has" and "send it", while 2 and 12 give "have" and
  // "send them". The blank that ends each action text makes sure the pronoun is a whole word
  // there.
  const struct {
    bool orphans;
    int count;
    const char *first;
    const char *action;
  } cases[] = {
      {false, 1, "1 job in the outbox has not been sent to the bank.", "Send Now: send it "},
      {false, 2, "2 jobs in the outbox have not been sent to the bank.", "Send Now: send them "},
      {false, 12, "12 jobs in the outbox have not been sent to the bank.", "Send Now: send them "},
      {true, 1, "1 transfer is marked as queued, but no job for it waits", "Queue Again: put it "},
      {true, 3, "3 transfers are marked as queued, but no job for them waits", "Queue Again: put them "},
  };
  for (const auto &c : cases) {
    std::unique_ptr<FOX16_MessageDialog> question(c.orphans ? ffNewOrphanedTransfersQuestion(owner, c.count, "Rent")
                                                            : ffNewWaitingJobsQuestion(owner, c.count));
    // FXButton derives from FXLabel, so the cast keeps a button whose caption mentions the outbox
    // from being taken for the message. FXString::find gives -1 when nothing is found, hence the
    // test for >= 0.
    FXLabel *label = guitest::findChild<FXLabel>(
        question.get(), [](FXLabel *l) { return l->getText().find("outbox") >= 0 && !dynamic_cast<FXButton *>(l); });
    ASSERT_NE(nullptr, label) << c.count;
    const std::string text = label->getText().text();
    // Position 0 means that the message begins with this sentence; the action text may stand
    // anywhere in it.
    EXPECT_EQ(0u, text.find(c.first)) << text;
    EXPECT_NE(std::string::npos, text.find(c.action)) << text;
    EXPECT_EQ(std::string::npos, text.find("(s)")) << text;
  }
  // Each question is owned by the loop's unique_ptr and so is gone before its owner window is
  // deleted.
  delete owner;
}

TEST_F(OutboxTest, QueuedJobsKeepTheirIdOrGetAFreshOne) {
  FF_App *app = foxtest::app();
  ZV_TRANSACTION *withId = newRequest(ZV_Transaction_CommandGetBalance);
  ZV_Transaction_SetUniqueId(withId, 4711);
  // An old error status is set first, to show that queuing puts the job back to None while the id
  // 4711 is kept.
  ZV_Transaction_SetStatus(withId, ZV_Transaction_StatusError);
  ffEnqueueTransaction(app, withId);
  EXPECT_EQ(4711u, ZV_Transaction_GetUniqueId(withId));
  EXPECT_EQ(ZV_Transaction_StatusNone, ZV_Transaction_GetStatus(withId));

  // The set drops duplicates, so a size of 2 proves that the two fresh ids differ from each other.
  std::set<uint32_t> ids;
  for (int i = 0; i < 2; i++) {
    ZV_TRANSACTION *job = newRequest(ZV_Transaction_CommandGetTransactions);
    ffEnqueueTransaction(app, job);
    EXPECT_NE(0u, ZV_Transaction_GetUniqueId(job));
    ids.insert(ZV_Transaction_GetUniqueId(job));
  }
  EXPECT_EQ(2u, ids.size());
  // The job with the given id and the two with fresh ones make 3.
  EXPECT_EQ(3u, ZV_Transaction_List_GetCount(app->getOutbox()));
}

TEST_F(OutboxTest, TransferKindChoosesTheCommand) {
  // The first three kinds each have their own command; the bare number 7 in the last row shows
  // that a kind outside them becomes a SEPA transfer.
  const struct {
    uint32_t kind;
    int command;
  } cases[] = {
      {BE_STATEMENT_FLAGS_JOB_TRANSFER, ZV_Transaction_CommandTransfer},
      {BE_STATEMENT_FLAGS_JOB_INTERNALTRANSFER, ZV_Transaction_CommandInternalTransfer},
      {BE_STATEMENT_FLAGS_JOB_SEPATRANSFER, ZV_Transaction_CommandSepaTransfer},
      {7, ZV_Transaction_CommandSepaTransfer},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.kind);
    const uint32_t id = addTransfer(c.kind, "-100", BE_Statement_Status_Enqueued);
    BE_STATEMENT *read = nullptr;
    ASSERT_EQ(0, BE_Book_ReadStatement(book_.get(), BE_BOOK_TABLE_TYPE_BANKTRANSFER, id, &read));
    be::StatementPtr transfer(read);
    // The transfer's id is passed beside the transfer and must come back as the job's id for the
    // application, the link by which cancelling later finds the transfer.
    ASSERT_EQ(0, ffEnqueueTransfer(foxtest::app(), nullptr, transfer.get(), id));
    // Jobs of earlier rows are still in the outbox, so the last one is the job of this row.
    ZV_TRANSACTION *job = lastJob();
    ASSERT_NE(nullptr, job);
    EXPECT_EQ(c.command, ZV_Transaction_GetCommand(job));
    EXPECT_EQ(id, ZV_Transaction_GetIdForApplication(job));
    EXPECT_EQ(accountSpecId, ZV_Transaction_GetUniqueAccountId(job));
    EXPECT_EQ(nullptr, ZV_Transaction_GetDate(job));
    EXPECT_EQ(ZV_Transaction_StatusNone, ZV_Transaction_GetStatus(job));
  }
}

TEST_F(OutboxTest, AFailedQueuingShowsOneBoxAndLeavesTheOutbox) {
  const uint32_t id = addTransfer(BE_STATEMENT_FLAGS_JOB_SEPATRANSFER, "-100", BE_Statement_Status_Enqueued);
  BE_STATEMENT *read = nullptr;
  ASSERT_EQ(0, BE_Book_ReadStatement(book_.get(), BE_BOOK_TABLE_TYPE_BANKTRANSFER, id, &read));
  be::StatementPtr transfer(read);

  // An id that the fixture's bank does not use.
  const uint32_t unknownSpec = accountSpecId + 100;
  const struct {
    uint32_t bankAccountId;  // 0: the fixture's
    uint32_t bankingId;
    const char *title;
    const char *text;  // how the box begins, in the user's words
  } cases[] = {
      {9999, accountSpecId, "Database Error", nullptr},  // no such bank account
      {0, 0, "Internal Error",
       "The bank account is not assigned to an online banking account."},  // bank account without banking id
      {0, unknownSpec, "Banking Error",
       "Zentavo account is missing"},  // the banking layer does not know it
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    BE_BANKACCOUNT *raw = nullptr;
    // Read and written anew for each row, so the banking id set by one row does not carry over to
    // the next. In the first row this account is in order and only the transfer's 9999 fails; in
    // the other two the transfer points to this account and its banking id fails.
    ASSERT_EQ(0, BE_Book_ReadBankAccount(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, bankAccountId, &raw));
    be::BankAccountPtr ba(raw);
    BE_BankAccount_SetBankingId(ba.get(), c.bankingId);
    ASSERT_EQ(0, BE_Book_WriteBankAccount(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba.get(), 1));
    BE_Statement_SetBankAccountId(transfer.get(), c.bankAccountId ? c.bankAccountId : bankAccountId);
    // Made after the preparation and anew for each row, so the count of 1 covers this queuing
    // alone.
    foxtest::MessageBoxes boxes;
    EXPECT_LT(ffEnqueueTransfer(foxtest::app(), nullptr, transfer.get(), id), 0);
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ(c.title, boxes.boxes()[0].title);
    // rfind with start position 0 matches only at the beginning, so this is a prefix test. Rows
    // without a text check the title only.
    if (c.text) EXPECT_EQ(0u, boxes.boxes()[0].text.rfind(c.text, 0)) << boxes.boxes()[0].text;
    EXPECT_EQ(0u, ZV_Transaction_List_GetCount(foxtest::app()->getOutbox()));
  }
}

// Only jobs the bank cannot have yet (-1, 0, 1) are cancelled; every transfer command
// aborts its book transfer too.
TEST_F(OutboxTest, CancelByStatusAndCommand) {
  // Four transfer commands, and the standing order as the counterexample: its job can be
  // cancelled, but the transfer with that id stays as it is.
  const int commands[] = {ZV_Transaction_CommandTransfer, ZV_Transaction_CommandInternalTransfer,
                          ZV_Transaction_CommandSepaTransfer, ZV_Transaction_CommandSepaInternalTransfer,
                          ZV_Transaction_CommandCreateStandingOrder};
  for (int command : commands) {
    // Steps through the statuses as numbers, so it relies on their values being consecutive from
    // Unknown to Error.
    for (int status = ZV_Transaction_StatusUnknown; status <= ZV_Transaction_StatusError; status++) {
      SCOPED_TRACE(testing::Message() << "command " << command << " status " << status);
      // Each turn needs a new transfer, because a successful cancel changes the status of the one
      // it used.
      const uint32_t transferId = addTransfer(0, "-10", BE_Statement_Status_Enqueued);
      // The job is never queued; the smart pointer owns it, and cancelling works on the job
      // itself.
      zv::TransactionPtr job(newRequest(command));
      ZV_Transaction_SetIdForApplication(job.get(), transferId);
      ZV_Transaction_SetStatus(job.get(), status);
      const bool cancellable = status <= ZV_Transaction_StatusEnqueued;
      const bool transfer = command != ZV_Transaction_CommandCreateStandingOrder;
      const int rv = ffCancelJob(foxtest::app(), job.get(), true);
      // A refused cancel must change nothing: job and transfer both keep their status. With status
      // Enqueued, a SEPA transfer gives 0 and two aborted entries, a standing order gives 0 and an
      // aborted job only.
      EXPECT_EQ(cancellable ? 0 : VELK_ERROR_INVALID, rv);
      EXPECT_EQ(cancellable ? ZV_Transaction_StatusAborted : status, ZV_Transaction_GetStatus(job.get()));
      EXPECT_EQ(cancellable && transfer ? BE_Statement_Status_Aborted : BE_Statement_Status_Enqueued,
                transferStatus(transferId));
    }
  }
}

TEST_F(OutboxTest, CancellingAJobWhoseTransferIsGoneStillAbortsTheJob) {
  zv::TransactionPtr job(newRequest(ZV_Transaction_CommandSepaTransfer));
  // No transfer with this id was added, so reading it from the book fails.
  ZV_Transaction_SetIdForApplication(job.get(), 31337);
  ZV_Transaction_SetStatus(job.get(), ZV_Transaction_StatusNone);
  foxtest::MessageBoxes boxes;
  // The result is negative because of the missing transfer, yet the job must end as aborted all
  // the same, so a caller cannot take an error to mean that the job is unchanged.
  EXPECT_LT(ffCancelJob(foxtest::app(), job.get(), true), 0);
  EXPECT_EQ(ZV_Transaction_StatusAborted, ZV_Transaction_GetStatus(job.get()));
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find("Error reading transfer from db"));
}

}  // namespace
