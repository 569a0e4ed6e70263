/*
 * Drives a page around a single job tree that is thrown away and refilled, never patched row by
 * row. Book and table events go through reloadOrMark, which either rebuilds at once or sets
 * needsReload for the next activate to consume. A rebuild carries the open rows and the current
 * row across by id, since the rows themselves do not survive it. The right-button menu is built
 * afresh for each click from the current row's job, and its entries send their ids back to this
 * page.
 */
#include <modules/business/fm_bus_taskpage.h>

#include <vector>

#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_task.h>
#include <velkano/dbnode.h>
#include <velkano/logger.h>
#include <widgora/popup.h>

#include <app/ff_app.h>
#include <app/ff_dialogconfig.h>
#include <app/ff_menucommand.h>
#include <app/ff_tr.h>
#include <views/ff_jobstatus.h>
#include <views/ff_jobtree.h>
#include <views/ff_jobtreefill.h>

namespace {
// Both directions share this group, each with a subgroup of its own below it. Layouts already
// saved are found by this string, so changing it loses them.
constexpr const char *kTaskPageSettingsGroup = "invoicePage";
// Browse selection, lines, boxes also on root rows.
constexpr FXuint kTreeOptions = FOLDINGLIST_BROWSESELECT | FOLDINGLIST_SHOWS_LINES | FOLDINGLIST_SHOWS_BOXES |
                                FOLDINGLIST_ROOT_BOXES | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y;
}  // namespace

FF_IMPLEMENT_MESSAGES(FM_BusinessTaskPage, FXHorizontalFrame, FM_BUSINESSTASKPAGE_MESSAGES);

FM_BusinessTaskPage::FM_BusinessTaskPage(bool in, FXComposite *parent, FXuint opts)
    : FXHorizontalFrame(parent, opts, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4), incoming(in) {
  // The tree is a child window and is deleted along with this page, so no destructor has to free
  // it.
  jobTree = new FF_JobTree(this, this, ID_TREE, kTreeOptions);
  if (FF_App *app = ffApp()) {
    if (FXIcon *ic = app->getIcon("minifolderopen")) jobTree->setOpenIcon(ic);
    if (FXIcon *ic = app->getIcon("minifolder")) jobTree->setClosedIcon(ic);
  }
}

FF_App *FM_BusinessTaskPage::ffApp() const { return dynamic_cast<FF_App *>(getApp()); }

// A null at any level ends the lookup, and the null is still handed to ffRestoreHeaders.
void FM_BusinessTaskPage::restoreSettings(VELK_DB_NODE *moduleSettings) {
  VELK_DB_NODE *page =
      moduleSettings ? VELK_DB_GetGroup(moduleSettings, VELK_DB_FLAGS_PATHMUSTEXIST, kTaskPageSettingsGroup) : nullptr;
  VELK_DB_NODE *own = page ? VELK_DB_GetGroup(page, VELK_DB_FLAGS_PATHMUSTEXIST, directionGroup()) : nullptr;
  ffRestoreHeaders(jobTree, own, kFF_HeaderConfigKeys);
}

void FM_BusinessTaskPage::storeSettings(VELK_DB_NODE *moduleSettings) {
  if (moduleSettings == nullptr) return;
  // The shared group is opened without the overwrite flag because the other direction's layout
  // lives in it too; only this direction's own subgroup is overwritten.
  VELK_DB_NODE *page = VELK_DB_GetGroup(moduleSettings, 0, kTaskPageSettingsGroup);
  VELK_DB_NODE *own = page ? VELK_DB_GetGroup(page, VELK_DB_FLAGS_OVERWRITE_GROUPS, directionGroup()) : nullptr;
  if (own) ffStoreHeaders(jobTree, own, kFF_HeaderConfigKeys);
}

void FM_BusinessTaskPage::reloadOrMark() {
  if (active) {
    reload();
    needsReload = false;
  } else {
    needsReload = true;
  }
}

void FM_BusinessTaskPage::bookOpened(BE_BOOK *) { reloadOrMark(); }

void FM_BusinessTaskPage::bookClosing() { jobTree->clearItems(FALSE); }

void FM_BusinessTaskPage::bookClosed() {}

void FM_BusinessTaskPage::tableChanged(int tableType) {
  if (tableType == 0 || tableType == BE_BOOK_TABLE_TYPE_TASK || tableType == BE_BOOK_TABLE_TYPE_JOB) reloadOrMark();
}

// needsReload starts out true, so the first activation loads the tree even if no event came before
// it.
void FM_BusinessTaskPage::activate() {
  active = true;
  if (needsReload) {
    reload();
    needsReload = false;
  }
}

void FM_BusinessTaskPage::deactivate() { active = false; }

void FM_BusinessTaskPage::spareEvent() { jobTree->clearItems(FALSE); }

void FM_BusinessTaskPage::reload() {
  // The ids are copied out now because the job belongs to a row that clearItems frees below.
  uint32_t jobId = 0;
  uint32_t taskId = 0;
  if (const BE_JOB *current = jobTree->getCurrentJob()) {
    jobId = BE_Job_GetId(current);
    taskId = BE_Job_GetTaskId(current);
  }
  // The rows the user opened stay open: a command's reload does not fold the tree up.
  std::vector<uint32_t> openTasks, openJobs;
  // getBelow also steps into the children of closed rows, so a job left open under a folded task
  // is remembered as well.
  for (FXFoldingItem *i = jobTree->getFirstItem(); i; i = i->getBelow()) {
    const auto *row = dynamic_cast<const FF_JobTreeItem *>(i);
    const BE_JOB *job = row && i->isExpanded() ? row->getJob() : nullptr;
    if (job == nullptr) continue;
    // A task row carries a job with id 0 and only the task id set. For example, job id 0 with task
    // id 7 is noted as open task 7, while job id 12 in task 7 is noted as open job 12.
    if (BE_Job_GetId(job) != 0)
      openJobs.push_back(BE_Job_GetId(job));
    else
      openTasks.push_back(BE_Job_GetTaskId(job));
  }
  jobTree->clearItems(FALSE);
  jobTree->readPartnersAndCommodities();

  FF_App *app = ffApp();
  if (BE_BOOK *book = app ? app->getBook() : nullptr)
    ffAddOpenTasks(jobTree, book, incoming);
  else
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No book (%s)", directionGroup());

  // FALSE suppresses SEL_EXPANDED. With it, onTreeExpanded would run and also open jobs the user
  // had folded. Ids whose row is gone are skipped.
  for (uint32_t id : openTasks)
    if (FF_JobTreeItem *row = jobTree->findTaskItemById((int)id)) jobTree->expandTree(row, FALSE);
  for (uint32_t id : openJobs)
    if (FF_JobTreeItem *row = jobTree->findJobItemById((int)id)) jobTree->expandTree(row, FALSE);

  FF_JobTreeItem *item = nullptr;
  // A job row has both ids, so the job id must be tested first. If job 12 of task 7 has vanished,
  // the selection does not fall back to task 7 but is cleared.
  if (jobId != 0)
    item = jobTree->findJobItemById((int)jobId);
  else if (taskId != 0)
    item = jobTree->findTaskItemById((int)taskId);
  if (item) {
    ffSelectOnlyRow(jobTree, item);
  } else {
    // The toolkit makes the first row current and selected; nothing was chosen here.
    jobTree->deselectAll();
    jobTree->setCurrentItem(nullptr, FALSE);
  }
}

uint32_t FM_BusinessTaskPage::computeTaskState(const BE_TASK *task) { return ffComputeTaskState(task); }

uint32_t FM_BusinessTaskPage::computeJobState(const BE_JOB *job) { return ffComputeJobState(job); }

long FM_BusinessTaskPage::onTreeChanged(FXObject *, FXSelector, void *) { return 1; }

long FM_BusinessTaskPage::onTreeRightButtonRelease(FXObject *, FXSelector, void *ptr) {
  auto *event = static_cast<FXEvent *>(ptr);
  // A release that ends a drag opens no menu.
  if (event == nullptr || event->moved) return 1;
  const BE_JOB *job = jobTree->getCurrentJob();

  // The panes live on the stack and are destroyed when this handler returns, so no pointer to them
  // or their entries may be kept.
  FXMenuPane pane(this);
  FXMenuPane newTaskPane(this);
  FXMenuPane taskPane(this);
  FXMenuPane jobPane(this);
  // Entries may be placed in any order here, but the ids may not be reordered in the enum: the
  // message map catches new-task and add commands as ranges of consecutive ids.
  auto entry = [this](FXMenuPane *menu, const char *text, FXSelector id) {
    return ffMenuCommand(menu, text, this, id);
  };

  ffMenuCascade(&pane, "Start a New Task...", &newTaskPane);
  entry(&newTaskPane, "With An Order", ID_NEW_TASK_ORDER);
  entry(&newTaskPane, "With An Invoice", ID_NEW_TASK_INVOICE);
  ffMenuSeparator(&newTaskPane);
  entry(&newTaskPane, "With A Delivery", ID_NEW_TASK_DELIVERY);
  entry(&newTaskPane, "With A Request", ID_NEW_TASK_REQUEST);
  entry(&newTaskPane, "With An Offer", ID_NEW_TASK_OFFER);
  ffMenuSeparator(&pane);

  auto *taskCascade = ffMenuCascade(&pane, "Current Task", &taskPane);
  entry(&taskPane, "Add Delivery", ID_ADD_DELIVERY);
  entry(&taskPane, "Add Invoice", ID_ADD_INVOICE);
  entry(&taskPane, "Add Payment", ID_ADD_PAYMENT);
  ffMenuSeparator(&taskPane);
  entry(&taskPane, "Add Request", ID_ADD_REQUEST);
  entry(&taskPane, "Add Offer", ID_ADD_OFFER);
  entry(&taskPane, "Add Order", ID_ADD_ORDER);
  entry(&taskPane, "Add Confirmation", ID_ADD_CONFIRMATION);
  entry(&taskPane, "Add Release", ID_ADD_RELEASE);
  entry(&taskPane, "Add Reminder", ID_ADD_REMINDER);
  entry(&taskPane, "Add Cancellation", ID_ADD_CANCELLATION);
  ffMenuSeparator(&taskPane);
  entry(&taskPane, "Close Task", ID_CLOSE_TASK);
  ffMenuSeparator(&taskPane);
  entry(&taskPane, "Delete Task", ID_DELETE_TASK);
  // A job row also has a task id, so the task commands are offered on job rows as well as task
  // rows.
  if (job == nullptr || BE_Job_GetTaskId(job) == 0) taskCascade->disable();
  ffMenuSeparator(&pane);

  auto *jobCascade = ffMenuCascade(&pane, "Current Job", &jobPane);
  // Without a job these values fall back to no type, not booked, no document and no flags, so the
  // entries below can be set up without further null checks.
  const int type = job ? BE_Job_GetType(job) : BE_Job_Type_None;
  const bool billOrPayment = type == BE_Job_Type_Invoice || type == BE_Job_Type_Payment;
  const bool booked = job && BE_Job_GetTransactionId(job) != 0;
  const char *doc = job ? BE_Job_GetDocName(job) : nullptr;
  const bool hasDocument = doc && *doc;
  const uint32_t flags = job ? BE_Job_GetFlags(job) : 0;
  entry(&jobPane, "Edit Job", ID_EDIT_JOB);
  ffMenuSeparator(&jobPane);
  entry(&jobPane, "Create PDF", ID_CREATE_PDF);
  FF_MenuCommand *view = entry(&jobPane, "View PDF", ID_VIEW_PDF);
  FF_MenuCommand *email = entry(&jobPane, "Email PDF", ID_EMAIL_PDF);
  if (!hasDocument) {
    view->disable();
    email->disable();
  }
  // A job may have been printed elsewhere: marking it is offered with or without a document.
  ffMenuCheck(&jobPane, "Marked as Printed", this, ID_MARK_PRINTED, (flags & BE_JOB_FLAGS_PRINTED) != 0);
  ffMenuCheck(&jobPane, "Marked as Mailed", this, ID_MARK_MAILED, (flags & BE_JOB_FLAGS_MAILED) != 0);
  ffMenuSeparator(&jobPane);
  FF_MenuCommand *createBooking = entry(&jobPane, "Create Booking Transaction", ID_CREATE_BOOKING_TRANSACTION);
  FF_MenuCommand *editBooking = entry(&jobPane, "Edit Booking Transaction", ID_EDIT_BOOKING_TRANSACTION);
  // At most one of the two is enabled. An invoice with transaction id 0 can only be given a
  // booking, one with id 15 can only have it edited, and other job types get neither.
  if (!billOrPayment || booked) createBooking->disable();
  if (!billOrPayment || !booked) editBooking->disable();
  ffMenuSeparator(&jobPane);
  FF_MenuCommand *transfer = entry(&jobPane, "Create Transfer", ID_CREATE_TRANSFER);
  // Only an invoice on the incoming page can be paid by transfer.
  if (type != BE_Job_Type_Invoice || !incoming) transfer->disable();
  ffMenuSeparator(&jobPane);
  entry(&jobPane, "Delete Job", ID_DELETE_JOB);
  // On a task row the job id is 0, which closes off the whole submenu whatever its entries say.
  if (job == nullptr || BE_Job_GetId(job) == 0) jobCascade->disable();
  ffMenuSeparator(&pane);

  ffMenuCommand(&pane, "Back", &pane, FXWindow::ID_UNPOST);
  FXXRunPopup(&pane, event->root_x, event->root_y);
  return 1;
}

long FM_BusinessTaskPage::onTreeExpanded(FXObject *, FXSelector, void *ptr) {
  auto *item = static_cast<FXFoldingItem *>(ptr);
  if (item == nullptr) return 1;
  // Opening a row by hand opens its direct children too. FALSE keeps this from triggering the
  // handler again for each child, so it stops one level down.
  for (FXFoldingItem *child = item->getFirst(); child; child = child->getNext()) jobTree->expandTree(child, FALSE);
  return 1;
}
