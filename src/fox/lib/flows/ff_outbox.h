#pragma once
// The online-banking outbox of the application: queuing jobs and book transfers, cancelling
// jobs that have not reached the bank, and one online session over queued jobs whose result
// context is archived and imported into the book.
#include <cstdint>

#include <fx.h>
#include <zentavo/transaction.h>

class FF_App;
typedef struct BE_STATEMENT BE_STATEMENT;

// The outbox takes the job over; it gets a job id when it has none and status 0 (new). The
// caller then signals the outbox change.
void ffEnqueueTransaction(FF_App *app, ZV_TRANSACTION *job);
// Queues a stored transfer (table banktransfer) as a job → 0, or negative after a box on owner.
int ffEnqueueTransfer(FF_App *app, FXWindow *owner, const BE_STATEMENT *transfer, uint32_t transferId);
// Aborts a job not yet handed to the bank (status -1, 0 or 1; others are refused with
// VELK_ERROR_INVALID and keep their status) and the book transfer a transfer job came
// from → 0 or the book update's code; the job is marked aborted either way.
int ffCancelJob(FF_App *app, ZV_TRANSACTION *job, bool lockBook);
// Whether a job of this status has not reached the bank and can still be cancelled.
bool ffIsCancellableStatus(int status);
// Marks the jobs of the outbox that would send the book transfer transferId and have not
// reached the bank aborted; the book is not touched → whether there was one (the caller then
// signals the outbox change).
bool ffAbortWaitingJobsOfTransfer(FF_App *app, uint32_t transferId);
// One online session over jobs: the PIN cache is cleared before and after, the result
// context is kept in the settings group "bankingctx" and imported → the import's result,
// or VELK_ERROR_USER_ABORTED (what the bank did before the abort is still imported).
int ffSendJobs(FF_App *app, FXWindow *owner, ZV_TRANSACTION_LIST2 *jobs);
