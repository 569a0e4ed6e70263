/*
 * Moves the open tasks read from the book into a job tree, each task's row before its jobs so that
 * these find their parent.
 */
#include <views/ff_jobtreefill.h>

#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_task.h>
#include <engine/lib/business/be_openitems.h>
#include <velkano/logger.h>

#include <app/ff_logdomain.h>
#include <views/ff_jobstatus.h>
#include <views/ff_jobtree.h>

int ffAddOpenTasks(FF_JobTree *tree, BE_BOOK *book, bool incoming) {
  be::TaskListPtr tasks(BE_Task_List_new());
  const int rv = BE_Book_GetOpenTasks(book, incoming ? 1 : 0, tasks.get());
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Error getting open bills (%d)", rv);
    return rv;
  }
  for (BE_TASK *task = BE_Task_List_First(tasks.get()); task; task = BE_Task_List_Next(task)) {
    // The task's bits need all its jobs: computed before the jobs move to the tree.
    tree->addTask(task, (int)ffComputeTaskState(task));
    BE_JOB_LIST *jobs = BE_Task_GetJobs(task);
    while (BE_JOB *job = jobs ? BE_Job_List_First(jobs) : nullptr) {
      // Unlinked first because the tree's row takes the job over; left in the list it would have
      // two owners. Removal also makes the next job the first, which drives the loop.
      BE_Job_List_Del(job);
      tree->addJob(job, (int)ffComputeJobState(job));
    }
  }
  tree->sort();
  return 0;
}

void ffSelectOnlyRow(FF_JobTree *tree, FXFoldingItem *row) {
  // Clears the old selection first, as selectItem only adds this row.
  tree->deselectAll();
  tree->makeItemVisible(row);
  tree->setCurrentItem(row, FALSE);
  tree->selectItem(row, FALSE);
}
