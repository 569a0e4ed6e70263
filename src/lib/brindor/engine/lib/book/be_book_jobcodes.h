#pragma once
// Job numbers are unique within a job type and its issuer: the business's own documents among
// themselves, a received document among those of the same partner (two suppliers may well use
// one number). A store refuses a code another such job holds (two programs may store at once,
// so the store checks inside its edit). A new number that no job of the type holds:
// BE_Book_NewJobCode (engine/lib/business/be_jobcodes.h).
#include <stdint.h>

typedef struct BE_BOOK BE_BOOK;
typedef struct BE_JOB BE_JOB;

// Whether a job of the type other than exceptId holds code (ASCII case ignored; an empty or
// NULL code is held by none) → 1 held, its id in *holderId when given; 0 not; negative when
// the jobs cannot be read.
int BE_Book_JobCodeHeld(BE_BOOK *book, int jobType, uint32_t exceptId, const char *code, uint32_t *holderId);
// The same among the jobs of one issuer: received documents (incoming) of partnerId, or the
// business's own documents (not incoming; partnerId is then not looked at).
int BE_Book_JobCodeHeldByIssuer(BE_BOOK *book, int jobType, int incoming, uint32_t partnerId, uint32_t exceptId,
                                const char *code, uint32_t *holderId);
// Whether the job belongs to a task of received documents → 1, 0, or the task read's code.
int BE_Book_JobIsIncoming(BE_BOOK *book, const BE_JOB *job);
// → 0 when the job's code is held by no other job of its type and issuer; VELK_ERROR_FOUND with the
// reason in words (VELK_Error_SetReasonf) when it is; the read's code when the jobs cannot be read.
int BE_Book_RequireFreeJobCode(BE_BOOK *book, const BE_JOB *job);
