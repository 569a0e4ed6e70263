// Unique job numbers within a job type.
#include <engine/lib/book/be_book_jobcodes.h>

#include <strings.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_job.h>
#include <velkano/error.h>
#include <velkano/error_reason.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include "engine/be_engine_p.h"

int BE_Book_JobCodeHeld(BE_BOOK *book, int jobType, uint32_t exceptId, const char *code, uint32_t *holderId) {
  if (!code || !*code) return 0;
  be::JobListPtr jobs(BE_Job_List_new());
  if (int rv = BE_Book_ReadJobList(book, BE_BOOK_TABLE_TYPE_JOB, jobs.get()); rv < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Could not read the jobs for their codes (%d)", rv);
    return rv;
  }
  for (const BE_JOB *j = BE_Job_List_First(jobs.get()); j; j = BE_Job_List_Next(j)) {
    const char *held = BE_Job_GetCode(j);
    if (BE_Job_GetType(j) != jobType || BE_Job_GetId(j) == exceptId || !held || strcasecmp(held, code) != 0) continue;
    if (holderId) *holderId = BE_Job_GetId(j);
    return 1;
  }
  return 0;
}

int BE_Book_RequireFreeJobCode(BE_BOOK *book, const BE_JOB *job) {
  const char *code = BE_Job_GetCode(job);
  uint32_t holder = 0;
  const int rv = BE_Book_JobCodeHeld(book, BE_Job_GetType(job), BE_Job_GetId(job), code, &holder);
  if (rv <= 0) return rv;
  VELK_LOG_ERROR(BE_LOGDOMAIN, "Job code [%s] is held by job %u of the same type", code, holder);
  VELK_Error_SetReasonf(
      "The number \"%s\" is already held by another %s (job %u): each document of a kind needs its own "
      "number. Type another one or let Generate make one.",
      code, BE_Job_Type_toString(BE_Job_GetType(job)), holder);
  return VELK_ERROR_FOUND;
}
