// The outbox page against the scripted test bank: a transfer and a statement request are
// sent in one session (PIN dialog, flicker TAN dialog, the transactions to book), the
// result context is kept and imported; aborts at the PIN or the TAN leave outbox and book
// consistent, and a second send then completes them.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <app/ff_settings.h>
#include <engine/be_engine.h>
#include <engine/lib/book/be_accountbalance.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction.h>
#include <flows/ff_gui.h>
#include <flows/ff_outbox.h>
#include <modules/ff_modulemanager.h>
#include <modules/outbox/fm_outbox.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <views/ff_bankingjobtree.h>

#include "../page_user_steps.h"
#include "foxbank.h"
#include "session_answers.h"

namespace {

class OutboxPageTest : public foxtest::BankSessionTest {
protected:
  void addModules(FF_ModuleManager *mm) override {
    module_ = new FM_Outbox(mm);
    mm->addModule(module_);
  }

  // Queues a SEPA transfer of the book and a statement request, in this order.
  void queueTransferAndRequest() {
    FF_App *app = foxtest::app();
    transferId_ = addTransfer(BE_STATEMENT_FLAGS_JOB_SEPATRANSFER, "-450", BE_Statement_Status_Enqueued);
    BE_STATEMENT *read = nullptr;
    ASSERT_EQ(0, BE_Book_ReadStatement(book_.get(), BE_BOOK_TABLE_TYPE_BANKTRANSFER, transferId_, &read));
    be::StatementPtr transfer(read);
    ASSERT_EQ(0, ffEnqueueTransfer(app, window_, transfer.get(), transferId_));
    transferJob_ = ZV_Transaction_List_First(app->getOutbox());
    requestJob_ = newRequest(ZV_Transaction_CommandGetTransactions);
    ffEnqueueTransaction(app, requestJob_);
    app->signalOutboxChanged();
  }
  // Clicks the page's button that sends id.
  void press(FXSelector id) { ASSERT_TRUE(usersteps::press(module_->getPage(), id)); }
  void sendAll() { press(FM_OutboxPage::ID_SEND_ALL); }
  FF_BankingJobTreeItem *rowOf(const ZV_TRANSACTION *job) {
    return tree()->findJobItemById((int)ZV_Transaction_GetUniqueId(job));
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
  EXPECT_EQ(nullptr, VELK_DB_GetFirstVar(VELK_Gui_GetPasswordDb(gui_->get()->getCInterface())));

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
  ffEnqueueTransaction(foxtest::app(), balanceJob);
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
  ASSERT_TRUE(pagesteps::selectRows(tree(), {rowOf(transferJob_), rowOf(requestJob_)}));
  press(FM_OutboxPage::ID_ABORT_SELECTED);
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
  ffEnqueueTransaction(foxtest::app(), second);
  foxtest::app()->signalOutboxChanged();
  EXPECT_EQ("Session-01", sessionOf(transferJob_));
  EXPECT_EQ("Session-02", sessionOf(second));

  ASSERT_TRUE(pagesteps::clickLabel(tree(), rowOf(second)));
  press(FM_OutboxPage::ID_ABORT_SELECTED);
  ZV_TRANSACTION *third = newRequest(ZV_Transaction_CommandGetBalance);
  ffEnqueueTransaction(foxtest::app(), third);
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
  ASSERT_TRUE(pagesteps::clickLabel(tree(), rowOf(requestJob_)));
  foxtest::app()->signalOutboxChanged();
  EXPECT_EQ(requestJob_, tree()->getCurrentJob());
  EXPECT_TRUE(tree()->findJobItemById((int)ZV_Transaction_GetUniqueId(requestJob_))->isSelected());

  // Only the session folder selected: none of its jobs is sent.
  ASSERT_TRUE(pagesteps::clickLabel(tree(), tree()->getFirstItem()));
  foxtest::SessionAnswers answers;
  press(FM_OutboxPage::ID_SEND_SELECTED);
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

namespace {

// The test's own temporary folder while it lives (TMPDIR), so that debugging copies are
// found and nothing is left in the shared one.
class TempFolderScope {
public:
  explicit TempFolderScope(const std::string &folder) {
    if (const char *old = getenv("TMPDIR")) saved_ = old;
    had_ = getenv("TMPDIR") != nullptr;
    mkdir(folder.c_str(), 0700);
    setenv("TMPDIR", folder.c_str(), 1);
  }
  ~TempFolderScope() {
    if (had_)
      setenv("TMPDIR", saved_.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }

private:
  std::string saved_;
  bool had_ = false;
};

// The names of the files of a folder.
std::vector<std::string> filesOf(const std::string &folder) {
  std::vector<std::string> names;
  if (DIR *dir = opendir(folder.c_str())) {
    while (struct dirent *e = readdir(dir))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// With BRD_SAVE_CTX set, each session's context also goes to a new private file of the
// temporary folder; without it no file is written.
TEST_F(OutboxPageTest, DebugCopiesOfTheContextAreNewPrivateFiles) {
  const std::string tmp = home_.file("tmp");
  TempFolderScope scope(tmp);
  for (bool asked : {false, true, true}) {
    if (asked)
      setenv("BRD_SAVE_CTX", "1", 1);
    else
      unsetenv("BRD_SAVE_CTX");
    ZV_TRANSACTION *job = newRequest(ZV_Transaction_CommandGetBalance);
    ffEnqueueTransaction(foxtest::app(), job);
    foxtest::app()->signalOutboxChanged();
    foxtest::SessionAnswers answers;
    sendAll();
  }
  unsetenv("BRD_SAVE_CTX");
  const std::vector<std::string> files = filesOf(tmp);
  ASSERT_EQ(2u, files.size());
  for (const std::string &name : files) {
    EXPECT_EQ(0u, name.rfind("brindor-ctx-", 0)) << name;
    struct stat st {};
    ASSERT_EQ(0, stat((tmp + "/" + name).c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777) << name;
    EXPECT_GT(st.st_size, 0) << name;
  }
  EXPECT_EQ(3, keptContexts());
}

// The archive keeps the newest hundred contexts: a session's context replaces the oldest.
TEST_F(OutboxPageTest, TheArchiveKeepsTheNewestHundredContexts) {
  VELK_CONFIGMGR *mgr = foxtest::app()->getConfigManager();
  velk::DbNodePtr old(VELK_DB_Group_new("context"));
  std::string oldest;
  for (int i = 0; i < 100; i++) {
    std::string id;
    ASSERT_EQ(0, FF_AddSettings(mgr, "bankingctx", old.get(), &id));
    // Written long ago, the first one first.
    const std::string path = std::string(BE_GetUserDataFolder()) + "/settings/bankingctx/" + id + ".conf";
    const struct timespec times[2] = {{1000 + i, 0}, {1000 + i, 0}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0));
    if (i == 0) oldest = path;
  }
  ASSERT_EQ(100, keptContexts());
  queueTransferAndRequest();
  foxtest::SessionAnswers answers;
  sendAll();
  EXPECT_EQ(100, keptContexts());
  EXPECT_NE(0, access(oldest.c_str(), F_OK));
}

// Jobs that a send collected but that never reached a session are new again.
TEST_F(OutboxPageTest, JobsASendCouldNotHandOnCanBeSentAgain) {
  queueTransferAndRequest();
  ZV_BANKING *banking = foxtest::app()->getBanking();
  foxtest::app()->setBanking(nullptr);
  sendAll();
  foxtest::app()->setBanking(banking);
  EXPECT_EQ(ZV_Transaction_StatusNone, ZV_Transaction_GetStatus(transferJob_));
  EXPECT_EQ(ZV_Transaction_StatusNone, ZV_Transaction_GetStatus(requestJob_));
  EXPECT_EQ("new", shownStatus(requestJob_));
  foxtest::SessionAnswers answers;
  sendAll();
  EXPECT_EQ(BE_Statement_Status_Accepted, transferStatus(transferId_));
}

// Aborted at the TAN of a transfer after the statements came: they are kept and booked.
TEST_F(OutboxPageTest, WhatASessionBroughtBeforeAnAbortIsKept) {
  FF_App *app = foxtest::app();
  requestJob_ = newRequest(ZV_Transaction_CommandGetTransactions);
  ffEnqueueTransaction(app, requestJob_);
  transferId_ = addTransfer(BE_STATEMENT_FLAGS_JOB_SEPATRANSFER, "-450", BE_Statement_Status_Enqueued);
  BE_STATEMENT *read = nullptr;
  ASSERT_EQ(0, BE_Book_ReadStatement(book_.get(), BE_BOOK_TABLE_TYPE_BANKTRANSFER, transferId_, &read));
  be::StatementPtr transfer(read);
  ASSERT_EQ(0, ffEnqueueTransfer(app, window_, transfer.get(), transferId_));
  foxtest::SessionAnswers answers;
  answers.state().cancelTan = true;
  sendAll();
  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(requestJob_));
  EXPECT_EQ(2u, statementCount());
  EXPECT_EQ(1, keptContexts());
  EXPECT_EQ(BE_Statement_Status_Enqueued, transferStatus(transferId_));
}

TEST_F(OutboxPageTest, ColumnWidthsAreKept) {
  tree()->setHeaderSize(2, 321);
  module_->fini();
  velk::DbNodePtr stored(foxtest::app()->getConfigGroup("modules", "outbox", false, false));
  ASSERT_TRUE(stored);
  EXPECT_EQ(321, VELK_DB_GetIntValue(stored.get(), "jobPage/columns", 2, 0));
}

}  // namespace
