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
  ~FF_BankingJobTree() override;

  void create() override;

  // Appends an item for job under the group item whose id is the job's unique account id
  // (root for 0, and, logged, for an id without group item). The caller keeps its reference.
  void addJob(ZV_TRANSACTION *job);

  // The first job item, depth first through all groups, whose job has this unique id.
  FF_BankingJobTreeItem *findJobItemById(int uniqueId) const;
  // The job of the current item; NULL when there is none or it is a group item.
  ZV_TRANSACTION *getCurrentJob() const;
  ZV_TRANSACTION *getFirstSelectedJob() const;
  // Appends the jobs of the selected job items in depth-first order as plain pointers (no
  // reference added; valid while the items exist). Selected group items are skipped.
  void getSelectedJobs(ZV_TRANSACTION_LIST2 *list) const;
  // The item's own selected state only: no repaint, no message.
  void selectJob(int uniqueId, FXbool on);
  void makeJobVisible(int uniqueId);
};
