// The job picker on a book with a buy and a sell task, the clock fixed: the side shown by the
// flags, the status bits of the task page on every row, Ok taking only a job (a task row or
// no row keeps the dialog open), the reload's reselection, and a picker without a book.
#include <dialogs/business/ff_selectjob.h>

#include <gtest/gtest.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_task.h>
#include <velkano/date.h>
#include <velkano/dbnode.h>
#include <velkano/holders.h>
#include <velkano/vtime.h>

#include <views/ff_jobtree.h>

#include "picker_fixture.h"
#include "../user_steps.h"

namespace {

using F = FF_JobTreeItem;
using brindortest::value;

class SelectJobTest : public pickertest::PickerBookTest {
protected:
  void SetUp() override {
    velk::TimePtr now(VELK_Time_new(2026, 11, 15, 9, 30, 0, 0));  // 2026-12-15
    VELK_Time_SetFakeNow(now.get());
    PickerBookTest::SetUp();
    // Buy side: an invoice of 119.00 due in two days, a booked payment of 19.00 for it, and
    // a printed, mailed delivery with its document; nothing ordered is left open.
    buyTask_ = addTask(BE_TASK_FLAGS_OPEN | BE_TASK_FLAGS_INCOMING);
    invoice_ = addJob(buyTask_, BE_Job_Type_Invoice, [](BE_JOB *j) {
      velk::DatePtr today(VELK_Date_CurrentDate());
      velk::DatePtr due(VELK_Date_AddDays(today.get(), 2));
      BE_Job_SetDueDate(j, due.get());
    });
    addItem(invoice_, "119.00");
    payment_ = addJob(buyTask_, BE_Job_Type_Payment, [this](BE_JOB *j) {
      BE_Job_SetReferenceId(j, invoice_);
      BE_Job_SetTransactionId(j, 5);
    });
    addItem(payment_, "19.00");
    delivery_ = addJob(buyTask_, BE_Job_Type_Delivery, [](BE_JOB *j) {
      BE_Job_SetFlags(j, BE_JOB_FLAGS_PRINTED | BE_JOB_FLAGS_MAILED);
      BE_Job_SetDocName(j, "delivery-1.pdf");
    });
    // Sell side: one order; a closed buy task shows nowhere.
    sellTask_ = addTask(BE_TASK_FLAGS_OPEN);
    order_ = addJob(sellTask_, BE_Job_Type_Order);
    addJob(addTask(BE_TASK_FLAGS_INCOMING), BE_Job_Type_Invoice);
  }
  void TearDown() override {
    PickerBookTest::TearDown();
    VELK_Time_SetFakeNow(nullptr);
  }

  uint32_t addTask(uint32_t flags) {
    be::TaskPtr task(BE_Task_new());
    BE_Task_SetFlags(task.get(), flags);
    EXPECT_EQ(0, BE_Book_AddTask(book_.get(), BE_BOOK_TABLE_TYPE_TASK, task.get(), 1));
    return BE_Task_GetId(task.get());
  }
  uint32_t addJob(uint32_t taskId, int type, const std::function<void(BE_JOB *)> &fill = nullptr) {
    be::JobPtr job(BE_Job_new());
    BE_Job_SetTaskId(job.get(), taskId);
    BE_Job_SetType(job.get(), type);
    if (fill) fill(job.get());
    EXPECT_EQ(0, BE_Book_AddJob(book_.get(), BE_BOOK_TABLE_TYPE_JOB, job.get(), 1));
    return BE_Job_GetId(job.get());
  }
  void addItem(uint32_t jobId, const char *buyPrice) {
    be::ItemPtr item(BE_Item_new());
    BE_Item_SetJobId(item.get(), jobId);
    BE_Item_SetBuyPriceValue(item.get(), value(buyPrice).get());
    EXPECT_EQ(0, BE_Book_AddItem(book_.get(), BE_BOOK_TABLE_TYPE_ITEM, item.get(), 1));
  }
  // A picker filled as its entry fills it, without the modal run.
  FF_SelectJob *filledPicker(int flags) {
    auto *picker = new FF_SelectJob(foxtest::app(), window_, "Select Job", "Please select a job", flags);
    picker->create();
    picker->reloadJobs();
    return picker;
  }
  static bool select(uint32_t *jobId, int flags) {
    return ffDialogs().selectJob(foxtest::app(), nullptr, "Select Outgoing Payment",
                                 "Please select the outgoing payment", jobId, flags);
  }

  uint32_t buyTask_ = 0, invoice_ = 0, payment_ = 0, delivery_ = 0, sellTask_ = 0, order_ = 0;
};

TEST_F(SelectJobTest, TheFlagsChooseTheSideAndEveryRowIsOpen) {
  const struct {
    int flags;
    size_t rows;
    uint32_t task;
    uint32_t absent;
  } cases[] = {
      {FF_SelectJob::FLAG_INCOMING, 4, buyTask_, order_},
      {FF_SelectJob::FLAG_OUTGOING, 2, sellTask_, invoice_},
      {0, 2, sellTask_, invoice_},
  };
  for (const auto &c : cases) {
    FF_SelectJob *picker = filledPicker(c.flags);
    FF_JobTree *tree = picker->getJobTree();
    EXPECT_EQ(c.rows, foxtest::treeRows(tree).size()) << c.flags;
    EXPECT_NE(nullptr, tree->findTaskItemById((int)c.task)) << c.flags;
    EXPECT_EQ(nullptr, tree->findJobItemById((int)c.absent)) << c.flags;
    for (FXFoldingItem *i = tree->getFirstItem(); i; i = FF_GroupTree::nextItem(i))
      EXPECT_TRUE(i->getFirst() == nullptr || i->isExpanded()) << c.flags;
    EXPECT_EQ(nullptr, tree->getCurrentItem()) << "nothing preselected";
    delete picker;
  }
}

// The rows carry the task page's bits: fully delivered on the task, printed, mailed and the
// document on a job, booking and urgency by the fixed clock.
TEST_F(SelectJobTest, RowsCarryTheTaskPagesStatusBits) {
  FF_SelectJob *picker = filledPicker(FF_SelectJob::FLAG_INCOMING);
  FF_JobTree *tree = picker->getJobTree();
  const struct {
    const char *name;
    FF_JobTreeItem *row;
    int bits;
  } cases[] = {
      {"task", tree->findTaskItemById((int)buyTask_),
       F::FLAG_URGENT | F::FLAG_BILLED_FULL | F::FLAG_PAID_PARTIAL | F::FLAG_DELIVERED_FULL | F::FLAG_BOOKED_PARTIAL},
      {"invoice with 100.00 open, due in two days", tree->findJobItemById((int)invoice_), F::FLAG_URGENT},
      {"booked payment", tree->findJobItemById((int)payment_), F::FLAG_BOOKED_FULL},
      {"printed and mailed delivery with its document", tree->findJobItemById((int)delivery_),
       F::FLAG_DELIVERED_PARTIAL | F::FLAG_PRINTED | F::FLAG_MAILED | F::FLAG_DOCUMENT},
  };
  for (const auto &c : cases) {
    ASSERT_NE(nullptr, c.row) << c.name;
    EXPECT_EQ(c.bits, c.row->getFlags()) << c.name;
  }
  EXPECT_EQ(tree->findJobItemById((int)invoice_), tree->findJobItemById((int)payment_)->getParent());
  delete picker;
}

TEST_F(SelectJobTest, OkTakesOnlyAJob) {
  bool openWithoutRow = false, openOnTaskRow = false;
  guitest::laterWithModal<FF_SelectJob>([&](FF_SelectJob *d) {
    FF_JobTree *tree = d->getJobTree();
    usersteps::ok(d);
    openWithoutRow = d->shown();
    tree->selectItem(tree->findTaskItemById((int)buyTask_));
    usersteps::ok(d);
    openOnTaskRow = d->shown();
    tree->deselectAll();
    tree->selectJob((int)payment_, TRUE);
    usersteps::ok(d);
  });
  uint32_t jobId = 0;
  EXPECT_TRUE(select(&jobId, FF_SelectJob::FLAG_INCOMING));
  EXPECT_TRUE(openWithoutRow);
  EXPECT_TRUE(openOnTaskRow);
  EXPECT_EQ(payment_, jobId);
  // The size and the columns are kept under the dialog's name.
  velk::DbNodePtr kept(foxtest::app()->getDialogConfig("FF_SelectJob"));
  ASSERT_TRUE(kept);
  EXPECT_LT(0, VELK_DB_GetIntValue(kept.get(), "columns", FF_JobTree::COLUMN_FLAGS, 0));
}

TEST_F(SelectJobTest, CancelLeavesTheIdAlone) {
  guitest::laterWithModal<FF_SelectJob>([&](FF_SelectJob *d) {
    d->getJobTree()->selectJob((int)order_, TRUE);
    usersteps::cancel(d);
  });
  uint32_t jobId = 77;
  EXPECT_FALSE(select(&jobId, FF_SelectJob::FLAG_OUTGOING));
  EXPECT_EQ(77u, jobId);

  // The entry without an owner window behaves the same.
  guitest::laterWithModal<FF_SelectJob>([&](FF_SelectJob *d) {
    d->getJobTree()->selectJob((int)order_, TRUE);
    usersteps::ok(d);
  });
  EXPECT_TRUE(ffDialogs().selectJobOnApp(foxtest::app(), "Select", "text", &jobId, FF_SelectJob::FLAG_OUTGOING));
  EXPECT_EQ(order_, jobId);
}

TEST_F(SelectJobTest, WithoutABookOnlyCancelCloses) {
  foxtest::app()->setBook(nullptr);
  bool stayedOpen = false;
  size_t rows = 99;
  guitest::laterWithModal<FF_SelectJob>([&](FF_SelectJob *d) {
    rows = foxtest::treeRows(d->getJobTree()).size();
    usersteps::ok(d);
    stayedOpen = d->shown();
    usersteps::cancel(d);
  });
  uint32_t jobId = 0;
  EXPECT_FALSE(select(&jobId, FF_SelectJob::FLAG_INCOMING));
  EXPECT_EQ(0u, rows);
  EXPECT_TRUE(stayedOpen);
}

// A reload keeps the current job; when the job is gone its task's row becomes current.
TEST_F(SelectJobTest, ReloadSelectsTheJobOrElseItsTask) {
  FF_SelectJob *picker = filledPicker(FF_SelectJob::FLAG_INCOMING);
  FF_JobTree *tree = picker->getJobTree();
  tree->setCurrentJob((int)payment_, FALSE);
  picker->reloadJobs();
  ASSERT_NE(nullptr, tree->getCurrentJob());
  EXPECT_EQ(payment_, BE_Job_GetId(tree->getCurrentJob()));
  EXPECT_TRUE(tree->getCurrentItem()->isSelected());

  BE_JOB *stored = nullptr;
  ASSERT_EQ(0, BE_Book_ReadJob(book_.get(), BE_BOOK_TABLE_TYPE_JOB, payment_, &stored));
  be::JobPtr gone(stored);
  ASSERT_EQ(0, BE_Book_DeleteJob(book_.get(), BE_BOOK_TABLE_TYPE_JOB, gone.get(), 1));
  picker->reloadJobs();
  ASSERT_NE(nullptr, tree->getCurrentItem());
  EXPECT_EQ(tree->findTaskItemById((int)buyTask_), tree->getCurrentItem());
  EXPECT_TRUE(tree->getCurrentItem()->isSelected());
  EXPECT_NE(0, picker->checkInput(true)) << "a task row is no choice";
  delete picker;
}

}  // namespace
