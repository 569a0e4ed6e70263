// Unique job numbers within a job type.
#include <engine/lib/book/be_book_jobcodes.h>

#include <strings.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_task.h>
#include <velkano/error.h>
#include <velkano/error_reason.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include "engine/be_engine_p.h"

namespace {

// Whether a job of the type other than exceptId holds code and passes sameIssuer (nullptr:
// any does).
template <class SameIssuer>
int findCodeHolder(BE_BOOK *book, int jobType, uint32_t exceptId, const char *code, uint32_t *holderId,
                   SameIssuer sameIssuer) {
  // Jobs without a number never collide: an empty code ends the search before the job list is
  // read.
  if (!code || !*code) return 0;
  be::JobListPtr jobs(BE_Job_List_new());
  if (int rv = BE_Book_ReadJobList(book, BE_BOOK_TABLE_TYPE_JOB, jobs.get()); rv < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Could not read the jobs for their codes (%d)", rv);
    return rv;
  }
  for (const BE_JOB *j = BE_Job_List_First(jobs.get()); j; j = BE_Job_List_Next(j)) {
    const char *held = BE_Job_GetCode(j);
    // The cheap tests come first, so sameIssuer, which may read a task from the book, runs only
    // for another job of this type with a matching code ("re-12" matches "RE-12"). Skipping
    // exceptId keeps a stored job from colliding with itself.
    if (BE_Job_GetType(j) != jobType || BE_Job_GetId(j) == exceptId || !held || strcasecmp(held, code) != 0) continue;
    const int same = sameIssuer(j);
    // A failed issuer test ends the search with its code; passing over the job could report a held
    // code as free.
    if (same < 0) return same;
    if (same == 0) continue;
    // The first match in list order is reported; on 0 or an error *holderId keeps the caller's
    // value.
    if (holderId) *holderId = BE_Job_GetId(j);
    return 1;
  }
  return 0;
}

}  // namespace

int BE_Book_JobIsIncoming(BE_BOOK *book, const BE_JOB *job) {
  // A job without a task counts as the business's own document.
  if (BE_Job_GetTaskId(job) == 0) return 0;
  BE_TASK *read = nullptr;
  if (int rv = BE_Book_ReadTask(book, BE_BOOK_TABLE_TYPE_TASK, BE_Job_GetTaskId(job), &read); rv < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Could not read task %u of job %u (%d)", BE_Job_GetTaskId(job), BE_Job_GetId(job), rv);
    return rv;
  }
  be::TaskPtr task(read);
  return (BE_Task_GetFlags(task.get()) & BE_TASK_FLAGS_INCOMING) ? 1 : 0;
}

int BE_Book_JobCodeHeld(BE_BOOK *book, int jobType, uint32_t exceptId, const char *code, uint32_t *holderId) {
  // The issuer test accepts every job, so this search reads no tasks.
  return findCodeHolder(book, jobType, exceptId, code, holderId, [](const BE_JOB *) { return 1; });
}

int BE_Book_JobCodeHeldByIssuer(BE_BOOK *book, int jobType, int incoming, uint32_t partnerId, uint32_t exceptId,
                                const char *code, uint32_t *holderId) {
  return findCodeHolder(book, jobType, exceptId, code, holderId, [&](const BE_JOB *other) {
    const int otherIncoming = BE_Book_JobIsIncoming(book, other);
    if (otherIncoming < 0) return otherIncoming;
    // Both flags are reduced to yes or no first, so any non-zero incoming matches the 1 of
    // BE_Book_JobIsIncoming.
    if ((otherIncoming != 0) != (incoming != 0)) return 0;
    // Received documents numbered 4711 from partners 5 and 8 do not collide; two own documents
    // numbered 4711 do, whoever their partners are.
    return (!incoming || BE_Job_GetPartnerId(other) == partnerId) ? 1 : 0;
  });
}

int BE_Book_RequireFreeJobCode(BE_BOOK *book, const BE_JOB *job) {
  const char *code = BE_Job_GetCode(job);
  uint32_t holder = 0;
  // The tasks are read only where another job of the type holds the code.
  if (int held = BE_Book_JobCodeHeld(book, BE_Job_GetType(job), BE_Job_GetId(job), code, nullptr); held <= 0)
    return held;
  const int incoming = BE_Book_JobIsIncoming(book, job);
  // Without this stop a negative code, being non-zero, would pass for incoming in the search
  // below.
  if (incoming < 0) return incoming;
  const int rv = BE_Book_JobCodeHeldByIssuer(book, BE_Job_GetType(job), incoming, BE_Job_GetPartnerId(job),
                                             BE_Job_GetId(job), code, &holder);
  // Free (0) and failed (negative) results go back as they are; past here rv is 1 and holder is
  // set.
  if (rv <= 0) return rv;
  VELK_LOG_ERROR(BE_LOGDOMAIN, "Job code [%s] is held by job %u of the same type", code, holder);
  if (incoming)
    VELK_Error_SetReasonf(
        "The number \"%s\" is already held by another %s of this partner (job %u): a received "
        "document is entered once.",
        code, BE_Job_Type_toString(BE_Job_GetType(job)), holder);
  else
    VELK_Error_SetReasonf(
        "The number \"%s\" is already held by another %s (job %u): each document of a kind needs its own "
        "number. Type another one or let Generate make one.",
        code, BE_Job_Type_toString(BE_Job_GetType(job)), holder);
  return VELK_ERROR_FOUND;
}
