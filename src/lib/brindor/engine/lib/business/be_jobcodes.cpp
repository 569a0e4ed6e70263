// Unique job numbers within a job type.
#include <engine/lib/business/be_jobcodes.h>

#include <strings.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/business/be_idgen.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/error_reason.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

namespace {

// How many further seconds a new code tries when the one of this second is taken.
constexpr unsigned int kNewCodeTries = 100;

}  // namespace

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

int BE_Book_NewJobCode(BE_BOOK *book, int jobType, const char *prefix, VELK_BUFFER *buffer) {
  for (unsigned int step = 0; step < kNewCodeTries; step++) {
    velk::BufferPtr code = velk::newBuffer(64);
    if (int rv = BE_IdGen_MkIdAfter(prefix, step, code.get()); rv < 0) return rv;
    const int held = BE_Book_JobCodeHeld(book, jobType, 0, VELK_Buffer_GetStart(code.get()), nullptr);
    if (held < 0) return held;
    if (held == 0) {
      VELK_Buffer_AppendString(buffer, VELK_Buffer_GetStart(code.get()));
      return 0;
    }
  }
  VELK_LOG_ERROR(BE_LOGDOMAIN, "No free job code found with prefix [%s]", prefix ? prefix : "");
  return VELK_ERROR_FOUND;
}
