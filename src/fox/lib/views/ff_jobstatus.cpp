/*
 * Derives the status bits shown for a task and for a single job. For a task, one pass over its
 * jobs sets provisional bits and collects the open total and the booking counts; the steps after
 * the loop turn partial bits into full ones, which can be decided only once all jobs are seen. A
 * job's state is read from that job alone. Nothing is stored, and urgency depends on today's date,
 * so a result can go out of date.
 */
#include <views/ff_jobstatus.h>

#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_task.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/holders.h>

#include <views/ff_jobtree.h>

namespace {

using Flag = FF_JobTreeItem;

// Whether an invoice with a non-zero open sum is due soon or overdue, by today's date.
bool isUrgent(const BE_JOB *invoice) {
  const STV_VALUE *open = BE_Job_GetOpenSum(invoice);
  const VELK_DATE *due = BE_Job_GetDueDate(invoice);
  // A missing open sum or due date means not urgent.
  if (open == nullptr || STV_Value_IsZero(open) || due == nullptr) return false;
  velk::DatePtr today(VELK_Date_CurrentDate());
  // The difference is negative while the due date lies ahead. With a limit of 3, an invoice due in
  // 3 days gives -3 and is urgent, one due in 4 days gives -4 and is not, and an overdue one is
  // always urgent.
  return today && VELK_Date_Diff(today.get(), due) >= -kFF_UrgentDaysBeforeDue;
}

}  // namespace

uint32_t ffComputeTaskState(const BE_TASK *task) {
  uint32_t state = 0;
  stv::ValuePtr total(STV_Value_new());
  int billsAndPayments = 0;
  int booked = 0;
  for (const BE_JOB *job = BE_Job_List_First(BE_Task_GetJobs(task)); job; job = BE_Job_List_Next(job)) {
    switch (BE_Job_GetType(job)) {
    case BE_Job_Type_Delivery: state |= Flag::FLAG_DELIVERED_PARTIAL; break;
    case BE_Job_Type_Invoice:
      // An invoice without an open sum adds nothing to the total and so does not prevent the
      // paid-in-full state.
      if (const STV_VALUE *open = BE_Job_GetOpenSum(job)) STV_Value_AddValue(total.get(), open);
      if (isUrgent(job)) state |= Flag::FLAG_URGENT;
      state |= Flag::FLAG_BILLED_FULL;
      billsAndPayments++;
      if (BE_Job_GetTransactionId(job)) booked++;
      break;
    case BE_Job_Type_Payment:
      state |= Flag::FLAG_PAID_PARTIAL;
      billsAndPayments++;
      if (BE_Job_GetTransactionId(job)) booked++;
      break;
    case BE_Job_Type_Reminder: state |= Flag::FLAG_REMINDED; break;
    default: break;
    }
  }
  // Needs at least one payment job: a zero total alone sets no paid bit. The full bit replaces the
  // partial one, so the two are never set together.
  if ((state & Flag::FLAG_PAID_PARTIAL) && STV_Value_IsZero(total.get()))
    state = (state & ~Flag::FLAG_PAID_PARTIAL) | Flag::FLAG_PAID_FULL;
  if ((state & Flag::FLAG_DELIVERED_PARTIAL) && BE_Item_List_GetCount(BE_Task_GetOpenOrderedItems(task)) == 0)
    state = (state & ~Flag::FLAG_DELIVERED_PARTIAL) | Flag::FLAG_DELIVERED_FULL;
  // Without this guard a task with no invoices or payments would compare 0 with 0 and count as
  // fully booked. With 3 such jobs, 3 transactions give full, 1 or 2 partial, and 0 no bit.
  if (billsAndPayments > 0) {
    if (booked == billsAndPayments)
      state |= Flag::FLAG_BOOKED_FULL;
    else if (booked > 0)
      state |= Flag::FLAG_BOOKED_PARTIAL;
  }
  return state;
}

uint32_t ffComputeJobState(const BE_JOB *job) {
  uint32_t state = 0;
  switch (BE_Job_GetType(job)) {
  case BE_Job_Type_Delivery: state = Flag::FLAG_DELIVERED_PARTIAL; break;
  case BE_Job_Type_Invoice:
    // An invoice whose open sum is unknown is marked neither paid nor urgent.
    if (const STV_VALUE *open = BE_Job_GetOpenSum(job)) {
      if (STV_Value_IsZero(open))
        state = Flag::FLAG_PAID_FULL;
      else if (isUrgent(job))
        state = Flag::FLAG_URGENT;
    }
    // Added with |= to keep the paid or urgent bit set just above; the payment case can assign, as
    // its state is still 0.
    if (BE_Job_GetTransactionId(job)) state |= Flag::FLAG_BOOKED_FULL;
    break;
  case BE_Job_Type_Payment:
    if (BE_Job_GetTransactionId(job)) state = Flag::FLAG_BOOKED_FULL;
    break;
  case BE_Job_Type_Reminder: state = Flag::FLAG_REMINDED; break;
  default: break;
  }
  if (BE_Job_GetFlags(job) & BE_JOB_FLAGS_PRINTED) state |= Flag::FLAG_PRINTED;
  if (BE_Job_GetFlags(job) & BE_JOB_FLAGS_MAILED) state |= Flag::FLAG_MAILED;
  // An empty document name counts as no document, just like a null one.
  const char *doc = BE_Job_GetDocName(job);
  if (doc && *doc) state |= Flag::FLAG_DOCUMENT;
  return state;
}
