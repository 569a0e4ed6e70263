// Open tasks and open bills: three passes over the task, job and item tables, joined in
// memory by id.
#include "engine/lib/business/be_openitems.h"

#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_ratesums.h>
#include <engine/lib/book/be_tax.h>
#include <engine/lib/book/be_task.h>
#include <strovia/object.h>
#include <strovia/value.h>
#include <velkano/error.h>
#include <velkano/init.h>
#include <velkano/logger.h>

#ifndef BE_LOGDOMAIN
#define BE_LOGDOMAIN "be"
#endif

namespace {

// Working state of one call. The task map and list are used by the open tasks, the task ids
// and the job list by the open bills.
struct Collector {
  Collector(int selector, bool keepItems) : buy(selector != 0), keepItems(keepItems) {}
  bool buy;        // the buy side of the lines, else the sell side
  bool keepItems;  // items go into their job's list (open tasks) or are only summed (bills)
  be::TaskListPtr tasks{BE_Task_List_new()};
  be::TaskIdMapPtr taskMap{BE_Task_IdMap_new(64)};
  std::unordered_set<uint32_t> taskIds;
  be::JobListPtr bills{BE_Job_List_new()};
  be::JobIdMapPtr jobMap{BE_Job_IdMap_new(256)};
  // The lines of each job by rate, in the order the jobs got their first line.
  std::vector<std::pair<uint32_t, be::RateSumsPtr>> jobSums;
  std::unordered_map<uint32_t, size_t> jobSumAt;  // job id → its place in jobSums
};

std::string taskQuery(int selector) {
  char query[96];
  if (selector == 0)
    snprintf(query, sizeof(query), "($flags ?isset %u) && ($flags ?isclear %u)",
             unsigned(BE_TASK_FLAGS_OPEN), unsigned(BE_TASK_FLAGS_INCOMING));
  else
    snprintf(query, sizeof(query), "$flags ?areset %u",
             unsigned(BE_TASK_FLAGS_OPEN | BE_TASK_FLAGS_INCOMING));
  return query;
}

// One pass over a table. A pass that finds nothing is an empty pass: the passes after it
// still run, so an open task without jobs or items is still reported.
int runPass(BE_BOOK *book, int tableType, const char *query, BE_BOOK_QUERYOBJECT_FN fn,
            Collector &collector) {
  int rv = BE_Book_ForEveryQueryObject(book, tableType, 0, query, fn, &collector, nullptr);
  if (rv == VELK_ERROR_NOT_FOUND) return 0;
  if (rv < 0) VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the open items (%d)", rv);
  return rv;
}

// Makes a record from the object and sets its database id; NULL (logged) when it cannot.
template <typename Record>
Record *recordFrom(STV_OBJECT *object, int (*fromObject)(const STV_OBJECT *, Record **),
                   void (*setDbId)(Record *, uint32_t)) {
  Record *record = nullptr;
  int rv = fromObject(object, &record);
  if (rv < 0 || !record) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Object %u could not be read (%d), skipped",
                   STV_Object_GetObjectId(object), rv);
    return nullptr;
  }
  setDbId(record, STV_Object_GetObjectId(object));
  return record;
}

void *collectTask(BE_BOOK *, int, STV_OBJECT *object, void *user) {
  Collector &c = *static_cast<Collector *>(user);
  BE_TASK *task = recordFrom(object, &BE_Task_fromObject, &BE_Task_SetDbId);
  if (!task) return nullptr;
  BE_Task_IdMap_Insert(c.taskMap.get(), BE_Task_GetId(task), task);
  BE_Task_List_Add(task, c.tasks.get());
  return nullptr;
}

void *collectTaskId(BE_BOOK *, int, STV_OBJECT *object, void *user) {
  Collector &c = *static_cast<Collector *>(user);
  be::TaskPtr task(recordFrom(object, &BE_Task_fromObject, &BE_Task_SetDbId));
  if (task) c.taskIds.insert(BE_Task_GetId(task.get()));
  return nullptr;
}

void *collectTaskJob(BE_BOOK *, int, STV_OBJECT *object, void *user) {
  Collector &c = *static_cast<Collector *>(user);
  be::JobPtr job(recordFrom(object, &BE_Job_fromObject, &BE_Job_SetDbId));
  if (!job) return nullptr;
  BE_TASK *task = BE_Task_IdMap_Find(c.taskMap.get(), BE_Job_GetTaskId(job.get()));
  if (!task) return nullptr;
  BE_Job_IdMap_Insert(c.jobMap.get(), BE_Job_GetId(job.get()), job.get());
  BE_Job_List_Add(job.release(), BE_Task_GetJobs(task));
  return nullptr;
}

void *collectBillJob(BE_BOOK *, int, STV_OBJECT *object, void *user) {
  Collector &c = *static_cast<Collector *>(user);
  be::JobPtr job(recordFrom(object, &BE_Job_fromObject, &BE_Job_SetDbId));
  if (!job || !c.taskIds.count(BE_Job_GetTaskId(job.get()))) return nullptr;
  const int type = BE_Job_GetType(job.get());
  if (type != BE_Job_Type_Invoice && type != BE_Job_Type_Payment) return nullptr;
  BE_Job_IdMap_Insert(c.jobMap.get(), BE_Job_GetId(job.get()), job.get());
  BE_Job_List_Add(job.release(), c.bills.get());
  return nullptr;
}

// sum += value (or -= with subtract) on a sum of a job or task; an absent sum starts at zero.
template <typename Record>
void addToSum(Record *record, STV_VALUE *(*get)(const Record *),
              void (*set)(Record *, STV_VALUE *), const STV_VALUE *value, bool subtract) {
  if (!value) return;
  if (!get(record)) set(record, STV_Value_new());
  if (subtract)
    STV_Value_SubValue(get(record), value);
  else
    STV_Value_AddValue(get(record), value);
}

void *collectItem(BE_BOOK *, int, STV_OBJECT *object, void *user) {
  Collector &c = *static_cast<Collector *>(user);
  be::ItemPtr item(recordFrom(object, &BE_Item_fromObject, &BE_Item_SetDbId));
  if (!item) return nullptr;
  const uint32_t jobId = BE_Item_GetJobId(item.get());
  if (jobId == 0) {
    VELK_LOG_WARN(BE_LOGDOMAIN, "Item's job id is 0");
    return nullptr;
  }
  BE_JOB *job = BE_Job_IdMap_Find(c.jobMap.get(), jobId);
  if (!job) return nullptr;

  auto [at, isNew] = c.jobSumAt.emplace(jobId, c.jobSums.size());
  if (isNew) c.jobSums.emplace_back(jobId, be::RateSumsPtr(BE_RateSums_new()));
  BE_RATESUMS *sums = c.jobSums[at->second].second.get();
  BE_RateSums_AddItem(sums, item.get(), c.buy, BE_Job_GetCommodityId(job));
  if (c.keepItems) BE_Job_AddItem(job, item.release());
  return nullptr;
}

// Each job's total and open sum: the gross of its lines, their tax computed per rate. A
// payment's total pays off the invoice it refers to.
int sumJobs(BE_BOOK *book, Collector &c) {
  if (c.jobSums.empty()) return 0;
  be::TaxListPtr taxes(BE_Tax_List_new());
  be::CommodityListPtr currencies(BE_Commodity_List_new());
  if (int rv = BE_Book_ReadRateLists(book, taxes.get(), currencies.get()); rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the taxes or currencies (%d)", rv);
    return rv;
  }
  for (auto &[jobId, sums] : c.jobSums) {
    BE_RateSums_Finish(sums.get(), taxes.get(), currencies.get());
    BE_JOB *job = BE_Job_IdMap_Find(c.jobMap.get(), jobId);
    const STV_VALUE *gross = BE_RateSums_GetTotalGross(sums.get());
    addToSum(job, &BE_Job_GetTotalSum, &BE_Job_SetTotalSum, gross, false);
    addToSum(job, &BE_Job_GetOpenSum, &BE_Job_SetOpenSum, gross, false);
  }
  for (auto &[jobId, sums] : c.jobSums) {
    BE_JOB *job = BE_Job_IdMap_Find(c.jobMap.get(), jobId);
    const uint32_t referenceId = BE_Job_GetReferenceId(job);
    if (BE_Job_GetType(job) != BE_Job_Type_Payment || referenceId == 0) continue;
    if (BE_JOB *invoice = BE_Job_IdMap_Find(c.jobMap.get(), referenceId))
      addToSum(invoice, &BE_Job_GetOpenSum, &BE_Job_SetOpenSum, BE_RateSums_GetTotalGross(sums.get()), true);
  }
  return 0;
}

// The task's commodity and sums from its jobs, then its open item quantities.
void summarizeTask(BE_TASK *task) {
  for (const BE_JOB *job = BE_Job_List_First(BE_Task_GetJobs(task)); job;
       job = BE_Job_List_Next(job)) {
    if (BE_Task_GetCommodityId(task) == 0)
      BE_Task_SetCommodityId(task, BE_Job_GetCommodityId(job));
    const STV_VALUE *total = BE_Job_GetTotalSum(job);
    if (BE_Job_GetType(job) == BE_Job_Type_Invoice) {
      addToSum(task, &BE_Task_GetTotalSum, &BE_Task_SetTotalSum, total, false);
      addToSum(task, &BE_Task_GetOpenSum, &BE_Task_SetOpenSum, total, false);
    } else if (BE_Job_GetType(job) == BE_Job_Type_Payment) {
      addToSum(task, &BE_Task_GetOpenSum, &BE_Task_SetOpenSum, total, true);
    }
  }
  BE_Task_CalcOpenOrderedItems(task);
  BE_Task_CalcOpenDeliveredItems(task);
}

// The passes over the open tasks of the selector (taskFn), their jobs (jobFn) and the jobs'
// items → 0 or a negative code. Without an open task (logged) the jobs and items are not read.
int runPasses(BE_BOOK *book, int selector, BE_BOOK_QUERYOBJECT_FN taskFn, BE_BOOK_QUERYOBJECT_FN jobFn,
              Collector &c) {
  VELK_ASSERT(book);
  int rv = runPass(book, BE_BOOK_TABLE_TYPE_TASK, taskQuery(selector).c_str(), taskFn, c);
  if (rv < 0) return rv;
  if (BE_Task_List_GetCount(c.tasks.get()) == 0 && c.taskIds.empty()) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "No entries found");
    return 0;
  }
  rv = runPass(book, BE_BOOK_TABLE_TYPE_JOB, nullptr, jobFn, c);
  if (rv < 0) return rv;
  rv = runPass(book, BE_BOOK_TABLE_TYPE_ITEM, nullptr, &collectItem, c);
  if (rv < 0) return rv;
  return sumJobs(book, c);
}

}  // namespace

int BE_Book_GetOpenTasks(BE_BOOK *book, int selector, BE_TASK_LIST *tasks) {
  VELK_ASSERT(tasks);
  Collector c(selector, true);
  int rv = runPasses(book, selector, &collectTask, &collectTaskJob, c);
  if (rv < 0) return rv;

  for (BE_TASK *task = BE_Task_List_First(c.tasks.get()); task; task = BE_Task_List_Next(task))
    summarizeTask(task);
  while (BE_TASK *task = BE_Task_List_First(c.tasks.get())) {
    BE_Task_List_Del(task);
    BE_Task_List_Add(task, tasks);
  }
  return 0;
}

int BE_Book_GetOpenBills(BE_BOOK *book, int selector, BE_JOB_LIST *jobs) {
  VELK_ASSERT(jobs);
  Collector c(selector, false);
  int rv = runPasses(book, selector, &collectTaskId, &collectBillJob, c);
  if (rv < 0) return rv;

  while (BE_JOB *job = BE_Job_List_First(c.bills.get())) {
    BE_Job_List_Del(job);
    const STV_VALUE *open = BE_Job_GetOpenSum(job);
    if (BE_Job_GetType(job) == BE_Job_Type_Invoice && open && !STV_Value_IsZero(open))
      BE_Job_List_Add(job, jobs);
    else
      BE_Job_free(job);
  }
  return 0;
}
