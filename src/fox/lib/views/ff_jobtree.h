#pragma once
// The business side's open tasks, each a top-level row with its jobs below it (a job that refers
// to another job below that job's row), in ten fixed columns; the last draws the row's nine
// status icons. Task rows carry a tool tip with the task's open orders, deliveries and bills,
// the status column one with the billing, payment, delivery and booking state. Each row owns
// its job (a task row a placeholder job with the task's id and enter date).
#include <unordered_map>

#include <fx.h>
#include <widgora/foxclass.h>

#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_task.h>

#include "views/ff_grouptree.h"

class FF_JobTreeItem;

// The rows added by job id and by task id (task rows), so that a job finds its parent row
// without a walk over the tree; a row leaves the index when it is deleted.
class FF_JobRowIndex {
public:
  void addJobRow(uint32_t jobId, FF_JobTreeItem *row) { jobs.emplace(jobId, row); }
  void addTaskRow(uint32_t taskId, FF_JobTreeItem *row) { tasks.emplace(taskId, row); }
  FF_JobTreeItem *jobRow(uint32_t jobId) const { return find(jobs, jobId); }
  FF_JobTreeItem *taskRow(uint32_t taskId) const { return find(tasks, taskId); }
  // Takes row out under its job's id and task id.
  void forget(const FF_JobTreeItem *row);

private:
  using Map = std::unordered_map<uint32_t, FF_JobTreeItem *>;
  static FF_JobTreeItem *find(const Map &map, uint32_t id);
  Map jobs;
  Map tasks;
};

class FF_JobTreeItem : public FF_GroupTreeItem {
  FXX_DECLARE(FF_JobTreeItem)
public:
  // The status flags of a row (set by the owner, shown by the status column).
  enum Flag {
    FLAG_URGENT = 0x1,
    FLAG_REMINDED = 0x2,
    FLAG_PAID_FULL = 0x4,
    FLAG_PAID_PARTIAL = 0x8,
    FLAG_DELIVERED_FULL = 0x10,
    FLAG_DELIVERED_PARTIAL = 0x20,
    FLAG_BILLED_FULL = 0x40,
    FLAG_BILLED_PARTIAL = 0x80,
    FLAG_BOOKED_FULL = 0x100,
    FLAG_BOOKED_PARTIAL = 0x200,
    FLAG_PRINTED = 0x400,
    FLAG_DOCUMENT = 0x800,
    FLAG_MAILED = 0x1000,
  };

  // A row with this label (mark-up cells) and flags; takes job over.
  FF_JobTreeItem(const FXString &text, int flags, BE_JOB *job, FXIcon *openIcon, FXIcon *closedIcon, void *data);
  ~FF_JobTreeItem() override;

  BE_JOB *getJob() const { return job.get(); }
  int getFlags() const { return flags; }

  // The status column as its icons; every other column as mark-up.
  void drawColumn(const FXXCheckTree *tree, FXDC &dc, FXint col, FXint x, FXint y, FXint w, FXint h, const FXchar *text,
                  FXuint len) const override;
  // The status column as wide as the row's icons, so that the column fit counts them.
  FXint getColumnContentWidth(const FXXCheckTree *tree, FXint col, const FXchar *text, FXuint len) const override;
  FXString getColumnTooltipText(FXint col) override;

private:
  friend class FF_JobTree;
  be::JobPtr job;
  FXString tooltip;
  int flags = 0;
  FF_JobRowIndex *index = nullptr;
};

class FF_JobTree : public FF_GroupTree {
  FXX_DECLARE(FF_JobTree)
public:
  // The columns in header order.
  enum Column {
    COLUMN_TYPE,
    COLUMN_ENTER_DATE,
    COLUMN_DUE_DATE,
    COLUMN_CODE,
    COLUMN_PRIORITY,
    COLUMN_PARTNER,
    COLUMN_MEMO,
    COLUMN_TOTAL_AMOUNT,
    COLUMN_OPEN_AMOUNT,
    COLUMN_FLAGS,
    COLUMN_COUNT
  };
  // The positions of the status column, left to right.
  static constexpr int STATUS_POSITIONS = 9;

  FF_JobTree(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
             FXint w = 0, FXint h = 0);
  ~FF_JobTree() override;

  void create() override;

  // Reads the book's partners and commodities for the Partner and amount cells; a failed read
  // keeps the lists read before (logged). Nothing without a book.
  void readPartnersAndCommodities();

  // Appends a task row at the root; the caller keeps the task.
  void addTask(const BE_TASK *task, int flags);
  // Takes job over and appends its row below its reference job's row, else its task's row, else
  // at the root (each missing row logged); the const form adds a copy.
  void addJob(BE_JOB *job, int flags);
  void addJob(const BE_JOB *job, int flags);

  // findJobItemByPtr, selectJobByPtr, getSelectedJobs (pointers) and getJobs (list mode, other
  // modes as 2; task placeholders included): views/ff_grouptree.h.
  FF_GROUPTREE_ROWS(FF_JobTreeItem, getJob, BE_JOB, BE_JOB_LIST2, BE_Job)
  FF_GROUPTREE_PTR_LOOKUPS(Job, JobItem)
  FF_GROUPTREE_SELECTED(Jobs)
  FF_GROUPTREE_ALL_IN_MODE(Jobs, FF_LIST_REFERENCES)

  FF_JobTreeItem *findJobItemById(int id) const;
  FF_JobTreeItem *findTaskItemById(int taskId) const;
  // The job of the current row (a task row's placeholder); none, logged, without one.
  BE_JOB *getCurrentJob() const;
  BE_JOB *getFirstSelectedJob() const;
  // Row state only: no repaint, no message.
  void selectJob(int id, FXbool on);
  void setCurrentJob(int id, FXbool notify);
  void setCurrentJobByPtr(const BE_JOB *job, FXbool notify);
  // Opens the row and its ancestors and scrolls it into view.
  void makeJobVisible(int id);
  void expandTask(int taskId);

  void sortByColumn(FXint col, FXbool up) override;

  // The icon of a status position for a row's flags: its full or partial icon, else the blank.
  FXIcon *statusIcon(int position, int flags) const;

private:
  FXString partnerText(uint32_t partnerId) const;
  FXString amountCell(const STV_VALUE *sum, uint32_t commodityId) const;
  FXIcon *typeIcon(int jobType) const;
  void append(FXFoldingItem *parent, FF_JobTreeItem *row);

  be::PartnerListPtr partners;
  be::CommodityListPtr commodities;
  FXIcon *statusIcons[STATUS_POSITIONS][3] = {};  // full, partial, off
  FXIcon *docIcon = nullptr;
  FXIcon *deliveryIcon = nullptr;
  FXIcon *invoiceIcon = nullptr;
  FXIcon *paymentIcon = nullptr;
  FF_JobRowIndex rows;
};
