#pragma once
// Online-banking jobs of the banking layer in a six-column tree (Job Id, Job Type, Details,
// Bank, Account, Status), under group items that the owner makes (the outbox page makes one
// per online session). The tree never owns a job: each item holds a reference of its own.
#include <fx.h>
#include <widgora/foxclass.h>

#include <zentavo/holders.h>
#include <zentavo/transaction.h>

#include "views/ff_grouptree.h"

class FF_BankingJobTreeItem : public FF_GroupTreeItem {
  FXX_DECLARE(FF_BankingJobTreeItem)
public:
  // An object item showing job; takes a reference on it. The row text is fixed here: to
  // show a changed status the owner rebuilds the items.
  FF_BankingJobTreeItem(ZV_TRANSACTION *job, FXIcon *openIcon, FXIcon *closedIcon, void *data);
  ~FF_BankingJobTreeItem() override;

  ZV_TRANSACTION *getJob() const { return job.get(); }

  // The Details column: the dates of a statement request, amount and recipient of a
  // transfer; empty for other jobs.
  static FXString getDetailsText(const ZV_TRANSACTION *job);

private:
  zv::TransactionPtr job;
};

class FF_BankingJobTree : public FF_GroupTree {
  FXX_DECLARE(FF_BankingJobTree)
public:
  // The columns in header order.
  enum Column {
    COLUMN_JOB_ID,
    COLUMN_JOB_TYPE,
    COLUMN_DETAILS,
    COLUMN_BANK,
    COLUMN_ACCOUNT,
    COLUMN_STATUS,
    COLUMN_COUNT
  };

  FF_BankingJobTree(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0,
                    FXint y = 0, FXint w = 0, FXint h = 0);

  // Appends an item for job under the group item whose id is the job's unique account id
  // (root for 0, and, logged, for an id without group item). The caller keeps its reference.
  void addJob(ZV_TRANSACTION *job);

  // The rows' records for the lookups: a job's id is its unique id.
  struct Rows {
    using Item = FF_BankingJobTreeItem;
    using Record = ZV_TRANSACTION;
    using List2 = ZV_TRANSACTION_LIST2;
    static ZV_TRANSACTION *record(const Item *i) { return i->getJob(); }
    static uint32_t id(const ZV_TRANSACTION *job) { return ZV_Transaction_GetUniqueId(job); }
    static constexpr auto dup = ZV_Transaction_dup;
    static constexpr auto attach = ZV_Transaction_Attach;
    static void push(ZV_TRANSACTION_LIST2 *list, ZV_TRANSACTION *job) { ZV_Transaction_List2_PushBack(list, job); }
  };
  // findJobItemById, getCurrentJob, getFirstSelectedJob, selectJob, makeJobVisible (each by
  // the job's unique id) and getSelectedJobs (pointers, no reference added: valid while the
  // items exist): views/ff_grouptree.h.
  FF_GROUPTREE_LOOKUPS(Job, JobItem)
  FF_GROUPTREE_SELECTED(Jobs)
};
