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

#include <dialogs/ff_edittransactions.h>
#include <dialogs/tan/ff_flickerdialog.h>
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
#include <velkgui/fox16_dialogs.h>

#include "foxbank.h"
#include "session_answers.h"

namespace {

using Answers = foxtest::SessionAnswers;

class OutboxPageTest : public foxtest::BankBookTest {
protected:
  void SetUp() override {
    BankBookTest::SetUp();
    openBook();
    setUpBank();
    FF_App *app = foxtest::app();
    gui_ = std::make_unique<FF_Gui>(app, BE_GetUserDataFolder());
    gui_->setPasswordDb(VELK_DB_Group_new("TempPasswords"), 0);
    previousGui_ = VELK_Gui_GetGui();
    VELK_Gui_SetGui(gui_->getCInterface());
    window_ = guitest::newWindow("outbox", 900, 400);
    auto *mm = new FF_ModuleManager(app, window_, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    app->setModuleManager(mm);
    module_ = new FM_Outbox(mm);
    mm->addModule(module_);
    guitest::showWindow(window_);
  }
  void TearDown() override {
    ZV_Transaction_List_Clear(foxtest::app()->getOutbox());
    foxtest::app()->setModuleManager(nullptr);
    delete window_;
    VELK_Gui_SetGui(previousGui_);
    gui_.reset();
    BankBookTest::TearDown();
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

  unsigned statementCount() {
    be::StatementListPtr list(BE_Statement_List_new());
    BE_Book_ReadStatementList(book_.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, list.get());
    return BE_Statement_List_GetCount(list.get());
  }
  // Transactions booked from statements (the bank's new account also gets an opening one).
  unsigned bookedStatementCount() {
    be::TransactionListPtr list(BE_Transaction_List_new());
    BE_Book_ReadTransactionList(book_.get(), BE_BOOK_TABLE_TYPE_TRANSACTION, list.get());
    unsigned n = 0;
    for (BE_TRANSACTION *t = BE_Transaction_List_First(list.get()); t; t = BE_Transaction_List_Next(t))
      n += BE_Transaction_GetStatementId(t) != 0;
    return n;
  }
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
  std::string shownStatus(int row) {
    FXString text = module_->getPage()->getJobList()->getItemText(row);
    return text.section('\t', 5).text();
  }

  std::unique_ptr<FF_Gui> gui_;
  VELK_GUI *previousGui_ = nullptr;
  FXMainWindow *window_ = nullptr;
  FM_Outbox *module_ = nullptr;
  uint32_t transferId_ = 0;
  ZV_TRANSACTION *transferJob_ = nullptr;
  ZV_TRANSACTION *requestJob_ = nullptr;
};

TEST_F(OutboxPageTest, SendAllRunsOneSessionAndImportsItsResult) {
  queueTransferAndRequest();
  ASSERT_EQ(2, module_->getPage()->getJobList()->getNumItems());
  EXPECT_EQ("new", shownStatus(0));
  Answers answers;
  sendAll();
  EXPECT_EQ((std::vector<std::string>{"pin", "flicker", "transactions 2"}), answers.state().seen);

  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(transferJob_));
  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(requestJob_));
  EXPECT_EQ("accepted", shownStatus(0));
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

class OutboxAbortTest : public OutboxPageTest, public ::testing::WithParamInterface<bool> {};

// Parameter: true aborts at the PIN, false at the TAN.
TEST_P(OutboxAbortTest, AnAbortChangesNothingAndASecondSendCompletes) {
  const bool atPin = GetParam();
  queueTransferAndRequest();
  {
    Answers answers;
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

  Answers answers;
  sendAll();
  EXPECT_EQ((std::vector<std::string>{"pin", "flicker", "transactions 2"}), answers.state().seen);
  EXPECT_EQ(BE_Statement_Status_Accepted, transferStatus(transferId_));
  EXPECT_EQ(2u, bookedStatementCount());
}

INSTANTIATE_TEST_SUITE_P(AtPinOrTan, OutboxAbortTest, ::testing::Bool());

TEST_F(OutboxPageTest, AbortSelectedCancelsOnlyJobsNotAtTheBank) {
  queueTransferAndRequest();
  ZV_Transaction_SetStatus(requestJob_, ZV_Transaction_StatusSent);
  FXIconList *list = module_->getPage()->getJobList();
  list->selectItem(0);
  list->selectItem(1);
  guitest::command(module_->getPage(), FM_OutboxPage::ID_ABORT_SELECTED);
  EXPECT_EQ(ZV_Transaction_StatusAborted, ZV_Transaction_GetStatus(transferJob_));
  EXPECT_EQ(BE_Statement_Status_Aborted, transferStatus(transferId_));
  EXPECT_EQ(ZV_Transaction_StatusSent, ZV_Transaction_GetStatus(requestJob_));
  EXPECT_EQ("aborted", shownStatus(0));
}

TEST_F(OutboxPageTest, ClosingTheBookAbortsOpenJobsAndEmptiesTheOutbox) {
  queueTransferAndRequest();
  foxtest::app()->signalBookClosing();
  EXPECT_EQ(BE_Statement_Status_Aborted, transferStatus(transferId_));
  EXPECT_EQ(0u, ZV_Transaction_List_GetCount(foxtest::app()->getOutbox()));
  EXPECT_EQ(0, module_->getPage()->getJobList()->getNumItems());
}

}  // namespace
