#pragma once
// The status bits of the business rows (the FF_JobTreeItem flags): what a task or a job still
// waits for (payment, delivery, booking) and what was done with a job's document. The task
// page and the job picker show the same bits.
#include <cstdint>

typedef struct BE_JOB BE_JOB;
typedef struct BE_TASK BE_TASK;

// An invoice with a non-zero open sum is urgent from two days before its due date on.
inline constexpr int kFF_UrgentDaysBeforeDue = 2;

// The bits of a task row, from the task's jobs and its open ordered items.
uint32_t ffComputeTaskState(const BE_TASK *task);
// The bits of a job row: its kind's state plus printed, document and mailed.
uint32_t ffComputeJobState(const BE_JOB *job);
