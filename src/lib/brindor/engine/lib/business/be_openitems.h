#pragma once
// The open business state of one direction, gathered from the task, job and item tables:
// open tasks with their jobs, items and sums, and the invoices not yet fully paid.
typedef struct BE_BOOK BE_BOOK;
typedef struct BE_JOB_LIST BE_JOB_LIST;
typedef struct BE_TASK_LIST BE_TASK_LIST;

// selector 0: open outgoing (sell) tasks, amounts from the sell side; any other value: open
// incoming (buy) tasks, amounts from the buy side.

// Appends the open tasks to tasks, each with its jobs (with their items, total and open sums),
// its total and open sum, its commodity and its open ordered and delivered items. 0, also
// when nothing is found; on failure the code, and tasks is left unchanged.
int BE_Book_GetOpenTasks(BE_BOOK *book, int selector, BE_TASK_LIST *tasks);
// Appends every invoice of an open task whose open sum is not zero, with its total and open
// sum and without items. 0, also when nothing is found; on failure the code, and jobs is left
// unchanged.
int BE_Book_GetOpenBills(BE_BOOK *book, int selector, BE_JOB_LIST *jobs);
