// The banking job tree: the six texts of a job's row (job types, statuses and details by
// command), grouping by account id, the look-ups of current and selected jobs, and the
// references the items hold.
#include <string>
#include <vector>

#include <velkano/date.h>
#include <zentavo/holders.h>
#include <zentavo/value.h>

#include <views/ff_bankingjobtree.h>

#include "window_fixture.h"

namespace {

using foxtest::group;
using brindortest::LogCapture;

// Builds banking jobs from short specs and checks how FF_BankingJobTree shows, groups, finds and
// keeps them. A test fills a JobSpec by designated initializers, job() turns it into a transaction
// owned by the returned holder, and the tree or a lone item gets the bare pointer. A null text,
// date or value means that the setter is not called, so the row shows what an unset field gives.
// Row texts are checked on items outside the tree; grouping, look-ups and lifetime are checked on
// tree_.
struct JobSpec {
  uint32_t id = 0;
  int command = ZV_Transaction_CommandNone;
  int status = ZV_Transaction_StatusNone;
  const char *value = nullptr;  // EUR
  const char *remoteName = nullptr;
  const char *remoteBankCode = nullptr;
  const char *remoteAccountNumber = nullptr;
  const char *remoteBic = nullptr;
  const char *remoteIban = nullptr;
  // Dates are written as year, month and day without separators: "20261101" is shown as
  // 2026/11/01.
  const char *firstDate = nullptr;
  const char *lastDate = nullptr;
  const char *localBic = nullptr;
  const char *localBankCode = nullptr;
  const char *localIban = nullptr;
  const char *localAccountNumber = nullptr;
  // Matched against the ids of the group rows: a job with account id 5 goes under group 5, and one
  // with 0 goes to the root without a message.
  uint32_t accountId = 0;
};

zv::TransactionPtr job(const JobSpec &s) {
  zv::TransactionPtr t(ZV_Transaction_new());
  ZV_TRANSACTION *j = t.get();
  ZV_Transaction_SetUniqueId(j, s.id);
  ZV_Transaction_SetCommand(j, s.command);
  ZV_Transaction_SetStatus(j, s.status);
  ZV_Transaction_SetUniqueAccountId(j, s.accountId);
  // Without a value the job has no amount at all, and a transfer then reads "Unknown amount!"
  // instead of 0.00.
  if (s.value) {
    zv::ValuePtr v(ZV_Value_fromString(s.value));
    ZV_Value_SetCurrency(v.get(), "EUR");
    ZV_Transaction_SetValue(j, v.get());
  }
  // Pairs each optional text with its setter. A new text field of JobSpec needs a row here,
  // otherwise it is silently left out of the job.
  const struct {
    const char *text;
    void (*set)(ZV_TRANSACTION *, const char *);
  } texts[] = {
      {s.remoteName, ZV_Transaction_SetRemoteName},
      {s.remoteBankCode, ZV_Transaction_SetRemoteBankCode},
      {s.remoteAccountNumber, ZV_Transaction_SetRemoteAccountNumber},
      {s.remoteBic, ZV_Transaction_SetRemoteBic},
      {s.remoteIban, ZV_Transaction_SetRemoteIban},
      {s.localBic, ZV_Transaction_SetLocalBic},
      {s.localBankCode, ZV_Transaction_SetLocalBankCode},
      {s.localIban, ZV_Transaction_SetLocalIban},
      {s.localAccountNumber, ZV_Transaction_SetLocalAccountNumber},
  };
  // Null skips the setter, but an empty text is still set, which lets a case tell an empty remote
  // name from an absent one.
  for (const auto &t : texts)
    if (t.text) t.set(j, t.text);
  if (s.firstDate) ZV_Transaction_SetFirstDate(j, brindortest::date(s.firstDate).get());
  if (s.lastDate) ZV_Transaction_SetLastDate(j, brindortest::date(s.lastDate).get());
  return t;
}

// Extended selection lets several rows be selected at once, as the test of getSelectedJobs()
// needs.
class BankingJobTreeTest : public foxtest::WidgetWindowTest<FF_BankingJobTree> {
protected:
  BankingJobTreeTest() : WidgetWindowTest("jobs", 700, 300, FOLDINGLIST_EXTENDEDSELECT) {}
};

TEST_F(BankingJobTreeTest, RowTextsByCommandAndStatus) {
  constexpr int kRequest = ZV_Transaction_CommandGetTransactions;
  // With neither date given, the details become "Get latest statements"; the cases with one or
  // both dates name the range instead.
  const JobSpec request{.id = 8,
                        .command = kRequest,
                        .localBic = "TESTDEFFXXX",
                        .localBankCode = "12030000",
                        .localIban = "DE45120300001234567890"};
  // BIC and IBAN are shown in preference to bank code and account number: the spec above also has
  // the code 12030000, yet its row shows TESTDEFFXXX. The unset status reads "new".
  const char *const kRequestEnd = "\tTESTDEFFXXX\tDE45120300001234567890\tnew\t";
  // A row is six texts, each closed by a tab: id, type, details, bank, account, status. In the
  // first case the details of a standing order request are empty, hence the two tabs before
  // 12030000.
  const struct {
    // The remote name wins as recipient: "Home Rentals" is shown although bank code and account
    // number are set. Without a name the bank identification is used, joined with the account by a
    // slash if both exist.
    JobSpec spec;
    // Numbers without a known text leave their cell empty instead of failing: status 12 ends the
    // row with an empty cell, and command 8 gives neither type nor details.
    std::string row;
  } cases[] = {
      {{.id = 7,
        .command = ZV_Transaction_CommandGetStandingOrders,
        .status = ZV_Transaction_StatusSent,
        .localBankCode = "12030000",
        .localAccountNumber = "1234567890"},
       "7\tGet StandingOrders\t\t12030000\t1234567890\tsent\t"},
      {{.id = 8,
        .command = kRequest,
        .firstDate = "20261101",
        .lastDate = "20261130",
        .localBic = "TESTDEFFXXX",
        .localBankCode = "12030000",
        .localIban = "DE45120300001234567890"},
       std::string("8\tGet Transactions\tGet statements from 2026/11/01 to 2026/11/30") + kRequestEnd},
      {{.id = 8,
        .command = kRequest,
        .firstDate = "20261101",
        .localBic = "TESTDEFFXXX",
        .localIban = "DE45120300001234567890"},
       std::string("8\tGet Transactions\tGet statements from 2026/11/01 on") + kRequestEnd},
      {{.id = 8,
        .command = kRequest,
        .lastDate = "20261130",
        .localBic = "TESTDEFFXXX",
        .localIban = "DE45120300001234567890"},
       std::string("8\tGet Transactions\tGet statements up until 2026/11/30") + kRequestEnd},
      {request, std::string("8\tGet Transactions\tGet latest statements") + kRequestEnd},
      // An empty remote name does not count; the bank code alone names the recipient.
      {{.id = 9,
        .command = ZV_Transaction_CommandTransfer,
        .status = ZV_Transaction_StatusAccepted,
        .value = "-450",
        .remoteName = "",
        .remoteBankCode = "50010517"},
       "9\tTransfer\tTransfer -450.00 to 50010517\t\t\taccepted\t"},
      {{.id = 9,
        .command = ZV_Transaction_CommandTransfer,
        .value = "-450",
        .remoteName = "Home Rentals",
        .remoteBankCode = "50010517",
        .remoteAccountNumber = "999"},
       "9\tTransfer\tTransfer -450.00 to Home Rentals\t\t\tnew\t"},
      {{.id = 10, .command = ZV_Transaction_CommandSepaTransfer, .status = 12},
       "10\tTransfer (SEPA)\tTransfer Unknown amount! to Unknown recipient! (SEPA)\t\t\t\t"},
      {{.id = 10,
        .command = ZV_Transaction_CommandSepaTransfer,
        .status = ZV_Transaction_StatusRejected,
        .value = "2600.5",
        .remoteBic = "TESTDEFFXXX",
        .remoteIban = "DE89370400440532013000"},
       "10\tTransfer (SEPA)\tTransfer 2600.50 to TESTDEFFXXX/DE89370400440532013000 (SEPA)\t\t\trejected\t"},
      {{.id = 11, .command = 8, .status = ZV_Transaction_StatusAborted}, "11\t\t\t\t\taborted\t"},
      {{.id = 12, .command = ZV_Transaction_CommandLoadCellPhone, .status = ZV_Transaction_StatusError},
       "12\tLoad Cellphone\tLoad cell phone\t\t\terror\t"},
      // A remote name with mark-up is shown as it is.
      {{.id = 13, .command = ZV_Transaction_CommandSepaTransfer, .value = "1", .remoteName = "<b>A&B</b>"},
       "13\tTransfer (SEPA)\tTransfer 1.00 to &lt;b&gt;A&amp;B&lt;/b&gt; (SEPA)\t\t\tnew\t"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.row);
    zv::TransactionPtr j = job(c.spec);
    // The item builds its row text without being in a tree; j is declared before it and so
    // outlives it.
    FF_BankingJobTreeItem item(j.get(), nullptr, nullptr, nullptr);
    EXPECT_EQ(c.row, std::string(item.getText().text()));
  }
}

TEST_F(BankingJobTreeTest, JobsGoUnderTheGroupOfTheirAccountAndLookUpsFindThem) {
  // The group row has to exist before the jobs are added, since addJob() looks for it when it
  // places the job.
  tree_->addGroup(group(5, "Giro"));
  zv::TransactionPtr ja = job({.id = 1, .accountId = 5}), jb = job({.id = 2}), jc = job({.id = 3, .accountId = 99});
  LogCapture log;
  for (ZV_TRANSACTION *j : {ja.get(), jb.get(), jc.get()}) tree_->addJob(j);
  // Job 3 names account 99, which has no group row, and logs the one error. Job 2 has account id 0
  // and goes to the root silently.
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "Group for bank account not found, reassigning to root"));
  const std::vector<std::string> expected = {"Giro", "  1\tnone\t\t\t\tnew\t", "2\tnone\t\t\t\tnew\t",
                                             "3\tnone\t\t\t\tnew\t"};
  EXPECT_EQ(expected, foxtest::treeRows(tree_));

  EXPECT_EQ(nullptr, tree_->getCurrentJob());
  tree_->setCurrentItem(tree_->getFirstItem());
  EXPECT_EQ(nullptr, tree_->getCurrentJob()) << "a group item is no job";
  tree_->setCurrentItem(tree_->findJobItemById(1));
  EXPECT_EQ(ja.get(), tree_->getCurrentJob());
  EXPECT_EQ(nullptr, tree_->findJobItemById(4));

  // Selected group items are skipped; jobs come in tree order.
  tree_->selectItem(tree_->getFirstItem());
  zv::TransactionList2Ptr selected(ZV_Transaction_List2_new());
  tree_->getSelectedJobs(selected.get());
  EXPECT_EQ(0u, ZV_Transaction_List2_GetSize(selected.get()));
  EXPECT_EQ(nullptr, tree_->getFirstSelectedJob());
  // Job 3 is selected before job 1, yet the list must start with job 1, which shows that the order
  // comes from the tree and not from the selecting.
  tree_->selectJob(3, true);
  tree_->selectJob(1, true);
  tree_->selectJob(4, true);  // none: nothing happens
  // The list is still empty from the call above, so the expected size of 2 comes from this call
  // alone.
  tree_->getSelectedJobs(selected.get());
  ASSERT_EQ(2u, ZV_Transaction_List2_GetSize(selected.get()));
  ZV_TRANSACTION_LIST2_ITERATOR *it = ZV_Transaction_List2_First(selected.get());
  EXPECT_EQ(ja.get(), ZV_Transaction_List2Iterator_Data(it));
  // Next both advances the iterator and returns the element it reaches, so no separate call of
  // Data is needed.
  EXPECT_EQ(jc.get(), ZV_Transaction_List2Iterator_Next(it));
  ZV_Transaction_List2Iterator_free(it);
  EXPECT_EQ(ja.get(), tree_->getFirstSelectedJob());
  tree_->makeJobVisible(3);
}

// Each item holds a reference of its own: the jobs outlive the items, and the items outlive
// the caller's reference.
TEST_F(BankingJobTreeTest, ItemsHoldTheirOwnReference) {
  const JobSpec a{.id = 1, .command = ZV_Transaction_CommandGetBalance};
  // release() takes the reference out of the holder, so the test has to free it itself below.
  ZV_TRANSACTION *j = job(a).release();
  tree_->addJob(j);
  ZV_Transaction_free(j);  // the caller's reference
  EXPECT_EQ(j, tree_->findJobItemById(1)->getJob());
  EXPECT_EQ(ZV_Transaction_CommandGetBalance, ZV_Transaction_GetCommand(tree_->findJobItemById(1)->getJob()));

  zv::TransactionPtr kept = job(a);
  // This job has id 1 as well, so the tree now holds two rows with that id, and clearItems() drops
  // both. The record in kept must still be readable through the caller's reference.
  tree_->addJob(kept.get());
  tree_->clearItems();
  EXPECT_EQ(1u, ZV_Transaction_GetUniqueId(kept.get()));

  // Destroying the tree while the outbox still holds its jobs drops only the tree's references.
  zv::TransactionPtr queued = job({.id = 2, .command = ZV_Transaction_CommandTransfer});
  tree_->addJob(queued.get());
  // The same job in two rows means two references; releasing one too many would leave queued
  // pointing to freed memory at the last check.
  tree_->addJob(queued.get());
  // Deletes the tree along with its window, so tree_ must not be used from here on; win_ is
  // cleared so that the fixture keeps no dangling pointer.
  delete win_;
  win_ = nullptr;
  EXPECT_EQ(ZV_Transaction_CommandTransfer, ZV_Transaction_GetCommand(queued.get()));
}

}  // namespace
