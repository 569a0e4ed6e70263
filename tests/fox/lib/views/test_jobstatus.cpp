// The status bits of task and job rows, by today's date fixed through the utility library.
#include <views/ff_jobstatus.h>

#include <gtest/gtest.h>

#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_task.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <velkano/vtime.h>
#include <views/ff_jobtree.h>

#include "brindor_test_support.h"

namespace {

using brindortest::value;
using F = FF_JobTreeItem;

// A job as the task page reads it; open NULL: no open sum, due in days from today (kNoDue: none).
constexpr int kNoDue = 1000;
// The tables below fill these fields by position and leave the rest to the defaults, so the order
// of the fields matters: {type, "10", 2} is a job with an open sum of 10 that is due in two days.
struct JobstatusJobSpec {
  int type;
  const char *open = nullptr;
  int dueInDays = kNoDue;
  uint32_t transactionId = 0;
  uint32_t flags = 0;
  const char *docName = nullptr;
};

// The due date counts from the current date, so the fake clock has to be set before this is
// called. The caller owns the job: one test puts it into a holder, the other adds it to the job
// list of a task.
BE_JOB *makeJob(const JobstatusJobSpec &s) {
  BE_JOB *job = BE_Job_new();
  BE_Job_SetType(job, s.type);
  // release() gives the value up to the job, while the due date below stays with its holder, which
  // frees it at the end of the block.
  if (s.open) BE_Job_SetOpenSum(job, value(s.open).release());
  if (s.dueInDays != kNoDue) {
    velk::DatePtr today(VELK_Date_CurrentDate());
    velk::DatePtr due(VELK_Date_AddDays(today.get(), s.dueInDays));
    BE_Job_SetDueDate(job, due.get());
  }
  BE_Job_SetTransactionId(job, s.transactionId);
  BE_Job_SetFlags(job, s.flags);
  BE_Job_SetDocName(job, s.docName);
  return job;
}

class JobStatusTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The month counts from 0, so 1 is February. With today fixed at 2024-02-10, a job due in 2
    // days is due on 2024-02-12 whenever the tests run.
    velk::TimePtr now(VELK_Time_new(2024, 1, 10, 9, 30, 0, 0));  // 2024-02-10
    VELK_Time_SetFakeNow(now.get());
  }
  // The fake time is global to the process; left in place, it would also reach the tests that run
  // afterwards.
  void TearDown() override { VELK_Time_SetFakeNow(nullptr); }
};

struct JobCase {
  const char *name;
  JobstatusJobSpec job;
  uint32_t bits;
};

TEST_F(JobStatusTest, JobRowBits) {
  // The whole mask is compared, so a bit too many fails as well as a missing one. Two days ahead
  // is the last urgent day: 2 gives FLAG_URGENT and 3 gives nothing. An open sum of "0" counts as
  // paid on an invoice and rules out urgency, even five days after the due date.
  const JobCase cases[] = {
      {"delivery", {BE_Job_Type_Delivery}, F::FLAG_DELIVERED_PARTIAL},
      {"invoice due in 2 days is urgent", {BE_Job_Type_Invoice, "10", 2}, F::FLAG_URGENT},
      {"invoice due in 3 days is not", {BE_Job_Type_Invoice, "10", 3}, 0},
      {"overdue invoice", {BE_Job_Type_Invoice, "10", -5}, F::FLAG_URGENT},
      {"paid overdue invoice is never urgent", {BE_Job_Type_Invoice, "0", -5}, F::FLAG_PAID_FULL},
      {"invoice without due date", {BE_Job_Type_Invoice, "10"}, 0},
      {"booked invoice", {BE_Job_Type_Invoice, "10", kNoDue, 7}, F::FLAG_BOOKED_FULL},
      {"booked payment", {BE_Job_Type_Payment, "0", kNoDue, 7}, F::FLAG_BOOKED_FULL},
      {"unbooked payment", {BE_Job_Type_Payment, "0"}, 0},
      {"reminder", {BE_Job_Type_Reminder}, F::FLAG_REMINDED},
      {"printed order", {BE_Job_Type_Order, nullptr, kNoDue, 0, BE_JOB_FLAGS_PRINTED}, F::FLAG_PRINTED},
      {"mailed offer", {BE_Job_Type_Offer, nullptr, kNoDue, 0, BE_JOB_FLAGS_MAILED}, F::FLAG_MAILED},
      {"document", {BE_Job_Type_Order, nullptr, kNoDue, 0, 0, "order-1.pdf"}, F::FLAG_DOCUMENT},
      {"empty document name", {BE_Job_Type_Order, nullptr, kNoDue, 0, 0, ""}, 0},
      {"everything on an invoice",
       {BE_Job_Type_Invoice, "0", kNoDue, 3, BE_JOB_FLAGS_PRINTED | BE_JOB_FLAGS_MAILED, "inv.pdf"},
       F::FLAG_PAID_FULL | F::FLAG_BOOKED_FULL | F::FLAG_PRINTED | F::FLAG_MAILED | F::FLAG_DOCUMENT},
  };
  for (const JobCase &c : cases) {
    be::JobPtr job(makeJob(c.job));
    EXPECT_EQ(c.bits, ffComputeJobState(job.get())) << c.name;
  }
}

struct TaskCase {
  const char *name;
  std::vector<JobstatusJobSpec> jobs;
  bool openOrdered;  // an ordered item not yet delivered
  uint32_t bits;
};

TEST_F(JobStatusTest, TaskRowBits) {
  // Open sums are added up over the jobs: 10 and -10 make 0, which together with a payment is
  // fully paid. An invoice with nothing open but no payment sets no paid bit. One booked and one
  // unbooked job give FLAG_BOOKED_PARTIAL. Printed, mailed and document bits do not reach the task
  // row.
  const TaskCase cases[] = {
      {"no jobs", {}, false, 0},
      {"order only: no booking bits", {{BE_Job_Type_Order}}, true, 0},
      {"payment without invoice is fully paid", {{BE_Job_Type_Payment, "0"}}, false, F::FLAG_PAID_FULL},
      {"invoice with open sum and payment",
       {{BE_Job_Type_Invoice, "10", 10}, {BE_Job_Type_Payment, "0"}},
       false,
       F::FLAG_PAID_PARTIAL | F::FLAG_BILLED_FULL},
      {"open sums adding up to zero",
       {{BE_Job_Type_Invoice, "10"}, {BE_Job_Type_Invoice, "-10"}, {BE_Job_Type_Payment, "0"}},
       false,
       F::FLAG_PAID_FULL | F::FLAG_BILLED_FULL},
      {"urgent invoice", {{BE_Job_Type_Invoice, "10", 1}}, false, F::FLAG_URGENT | F::FLAG_BILLED_FULL},
      {"urgent only with an open sum", {{BE_Job_Type_Invoice, "0", -1}}, false, F::FLAG_BILLED_FULL},
      {"booked invoice, unbooked payment",
       {{BE_Job_Type_Invoice, "0", kNoDue, 4}, {BE_Job_Type_Payment, "0"}},
       false,
       F::FLAG_PAID_FULL | F::FLAG_BILLED_FULL | F::FLAG_BOOKED_PARTIAL},
      {"all booked",
       {{BE_Job_Type_Invoice, "0", kNoDue, 4}, {BE_Job_Type_Payment, "0", kNoDue, 5}},
       false,
       F::FLAG_PAID_FULL | F::FLAG_BILLED_FULL | F::FLAG_BOOKED_FULL},
      {"delivery with ordered items open", {{BE_Job_Type_Delivery}}, true, F::FLAG_DELIVERED_PARTIAL},
      {"delivery with nothing open", {{BE_Job_Type_Delivery}}, false, F::FLAG_DELIVERED_FULL},
      {"reminder", {{BE_Job_Type_Reminder}}, false, F::FLAG_REMINDED},
      {"job bits stay on the job rows",
       {{BE_Job_Type_Order, nullptr, kNoDue, 0, BE_JOB_FLAGS_PRINTED | BE_JOB_FLAGS_MAILED, "o.pdf"}},
       true,
       0},
  };
  for (const TaskCase &c : cases) {
    be::TaskPtr task(BE_Task_new());
    for (const JobstatusJobSpec &s : c.jobs) BE_Job_List_Add(makeJob(s), BE_Task_GetJobs(task.get()));
    // A blank item is enough, since what tells a partial delivery from a full one here is that the
    // list of open ordered items is not empty.
    if (c.openOrdered) BE_Item_List_Add(BE_Item_new(), BE_Task_GetOpenOrderedItems(task.get()));
    EXPECT_EQ(c.bits, ffComputeTaskState(task.get())) << c.name;
  }
}

}  // namespace
