// The payment commands of the account journal on the household book with a task of the
// business side: assigning the current transaction to a payment (wrong choices offer the
// picker again), and creating a payment for an invoice, stored with its task in one edit.
#include <deque>
#include <vector>

#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_task.h>
#include <strovia/holders.h>

#include "journal_fixture.h"

namespace {

using namespace accountstest;
using brindortest::value;

class PaymentsTest : public JournalTest {
protected:
  void SetUp() override {
    JournalTest::SetUp();
    usdId_ = addCurrency("USD");
    be::TaskPtr task(BE_Task_new());
    BE_Task_SetWaitingFor(task.get(), 3);
    ASSERT_EQ(0, BE_Book_AddTask(book_.get(), BE_BOOK_TABLE_TYPE_TASK, task.get(), 1));
    taskId_ = BE_Task_GetId(task.get());
    invoice_ = addJob(BE_Job_Type_Invoice, taskId_, 0, eurId_);
    dollarInvoice_ = addJob(BE_Job_Type_Invoice, taskId_, 0, usdId_);
    strayInvoice_ = addJob(BE_Job_Type_Invoice, 0, 0, eurId_);
    freePayment_ = addJob(BE_Job_Type_Payment, taskId_, 0, eurId_);
    linkedPayment_ = addJob(BE_Job_Type_Payment, taskId_, twoOnGiro_, eurId_);
    giro_ = open("Giro");
    ASSERT_NE(nullptr, giro_);
  }
  // Chooses the entry with text of the journal's right-click menu on the row of "Shopping".
  void choose(const char *entry) {
    EXPECT_TRUE(journalsteps::chooseOnRow(giro_->getTable(), rowOf(giro_, threeSplits_), entry)) << entry;
  }

  uint32_t addJob(int type, uint32_t taskId, uint32_t transactionId, uint32_t commodityId) {
    be::JobPtr job(BE_Job_new());
    BE_Job_SetType(job.get(), type);
    BE_Job_SetTaskId(job.get(), taskId);
    BE_Job_SetTransactionId(job.get(), transactionId);
    BE_Job_SetCommodityId(job.get(), commodityId);
    BE_Job_SetPartnerId(job.get(), 77);
    EXPECT_EQ(0, BE_Book_AddJob(book_.get(), BE_BOOK_TABLE_TYPE_JOB, job.get(), 1));
    return BE_Job_GetId(job.get());
  }
  be::JobPtr storedJob(uint32_t id) {
    BE_JOB *raw = nullptr;
    BE_Book_ReadJob(book_.get(), BE_BOOK_TABLE_TYPE_JOB, id, &raw);
    return be::JobPtr(raw);
  }
  // The payments stored for the invoice, with their items.
  std::vector<be::JobPtr> paymentsOf(uint32_t invoiceId) {
    be::JobListPtr jobs(BE_Job_List_new());
    EXPECT_EQ(0, BE_Book_ReadJobList(book_.get(), BE_BOOK_TABLE_TYPE_JOB, jobs.get()));
    std::vector<be::JobPtr> out;
    for (const BE_JOB *j = BE_Job_List_First(jobs.get()); j; j = BE_Job_List_Next(j)) {
      if (BE_Job_GetReferenceId(j) != invoiceId) continue;
      out.emplace_back(BE_Job_dup(j));
      EXPECT_EQ(0, BE_Book_ReadJobSubObjects(book_.get(), out.back().get(), 1));
    }
    return out;
  }
  int storedWaitingFor() {
    BE_TASK *raw = nullptr;
    EXPECT_EQ(0, BE_Book_ReadTask(book_.get(), BE_BOOK_TABLE_TYPE_TASK, taskId_, &raw));
    be::TaskPtr task(raw);
    return task ? BE_Task_GetWaitingFor(task.get()) : -1;
  }
  // The picker answers the ids in turn (none left: Cancel) and records what it was asked.
  void pickJobs(std::deque<uint32_t> answers) {
    ffDialogs().selectJob = [this, answers](FF_App *, FXWindow *, const FXString &title, const FXString &,
                                            uint32_t *jobId, int flags) mutable {
      pickerTitles_.push_back(title.text());
      pickerFlags_.push_back(flags);
      preselected_.push_back(*jobId);
      if (answers.empty()) return false;
      *jobId = answers.front();
      answers.pop_front();
      return true;
    };
  }

  FF_DialogEntriesScope scope_;
  FM_AccountStmPage *giro_ = nullptr;
  uint32_t usdId_ = 0, taskId_ = 0;
  uint32_t invoice_ = 0, dollarInvoice_ = 0, strayInvoice_ = 0, freePayment_ = 0, linkedPayment_ = 0;
  std::vector<std::string> pickerTitles_;
  std::vector<int> pickerFlags_;
  std::vector<uint32_t> preselected_;
};

// An invoice and a payment already linked are refused with "Input Error" and the picker
// comes back with the last choice; a free payment then records the transaction.
TEST_F(PaymentsTest, AssignOffersThePickerAgainUntilAFreePaymentIsChosen) {
  const struct {
    const char *entry;
    const char *title;
    int flags;
  } cases[] = {{"Assign to Incoming Payment (Sell)", "Select Incoming Payment", 0x4000},
               {"Assign to Outgoing Payment (Buy)", "Select Outgoing Payment", 0x8000}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    const uint32_t payment = addJob(BE_Job_Type_Payment, taskId_, 0, eurId_);
    pickerTitles_.clear();
    pickerFlags_.clear();
    preselected_.clear();
    pickJobs({invoice_, linkedPayment_, payment});
    foxtest::MessageBoxes boxes;
    choose(c.entry);
    ASSERT_EQ(2u, boxes.boxes().size());
    EXPECT_EQ("Input Error", boxes.boxes()[0].title);
    EXPECT_EQ("The selected job is not a payment. Please select a payment.", boxes.boxes()[0].text);
    EXPECT_EQ("The selected job already has a transaction assigned to it. Please select another payment.",
              boxes.boxes()[1].text);
    EXPECT_EQ((std::vector<uint32_t>{0, invoice_, linkedPayment_}), preselected_);
    EXPECT_EQ((std::vector<int>{c.flags, c.flags, c.flags}), pickerFlags_);
    EXPECT_EQ(c.title, pickerTitles_.front());
    EXPECT_EQ(threeSplits_, BE_Job_GetTransactionId(storedJob(payment).get()));
    EXPECT_EQ(twoOnGiro_, BE_Job_GetTransactionId(storedJob(linkedPayment_).get()));
  }
}

// The payment carries the transaction's amount in the invoice's commodity, on the side's price.
TEST_F(PaymentsTest, CreatedPaymentsCarryTheAmountAndLinkTheTransaction) {
  const struct {
    const char *entry;
    uint32_t invoice;
    const char *pickerTitle;
    const char *dialogTitle;
    int direction;
    bool sell;
    const char *amount;
  } cases[] = {
      {"Create Incoming Payment (Sell)", invoice_, "Select Outgoing Invoice", "Create Payment for Outgoing Invoice", 0,
       true, "100"},
      {"Create Outgoing Payment (Buy)", invoice_, "Select Incoming Invoice", "Create Payment for Incoming Invoice", 1,
       false, "100"},
      // No split in the invoice's commodity.
      {"Create Incoming Payment (Sell)", dollarInvoice_, "Select Outgoing Invoice",
       "Create Payment for Outgoing Invoice", 0, true, "0"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.dialogTitle);
    pickerTitles_.clear();
    pickJobs({c.invoice});
    std::string dialogTitle;
    int direction = -1;
    ffDialogs().editPayment = [&](FF_App *, FXWindow *, const FXString &title, BE_JOB *, int dir) {
      dialogTitle = title.text();
      direction = dir;
      return true;
    };
    const size_t before = paymentsOf(c.invoice).size();
    choose(c.entry);
    EXPECT_EQ(c.pickerTitle, pickerTitles_.front());
    EXPECT_EQ(c.dialogTitle, dialogTitle);
    EXPECT_EQ(c.direction, direction);
    std::vector<be::JobPtr> payments = paymentsOf(c.invoice);
    ASSERT_EQ(before + 1, payments.size());
    const BE_JOB *p = payments.back().get();
    EXPECT_EQ(BE_Job_Type_Payment, BE_Job_GetType(p));
    EXPECT_EQ(threeSplits_, BE_Job_GetTransactionId(p));
    EXPECT_EQ(taskId_, BE_Job_GetTaskId(p));
    EXPECT_EQ(77u, BE_Job_GetPartnerId(p));
    const BE_ITEM *item = BE_Item_List_First(BE_Job_GetItems(p));
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(brindortest::valueText(c.amount),
              brindortest::text(c.sell ? BE_Item_GetSellPriceValue(item) : BE_Item_GetBuyPriceValue(item)));
    EXPECT_EQ(0, storedWaitingFor());
  }
}

// A payment made from a journal row is dated as the row's transaction, not today.
TEST_F(PaymentsTest, APaymentIsDatedAsItsTransaction) {
  be::TransactionPtr base = stored(threeSplits_);
  ASSERT_TRUE(base);
  be::TransactionPtr dated(BE_Transaction_dup(base.get()));
  BE_Transaction_SetDate(dated.get(), brindortest::date("20260305").get());
  BE_Transaction_AddRuntimeFlags(dated.get(), BE_TRANSACTION_RTFLAGS_MODIFIED);
  ASSERT_EQ(0, BE_Book_ApplyTransaction(book_.get(), dated.get(), base.get(), 1));
  giro_->reload();
  pickJobs({invoice_});
  std::string entered, due;
  ffDialogs().editPayment = [&](FF_App *, FXWindow *, const FXString &, BE_JOB *job, int) {
    entered = brindortest::text(BE_Job_GetEnterDate(job));
    due = brindortest::text(BE_Job_GetDueDate(job));
    return true;
  };
  choose("Create Incoming Payment (Sell)");
  EXPECT_EQ("20260305", entered);
  EXPECT_EQ("20260305", due);
}

// A payment that cannot be written takes the task's change with it: neither is stored, and
// the dialog comes back with what was typed (the user then cancels it).
TEST_F(PaymentsTest, AFailedPaymentWriteStoresNeitherTaskNorPayment) {
  pickJobs({invoice_});
  std::vector<uint32_t> idsShown;
  ffDialogs().editPayment = [&](FF_App *, FXWindow *, const FXString &, BE_JOB *payment, int) {
    idsShown.push_back(BE_Job_GetId(payment));
    BE_Job_SetId(payment, 4242);  // a stranger's id without an object: the write is refused
    return idsShown.size() == 1;
  };
  foxtest::MessageBoxes boxes;
  choose("Create Incoming Payment (Sell)");
  EXPECT_TRUE(boxes.any("Database Error"));
  EXPECT_EQ((std::vector<uint32_t>{0, 4242}), idsShown);
  EXPECT_EQ(3, storedWaitingFor());
  EXPECT_TRUE(paymentsOf(invoice_).empty());
}

// Wrong choices: a payment is no invoice (picker again), an invoice outside a task ends the
// command with a box; a cancelled payment dialog goes back to the picker.
TEST_F(PaymentsTest, CreateRefusesWhatItCannotPay) {
  pickJobs({freePayment_, invoice_, strayInvoice_});
  int dialogs = 0;
  ffDialogs().editPayment = [&](FF_App *, FXWindow *, const FXString &, BE_JOB *, int) {
    dialogs++;
    return false;
  };
  foxtest::MessageBoxes boxes;
  choose("Create Incoming Payment (Sell)");
  ASSERT_EQ(2u, boxes.boxes().size());
  EXPECT_EQ("The selected job is not an invoice. Please select an invoice.", boxes.boxes()[0].text);
  EXPECT_EQ("Input Error", boxes.boxes()[1].title);
  EXPECT_EQ(1, dialogs);
  EXPECT_EQ(3u, pickerTitles_.size());  // no picker after the box of the stray invoice
  EXPECT_TRUE(paymentsOf(invoice_).empty());
  EXPECT_TRUE(paymentsOf(strayInvoice_).empty());
  EXPECT_EQ(3, storedWaitingFor());
}

}  // namespace
