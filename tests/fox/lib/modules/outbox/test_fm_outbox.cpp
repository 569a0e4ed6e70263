// The outbox page against the scripted test bank: a transfer and a statement request are
// sent in one session (PIN dialog, flicker TAN dialog, the transactions to book), the
// result context is kept and imported; aborts at the PIN or the TAN leave outbox and book
// consistent, and a second send then completes them.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <engine/be_engine.h>
#include <engine/lib/book/be_accountbalance.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction.h>
#include <gui/ff_gui.h>
#include <modules/ff_modulemanager.h>
#include <modules/outbox/fm_outbox.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <views/ff_bankingjobtree.h>

#include "foxbank.h"
#include "session_answers.h"

namespace {

class OutboxPageTest : public foxtest::BankWindowTest {
protected:
  void SetUp() override {
    BankWindowTest::SetUp();
    gui_ = std::make_unique<FF_Gui>(foxtest::app(), BE_GetUserDataFolder());
    gui_->setPasswordDb(VELK_DB_Group_new("TempPasswords"), 0);
    previousGui_ = VELK_Gui_GetGui();
    VELK_Gui_SetGui(gui_->getCInterface());
  }
  void addModules(FF_ModuleManager *mm) override {
    module_ = new FM_Outbox(mm);
    mm->addModule(module_);
  }
  void TearDown() override {
    ZV_Transaction_List_Clear(foxtest::app()->getOutbox());
    VELK_Gui_SetGui(previousGui_);
    gui_.reset();
    BankWindowTest::TearDown();
  }

  // Queues a SEPA transfer of the book and a statement request, in this order.
  void queueTransferAndRequest() {
    FF_App *app = foxtest::app();
    transferId_ = addTransfer(BE_STATEMENT_FLAGS_JOB_SEPATRANSFER, "-450", BE_Statement_Status_Enqueued);
    BE_STATEMENT *read = nullptr;
    ASSERT_EQ(0, BE_Book_ReadStatement(book_.get(), BE_BOOK_TABLE_TYPE_BANKTRANSFER, transferId_, &read));
    be::StatementPtr transfer(read);
    ASSERT_EQ(0, app->enqueueTransfer(window_, transfer.get(), transferId_));
    transferJob_ = ZV_Transaction_List_First(app->getOutbox());
    requestJob_ = newRequest(ZV_Transaction_CommandGetTransactions);
    app->enqueueTransaction(requestJob_);
    app->signalOutboxChanged();
  }
  void sendAll() { guitest::command(module_->getPage(), FM_OutboxPage::ID_SEND_ALL); }

  // The stored account balances, as exact texts.
  std::vector<std::string> accountBalances() {
    be::AccountBalanceListPtr list(BE_AccountBalance_List_new());
    BE_Book_ReadAccountBalanceList(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, list.get());
    std::vector<std::string> values;
    for (BE_ACCOUNTBALANCE *b = BE_AccountBalance_List_First(list.get()); b; b = BE_AccountBalance_List_Next(b))
      values.push_back(brindortest::text(BE_AccountBalance_GetValue(b)));
    std::sort(values.begin(), values.end());
    return values;
  }
  // The result contexts kept in the settings group "bankingctx".
  int keptContexts() {
    int n = 0;
    if (DIR *dir = opendir((std::string(BE_GetUserDataFolder()) + "/settings/bankingctx").c_str())) {
      while (struct dirent *e = readdir(dir)) {
        const std::string name = e->d_name;
        n += name.size() > 5 && name.compare(name.size() - 5, 5, ".conf") == 0;
      }
      closedir(dir);
    }
    return n;
  }
  FF_BankingJobTree *tree() { return module_->getPage()->getJobTree(); }
  // The Status column of the job's row.
  std::string shownStatus(const ZV_TRANSACTION *job) {
    FF_BankingJobTreeItem *item = tree()->findJobItemById((int)ZV_Transaction_GetUniqueId(job));
    return item ? item->getText().section('\t', 5).text() : "<no row>";
  }
  // The name of the session folder that holds the job's row.
  std::string sessionOf(const ZV_TRANSACTION *job) {
    FF_BankingJobTreeItem *item = tree()->findJobItemById((int)ZV_Transaction_GetUniqueId(job));
    auto *group = item ? dynamic_cast<FF_GroupTreeItem *>(item->getParent()) : nullptr;
    return group && group->getGroup() ? BE_Group_GetName(group->getGroup()) : "<none>";
  }

  std::unique_ptr<FF_Gui> gui_;
  VELK_GUI *previousGui_ = nullptr;
  FM_Outbox *module_ = nullptr;
  uint32_t transferId_ = 0;
  ZV_TRANSACTION *transferJob_ = nullptr;
  ZV_TRANSACTION *requestJob_ = nullptr;
};

TEST_F(OutboxPageTest, SendAllRunsOneSessionAndImportsItsResult) {
  queueTransferAndRequest();
  EXPECT_EQ("Session-01", sessionOf(transferJob_));
  EXPECT_EQ("Session-01", sessionOf(requestJob_));
  EXPECT_EQ("new", shownStatus(transferJob_));
  foxtest::SessionAnswers answers;
  sendAll();
  EXPECT_EQ((std::vector<std::string>{"pin", "flicker", "transactions 2"}), answers.state().seen);

  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(transferJob_));
  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(requestJob_));
  EXPECT_EQ("accepted", shownStatus(transferJob_));
  EXPECT_EQ(BE_Statement_Status_Accepted, transferStatus(transferId_));
  EXPECT_EQ(2u, statementCount());
  EXPECT_EQ(2u, bookedStatementCount());
  // The bank's account holds both bookings, the automatic equity account the other side.
  EXPECT_EQ((std::vector<std::string>{brindortest::valueText("-2765.40"), brindortest::valueText("2765.40")}),
            accountBalances());
  EXPECT_EQ(1, keptContexts());
  // Nothing of the session's secrets is kept.
  EXPECT_EQ(nullptr, VELK_DB_GetFirstVar(VELK_Gui_GetPasswordDb(gui_->getCInterface())));

  // Nothing new is left: a second press sends nothing.
  answers.state().seen.clear();
  sendAll();
  EXPECT_TRUE(answers.state().seen.empty());
  EXPECT_EQ(1, keptContexts());
}

// The bank fails one job of a session of three (transfer, statement request, balance
// request; parameter: the failing command): that job alone is marked failed, the others
// complete, and nothing of the failed job lands in the book.
class OutboxFailTest : public OutboxPageTest, public ::testing::WithParamInterface<int> {};

TEST_P(OutboxFailTest, AJobTheBankFailsIsMarkedAndTheOthersComplete) {
  const int failing = GetParam();
  const bool transferFails = failing == ZV_Transaction_CommandSepaTransfer;
  std::string script = foxtest::testBankScript();
  const std::string account = "accountNumber = \"1234567890\"\n";
  ASSERT_NE(std::string::npos, script.find(account));
  script.insert(script.find(account) + account.size(), "    failCommand = " + std::to_string(failing) + "\n");
  testsupport::writeFile(home_.file("bank.conf"), script);
  queueTransferAndRequest();
  ZV_TRANSACTION *balanceJob = newRequest(ZV_Transaction_CommandGetBalance);
  foxtest::app()->enqueueTransaction(balanceJob);
  foxtest::app()->signalOutboxChanged();

  foxtest::SessionAnswers answers;
  sendAll();
  const std::vector<std::string> expected =
      transferFails ? std::vector<std::string>{"pin", "transactions 2"} : std::vector<std::string>{"pin", "flicker"};
  EXPECT_EQ(expected, answers.state().seen);
  for (ZV_TRANSACTION *job : {transferJob_, requestJob_, balanceJob}) {
    const bool failed = ZV_Transaction_GetCommand(job) == failing;
    EXPECT_EQ(failed ? ZV_Transaction_StatusError : ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(job))
        << "job " << ZV_Transaction_GetUniqueId(job);
    EXPECT_EQ(failed ? "error" : "accepted", shownStatus(job));
  }
  // The book's transfers have no error status: a failed one counts as aborted, never as done.
  EXPECT_EQ(transferFails ? BE_Statement_Status_Aborted : BE_Statement_Status_Accepted, transferStatus(transferId_));
  EXPECT_EQ(transferFails ? 2u : 0u, statementCount());
  EXPECT_EQ(transferFails ? 2u : 0u, bookedStatementCount());

  // The failed job is not sent again by itself.
  answers.state().seen.clear();
  sendAll();
  EXPECT_TRUE(answers.state().seen.empty());
}

INSTANTIATE_TEST_SUITE_P(FailingCommand, OutboxFailTest,
                         ::testing::Values(ZV_Transaction_CommandSepaTransfer, ZV_Transaction_CommandGetTransactions));

// Every column is at least as wide as the texts of its rows, so none is cut off.
TEST_F(OutboxPageTest, ColumnsGrowToTheirTexts) {
  queueTransferAndRequest();
  for (const ZV_TRANSACTION *job : {transferJob_, requestJob_}) {
    const FXString row = tree()->findJobItemById((int)ZV_Transaction_GetUniqueId(job))->getText();
    for (FXint col = 1; col < tree()->getNumHeaders(); col++)
      EXPECT_LT(tree()->getFont()->getTextWidth(row.section('\t', col)), tree()->getHeaderSize(col))
          << "column " << col << " of job " << ZV_Transaction_GetUniqueId(job);
  }
}

class OutboxAbortTest : public OutboxPageTest, public ::testing::WithParamInterface<bool> {};

// Parameter: true aborts at the PIN, false at the TAN.
TEST_P(OutboxAbortTest, AnAbortChangesNothingAndASecondSendCompletes) {
  const bool atPin = GetParam();
  queueTransferAndRequest();
  {
    foxtest::SessionAnswers answers;
    answers.state().cancelPin = atPin;
    answers.state().cancelTan = !atPin;
    sendAll();
    const std::vector<std::string> expected =
        atPin ? std::vector<std::string>{"pin"} : std::vector<std::string>{"pin", "flicker"};
    EXPECT_EQ(expected, answers.state().seen);
  }
  // Neither job reached the bank: both can be sent again; the book is untouched.
  EXPECT_EQ(ZV_Transaction_StatusNone, ZV_Transaction_GetStatus(transferJob_));
  EXPECT_EQ(ZV_Transaction_StatusNone, ZV_Transaction_GetStatus(requestJob_));
  EXPECT_EQ(BE_Statement_Status_Enqueued, transferStatus(transferId_));
  EXPECT_EQ(0u, statementCount());
  EXPECT_EQ(0, keptContexts());

  foxtest::SessionAnswers answers;
  sendAll();
  EXPECT_EQ((std::vector<std::string>{"pin", "flicker", "transactions 2"}), answers.state().seen);
  EXPECT_EQ(BE_Statement_Status_Accepted, transferStatus(transferId_));
  EXPECT_EQ(2u, bookedStatementCount());
}

INSTANTIATE_TEST_SUITE_P(AtPinOrTan, OutboxAbortTest, ::testing::Bool());

TEST_F(OutboxPageTest, AbortSelectedCancelsOnlyJobsNotAtTheBank) {
  queueTransferAndRequest();
  ZV_Transaction_SetStatus(requestJob_, ZV_Transaction_StatusSent);
  tree()->selectJob((int)ZV_Transaction_GetUniqueId(transferJob_), true);
  tree()->selectJob((int)ZV_Transaction_GetUniqueId(requestJob_), true);
  guitest::command(module_->getPage(), FM_OutboxPage::ID_ABORT_SELECTED);
  EXPECT_EQ(ZV_Transaction_StatusAborted, ZV_Transaction_GetStatus(transferJob_));
  EXPECT_EQ(BE_Statement_Status_Aborted, transferStatus(transferId_));
  EXPECT_EQ(ZV_Transaction_StatusSent, ZV_Transaction_GetStatus(requestJob_));
  EXPECT_EQ("aborted", shownStatus(transferJob_));
}

// Jobs are shown in one folder per online session: those queued after a send, or after an
// abort that cancelled something, belong to the next session.
TEST_F(OutboxPageTest, JobsAreGroupedByTheirSession) {
  queueTransferAndRequest();
  {
    foxtest::SessionAnswers answers;
    sendAll();
  }
  ZV_TRANSACTION *second = newRequest(ZV_Transaction_CommandGetBalance);
  foxtest::app()->enqueueTransaction(second);
  foxtest::app()->signalOutboxChanged();
  EXPECT_EQ("Session-01", sessionOf(transferJob_));
  EXPECT_EQ("Session-02", sessionOf(second));

  tree()->selectJob((int)ZV_Transaction_GetUniqueId(second), true);
  guitest::command(module_->getPage(), FM_OutboxPage::ID_ABORT_SELECTED);
  ZV_TRANSACTION *third = newRequest(ZV_Transaction_CommandGetBalance);
  foxtest::app()->enqueueTransaction(third);
  foxtest::app()->signalOutboxChanged();
  EXPECT_EQ("Session-02", sessionOf(second));
  EXPECT_EQ("Session-03", sessionOf(third));
  // Folders come in session order, each job once.
  std::vector<std::string> folders;
  for (FXFoldingItem *i = tree()->getFirstItem(); i; i = i->getNext()) folders.push_back(i->getText().text());
  EXPECT_EQ((std::vector<std::string>{"Session-01", "Session-02", "Session-03"}), folders);
}

TEST_F(OutboxPageTest, ARebuildKeepsTheCurrentJobAndSelectedFoldersSendNothing) {
  queueTransferAndRequest();
  FF_BankingJobTreeItem *item = tree()->findJobItemById((int)ZV_Transaction_GetUniqueId(requestJob_));
  ASSERT_NE(nullptr, item);
  tree()->setCurrentItem(item);
  foxtest::app()->signalOutboxChanged();
  EXPECT_EQ(requestJob_, tree()->getCurrentJob());
  EXPECT_TRUE(tree()->findJobItemById((int)ZV_Transaction_GetUniqueId(requestJob_))->isSelected());

  // Only the session folder selected: none of its jobs is sent.
  tree()->killSelection();
  tree()->selectItem(tree()->getFirstItem());
  foxtest::SessionAnswers answers;
  guitest::command(module_->getPage(), FM_OutboxPage::ID_SEND_SELECTED);
  EXPECT_TRUE(answers.state().seen.empty());
  EXPECT_EQ(ZV_Transaction_StatusNone, ZV_Transaction_GetStatus(transferJob_));
  EXPECT_EQ(0, keptContexts());
}

TEST_F(OutboxPageTest, ClosingTheBookAbortsOpenJobsAndEmptiesTheOutbox) {
  queueTransferAndRequest();
  foxtest::app()->signalBookClosing();
  EXPECT_EQ(BE_Statement_Status_Aborted, transferStatus(transferId_));
  EXPECT_EQ(0u, ZV_Transaction_List_GetCount(foxtest::app()->getOutbox()));
  EXPECT_EQ(nullptr, tree()->getFirstItem());
}

}  // namespace
