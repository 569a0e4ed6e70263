// What a job's document says of the other jobs of its task: the invoice a reminder, a payment
// or a cancellation refers to, as the group "invoice" (its number, dates, amount, what is paid
// and what is open; a payment confirmation counts the payments up to and including its own),
// and an invoice's date of supply, the date of the task's delivery.
#include <string>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_task.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include "br_print_p.h"

namespace {

// How many references are followed from a job to its invoice (a reminder of a payment ...).
constexpr int kMaxReferenceSteps = 4;

const BE_JOB *jobById(const BE_TASK *task, uint32_t id) {
  for (const BE_JOB *j = BE_Job_List_First(BE_Task_GetJobs(task)); j; j = BE_Job_List_Next(j))
    if (BE_Job_GetId(j) == id) return j;
  return nullptr;
}

// The invoice the job refers to, directly or through the jobs it refers to; NULL when none.
const BE_JOB *referredInvoice(const BE_TASK *task, const BE_JOB *job) {
  uint32_t id = BE_Job_GetReferenceId(job);
  for (int step = 0; id != 0 && step < kMaxReferenceSteps; step++) {
    const BE_JOB *referred = jobById(task, id);
    if (referred == nullptr) return nullptr;
    if (BE_Job_GetType(referred) == BE_Job_Type_Invoice) return referred;
    id = BE_Job_GetReferenceId(referred);
  }
  return nullptr;
}

bool refersToInvoice(int type) {
  return type == BE_Job_Type_Payment || type == BE_Job_Type_Reminder || type == BE_Job_Type_Cancellation;
}

}  // namespace

namespace {

int addInvoiceVars(const BE_TASK *task, const BE_JOB *job, const BE_COMMODITY_LIST *currencies, const Style &style,
                   VELK_DB_NODE *vars) {
  const int type = BE_Job_GetType(job);
  if (!refersToInvoice(type)) return 0;
  const BE_JOB *invoice = task ? referredInvoice(task, job) : nullptr;
  if (invoice == nullptr) {
    // A cancellation may cancel something else than an invoice; the other two need one.
    if (type == BE_Job_Type_Cancellation) return 0;
    VELK_LOG_ERROR(BE_LOGDOMAIN, "The %s names no invoice of its task: add it from the invoice's row",
                   type == BE_Job_Type_Payment ? "payment" : "reminder");
    return VELK_ERROR_NOT_FOUND;
  }
  const uint32_t invoiceId = BE_Job_GetId(invoice);
  stv::ValuePtr paid(STV_Value_new());
  for (const BE_JOB *j = BE_Job_List_First(BE_Task_GetJobs(task)); j; j = BE_Job_List_Next(j)) {
    if (BE_Job_GetType(j) != BE_Job_Type_Payment || BE_Job_GetReferenceId(j) != invoiceId) continue;
    if (type == BE_Job_Type_Payment && BE_Job_GetId(j) > BE_Job_GetId(job)) continue;
    if (const STV_VALUE *amount = BE_Job_GetTotalSum(j)) STV_Value_AddValue(paid.get(), amount);
  }
  stv::ValuePtr total(BE_Job_GetTotalSum(invoice) ? STV_Value_dup(BE_Job_GetTotalSum(invoice)) : STV_Value_new());
  stv::ValuePtr open(STV_Value_dup(total.get()));
  STV_Value_SubValue(open.get(), paid.get());

  VELK_DB_NODE *group = VELK_DB_GetGroup(vars, VELK_DB_FLAGS_OVERWRITE_GROUPS, "invoice");
  const char *code = BE_Job_GetCode(invoice);
  VELK_DB_SetCharValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, "code", code ? code : "");
  brSetPrintDate(group, "enterDate", BE_Job_GetEnterDate(invoice), style);
  brSetPrintDate(group, "dueDate", BE_Job_GetDueDate(invoice), style);
  const uint32_t commodityId = BE_Job_GetCommodityId(invoice);
  brSetPrintAmount(group, "totalSum", total.get(), commodityId, currencies, style);
  brSetPrintAmount(group, "paidSum", paid.get(), commodityId, currencies, style);
  brSetPrintAmount(group, "openSum", open.get(), commodityId, currencies, style);
  return 0;
}

// "job/supplyDate": the date of the task's last delivery before or on the invoice's day
// (the last one at all when none is), absent when the task has no delivery with a date;
// "document/supply": the sentence an invoice prints of it.
void addSupplyVars(const BE_TASK *task, const BE_JOB *job, const Style &style, VELK_DB_NODE *vars) {
  const VELK_DATE *invoiced = BE_Job_GetEnterDate(job);
  const VELK_DATE *before = nullptr, *last = nullptr;
  for (const BE_JOB *j = task ? BE_Job_List_First(BE_Task_GetJobs(task)) : nullptr; j; j = BE_Job_List_Next(j)) {
    const VELK_DATE *date = BE_Job_GetEnterDate(j);
    if (BE_Job_GetType(j) != BE_Job_Type_Delivery || date == nullptr) continue;
    last = date;
    if ((invoiced == nullptr || VELK_Date_Compare(date, invoiced) <= 0) &&
        (before == nullptr || VELK_Date_Compare(date, before) > 0))
      before = date;
  }
  const VELK_DATE *supplied = before ? before : last;
  VELK_DB_NODE *jobGroup = VELK_DB_GetGroup(vars, 0, "job");
  std::string sentence = "Leistungsdatum entspricht dem Rechnungsdatum";
  if (supplied && jobGroup) {
    brSetPrintDate(jobGroup, "supplyDate", supplied, style);
    sentence = std::string("Leistungsdatum: ") + VELK_DB_GetCharValue(jobGroup, "supplyDate", 0, "");
  }
  VELK_DB_SetCharValue(vars, VELK_DB_FLAGS_OVERWRITE_VARS, "document/supply", sentence.c_str());
}

}  // namespace

int brAddTaskVars(BE_BOOK *book, const BE_JOB *job, int incoming, const BE_COMMODITY_LIST *currencies,
                  const Style &style, VELK_DB_NODE *vars) {
  const int type = BE_Job_GetType(job);
  if (!refersToInvoice(type) && type != BE_Job_Type_Invoice) return 0;
  BE_TASK *read = nullptr;
  int rv = BE_Job_GetTaskId(job) ? BE_Book_ReadTask(book, BE_BOOK_TABLE_TYPE_TASK, BE_Job_GetTaskId(job), &read)
                                 : VELK_ERROR_NOT_FOUND;
  be::TaskPtr task(read);
  if (rv >= 0) rv = BE_Book_ReadTaskSubObjects(book, task.get(), incoming);
  if (rv < 0 && rv != VELK_ERROR_NOT_FOUND) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Could not read the jobs of the document's task (%d)", rv);
    return rv;
  }
  if (rv < 0) task.reset();
  if (type == BE_Job_Type_Invoice) {
    addSupplyVars(task.get(), job, style, vars);
    return 0;
  }
  return addInvoiceVars(task.get(), job, currencies, style, vars);
}
